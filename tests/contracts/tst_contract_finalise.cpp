// Finalising and un-finalising the contracts of a date range on the engine
// under test: the proposals, the range's ends included, the history row
// per contract changed and the activity-log row in one transaction, other
// companies untouched, the rights, a failure that leaves nothing, and a
// run beside a contract saved, deleted or finalised at another station.
#include <QtTest>

#include "contracts/contract_admin.h"
#include "contracts/contract_register.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "database/store/register_store.h"
#include "tests/contracts/contract_tables.h"
#include "tests/support/second_station.h"
#include "tests/support/store_login.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::contracts;
using kit::finalise_range;
using kit::period_action;
using kit::period_finalise;
using store::declared_record;
using store::declared_row;
using store::save_outcome;

namespace {

// A date in its mask with no digits: four, two and two spaces around the slashes, ten characters
// like 1403/01/10. The proposals are compared with it exactly, so an empty string would not match
// where a range has no date.
const QString blank = QStringLiteral("    /  /  ");
// The whole text of the refusal for a start after the end. The outer spaces and the two carriage
// returns count, because refusals() compares the message as it stands.
const QString reversed = QStringLiteral(" خطا : تاريخ ابتدا از تاريخ انتها بزرگتر است ") + QStringLiteral("\r\r")
                       + QStringLiteral(" لطفا تصحيح نماييد ");

} // namespace

