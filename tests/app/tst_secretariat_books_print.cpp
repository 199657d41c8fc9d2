// The secretariat's letter books printed from the print button, as a user
// prints them: the book opened, computed, its grid sorted and filtered by
// the user, a group box ticked. Each of the nine layouts comes out as PDF
// with the grid's rows in its order, numbered from 1; a user's layout file
// wins whatever the case of its name, its free text line prints blank, and
// a deleted one is written again.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "app/printing/print_command.h"
#include "database/connection.h"
#include "database/store/query_model.h"
#include "kit/book/book_screen.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/grid_proxy.h"
#include "kit/grid/screen_view.h"
#include "kit/opener.h"
#include "secretariat/secretariat_forms.h"
#include "services/login_state.h"
#include "services/reports/layout_file.h"
#include "services/reports/print_form.h"
#include "services/reports/report_document.h"
#include "services/reports/report_export.h"
#include "services/reports/report_title.h"
#include "services/reports/report_windows.h"
#include "services/ui/show_form.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/support/every_print_form.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/print_desk.h"
#include "tests/support/pdf_text.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using test::pdf_text;
using namespace kavon::printing;

namespace {

const char* const form_of[] = {"", "kavon_book_in", "kavon_book_out", "kavon_book_internal"};


} // namespace

class tst_secretariat_books_print : public QObject {
    Q_OBJECT
    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    QTemporaryDir dir_;
    test::print_desk desk_;

    login_state& state() { return current_login(); }

    // The book of `kind` opened as a child window and computed.
    kit::book_screen* open_book(int kind)
    {
        if (!open_form(QLatin1String(form_of[kind])))
            return nullptr;
        for (QMdiSubWindow* w : desk_.area()->subWindowList())
            if (auto* b = qobject_cast<kit::book_screen*>(w->widget());
                b && b->objectName() == QLatin1String(form_of[kind])) {
                b->calculate();
                return b;
            }
        return nullptr;
    }

