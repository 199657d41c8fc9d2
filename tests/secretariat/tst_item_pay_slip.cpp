// The pay slip on the engine under test: the slip read from its stored
// bytes and decoded in memory (a TIFF too), the notices that stand in for a
// slip that cannot be shown, and the confirmation: onto the item only, no
// reply, one log row, a blank answer refused.
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "services/data/text_helpers.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "database/store/attachment_store.h"
#include "kit/attach/image_copy.h"
#include "kit/attach/image_panel.h"
#include "kit/attach/image_print.h"
#include "documents/item_views/item_view.h"
#include "secretariat/item_views/item_view_decls.h"
#include "documents/cartable/captured_item.h"
#include "secretariat/item_views/pay_slip.h"
#include "documents/referral/referral_service.h"
#include "services/reports/tiff_file.h"
#include "services/files/file_dialogs.h"
#include "services/ui/escape.h"
#include "tests/secretariat/item_view_fixture.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;

namespace {

const QString not_seen = QStringLiteral(" رويت نشده است ....  ثبت امكان پذير نيست");

referral_actor actor(const QString& name = test::viewer)
{
    referral_actor a = test::viewer_actor();
    a.user_name = name;
    return a;
}

// A slip: a white sheet with a dark band and a red mark, so a decoded
// picture can be told from another.
QImage slip_picture()
{
    QImage image(160, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int x = 0; x < 160; ++x)
        for (int y = 10; y < 20; ++y)
            image.setPixelColor(x, y, QColor(30, 30, 30));
    for (int x = 100; x < 120; ++x)
        for (int y = 60; y < 80; ++y)
            image.setPixelColor(x, y, QColor(200, 0, 0));
    return image;
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The slip as a TIFF file's bytes, as the program that sends slips stores it.
QByteArray tiff_bytes(const QImage& image)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("slip.tif"));
    if (!write_tiff_image(image, path))
        return {};
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

bool same_picture(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    for (const QPoint p : {QPoint(5, 5), QPoint(50, 15), QPoint(110, 70), QPoint(159, 99)})
        if (a.pixelColor(p) != b.pixelColor(p))
            return false;
    return true;
}

QStringList temp_slips()
{
    return QDir::temp().entryList({QStringLiteral("*.tiff"), QStringLiteral("*.tif")}, QDir::Files);
}

const item_view_decl& slip_view()
{
    const item_view_decl* d = item_view_decl_of(QStringLiteral("kavon_auto_sanad_fish"));
    if (!d)
        qFatal("no pay slip view");
    return *d;
}

kit::image_view* viewer_of(item_view& view)
{
    return view.findChild<kit::image_view*>(QStringLiteral("ImgEdit1"));
}

int reported_errors = 0;
void count_error(const db_error&) { ++reported_errors; }

// The slip item as the cartable captures it from list `tab`.
captured_item slip_item(int tab = 0)
{
    return test::captured(40, 7, 2, tab);
}

} // namespace

class tst_item_pay_slip : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    test::tables_fixture fixture_;
    test::dialogue_recorder talk_;
    QTemporaryDir dir_;

    int count(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params).toInt(); }

    // The slip row another program writes: data_public kind 14.
    void put_slip(const QByteArray& bytes, qint64 sanad = 7, int radif = 2, short company = 1, int kind = 14)
    {
        store::file_store(*conn_, {company, kind, sanad}).put(radif, QStringLiteral("fish.tif"), QString(), bytes);
    }

    // Pay slip item 40 for slip (sanad 7, radif 2), its sender stored with
    // blanks around the name.
    void slip_in_cartable(const QString& pasokh = {})
    {
        test::item_for(*conn_, 40, QStringLiteral("11"), 7, 2, {}, pasokh);
        conn_->exec(QStringLiteral("UPDATE Kavon_inbox SET faras = ? WHERE serial = 40"),
                    {QStringLiteral("  ") + test::sender + QStringLiteral(" ")});
    }

