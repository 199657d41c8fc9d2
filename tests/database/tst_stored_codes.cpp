// A code a register stores (a person, a centre, a project, an item, a
// warehouse, an asset label) while another station changes it: the save
// and the change never interleave. A change that lands first leaves the
// save refused with nothing stored; a save that lands first is found by
// the change, which moves it along or keeps the code in use.
#include <QTest>

#include "assets/asset_label_change.h"
#include "assets/depreciation/production_records.h"
#include "centres/centre_kind.h"
#include "centres/centre_register.h"
#include "centres/code_tools.h"
#include "contracts/contract_register.h"
#include "database/connection.h"
#include "database/store/register_store.h"
#include "database/store/store_texts.h"
#include "database/store/usage_registry.h"
#include "items/item_store.h"
#include "items/warehouse_store.h"
#include "parties/person_renaming.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/second_station.h"
#include "tests/support/store_login.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"
#include "tests/support/test_main.h"

using namespace kavon;
using store::declared_record;
using store::declared_row;
using store::save_outcome;

namespace {

const companies::log_actor actor{7, QStringLiteral("tester"), 1};

// One register saving a new record that names a code, and one change of
// that code on another station.
struct race_case {
    std::function<save_outcome(connection&)> save;
    // The change; its refusal, empty when done.
    std::function<QString(connection&)> change;
    // What the saved record names.
    QString named;
    // A save after the change: its refusal and focus (an empty refusal: the
    // code still stands and the save is kept).
    QString refusal;
    QString focus;
    // What the record names when the save lands first.
    QString moved_to;
};

declared_record contract()
{
    declared_record r;
    r.row = {{"number", QStringLiteral("ق-1")}, {"date", QStringLiteral("1403/02/01")},
             {"date_begin", QStringLiteral("1403/02/05")}, {"date_end", QStringLiteral("1403/12/29")},
             {"person", QStringLiteral("10000")}, {"money", qlonglong(5000000)}, {"no", QStringLiteral("فروش")},
             {"situation", QStringLiteral("در حال اجرا")}, {"dollar", QStringLiteral("0")}, {"no_dollar", QString()},
             {"dollar_change", qlonglong(0)}, {"rasmi", 1}, {"mozoh", QStringLiteral("تامين")},
             {"center", QStringLiteral("011")}, {"projeh", QStringLiteral("011")}};
    r.lines[contracts::contract_lines::goods] = {declared_row{{"part", QStringLiteral("101")}, {"quantity", 2.5},
                                                              {"fee", qlonglong(1000)}, {"amount", qlonglong(2500)},
                                                              {"explain", QString()}}};
    return r;
}

save_outcome save_contract(connection& conn)
{
    return store::register_store(*contracts::contract_register(), test::store_login(conn)).save(contract(), nullptr);
}

save_outcome save_item_with_place(connection& conn)
{
    declared_record r;
    r.row = {{"number", QStringLiteral("201")}, {"name", QStringLiteral("مهره")}, {"unit", QStringLiteral("عدد")}};
    r.lines[items::place_lines] = {declared_row{{"stock", QStringLiteral("001")}, {"vorood", QString()},
                                                {"room", QString()}, {"ghafas", QString()}, {"radif", QString()}}};
    return store::register_store(*items::item_register(), test::store_login(conn)).save(r, nullptr);
}

save_outcome save_production(connection& conn)
{
    declared_record r;
    r.row = {{"serial", 0}, {"label", QStringLiteral("10")}, {"attach", QString()}};
    for (int m = 1; m <= 12; ++m)
        r.row.set(QStringLiteral("month%1").arg(m), m == 7 ? QVariant(qlonglong(5)) : QVariant(QString()));
    return store::register_store(*assets::production_register(), test::store_login(conn)).save(r, nullptr);
}

// A register's record given another code: the loaded record saved under
// `to`, a used one kept as it is (the in-use question agreed).
QString recode(connection& conn, const std::shared_ptr<const store::register_decl>& decl, const QString& from,
               const QString& column, const QString& to)
{
    store::register_store s(*decl, test::store_login(conn));
    const std::optional<declared_record> loaded = s.load(from);
    if (!loaded)
        return QStringLiteral("no record ") + from;
    declared_record r = *loaded;
    r.row.set(column, to);
    const save_outcome out = s.save(r, &*loaded, {store::register_store::in_use_answer});
    return out.ok() ? QString() : out.message;
}

race_case case_named(const QString& name)
{
    const QString invalid = store::texts::invalid_value;
    if (name == QLatin1String("contract person"))
        return {save_contract,
                [](connection& c) { return parties::change_person_code(c, 1, "10000", "10001", actor).message; },
                QStringLiteral("SELECT person FROM gharar_sanad"), invalid, QStringLiteral("person"),
                QStringLiteral("10001")};
    if (name == QLatin1String("contract centre"))
        return {save_contract,
                [](connection& c) {
                    return recode(c, centres::centre_register(centres::centre()), "011", "center_code", "033");
                },
                QStringLiteral("SELECT center FROM gharar_sanad"), invalid, QStringLiteral("center"),
                QStringLiteral("011")};
    if (name == QLatin1String("contract centre replaced"))
        return {save_contract,
                [](connection& c) { return centres::change_code(c, centres::centre(), 1, "011", "022", actor).message; },
                QStringLiteral("SELECT center FROM gharar_sanad"), QString(), QString(), QStringLiteral("022")};
    if (name == QLatin1String("contract project"))
        return {save_contract,
                [](connection& c) {
                    return recode(c, centres::centre_register(centres::project()), "011", "projeh_code", "033");
                },
                QStringLiteral("SELECT projeh FROM gharar_sanad"), invalid, QStringLiteral("projeh"),
                QStringLiteral("011")};
    // The contract's own check of its lines reads the items under the
    // item register's lock and says so in its words.
    if (name == QLatin1String("contract line item"))
        return {save_contract, [](connection& c) { return recode(c, items::item_register(), "101", "number", "105"); },
                QStringLiteral("SELECT part FROM gharar_sanad_part"),
                contracts::contract_texts::line_head + QStringLiteral("1\r") + contracts::contract_texts::line_tail,
                QString(), QStringLiteral("101")};
    if (name == QLatin1String("item place warehouse"))
        return {save_item_with_place,
                [](connection& c) { return recode(c, items::warehouse_register(), "001", "serial", "005"); },
                QStringLiteral("SELECT stock FROM stock_part_place WHERE part = '201'"), invalid, items::place_lines,
                QStringLiteral("001")};
    // The production record's own check reads the card under the label
    // change's lock and says so in its words.
    return {save_production,
            [](connection& c) {
                const auto refused = assets::change_label(test::store_login(c), "10", "30");
                return refused ? refused->message : QString();
            },
            QStringLiteral("SELECT label FROM amval_machine"), assets::production_texts::label_unknown,
            QStringLiteral("label_name"), QStringLiteral("30")};
}

} // namespace

