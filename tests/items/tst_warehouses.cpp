/*
 * Runs the warehouse register against a real test database and checks both what it returns and
 * what ends up in the tables. Qt Test calls init() before each test function and each data row, so
 * every case starts from wiped tables holding one warehouse, stored as 007, and one account, 1101.
 * The table-driven checks save new warehouses, while in_place_update() takes the seeded row
 * through renumbering, a conflicting change, use by other tables and removal. Its steps build on
 * each other and can't be reordered.
 */
#include <QtTest>

#include "database/connection.h"
#include "database/store/usage_registry.h"
#include "items/item_texts.h"
#include "items/warehouse_store.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::items;

namespace {

const companies::log_actor actor{1, QStringLiteral("مدير"), 1};

// The in-use check reads whatever tables the registry lists for warehouses, so those are created
// beside the fixed four. stock_to_stock and stock_book, filled further down, are not named here
// and have to come from the registry. The contains() test keeps a table with several usage places
// from being listed twice.
QStringList tables()
{
    QStringList t{QStringLiteral("stock_stock"), QStringLiteral("stock_carbar_control"), QStringLiteral("tables_status"),
                  QStringLiteral("hasab_hasab")};
    for (const store::usage_place& p : store::usage_registry::domain(QStringLiteral("warehouse")).places())
        if (!t.contains(p.table))
            t << p.table;
    return t;
}

using store::declared_record;
using outcome = store::save_outcome::kind;
// The answer to the in-use question.
store::answers agreed() { return {store::register_store::in_use_answer}; }

// Gives a record that saves as it stands: FIFO costing and no account. Tests overwrite single
// fields to provoke one outcome at a time.
declared_record warehouse(const QString& serial, const QString& name)
{
    declared_record r;
    r.row = {{QStringLiteral("serial"), serial}, {QStringLiteral("name"), name},
             {QStringLiteral("calculate"), QStringLiteral("FIFO")}, {QStringLiteral("calculate_sec"), QString()},
             {QStringLiteral("attach"), QString()}, {QStringLiteral("moein"), QString()},
             {QStringLiteral("taf"), QString()}};
    return r;
}

QString text(const declared_record& r, const char* column) { return r.row.text(QLatin1String(column)); }

} // namespace

// The warehouse register: padded unique codes, unique names, the account
// rule, in-place saving beside the balances, the use check.
class tst_warehouses : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn;
    // wipe() takes no connection, so create() must have run first. Being declared after conn, this
    // member is destroyed before it.
    test::tables_fixture fixture_;
    // Builds a new store per call, so what a later call sees comes from the database and not from
    // an earlier store object. It passes the raw connection pointer, so conn must be set first.
    store::register_store reg() { return store::register_store(*warehouse_register(), store::login{conn.get(), 1, actor, {}}); }
    int count(const QString& sql) { return conn->scalar(sql).toInt(); }