// The tests share one connection and one set of tables, made once and emptied between tests.
// Contracts come in two ways: put() writes bare rows where only date, flag and company matter,
// while typed() goes through the register store where numbering, locking and refusals are under
// test. finals(), history() and log() then read back the three things a run may change.
class tst_contract_finalise : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;

    // The login is tied to the connection it is given, so a second station must build its own from
    // its own connection. With allowed false, its right check answers no for any key.
    store::login who(connection& conn, bool allowed = true, short company = 1)
    {
        store::login l = test::store_login(conn, company);
        if (!allowed)
            l.may = [](const QString&) { return false; };
        return l;
    }
    store::login who(bool allowed = true) { return who(*conn_, allowed); }

    // Inserts straight into the table, past the register store, so a test starts with no history
    // or log row of its own making. The serial is given by the caller and may repeat between
    // companies; the flag is stored as the text 0 or 1.
    void put(qint64 serial, const char* date, int final, short company = 1)
    {
        conn_->exec(QStringLiteral("INSERT INTO gharar_sanad (serial, number, date, final, company) VALUES (?, ?, ?, ?, ?)"),
                    {serial, QStringLiteral("ق-%1").arg(serial), QString::fromLatin1(date), QString::number(final),
                     company});
    }

    // Gives one company's flags as a single line in serial order, such as "1:1 2:0" for a final
    // contract 1 and an open contract 2. A deleted or renumbered contract therefore shows up as
    // well as a changed flag.
    QString finals(short company = 1)
    {
        QStringList out;
        for (const QVariantList& r : conn_->rows(QStringLiteral("SELECT serial, final FROM gharar_sanad WHERE company = ? "
                                                                "ORDER BY serial"),
                                                 {company}))
            out << r[0].toString() + u':' + r[1].toString();
        return out.join(u' ');
    }

    // Joins the cells of each row with a bar. Trimming is the default; pass false where leading or
    // trailing spaces are part of what is checked. A null cell reads as an empty string.
    QStringList rows(const QString& sql, bool trimmed = true)
    {
        QStringList out;
        for (const QVariantList& r : conn_->rows(sql)) {
            QStringList cells;
            for (const QVariant& v : r)
                cells << (trimmed ? v.toString().trimmed() : v.toString());
            out << cells.join(u'|');
        }
        return out;
    }

    QStringList history() { return rows(QStringLiteral("SELECT sanad, no_sanad, amal, carbar, company FROM gharar_sanad_save ORDER BY sanad, amal")); }
    // Read untrimmed because the attach text of a run begins with a space, which the expected rows
    // in runs() include.
    QStringList log() { return rows(QStringLiteral("SELECT serial, name, amal, attach, company FROM gharar_carbar_control ORDER BY amal"), false); }

    // A contract filled in far enough for the register store to accept it. No serial is set: the
    // store gives it on saving, and the tests rely on the first contract saved into an empty table
    // getting 1.
    declared_record typed(const QString& number, const QString& date)
    {
        declared_record r;
        r.row.set(QStringLiteral("number"), number);
        r.row.set(QStringLiteral("date"), date);
        r.row.set(QStringLiteral("date_begin"), QStringLiteral("1403/02/05"));
        r.row.set(QStringLiteral("date_end"), QStringLiteral("1403/12/29"));
        r.row.set(QStringLiteral("person"), QStringLiteral("11"));
        r.row.set(QStringLiteral("money"), qlonglong(5000000));
        r.row.set(QStringLiteral("no"), QStringLiteral("فروش"));
        r.row.set(QStringLiteral("situation"), QStringLiteral("در حال اجرا"));
        r.row.set(QStringLiteral("rasmi"), 1);
        return r;
    }
    store::register_store contracts(connection& conn) { return store::register_store(*contract_register(), who(conn)); }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, test::contract_own_tables + test::contract_film_tables
                                        + QStringList{QStringLiteral("pictures"), QStringLiteral("data_public"),
                                                      QStringLiteral("kavon_auto_arja"), QStringLiteral("Kavon_inbox"),
                                                      QStringLiteral("tables_status"), QStringLiteral("file_person")}
                                        + test::contract_quoting_tables);
        // Runs once for the whole class, since init() does not empty the party table. The person
        // 11 in typed() has to stay known to the later tests.
        conn_->exec(test::contract_party_row);
    }

    // Emptying the contracts also restarts their numbering, which the tests that load contract 1
    // depend on. All four tables must exist here, so a test that drops one has to put it back.
    void init()
    {
        for (const QString& t : {QStringLiteral("gharar_sanad"), QStringLiteral("gharar_sanad_save"),
                                 QStringLiteral("gharar_carbar_control"), QStringLiteral("gharar_setup")})
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(t));
    }

    // The dialogs' proposals: finalising from the last finalised date to
    // the last open one (the open span before any is final, the last
    // final date at both ends once all are); un-finalising the span of the
    // final ones, else that of the open ones.
    void proposals_data()
    {
        QTest::addColumn<QString>("flags");   // final flag of contracts dated 01/10, 02/10, 03/10, 04/10
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // The action travels through the data table as an int and is cast back to period_action in
        // the test.
        const int fin = int(period_action::finalise), un = int(period_action::unfinalise);
        QTest::newRow("none final") << "0000" << fin << blank << "1403/01/10" << "1403/04/10";
        // Contracts 1 and 2 are final, so the last final date is 02/10. The proposal starts on
        // that day, not the day after, and ends on the last open date, 04/10.
        QTest::newRow("some final") << "1100" << fin << "1403/02/10" << "1403/02/10" << "1403/04/10";
        QTest::newRow("all final") << "1111" << fin << "1403/04/10" << "1403/04/10" << "1403/04/10";
        QTest::newRow("no contract") << "" << fin << blank << blank << blank;
        QTest::newRow("un: none final") << "0000" << un << blank << "1403/01/10" << "1403/04/10";
        // The same flags the other way: the span of the final contracts alone, from 01/10 to
        // 02/10.
        QTest::newRow("un: some final") << "1100" << un << "1403/02/10" << "1403/01/10" << "1403/02/10";
        QTest::newRow("un: no contract") << "" << un << blank << blank << blank;
    }
    void proposals()
    {
        QFETCH(QString, flags);
        QFETCH(int, action);
        QFETCH(QString, last);
        QFETCH(QString, from);
        QFETCH(QString, to);
        // Position i of the flags becomes contract i + 1 dated in month i + 1, so "1100" gives
        // final contracts in months 1 and 2 and open ones in months 3 and 4. The single zero
        // before the month holds for up to nine flags. The temporary byte array lives until put()
        // returns, which is long enough.
        for (int i = 0; i < flags.size(); ++i)
            put(i + 1, QStringLiteral("1403/0%1/10").arg(i + 1).toLatin1().constData(), flags.at(i) == u'1');
        // Another company's contracts play no part.
        put(1, "1402/01/01", 1, 2);
        // The other company has a final contract earlier than all of company 1's and an open one
        // later than all of them. If the company were ignored, the ends of a proposal would move
        // to 1402/01/01 or 1404/12/29.
        put(2, "1404/12/29", 0, 2);
        const finalise_range r = period_finalise(contract_finalise_member(), who(), period_action(action)).proposal();
        QCOMPARE(r.last_final, last);
        QCOMPARE(r.from, from);
        QCOMPARE(r.to, to);
    }

    // A run changes the flags of its range, both ends included (a
    // contract on the last finalised date too), writes one history row per
    // contract changed and one log row, in the contracts' words; contracts
    // outside the range and of another company keep their flags. A range
    // holding nothing to change still logs.
    void runs_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QStringList>("history");
        QTest::addColumn<QString>("amal");
        const int fin = int(period_action::finalise), un = int(period_action::unfinalise);
        // Turns a list of serials into the history rows expected for them: "3 4" gives two rows,
        // "3|28|..." and "4|28|...", each with the action's word, the user and company 1.
        const auto h = [](const char* serials, const char* word) {
            QStringList out;
            for (const QString& s : QString::fromLatin1(serials).split(u' ', Qt::SkipEmptyParts))
                out << s + QStringLiteral("|28|") + QString::fromUtf8(word) + QStringLiteral("|tester|1");
            return out;
        };
        // Of the two contracts dated 02/10, contract 2 is already final and gets no history row;
        // contract 3 is open and is changed. Contract 4 lies on the end date and is included,
        // contract 5 on 04/10 is outside.
        QTest::newRow("finalise from the last final date") << fin << "1403/02/10" << "1403/03/10" << "1:1 2:1 3:1 4:1 5:0"
                                                           << h("3 4", "قطعي") << "قطعي نمودن";
        // The range stops one day before 02/10, so it holds contract 1 alone, which is already
        // final.
        QTest::newRow("finalise nothing open") << fin << "1403/01/01" << "1403/02/09" << "1:1 2:1 3:0 4:0 5:0"
                                               << QStringList{} << "قطعي نمودن";
        // The range holds contracts 2 and 3, but just contract 2 is final, so it alone is changed
        // and recorded.
        QTest::newRow("un-finalise") << un << "1403/02/01" << "1403/02/10" << "1:1 2:0 3:0 4:0 5:0" << h("2", "غير قطعي")
                                     << "غير قطعي نمودن";
        QTest::newRow("un-finalise nothing final") << un << "1403/03/01" << "1403/04/01" << "1:1 2:1 3:0 4:0 5:0"
                                                   << QStringList{} << "غير قطعي نمودن";
    }
    void runs()
    {
        QFETCH(int, action);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, flags);
        QFETCH(QStringList, history);
        QFETCH(QString, amal);
        // Contracts 2 and 3 share a date but not a flag, so a run must choose by flag as well as
        // by date.
        put(1, "1403/01/10", 1);
        put(2, "1403/02/10", 1);
        put(3, "1403/02/10", 0);
        put(4, "1403/03/10", 0);
        put(5, "1403/04/10", 0);
        // Company 2 repeats serials 2 and 3 on the same date with the same flags. An update by
        // serial or date without the company would alter them, and the finals(2) check would show
        // it.
        put(3, "1403/02/10", 0, 2);
        put(2, "1403/02/10", 1, 2);
        const save_outcome out = period_finalise(contract_finalise_member(), who(), period_action(action)).run(from, to);
        QVERIFY2(out.ok(), qPrintable(out.message));
        QCOMPARE(finals(), flags);
        QCOMPARE(finals(2), QStringLiteral("2:1 3:0"));
        // The fetched column hides the method of the same name, hence the explicit this.
        QCOMPARE(this->history(), history);
        QCOMPARE(log(), (QStringList{QStringLiteral("7|tester|") + amal + QStringLiteral("| اسناد قراردادها از تاريخ ")
                                     + from + QStringLiteral(" تا تاريخ ") + to + QStringLiteral("|1")}));
    }

    // Refusals change nothing: a start after the end (both actions), no
    // contract change right to finalise, no un-finalise right.
    void refusals_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("message");
        const QString no_right = kit::finalise_texts::no_right;
        // The right is held in both reversed cases, so the order of the dates is the one reason
        // left to refuse.
        QTest::newRow("start after end") << int(period_action::finalise) << "1403/03/01" << "1403/02/01" << true << reversed;
        QTest::newRow("un: start after end") << int(period_action::unfinalise) << "1403/03/01" << "1403/02/01" << true
                                             << reversed;
        QTest::newRow("no change right") << int(period_action::finalise) << "1403/01/01" << "1403/12/29" << false << no_right;
        QTest::newRow("no un-finalise right") << int(period_action::unfinalise) << "1403/01/01" << "1403/12/29" << false
                                              << no_right;
    }
    void refusals()
    {
        QFETCH(int, action);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, allowed);
        QFETCH(QString, message);
        // One final and one open contract lie inside the wide range, so either action would have
        // something to change if it were not refused.
        put(1, "1403/02/10", 1);
        put(2, "1403/02/20", 0);
        store::login l = who(allowed);
        if (!allowed) {
            // Only the other action's right is held.
            const QString held = action == int(period_action::finalise) ? contract_admin_rights::unfinalise
                                                                        : contract_rights::update;
            // The key is captured by value because the login is used after this block, when the
            // local string is gone. Finalising is tried with the un-finalise right alone and the
            // reverse, which shows that neither right stands in for the other.
            l.may = [held](const QString& key) { return key == held; };
        }
        const save_outcome out = period_finalise(contract_finalise_member(), l, period_action(action)).run(from, to);
        QVERIFY(!out.ok());
        QCOMPARE(out.message, message);
        QCOMPARE(finals(), QStringLiteral("1:1 2:0"));
        QCOMPARE(history(), QStringList{});
        QCOMPARE(log(), QStringList{});
    }

    // A failure inside the run (the log row cannot be written) leaves no
    // history row, no flag changed and no log row.
    void failure_leaves_nothing()
    {
        put(1, "1403/02/10", 0);
        put(2, "1403/02/20", 0);
        // Without its table the log row cannot be written, and the run must throw and take its
        // other writes back with it.
        conn_->exec(QStringLiteral("DROP TABLE gharar_carbar_control"));
        bool thrown = false;
        // The exception is caught here so that the table can be made again before any check. A
        // failed QVERIFY returns from the test at once, and the next init() would then find no log
        // table to empty.
        try {
            period_finalise(contract_finalise_member(), who()).run(QStringLiteral("1403/01/01"), QStringLiteral("1403/12/29"));
        } catch (const db_error&) {
            thrown = true;
        }
        test::create_tables(*conn_, {QStringLiteral("gharar_carbar_control")});
        QVERIFY(thrown);
        QCOMPARE(finals(), QStringLiteral("1:0 2:0"));
        QCOMPARE(history(), QStringList{});
        QCOMPARE(log(), QStringList{});
    }

    // A run beside another station's write on the contracts waits for it
    // under the contract lock and then works on what it left: a contract
    // saved meanwhile in the range is finalised with its history row; a
    // delete meanwhile moves the later contract down before the run names
    // it; a second finalising of the same range finds nothing left to
    // change. Run the other way round, a save of a contract finalised
    // meanwhile is refused.
    void beside_another_station_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QStringList>("history");
        QTest::newRow("saved") << "save" << "1:1 2:1 3:1" << QStringList{"1|قطعي", "2|قطعي", "3|قطعي"};
        // Deleting contract 1 moves contract 2 down to 1, so the waiting run must record serial 1.
        // A serial read before the delete would leave a row for 2.
        QTest::newRow("deleted") << "delete" << "1:1" << QStringList{"1|قطعي"};
        // The two history rows come from the first run. The second succeeds as well but adds none,
        // because both contracts are final by the time it reads them.
        QTest::newRow("finalised") << "finalise" << "1:1 2:1" << QStringList{"1|قطعي", "2|قطعي"};
    }
    void beside_another_station()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, flags);
        QFETCH(QStringList, history);
        store::register_store mine = contracts(*conn_);
        QVERIFY(mine.save(typed(QStringLiteral("ق-1"), QStringLiteral("1403/02/01")), nullptr).ok());
        QVERIFY(mine.save(typed(QStringLiteral("ق-2"), QStringLiteral("1403/02/02")), nullptr).ok());
        // Clears whatever the two setup saves recorded, so that the rows read at the end belong to
        // the writes below.
        conn_->exec(QStringLiteral("DELETE FROM gharar_sanad_save"));
        conn_->exec(QStringLiteral("DELETE FROM gharar_carbar_control"));
        // These stand outside the block because the other thread writes to them by reference and
        // they are read after it has ended.
        QString failure;
        save_outcome theirs;
        {
            // Holds this station's write uncommitted while the other station starts, which is what
            // makes the two overlap.
            transaction tx(*conn_);
            if (meanwhile == QLatin1String("save"))
                QVERIFY(mine.save(typed(QStringLiteral("ق-3"), QStringLiteral("1403/02/03")), nullptr).ok());
            else if (meanwhile == QLatin1String("delete"))
                QVERIFY(mine.remove(*mine.load(1)).ok());
            else
                QVERIFY(period_finalise(contract_finalise_member(), who())
                            .run(QStringLiteral("1403/01/01"), QStringLiteral("1403/12/29")).ok());
            QThread* other = test::start_second_station(conn_->params(), failure, [&](connection& conn2) {
                theirs = period_finalise(contract_finalise_member(), who(conn2))
                             .run(QStringLiteral("1403/01/01"), QStringLiteral("1403/12/29"));
            });
            // The commit must come before the wait: the other run is held back by this
            // transaction, and waiting first would leave each side waiting for the other until the
            // minute is up.
            tx.commit();
            QVERIFY(other->wait(60000));
            delete other;
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(theirs.ok(), qPrintable(theirs.message));
        QCOMPARE(finals(), flags);
        // Filtered to the finalising word, so that history written by the save or the delete
        // itself is not counted.
        QCOMPARE(rows(QStringLiteral("SELECT sanad, amal FROM gharar_sanad_save WHERE amal = 'قطعي' ORDER BY sanad")),
                 history);
    }

    void save_of_a_contract_finalised_meanwhile()
    {
        store::register_store mine = contracts(*conn_);
        QVERIFY(mine.save(typed(QStringLiteral("ق-1"), QStringLiteral("1403/02/01")), nullptr).ok());
        // Loaded before the finalising, so this copy still shows the contract as open when the
        // other station saves from it.
        const std::optional<declared_record> loaded = mine.load(1);
        QVERIFY(loaded);
        QString failure;
        save_outcome theirs;
        {
            transaction tx(*conn_);
            QVERIFY(period_finalise(contract_finalise_member(), who())
                        .run(QStringLiteral("1403/01/01"), QStringLiteral("1403/12/29")).ok());
            QThread* other = test::start_second_station(conn_->params(), failure, [&](connection& conn2) {
                declared_record changed = *loaded;
                changed.row.set(QStringLiteral("attach"), QStringLiteral("دير"));
                // The original passed along is out of date by now. The refusal can therefore come
                // only from reading the contract's state again once the finalising is committed.
                theirs = contracts(conn2).save(changed, &*loaded);
            });
            tx.commit();
            QVERIFY(other->wait(60000));
            delete other;
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(!theirs.ok());
        QCOMPARE(theirs.message, contract_texts::refusal(contract_texts::final_document));
        // One row with an empty attach shows that the refused save wrote nothing of its change.
        QCOMPARE(rows(QStringLiteral("SELECT attach FROM gharar_sanad")), QStringList{QString()});
    }
};

KAVON_DB_TEST_MAIN(tst_contract_finalise)
#include "tst_contract_finalise.moc"
