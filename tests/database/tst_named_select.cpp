// A read whose rows come back by name: a table's declared columns taken
// whole (some left out, under a prefix), further items under their own
// names, a name looked up by its code in the row's company.
#include <QtTest>

#include "database/connection.h"
#include "database/schema.h"
#include "database/store/named_select.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::store;

namespace {

const name_source centres{QStringLiteral("center"), QStringLiteral("center_name"), QStringLiteral("center_code")};

std::vector<QVariantMap> request_lines(connection& conn)
{
    return named_select(QStringLiteral("stock_request_radif r"))
        .columns_of(QStringLiteral("r"), QStringLiteral("stock_request_radif"), {QStringLiteral("dish_serial")},
                    QStringLiteral("l."))
        .item(QStringLiteral("l.gharar"), QStringLiteral("r.description"))
        .name_by_code(QStringLiteral("center_name"), centres, QStringLiteral("r"), QStringLiteral("center"))
        .rows(conn, QStringLiteral("WHERE r.company = ? ORDER BY r.radif"), {1});
}

} // namespace

class tst_named_select : public QObject {
    Q_OBJECT

private slots:
    // Each test on the two tables alone, empty.
    void init()
    {
        if (!conn_) {
            conn_ = test::fresh_database();
            test::create_tables(*conn_, {QStringLiteral("stock_request_radif"), QStringLiteral("center")});
        }
        conn_->exec(QStringLiteral("DELETE FROM stock_request_radif"));
        conn_->exec(QStringLiteral("DELETE FROM center"));
    }

    // Every declared column but those left out, under the prefix in lower
    // case, in the statement's order; a later item of the same name wins.
    void columns_come_back_by_name()
    {
        test::put_row(*conn_, QStringLiteral("stock_request_radif"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), 7}, {QStringLiteral("radif"), 2},
                       {QStringLiteral("part"), QStringLiteral("P2")}, {QStringLiteral("description"), QStringLiteral("دوم")},
                       {QStringLiteral("gharar"), QStringLiteral("G")}});
        test::put_row(*conn_, QStringLiteral("stock_request_radif"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), 7}, {QStringLiteral("radif"), 1},
                       {QStringLiteral("part"), QStringLiteral("P1")}});
        test::put_row(*conn_, QStringLiteral("stock_request_radif"),
                      {{QStringLiteral("company"), 2}, {QStringLiteral("serial"), 7}, {QStringLiteral("radif"), 1}});
        const auto rows = request_lines(*conn_);
        QCOMPARE(int(rows.size()), 2);
        QStringList expected;
        for (const QString& c : schema::year().table(QStringLiteral("stock_request_radif")).column_names({QStringLiteral("dish_serial")}))
            expected << QStringLiteral("l.") + c;
        expected << QStringLiteral("center_name");
        expected.sort();
        QCOMPARE(rows[1].keys(), expected);
        QCOMPARE(rows[0].value(QStringLiteral("l.part")).toString().trimmed(), QStringLiteral("P1"));
        QCOMPARE(rows[1].value(QStringLiteral("l.serial")).toInt(), 7);
        QCOMPARE(rows[1].value(QStringLiteral("l.gharar")).toString().trimmed(), QStringLiteral("دوم"));

        const QVariantMap line = named_part(rows[1], QStringLiteral("l."));
        QCOMPARE(line.size(), expected.size() - 1);
        QCOMPARE(line.value(QStringLiteral("radif")).toInt(), 2);
        QVERIFY(!line.contains(QStringLiteral("center_name")));
    }

    // A code names the least of the names its company's rows give it, its
    // trailing blanks left out; no row of the company: NULL.
    void a_code_is_named_in_its_company_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");   // the name found; none: NULL
        const char* const cases[][3] = {{"one row", "C2", "تنها"},
                                        {"two rows: the least", "C1", "الف"},
                                        {"trailing blanks", "C2  ", "تنها"},
                                        {"another company's", "C3", ""},
                                        {"unknown", "C9", ""}};
        for (const auto& c : cases)
            QTest::newRow(c[0]) << QString::fromUtf8(c[1]) << QString::fromUtf8(c[2]);
    }

    void a_code_is_named_in_its_company()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        const auto centre = [this](int company, const char* c, const QString& n) {
            test::put_row(*conn_, QStringLiteral("center"),
                          {{QStringLiteral("company"), company}, {QStringLiteral("center_code"), QString::fromLatin1(c)},
                           {QStringLiteral("center_name"), n}});
        };
        centre(1, "C1", QStringLiteral("ب"));
        centre(1, "C1", QStringLiteral("الف"));
        centre(1, "C2", QStringLiteral("تنها"));
        centre(2, "C3", QStringLiteral("ديگر"));
        test::put_row(*conn_, QStringLiteral("stock_request_radif"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("radif"), 1}, {QStringLiteral("center"), code}});
        const auto rows = request_lines(*conn_);
        QCOMPARE(int(rows.size()), 1);
        const QVariant found = rows[0].value(QStringLiteral("center_name"));
        QCOMPARE(found.isNull(), name.isEmpty());
        QCOMPARE(found.toString().trimmed(), name);
    }

private:
    std::unique_ptr<connection> conn_;
};

KAVON_DB_TEST_MAIN(tst_named_select)
#include "tst_named_select.moc"
