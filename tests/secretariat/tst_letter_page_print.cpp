// The scanned-pages page's own print button on the engine under test: the
// image in the viewer goes to the chosen printer as one fitted page after a
// question; no image, a "no" or a printer that fails print nothing.
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "database/connection.h"
#include "kit/attach/image_print.h"
#include "secretariat/letters_ui/letter_form.h"
#include "secretariat/letters_ui/letter_pages.h"
#include "secretariat/letters_ui/letter_variant.h"
#include "services/login_state.h"
#include "services/reports/image_pages.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;

// The printer chooser is replaced by one that writes a PDF, so a print can be followed from the
// button to the pages in the file. The chooser reads printed_ when it is called, which lets a test
// redirect the output after the chooser was installed.
class tst_letter_page_print : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    login_state state_;
    test::dialogue_recorder dialogues_;
    QStringList& shown_ = dialogues_.shown;
    short& answer_ = dialogues_.answer;
    QTemporaryDir dir_;
    QString printed_;   // where the chosen printer writes
    int chosen_ = 0;    // times a printer was asked for

    static int pdf_pages(const QString& path)
    {
        QFile f(path);
        // -1 means that no file was written, which keeps "nothing printed" apart from a document
        // with no pages.
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        const QString text = QString::fromLatin1(f.readAll());
        // The [^s] leaves out the /Pages node, the parent of the page objects, which would
        // otherwise add one to the count. Latin-1 turns each byte into one character, so the
        // binary parts of the file do no harm to the search.
        return int(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
    }

private slots:
    void initTestCase()
    {
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        test::create_tables(*conn_, test::letter_tables);
        test::create_tables(*conn_, test::letter_screen_tables);
        kit::set_printer_chooser([this](QPrinter& printer, QWidget*) {
            ++chosen_;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printed_);
            return true;
        });
    }

    // The installed chooser holds a pointer to this object, so it has to be taken out before the
    // object goes.
    void cleanupTestCase() { kit::set_printer_chooser({}); }

    void init()
    {
        test::clear_letter_tables(*conn_);
        test::grant_letter_rights();
        state_ = test::admin_session(conn_, 7, 1);
        dialogues_.start();
        test::put_letter(*conn_, 1, 1);
        printed_ = dir_.filePath(QStringLiteral("page.pdf"));
        // The rows write to the same path. A file left by the "printed" row would give 1 page
        // where the next rows expect -1.
        QFile::remove(printed_);
        chosen_ = 0;
    }

    void cleanup() { dialogues_.stop(); }

    void print_button_data()
    {
        QTest::addColumn<bool>("image");
        QTest::addColumn<short>("answer");
        QTest::addColumn<bool>("printer_fails");
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<int>("pages");
        const QStringList asked{kit::image_print_question};
        QTest::newRow("printed") << true << short(1) << false << asked << 1;
        // The answer is set to yes, so a question asked by mistake would not only be recorded but
        // would also lead on to a printer.
        QTest::newRow("no image: nothing asked") << false << short(1) << false << QStringList() << -1;
        QTest::newRow("answered no") << true << short(0) << false << asked << -1;
        QTest::newRow("printer fails") << true << short(1) << true
                                       << (asked + QStringList{kit::image_print_failed}) << -1;
    }

    void print_button()
    {
        QFETCH(bool, image);
        QFETCH(short, answer);
        QFETCH(bool, printer_fails);
        QFETCH(QStringList, said);
        QFETCH(int, pages);
        letter_form form(letter_variant_of(1), state_);
        form.machine();
        letter_pages* viewer = form.pages();
        QVERIFY(viewer->button(QStringLiteral("mprint")));
        if (image) {
            QImage scan(400, 600, QImage::Format_RGB32);
            scan.fill(Qt::darkBlue);
            const QString path = dir_.filePath(QStringLiteral("scan.png"));
            QVERIFY(scan.save(path));
            QVERIFY(viewer->choose_file(path));
        }
        // A folder that does not exist makes the printer fail after it was chosen: the chooser is
        // still called once, and the failure text follows the question.
        if (printer_fails)
            printed_ = QStringLiteral("/nonexistent-folder/page.pdf");
        answer_ = answer;
        viewer->button(QStringLiteral("mprint"))->click();
        QCOMPARE(shown_, said);
        // The printer is asked for after the yes, so neither a "no" nor a missing image gets that
        // far.
        QCOMPARE(chosen_, image && answer == 1 ? 1 : 0);
        QCOMPARE(pdf_pages(printed_), pages);
    }

    // The page keeps the image's proportions inside the margins, centred.
    void image_page_is_fitted()
    {
        const image_pages doc({QImage(400, 600, QImage::Format_RGB32)});
        QCOMPARE(doc.page_count(), 1);
        const rendered_page page = doc.page(0);
        QCOMPARE(page.items.size(), size_t(1));
        const QRect r = page.items.front().rect;
        const int box_w = image_pages::page_width - 2 * image_pages::margin;
        const int box_h = image_pages::page_height - 2 * image_pages::margin;
        QVERIFY(r.width() <= box_w && r.height() <= box_h);
        // Touching at least one side of the box shows that the image was enlarged or reduced as
        // far as it goes; lying inside the box alone would also hold for a tiny picture.
        QVERIFY(r.width() == box_w || r.height() == box_h);
        // The rectangle has whole-number sides, so the ratio 400 / 600 = 0.667 can be met only
        // nearly. The centre below gets a tolerance of one unit for the same reason.
        QVERIFY(qAbs(double(r.width()) / r.height() - 400.0 / 600.0) < 0.01);
        QVERIFY(qAbs(r.left() + r.width() / 2 - image_pages::page_width / 2) <= 1);
    }
};

KAVON_DB_TEST_MAIN(tst_letter_page_print)
#include "tst_letter_page_print.moc"
