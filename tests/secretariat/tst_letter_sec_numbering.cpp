// Register numbers of the letter registers in both editions, on the engine
// under test: each register mode and kind (scope, typed field, first
// number), a typed number that another letter of the kind holds, and two
// stations saving at once.
#include <QThread>
#include <QtTest>

#include "database/connection.h"
#include "secretariat/letters/letter_texts.h"
#include "tests/secretariat/letter_sec_fixture.h"
#include "tests/support/second_station.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat::letters;

namespace {

const letter_edition editions[] = {letter_edition::automation, letter_edition::secretariat};

} // namespace

// QtTest calls initTestCase once, then init and cleanup around each data row. The loops over the
// two editions run inside a single row, so such a test has to clear the letter tables itself at
// the top of each pass. A failed check returns from the test function, so a failure in the
// automation's pass leaves the secretariat's pass unrun.
class tst_letter_sec_numbering : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;

    int count(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params).toInt(); }

    // "<kind>:<number> ..." written straight into the register.
    void put(const QString& letters)
    {
        // Skipping empty parts lets a row give "" for an empty register: a plain split would yield
        // one empty entry, and p[1] would be out of range. "1:7 3:8" stores number 7 under kind 1
        // and number 8 under kind 3. Each entry needs its colon.
        for (const QString& e : letters.split(u' ', Qt::SkipEmptyParts)) {
            const QStringList p = e.split(u':');
            test::put_letter(*conn_, p[0].toInt(), p[1].toLongLong());
        }
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, test::letter_tables);
    }

    void init()
    {
        test::clear_letter_tables(*conn_);
        // Both editions are granted because most tests here go through the two in one data row.
        test::grant_both_editions();
    }

    // The rights are not held by this object, so they would outlast the row. QtTest runs cleanup
    // after a failed row too, so the next one still starts from none.
    void cleanup() { current_rights().clear(); }

    // Every mode and kind in both editions: the kinds sharing a sequence,
    // whether the number is typed, the first number of an empty scope. A
    // number typed where the field is locked is not taken.
    void modes_and_kinds_data()
    {
        // "typed" is the text put into the letter and "field_typed" is whether the field accepts
        // typing. They are separate columns so that a row can put text into a locked field.
        QTest::addColumn<int>("mode");
        QTest::addColumn<letter_kind>("kind");
        QTest::addColumn<QString>("existing");
        QTest::addColumn<qint64>("first");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("field_typed");
        QTest::addColumn<qint64>("expected");   // 0: refused, no mode chosen
        const auto in = letter_kind::incoming, out = letter_kind::outgoing, internal = letter_kind::internal;
        QTest::newRow("0 incoming: no mode") << 0 << in << "1:3" << qint64(1) << "" << false << qint64(0);
        QTest::newRow("0 internal: no mode") << 0 << internal << "" << qint64(1) << "" << false << qint64(0);
        // Mode 1 counts each kind alone: outgoing 9 is outside the incoming scope, which is
        // therefore empty and starts at 500. The typed 77 is dropped.
        QTest::newRow("1 incoming: the first number") << 1 << in << "2:9" << qint64(500) << "77" << false << qint64(500);
        QTest::newRow("1 incoming: the largest plus one") << 1 << in << "1:500" << qint64(1) << "" << false << qint64(501);
        QTest::newRow("1 outgoing apart") << 1 << out << "1:7 3:8" << qint64(1) << "" << false << qint64(1);
        // The first number only serves an empty scope. Internal already holds 4, so the next is 5
        // even though the first number is set to 9.
        QTest::newRow("1 internal apart") << 1 << internal << "1:7 3:4" << qint64(9) << "" << false << qint64(5);
        // In mode 2 incoming and outgoing share one sequence and internal keeps its own. Outgoing
        // 7 leads to incoming 8, and the first number 100 plays no part.
        QTest::newRow("2 incoming after outgoing") << 2 << in << "2:7" << qint64(100) << "" << false << qint64(8);
        QTest::newRow("2 outgoing after incoming") << 2 << out << "1:4 3:9" << qint64(1) << "" << false << qint64(5);
        QTest::newRow("2 internal: its own first number") << 2 << internal << "1:5 2:7" << qint64(30) << "" << false
                                                          << qint64(30);
        // In mode 3 all three kinds share a sequence: the largest of 3 and 40, plus one, gives 41.
        QTest::newRow("3 outgoing after internal 40") << 3 << out << "1:3 3:40" << qint64(1) << "" << false << qint64(41);
        QTest::newRow("3 internal joins") << 3 << internal << "1:3 2:6" << qint64(1) << "" << false << qint64(7);
        QTest::newRow("3 incoming: the first number of a shared empty scope") << 3 << in << "" << qint64(12) << ""
                                                                              << false << qint64(12);
        // Mode 4 shares the sequence as mode 3 does, but opens the field for outgoing letters
        // alone. A typed 1000 stands although the next in line would be 4; left blank, the number
        // falls back to the largest plus one.
        QTest::newRow("4 outgoing typed") << 4 << out << "1:3" << qint64(1) << "1000" << true << qint64(1000);
        QTest::newRow("4 outgoing blank: the shared next") << 4 << out << "1:3 3:5" << qint64(1) << "" << true << qint64(6);
        QTest::newRow("4 incoming locked") << 4 << in << "2:3" << qint64(1) << "70" << false << qint64(4);
        QTest::newRow("4 internal locked") << 4 << internal << "2:3" << qint64(1) << "70" << false << qint64(4);
        // Mode 5 opens the field for every kind, and a blank one takes the next number of that
        // kind only: with incoming 9 and outgoing 20, a blank incoming letter gets 10.
        QTest::newRow("5 incoming typed") << 5 << in << "1:9" << qint64(1) << "70" << true << qint64(70);
        QTest::newRow("5 incoming blank: its own next") << 5 << in << "1:9 2:20" << qint64(1) << "" << true << qint64(10);
        QTest::newRow("5 outgoing typed") << 5 << out << "1:9" << qint64(1) << "12" << true << qint64(12);
        // A typed number need not exceed the largest: 5 is accepted while 9 is already held.
        QTest::newRow("5 internal typed") << 5 << internal << "3:9" << qint64(1) << "5" << true << qint64(5);
        QTest::newRow("5 internal blank: the first number") << 5 << internal << "1:9" << qint64(40) << "" << true
                                                            << qint64(40);
    }

    void modes_and_kinds()
    {
        QFETCH(int, mode);
        QFETCH(letter_kind, kind);
        QFETCH(QString, existing);
        QFETCH(qint64, first);
        QFETCH(QString, typed);
        QFETCH(bool, field_typed);
        QFETCH(qint64, expected);
        for (const letter_edition edition : editions) {
            // The previous pass saved a letter. Left in place, it would shift the second edition's
            // result, for example from 501 to 502.
            test::clear_letter_tables(*conn_);
            put(existing);
            test::set_setting(*conn_, QStringLiteral("check_no_daftar"), mode);
            // All three first-number settings get the same value, so the rows check that a first
            // number is used, not which of the three it came from.
            for (const char* c : {"first_in", "first_out", "first_int"})
                test::set_setting(*conn_, QString::fromLatin1(c), first);
            const auto store = test::edition_store(*conn_, edition, kind);
            const QString at = test::edition_name(edition);
            QVERIFY2(number_typed(store->settings(), kind, edition) == field_typed, qPrintable(at));
            letter l = test::new_letter(kind);
            // The text is set even when the field is locked, so the save itself has to ignore it:
            // "4 incoming locked" carries 70 and must still come out as 4.
            l.set(QStringLiteral("daftar_num"), typed);
            const store::save_outcome saved = test::save_new_letter(*store, l, {letter_number_answer});
            if (expected == 0) {
                QCOMPARE(saved.message, letter_texts::no_mode);
                // A refused save must leave no row behind in this table either.
                QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")), 0);
                continue;
            }
            QVERIFY2(saved.ok(), qPrintable(at + saved.message));
            QCOMPARE(saved.key.toLongLong(), expected);
            // The returned key alone would not prove what was stored, so the register is asked for
            // exactly one letter of this kind under that number.
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE no_sanad = ? AND daftar_num = ?"),
                           {int(kind), expected}),
                     1);
        }
    }

    // Mode 4: an outgoing letter typed as 1000 makes the next incoming
    // letter 1001 in the one sequence.
    void typed_outgoing_moves_the_shared_sequence()
    {
        for (const letter_edition edition : editions) {
            test::clear_letter_tables(*conn_);
            test::set_setting(*conn_, QStringLiteral("check_no_daftar"), 4);
            letter out = test::new_letter(letter_kind::outgoing);
            out.set(QStringLiteral("daftar_num"), QStringLiteral("1000"));
            QCOMPARE(test::save_new_letter(*test::edition_store(*conn_, edition, letter_kind::outgoing), out).key.toLongLong(),
                     1000);
            const auto incoming = test::edition_store(*conn_, edition, letter_kind::incoming);
            // The proposal is read before anything is saved, and the save after it must arrive at
            // the same number.
            QCOMPARE(incoming->proposed_number(), 1001);
            QCOMPARE(test::save_new_letter(*incoming, test::new_letter(letter_kind::incoming)).key.toLongLong(), 1001);
        }
    }

    // A typed register number that a letter of the register's kind holds is
    // refused on every register, new or renumbered, with the edition's text
    // naming that letter's letter number; another kind's letter of that
    // number does not count.
    void typed_number_taken_data()
    {
        QTest::addColumn<letter_kind>("kind");
        QTest::addColumn<bool>("renumbering");
        QTest::newRow("incoming, new") << letter_kind::incoming << false;
        QTest::newRow("outgoing, new") << letter_kind::outgoing << false;
        QTest::newRow("internal, new") << letter_kind::internal << false;
        QTest::newRow("incoming, renumbered") << letter_kind::incoming << true;
        QTest::newRow("internal, renumbered") << letter_kind::internal << true;
    }

    void typed_number_taken()
    {
        QFETCH(letter_kind, kind);
        QFETCH(bool, renumbering);
        // Index 0 is the automation's wording, index 1 the secretariat's. N-9 is the letter number
        // expected of the stored letter with register number 9.
        const QString texts[] = {letter_texts::daftar_num_taken_head + QStringLiteral("N-9") + letter_texts::daftar_num_taken_tail,
                                 letter_texts::out_number_taken + QStringLiteral("N-9")};
        for (const letter_edition edition : editions) {
            test::clear_letter_tables(*conn_);
            // Mode 5 is the one in which all three kinds take a typed number, so each of them can
            // reach the check.
            test::set_setting(*conn_, QStringLiteral("check_no_daftar"), 5);
            test::put_letter(*conn_, int(kind), 9);
            test::put_letter(*conn_, int(kind), 12);
            // 9 is the number to collide with, 12 is the letter to be renumbered, and 15 belongs
            // to a different kind: outgoing when incoming is tested, otherwise incoming.
            test::put_letter(*conn_, kind == letter_kind::incoming ? 2 : 1, 15);
            const auto store = test::edition_store(*conn_, edition, kind);
            const QString expected = texts[edition == letter_edition::automation ? 0 : 1];
            // Called twice per pass. When renumbering, each call finds letter 12 again, which
            // works the second time only because the refused first attempt left its number
            // unchanged.
            const auto attempt = [&](const QString& typed) {
                if (!renumbering) {
                    letter l = test::new_letter(kind);
                    l.set(QStringLiteral("daftar_num"), typed);
                    return test::save_new_letter(*store, l, {letter_number_answer});
                }
                letter shown = *store->find(12);
                // The request is built while the letter still has its stored number; the typed one
                // is set afterwards, as an edit made on the screen would be.
                const save_request r = test::shown_request(*store, shown);
                shown.set(QStringLiteral("daftar_num"), typed);
                return store->save(shown, r, {letter_number_answer});
            };
            const store::save_outcome refused = attempt(QStringLiteral("9"));
            QCOMPARE(refused.what, store::save_outcome::kind::refused);
            QCOMPARE(refused.message, expected);
            QCOMPARE(refused.focus, QStringLiteral("mdaftar_num"));
            // Only 9 and 12 of this kind may exist: the refused letter was not added, and 15 is
            // filtered out by kind.
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE no_sanad = ?"), {int(kind)}), 2);
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")), 0);
            // The other kind's number is free for this one.
            const store::save_outcome taken = attempt(QStringLiteral("15"));
            QVERIFY2(taken.ok(), qPrintable(taken.message));
            // Counted over all kinds: the letter put there at the start, plus the one just added
            // or moved from 12 to 15.
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE daftar_num = 15")), 2);
        }
    }

    // A stored letter's typed register number emptied: the automation
    // refuses it, the secretariat keeps the letter's own number.
    void emptied_number_of_a_stored_letter_data()
    {
        QTest::addColumn<letter_edition>("edition");
        // An empty message stands for a save that must succeed.
        QTest::addColumn<QString>("message");
        QTest::newRow("automation") << letter_edition::automation << letter_texts::no_daftar_num;
        QTest::newRow("secretariat") << letter_edition::secretariat << QString();
    }

    void emptied_number_of_a_stored_letter()
    {
        QFETCH(letter_edition, edition);
        QFETCH(QString, message);
        test::set_setting(*conn_, QStringLiteral("check_no_daftar"), 5);
        test::put_letter(*conn_, 1, 4);
        // With 4 and 6 stored, the next number would be 7. If the blank were treated as on a new
        // letter, this one would move to 7 and the count for number 4 below would fail.
        test::put_letter(*conn_, 1, 6);
        const auto store = test::edition_store(*conn_, edition, letter_kind::incoming);
        letter shown = *store->find(4);
        const save_request r = test::shown_request(*store, shown);
        shown.set(QStringLiteral("daftar_num"), QStringLiteral(" "));
        // The second change shows whether the save was written at all: the secretariat's must
        // store it, and the automation's refusal must leave the old value.
        shown.set(QStringLiteral("mozoh"), QStringLiteral("تازه"));
        const store::save_outcome saved = store->save(shown, r);
        QCOMPARE(saved.message, message);
        QCOMPARE(saved.ok(), message.isEmpty());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE daftar_num = 4 AND mozoh = 'تازه'")),
                 message.isEmpty() ? 1 : 0);
        // Still two letters: the save updated the stored one and did not add another.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad")), 2);
    }

    // Two stations saving new letters at once get two numbers: the second
    // waits for the first one's scope lock and reads after it. A number
    // typed by both is taken by the first and refused to the second.
    void two_stations_at_once_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("typed");
        QTest::newRow("assigned numbers") << 3 << "";
        QTest::newRow("the same number typed") << 5 << "7";
    }

    void two_stations_at_once()
    {
        QFETCH(int, mode);
        QFETCH(QString, typed);
        for (const letter_edition edition : editions) {
            test::clear_letter_tables(*conn_);
            test::set_setting(*conn_, QStringLiteral("check_no_daftar"), mode);
            const connection_params params = conn_->params();
            const auto mine = test::edition_store(*conn_, edition, letter_kind::outgoing);
            // Opened before the first save so that its number and lock stay uncommitted while the
            // second station starts. Without it the first save could be finished before the other
            // began, and nothing would be tested at once.
            transaction held(*conn_);
            letter l = test::new_letter(letter_kind::outgoing);
            l.set(QStringLiteral("daftar_num"), typed);
            QCOMPARE(test::save_new_letter(*mine, l).key.toLongLong(), typed.isEmpty() ? 1 : 7);
            // The other thread writes these two through references, so they are read only after
            // wait() returns. Keep checks out of the stretch between start and wait: a failing one
            // would return and destroy them while the thread still runs.
            QString failure;
            store::save_outcome theirs;
            // The second station saves through the connection passed in, not conn_, whose
            // transaction is open here.
            QThread* other = test::start_second_station(params, failure, [&](connection& conn) {
                letter_store store(test::letter_login(conn, test::letter_session()), letter_kind::outgoing,
                                   store_use::register_screen, edition);
                letter t = test::new_letter(letter_kind::outgoing);
                t.set(QStringLiteral("daftar_num"), typed);
                theirs = test::save_new_letter(store, t, {letter_number_answer});
            });
            // The commit has to come before wait(). The other way round, this thread would wait
            // for a station that is itself waiting for the lock held here.
            held.commit();
            other->wait();
            // The thread is deleted here by the caller, and only once it has finished; destroying
            // a running QThread aborts the program.
            delete other;
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            if (typed.isEmpty()) {
                QVERIFY(theirs.ok());
                // Getting 2 shows that the second station read the register after the first letter
                // was committed; an earlier read would have given 1 again.
                QCOMPARE(theirs.key.toLongLong(), 2);
            } else {
                QCOMPARE(theirs.what, store::save_outcome::kind::refused);
                QCOMPARE(theirs.focus, QStringLiteral("mdaftar_num"));
            }
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad")), typed.isEmpty() ? 2 : 1);
        }
    }
};

KAVON_DB_TEST_MAIN(tst_letter_sec_numbering)
#include "tst_letter_sec_numbering.moc"