private slots:
    void initTestCase()
    {
        register_item_views();
        conn_ = test::fresh_database();
        fixture_.create(*conn_, test::item_view_tables());
    }
    void init()
    {
        fixture_.wipe();
        talk_.start();
    }
    void cleanup() { talk_.stop(); }

    // The slip of the item, or the notice that stands in for it; nothing is
    // written to the temporary folder.
    void reads_the_slip_of_the_item_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("radif");
        QTest::addColumn<int>("company");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("notice");
        const QByteArray tiff = tiff_bytes(slip_picture());
        QTest::newRow("the slip") << tiff << 2 << 1 << 14 << QString();
        QTest::newRow("a bitmap slip") << encoded(slip_picture(), "BMP") << 2 << 1 << 14 << QString();
        QTest::newRow("none for the item's line") << tiff << 3 << 1 << 14 << pay_slip_texts::nothing_stored;
        QTest::newRow("another company's") << tiff << 2 << 2 << 14 << pay_slip_texts::nothing_stored;
        QTest::newRow("another kind's file") << tiff << 2 << 1 << 4 << pay_slip_texts::nothing_stored;
        QTest::newRow("a row without bytes") << QByteArray() << 2 << 1 << 14 << pay_slip_texts::nothing_stored;
    }
    void reads_the_slip_of_the_item()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, radif);
        QFETCH(int, company);
        QFETCH(int, kind);
        QFETCH(QString, notice);
        put_slip(bytes, 7, radif, short(company), kind);
        const QStringList before = temp_slips();
        const pay_slip slip = read_pay_slip(*conn_, 1, slip_item());
        QCOMPARE(slip.notice, notice);
        QCOMPARE(slip.bytes, notice.isEmpty() ? bytes : QByteArray());
        QCOMPARE(temp_slips(), before);
    }

    void blank_answers_are_refused_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("empty") << QString() << not_seen;
        QTest::newRow("blanks") << QStringLiteral("   ") << not_seen;
        QTest::newRow("a line break") << QStringLiteral("\n") << not_seen;
        QTest::newRow("seen") << pay_slip_texts::seen << QString();
        QTest::newRow("typed") << QStringLiteral(" ديدم ") << QString();
    }
    void blank_answers_are_refused()
    {
        QFETCH(QString, answer);
        QFETCH(QString, refusal);
        QCOMPARE(pay_slip_refusal(answer), refusal);
    }

    void confirmed_only_from_the_received_list_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("confirmable");
        QTest::newRow("received") << 0 << true;
        QTest::newRow("answered") << 1 << false;
        QTest::newRow("sent") << 2 << false;
        QTest::newRow("substitute") << 3 << false;
    }
    void confirmed_only_from_the_received_list()
    {
        QFETCH(int, tab);
        QFETCH(bool, confirmable);
        QCOMPARE(pay_slip_confirmable(slip_item(tab)), confirmable);
    }

    // The confirmation: the item answered (trimmed), dated today and by the
    // server's clock, by the user; one log row "رويت شد"; no reply and no
    // referral row.
    void the_confirmation_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("stored");
        QTest::newRow("the seen box") << pay_slip_texts::seen << pay_slip_texts::seen;
        QTest::newRow("typed, trimmed") << QStringLiteral("  ديدم و قبول دارم ") << QStringLiteral("ديدم و قبول دارم");
    }
    void the_confirmation()
    {
        QFETCH(QString, answer);
        QFETCH(QString, stored);
        slip_in_cartable();
        const referral_outcome out = referral_service(*conn_, actor()).answer(pay_slip_confirmation(slip_item(), answer));
        QVERIFY2(out.done, qPrintable(out.refusal));
        QCOMPARE(out.reply_serial, qint64(0));
        const QVariantList row = conn_->rows(QStringLiteral("SELECT pasokh, return_date, person_pasokh, zaman_pasokh "
                                                            "FROM Kavon_inbox WHERE serial = 40")).at(0);
        QCOMPARE(row.value(0).toString(), stored);
        // Dated by the server's clock, as every stamp of an answer.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}/\\d{2}/\\d{2}$")).match(row.value(1).toString()).hasMatch());
        QCOMPARE(row.value(2).toString(), test::viewer);
        QVERIFY(!row.value(3).toString().trimmed().isEmpty());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox")), 1);   // no reply message
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_auto_arja")), 0);
        const auto log = conn_->rows(QStringLiteral("SELECT amal, attach, name FROM kavon_carbar_control"));
        QCOMPARE(log.size(), size_t(1));
        QCOMPARE(log[0].value(0).toString(), QStringLiteral("رويت شد"));
        QCOMPARE(log[0].value(1).toString(), QStringLiteral(" فيش حقوق  فرستاده شده از ") + test::sender);
        QCOMPARE(log[0].value(2).toString(), test::viewer);
    }

    // Answered meanwhile (another station, or an earlier confirmation): the
    // second is refused and changes nothing.
    void a_slip_confirmed_once()
    {
        slip_in_cartable();
        referral_service first(*conn_, actor());
        QVERIFY(first.answer(pay_slip_confirmation(slip_item(), pay_slip_texts::seen)).done);
        const referral_outcome again =
            referral_service(*conn_, actor()).answer(pay_slip_confirmation(slip_item(), QStringLiteral("دوباره")));
        QVERIFY(!again.done);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT pasokh FROM Kavon_inbox WHERE serial = 40")).toString(),
                 pay_slip_texts::seen);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")), 1);
    }

    // Only the item's recipient confirms it.
    void a_stranger_is_refused()
    {
        slip_in_cartable();
        const referral_outcome out = referral_service(*conn_, actor(QStringLiteral("سارا")))
                                         .answer(pay_slip_confirmation(slip_item(), pay_slip_texts::seen));
        QVERIFY(!out.done);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT pasokh FROM Kavon_inbox WHERE serial = 40")).toString(), QString());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")), 0);
    }

    // Opened from each list: the slip shown, the seen box and the
    // confirmation as the list allows, no voice or note, and nothing written
    // (no seen row).
    void opens_from_each_list_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("stored");     // the answer the list shows
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("answer");
        QTest::newRow("received") << 0 << QString() << false << true << QString();
        QTest::newRow("answered") << 1 << QStringLiteral("ديدم") << true << false << QStringLiteral("ديدم");
        QTest::newRow("sent") << 2 << QStringLiteral("رويت شد") << true << false << QStringLiteral("رويت شد");
        QTest::newRow("substitute") << 3 << QString() << true << false << QStringLiteral("رويت شد");
    }
    void opens_from_each_list()
    {
        QFETCH(int, tab);
        QFETCH(QString, stored);
        QFETCH(bool, ticked);
        QFETCH(bool, confirm);
        QFETCH(QString, answer);
        slip_in_cartable(stored);
        put_slip(tiff_bytes(slip_picture()));
        captured_item item = slip_item(tab);
        item.pasokh = stored;
        item_view view(slip_view(), *conn_, actor(), item);
        QCOMPARE(view.windowTitle(), pay_slip_texts::caption);
        QVERIFY(talk_.shown.isEmpty());
        QVERIFY(viewer_of(view) && viewer_of(view)->has_image());
        QVERIFY(same_picture(viewer_of(view)->image(), slip_picture()));
        QCOMPARE(view.bayan_box()->text(), pay_slip_texts::seen);
        QVERIFY(!view.roat_box());
        QCOMPARE(view.bayan_box()->isChecked(), ticked);
        QCOMPARE(view.update_button()->isEnabled(), confirm);
        QCOMPARE(view.answer_box()->toPlainText(), answer);
        QVERIFY(!view.record_button() || view.record_button()->isHidden());
        QVERIFY(!view.pages() && !view.files() && !view.rerefer_grid());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")), 0);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT pasokh FROM Kavon_inbox WHERE serial = 40")).toString(), stored);
        // Unlike the other item views, becoming active changes nothing.
        const QColor ground = view.palette().color(QPalette::Window);
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&view, &activate);
        QCOMPARE(view.palette().color(QPalette::Window), ground);
        QVERIFY(!view.autoFillBackground());
    }

    // A slip that cannot be shown: the view still opens, with the notice and
    // an empty viewer.
    void opens_without_a_slip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("row");
        QTest::addColumn<QString>("notice");
        QTest::newRow("no slip row") << QByteArray() << false << pay_slip_texts::nothing_stored;
        QTest::newRow("a row without bytes") << QByteArray() << true << pay_slip_texts::nothing_stored;
        QTest::newRow("no picture") << QByteArray("%PDF-1.4 not a slip") << true << pay_slip_texts::cannot_show;
    }
    void opens_without_a_slip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, row);
        QFETCH(QString, notice);
        slip_in_cartable();
        if (row)
            put_slip(bytes);
        item_view view(slip_view(), *conn_, actor(), slip_item());
        QCOMPARE(talk_.shown, QStringList{notice});
        QVERIFY(!viewer_of(view)->has_image());
        QVERIFY(view.update_button()->isEnabled());
    }

    // "ذخيره و خروج": the question first, then the blank refusal; a
    // confirmation answers the item and closes the view.
    void confirms_from_the_view_data()
    {
        QTest::addColumn<QString>("steps");      // t: tick the seen box, u: untick it, else typed text
        QTest::addColumn<int>("sure");           // the answer to the question
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<QString>("stored");     // blank: nothing stored, the view open
        const QStringList asked{pay_slip_texts::sure};
        QTest::newRow("seen box") << "t" << 1 << asked << pay_slip_texts::seen;
        QTest::newRow("typed") << " ديدم " << 1 << asked << QStringLiteral("ديدم");
        QTest::newRow("not sure") << "t" << 0 << asked << QString();
        QTest::newRow("nothing seen") << "" << 1 << QStringList{pay_slip_texts::sure, not_seen} << QString();
        QTest::newRow("blanks") << "   " << 1 << QStringList{pay_slip_texts::sure, not_seen} << QString();
        QTest::newRow("ticked and unticked") << "tu" << 1 << QStringList{pay_slip_texts::sure, not_seen}
                                             << QString();
    }
    void confirms_from_the_view()
    {
        QFETCH(QString, steps);
        QFETCH(int, sure);
        QFETCH(QStringList, said);
        QFETCH(QString, stored);
        slip_in_cartable();
        put_slip(tiff_bytes(slip_picture()));
        item_view view(slip_view(), *conn_, actor(), slip_item());
        if (steps == QLatin1String("t") || steps == QLatin1String("tu")) {
            view.bayan_box()->click();
            QCOMPARE(view.answer_box()->toPlainText(), pay_slip_texts::seen);
            if (steps == QLatin1String("tu"))
                view.bayan_box()->click();
        } else {
            view.answer_box()->setPlainText(steps);
        }
        talk_.answers = {short(sure)};
        view.show();
        const bool done = view.store_answer();
        QCOMPARE(talk_.shown, said);
        QCOMPARE(done, !stored.isEmpty());
        QCOMPARE(view.isVisible(), stored.isEmpty());
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT pasokh FROM Kavon_inbox WHERE serial = 40")).toString(), stored);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")), stored.isEmpty() ? 0 : 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox")), 1);   // no reply
    }

    // A database failure while confirming (an answer longer than the
    // cartable keeps): the error reported, nothing written, the view open
    // with its answer as typed.
    void a_failed_confirmation_keeps_nothing()
    {
        slip_in_cartable();
        put_slip(tiff_bytes(slip_picture()));
        item_view view(slip_view(), *conn_, actor(), slip_item());
        const QString too_long(501, QChar(0x0628));
        view.answer_box()->setPlainText(too_long);
        talk_.answers = {1};
        reported_errors = 0;
        set_error_reporter(count_error);
        view.show();
        const bool done = view.store_answer();
        set_error_reporter(nullptr);
        QVERIFY(!done);
        QCOMPARE(reported_errors, 1);
        QVERIFY(view.isVisible());
        QCOMPARE(view.answer_box()->toPlainText(), too_long);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT pasokh FROM Kavon_inbox WHERE serial = 40")).toString(), QString());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")), 0);
    }

    // From any list but the received one nothing is asked and nothing is
    // written, whatever the button would do.
    void looked_at_only_from_the_other_lists()
    {
        for (int tab : {1, 2, 3}) {
            fixture_.wipe();
            talk_.clear();
            slip_in_cartable();
            put_slip(tiff_bytes(slip_picture()));
            item_view view(slip_view(), *conn_, actor(), slip_item(tab));
            QVERIFY(!view.store_answer());
            QVERIFY(talk_.shown.isEmpty());
            QCOMPARE(conn_->scalar(QStringLiteral("SELECT pasokh FROM Kavon_inbox WHERE serial = 40")).toString(), QString());
        }
    }

    // "كپي تصوير روي كامپيوتر" asks nothing: the folder dialog, then the
    // slip as a real TIFF in the chosen folder (read back it is the slip);
    // with no slip shown the folder dialog still opens and the copy fails
    // with its notice, writing nothing.
    void copies_the_slip_out_as_a_tiff()
    {
        slip_in_cartable();
        put_slip(encoded(slip_picture(), "BMP"));
        item_view view(slip_view(), *conn_, actor(), slip_item());
        QTemporaryDir target;
        file_memory().last_browse_folder = target.path();
        int folder_dialogs = 0;
        const auto accept_folder = [&folder_dialogs](QWidget* modal) {
            if (auto* folder = qobject_cast<QFileDialog*>(modal)) {
                ++folder_dialogs;
                QMetaObject::invokeMethod(folder, "accept", Qt::QueuedConnection);
            }
        };
        test::when_modal(accept_folder);
        talk_.clear();
        test::click(&view, "picture_save");
        QCOMPARE(folder_dialogs, 1);
        const QStringList written = QDir(target.path()).entryList({QStringLiteral("*.tif")}, QDir::Files);
        QCOMPARE(written.size(), 1);
        QCOMPARE(talk_.shown, QStringList{kit::image_copied + path_in_text(QDir(target.path()).filePath(written.first()))});
        const std::vector<QImage> back = read_tiff_pages(QDir(target.path()).filePath(written.first()));
        QCOMPARE(back.size(), size_t(1));
        QVERIFY(same_picture(back.front().convertToFormat(QImage::Format_RGB32), slip_picture()));

        put_slip(QByteArray("%PDF-1.4 not a slip"));
        item_view empty(slip_view(), *conn_, actor(), slip_item());
        QVERIFY(!viewer_of(empty)->has_image());
        QDir(target.path()).removeRecursively();
        QDir().mkpath(target.path());
        talk_.clear();
        test::when_modal(accept_folder);
        test::click(&empty, "picture_save");
        QCOMPARE(folder_dialogs, 2);
        QCOMPARE(talk_.shown, QStringList{kit::image_copy_failed});
        QVERIFY(QDir(target.path()).isEmpty());
    }

    // "چاپ" prints the slip shown, after the question; without a slip the
    // button does nothing.
    void prints_the_slip_shown_data()
    {
        QTest::addColumn<bool>("slip");
        QTest::addColumn<int>("sure");
        QTest::addColumn<bool>("printed");
        QTest::newRow("printed") << true << 1 << true;
        QTest::newRow("not sure") << true << 0 << false;
        QTest::newRow("no slip") << false << 1 << false;
    }
    void prints_the_slip_shown()
    {
        QFETCH(bool, slip);
        QFETCH(int, sure);
        QFETCH(bool, printed);
        slip_in_cartable();
        if (slip)
            put_slip(tiff_bytes(slip_picture()));
        const QString pdf = dir_.filePath(QStringLiteral("slip.pdf"));
        QFile::remove(pdf);
        kit::set_printer_chooser([pdf](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        item_view view(slip_view(), *conn_, actor(), slip_item());
        talk_.clear();
        talk_.answers = {short(sure)};
        test::click(&view, "mprint");
        kit::set_printer_chooser({});
        QCOMPARE(QFileInfo(pdf).size() > 0, printed);
        QCOMPARE(talk_.shown.size(), slip ? 1 : 0);
    }

    // Esc, which closes forms throughout the program, leaves the pay slip
    // open. The program's closer stays installed: this runs last.
    void esc_leaves_it_open()
    {
        install_escape_closer();
        slip_in_cartable();
        put_slip(tiff_bytes(slip_picture()));
        item_view view(slip_view(), *conn_, actor(), slip_item());
        view.show();
        view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        QCOMPARE(active_form(), static_cast<QWidget*>(&view));
        QTest::keyClick(view.answer_box(), Qt::Key_Escape);
        QVERIFY(view.isVisible());
    }
};

KAVON_DB_TEST_MAIN(tst_item_pay_slip)
#include "tst_item_pay_slip.moc"
