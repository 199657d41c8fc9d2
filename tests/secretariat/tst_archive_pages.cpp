// The scanned pages, the voice and the notes of an archive document on the
// engine under test: pages of its own kind stored new or over the shown
// one, walked, deleted without a gap, the secretariat edition's pages of
// the same document left alone; the locks of an answered line, a final
// document and the update right; scanning through the scanner layer, an
// image file, fit and print from memory; two hundred pages walked holding
// one; on the archive screen, a file and a scanned page stored through its
// tabs, which open only for a stored document, and the document's own voice
// and each line's voice and note played and shown from their bytes.
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "access/user_rights.h"
#include "database/store/attachment_store.h"
#include "kit/attach/file_grid.h"
#include "kit/attach/image_panel.h"
#include "kit/attach/image_print.h"
#include "kit/attach/page_set_panel.h"
#include "kit/media/voice.h"
#include "secretariat/letters/letter_store.h"
#include "documents/referral/referral_lines_grid.h"
#include "documents/numbering/document_numbering.h"
#include "documents/widgets/choice_grid.h"
#include "secretariat/workflow/sender_form.h"
#include "secretariat/workflow/sender_parts.h"
#include "services/scan/scanner.h"
#include "tests/secretariat/sender_parts_fixture.h"
#include "tests/secretariat/sender_screen_fixture.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;

namespace {

// The archive's pages, and the secretariat edition's pages of the same rows.
constexpr int archive_pages = 55;
constexpr int edition_pages = 23;

// A scanner that is there but whose every scan fails.
class failing_scanner : public scanner {
public:
    bool available() const override { return true; }
    std::optional<QImage> scan() override { return std::nullopt; }
};

// A small page whose first pixel tells it apart.
QByteArray small_page(int n)
{
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(QColor(n % 256, (n * 7) % 256, 90));
    return page_bytes(image);
}

// What a store or a delete of a page in that state says; empty: it is done.
QString page_refusal(const QString& state, bool removing)
{
    const bool answered = state.endsWith(QLatin1String("answered"));
    return answered && !removing ? QStringLiteral(" به يکي از ارجاعات پاسخ داده شده است .... ذخيره امكان پذير نيست ")
                                 : test::lock_refusal(state, removing);
}

} // namespace