class tst_stored_codes : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    test::tables_fixture fixture_;

    QStringList rows(const QString& sql) { return test::joined_rows(*conn_, sql); }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        QStringList tables{"file_setup",  "tables_status", "carbar_control", "data_public",  "pictures",
                           "file_sanad_save", "center",    "projeh",         "stock_part",   "stock_stock",
                           "stock_setup", "stock_carbar_control", "list_group", "hasab_hasab", "amval_sanad",
                           "amval_machine", "amval_carbar_control", "gharar_sanad", "gharar_sanad_part",
                           "gharar_sanad_money", "gharar_sanad_kasr", "gharar_sanad_save", "gharar_setup",
                           "gharar_carbar_control", "kavon_auto_arja", "Kavon_inbox", "stock_part_place",
                           "stock_part_similar", "stock_part_shakhes", "stock_part_mix"};
        for (const char* domain : {"person", "centre", "project", "item", "warehouse", "asset_label", "contract"}) {
            const store::usage_registry& d = store::usage_registry::domain(QString::fromLatin1(domain));
            for (const store::usage_place& p : d.places())
                for (const QString& t : {p.table, p.detail_table})
                    if (!t.isEmpty() && !tables.contains(t, Qt::CaseInsensitive))
                        tables << t;
            for (const store::rewrite_place& p : d.rewrites())
                if (!tables.contains(p.table, Qt::CaseInsensitive))
                    tables << p.table;
        }
        fixture_.create(*conn_, tables);
    }

    void init()
    {
        fixture_.wipe();
        test::put_row(*conn_, "file_setup", {{"company", 1}, {"serial_width", 5}});
        test::put_row(*conn_, "file_person",
                      {{"company", 1}, {"serial", "10000"}, {"no_person", 1}, {"name", "علي"}, {"family", "رضايي"}});
        for (const char* code : {"011", "022"})
            test::put_row(*conn_, "center", {{"company", 1}, {"center_code", code}, {"center_name", QStringLiteral("مركز ") + code}});
        test::put_row(*conn_, "projeh", {{"company", 1}, {"projeh_code", "011"}, {"projeh_name", "پروژه"}});
        test::put_row(*conn_, "stock_part", {{"company", 1}, {"number", "101"}, {"name", "پيچ"}, {"unit", "عدد"}});
        test::put_row(*conn_, "stock_stock", {{"company", 1}, {"serial", "001"}, {"name", "اصلي"}, {"calculate", "FIFO"}});
        test::put_row(*conn_, "amval_sanad",
                      {{"company", 1}, {"label", "10"}, {"label_name", "دستگاه"}, {"ravash", "توليد"}});
    }

    void races_data()
    {
        QTest::addColumn<QString>("register_code");
        QTest::addColumn<bool>("change_first");
        for (const char* c : {"contract person", "contract centre", "contract centre replaced", "contract project",
                              "contract line item", "item place warehouse", "production record asset label"})
            for (const bool change_first : {true, false})
                QTest::addRow("%s, %s", c, change_first ? "change first" : "save first") << QString::fromLatin1(c) << change_first;
    }

    // The second station starts while the first holds its transaction:
    // it waits on the lock the first holds, then meets what the first did.
    void races()
    {
        QFETCH(QString, register_code);
        QFETCH(bool, change_first);
        const race_case c = case_named(register_code);
        save_outcome saved;
        QString changed = QStringLiteral("not run");
        QString failure;
        const auto save = [&](connection& conn) { saved = c.save(conn); };
        const auto change = [&](connection& conn) { changed = c.change(conn); };
        if (change_first)
            QVERIFY(test::while_first_holds(*conn_, failure, [&] { change(*conn_); }, save));
        else
            QVERIFY(test::while_first_holds(*conn_, failure, [&] { save(*conn_); }, change));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(changed.isEmpty(), qPrintable(changed));
        if (!change_first) {
            QVERIFY2(saved.ok(), qPrintable(saved.message));
            QCOMPARE(rows(c.named), QStringList{c.moved_to});
        } else if (c.refusal.isEmpty()) {
            // The old code still stands (another took its uses): kept.
            QVERIFY2(saved.ok(), qPrintable(saved.message));
            QCOMPARE(rows(c.named), QStringList{QStringLiteral("011")});
        } else {
            QVERIFY(!saved.ok());
            QCOMPARE(saved.message, c.refusal);
            QCOMPARE(saved.focus, c.focus);
            QCOMPARE(rows(c.named), QStringList{});
        }
    }

    // A code that never stood, blank, or only zeros: a blank names none; a
    // code no record holds is refused, whichever caller writes.
    void codes_that_never_stood_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("kept");
        QTest::newRow("centre blank") << "center" << "" << true;
        QTest::newRow("centre zeros") << "center" << "000" << true;
        QTest::newRow("centre held") << "center" << " 022 " << true;
        QTest::newRow("centre unknown") << "center" << "099" << false;
        QTest::newRow("project unknown") << "projeh" << "5" << false;
        QTest::newRow("person unknown") << "person" << "10002" << false;
    }
    void codes_that_never_stood()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(bool, kept);
        declared_record r = contract();
        r.row.set(column, value);
        const save_outcome out =
            store::register_store(*contracts::contract_register(), test::store_login(*conn_)).save(r, nullptr);
        if (kept) {
            QVERIFY2(out.ok(), qPrintable(out.message));
            QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM gharar_sanad")), QStringList{"1"});
        } else {
            QCOMPARE(out.message, store::texts::invalid_value);
            QCOMPARE(out.focus, column);
            QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM gharar_sanad")), QStringList{"0"});
        }
    }

    // An edit that leaves a code the record already holds passes, even
    // when that code no longer stands; one that names a new one is checked.
    void held_codes_pass()
    {
        store::register_store s(*contracts::contract_register(), test::store_login(*conn_));
        const save_outcome first = s.save(contract(), nullptr);
        QVERIFY2(first.ok(), qPrintable(first.message));
        conn_->exec(QStringLiteral("DELETE FROM projeh"));
        std::optional<declared_record> loaded = s.load(first.key);
        QVERIFY(loaded);
        declared_record edited = *loaded;
        edited.row.set(QStringLiteral("mozoh"), QStringLiteral("تازه"));
        const save_outcome kept = s.save(edited, &*loaded);
        QVERIFY2(kept.ok(), qPrintable(kept.message));
        loaded = s.load(first.key);
        edited = *loaded;
        edited.row.set(QStringLiteral("center"), QStringLiteral("099"));
        const save_outcome refused = s.save(edited, &*loaded);
        QCOMPARE(refused.message, store::texts::invalid_value);
        QCOMPARE(rows(QStringLiteral("SELECT center, mozoh FROM gharar_sanad")), QStringList{QStringLiteral("011|تازه")});
    }
};

KAVON_DB_TEST_MAIN(tst_stored_codes)
#include "tst_stored_codes.moc"
