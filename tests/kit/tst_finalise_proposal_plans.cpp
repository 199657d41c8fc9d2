// A finalise dialog's proposal over a kind of 200,000 letters, the first
// 60 % of the year finalised and the first 30 % final for good by the
// runs: each proposal is what the records hold, and none of its
// statements reads the letters whole.
#include <QApplication>
#include <QtTest>

#include "database/connection.h"
#include "database/dialect.h"
#include "kit/finalise/period_finalise.h"
#include "tests/support/statement_plans.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::kit;

namespace {

// Sets both the number of letters inserted and the divisor that spreads them over the months, so
// another count still fills all twelve.
constexpr int letters = 200000;

// The setup runs and the proposals under test are built from this one member, so they agree on the
// table, the kind and the two flag columns, final and final_final. Only the proposal differs
// between calls.
finalise_member by_date(finalise_proposal proposal)
{
    finalise_member m;
    m.form_name = QStringLiteral("probe_final");
    m.table = QStringLiteral("kavon_sanad");
    m.range_column = QStringLiteral("daftar_date");
    m.kind = {{QStringLiteral("no_sanad"), 1}};
    m.proposal = proposal;
    m.lock_number = QStringLiteral("daftar_num");
    m.log_prefix = QStringLiteral(" نامه ها از تاريخ ");
    m.unfinalise_only = {{QStringLiteral("final_final"), 0}};
    m.unfinalise_log_prefix = QStringLiteral(" باز از تاريخ ");
    m.ultimate_set = {{QStringLiteral("final_final"), 1}};
    m.ultimate_only = {{QStringLiteral("final"), 1}};
    m.ultimate_column = QStringLiteral("final_final");
    m.ultimate_number = QStringLiteral("daftar_num");
    m.ultimate_log_prefix = QStringLiteral(" قطعي نهايي از تاريخ ");
    return m;
}

// Joins the range in the order last final, from, to. The expected strings below are built in the
// same order.
QString shown(const finalise_range& r) { return QStringList{r.last_final, r.from, r.to}.join(u' '); }

} // namespace

