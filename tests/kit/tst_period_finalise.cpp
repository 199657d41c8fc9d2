// The finalise family over a code range: the proposal and the range compare
// codes as numbers, the member's right is read through the login, the
// update and the log row follow the declaration, finalising and
// un-finalising alike.
#include <QApplication>
#include <QtTest>

#include "database/connection.h"
#include "kit/finalise/period_finalise.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::kit;

namespace {

// The tests work on their own copies of this declaration and change a rule where they need
// another, so it holds the common case: numbers of one kind, with separate rights and log texts
// for finalising and un-finalising.
finalise_member by_number()
{
    finalise_member m;
    m.form_name = QStringLiteral("probe_final");
    m.table = QStringLiteral("kavon_sanad");
    m.range_column = QStringLiteral("daftar_num");
    // Codes are compared as numbers, so 10 follows 9; the records put by init() tell this from
    // text order, where 10 comes before 2.
    m.range = finalise_range_kind::code;
    m.kind = {{QStringLiteral("no_sanad"), 2}};
    m.proposal = finalise_proposal::open_span;
    m.right = QStringLiteral("menu_probe_final");
    m.set = {{QStringLiteral("final"), 1}, {QStringLiteral("final_final"), 1}};
    m.log_prefix = QStringLiteral(" اسناد از شماره ");
    m.unfinalise_right = QStringLiteral("menu_probe_unfinal");
    // Un-finalising reopens a record only while its final_final is 0, so in unfinalising() 1 and
    // 10 stay final while 2 and 9 reopen.
    m.unfinalise_only = {{QStringLiteral("final_final"), 0}};
    m.unfinalise_log_prefix = QStringLiteral(" باز از شماره ");
    return m;
}

} // namespace

