// A date column as a register writes it, on the engine under test: the
// empty date keeps its mask, a typed date and a date with its year left
// blank are stored as the box gave them, on the record and on its lines,
// though the register trims its other texts; a column of month-end keys
// takes Esfand 30 of every year where any other date column takes only a
// day of the calendar.
#include <QtTest>

#include "database/connection.h"
#include "database/schema.h"
#include "database/store/register_store.h"
#include "database/store/typed_value.h"
#include "tests/support/store_login.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::store;

namespace {

QString l(const char* text) { return QString::fromLatin1(text); }

// A plain register over the contract tables that trims its texts and
// declares no column as written untrimmed.
register_decl trimming()
{
    register_decl d;
    d.table = l("gharar_sanad");
    d.key_columns = {l("serial")};
    d.columns = {l("serial"), l("number"), l("date"), l("date_begin"), l("date_end")};
    d.number = {l("serial")};
    child_decl schedule;
    schedule.name = l("schedule");
    schedule.table = l("gharar_sanad_money");
    schedule.link = {l("serial")};
    schedule.columns = {l("date"), l("money"), l("attach")};
    schedule.sorted = false;
    d.children = {schedule};
    return d;
}

} // namespace

class tst_register_dates : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    test::tables_fixture fixture_;

    QString one(const QString& sql) { return conn_->scalar(sql).toString(); }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {l("gharar_sanad"), l("gharar_sanad_money")});
    }

    void init() { fixture_.wipe(); }

    void kept_as_given_data()
    {
        QTest::addColumn<QString>("date");
        QTest::newRow("empty") << "    /  /  ";
        QTest::newRow("typed") << "1403/02/05";
        QTest::newRow("year left blank") << "    /05/20";
        QTest::newRow("year left blank, Esfand 30") << "    /12/30";
    }
    void kept_as_given()
    {
        QFETCH(QString, date);
        const register_decl d = trimming();
        register_store s(d, test::store_login(*conn_));
        declared_record r;
        r.row = {{l("number"), l(" C-1 ")}, {l("date"), date}, {l("date_begin"), date}, {l("date_end"), date}};
        r.lines.insert(l("schedule"), {{{l("date"), date}, {l("money"), qlonglong(1000)}, {l("attach"), l(" first ")}}});
        const save_outcome out = s.save(r, nullptr);
        QVERIFY2(out.ok(), qPrintable(out.message));
        QCOMPARE(one(l("SELECT date || '|' || date_begin || '|' || date_end FROM gharar_sanad")),
                 QStringList(3, date).join(u'|'));
        QCOMPARE(one(l("SELECT date FROM gharar_sanad_money")), date);
        // Its other texts are still trimmed.
        QCOMPARE(one(l("SELECT number FROM gharar_sanad")), l("C-1"));
        QCOMPARE(one(l("SELECT attach FROM gharar_sanad_money")), l("first"));
        // Read back, saved unchanged, still the same.
        const std::optional<declared_record> loaded = s.load(qint64(1));
        QVERIFY(loaded);
        QCOMPARE(loaded->row.text(l("date_begin")), date);
        QVERIFY(s.save(*loaded, &*loaded).ok());
        QCOMPARE(one(l("SELECT date_begin FROM gharar_sanad")), date);
        QCOMPARE(one(l("SELECT date FROM gharar_sanad_money")), date);
    }

    // Only a column declared for the runs' month-end keys takes Esfand 30
    // of a common year; no column takes a day no month has.
    void month_end_keys_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("taken");
        QTest::newRow("run row, Esfand 30 of 1405") << "amval_asset" << "date" << "1405/12/30" << true;
        QTest::newRow("run row, Esfand 30 of 1403") << "amval_asset" << "date" << "1403/12/30" << true;
        QTest::newRow("run row, Mehr 30") << "amval_asset" << "date" << "1405/07/30" << true;
        QTest::newRow("run row, Esfand 31") << "amval_asset" << "date" << "1405/12/31" << false;
        QTest::newRow("run row, Mehr 31") << "amval_asset" << "date" << "1405/07/31" << false;
        QTest::newRow("scrap date, Esfand 30 of 1405") << "amval_sanad" << "asghat_date" << "1405/12/30" << true;
        QTest::newRow("sale date, Esfand 30 of 1405") << "amval_sanad" << "sale_date" << "1405/12/30" << false;
        QTest::newRow("contract start, Esfand 30 of 1405") << "gharar_sanad" << "date_begin" << "1405/12/30" << false;
        QTest::newRow("contract start, Esfand 30 of 1403") << "gharar_sanad" << "date_begin" << "1403/12/30" << true;
        QTest::newRow("year left blank, month 13") << "gharar_sanad" << "date_begin" << "    /13/01" << false;
        QTest::newRow("year left blank, Mehr 31") << "gharar_sanad" << "date_begin" << "    /07/31" << false;
        QTest::newRow("day left blank") << "gharar_sanad" << "date_begin" << "1403/05/  " << false;
    }
    void month_end_keys()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, date);
        QFETCH(bool, taken);
        const column_def* c = schema::year().table(table).column(column);
        QVERIFY(c && c->date);
        QCOMPARE(value_fault_of(*c, date) == value_fault::none, taken);
    }
};

KAVON_DB_TEST_MAIN(tst_register_dates)
#include "tst_register_dates.moc"