class tst_archive_pages : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture tables_;
    test::dialogue_recorder talk_;
    std::shared_ptr<fake_scanner> scanner_;
    QList<QByteArray> played_;

    store::page_store pages(int kind = archive_pages) { return store::page_store(*conn_, {1, kind, 4}); }

    // The pages tab of archive document 4 on the stand-in screen, opened.
    struct shown {
        test::sender_stand_in host;
        sender_pages_tab tab;
        explicit shown(connection& conn, bool update_right = true)
            : host(conn, sender_kind::archive, 1,
                   update_right ? std::function<bool(const QString&)>() : test::without_update_right),
              tab(host)
        {
            host.number = 4;
            tab.show_document(4);
            tab.show();
        }
        kit::page_set_panel* panel() { return tab.panel(); }
        kit::image_view* viewer() { return tab.panel()->panel()->viewer(); }
        void click(const char* name) { tab.findChild<QPushButton*>(QLatin1String(name))->click(); }
    };

    // Archive document 4, final and answered as the lock test's state says.
    void put_in_state(const QString& state)
    {
        test::put_archive(*conn_, 4, state.startsWith(QLatin1String("final")), state.endsWith(QLatin1String("answered")));
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<sender_kind>();
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        QStringList tables = test::sender_screen_tables();
        for (const QString& t : test::sender_part_tables)
            if (!tables.contains(t, Qt::CaseInsensitive))
                tables << t;
        tables_.create(*conn_, tables);
    }

    void init()
    {
        tables_.wipe();
        talk_.start();
        played_.clear();
        scanner_ = std::make_shared<fake_scanner>();
        set_scanner(scanner_);
        kit::set_wav_player([this](const QByteArray& wav) {
            played_ << wav;
            return true;
        });
    }

    void cleanup()
    {
        talk_.stop();
        set_scanner({});
        kit::set_wav_player({});
        kit::set_printer_chooser({});
    }

    // A scanned image stored as a new last page or over the shown page (over
    // none shown: page 1), a page deleted with the later ones moved down;
    // the position box follows, the edition's pages stay as they were.
    void page_changes_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("shown_page");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QList<short>>("answers");
        QTest::addColumn<int>("pages_after");
        QTest::addColumn<int>("page_after");
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("notice");
        const QString saved = sender_texts::saved, gone = sender_texts::deleted;
        QTest::newRow("page 5 after pages 1-4") << 4 << 2 << "store" << QList<short>{1} << 5 << 5 << "5 از 5" << saved;
        QTest::newRow("over the shown page 2 of 3") << 3 << 2 << "store" << QList<short>{0, 1} << 3 << 2 << "2 از 3" << saved;
        QTest::newRow("over none shown: page 1") << 0 << 0 << "store" << QList<short>{0, 1} << 1 << 1 << "1 از 1" << saved;
        QTest::newRow("first page of none") << 0 << 0 << "store" << QList<short>{1} << 1 << 1 << "1 از 1" << saved;
        QTest::newRow("both declined") << 2 << 1 << "store" << QList<short>{0, 0} << 2 << 1 << "1 از 2" << QString();
        QTest::newRow("delete page 2 of 3") << 3 << 2 << "delete" << QList<short>{1} << 2 << 2 << "2 از 2" << gone;
        QTest::newRow("delete the last of 3") << 3 << 3 << "delete" << QList<short>{1} << 2 << 2 << "2 از 2" << gone;
        QTest::newRow("delete the only page") << 1 << 1 << "delete" << QList<short>{1} << 0 << 0 << " 0 , 0 " << gone;
        QTest::newRow("delete declined") << 2 << 2 << "delete" << QList<short>{0} << 2 << 2 << "2 از 2" << QString();
    }

    void page_changes()
    {
        QFETCH(int, count);
        QFETCH(int, shown_page);
        QFETCH(QString, action);
        QFETCH(QList<short>, answers);
        QFETCH(int, pages_after);
        QFETCH(int, page_after);
        QFETCH(QString, position);
        QFETCH(QString, notice);
        test::put_archive(*conn_, 4);
        QList<QByteArray> images;
        for (int n = 1; n <= count; ++n) {
            images << page_bytes(*scanner_->scan());
            pages().put(n, images.last());
        }
        for (int n = 1; n <= 6; ++n)
            pages(edition_pages).put(n, small_page(n));
        shown s(*conn_);
        while (s.panel()->current_page() < shown_page)
            s.panel()->next();
        QCOMPARE(s.panel()->current_page(), shown_page);
        const QImage scanned = *scanner_->scan();
        if (action == QLatin1String("store")) {
            s.viewer()->set_image(scanned);
            talk_.answers = answers;
            QCOMPARE(s.panel()->save_page(), !notice.isEmpty());
            QCOMPARE(talk_.shown.first(), kit::page_set_panel::new_page_question);
            if (answers.first() == 0)
                QCOMPARE(talk_.shown.value(1), kit::page_set_panel::replace_question);
            if (!notice.isEmpty()) {
                images.insert(page_after - 1, page_bytes(scanned));
                if (pages_after == images.size() - 1)
                    images.removeAt(page_after);
            }
        } else {
            talk_.answers = answers;
            QCOMPARE(s.panel()->delete_page(), !notice.isEmpty());
            QCOMPARE(talk_.shown.first(), kit::page_set_panel::delete_question);
            if (!notice.isEmpty())
                images.removeAt(shown_page - 1);
        }
        if (!notice.isEmpty())
            QCOMPARE(talk_.shown.last(), notice);
        QCOMPARE(pages().count(), pages_after);
        QCOMPARE(pages().pages().size(), pages_after);
        for (int n = 1; n <= pages_after; ++n)
            QCOMPARE(*pages().page(n), images[n - 1]);
        QCOMPARE(s.panel()->current_page(), page_after);
        QCOMPARE(s.panel()->position_box()->text(), position);
        // Declined, the scanned image stays in the viewer unstored.
        if (page_after == 0)
            QVERIFY(!s.viewer()->has_image());
        else if (action == QLatin1String("store") && notice.isEmpty())
            QCOMPARE(page_bytes(s.viewer()->image()), page_bytes(scanned));
        else
            QCOMPARE(page_bytes(s.viewer()->image()), images[page_after - 1]);
        for (int n = 1; n <= 6; ++n)
            QCOMPARE(*pages(edition_pages).page(n), small_page(n));
    }

    // An answered line, a final document (the answered line told first)
    // and a user without the update right neither store nor delete a page;
    // paging stays.
    void pages_locked_data() { test::lock_state_rows({"open", "final", "answered", "final, answered", "no right", "gone"}); }

    void pages_locked()
    {
        QFETCH(QString, state);
        QFETCH(bool, removing);
        const QString message = page_refusal(state, removing);
        put_in_state(state);
        pages().put(1, small_page(1));
        pages().put(2, small_page(2));
        shown s(*conn_, state != QLatin1String("no right"));
        if (state == QLatin1String("gone"))
            conn_->exec(QStringLiteral("DELETE FROM kavon_sanad"));
        if (!removing)
            s.viewer()->set_image(*scanner_->scan());
        const bool done = removing ? s.panel()->delete_page() : s.panel()->save_page();
        QCOMPARE(done, message.isEmpty());
        QCOMPARE(pages().count(), message.isEmpty() ? (removing ? 1 : 3) : 2);
        if (message.isEmpty())
            return;
        QCOMPARE(talk_.shown, QStringList{message});
        QCOMPARE(s.host.reloads, state == QLatin1String("gone") ? 1 : 0);
        s.panel()->next();
        QCOMPARE(s.panel()->current_page(), 2);
        QCOMPARE(page_bytes(s.viewer()->image()), small_page(2));
    }

    // Another station's delete of document 3 renumbered the documents while
    // document 4's pages are shown: its neighbour now stands at 4. A page
    // stored or deleted then is refused with "changed meanwhile" (said, and
    // the screen shows anew); the neighbour's page stays as it was.
    void a_renumbered_document_takes_no_page_change_data() { test::lock_state_rows({"renumbered"}); }
    void a_renumbered_document_takes_no_page_change()
    {
        QFETCH(bool, removing);
        for (qint64 n = 3; n <= 5; ++n)
            conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (company, no_sanad, daftar_num, daftar_date, mozoh, name_gir, "
                                       "final, batel) VALUES (1, 4, ?, '1403/01/10', ?, 'سند', 0, 0)"),
                        {n, QStringLiteral("سند %1").arg(n)});
        pages().put(1, small_page(1));
        store::page_store(*conn_, {1, archive_pages, 5}).put(1, small_page(5));
        shown s(*conn_);
        s.host.loaded_document();   // the screen holds document 4 as it read it
        const documents::numbering_outcome gone =
            documents::document_numbering(*conn_).delete_document(sender_document_kind(sender_kind::archive), 1, 3, {});
        QVERIFY(gone.done);
        if (!removing)
            s.viewer()->set_image(*scanner_->scan());
        talk_.clear();
        QVERIFY(!(removing ? s.panel()->delete_page() : s.panel()->save_page()));
        // The question, then the refusal.
        QCOMPARE(talk_.shown, (QStringList{removing ? kit::page_set_panel::delete_question
                                                    : kit::page_set_panel::new_page_question,
                                           sender_texts::changed_meanwhile}));
        QCOMPARE(s.host.reloads, 1);
        QCOMPARE(pages().count(), 1);
        QCOMPARE(*pages().page(1), small_page(5));   // the neighbour's, untouched
    }

    // The lock is told before the viewer is looked at: a final or answered
    // document says why with no page in the viewer; an open one does
    // nothing then, and says nothing.
    void an_empty_viewer_of_a_locked_document_says_why_data() { test::lock_state_rows({"open", "final", "answered", "final, answered"}); }
    void an_empty_viewer_of_a_locked_document_says_why()
    {
        QFETCH(QString, state);
        QFETCH(bool, removing);
        const QString message = page_refusal(state, removing);
        put_in_state(state);
        pages().put(1, small_page(1));
        shown s(*conn_);
        s.viewer()->clear_image();
        talk_.clear();
        QVERIFY(!(removing ? s.panel()->delete_page() : s.panel()->save_page()));
        QCOMPARE(talk_.shown, message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(pages().count(), 1);
    }

    // The scan button scans through the scanner layer into the viewer;
    // without a scanner, or with one that fails, it says which.
    void scanning_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("said");
        QTest::newRow("a scanner") << "ready" << QString();
        QTest::newRow("none") << "none" << QStringLiteral(" اسكنر قابل دسترس نميباشد ");
        QTest::newRow("failing") << "failing"
                                 << QStringLiteral(" امكان اسكن وجود ندارد ... لطفا دستگاه اسكنر و تجهيزات را كنترل نماييد ");
    }

    void scanning()
    {
        QFETCH(QString, device);
        QFETCH(QString, said);
        if (device == QLatin1String("none"))
            set_scanner(std::make_shared<fake_scanner>(false));
        else if (device == QLatin1String("failing"))
            set_scanner(std::make_shared<failing_scanner>());
        test::put_archive(*conn_, 4);
        shown s(*conn_);
        s.click("mscanner");
        QCOMPARE(talk_.shown, said.isEmpty() ? QStringList{} : QStringList{said});
        QCOMPARE(s.viewer()->has_image(), said.isEmpty());
        if (!said.isEmpty())
            return;
        QCOMPARE(scanner_->scans(), 1);
        QVERIFY(s.panel()->save_page());
        QCOMPARE(pages().count(), 1);
        QCOMPARE(QImage::fromData(*pages().page(1)).size(), QSize(620, 877));
    }

    // "انتخاب" loads an image file into the viewer; a cancelled dialog
    // leaves the viewer as it was. Fit fits the shown image; print prints
    // it from memory after the question.
    void image_file_fit_and_print()
    {
        test::put_archive(*conn_, 4);
        pages().put(1, small_page(1));
        shown s(*conn_);
        QTemporaryDir dir;
        const QString picture = dir.filePath(QStringLiteral("page.png"));
        QImage drawn(40, 30, QImage::Format_RGB32);
        drawn.fill(Qt::darkGreen);
        QVERIFY(drawn.save(picture));
        test::when_modal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
        s.click("mfind");
        QCOMPARE(page_bytes(s.viewer()->image()), small_page(1));
        test::when_modal([&picture](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            kavon::test::choose_in_dialog(dialog, picture);
        });
        s.click("mfind");
        QCOMPARE(s.viewer()->image().size(), QSize(40, 30));
        QCOMPARE(s.viewer()->image().pixelColor(3, 3), QColor(Qt::darkGreen));
        // Fitted, the small image fills the viewer one way at least.
        s.click("mzoom");
        const QSize fitted = s.viewer()->findChild<QLabel*>()->pixmap().size();
        const QSize room = s.viewer()->viewport()->size();
        QVERIFY(fitted.width() <= room.width() && fitted.height() <= room.height());
        QVERIFY(fitted.width() == room.width() || fitted.height() == room.height());

        const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
        kit::set_printer_chooser([&pdf](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        talk_.clear();
        talk_.answer = 0;
        s.click("mprint");
        QCOMPARE(talk_.shown, QStringList{QStringLiteral("آيا شما مطمئن هستيد ؟ ")});
        QVERIFY(!QFileInfo::exists(pdf));
        talk_.answer = 1;
        s.click("mprint");
        QVERIFY(QFileInfo(pdf).size() > 0);
        // Nothing printed, stored or written besides.
        QCOMPARE(pages().count(), 1);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    }

    // Two hundred pages walked to the end and back: each step shows its own
    // page, and no more than the shown page is held.
    void two_hundred_pages_walked_holding_one()
    {
        test::put_archive(*conn_, 4);
        for (int n = 1; n <= 200; ++n)
            pages().put(n, small_page(n));
        shown s(*conn_);
        QCOMPARE(s.panel()->page_count(), 200);
        for (int n = 1; n <= 200; ++n) {
            QCOMPARE(s.panel()->current_page(), n);
            QVERIFY(s.panel()->held_pages() <= 1);
            QCOMPARE(page_bytes(s.viewer()->image()), small_page(n));
            s.panel()->next();
        }
        QCOMPARE(s.panel()->position_box()->text(), QStringLiteral("200 از 200"));
        for (int n = 199; n >= 1; --n) {
            s.panel()->previous();
            QCOMPARE(s.panel()->current_page(), n);
            QVERIFY(s.panel()->held_pages() <= 1);
        }
        QCOMPARE(page_bytes(s.viewer()->image()), small_page(1));
    }

    // The session of the archive screen, with the update right.
    login_state screen_session()
    {
        login_state state = test::admin_session(conn_, 7, 1);
        state.current_user_name = QStringLiteral("مهدي");
        state.today_persian = QStringLiteral("1403/02/01");
        current_login() = state;
        rights_result r;
        r.flags.right_kavon_auto_updateable = true;
        r.held.insert(letters::letter_rights::update.toUpper());
        current_rights().set(r);
        return state;
    }

    // On the archive screen the files and pages tabs open only while a
    // stored document is shown; there a file and a scanned page are stored
    // under the archive's own kinds.
    void the_screen_stores_a_file_and_a_scanned_page()
    {
        login_state state = screen_session();
        test::put_archive(*conn_, 4);
        sender_form form(sender_kind::archive, state);
        form.set_opening_key(4);
        form.machine();
        form.resize(1200, 800);
        form.show();
        test::activate_window(form);
        QCOMPARE(form.shown().number, qint64(4));
        auto* files = form.findChild<sender_files_tab*>();
        auto* scans = form.findChild<sender_pages_tab*>();
        QVERIFY(files && scans);
        QVERIFY(!files->answer_grid());

        form.tabs()->setCurrentWidget(scans);
        QCOMPARE(form.tabs()->currentWidget(), scans);
        scans->findChild<QPushButton*>(QStringLiteral("mscanner"))->click();
        scans->findChild<QPushButton*>(QStringLiteral("picture_save"))->click();
        QCOMPARE(pages().count(), 1);
        QCOMPARE(scans->panel()->position_box()->text(), QStringLiteral("1 از 1"));

        form.tabs()->setCurrentWidget(files);
        QTemporaryDir dir;
        const QString path = test::write_test_file(dir, QStringLiteral("contract.pdf"), "%PDF archive");
        files->sent_grid()->set_row_path(0, path);
        files->sent_grid()->set_row_desc(0, QStringLiteral("قرارداد"));
        QVERIFY(files->sent_grid()->store_row(0));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT data FROM data_public WHERE company = 1 AND no_sanad = 4 AND sanad = 4 "
                                              "AND radif = 0"))
                     .toByteArray(),
                 QByteArray("%PDF archive"));

        // A new document being typed: back to the entry tab.
        form.tabs()->setCurrentIndex(form.entry_tab());
        form.append();
        form.tabs()->setCurrentWidget(scans);
        QCOMPARE(form.tabs()->currentIndex(), form.entry_tab());
        form.tabs()->setCurrentWidget(files);
        QCOMPARE(form.tabs()->currentIndex(), form.entry_tab());
        current_rights().clear();
    }

    // On the archive screen the document's own voice (`no` 1, row 0) plays
    // from its bytes, never a recipient's; a line's voice and note are the
    // rows of `no` 2 and the line's number; what is missing is said.
    void voice_and_notes_from_their_bytes()
    {
        login_state state = screen_session();
        test::put_archive(*conn_, 4);
        for (int line = 0; line < 3; ++line)
            conn_->exec(QStringLiteral("INSERT INTO kavon_auto_arja (company, no, daftar_num, radif, inbox, mahal, faras, "
                                       "pasokh, status, person_pasokh) VALUES (1, 4, 4, ?, ?, 'سارا', 'مهدي', 'ديدم', "
                                       "'ارجاع شده', '')"),
                        {line, 100 + line});
        const auto media = [this](const QString& table, int no, int radif, const QByteArray& bytes) {
            conn_->exec_binary(QStringLiteral("INSERT INTO %1 (company, no_sanad, sanad, no, radif, data) VALUES (1, ?, 4, ?, ?, ?)")
                                   .arg(table),
                               {4, no, radif, bytes});
        };
        media(QStringLiteral("Data_wav"), 2, 0, "line 0 voice");
        media(QStringLiteral("Data_wav"), 2, 2, "line 2 voice");
        media(QStringLiteral("Data_sign"), 2, 2, page_bytes(QImage(8, 8, QImage::Format_RGB32)));
        // Another kind's voice of the same number.
        conn_->exec_binary(QStringLiteral("INSERT INTO Data_wav (company, no_sanad, sanad, no, radif, data) VALUES (1, 11, 4, 1, 0, ?)"),
                           {QByteArray("drafted voice")});

        sender_form form(sender_kind::archive, state);
        form.set_opening_key(4);
        form.machine();
        QCOMPARE(form.shown().number, qint64(4));
        QVERIFY(!form.media()->play());
        QCOMPARE(talk_.shown, QStringList{QStringLiteral(" فايل صوت ذخيره نشده است ")});
        QVERIFY(played_.isEmpty());
        media(QStringLiteral("Data_wav"), 1, 0, "own voice");
        QVERIFY(form.media()->play());
        QCOMPARE(played_, QList<QByteArray>{"own voice"});

        referral_lines_grid* lines = form.line_grid();
        QVERIFY(!lines->grid()->isColumnHidden(referral_lines_grid::voice));
        QVERIFY(!lines->grid()->isColumnHidden(referral_lines_grid::note));
        lines->voice_button(2)->click();
        QCOMPARE(played_.last(), QByteArray("line 2 voice"));
        talk_.clear();
        lines->voice_button(1)->click();
        QCOMPARE(talk_.shown, QStringList{QStringLiteral(" صدايي ذخيره نشده است ")});
        lines->note_button(1)->click();
        QCOMPARE(talk_.shown.last(), QStringLiteral(" يادداشت ذخيره نشده است "));
        QString shown_view;
        test::when_modal([&shown_view](QWidget* modal) {
            shown_view = modal->objectName();
            modal->close();
        });
        lines->note_button(2)->click();
        QCOMPARE(shown_view, QStringLiteral("note_view"));
        QCOMPARE(played_.size(), 2);
        current_rights().clear();
    }
};

KAVON_DB_TEST_MAIN(tst_archive_pages)
#include "tst_archive_pages.moc"
