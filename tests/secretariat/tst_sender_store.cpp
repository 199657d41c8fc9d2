// Saving requests, notices and drafted letters on the engine under test:
// numbers over every sender of the company, the save in place, two
// stations at once, a document deleted or changed meanwhile, the checks in
// their order with the date-order rule, the answered-line lock, a final
// document, over-long texts and the waiting voice and note.
#include <QThread>
#include <QtTest>

#include "database/connection.h"
#include "database/db_error.h"
#include "documents/numbering/document_numbering.h"
#include "secretariat/settings/automation_settings.h"
#include "tests/secretariat/sender_store_fixture.h"
#include "tests/support/second_station.h"

using namespace kavon;
using namespace kavon::secretariat;


// Drives sender_store::save against a live database for requests, notices and drafted letters. A
// test usually stores a document, loads it with find, edits a copy and passes both to save: the
// copy is what the screen shows, the loaded one is the baseline, and a null baseline means a new
// document. The outcome's kind, message and focus are then checked, along with the rows and log
// entries left in the tables. One connection is shared by the tests, so init has to clear the
// tables before each run for numbers to start at 1 again.
class tst_sender_store : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;

    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params); }
    // A null result converts to 0, so this is meant for queries such as COUNT(*), which return a
    // row even when nothing matches.
    int count(const QString& sql, const QVariantList& params = {}) { return value(sql, params).toInt(); }

    store::save_outcome save_new(sender_kind kind, const QString& user, const QString& date = QStringLiteral("1403/02/01"),
                                 short company = 1)
    {
        // A new store is built on each call, so nothing but the database links one save to the
        // next. The subject is fixed; tests that need documents to differ vary the date, user,
        // company or kind. The null baseline makes this a new document, whose number comes back in
        // the outcome's key.
        sender_store s(test::sender_login(*conn_, user, company), kind);
        return s.save(test::typed_document(kind, date, QStringLiteral("موضوع")), nullptr);
    }

    void set_control_date(bool on)
    {
        // The UPDATE below can only change a setup row that already exists, so the settings of
        // company 1 are loaded before the flag is written past the settings store.
        automation_settings_store(*conn_, 1).load();
        conn_->exec(QStringLiteral("UPDATE Kavon_setup SET control_date = ? WHERE company = 1"), {on ? 1 : 0});
    }

