// The company's asset accounts on the engine under test: saved whole from
// the screen's lines (a name typed as it stands, repeated codes, lines
// without a name dropped), refused whole for a named line without a code,
// an empty list still logged, another company's list kept; reloaded with
// the expense account's name looked up among the level-4 accounts.
#include <QtTest>

#include "assets/asset_accounts.h"
#include "database/connection.h"
#include "tests/support/store_login.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::assets;

class tst_asset_accounts : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    store::login who() { return test::store_login(*conn_, 1); }
    QStringList stored(short company = 1)
    {
        QStringList out;
        for (const QVariantList& r : conn_->rows(
                 QStringLiteral("SELECT name, number, moein FROM amval_moein WHERE company = ? ORDER BY name, number, moein"),
                 {company}))
            out << r.at(0).toString() + u'|' + r.at(1).toString() + u'|' + r.at(2).toString();
        return out;
    }
    int log_rows() { return conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM amval_carbar_control")).toInt(); }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, {QStringLiteral("amval_moein"), QStringLiteral("amval_carbar_control"),
                                     QStringLiteral("hasab_hasab")});
    }
    void init()
    {
        for (const char* t : {"amval_moein", "amval_carbar_control", "hasab_hasab"})
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        conn_->exec(QStringLiteral("INSERT INTO amval_moein (name, number, moein, company) VALUES ('ديگر', '9', '', 2)"));
    }

    void saves_data()
    {
        QTest::addColumn<QList<QStringList>>("lines");   // expense name, expense code, name, code
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("partial name kept, expense empty")
            << QList<QStringList>{{"", "", " مبل ", "101"}} << QStringList{"مبل|101|"};
        QTest::newRow("repeated codes")
            << QList<QStringList>{{"هزينه", "81", "الف", "101"}, {"", "", "ب", "101"}}
            << QStringList{"الف|101|81", "ب|101|"};
        QTest::newRow("expense without a name dropped")
            << QList<QStringList>{{"هزينه", "81", "", ""}, {"", "", "ج", "7"}} << QStringList{"ج|7|"};
        QTest::newRow("empty") << QList<QStringList>{} << QStringList{};
    }
    void saves()
    {
        QFETCH(QList<QStringList>, lines);
        QFETCH(QStringList, expected);
        conn_->exec(QStringLiteral("INSERT INTO amval_moein (name, number, moein, company) VALUES ('قديم', '1', '', 1)"));
        const store::save_outcome out = save_asset_accounts(who(), {lines.begin(), lines.end()});
        QVERIFY2(out.ok(), qPrintable(out.message));
        QCOMPARE(stored(), expected);
        QCOMPARE(stored(2), QStringList{"ديگر|9|"});
        QCOMPARE(conn_->rows(QStringLiteral("SELECT amal, attach, company FROM amval_carbar_control")),
                 (std::vector<QVariantList>{{QStringLiteral("بروزآوري"), asset_account_texts::log_text, 1}}));
    }

    // One named line without its code refuses the whole save.
    void named_line_without_code_refused()
    {
        conn_->exec(QStringLiteral("INSERT INTO amval_moein (name, number, moein, company) VALUES ('قديم', '1', '', 1)"));
        const store::save_outcome out =
            save_asset_accounts(who(), {{"", "", "الف", "101"}, {"", "", "ب", "  "}});
        QVERIFY(!out.ok());
        QCOMPARE(out.message, asset_account_texts::no_code);
        QCOMPARE(stored(), QStringList{"قديم|1|"});
        QCOMPARE(log_rows(), 0);
    }

    // The expense account's name is looked up among the level-4 accounts:
    // empty for a code that has none.
    void reloaded()
    {
        conn_->exec(QStringLiteral("INSERT INTO hasab_hasab (number, name, level_hasab, company) VALUES ('81', 'هزينه استهلاك', 4, 1)"));
        conn_->exec(QStringLiteral("INSERT INTO hasab_hasab (number, name, level_hasab, company) VALUES ('82', 'سطح پنج', 5, 1)"));
        QVERIFY(save_asset_accounts(who(), {{"", "81", "الف", "101"}, {"", "82", "ب", "102"}}).ok());
        std::vector<QStringList> lines = asset_account_lines(*conn_, 1);
        std::sort(lines.begin(), lines.end(), [](const QStringList& a, const QStringList& b) { return a.at(3) < b.at(3); });
        QCOMPARE(lines, (std::vector<QStringList>{{"هزينه استهلاك", "81", "الف", "101"}, {"", "82", "ب", "102"}}));
    }
};

KAVON_DB_TEST_MAIN(tst_asset_accounts)
#include "tst_asset_accounts.moc"
