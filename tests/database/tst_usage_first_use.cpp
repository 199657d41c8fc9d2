// A code's first use among many places on the engine under test: more
// places than one look at the server asks about, their columns in turn, the
// first place in order whose rows (of the company, under the place's
// conditions) hold the code names it.
#include <QtTest>

#include "database/connection.h"
#include "database/dialect.h"
#include "database/store/usage_registry.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::store;

namespace {

constexpr int places = 150;

// Place k looks for the code in the account rows of level k: an odd place
// in `person`, an even one in `tabag`; the first place also in `band`.
usage_registry many_places()
{
    std::vector<usage_place> out;
    for (int k = 1; k <= places; ++k) {
        usage_place p;
        p.table = QStringLiteral("hasab_hasab");
        p.column = k % 2 ? QStringLiteral("person") : QStringLiteral("tabag");
        p.conditions = {{QStringLiteral("level_hasab"), k}};
        p.message = QStringLiteral("place %1").arg(k);
        p.company_column = QStringLiteral("company");
        if (k == 1)
            p.more_columns = {QStringLiteral("band")};
        out.push_back(std::move(p));
    }
    return usage_registry(QStringLiteral("many"), std::move(out));
}

} // namespace

class tst_usage_first_use : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, {QStringLiteral("hasab_hasab")});
        int number = 0;
        for (const auto& [company, level, person, tabag, band] :
             std::vector<std::tuple<int, int, QString, QString, QString>>{
                 {1, 139, QStringLiteral("P1"), QString(), QString()},   // past the first look
                 {2, 3, QStringLiteral("P1"), QString(), QString()},     // another company's
                 {1, 4, QStringLiteral("P1"), QString(), QString()},     // an even place reads tabag
                 {1, 6, QString(), QStringLiteral("P2"), QString()},
                 {1, 6, QStringLiteral("P2"), QString(), QString()},     // the wrong column of place 6
                 {1, 1, QString(), QString(), QStringLiteral("P3")},     // the first place's second column
                 {1, 150, QString(), QStringLiteral("P4"), QString()},   // the last place
                 {1, 151, QStringLiteral("P5"), QString(), QString()},   // no place of that level
                 {1, 1, QStringLiteral("P7"), QString(), QString()}})    // the first place's first column
            conn_->exec(QStringLiteral("INSERT INTO hasab_hasab (number, name, company, level_hasab, person, tabag, band) "
                                       "VALUES (?, 'حساب', ?, ?, ?, ?, ?)"),
                        {QString::number(++number), company, level, person, tabag, band});
    }

    void first_use_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("company");   // 0: every company
        QTest::addColumn<QString>("named"); // empty: used nowhere
        QTest::newRow("another company's row is passed over") << "P1" << 1 << "place 139";
        QTest::newRow("every company: the earliest place") << "P1" << 0 << "place 3";
        QTest::newRow("each place reads its own column") << "P2" << 1 << "place 6";
        QTest::newRow("a place's further column") << "P3" << 1 << "place 1";
        QTest::newRow("the last place") << "P4" << 1 << "place 150";
        QTest::newRow("held under no place's conditions") << "P5" << 1 << "";
        QTest::newRow("held nowhere") << "P6" << 1 << "";
    }
    void first_use()
    {
        QFETCH(QString, code);
        QFETCH(int, company);
        QFETCH(QString, named);
        const std::optional<QString> use =
            many_places().first_use(*conn_, code, company ? std::optional<qint64>(company) : std::nullopt);
        QCOMPARE(use.value_or(QString()), named);
    }

    // A code the first column holds: an engine in the program's own process
    // is asked that column alone, not every column of the first batch; a
    // server is asked the batch in one trip.
    void first_column_hit_asks_little()
    {
        QStringList sent;
        conn_->watch_statements([&sent](const QString& sql) { sent << sql; });
        const std::optional<QString> use = many_places().first_use(*conn_, QStringLiteral("P7"), 1);
        conn_->watch_statements({});
        QCOMPARE(use.value_or(QString()), QStringLiteral("place 1"));
        int probe_statements = 0, columns_probed = 0;
        for (const QString& sql : sent)
            if (const int n = int(sql.count(QStringLiteral("(SELECT 1 FROM"))); n > 0) {
                ++probe_statements;
                columns_probed += n;
            }
        QCOMPARE(probe_statements, 1);
        if (conn_->sql().statements_travel())
            QVERIFY2(columns_probed > 1, qPrintable(sent.join(QLatin1Char('\n'))));
        else
            QVERIFY2(columns_probed == 1, qPrintable(sent.join(QLatin1Char('\n'))));
    }
};

KAVON_DB_TEST_MAIN(tst_usage_first_use)
#include "tst_usage_first_use.moc"