// The tests share one connection and one pair of tables. init() empties and refills them before
// each test function and each data row, so a test may change any record and count log rows from
// zero.
class tst_period_finalise : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;

    store::login who(bool allowed)
    {
        store::login l;
        l.conn = conn_.get();
        l.company = 1;
        l.actor = {7, QStringLiteral("مهدي"), 1};
        // The flag is captured by value, since the lambda lives on in the returned login. Only the
        // two keys of by_number() are granted, so a check under another key is refused even when
        // allowed is true.
        l.may = [allowed](const QString& key) {
            return allowed && (key == QLatin1String("menu_probe_final") || key == QLatin1String("menu_probe_unfinal"));
        };
        return l;
    }

    // The defaults are the kind and company that by_number() and who() select. The values are
    // bound in the order of the column list, kind and company before final, unlike the parameters;
    // final_final is left to the column's default.
    void put(qint64 number, int final, int kind = 2, short company = 1)
    {
        conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, no_sanad, company, nameh_num, daftar_date, "
                                   "nameh_date, mozoh, final, vahead_gir, vahead_faras) VALUES (?, ?, ?, 'n', "
                                   "'1403/01/01', '1403/01/01', 'm', ?, 'd', 'd')"),
                    {number, kind, company, final});
    }

    // Record 1 starts with final at 1 but without final_final, so it stays out of this list: in
    // a_range() the numbers found here are those the run finalised.
    QString finals()
    {
        QStringList out;
        for (const QVariantList& r : conn_->rows(QStringLiteral("SELECT daftar_num FROM kavon_sanad WHERE company = 1 "
                                                                "AND no_sanad = 2 AND final = 1 AND final_final = 1 "
                                                                "ORDER BY daftar_num")))
            out << r[0].toString();
        return out.join(u' ');
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, {QStringLiteral("kavon_sanad"), QStringLiteral("carbar_control")});
    }

    void init()
    {
        conn_->exec(QStringLiteral("DELETE FROM kavon_sanad"));
        conn_->exec(QStringLiteral("DELETE FROM carbar_control"));
        put(1, 1);
        put(2, 0);
        put(9, 0);
        put(10, 0);
        // Numbers 3 and 4 fall between 2 and 9 but belong to kind 1 and to company 2, so a range
        // that spans them has to pass over them.
        put(3, 0, 1);
        put(4, 0, 2, 2);
    }

    // The span runs from the lowest to the highest open number of the kind, 2 and 10. Compared as
    // texts the highest would be 9.
    void the_open_span_is_proposed()
    {
        const finalise_range r = period_finalise(by_number(), who(true)).proposal();
        QCOMPARE(r.last_final, QStringLiteral("1"));
        QCOMPARE(r.from, QStringLiteral("2"));
        QCOMPARE(r.to, QStringLiteral("10"));
    }

    // Where every record is final the rules part: the last finalised value
    // starts and ends the range, or nothing is proposed, or the open span
    // falls back on the last finalised value.
    void where_none_is_open_data()
    {
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("from the last final") << int(finalise_proposal::from_last_final) << "10" << "10";
        QTest::newRow("open span") << int(finalise_proposal::open_span) << "" << "";
        QTest::newRow("open span, else the last final") << int(finalise_proposal::open_span_else_last) << "10" << "10";
    }

    void where_none_is_open()
    {
        QFETCH(int, rule);
        QFETCH(QString, from);
        QFETCH(QString, to);
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET final = 1"));
        finalise_member m = by_number();
        m.proposal = finalise_proposal(rule);
        const finalise_range r = period_finalise(m, who(true)).proposal();
        QCOMPARE(r.last_final, QStringLiteral("10"));
        QCOMPARE(r.from, from);
        QCOMPARE(r.to, to);
    }

    void a_range_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("finals");
        QTest::newRow("numbers, not texts") << "2" << "9" << true << QString() << "2 9";
        // Taken as texts 9 comes after 10 and the range would be refused as reversed; as numbers
        // it holds exactly 9 and 10.
        QTest::newRow("the end included") << "9" << "10" << true << QString() << "9 10";
        QTest::newRow("reversed") << "10" << "9" << true << finalise_texts::range_reversed << "";
        QTest::newRow("not a code") << "2" << "x" << true << QStringLiteral(" كد وارد شده صحيح نيست ") << "";
        QTest::newRow("without the right") << "2" << "9" << false << finalise_texts::no_right << "";
    }

    void a_range()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, allowed);
        QFETCH(QString, refusal);
        QFETCH(QString, finals);
        // An empty message stands for success. A refusal must leave both the records and the log
        // as they were, which the next checks read from the tables.
        const store::save_outcome out = period_finalise(by_number(), who(allowed)).finalise(from, to);
        QCOMPARE(out.message, refusal);
        // The fetched column hides the method of the same name, hence this->.
        QCOMPARE(this->finals(), finals);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM carbar_control")).toInt(), refusal.isEmpty() ? 1 : 0);
        if (refusal.isEmpty()) {
            QCOMPARE(out.key.toInt(), 2);
            QCOMPARE(conn_->scalar(QStringLiteral("SELECT attach FROM carbar_control")).toString(),
                     QStringLiteral(" اسناد از شماره ") + from + finalise_texts::range_between + to);
        }
    }

    // A kind longer than the stretch of its ends the proposal looks at
    // first: final records deep inside it, or none, are still found (or
    // not) exactly, finalising and un-finalising alike.
    void a_long_kind_data()
    {
        // The run is given by its two ends, and 0 to 0 matches no number, so it leaves the whole
        // kind open.
        QTest::addColumn<int>("first_final");
        QTest::addColumn<int>("last_final");
        // The three values are joined by single spaces, so an empty last final shows as a leading
        // space.
        QTest::addColumn<QString>("finalise");     // last final, from, to
        QTest::addColumn<QString>("unfinalise");   // last final, from, to
        // Codes 1, 2, 9, 10 and 11 to 1010, all open but the run given.
        QTest::newRow("none final") << 0 << 0 << " 1 1010" << " 1 1010";
        // Finalising starts at the last final number, 600, and ends at the highest open one, 1010.
        // Un-finalising proposes the run itself, 400 to 600.
        QTest::newRow("a final run in the middle") << 400 << 600 << "600 600 1010" << "600 400 600";
        QTest::newRow("one final far from either end") << 700 << 700 << "700 700 1010" << "700 700 700";
        QTest::newRow("a final run near the end") << 900 << 950 << "950 950 1010" << "950 900 950";
        // The end is the highest open number, not the highest number. With 500 to 1010 final that
        // is 499, so the proposed end lies below the start, 1010, and is handed out as it is.
        QTest::newRow("final up to the end") << 500 << 1010 << "1010 1010 499" << "1010 500 1010";
        QTest::newRow("final from the start") << 1 << 300 << "300 300 1010" << "300 1 300";
    }

    void a_long_kind()
    {
        QFETCH(int, first_final);
        QFETCH(int, last_final);
        QFETCH(QString, finalise);
        QFETCH(QString, unfinalise);
        conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, no_sanad, company, nameh_num, daftar_date, "
                                   "nameh_date, mozoh, final, vahead_gir, vahead_faras) "
                                   "WITH RECURSIVE n(i) AS (SELECT 11 UNION ALL SELECT i + 1 FROM n WHERE i < 1010) "
                                   "SELECT i, 2, 1, 'n', '1403/01/01', '1403/01/01', 'm', 0, 'd', 'd' FROM n"));
        // CASE writes every record of the kind, not just the run, so number 1, final since init(),
        // is open again unless the run covers it.
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET final = CASE WHEN daftar_num BETWEEN ? AND ? THEN 1 ELSE 0 END "
                                   "WHERE no_sanad = 2 AND company = 1"),
                    {first_final, last_final});
        // The neighbours in another kind and company stay final.
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET final = 1 WHERE no_sanad <> 2 OR company <> 1"));
        const auto shown = [](const finalise_range& r) { return QStringList{r.last_final, r.from, r.to}.join(u' '); };
        finalise_member m = by_number();
        // The rule bears on finalising only: for the same member un-finalising still starts at the
        // first final number, 400 rather than 600 for the run in the middle.
        m.proposal = finalise_proposal::from_last_final;
        QCOMPARE(shown(period_finalise(m, who(true)).proposal()), finalise);
        QCOMPARE(shown(period_finalise(m, who(true), period_action::unfinalise).proposal()), unfinalise);
    }

    // Final-finalising shows the highest number among the records final
    // for good, those without a date too; none where none is.
    void the_highest_number_final_for_good_data()
    {
        QTest::addColumn<QString>("kept");      // numbers final for good
        QTest::addColumn<QString>("undated");   // numbers whose date is cleared
        QTest::addColumn<QString>("shown");
        QTest::newRow("none") << "" << "" << "";
        QTest::newRow("dated") << "2 9" << "" << "9";
        QTest::newRow("undated alone") << "10" << "10" << "10";
        // Number 10 has no date, so a search through the dates would stop at 2; the expected 10
        // comes from the numbers.
        QTest::newRow("undated beside dated") << "2 10" << "10" << "10";
    }

    void the_highest_number_final_for_good()
    {
        QFETCH(QString, kept);
        QFETCH(QString, undated);
        QFETCH(QString, shown);
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET final = 1"));
        for (const QString& n : kept.split(u' ', Qt::SkipEmptyParts))
            conn_->exec(QStringLiteral("UPDATE kavon_sanad SET final_final = 1 WHERE daftar_num = ?"), {n.toInt()});
        for (const QString& n : undated.split(u' ', Qt::SkipEmptyParts))
            conn_->exec(QStringLiteral("UPDATE kavon_sanad SET daftar_date = NULL WHERE daftar_num = ?"), {n.toInt()});
        finalise_member m = by_number();
        // The range now runs over dates while the number shown comes from daftar_num. The dates
        // could not yield it: a record final for good may have none, and put() gives the same date
        // to all.
        m.range_column = QStringLiteral("daftar_date");
        m.range = finalise_range_kind::date;
        m.ultimate_set = {{QStringLiteral("final_final"), 1}};
        m.ultimate_only = {{QStringLiteral("final"), 1}};
        m.ultimate_column = QStringLiteral("final_final");
        m.ultimate_number = QStringLiteral("daftar_num");
        QCOMPARE(period_finalise(m, who(true), period_action::final_finalise).proposal().last_final, shown);
    }

    // Un-finalising the same member: the run of final codes is proposed;
    // the range reopens its final records but those the member keeps
    // (`final_final`), under its own right and log text.
    void unfinalising_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("refusal");
        // Numbers expected to be open after the run. Everything is made final first, so a refused
        // run leaves this empty.
        QTest::addColumn<QString>("open");
        QTest::newRow("numbers, not texts") << "2" << "9" << true << QString() << "2 9";
        // The range covers 1, 2, 9 and 10, but 1 and 10 are marked final_final and unfinalise_only
        // passes over them.
        QTest::newRow("kept ones stay") << "1" << "10" << true << QString() << "2 9";
        QTest::newRow("reversed") << "10" << "9" << true << finalise_texts::range_reversed << "";
        QTest::newRow("without the right") << "2" << "9" << false << finalise_texts::no_right << "";
    }

    void unfinalising()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, allowed);
        QFETCH(QString, refusal);
        QFETCH(QString, open);
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET final = 1"));
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET final_final = 1 WHERE daftar_num IN (1, 10)"));
        const finalise_member member = by_number();
        period_finalise rules(member, who(allowed), period_action::unfinalise);
        // Read before the run, which would reopen part of what the proposal is built from. The
        // kept numbers 1 and 10 still count as its ends.
        const finalise_range r = rules.proposal();
        QCOMPARE(r.last_final, QStringLiteral("10"));
        QCOMPARE(r.from, QStringLiteral("1"));
        QCOMPARE(r.to, QStringLiteral("10"));
        const store::save_outcome out = rules.run(from, to);
        QCOMPARE(out.message, refusal);
        QStringList reopened;
        for (const QVariantList& row : conn_->rows(QStringLiteral("SELECT daftar_num FROM kavon_sanad WHERE company = 1 "
                                                                  "AND no_sanad = 2 AND final = 0 ORDER BY daftar_num")))
            reopened << row[0].toString();
        QCOMPARE(reopened.join(u' '), open);
        // This count spans every kind and company. It equals the list above only if 3 and 4 are
        // still final.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE final = 0")).toInt(),
                 int(reopened.size()));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM carbar_control")).toInt(), refusal.isEmpty() ? 1 : 0);
        if (refusal.isEmpty())
            QCOMPARE(conn_->rows(QStringLiteral("SELECT amal, attach FROM carbar_control")).front(),
                     (QVariantList{finalise_texts::reopen_amal,
                                   QStringLiteral(" باز از شماره ") + from + finalise_texts::range_between + to}));
    }
};

KAVON_DB_TEST_MAIN(tst_period_finalise)
#include "tst_period_finalise.moc"
