// Carrying the contracts of one situation into the next fiscal year, and
// emptying that year again, on the engine under test: the refusals before
// anything is copied, the serials the carried contracts take after the
// next year's own, what follows them (lines, schedule, pages, files, film
// rows) and what stays, a second run skipping every number, a failure in
// the middle keeping what was carried whole, the wipe of one company, a
// save in the next year meanwhile, and the settings saved in place.
#include <QThread>
#include <QtTest>

#include "contracts/contract_admin.h"
#include "contracts/contract_carry.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "database/layout_stamp.h"
#include "database/next_number.h"
#include "database/schema_builder.h"
#include "database/store/settings_row.h"
#include "database/year_store.h"
#include "kit/finalise/period_finalise.h"
#include "tests/contracts/contract_tables.h"
#include "tests/support/code_changes.h"
#include "tests/support/second_station.h"
#include "tests/support/stopping_progress.h"
#include "tests/support/store_login.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::contracts;

Q_DECLARE_METATYPE(kavon::contracts::carry_outcome)

namespace {

const QString running = QStringLiteral("در حال اجرا");
const QString ended = QStringLiteral("پايان يافته");

} // namespace

class tst_contract_carry : public QObject {
    Q_OBJECT

    server_entry server_;
    QString year_, next_;
    std::unique_ptr<connection> here_;

    std::unique_ptr<connection> there() { return year_store::open(server_, next_); }

    QStringList rows(connection& conn, const QString& sql)
    {
        QStringList out;
        for (const QVariantList& r : conn.rows(sql)) {
            QStringList cells;
            for (const QVariant& v : r)
                cells << v.toString().trimmed();
            out << cells.join(u'|');
        }
        return out;
    }

    void contract(connection& conn, qint64 serial, const QString& number, const QString& situation, int final = 0,
                  short company = 1)
    {
        conn.exec(QStringLiteral("INSERT INTO gharar_sanad (serial, number, date, final, situation, person, money, company) "
                                 "VALUES (?, ?, '1402/05/01', ?, ?, '11', ?, ?)"),
                  {serial, number, QString::number(final), situation, serial * 100, company});
    }

    // Contract `serial` of the current year with two goods lines, a
    // schedule row, a deduction, a page of each series and one of another
    // kind, a file, a film row, an episode and a history row.
    void full_contract(qint64 serial, const QString& situation, int final = 0)
    {
        contract(*here_, serial, QStringLiteral("ق-%1").arg(serial), situation, final);
        for (int k = 1; k <= 2; ++k)
            here_->exec(QStringLiteral("INSERT INTO gharar_sanad_part (serial, part, quantity, fee, amount, company) "
                                       "VALUES (?, ?, 1, 5, 5, 1)"),
                        {serial, QStringLiteral("P%1").arg(k)});
        here_->exec(QStringLiteral("INSERT INTO gharar_sanad_money (serial, date, money, company) VALUES (?, '1402/06/01', 9, 1)"),
                    {serial});
        here_->exec(QStringLiteral("INSERT INTO gharar_sanad_kasr (serial, name, money, company) VALUES (?, 'بيمه', 3, 1)"),
                    {serial});
        for (int code : {28, 29, 30, 23})
            here_->exec(QStringLiteral("INSERT INTO pictures (company, no_sanad, sanad, radif, person) VALUES (1, ?, ?, 1, ?)"),
                        {code, serial, QStringLiteral("p%1").arg(serial)});
        here_->exec(QStringLiteral("INSERT INTO data_public (company, no_sanad, sanad, radif, attach, path) "
                                   "VALUES (1, 15, ?, 0, ?, '')"),
                    {serial, QStringLiteral("f%1").arg(serial)});
        here_->exec(QStringLiteral("INSERT INTO gharar_sanad_mot (serial, company) VALUES (?, 1)"), {serial});
        here_->exec(QStringLiteral("INSERT INTO gharar_sanad_film (serial, company, writer) VALUES (?, 1, 'w')"), {serial});
        here_->exec(QStringLiteral("INSERT INTO gharar_sanad_save (sanad, no_sanad, carbar, amal, datetime, company) "
                                   "VALUES (?, 28, 'x', 'درج', '1402/05/01', 1)"),
                    {serial});
    }