private slots:
    void initTestCase()
    {
        // Runs once for the class. The tables made here stay for the whole run, so a test that
        // drops one has to put it back.
        conn_ = test::fresh_database();
        test::create_tables(*conn_, test::sender_tables);
    }

    // Qt Test calls this before each data row as well as before each plain test, which is why the
    // tests can expect literal numbers such as 1, 2 and 3.
    void init() { test::clear_sender_tables(*conn_); }

    void numbers_run_over_every_sender_data() { test::add_kind_rows(); }
    void numbers_run_over_every_sender()
    {
        QFETCH(sender_kind, kind);
        // The user alternates, so a count kept per sender would give 1, 1, 2 here instead of 1, 2,
        // 3.
        QCOMPARE(save_new(kind, QStringLiteral("مهدي")).key.toLongLong(), 1);
        QCOMPARE(save_new(kind, QStringLiteral("زهرا")).key.toLongLong(), 2);
        QCOMPARE(save_new(kind, QStringLiteral("مهدي")).key.toLongLong(), 3);
        // Another company and another kind count apart.
        QCOMPARE(save_new(kind, QStringLiteral("مهدي"), QStringLiteral("1403/02/01"), 2).key.toLongLong(), 1);
        // The second kind must differ from the one under test: a request is paired with a notice,
        // while notices and drafted letters are both paired with a request.
        const sender_kind other = kind == sender_kind::request ? sender_kind::notice : sender_kind::request;
        QCOMPARE(save_new(other, QStringLiteral("مهدي")).key.toLongLong(), 1);
        const sender_traits& sp = sender_traits_of(kind);
        // Five saves were made above: three in company 1, one in company 2 and one of the other
        // kind. Each must have left one insert entry in the log.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal = 'درج'")), 5);
        sender_store mine(test::sender_login(*conn_), kind);
        const auto third = mine.find(3);
        QVERIFY(third);
        QCOMPARE(third->text(sp.date_column), QStringLiteral("1403/02/01"));
        QCOMPARE(third->final_flag, QStringLiteral("0"));
        // Only kinds private to their sender are checked for the user's name in faras. A drafted
        // letter is checked by counting instead: type 5 in company 1 must hold the three letters,
        // without the one saved for company 2.
        if (sp.private_to_sender)
            QCOMPARE(third->text(QStringLiteral("faras")), QStringLiteral("مهدي"));
        else
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE no_sanad = 5 AND company = 1")), 3);
    }

    void a_stored_document_is_saved_in_place_data() { test::add_kind_rows(); }
    void a_stored_document_is_saved_in_place()
    {
        QFETCH(sender_kind, kind);
        const sender_traits& sp = sender_traits_of(kind);
        QVERIFY(save_new(kind, QStringLiteral("مهدي")).ok());
        // What other screens gave the document.
        const QString where = kind == sender_kind::drafted ? QStringLiteral(" WHERE no_sanad = 5 AND daftar_num = 1")
                                                           : QStringLiteral(" WHERE serial = 1");
        // These columns are written past the store, before the document is loaded, so they are
        // part of the baseline. A save that rewrote the row from the typed fields alone would lose
        // them. Letters need the no_sanad = 5 filter because kavon_sanad holds other kinds of
        // letters too.
        conn_->exec(QStringLiteral("UPDATE %1 SET projeh = '12', gharar = 'G-7', person_ok = 'رضا'").arg(sp.table) + where);
        if (kind == sender_kind::drafted)
            conn_->exec(QStringLiteral("UPDATE kavon_sanad SET final_final = 1, faras = 'x9', olaviat = 'فوري'") + where);
        // The load has to follow the direct updates. A baseline taken earlier would differ from
        // the stored row, and the save would report a change made by someone else.
        sender_store s(test::sender_login(*conn_), kind);
        const sender_document loaded = *s.find(1);
        sender_document shown = loaded;
        // The blanks on both ends must be gone from the stored subject, while the inner blank
        // between the two words stays.
        shown.fields.set(QStringLiteral("mozoh"), QStringLiteral("  موضوع تازه  "));
        shown.fields.set(QStringLiteral("attach"), QStringLiteral("متن تازه"));
        const store::save_outcome out = s.save(shown, &loaded);
        QVERIFY2(out.ok(), qPrintable(out.message));
        QCOMPARE(out.key.toLongLong(), 1);
        QCOMPARE(value(QStringLiteral("SELECT mozoh FROM %1").arg(sp.table) + where).toString(), QStringLiteral("موضوع تازه"));
        QCOMPARE(value(QStringLiteral("SELECT projeh FROM %1").arg(sp.table) + where).toString(), QStringLiteral("12"));
        QCOMPARE(value(QStringLiteral("SELECT gharar FROM %1").arg(sp.table) + where).toString(), QStringLiteral("G-7"));
        QCOMPARE(value(QStringLiteral("SELECT person_ok FROM %1").arg(sp.table) + where).toString(), QStringLiteral("رضا"));
        if (kind == sender_kind::drafted) {
            QCOMPARE(value(QStringLiteral("SELECT final_final FROM kavon_sanad") + where).toInt(), 1);
            QCOMPARE(value(QStringLiteral("SELECT faras FROM kavon_sanad") + where).toString(), QStringLiteral("x9"));
            QCOMPARE(value(QStringLiteral("SELECT olaviat FROM kavon_sanad") + where).toString(), QStringLiteral("فوري"));
        }
        // One row after two saves shows that the second changed the stored row and did not add
        // another.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(sp.table)), 1);
        // The update entry's text ends in the document's number, so for document 1 it is the
        // kind's wording followed by "1".
        const QString text = test::saved_text(kind);
        QCOMPARE(value(QStringLiteral("SELECT attach FROM kavon_carbar_control WHERE amal = 'بروزآوري'")).toString(),
                 text + QStringLiteral("1"));
    }

    void two_stations_saving_at_once_get_two_numbers_data() { test::add_kind_rows(); }
    void two_stations_saving_at_once_get_two_numbers()
    {
        QFETCH(sender_kind, kind);
        const connection_params params = conn_->params();
        // The transaction is opened before the first save and stays open after it, so number 1 is
        // taken but not yet committed when the second station asks for a number.
        transaction held(*conn_);
        sender_store mine(test::sender_login(*conn_), kind);
        QCOMPARE(mine.save(test::typed_document(kind, QStringLiteral("1403/02/01"), QStringLiteral("الف")), nullptr)
                     .key.toLongLong(),
                 1);
        QString failure;
        qint64 theirs = 0;
        // The second station works on its own thread with its own connection, made from the same
        // parameters. It writes to failure, theirs and the captured kind by reference, so those
        // locals must outlive the thread, and theirs may be read only after wait() returns.
        QThread* other = test::start_second_station(params, failure, [&](connection& conn) {
            sender_store s(test::sender_login(conn, QStringLiteral("زهرا")), kind);
            theirs = s.save(test::typed_document(kind, QStringLiteral("1403/02/01"), QStringLiteral("ب")), nullptr)
                         .key.toLongLong();
        });
        // The commit has to come before the wait. The other station may be held up by this open
        // transaction, and waiting for it first could leave both sides stuck.
        held.commit();
        other->wait();
        delete other;
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // A station that counted only committed rows without waiting would also have arrived at 1.
        QCOMPARE(theirs, 2);
    }

    void a_document_deleted_meanwhile_is_saved_as_new_once_agreed_data() { test::add_kind_rows(); }
    void a_document_deleted_meanwhile_is_saved_as_new_once_agreed()
    {
        QFETCH(sender_kind, kind);
        const sender_traits& sp = sender_traits_of(kind);
        QVERIFY(save_new(kind, QStringLiteral("مهدي")).ok());
        QVERIFY(save_new(kind, QStringLiteral("مهدي")).ok());
        sender_store s(test::sender_login(*conn_), kind);
        const sender_document loaded = *s.find(2);
        // Deleted by plain SQL, so no delete entry is logged and document 1 stays as the only row.
        // The number the screen still holds, 2, is now free.
        conn_->exec(QStringLiteral("DELETE FROM %1 WHERE %2 = 2").arg(sp.table, sp.number_column));
        sender_document shown = loaded;
        shown.fields.set(QStringLiteral("mozoh"), QStringLiteral("نگه داشته"));
        // The first save only asks. The row count below is still 1, so nothing was stored before
        // the user agreed.
        const store::save_outcome ask = s.save(shown, &loaded);
        QCOMPARE(int(ask.what), int(store::save_outcome::kind::confirm));
        QCOMPARE(ask.message, sender_texts::vanished_question);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(sp.table)), 1);
        // The same call is repeated with the answer taken from the question's outcome; the empty
        // braces before it stand for no waiting voice or note. The document is then stored as new
        // and gets 2, the next number after the remaining 1.
        const store::save_outcome done = s.save(shown, &loaded, {}, {ask.answer});
        QVERIFY2(done.ok(), qPrintable(done.message));
        QCOMPARE(done.key.toLongLong(), 2);
        QCOMPARE(s.find(2)->text(QStringLiteral("mozoh")), QStringLiteral("نگه داشته"));
        // Two inserts come from the setup and one from the agreed save. The save that ended in a
        // question added no entry.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal = 'درج'")), 3);
    }

    void another_document_moved_onto_the_number_is_not_overwritten()
    {
        // Request 1 deleted by another station: request 2 moved down to 1.
        QVERIFY(save_new(sender_kind::request, QStringLiteral("مهدي"), QStringLiteral("1403/02/01")).ok());
        // The two requests differ in date only, so the date tells later which of them sits on
        // number 1.
        QVERIFY(save_new(sender_kind::request, QStringLiteral("مهدي"), QStringLiteral("1403/02/05")).ok());
        sender_store s(test::sender_login(*conn_), sender_kind::request);
        const sender_document loaded = *s.find(1);
        sender_store other(test::sender_login(*conn_), sender_kind::request);
        QVERIFY(other.remove(*other.find(1), {sender_answers::remove}).ok());
        // The baseline is passed as the shown document too, so the user has edited nothing. What
        // decides is that number 1 now holds a different request: the store asks, as it does for a
        // vanished document, and leaves the row with the date 1403/02/05 alone.
        const store::save_outcome ask = s.save(loaded, &loaded);
        QCOMPARE(int(ask.what), int(store::save_outcome::kind::confirm));
        QCOMPARE(value(QStringLiteral("SELECT date FROM kavon_auto_car WHERE serial = 1")).toString(),
                 QStringLiteral("1403/02/05"));
    }

    void a_document_changed_meanwhile_is_shown_again_data() { test::add_kind_rows(); }
    void a_document_changed_meanwhile_is_shown_again()
    {
        QFETCH(sender_kind, kind);
        const sender_traits& sp = sender_traits_of(kind);
        QVERIFY(save_new(kind, QStringLiteral("مهدي")).ok());
        sender_store s(test::sender_login(*conn_), kind);
        const sender_document loaded = *s.find(1);
        // No WHERE is needed, since init left the table empty and one document was saved. The
        // change hits the same column the user edits next, so an unchecked save would overwrite
        // the other text.
        conn_->exec(QStringLiteral("UPDATE %1 SET attach = 'ديگري'").arg(sp.table));
        sender_document shown = loaded;
        shown.fields.set(QStringLiteral("attach"), QStringLiteral("من"));
        // Unlike a vanished document, this outcome is not a question: the save is turned down, the
        // stored text stays, and the message says what happened.
        const store::save_outcome out = s.save(shown, &loaded);
        QCOMPARE(int(out.what), int(store::save_outcome::kind::changed));
        QCOMPARE(out.message, sender_texts::changed_meanwhile);
        QCOMPARE(value(QStringLiteral("SELECT attach FROM %1").arg(sp.table)).toString(), QStringLiteral("ديگري"));
    }

    // An empty message column means the save must succeed. Otherwise the row names the exact
    // message and the box that should get the focus.
    void checks_in_their_order_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // What an empty date box holds: the separators without digits. It is not an empty string,
        // yet it must count as no date.
        const QString blank = QStringLiteral("    /  /  ");
        const QString d = QStringLiteral("1403/01/01");
        const QString s = QStringLiteral("موضوع");
        // Date, subject and text are all lacking here, so the message shows which check comes
        // first. The next rows supply the date and then the subject to bring up the later checks
        // one by one.
        QTest::newRow("request: no date before no subject")
            << sender_kind::request << blank << QString() << QString() << sender_texts::no_date << sender_boxes::date;
        QTest::newRow("request: no subject") << sender_kind::request << d << QString() << QString()
                                             << sender_texts::no_subject << sender_boxes::subject;
        QTest::newRow("request: no text") << sender_kind::request << d << s << QString()
                                          << sender_texts::no_request_text << sender_boxes::text;
        QTest::newRow("notice: no text") << sender_kind::notice << d << s << QString() << sender_texts::no_notice_text
                                         << sender_boxes::text;
        // Drafted letters name a different date box than requests do. The text is empty as well,
        // but the next row shows that a drafted letter may be saved without one.
        QTest::newRow("drafted: no date") << sender_kind::drafted << blank << s << QString() << sender_texts::no_date
                                          << sender_boxes::drafted_date;
        QTest::newRow("drafted: no text needed") << sender_kind::drafted << d << s << QString() << QString() << QString();
        // The emptiness checks look at the typed string before trimming: three blanks pass as a
        // subject, although what is stored afterwards is an empty one.
        QTest::newRow("blanks pass and are stored empty")
            << sender_kind::request << d << QStringLiteral("   ") << QStringLiteral("  ") << QString() << QString();
        // The date is blank too, so this row proves that the length check runs before the no-date
        // check. 41 characters is one over the limit.
        QTest::newRow("a subject over 40 is refused first")
            << sender_kind::request << blank << QString(41, u'س') << QString()
            << QStringLiteral("موضوع بيش از 40 حرف است ....  ثبت امكان پذير نيست ") << QStringLiteral("mmozoh");
        // 501 characters is one over the limit for a notice. The last row stores twice the notice
        // limit in a request, so the limit depends on the kind.
        QTest::newRow("a notice text over 500")
            << sender_kind::notice << d << s << QString(501, u'م')
            << QStringLiteral("متن پيام بيش از 500 حرف است ....  ثبت امكان پذير نيست ") << QStringLiteral("mattach");
        QTest::newRow("a request text of 1000 fits") << sender_kind::request << d << s << QString(1000, u'م') << QString()
                                                     << QString();
    }
    void checks_in_their_order()
    {
        QFETCH(sender_kind, kind);
        QFETCH(QString, date);
        QFETCH(QString, subject);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        sender_store s(test::sender_login(*conn_), kind);
        const store::save_outcome out = s.save(test::typed_document(kind, date, subject, text), nullptr);
        if (message.isEmpty()) {
            QVERIFY2(out.ok(), qPrintable(out.message));
            // The stored subject is compared with the trimmed input, which for the blanks row is
            // an empty string.
            QCOMPARE(s.find(1)->text(QStringLiteral("mozoh")), subject.trimmed());
            return;
        }
        QCOMPARE(int(out.what), int(store::save_outcome::kind::refused));
        QCOMPARE(out.message, message);
        QCOMPARE(out.focus, focus);
        // A refusal must come before anything is written, so the table is still empty.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(sender_traits_of(kind).table)), 0);
    }

    void date_order_data()
    {
        QTest::addColumn<bool>("control");
        QTest::addColumn<qint64>("edited");   // 0: a new document
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("message");
        // Stored: 1 on 1403/02/01 (mine), 2 on 1403/02/10 (another sender's),
        // 3 on 1403/02/20 (mine).
        QTest::newRow("off: anything") << false << qint64(0) << QStringLiteral("1400/01/01") << QString();
        // A new request is measured against the latest stored one: 02/19 is before 02/20 and is
        // refused, while the same day, in the next row, is accepted.
        QTest::newRow("new before the latest") << true << qint64(0) << QStringLiteral("1403/02/19") << sender_texts::before_last;
        QTest::newRow("new on the latest's day") << true << qint64(0) << QStringLiteral("1403/02/20") << QString();
        // An edited request is measured against its neighbours by number. Moving #1 to 02/11
        // passes #2 on 02/10 and is refused, although #2 belongs to another sender: the order runs
        // over the company.
        QTest::newRow("#1 meets only #2: later than #2")
            << true << qint64(1) << QStringLiteral("1403/02/11") << sender_texts::later_date;
        // #1 has no earlier neighbour, so its date has no lower bound. The last row is the mirror
        // case: #3 has no later neighbour and may go to 1409.
        QTest::newRow("#1 earlier than anything") << true << qint64(1) << QStringLiteral("1390/01/01") << QString();
        QTest::newRow("#1 on #2's day") << true << qint64(1) << QStringLiteral("1403/02/10") << QString();
        // #3 has #2 before it, on 02/10, so 02/09 is one day too early.
        QTest::newRow("the latest before #2") << true << qint64(3) << QStringLiteral("1403/02/09") << sender_texts::earlier_date;
        QTest::newRow("the latest meets no later one") << true << qint64(3) << QStringLiteral("1409/01/01") << QString();
    }
    void date_order()
    {
        QFETCH(bool, control);
        QFETCH(qint64, edited);
        QFETCH(QString, date);
        QFETCH(QString, message);
        // The rule is switched before the three documents are stored. Their dates rise, so the
        // setup saves pass with the rule on as well.
        set_control_date(control);
        QVERIFY(save_new(sender_kind::request, QStringLiteral("مهدي"), QStringLiteral("1403/02/01")).ok());
        QVERIFY(save_new(sender_kind::request, QStringLiteral("زهرا"), QStringLiteral("1403/02/10")).ok());
        QVERIFY(save_new(sender_kind::request, QStringLiteral("مهدي"), QStringLiteral("1403/02/20")).ok());
        sender_store s(test::sender_login(*conn_), sender_kind::request);
        store::save_outcome out;
        if (edited == 0) {
            out = s.save(test::typed_document(sender_kind::request, date, QStringLiteral("تازه")), nullptr);
        } else {
            const sender_document loaded = *s.find(edited);
            sender_document shown = loaded;
            shown.fields.set(QStringLiteral("date"), date);
            out = s.save(shown, &loaded);
        }
        if (message.isEmpty()) {
            QVERIFY2(out.ok(), qPrintable(out.message));
            return;
        }
        // The outcome's kind is not compared here; the message tells the too-early and too-late
        // cases apart, and the focus goes to the date box in each.
        QCOMPARE(out.message, message);
        QCOMPARE(out.focus, sender_boxes::date);
    }

    void drafted_letters_keep_no_date_order()
    {
        // The rule is on, and the second letter is dated two years before the first. Both saves
        // must still pass.
        set_control_date(true);
        QVERIFY(save_new(sender_kind::drafted, QStringLiteral("مهدي"), QStringLiteral("1403/05/01")).ok());
        QVERIFY(save_new(sender_kind::drafted, QStringLiteral("مهدي"), QStringLiteral("1401/01/01")).ok());
    }

    void an_answered_line_locks_the_save_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("locked");
        QTest::newRow("request answered") << sender_kind::request << QStringLiteral("انجام شد") << true;
        // An answer made of blanks counts as no answer, so the line does not lock the document.
        QTest::newRow("request waiting") << sender_kind::request << QStringLiteral("  ") << false;
        QTest::newRow("notice seen") << sender_kind::notice << QStringLiteral("رويت شد") << true;
        // The line does count as answered, but for drafted letters the save ignores that.
        QTest::newRow("drafted letter answered") << sender_kind::drafted << QStringLiteral("موافقم") << false;
    }
    void an_answered_line_locks_the_save()
    {
        QFETCH(sender_kind, kind);
        QFETCH(QString, answer);
        QFETCH(bool, locked);
        QVERIFY(save_new(kind, QStringLiteral("مهدي")).ok());
        // The first line has no answer and the second carries the one under test, so a single
        // answered line among several is enough to lock.
        test::add_line(*conn_, kind, 1, 0, QStringLiteral("رضا"));
        test::add_line(*conn_, kind, 1, 1, QStringLiteral("زهرا"), answer);
        sender_store s(test::sender_login(*conn_), kind);
        QCOMPARE(s.has_answered_line(1), !answer.trimmed().isEmpty());
        const sender_document loaded = *s.find(1);
        // Nothing was edited, yet the lock still applies: it depends on the lines and not on what
        // the user changed.
        const store::save_outcome out = s.save(loaded, &loaded);
        QCOMPARE(out.ok(), !locked);
        if (locked)
            QCOMPARE(out.message, sender_texts::answered_save);
        // Another kind's answered line of the same number locks nothing.
        if (kind != sender_kind::request) {
            // This request also gets number 1, the number whose line was answered under the other
            // kind. The lookup must therefore match the kind as well as the number.
            QVERIFY(save_new(sender_kind::request, QStringLiteral("مهدي")).ok());
            sender_store requests(test::sender_login(*conn_), sender_kind::request);
            QVERIFY(!requests.has_answered_line(1));
        }
    }

    void a_final_document_is_refused_data() { test::add_kind_rows(); }
    void a_final_document_is_refused()
    {
        QFETCH(sender_kind, kind);
        const sender_traits& sp = sender_traits_of(kind);
        QVERIFY(save_new(kind, QStringLiteral("مهدي")).ok());
        sender_store s(test::sender_login(*conn_), kind);
        const sender_document loaded = *s.find(1);
        QCOMPARE(loaded.final_flag, QStringLiteral("0"));
        // Finalised after the screen showed it.
        conn_->exec(QStringLiteral("UPDATE %1 SET final = 1").arg(sp.table));
        sender_document shown = loaded;
        // The stored row no longer matches the baseline, because final was set after the load. The
        // expected message is still the one for a final document, so that check wins over the
        // changed-meanwhile one.
        shown.fields.set(QStringLiteral("mozoh"), QStringLiteral("ديگر"));
        const store::save_outcome out = s.save(shown, &loaded);
        QCOMPARE(out.message, sender_texts::final_save);
        QCOMPARE(s.change_refusal(1), sender_texts::final_save);
        // The second argument asks about removal: the same state is refused, with the wording for
        // a delete.
        QCOMPARE(s.change_refusal(1, true), sender_texts::final_remove);
        QCOMPARE(s.find(1)->final_flag, QStringLiteral("1"));
    }

    void without_the_update_right_nothing_changes()
    {
        // Stands in for the user's rights and denies any key it is asked about.
        const auto none = [](const QString&) { return false; };
        sender_store s(test::sender_login(*conn_, QStringLiteral("مهدي"), 1, none), sender_kind::request);
        QCOMPARE(s.save(test::typed_document(sender_kind::request, QStringLiteral("1403/01/01"), QStringLiteral("م")), nullptr)
                     .message,
                 sender_texts::no_right);
        // No request 1 exists, since the save above was refused. The answer is still the lack of
        // the right, so the right is judged ahead of the document's absence.
        QCOMPARE(s.change_refusal(1), sender_texts::no_right);
    }

    void the_waiting_voice_and_note_go_with_the_row_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::addColumn<int>("code");
        // These codes mark the owner of a voice or note row. They are not the letter type used in
        // kavon_sanad: there 5 is a drafted letter, while here 5 is a request and a drafted letter
        // is 11.
        QTest::newRow("request") << sender_kind::request << 5;
        QTest::newRow("notice") << sender_kind::notice << 8;
        QTest::newRow("drafted") << sender_kind::drafted << 11;
    }
    void the_waiting_voice_and_note_go_with_the_row()
    {
        QFETCH(sender_kind, kind);
        QFETCH(int, code);
        sender_store s(test::sender_login(*conn_), kind);
        // The lengths are given because the data contains a zero byte, at which a plain string
        // constructor would stop. "RIFF", the zero and "voice" make 10 bytes; "BM", the zero and
        // "note" make 7.
        waiting_media media{QByteArray("RIFF\0voice", 10), QByteArray("BM\0note", 7)};
        QVERIFY(s.save(test::typed_document(kind, QStringLiteral("1403/01/01"), QStringLiteral("م")), nullptr, media).ok());
        const QString own = QStringLiteral(" WHERE company = 1 AND no_sanad = ? AND sanad = 1 AND no = 1 AND radif = 0");
        QCOMPARE(value(QStringLiteral("SELECT data FROM Data_wav") + own, {code}).toByteArray(), media.voice);
        QCOMPARE(value(QStringLiteral("SELECT data FROM Data_sign") + own, {code}).toByteArray(), media.note);
        // Saved again without a recording: the stored one stays; with a new
        // one it is replaced, one row still.
        const sender_document loaded = *s.find(1);
        // No media is passed, which must mean "nothing new recorded" and not "delete the
        // recording".
        QVERIFY(s.save(loaded, &loaded).ok());
        QCOMPARE(value(QStringLiteral("SELECT data FROM Data_wav") + own, {code}).toByteArray(), media.voice);
        // Loaded again so that the baseline matches the row as the previous save left it.
        const sender_document again = *s.find(1);
        // Voice and note are handled apart: the new voice replaces the old one, and the empty note
        // leaves the stored note as it was.
        QVERIFY(s.save(again, &again, waiting_media{QByteArray("RIFF2"), {}}).ok());
        QCOMPARE(value(QStringLiteral("SELECT data FROM Data_wav") + own, {code}).toByteArray(), QByteArray("RIFF2"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Data_wav")), 1);
        QCOMPARE(value(QStringLiteral("SELECT data FROM Data_sign") + own, {code}).toByteArray(), media.note);
    }

    void a_failed_save_writes_nothing_and_keeps_the_waiting_voice()
    {
        // The note's table is missing: the save fails after the row and the
        // voice were written.
        conn_->exec(QStringLiteral("DROP TABLE Data_sign"));
        // The guard runs on any exit from the test, including the early return of a failed
        // comparison, so the tests that follow find the table again.
        const auto restore = qScopeGuard([this] { test::create_tables(*conn_, {QStringLiteral("Data_sign")}); });
        sender_store s(test::sender_login(*conn_), sender_kind::request);
        const waiting_media media{QByteArray("RIFF voice"), QByteArray("BM note")};
        // The error must reach the caller as an exception and not as a refused outcome.
        QVERIFY_THROWS_EXCEPTION(
            db_error, s.save(test::typed_document(sender_kind::request, QStringLiteral("1403/01/01"), QStringLiteral("م")),
                             nullptr, media));
        // The caller still holds the recording after the failure and can offer it to another save.
        QCOMPARE(media.voice, QByteArray("RIFF voice"));
        // The document, its voice and its log entry share the fate of the note: the three counts
        // of 0 show that the save is one transaction.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_auto_car")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Data_wav")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")), 0);
    }
};

KAVON_DB_TEST_MAIN(tst_sender_store)
#include "tst_sender_store.moc"