private slots:
    void initTestCase()
    {
        conn = test::fresh_database();
        fixture_.create(*conn, tables());
    }

    void init()
    {
        fixture_.wipe();
        // A null second argument marks a new record; edits pass the record as it was loaded.
        QCOMPARE(reg().save(warehouse(QStringLiteral("7"), QStringLiteral("مركزي")), nullptr).what, outcome::done);
        // With taf_ok at 0 this account accepts no detail, which the "55" row in checks_data()
        // relies on.
        test::put_row(*conn, QStringLiteral("hasab_hasab"),
                      {{QStringLiteral("number"), QStringLiteral("1101")}, {QStringLiteral("level_hasab"), 4},
                       {QStringLiteral("taf_ok"), 0}, {QStringLiteral("company"), 1}});
    }

    // A new warehouse's checks in their order.
    void checks_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("calculate");
        QTest::addColumn<QString>("taf");
        QTest::addColumn<QString>("message");
        QTest::newRow("no code") << " " << "x" << "FIFO" << "" << texts::stock_code_missing;
        // "0" is padded to 000, which counts as no code at all.
        QTest::newRow("code 000") << "0" << "x" << "FIFO" << "" << texts::stock_code_missing;
        QTest::newRow("no name") << "8" << " " << "FIFO" << "" << texts::stock_name_missing;
        QTest::newRow("no costing") << "8" << "x" << "" << "" << texts::costing_missing;
        // The seeded name has the Arabic kaf, this one the Persian kaf and a trailing space; the
        // two must still count as the same name.
        QTest::newRow("name taken, other case of kaf") << "8" << QString::fromUtf8("مرکزي ") << "FIFO" << "" << texts::stock_name_taken;
        QTest::newRow("account takes no detail") << "8" << "x" << "FIFO" << "55" << texts::stock_account_needs_detail;
        // "07" becomes 007, the code init() has already stored.
        QTest::newRow("code taken once padded") << "07" << "x" << "FIFO" << "" << texts::stock_code_taken;
        QTest::newRow("saved") << "8" << "x" << QString::fromUtf8("ميانگين بدون اماني") << "" << "";
    }

    void checks()
    {
        QFETCH(QString, serial);
        QFETCH(QString, name);
        QFETCH(QString, calculate);
        QFETCH(QString, taf);
        QFETCH(QString, message);
        declared_record w = warehouse(serial, name);
        w.row.set(QStringLiteral("calculate"), calculate);
        // Every row gets the account, so an empty taf shows that 1101 is accepted without a detail
        // and "55" that it is refused with one.
        w.row.set(QStringLiteral("moein"), QStringLiteral("1101"));
        w.row.set(QStringLiteral("taf"), taf);
        const store::save_outcome out = reg().save(w, nullptr);
        QCOMPARE(out.message, message);
        if (message.isEmpty())
            QCOMPARE(text(*reg().load(QStringLiteral("008")), "calculate"), calculate);
        // Two rows are the seeded warehouse plus the new one; one row proves that a rejected save
        // wrote nothing.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM stock_stock")), message.isEmpty() ? 2 : 1);
    }

    // An edit updates the row in place: the balances stay, the code may
    // change while unused; the own row counts for a changed name; another
    // station's change is noticed; a used warehouse keeps code and name.
    void in_place_update()
    {
        // Balances are set by SQL because the record built by warehouse() has no debit or credit.
        // They reveal whether a save updates the row or replaces it.
        conn->exec(QStringLiteral("UPDATE stock_stock SET debit = 500, credit = 300 WHERE serial = '007'"));
        const declared_record shown = *reg().load(QStringLiteral("007"));
        QCOMPARE(text(shown, "serial"), QStringLiteral("007"));
        // shown stays untouched as the baseline for save(), and only the copy is edited. The
        // rejected save below leaves the row as it was, so the same baseline serves again.
        declared_record edited = shown;
        edited.row.set(QStringLiteral("name"), QString::fromUtf8(" مرکزي"));   // only the kaf differs: the own row matches
        QCOMPARE(reg().save(edited, &shown).message, texts::stock_name_taken);
        edited.row.set(QStringLiteral("name"), QStringLiteral("اصلي"));
        edited.row.set(QStringLiteral("serial"), QStringLiteral("9"));
        edited.row.set(QStringLiteral("attach"), QStringLiteral("شرح"));
        QCOMPARE(reg().save(edited, &shown).what, outcome::done);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM stock_stock WHERE serial = '009' AND debit = 500 AND credit = 300")), 1);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM stock_stock WHERE debit IS NULL")), 0);
        // The log text carries the padded code 009 and the new name, not the "9" that was entered.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM stock_carbar_control WHERE amal = 'بروزآوري' AND attach = 'تعريف انبار كد 009 و نام اصلي'")), 1);

        const declared_record now = *reg().load(QStringLiteral("009"));
        // Changes the row behind the loaded record, so now no longer matches it and the save must
        // stop with changed.
        conn->exec(QStringLiteral("UPDATE stock_stock SET name = 'ديگر' WHERE serial = '009'"));
        QCOMPARE(reg().save(now, &now).what, outcome::changed);

        // Loaded again to get a baseline that includes the outside change; the stale one would be
        // turned down again.
        const declared_record used = *reg().load(QStringLiteral("009"));
        // Only the stock_d side names 009, so a match there is enough to count as use. Serial 44
        // returns in the message.
        test::put_row(*conn, QStringLiteral("stock_to_stock"),
                      {{QStringLiteral("stock_s"), QStringLiteral("001")}, {QStringLiteral("stock_d"), QStringLiteral("009")},
                       {QStringLiteral("serial"), 44}, {QStringLiteral("company"), 1}});
        QCOMPARE(*reg().use_of(QStringLiteral("009")),
                 QString::fromUtf8(" كد انبار در برگه هاي انبار به انبار داراي گردش ميباشد ... كد برگه 44"));
        declared_record renamed = used;
        renamed.row.set(QStringLiteral("serial"), QStringLiteral("010"));
        renamed.row.set(QStringLiteral("name"), QStringLiteral("تازه"));
        renamed.row.set(QStringLiteral("calculate"), QStringLiteral("LIFO"));
        // Without the answer the save only asks. The same baseline works on the next line, so
        // nothing was written in between.
        QCOMPARE(reg().save(renamed, &used).what, outcome::confirm);
        QCOMPARE(reg().save(renamed, &used, agreed()).what, outcome::done);
        // Still found under 009: the agreed save dropped the new code and name but kept the
        // costing change to LIFO.
        const declared_record back = *reg().load(QStringLiteral("009"));
        QCOMPARE(text(back, "name"), QStringLiteral("ديگر"));
        QCOMPARE(text(back, "calculate"), QStringLiteral("LIFO"));
        QCOMPARE(reg().remove(back).what, outcome::refused);
        conn->exec(QStringLiteral("DELETE FROM stock_to_stock"));
        test::put_row(*conn, QStringLiteral("stock_book"),
                      {{QStringLiteral("stock"), QStringLiteral("009")}, {QStringLiteral("no_sanad"), 5},
                       {QStringLiteral("company"), 1}});
        // The result holds an empty text here, so callers must test whether a value is present,
        // not whether the text is empty.
        QCOMPARE(*reg().use_of(QStringLiteral("009")), QString());   // used, without a text of its own
        conn->exec(QStringLiteral("DELETE FROM stock_book"));
        // back is still current, since the refused removal changed nothing. The table ends empty
        // because 009 is the seeded 007 under its new code.
        QCOMPARE(reg().remove(back).what, outcome::done);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM stock_stock")), 0);
    }
};

KAVON_DB_TEST_MAIN(tst_warehouses)
#include "tst_warehouses.moc"