    QStringList tables() const
    {
        return test::contract_own_tables + test::contract_film_tables
             + QStringList{QStringLiteral("pictures"), QStringLiteral("data_public"), QStringLiteral("kavon_auto_arja"),
                           QStringLiteral("Kavon_inbox"), QStringLiteral("tables_status")};
    }

private slots:
    void initTestCase()
    {
        server_ = server_entry::parse(test::test_server_text());
        year_ = test::private_year(server_, true);
        next_ = test::private_year(server_, true);
        here_ = year_store::open(server_, year_);
        test::create_tables(*here_, tables());
        // The next year is brought to the layout by the first write; here
        // at once, so a test may put rows there first, and stamped as a
        // login there leaves it.
        auto next = there();
        upgrade_at_login(*next);
        write_layout_stamp(*next);
    }

    void init()
    {
        auto next = there();
        for (const QString& t : tables())
            for (connection* c : {here_.get(), next.get()})
                c->exec(QStringLiteral("DELETE FROM %1").arg(t));
        // The party and the goods the contracts name stand in the next year
        // too: a carry writes no contract naming a code that year lacks.
        next->exec(QStringLiteral("DELETE FROM file_person"));
        next->exec(QStringLiteral("DELETE FROM stock_part"));
        next->exec(QStringLiteral("INSERT INTO file_person (company, serial, no_person, name, family) VALUES (1, '11', 1, 'a', 'b')"));
        for (const char* item : {"P1", "P2"})
            next->exec(QStringLiteral("INSERT INTO stock_part (company, number, name, unit) VALUES (1, ?, 'x', 'y')"),
                       {QString::fromLatin1(item)});
    }

    // A contract carried final into the next year, far past the last one
    // final there (an open one between them), is what the next year's
    // finalise dialog proposes from: the spans marked there before the
    // carry are marked anew from the contracts.
    void carried_final_contracts_are_proposed_there()
    {
        auto next = there();
        contract(*next, 1, QStringLiteral("N-1"), running, 1);
        contract(*next, 2, QStringLiteral("N-2"), running);
        next->exec(QStringLiteral("UPDATE gharar_sanad SET date = '1402/07/01' WHERE serial = 2"));
        const kit::period_finalise there_rules(contracts::contract_finalise_member(), test::store_login(*next));
        there_rules.keep_spans_on(*next);
        QVERIFY(there_rules.spans_stand());
        QCOMPARE(there_rules.proposal().last_final, QStringLiteral("1402/05/01"));

        full_contract(3, running, 1);
        here_->exec(QStringLiteral("UPDATE gharar_sanad SET date = '1402/09/09' WHERE serial = 3"));
        const carry_result r = carry_contracts(test::store_login(*here_), running, next_);
        QVERIFY2(!r.refused && !r.stopped, qPrintable(r.notice + r.failure));
        QCOMPARE(r.carried, 1);
        QVERIFY(!there_rules.spans_stand());
        there_rules.keep_spans_on(*next);
        QCOMPARE(there_rules.proposal().last_final, QStringLiteral("1402/09/09"));
        next->exec(QStringLiteral("DELETE FROM period_run_spans"));
    }