    press_result press(QWidget* screen)
    {
        desk_.area()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(screen->parentWidget()));
        return print_active_form(screen, state(), {});
    }

    report_preview* preview() { return desk_.front_preview(); }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        fixture_.create(*conn_, test::letter_tables + test::letter_screen_tables +
                                    QStringList{QStringLiteral("tittle_report"), QStringLiteral("printer_driver")});
        state() = test::admin_session(conn_, 7, 1);
        state().print_layout_folder = dir_.path();
        state().company_header_1 = QStringLiteral("شركت نمونه");
        state().current_fiscal_year = QStringLiteral("1403");
        save_report_titles(*conn_, 1, title_catalogue());
        // Twenty-four finalised letters of each kind and one that is not.
        for (int kind = 1; kind <= 3; ++kind) {
            for (int n = 1; n <= 24; ++n)
                test::put_letter(*conn_, kind, n, {}, QStringLiteral("1403/01/10"), 1, 1);
            test::put_letter(*conn_, kind, 25, {}, QStringLiteral("1403/01/10"), 1, 0);
        }
        desk_.open();
        register_secretariat_forms();
    }

    void cleanupTestCase() { desk_.close(); }

    void init() { desk_.area()->closeAllSubWindows(); }

    // The ticked box chooses the layout; the PDF holds the grid's rows in
    // the user's order and filter, numbered from 1.
    void each_layout_prints_the_grid_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("title");
        const QString in = QStringLiteral("گزارش دفتر نامه هاي وارده"), out = QStringLiteral("گزارش دفتر نامه هاي صادره"),
                      internal = QStringLiteral("گزارش دفتر نامه هاي داخلي");
        QTest::newRow("in basic") << 1 << 1 << "kavon_book_in_rep" << in;
        QTest::newRow("in classification") << 1 << 2 << "kavon_book_in1_rep" << in;
        QTest::newRow("in archive") << 1 << 3 << "kavon_book_in2_rep" << in;
        QTest::newRow("out basic") << 2 << 1 << "kavon_book_OUT_rep" << out;
        QTest::newRow("out classification") << 2 << 2 << "kavon_book_out1_rep" << out;
        QTest::newRow("out archive") << 2 << 3 << "kavon_book_OUT2_rep" << out;
        QTest::newRow("internal basic") << 3 << 1 << "kavon_book_internal_rep" << internal;
        QTest::newRow("internal classification") << 3 << 2 << "kavon_book_internal1_rep" << internal;
        QTest::newRow("internal archive") << 3 << 3 << "kavon_book_INTERNAL2_rep" << internal;
    }

    void each_layout_prints_the_grid()
    {
        QFETCH(int, kind);
        QFETCH(int, box);
        QFETCH(QString, form);
        QFETCH(QString, title);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed: the PDF's text cannot be read here");
        kit::book_screen* book = open_book(kind);
        QVERIFY(book);
        QCOMPARE(book->grid()->row_count(), 24);
        book->set_group(box, true);
        // Newest first, without the letters whose number ends in 5.
        kit::grid_proxy* proxy = book->grid()->proxy();
        const int number = book->rows()->column_of(QStringLiteral("nameh_num"));
        proxy->sort_by(book->rows()->column_of(QStringLiteral("daftar_num")), Qt::DescendingOrder);
        proxy->set_row_filter([number](const QAbstractItemModel& m, int row) {
            return !m.index(row, number).data().toString().endsWith(QLatin1Char('5'));
        });
        QStringList expected;
        for (int r = 0; r < proxy->rowCount(); ++r)
            expected << proxy->index(r, number).data().toString();
        QCOMPARE(expected.size(), 22);
        QCOMPARE(expected.first(), QStringLiteral("N-24"));

        const press_result r = press(book);
        QCOMPARE(r.shown, QStringList{form});
        report_preview* p = preview();
        QVERIFY(p);
        QCOMPARE(p->form().title(), title);
        QVERIFY(QFileInfo(p->form().layout_path()).fileName().compare(form + QStringLiteral(".rpx"), Qt::CaseInsensitive) == 0);
        const QString text = pdf_text(*p->document(), QDir(dir_.path()).filePath(form + QStringLiteral(".pdf")));
        QVERIFY(text.contains(QStringLiteral("1403")));
        int found = 0;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            // The text of the right-to-left page comes wrapped in direction marks.
            QString plain = line;
            plain.remove(QRegularExpression(QStringLiteral("[\\x{200e}\\x{200f}\\x{202a}-\\x{202e}]")));
            const QStringList words = plain.simplified().split(QLatin1Char(' '));
            const qsizetype letter = words.indexOf(QRegularExpression(QStringLiteral("^N-\\d+$")));
            if (letter < 0)
                continue;
            QVERIFY2(found < expected.size(), qPrintable(line));
            QCOMPARE(words[letter], expected[found]);
            // The row number stands at the right of the row.
            QCOMPARE(words.last(), QString::number(found + 1));
            ++found;
        }
        QCOMPARE(found, expected.size());
    }

    // No box ticked, or no rows: nothing prints.
    void nothing_to_print()
    {
        kit::book_screen* book = open_book(2);
        QVERIFY(book);
        book->set_group(1, false);
        QVERIFY(press(book).shown.isEmpty());
        book->set_group(1, true);
        book->clear();
        QCOMPARE(book->grid()->row_count(), 0);
        QVERIFY(press(book).shown.isEmpty());
    }

    // A user's layout file wins, found whatever the case of its name, and
    // still prints its free text line blank; deleted, the built-in layout
    // is written again at the next print.
    void user_layout_wins_and_deleted_one_is_rewritten()
    {
        const QString form = QStringLiteral("kavon_book_INTERNAL2_rep");
        const QString written = QDir(dir_.path()).filePath(form + QStringLiteral(".rpx"));
        QFile::remove(written);
        kit::book_screen* book = open_book(3);
        QVERIFY(book);
        book->set_group(3, true);
        QCOMPARE(press(book).shown, QStringList{form});
        QCOMPARE(preview()->form().origin(), layout_origin::written);
        QVERIFY(QFile::exists(written));

        report_layout mine;
        QVERIFY(read_layout_file(written, mine));
        mine.control(QStringLiteral("caption2"))->text = QStringLiteral("شماره ثبت");
        mine.control(QStringLiteral("TEXT1"))->text = QStringLiteral("متن كاربر");
        QVERIFY(QFile::remove(written));
        const QString user_file = QDir(dir_.path()).filePath(QStringLiteral("KAVON_BOOK_internal2_REP.rpx"));
        QVERIFY(write_layout_file(user_file, mine));
        QCOMPARE(press(book).shown, QStringList{form});
        QCOMPARE(preview()->form().origin(), layout_origin::file);
        QCOMPARE(preview()->form().layout().control(QStringLiteral("caption2"))->text, QStringLiteral("شماره ثبت"));
        QCOMPARE(preview()->form().layout().control(QStringLiteral("TEXT1"))->text, QString());

        QVERIFY(QFile::remove(user_file));
        QCOMPARE(press(book).shown, QStringList{form});
        QCOMPARE(preview()->form().origin(), layout_origin::written);
        QCOMPARE(preview()->form().layout().control(QStringLiteral("caption2"))->text, QStringLiteral("رديف دفتر"));
        QVERIFY(QFile::exists(written));
    }
};

KAVON_DB_TEST_MAIN(tst_secretariat_books_print)
#include "tst_secretariat_books_print.moc"
