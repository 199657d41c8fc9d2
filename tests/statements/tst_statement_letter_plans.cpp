// A person's letters tab on 200,000 letters: the engine walks the kind's
// letters of the person's code in register order through an index, reading
// no letter table whole and sorting nothing, with or without a period.
#include <QtTest>

#include "database/connection.h"
#include "database/dialect.h"
#include "database/dialect_extra_plan.h"
#include "statements/statement_sources.h"
#include "tests/support/test_database.h"
#include "tests/support/test_main.h"

using namespace kavon;
using namespace kavon::statements;

namespace {

constexpr int letters_count = 200000;

} // namespace

class tst_statement_letter_plans : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, {QStringLiteral("kavon_sanad")});
        // Incoming and outgoing in turn, 100 sender and 100 receiver codes,
        // registered over the year, six in seven finalised.
        conn_->exec(QStringLiteral(
                        "INSERT INTO kavon_sanad (company, no_sanad, daftar_num, daftar_date, faras, gir, final, "
                        "final_final, batel) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                        "SELECT 1, (i - 1) % 2 + 1, (i + 1) / 2, '1403/' || CASE WHEN i <= 150003 THEN '0' ELSE '' END || ((i - 1) / 16667 + 1) || '/10', "
                        "'P' || (i % 100), 'P' || ((i + 37) % 100), CASE WHEN i % 7 = 0 THEN 0 ELSE 1 END, 0, 0 FROM n")
                        .arg(letters_count));
        conn_->sql().refresh_statistics(*conn_);
    }

    void walked_in_register_order_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        for (const int kind : {1, 2}) {
            const char* name = kind == 1 ? "incoming" : "outgoing";
            QTest::addRow("%s, the whole year", name) << kind << QStringLiteral("    /  /  ") << QStringLiteral("    /  /  ");
            QTest::addRow("%s, a season", name) << kind << QStringLiteral("1403/04/01") << QStringLiteral("1403/06/31");
        }
    }

    void walked_in_register_order()
    {
        QFETCH(int, kind);
        QFETCH(QString, from);
        QFETCH(QString, to);
        statement_inputs in;
        in.who = side::person;
        in.code = QStringLiteral("P7");
        in.from = from;
        in.to = to;
        const tab_source tab = letters(*conn_, in, kind);
        store::declared_query first_page = tab.rows;
        first_page.limit(50);
        const statement_plan plan = plan_of(*conn_, first_page.sql(), first_page.params(), {QStringLiteral("kavon_sanad")});
        QVERIFY2(plan.whole_reads.isEmpty(), qPrintable(plan.text));
        QVERIFY2(!plan.sorts, qPrintable(plan.text));
        QVERIFY(first_page.rows().size() > 0);
    }
};

KAVON_DB_TEST_MAIN(tst_statement_letter_plans)
#include "tst_statement_letter_plans.moc"