    // Nothing is copied and nothing logged: no situation, no next year, no
    // contract of the situation.
    void refusals_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("missing_year");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<carry_outcome>("outcome");
        QTest::newRow("no situation") << " " << false << contract_carry_texts::no_situation << carry_outcome::no_situation;
        QTest::newRow("no next year") << running << true << QString() << carry_outcome::no_year;
        QTest::newRow("none of the situation") << QStringLiteral("معوق شده") << false
                                               << QStringLiteral(" قرارداد با وضعيت معوق شده وجود ندارد ")
                                               << carry_outcome::none_of_situation;
    }
    void refusals()
    {
        QFETCH(QString, situation);
        QFETCH(bool, missing_year);
        QFETCH(QString, notice);
        full_contract(1, running);
        const QString year = missing_year ? test::private_year(server_, false) : next_;
        QFETCH(carry_outcome, outcome);
        const carry_result r = carry_contracts(test::store_login(*here_), situation, year);
        QVERIFY(r.refused);
        QCOMPARE(r.outcome, outcome);
        QCOMPARE(r.notice, missing_year ? QStringLiteral(" سال مالي ") + year + QStringLiteral(" وجود ندارد ") : notice);
        auto next = there();
        QCOMPARE(rows(*next, QStringLiteral("SELECT serial FROM gharar_sanad")), QStringList{});
        QCOMPARE(rows(*here_, QStringLiteral("SELECT amal FROM gharar_carbar_control")), QStringList{});
    }

    // The next year's own contracts keep their serials; the carried ones
    // follow in the order of their serials here, final flag and number
    // kept; lines, schedule, pages of the three series, files and film rows
    // follow under the new serial; deductions, episodes, history and pages
    // of other kinds stay; the current year is unchanged; a second run
    // skips and lists every number.
    void carries_after_the_next_years_own()
    {
        full_contract(1, ended);
        full_contract(2, running, 1);
        full_contract(3, ended);
        full_contract(4, running);
        full_contract(5, running);
        auto next = there();
        contract(*next, 1, QStringLiteral("N-1"), running);
        contract(*next, 2, QStringLiteral("N-2"), running);
        contract(*next, 7, QStringLiteral("O-7"), running, 0, 2);
        const carry_result r = carry_contracts(test::store_login(*here_), running, next_);
        QVERIFY2(!r.refused && !r.stopped, qPrintable(r.notice + r.failure));
        QCOMPARE(r.notice, QStringLiteral(" انتقال اطلاعات صورت گرفت "));
        QCOMPARE(r.carried, 3);
        QCOMPARE(rows(*next, QStringLiteral("SELECT serial, number, final, money, company FROM gharar_sanad ORDER BY company, serial")),
                 (QStringList{"1|N-1|0|100|1", "2|N-2|0|200|1", "3|ق-2|1|200|1", "4|ق-4|0|400|1", "5|ق-5|0|500|1",
                              "7|O-7|0|700|2"}));
        QCOMPARE(rows(*next, QStringLiteral("SELECT serial, part FROM gharar_sanad_part ORDER BY serial, part")),
                 (QStringList{"3|P1", "3|P2", "4|P1", "4|P2", "5|P1", "5|P2"}));
        QCOMPARE(rows(*next, QStringLiteral("SELECT serial FROM gharar_sanad_money ORDER BY serial")), (QStringList{"3", "4", "5"}));
        QCOMPARE(rows(*next, QStringLiteral("SELECT no_sanad, sanad, person FROM pictures WHERE sanad = 3 ORDER BY no_sanad")),
                 (QStringList{"28|3|p2", "29|3|p2", "30|3|p2"}));
        QCOMPARE(rows(*next, QStringLiteral("SELECT sanad, attach FROM data_public ORDER BY sanad")),
                 (QStringList{"3|f2", "4|f4", "5|f5"}));
        QCOMPARE(rows(*next, QStringLiteral("SELECT serial FROM gharar_sanad_mot ORDER BY serial")), (QStringList{"3", "4", "5"}));
        for (const char* stays : {"gharar_sanad_kasr", "gharar_sanad_film", "gharar_sanad_save"})
            QCOMPARE(rows(*next, QStringLiteral("SELECT company FROM %1").arg(QLatin1String(stays))), QStringList{});
        QCOMPARE(rows(*next, QStringLiteral("SELECT sanad FROM pictures WHERE no_sanad = 23")), QStringList{});
        QCOMPARE(rows(*here_, QStringLiteral("SELECT serial FROM gharar_sanad ORDER BY serial")),
                 (QStringList{"1", "2", "3", "4", "5"}));
        QCOMPARE(rows(*here_, QStringLiteral("SELECT amal, attach FROM gharar_carbar_control")),
                 QStringList{"انتقال|اطلاعات قراردادها به سال بعد"});

        const carry_result again = carry_contracts(test::store_login(*here_), running, next_);
        QCOMPARE(again.carried, 0);
        QCOMPARE(again.skipped, (QStringList{"ق-2", "ق-4", "ق-5"}));
        QCOMPARE(rows(*next, QStringLiteral("SELECT COUNT(*) FROM gharar_sanad WHERE company = 1")), QStringList{"5"});
    }

    // A second run says what it did: with every contract in the next year
    // already it carries nothing, says so with the counts and writes no
    // log row; with one contract new since, it carries that one and says
    // how many were carried and how many were there already.
    void run_again_says_what_it_did_data()
    {
        QTest::addColumn<bool>("one_new");
        QTest::addColumn<carry_outcome>("outcome");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("log_rows");
        QTest::newRow("every one there already")
            << false << carry_outcome::nothing_carried
            << QStringLiteral(" هيچ قراردادي منتقل نگرديد \r\r تعداد قراردادهاي منتقل شده : 0\r"
                              " تعداد قراردادهاي موجود در سال بعد كه منتقل نگرديد : 3")
            << 1;
        QTest::newRow("one new since")
            << true << carry_outcome::carried
            << QStringLiteral(" انتقال اطلاعات صورت گرفت \r\r تعداد قراردادهاي منتقل شده : 1\r"
                              " تعداد قراردادهاي موجود در سال بعد كه منتقل نگرديد : 3")
            << 2;
    }
    void run_again_says_what_it_did()
    {
        QFETCH(bool, one_new);
        QFETCH(carry_outcome, outcome);
        QFETCH(QString, notice);
        QFETCH(int, log_rows);
        for (int i = 1; i <= 3; ++i)
            full_contract(i, running);
        const carry_result first = carry_contracts(test::store_login(*here_), running, next_);
        QCOMPARE(first.outcome, carry_outcome::carried);
        QCOMPARE(first.notice, contract_carry_texts::carried);
        if (one_new)
            full_contract(4, running);
        const carry_result again = carry_contracts(test::store_login(*here_), running, next_);
        QCOMPARE(again.outcome, outcome);
        QVERIFY(!again.refused && !again.stopped);
        QCOMPARE(again.notice, notice);
        QCOMPARE(again.carried, one_new ? 1 : 0);
        QCOMPARE(again.skipped, (QStringList{"ق-1", "ق-2", "ق-3"}));
        QCOMPARE(rows(*here_, QStringLiteral("SELECT COUNT(*) FROM gharar_carbar_control")),
                 QStringList{QString::number(log_rows)});
        auto next = there();
        QCOMPARE(rows(*next, QStringLiteral("SELECT serial, number FROM gharar_sanad ORDER BY serial")),
                 one_new ? (QStringList{"1|ق-1", "2|ق-2", "3|ق-3", "4|ق-4"}) : (QStringList{"1|ق-1", "2|ق-2", "3|ق-3"}));
    }

    // Carried a few at a time, the next year holds row for row what it
    // holds when each contract is carried alone: the next year's own
    // contracts first, one number there already skipped in the middle,
    // contracts of another situation left out, every carried table
    // compared whole; the progress hook hears every carried number once,
    // in order.
    void steps_carry_as_one_at_a_time_data()
    {
        QTest::addColumn<int>("chunk");
        QTest::newRow("two a step") << 2;
        QTest::newRow("three a step") << 3;
        QTest::newRow("all in one step") << carry_chunk;
    }
    void steps_carry_as_one_at_a_time()
    {
        QFETCH(int, chunk);
        for (int i = 1; i <= 8; ++i)
            full_contract(i, i == 3 || i == 6 ? ended : running, i % 2);
        const QStringList carried_tables{"gharar_sanad", "gharar_sanad_part", "gharar_sanad_money", "pictures", "data_public",
                                         "gharar_sanad_aghsat", "gharar_sanad_lavazam", "gharar_sanad_mot",
                                         "gharar_sanad_sharakat", "gharar_sanad_write", "gharar_sanad_zamanat",
                                         "gharar_sanad_pardakhat"};
        auto next = there();
        const auto next_year_rows = [&] {
            QStringList out;
            for (const QString& t : carried_tables) {
                QStringList table = rows(*next, QStringLiteral("SELECT * FROM %1").arg(t));
                table.sort();
                out << t + u':' + table.join(u';');
            }
            return out;
        };
        const auto fresh_next_year = [&] {
            for (const QString& t : carried_tables)
                next->exec(QStringLiteral("DELETE FROM %1").arg(t));
            contract(*next, 1, QStringLiteral("N-1"), running);
            contract(*next, 2, QStringLiteral("ق-5"), running);   // there already
        };
        QStringList heard;
        const auto hear = [&heard](const QString& number) { heard << number.trimmed(); };
        fresh_next_year();
        const carry_result alone = carry_contracts(test::store_login(*here_), running, next_, hear, 1);
        const QStringList expected = next_year_rows();
        const QStringList heard_alone = heard;
        QCOMPARE(heard_alone, (QStringList{"ق-1", "ق-2", "ق-4", "ق-7", "ق-8"}));
        QCOMPARE(rows(*next, QStringLiteral("SELECT serial, number FROM gharar_sanad ORDER BY serial")),
                 (QStringList{"1|N-1", "2|ق-5", "3|ق-1", "4|ق-2", "5|ق-4", "6|ق-7", "7|ق-8"}));
        fresh_next_year();
        heard.clear();
        const carry_result stepped = carry_contracts(test::store_login(*here_), running, next_, hear, chunk);
        QCOMPARE(next_year_rows(), expected);
        QCOMPARE(heard, heard_alone);
        QCOMPARE(stepped.carried, alone.carried);
        QCOMPARE(stepped.skipped, (QStringList{"ق-5"}));
        QCOMPARE(stepped.notice, alone.notice);
    }

    // A failure in contract 3 of 5 keeps 1 and 2 whole, nothing of 3, and
    // names the last contract carried; the run stops there.
    // Carried a few at a time, the failing contract's step is undone and
    // tried again one contract at a time: the same end.
    void a_failure_keeps_what_was_carried_data()
    {
        QTest::addColumn<int>("chunk");
        QTest::newRow("all in one step") << carry_chunk;
        QTest::newRow("the failing one opens a step") << 2;
        QTest::newRow("the failing one ends a step") << 3;
    }
    void a_failure_keeps_what_was_carried()
    {
        QFETCH(int, chunk);
        for (int i = 1; i <= 5; ++i)
            full_contract(i, running);
        const carry_result r = carry_contracts(test::store_login(*here_), running, next_, [](const QString& number) {
            if (number.trimmed() == QStringLiteral("ق-3"))
                throw db_error(-1, QStringLiteral("test"), QStringLiteral("the disk is full"));
        }, chunk);
        QVERIFY(r.stopped);
        QCOMPARE(r.outcome, carry_outcome::stopped);
        QCOMPARE(r.carried, 2);
        QCOMPARE(r.notice, QStringLiteral(" انتقال اطلاعات متوقف گرديد \r\r آخرين قرارداد منتقل شده شماره ق-2"));
        auto next = there();
        QCOMPARE(rows(*next, QStringLiteral("SELECT serial, number FROM gharar_sanad ORDER BY serial")),
                 (QStringList{"1|ق-1", "2|ق-2"}));
        QCOMPARE(rows(*next, QStringLiteral("SELECT serial FROM gharar_sanad_part ORDER BY serial")),
                 (QStringList{"1", "1", "2", "2"}));
        QCOMPARE(rows(*next, QStringLiteral("SELECT COUNT(*) FROM pictures")), QStringList{"6"});
    }

    // A stop asked between two steps halts the run there: the steps done
    // stay carried whole and logged, nothing of the next step is there, and
    // a run after it carries the rest, skipping what the first carried.
    void a_stop_halts_between_steps_data()
    {
        QTest::addColumn<int>("stop_after");
        QTest::addColumn<QStringList>("carried");
        QTest::newRow("before the first step") << 0 << QStringList{};
        QTest::newRow("after the first step") << 2 << QStringList{"1|ق-1", "2|ق-2"};
        QTest::newRow("after the last step") << 5 << QStringList{"1|ق-1", "2|ق-2", "3|ق-3", "4|ق-4", "5|ق-5"};
    }
    void a_stop_halts_between_steps()
    {
        QFETCH(int, stop_after);
        QFETCH(QStringList, carried);
        for (int i = 1; i <= 5; ++i)
            full_contract(i, running);
        // Asks the stop once `stop_after` contracts are done (0: at once).
        test::stopping_progress stop(1, 0, stop_after > 0 ? stop_after : -1);
        const carry_result r = carry_contracts(test::store_login(*here_), running, next_, {}, 2, stop);
        QCOMPARE(r.carried, int(carried.size()));
        auto next = there();
        QCOMPARE(rows(*next, QStringLiteral("SELECT serial, number FROM gharar_sanad ORDER BY serial")), carried);
        QCOMPARE(rows(*next, QStringLiteral("SELECT COUNT(*) FROM gharar_sanad_part")),
                 QStringList{QString::number(2 * carried.size())});
        const QString logged = QStringLiteral("SELECT COUNT(*) FROM gharar_carbar_control");
        if (stop_after < 5) {
            QCOMPARE(r.outcome, carry_outcome::halted);
            QVERIFY(r.notice.startsWith(contract_carry_texts::halted));
        }
        QCOMPARE(rows(*here_, logged), QStringList{carried.isEmpty() ? "0" : "1"});
        const carry_result rest = carry_contracts(test::store_login(*here_), running, next_, {}, 2);
        QCOMPARE(rest.carried, 5 - int(carried.size()));
        QCOMPARE(rows(*next, QStringLiteral("SELECT COUNT(*) FROM gharar_sanad")), QStringList{"5"});
    }

    // A contract saved, deleted or finalised here meanwhile at another
    // station (its write holding the contract lock): the carry-over waits
    // and carries what the write left: the new contract too, the deleted
    // one not (the later one, moved down, with its own rows), the
    // finalised one final.
    void beside_a_write_here_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QStringList>("carried");
        QTest::newRow("saved") << "save" << QStringList{"1|ق-1|0|P1", "1|ق-1|0|P2", "2|ق-2|0|P1", "2|ق-2|0|P2", "3|ق-3|0|"};
        QTest::newRow("deleted") << "delete" << QStringList{"1|ق-2|0|P1", "1|ق-2|0|P2"};
        QTest::newRow("finalised") << "finalise" << QStringList{"1|ق-1|1|P1", "1|ق-1|1|P2", "2|ق-2|1|P1", "2|ق-2|1|P2"};
    }
    void beside_a_write_here()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QStringList, carried);
        full_contract(1, running);
        full_contract(2, running);
        QString failure;
        carry_result theirs;
        {
            transaction tx(*here_);
            lock_number_scope(*here_, QStringLiteral("gharar_sanad"), QStringLiteral("serial"),
                              {{QStringLiteral("company"), 1}});
            if (meanwhile == QLatin1String("save")) {
                contract(*here_, 3, QStringLiteral("ق-3"), running);
            } else if (meanwhile == QLatin1String("delete")) {
                for (const char* t : {"gharar_sanad", "gharar_sanad_part", "gharar_sanad_money"})
                    here_->exec(QStringLiteral("DELETE FROM %1 WHERE serial = 1").arg(QLatin1String(t)));
                for (const char* t : {"gharar_sanad", "gharar_sanad_part", "gharar_sanad_money"})
                    here_->exec(QStringLiteral("UPDATE %1 SET serial = 1 WHERE serial = 2").arg(QLatin1String(t)));
                here_->exec(QStringLiteral("DELETE FROM pictures WHERE sanad = 1"));
                here_->exec(QStringLiteral("UPDATE pictures SET sanad = 1 WHERE sanad = 2"));
            } else {
                here_->exec(QStringLiteral("UPDATE gharar_sanad SET final = '1'"));
            }
            QThread* other = test::start_second_station(here_->params(), failure, [&](connection& conn2) {
                theirs = carry_contracts(test::store_login(conn2), running, next_);
            });
            tx.commit();
            QVERIFY(other->wait(60000));
            delete other;
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(!theirs.stopped && !theirs.refused, qPrintable(theirs.failure));
        auto next = there();
        QCOMPARE(rows(*next, QStringLiteral("SELECT g.serial, g.number, g.final, p.part FROM gharar_sanad g LEFT JOIN "
                                            "gharar_sanad_part p ON p.company = g.company AND p.serial = g.serial "
                                            "ORDER BY g.serial, p.part")),
                 carried);
    }

    // The wipe empties the next year of the company's contracts and every
    // row hanging on them; another company's stay; a missing year says so.
    void wipe_leaves_another_company()
    {
        full_contract(1, running);
        QVERIFY(!carry_contracts(test::store_login(*here_), running, next_).stopped);
        auto next = there();
        contract(*next, 1, QStringLiteral("O-1"), running, 0, 2);
        next->exec(QStringLiteral("INSERT INTO gharar_sanad_part (serial, part, quantity, fee, amount, company) VALUES (1, 'x', 1, 1, 1, 2)"));
        next->exec(QStringLiteral("INSERT INTO gharar_sanad_kasr (serial, name, money, company) VALUES (1, 'k', 1, 1)"));
        next->exec(QStringLiteral("INSERT INTO gharar_sanad_save (sanad, no_sanad, carbar, amal, datetime, company) "
                                  "VALUES (1, 28, 'x', 'درج', '1403/01/01', 1)"));
        // Pages of another kind, and another company's contract pages, stay.
        for (const auto& [company, kind] : {std::pair{1, 5}, std::pair{2, 28}})
            next->exec(QStringLiteral("INSERT INTO pictures (company, no_sanad, sanad, radif) VALUES (?, ?, 1, 1)"),
                       {company, kind});
        const wipe_result wiped = wipe_next_year(test::store_login(*here_), next_);
        QVERIFY(wiped.done);
        QCOMPARE(wiped.notice, QStringLiteral(" حذف اطلاعات صورت گرفت "));
        QCOMPARE(rows(*next, QStringLiteral("SELECT company, no_sanad FROM pictures ORDER BY company")),
                 (QStringList{"1|5", "2|28"}));
        QCOMPARE(rows(*next, QStringLiteral("SELECT number, company FROM gharar_sanad")), QStringList{"O-1|2"});
        QCOMPARE(rows(*next, QStringLiteral("SELECT company FROM gharar_sanad_part")), QStringList{"2"});
        for (const char* gone : {"gharar_sanad_money", "gharar_sanad_kasr", "gharar_sanad_save", "data_public",
                                 "gharar_sanad_mot"})
            QCOMPARE(rows(*next, QStringLiteral("SELECT company FROM %1").arg(QLatin1String(gone))), QStringList{});
        const QString missing = test::private_year(server_, false);
        QVERIFY(!wipe_next_year(test::store_login(*here_), missing).done);
        QCOMPARE(wipe_next_year(test::store_login(*here_), missing).notice,
                 QStringLiteral(" سال مالي ") + missing + QStringLiteral(" وجود ندارد "));
    }

    // Saving the settings changes the date-order check in place: the
    // report start and the columns the page does not own keep their values;
    // the log row goes into the contracts' log.
    void settings_saved_in_place()
    {
        here_->exec(QStringLiteral("INSERT INTO gharar_setup (company, control_date, date_report, control_factor, moein1) "
                                   "VALUES (1, 1, 0, 0, 'm1')"));
        store::settings_row row(contract_setup_page_row(), test::store_login(*here_));
        store::declared_row values = row.load();
        values.set(QStringLiteral("control_date"), 0);
        QVERIFY(row.save(values).ok());
        QCOMPARE(rows(*here_, QStringLiteral("SELECT control_date, date_report, control_factor, moein1 FROM gharar_setup")),
                 QStringList{"0|0|0|m1"});
        QCOMPARE(rows(*here_, QStringLiteral("SELECT amal, attach FROM gharar_carbar_control")),
                 QStringList{"بروزآوري|تنظيمات سيستم قراردادها"});
    }

    // A centre a carried contract names, changed in the next year at
    // another station meanwhile, whichever way that year's register changes
    // it: the two never interleave and no contract carried names a centre
    // the next year no longer holds. A change first stops the carry at the
    // contract, naming the centre, with nothing of it written there; a
    // carry first is found by the change (kept in use, moved along, or not
    // deleted).
    void a_centre_changed_there_meanwhile_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<bool>("change_first");
        for (int w = 0; w < 3; ++w)
            for (const bool first : {true, false})
                QTest::addRow("%s, %s", test::centre_changes(centres::centre())[size_t(w)].name,
                              first ? "change first" : "carry first")
                    << w << first;
    }
    void a_centre_changed_there_meanwhile()
    {
        QFETCH(int, way);
        QFETCH(bool, change_first);
        contract(*here_, 1, QStringLiteral("ق-1"), running);
        here_->exec(QStringLiteral("UPDATE gharar_sanad SET center = '011'"));
        auto next = there();
        test::only_centre_011(*next);
        const auto change = test::centre_changes(centres::centre())[size_t(way)].change;
        carry_result r;
        QString failure;
        if (change_first) {
            QVERIFY(test::while_change_holds(*next, change, [&] {
                auto conn = year_store::open(server_, year_);
                r = carry_contracts(test::store_login(*conn), running, next_);
            }, failure));
        } else {
            // The step's rows written, the change starts there.
            QThread* station = nullptr;
            r = carry_contracts(test::store_login(*here_), running, next_, [&](const QString&) {
                station = test::start_second_station(next->params(), failure, [&](connection& c) { change(c); });
            });
            QVERIFY(station && station->wait(60000));
            delete station;
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(rows(*next, QStringLiteral("SELECT center FROM gharar_sanad WHERE company = 1 AND center NOT IN ('', '0') "
                                            "AND center NOT IN (SELECT center_code FROM center WHERE company = 1)")),
                 QStringList{});
        const bool gone = !next->scalar(QStringLiteral("SELECT 1 FROM center WHERE center_code = '011'")).isValid();
        if (change_first && gone) {
            QCOMPARE(r.outcome, carry_outcome::stopped);
            QCOMPARE(r.missing_codes, QStringLiteral(" كد مركز 011"));
            QCOMPARE(r.notice, contract_carry_texts::stopped + QStringLiteral("\r\r") + contract_carry_texts::codes_head
                                   + next_ + contract_carry_texts::codes_tail + QStringLiteral("\r\r كد مركز 011\r\r")
                                   + contract_carry_texts::none_carried);
            QCOMPARE(rows(*next, QStringLiteral("SELECT COUNT(*) FROM gharar_sanad")), QStringList{"0"});
        } else {
            QCOMPARE(r.outcome, carry_outcome::carried);
            QCOMPARE(r.carried, 1);
        }
    }

    void next_year_names()
    {
        QCOMPARE(year_store::next_year(QStringLiteral("1402")), QStringLiteral("1403"));
        QCOMPARE(year_store::next_year(QStringLiteral("14x2")), QString());
    }
};

KAVON_DB_TEST_MAIN(tst_contract_carry)
#include "tst_contract_carry.moc"
