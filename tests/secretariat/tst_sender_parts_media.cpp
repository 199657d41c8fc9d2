// The scanned pages of a workflow request and the voice and note of the
// three sender documents on the engine under test: pages from the fake
// scanner walked over gaps, deleted without one, stored over none; pages
// refused on a request finalised or deleted while their question is open;
// read again after every showing; a recording and a drawing that wait for
// the save, play and show from bytes, and are dropped with the document.
#include <QBuffer>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "database/store/attachment_store.h"
#include "kit/attach/image_panel.h"
#include "kit/attach/page_set_panel.h"
#include "kit/media/plugin/voice_recorder.h"
#include "kit/widgets/sign_pad.h"
#include "secretariat/workflow/sender_parts.h"
#include "services/scan/scanner.h"
#include "tests/secretariat/sender_parts_fixture.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;

namespace {

// A short take of a tone's samples, as the virtual input gives it.
QByteArray samples()
{
    QByteArray pcm(4 * 441, '\0');
    for (int i = 0; i < pcm.size(); ++i)
        pcm[i] = char((i * 37) % 251);
    return pcm;
}

} // namespace

class tst_sender_parts_media : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    test::tables_fixture tables_;
    test::dialogue_recorder talk_;
    fake_scanner scanner_;
    QList<QByteArray> played_;

    store::page_store pages(qint64 number = 4) { return store::page_store(*conn_, {1, 56, number}); }

    void put_media(const QString& table, int code, qint64 number, const QByteArray& bytes, int no = 1)
    {
        conn_->exec_binary(QStringLiteral("INSERT INTO %1 (company, no_sanad, sanad, no, radif, data) VALUES (1, ?, ?, ?, 0, ?)").arg(table),
                           {code, number, no, bytes});
    }

    struct pages_shown {
        test::sender_stand_in host;
        sender_pages_tab tab;
        pages_shown(connection& conn, qint64 number) : host(conn, sender_kind::request), tab(host)
        {
            if (number > 0)
                test::put_request(conn, number);
            host.number = number;
            tab.show_document(number);
            tab.show();
        }
        kit::page_set_panel* panel() { return tab.panel(); }
    };

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        tables_.create(*conn_, test::sender_part_tables);
    }

    void init()
    {
        tables_.wipe();
        talk_.start();
        played_.clear();
        kit::set_wav_player([this](const QByteArray& wav) {
            played_ << wav;
            return true;
        });
    }

    void cleanup()
    {
        talk_.stop();
        kit::set_wav_player({});
        kit::set_voice_input({});
    }

    // Next and previous walk the pages that exist: with pages 1, 2 and 5,
    // the third step shows page 5 as "3 از 3".
    void pages_walked_over_gaps_data()
    {
        QTest::addColumn<QList<int>>("numbers");
        QTest::newRow("1 2 5") << QList<int>{1, 2, 5};
        QTest::newRow("1 2 3") << QList<int>{1, 2, 3};
        QTest::newRow("2 alone") << QList<int>{2};
    }

    void pages_walked_over_gaps()
    {
        QFETCH(QList<int>, numbers);
        QList<QByteArray> images;
        for (int n : numbers) {
            images << page_bytes(*scanner_.scan());
            pages().put(n, images.last());
        }
        pages_shown s(*conn_, 4);
        QCOMPARE(s.panel()->current_page(), numbers.first());
        QCOMPARE(s.panel()->position_box()->text(), QStringLiteral("1 از %1").arg(numbers.size()));
        for (int i = 1; i < numbers.size(); ++i)
            s.panel()->next();
        QCOMPARE(s.panel()->current_page(), numbers.last());
        QCOMPARE(s.panel()->position_box()->text(), QStringLiteral("%1 از %1").arg(numbers.size()));
        QCOMPARE(page_bytes(s.panel()->panel()->viewer()->image()), images.last());
        s.panel()->next();   // past the end: nothing
        QCOMPARE(s.panel()->current_page(), numbers.last());
        for (int i = 1; i < numbers.size(); ++i)
            s.panel()->previous();
        QCOMPARE(s.panel()->current_page(), numbers.first());
    }

    // Deleting page 2 of 3 shows the former page 3 as page 2 of 2; the only
    // page deleted leaves " 0 , 0 " and an empty viewer.
    void deleting_a_page_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("gone");
        QTest::addColumn<QString>("position");
        QTest::newRow("2 of 3") << 3 << 2 << QStringLiteral("2 از 2");
        QTest::newRow("the last of 3") << 3 << 3 << QStringLiteral("2 از 2");
        QTest::newRow("the only page") << 1 << 1 << QStringLiteral(" 0 , 0 ");
    }

    void deleting_a_page()
    {
        QFETCH(int, count);
        QFETCH(int, gone);
        QFETCH(QString, position);
        QList<QByteArray> images;
        for (int n = 1; n <= count; ++n) {
            images << page_bytes(*scanner_.scan());
            pages().put(n, images.last());
        }
        pages_shown s(*conn_, 4);
        while (s.panel()->current_page() < gone)
            s.panel()->next();
        QVERIFY(s.panel()->delete_page());
        QCOMPARE(talk_.shown.first(), kit::page_set_panel::delete_question);
        QCOMPARE(pages().count(), count - 1);
        QCOMPARE(s.panel()->position_box()->text(), position);
        images.removeAt(gone - 1);
        for (int n = 1; n < count; ++n)
            QCOMPARE(*pages().page(n), images[n - 1]);
        if (count == 1)
            QVERIFY(!s.panel()->panel()->viewer()->has_image());
        else
            QCOMPARE(page_bytes(s.panel()->panel()->viewer()->image()), images[std::min(gone, count - 1) - 1]);
    }

    // The scanned image stored: as a new last page, over the shown page, or
    // (no page stored yet) as page 1; both questions declined store nothing.
    void storing_a_page_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<short>>("answers");
        QTest::addColumn<int>("stored_as");
        QTest::addColumn<int>("pages_after");
        QTest::newRow("new after two") << 2 << QList<short>{1} << 3 << 3;
        QTest::newRow("over page 1 of two") << 2 << QList<short>{0, 1} << 1 << 2;
        QTest::newRow("over none: page 1") << 0 << QList<short>{0, 1} << 1 << 1;
        QTest::newRow("both declined") << 2 << QList<short>{0, 0} << 0 << 2;
    }

    void storing_a_page()
    {
        QFETCH(int, count);
        QFETCH(QList<short>, answers);
        QFETCH(int, stored_as);
        QFETCH(int, pages_after);
        for (int n = 1; n <= count; ++n)
            pages().put(n, page_bytes(*scanner_.scan()));
        pages_shown s(*conn_, 4);
        const QImage scanned = *scanner_.scan();
        s.panel()->panel()->viewer()->set_image(scanned);
        talk_.answers = answers;
        QCOMPARE(s.panel()->save_page(), stored_as > 0);
        QCOMPARE(pages().count(), pages_after);
        if (stored_as > 0) {
            QCOMPARE(*pages().page(stored_as), page_bytes(scanned));
            QCOMPARE(s.panel()->current_page(), stored_as);
        }
    }

    // A final request, one with an answered line, and a user without the
    // update right neither store nor delete a page; paging stays.
    void pages_locked_data()
    {
        test::lock_state_rows({"final", "answered", "final, answered", "no right", "gone", "open"});
    }

    void pages_locked()
    {
        QFETCH(QString, state);
        QFETCH(bool, removing);
        // A page is refused storing on an answered line in words of its own.
        const QString message = state.endsWith(QLatin1String("answered")) && !removing ? sender_part_texts::answered_page
                                                                                       : test::lock_refusal(state, removing);
        test::put_request(*conn_, 4, state.startsWith(QLatin1String("final")), state.endsWith(QLatin1String("answered")));
        pages().put(1, page_bytes(*scanner_.scan()));
        pages().put(2, page_bytes(*scanner_.scan()));
        test::sender_stand_in host(*conn_, sender_kind::request, 1,
                                   state == QLatin1String("no right") ? test::without_update_right : std::function<bool(const QString&)>());
        sender_pages_tab tab(host);
        host.number = 4;
        tab.show_document(4);
        tab.show();
        if (state == QLatin1String("gone"))
            conn_->exec(QStringLiteral("DELETE FROM kavon_auto_car"));
        if (!removing)
            tab.panel()->panel()->viewer()->set_image(*scanner_.scan());
        const bool done = removing ? tab.panel()->delete_page() : tab.panel()->save_page();
        QCOMPARE(done, message.isEmpty());
        QCOMPARE(pages().count(), message.isEmpty() ? (removing ? 1 : 3) : 2);
        if (!message.isEmpty()) {
            QCOMPARE(talk_.shown, QStringList{message});
            tab.panel()->next();
            QCOMPARE(tab.panel()->current_page(), 2);
        }
        QCOMPARE(host.reloads, state == QLatin1String("gone") ? 1 : 0);
    }

    // A request finalised or deleted after the page buttons' own check
    // (while their question is open) is read again inside the page
    // change: nothing is written, the refusal is shown, and a request gone
    // is shown anew.
    void pages_refused_when_changed_meanwhile_data()
    {
        test::lock_state_rows({"final", "gone"});
    }

    void pages_refused_when_changed_meanwhile()
    {
        QFETCH(QString, state);
        QFETCH(bool, removing);
        pages_shown s(*conn_, 4);
        pages().put(1, page_bytes(*scanner_.scan()));
        s.tab.show_document(4);
        QCOMPARE(s.panel()->current_page(), 1);
        if (!removing)
            s.panel()->panel()->viewer()->set_image(*scanner_.scan());
        const QString meanwhile = state == QLatin1String("final") ? QStringLiteral("UPDATE kavon_auto_car SET final = 1")
                                                                  : QStringLiteral("DELETE FROM kavon_auto_car");
        QStringList shown;
        set_dialogue_hook([&](message_kind kind, const QString& text) -> short {
            shown << text;
            if (kind == message_kind::yesno || kind == message_kind::yesno_big)
                conn_->exec(meanwhile);
            return 1;
        });
        const bool done = removing ? s.panel()->delete_page() : s.panel()->save_page();
        talk_.start();
        QVERIFY(!done);
        QCOMPARE(shown.value(1), test::lock_refusal(state, removing));
        QCOMPARE(pages().count(), 1);
        QCOMPARE(s.host.reloads, state == QLatin1String("gone") ? 1 : 0);
    }

    // Recording and drawing on a locked request: the recorder does not
    // open, the note is only shown.
    void media_locked_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("final") << QStringLiteral("final");
        QTest::newRow("no right") << QStringLiteral("no right");
    }

    void media_locked()
    {
        QFETCH(QString, state);
        test::put_request(*conn_, 4, state == QLatin1String("final"));
        test::sender_stand_in host(*conn_, sender_kind::request, 1,
                                   state == QLatin1String("no right") ? test::without_update_right : std::function<bool(const QString&)>());
        sender_media media(host, nullptr, nullptr, nullptr);
        host.number = 4;
        media.show_document(4);
        QVERIFY(!media.record());
        QCOMPARE(talk_.shown, QStringList{test::lock_refusal(state, false)});
        QString shown_class;
        test::when_modal([&shown_class](QWidget* modal) {
            shown_class = QLatin1String(modal->metaObject()->className());
            modal->close();
        });
        QVERIFY(!media.note());
        QCOMPARE(shown_class, QStringLiteral("kavon::kit::sign_view"));
        QVERIFY(media.waiting().empty());
    }

    // A request never saved stores no page.
    void no_page_for_a_request_never_saved()
    {
        pages_shown s(*conn_, 0);
        s.host.new_one = true;
        s.panel()->panel()->viewer()->set_image(*scanner_.scan());
        QVERIFY(!s.panel()->save_page());
        QCOMPARE(pages(0).count(), 0);
    }

    // Pages are read when the tab opens for another request, and again
    // after every showing of a request, the same one included.
    void pages_read_again_after_showing()
    {
        pages().put(1, page_bytes(*scanner_.scan()));
        pages(5).put(1, page_bytes(*scanner_.scan()));
        pages(5).put(2, page_bytes(*scanner_.scan()));
        test::sender_stand_in host(*conn_, sender_kind::request);
        sender_pages_tab tab(host);
        host.number = 4;
        tab.show_document(4);
        QCOMPARE(tab.loaded_number(), qint64(-1));   // hidden: read at the opening
        tab.show();
        QCOMPARE(tab.loaded_number(), qint64(4));
        QCOMPARE(tab.panel()->page_count(), 1);
        pages().put(2, page_bytes(*scanner_.scan()));
        tab.show_document(4);
        QCOMPARE(tab.panel()->page_count(), 2);
        tab.hide();
        tab.show_document(5);
        tab.show();
        QCOMPARE(tab.loaded_number(), qint64(5));
        QCOMPARE(tab.panel()->position_box()->text(), QStringLiteral("1 از 2"));
    }

    // A recording waits for the save; play plays the stored recording from
    // its bytes, also while a newer one waits, and says so when none is
    // stored, whatever waits. Showing a document drops what waits.
    void voice_waits_and_plays_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("code");
        QTest::newRow("request") << int(sender_kind::request) << 5;
        QTest::newRow("notice") << int(sender_kind::notice) << 8;
        QTest::newRow("drafted letter") << int(sender_kind::drafted) << 11;
        QTest::newRow("fax") << int(sender_kind::fax) << 6;
        QTest::newRow("e-mail") << int(sender_kind::email) << 7;
    }

    void voice_waits_and_plays()
    {
        QFETCH(int, kind);
        QFETCH(int, code);
        const QByteArray stored_voice = kit::wav_file(samples().left(400));
        put_media(QStringLiteral("Data_wav"), code, 4, stored_voice);
        put_media(QStringLiteral("Data_wav"), code, 4, "answer voice", 2);
        put_media(QStringLiteral("Data_wav"), code == 5 ? 8 : 5, 6, "other kind");
        // The e-mail's code in the other stores is never its voice's.
        put_media(QStringLiteral("Data_wav"), 10, 6, "e-mail code of the files");
        test::put_document(*conn_, sender_kind(kind), 4);
        test::sender_stand_in host(*conn_, sender_kind(kind));
        QPushButton record, play, note;
        sender_media media(host, &record, &play, &note);
        host.number = 4;
        media.show_document(4);
        // No folder to pass files through is needed: nothing is written.
        QVERIFY(host.session().file_transfer_folder.trimmed().isEmpty());

        play.click();
        QCOMPARE(played_, QList<QByteArray>{stored_voice});

        kit::set_voice_input([] {
            auto device = std::make_unique<QBuffer>();
            device->setData(samples());
            return std::unique_ptr<QIODevice>(std::move(device));
        });
        // Records a take and saves it in the recorder.
        const auto record_a_take = [&record] {
            test::when_modal([](QWidget* modal) {
                for (const char* step : {"record", "stopp", "save"}) {
                    if (QLatin1String(step) == QLatin1String("stopp"))
                        QTRY_VERIFY(!static_cast<kit::voice_recorder*>(modal)->samples().isEmpty());
                    test::click(modal, step);
                }
            });
            record.click();
        };
        record_a_take();
        QVERIFY(!media.waiting().voice.isEmpty());
        QCOMPARE(kit::read_wav(media.waiting().voice)->pcm, samples());
        played_.clear();
        play.click();
        QCOMPARE(played_, QList<QByteArray>{stored_voice});

        // The save took it: nothing waits any more.
        media.clear_waiting();
        QVERIFY(media.waiting().empty());
        media.show_document(6);
        played_.clear();
        talk_.clear();
        play.click();
        QVERIFY(played_.isEmpty());
        QCOMPARE(talk_.shown, QStringList{sender_part_texts::no_voice});
        // A take waiting on a document with none stored is not played.
        record_a_take();
        QVERIFY(!media.waiting().voice.isEmpty());
        talk_.clear();
        play.click();
        QVERIFY(played_.isEmpty());
        QCOMPARE(talk_.shown, QStringList{sender_part_texts::no_voice});
    }

    // A cancelled recorder drops the waiting take; a showing drops it too.
    void cancelled_take_dropped()
    {
        test::sender_stand_in host(*conn_, sender_kind::notice);
        sender_media media(host, nullptr, nullptr, nullptr);
        host.new_one = true;   // a new notice records before its first save
        kit::set_voice_input([] {
            auto device = std::make_unique<QBuffer>();
            device->setData(samples());
            return std::unique_ptr<QIODevice>(std::move(device));
        });
        test::when_modal([](QWidget* modal) {
            test::click(modal, "record");
            QTRY_VERIFY(!static_cast<kit::voice_recorder*>(modal)->samples().isEmpty());
            test::click(modal, "stopp");
            test::click(modal, "save");
        });
        QVERIFY(media.record());
        QVERIFY(!media.waiting().voice.isEmpty());
        test::when_modal([](QWidget* modal) { test::click(modal, "cancel"); });
        QVERIFY(!media.record());
        QVERIFY(media.waiting().voice.isEmpty());
    }

    // The pad opens on the waiting note, else the stored one; a saved
    // drawing waits; a showing drops it.
    void note_waits_for_the_save()
    {
        QImage stored_image(40, 30, QImage::Format_RGB32);
        stored_image.fill(Qt::white);
        stored_image.setPixelColor(1, 1, Qt::red);
        const QByteArray stored_note = kit::note_bytes(stored_image);
        put_media(QStringLiteral("Data_sign"), 5, 4, stored_note);
        test::put_request(*conn_, 4);
        test::sender_stand_in host(*conn_, sender_kind::request);
        QPushButton note;
        sender_media media(host, nullptr, nullptr, &note);
        host.number = 4;
        media.show_document(4);
        test::when_modal([](QWidget* modal) {
            auto* pad = qobject_cast<kit::sign_pad*>(modal);
            QVERIFY(pad);
            QCOMPARE(pad->canvas()->image().pixelColor(1, 1), QColor(Qt::red));   // the stored note
            QTest::mousePress(pad->canvas(), Qt::LeftButton, {}, QPoint(20, 20));
            QTest::mouseRelease(pad->canvas(), Qt::LeftButton, {}, QPoint(20, 20));
            pad->save();
        });
        note.click();
        QVERIFY(!media.waiting().note.isEmpty());
        QVERIFY(media.waiting().note != stored_note);
        // Opened again, the pad shows the waiting drawing; closed unsaved it
        // keeps it.
        test::when_modal([](QWidget* modal) {
            auto* pad = qobject_cast<kit::sign_pad*>(modal);
            QCOMPARE(pad->canvas()->image().pixelColor(20, 20), QColor(Qt::black));
            pad->reject();
        });
        QVERIFY(!media.note());
        QVERIFY(!media.waiting().note.isEmpty());
        media.show_document(4);
        QVERIFY(media.waiting().empty());
    }
};

KAVON_DB_TEST_MAIN(tst_sender_parts_media)
#include "tst_sender_parts_media.moc"