// The letters are inserted and finalised once, in initTestCase(), and shared by all tests. A test
// that changes them has to put them back, or the next one measures other records.
class tst_finalise_proposal_plans : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;

    // The login borrows the connection, which conn_ keeps. Every right is granted, and company 1
    // is the one most letters belong to.
    store::login who()
    {
        store::login l;
        l.conn = conn_.get();
        l.company = 1;
        l.actor = {7, QStringLiteral("مهدي"), 1};
        l.may = [](const QString&) { return true; };
        return l;
    }

    // The lowest or highest date of the kind's letters whose `flag` holds
    // `value`, read plainly.
    QString end_of(const char* what, const char* flag, int value, const char* of = "daftar_date")
    {
        // Column and function names cannot be bound, so they are put into the text; only the value
        // is a parameter.
        return conn_
            ->scalar(QStringLiteral("SELECT %1(%2) FROM kavon_sanad WHERE company = 1 AND no_sanad = 1 AND %3 = ?")
                         .arg(QLatin1String(what), QLatin1String(of), QLatin1String(flag)),
                     {value})
            .toString();
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, {QStringLiteral("kavon_sanad"), QStringLiteral("carbar_control"),
                                     QStringLiteral("period_run_spans")});
        // The letters of kind 1 spread over the days of 1403 in register
        // order, and a few of another kind and company beside them.
        const QString month = QStringLiteral("(1 + (i - 1) * 12 / %1)").arg(letters);
        // Pads a number to two digits; arg() fills both places of %1. The month comes from
        // whole-number division: letter 1 gives 1 + 0 = 1, and letter 200000 gives 1 + 199999 * 12
        // / 200000 = 12. Days are 1 + i % 29, so 01 to 29, which every month has.
        const QString two = QStringLiteral("CASE WHEN %1 < 10 THEN '0' ELSE '' END || %1");
        transaction tx(*conn_);
        // Of each hundred letters one goes to kind 2 and one to company 2, which leaves 98 in the
        // kind under test. The modulo is written with a space, i % 100, because arg() would read
        // %100 as a place to fill.
        conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, daftar_date, no_sanad, company, nameh_num, "
                                   "nameh_date, mozoh, vahead_gir, vahead_faras) "
                                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                   "SELECT i, '1403/' || %2 || '/' || %3, CASE WHEN i % 100 = 0 THEN 2 ELSE 1 END, "
                                   "CASE WHEN i % 100 = 50 THEN 2 ELSE 1 END, 'n', '1403/01/01', 'm', 'd', 'd' FROM n")
                        .arg(letters)
                        .arg(two.arg(month), two.arg(QStringLiteral("(1 + i % 29)"))));
        tx.commit();
        const finalise_member m = by_date(finalise_proposal::from_last_final);
        QVERIFY(period_finalise(m, who()).run(QStringLiteral("1403/01/01"), QStringLiteral("1403/07/15")).ok());
        // Has to follow the first run, as it takes only letters already final. After both, the
        // last final date is 1403/07/15 and the last one final for good 1403/04/10.
        QVERIFY(period_finalise(m, who(), period_action::final_finalise)
                    .run(QStringLiteral("1403/01/01"), QStringLiteral("1403/04/10"))
                    .ok());
        // The database chooses its plans by these statistics, so they are taken after the insert
        // and both runs; otherwise the plans checked could be chosen for a table of another size.
        conn_->sql().refresh_statistics(*conn_);
    }

    void holds_its_plan_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("proposal");
        const auto row = [](const char* name, period_action a, finalise_proposal p) {
            QTest::newRow(name) << int(a) << int(p);
        };
        row("finalise from the last final", period_action::finalise, finalise_proposal::from_last_final);
        row("finalise over the whole kind", period_action::finalise, finalise_proposal::whole_span);
        row("un-finalise", period_action::unfinalise, finalise_proposal::from_last_final);
        row("un-finalise over the whole kind", period_action::unfinalise, finalise_proposal::whole_span);
        row("final-finalise", period_action::final_finalise, finalise_proposal::from_last_final);
    }

    void holds_its_plan()
    {
        QFETCH(int, action);
        QFETCH(int, proposal);
        const period_action a = period_action(action);
        const finalise_member m = by_date(finalise_proposal(proposal));
        // Listens from here on, so it stands directly before the proposal. The faults are taken
        // before end_of() is first called, because those plain reads may go through the whole
        // table and are not what is judged.
        test::sent_statements sent(*conn_);
        const finalise_range r = period_finalise(m, who(), a).proposal();
        const QStringList faults = sent.plan_faults({QStringLiteral("kavon_sanad")});
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n\n"))));

        const QString last_final = end_of("MAX", "final", 1), first_final = end_of("MIN", "final", 1);
        const QString last_open = end_of("MAX", "final", 0);
        QString expected;
        // Here the first part is a register number, the highest one final for good, and not a
        // date. The range then runs from 1403/04/10, the last date final for good, to 1403/07/15,
        // the last final one.
        if (a == period_action::final_finalise)
            expected = QStringList{end_of("MAX", "final_final", 1, "daftar_num"), end_of("MAX", "final_final", 1),
                                   last_final}
                           .join(u' ');
        else if (a == period_action::unfinalise)
            expected = QStringList{last_final,
                                   proposal == int(finalise_proposal::whole_span)
                                       ? conn_->scalar(QStringLiteral("SELECT MIN(daftar_date) FROM kavon_sanad "
                                                                      "WHERE company = 1 AND no_sanad = 1"))
                                             .toString()
                                       : first_final,
                                   last_final}
                           .join(u' ');
        else
            expected = QStringList{last_final, last_final, last_open}.join(u' ');
        // Both finalise rows expect the same range, from the last final date to the last open one.
        // The whole span changes only the un-finalise proposal, which then starts at the kind's
        // lowest date whatever its flags.
        QCOMPARE(shown(r), expected);
    }

    // Letters made final past the runs beyond the edge of the span they
    // marked, or the last final letter deleted, are read from the records
    // again: the proposal stays what the records hold.
    void marks_that_no_longer_hold_data()
    {
        // Each undo must restore exactly the letters its change touched. Those of 07/16 lie one
        // day past the run and were all open, so setting final back to 0 is enough.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("undo");
        QTest::newRow("made final past the runs")
            << "UPDATE kavon_sanad SET final = 1 WHERE company = 1 AND no_sanad = 1 AND daftar_date = '1403/07/16'"
            << "UPDATE kavon_sanad SET final = 0 WHERE company = 1 AND no_sanad = 1 AND daftar_date = '1403/07/16'";
        // No inserted letter has kind 9, so the undo finds only the ones moved there. Meanwhile
        // the last final date falls back to 07/14.
        QTest::newRow("the last final letters gone")
            << "UPDATE kavon_sanad SET no_sanad = 9 WHERE company = 1 AND no_sanad = 1 AND daftar_date = '1403/07/15'"
            << "UPDATE kavon_sanad SET no_sanad = 1 WHERE company = 1 AND no_sanad = 9";
    }

    void marks_that_no_longer_hold()
    {
        QFETCH(QString, change);
        QFETCH(QString, undo);
        // A plain UPDATE goes around period_finalise, so nothing tells it that its marks are out
        // of date.
        conn_->exec(change);
        const QString proposed = shown(period_finalise(by_date(finalise_proposal::from_last_final), who()).proposal());
        const QString last_final = end_of("MAX", "final", 1), last_open = end_of("MAX", "final", 0);
        // Undone before the comparison, since a failing QCOMPARE leaves the function at once and
        // would hand the changed letters to the next test.
        conn_->exec(undo);
        QCOMPARE(proposed, QStringList({last_final, last_final, last_open}).join(u' '));
    }
};

KAVON_DB_TEST_MAIN(tst_finalise_proposal_plans)
#include "tst_finalise_proposal_plans.moc"
