// A code a writer stores (a person, a centre, a project, an item, a
// warehouse, an asset label) while another station changes it: the write
// and the change never interleave, whichever writer of the usage place
// writes (a register's save, a day book's set of lines, a voucher's
// posting, a caller's number, a list replaced whole, a document's lines
// rewritten, an import). A change that lands first leaves the write
// refused with nothing stored; a write that lands first is found by the
// change, which moves it along or keeps the code in use.
#include <QRegularExpression>
#include <QTest>

#include "assets/asset_label_change.h"
#include "assets/depreciation/voucher_posting.h"
#include "assets/depreciation/production_records.h"
#include "centres/centre_kind.h"
#include "centres/centre_register.h"
#include "centres/code_tools.h"
#include "contracts/contract_register.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "database/schema.h"
#include "database/store/stored_codes.h"
#include "database/store/replace_rows.h"
#include "database/store/register_store.h"
#include "database/store/store_texts.h"
#include "database/store/typed_value.h"
#include "desk/caller_log.h"
#include "desk/day_book.h"
#include "database/store/usage_registry.h"
#include "items/item_search.h"
#include "items/item_store.h"
#include "items/warehouse_store.h"
#include "parties/person_exchange.h"
#include "parties/person_register.h"
#include "parties/person_renaming.h"
#include "tests/support/code_changes.h"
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

save_outcome save_item_with_place(connection& conn, const QString& stock = QStringLiteral("001"))
{
    declared_record r;
    r.row = {{"number", QStringLiteral("201")}, {"name", QStringLiteral("مهره")}, {"unit", QStringLiteral("عدد")}};
    r.lines[items::place_lines] = {declared_row{{"stock", stock}, {"vorood", QString()},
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

// A save that refused for a value, as the register's save says it.
save_outcome refused_value(const std::function<void()>& write)
{
    try {
        write();
    } catch (const db_error& e) {
        if (e.number() != refused_value_error)
            throw;
        return save_outcome::refused(store::texts::invalid_value);
    }
    return save_outcome::done();
}

// The secretary's day: one line naming person 10000 or project 011.
save_outcome save_day(connection& conn, const QString& person, const QString& project)
{
    desk::day_book_store book(test::store_login(conn), desk::day_book_kinds().front());
    desk::day_entries day{QStringLiteral("1403/02/01"), {}, {}};
    return book.save(day, {desk::day_line{QStringLiteral("علي رضايي"), QStringLiteral("10:00"), QStringLiteral("تماس"),
                                          project, QString(), person, {}}});
}

// A voucher of two lines, the debit naming centre 011 (account 810) or
// project 011 (account 820).
save_outcome post_voucher(connection& conn, bool centre)
{
    const auto line = [](const char* general, qint64 debit, qint64 credit) {
        assets::voucher_line l = assets::blank_voucher_line();
        assets::set_account(l, QString::fromLatin1(general) + QStringLiteral("1001"), 3);
        l[assets::voucher_cell::desc] = QStringLiteral("استهلاك");
        l[assets::voucher_cell::debit] = QString::number(debit);
        l[assets::voucher_cell::credit] = QString::number(credit);
        return l;
    };
    assets::voucher_line debit = line(centre ? "810" : "820", 500, 0);
    debit[centre ? assets::voucher_cell::center : assets::voucher_cell::projeh] = QStringLiteral("011");
    const assets::posting_result r = assets::post_voucher(test::store_login(conn), {debit, line("110", 0, 500)},
                                                          assets::read_ledger_setup(conn, 1));
    return r.posted ? save_outcome::done() : save_outcome::refused(r.message);
}

// A list of persons replaced whole, as the secretariat's correspondents are.
save_outcome replace_persons(connection& conn)
{
    store::row_set set;
    set.table = QStringLiteral("kavon_person");
    set.scope = {{QStringLiteral("no_person"), 1}};
    set.columns = {QStringLiteral("person"), QStringLiteral("person_name")};
    return store::replace_rows(test::store_login(conn), set, {{QStringLiteral("10000"), QString()}});
}

// A request's lines rewritten in place, as an approval writes them.
save_outcome rewrite_request_lines(connection& conn)
{
    return refused_value([&] {
        transaction tx(conn);
        store::rewrite_lines(conn, QStringLiteral("stock_request_radif"),
                             {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), 1}}, QStringLiteral("radif"),
                             {QStringLiteral("part")}, {{1, QStringLiteral("101")}});
        tx.commit();
    });
}

// A person imported with a good linked to item 101.
save_outcome import_person(connection& conn)
{
    parties::person_set set;
    for (int i = 0; i < parties::exchange::file_count; ++i) {
        set.files[size_t(i)].columns = {parties::exchange::code_columns[i]};
        set.files[size_t(i)].code_at = 0;
    }
    set.files[0].columns << QStringLiteral("no_person") << QStringLiteral("name") << QStringLiteral("family");
    set.files[0].rows = {{QStringLiteral("20000"), 1, QStringLiteral("حسن"), QStringLiteral("كريمي")}};
    set.files[2].columns << QStringLiteral("part");
    set.files[2].rows = {{QStringLiteral("20000"), QStringLiteral("101")}};
    const parties::import_result r = parties::import_persons(test::store_login(conn), set, parties::import_mode::add_new);
    return r.done ? save_outcome::done() : save_outcome::refused(r.message);
}

// The races, a writer and a kind of code each.
const std::vector<const char*>& race_rows()
{
    static const std::vector<const char*> rows{
        "contract person", "contract centre", "contract centre replaced", "contract project", "contract line item",
        "item place warehouse", "production record asset label", "day book person", "day book project",
        "voucher centre", "voucher project", "caller number person", "list replaced person", "lines rewritten item",
        "item set item", "import item"};
    return rows;
}

// The code columns this program's writers store, each with the race of
// its writer and kind of code (a register's save stands for every register
// over the store, its own race for each kind).
struct written_place {
    const char* table;
    const char* column;
    const char* race;
};
const std::vector<written_place>& written_places()
{
    static const std::vector<written_place> places{
        {"gharar_sanad", "person", "contract person"},
        {"gharar_sanad", "center", "contract centre"},
        {"gharar_sanad", "projeh", "contract project"},
        {"gharar_sanad_part", "part", "contract line item"},
        {"stock_part_place", "stock", "item place warehouse"},
        {"amval_machine", "label", "production record asset label"},
        {"monshi_rozaneh", "person", "day book person"},
        {"monshi_rozaneh", "projeh", "day book project"},
        {"hasab_sanad_radif", "center", "voucher centre"},
        {"hasab_sanad_radif", "projeh", "voucher project"},
        {"file_person_tel", "serial", "caller number person"},
        {"kavon_person", "person", "list replaced person"},
        {"stock_request_radif", "part", "lines rewritten item"},
        {"file_person_part", "part", "import item"},
        {"stock_part_mix", "part", "item set item"},
        // The other registers' saves: one path over the store for every
        // register, raced above for each kind of code.
        {"gharar_sanad_part", "part", "contract line item"},
        {"kavon_sanad", "center", "contract centre"},
        {"kavon_sanad", "projeh", "contract project"},
        {"kavon_sanad", "gir", "contract person"},
        {"kavon_sanad", "faras", "contract person"},
        {"file_person", "person_sale", "contract person"},
        {"file_collection", "person", "contract person"},
        {"center_collection", "center", "contract centre"},
        {"projeh_collection", "projeh", "contract project"},
        {"amval_sanad", "center", "contract centre"},
        {"amval_sanad", "projeh", "contract project"},
        {"amval_sanad", "part", "contract line item"},
        {"amval_sanad", "stock", "item place warehouse"},
        {"amval_situation", "center", "contract centre"},
        {"amval_situation", "projeh", "contract project"},
        {"amval_situation", "stock", "item place warehouse"},
        {"amval_situation", "label", "production record asset label"},
        {"amval_asset", "center", "contract centre"},
        {"amval_asset", "projeh", "contract project"},
        {"amval_asset", "label", "production record asset label"},
        {"amval_asset", "stock", "item place warehouse"},
        {"amval_shakhas", "label", "production record asset label"},
        {"amval_tamir", "label", "production record asset label"},
        {"stock_part_similar", "part_similar", "contract line item"},
        {"kharid_request_radif", "center", "contract centre"},
        {"kharid_request_radif", "projeh", "contract project"},
        {"kharid_request_radif", "part", "contract line item"},
        {"kharid_request_person", "person", "contract person"},
        {"stock_request_radif", "center", "contract centre"},
        {"stock_request_radif", "projeh", "contract project"},
        {"stock_request_person", "person", "contract person"},
    };
    return places;
}

// The code columns no writer of this program stores a code of another
// register in: those only the sibling programs write, those this program
// writes only blank (the day book's centre, a logged call's person), and
// those of the owner's own records, written with them under the owner's
// lock (a person's phones, members, goods and attributes, a picture's
// owner, an item's own code beside its similar ones).
const QStringList& unwritten_places()
{
    static const QStringList places = [] {
        QStringList out{"monshi_rozaneh.center", "telephone.person", "file_person_member.serial",
                        "file_person_part.serial", "file_shakhes.person", "pictures.person", "stock_part_similar.part"};
        for (const char* table :
             {"hasab_hasab", "hasab_saham", "hasab_saham_projeh", "hasab_sanad_daily_radif", "hasab_sanad_month_radif",
              "bojeh_takhsis", "bojeh_takhsis_edit", "bojeh_stock", "nagad_sanad", "nagad_sanad_radif", "nagad_ruved",
              "nagad_tankhah", "stock_book", "stock_book_radif", "stock_movagat",
              "stock_movagat_radif", "stock_to_stock", "stock_to_stock_radif", "stock_request", "stock_product_generate",
              "stock_gardan", "sale_book", "sale_book_radif", "sale_request", "sale_request_radif", "kharid_request",
              "person_person", "sale_price", "sale_takhfif", "sale_mavad", "sale_porsant", "sale_porsant_radif",
              "sale_porsant2", "sale_visitor", "sale_agent", "sale_masir", "sale_control_center", "sale_control_bazar",
              "sale_control_atabar", "sale_pas_request", "sale_pas_doreh", "sale_pas_barg", "center_list_tolid"})
            out << QStringLiteral("%1.*").arg(QLatin1String(table));
        for (const char* prefix : {"tolid_", "person_"})
            out << QStringLiteral("%1*").arg(QLatin1String(prefix));
        return out;
    }();
    return places;
}

// Whether `place` (table.column) is among the unwritten ones.
bool unwritten(const QString& place)
{
    for (const QString& p : unwritten_places())
        if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(p)).match(place).hasMatch())
            return true;
    return false;
}

QString change_person(connection& c) { return parties::change_person_code(c, 1, "10000", "10001", actor).message; }

// A register's record given another code on its own screen.
QString recode(connection& conn, const std::shared_ptr<const store::register_decl>& decl, const QString& from,
               const QString& column, const QString& to)
{
    return test::recode_record(conn, decl, from, column, to);
}

// The domain of the code each race's writer names.
QString domain_of_race(const QString& race)
{
    static const std::vector<std::pair<const char*, const char*>> of{
        {"person", "person"}, {"centre", "centre"}, {"project", "project"}, {"item", "item"},
        {"warehouse", "warehouse"}, {"asset label", "asset_label"}};
    for (const auto& [word, domain] : of)
        if (race.endsWith(QLatin1String(word)) || race.contains(QLatin1String(word) + QStringLiteral(" replaced")))
            return QString::fromLatin1(domain);
    return {};
}

// Every way a code of a domain changes besides the race's own: the
// register's own save after its use check (recoded), the code-change tool
// (changed), another station's deletion (deleted); each the code the
// races' writers name.
struct change_way {
    const char* name;
    std::function<QString(connection&)> change;
};
std::vector<change_way> ways_of(const QString& domain)
{
    const auto recoded = [](std::shared_ptr<const store::register_decl> decl, const char* from, const char* column,
                            const char* to) {
        return change_way{"recoded", [=](connection& c) { return recode(c, decl, from, column, to); }};
    };
    const auto deleted = [](std::shared_ptr<const store::register_decl> decl, const char* code) {
        return change_way{"deleted", [=](connection& c) { return test::delete_record(c, decl, code); }};
    };
    if (domain == QLatin1String("centre") || domain == QLatin1String("project")) {
        std::vector<change_way> out;
        for (const test::code_change& c :
             test::centre_changes(domain == QLatin1String("centre") ? centres::centre() : centres::project()))
            out.push_back({c.name, c.change});
        return out;
    }
    if (domain == QLatin1String("person"))
        return {change_way{"changed", [](connection& c) {
                               return parties::change_person_code(c, 1, "10000", "10001", actor).message;
                           }},
                deleted(parties::person_register(parties::person_kind::natural), "10000")};
    if (domain == QLatin1String("item"))
        return {recoded(items::item_register(), "101", "number", "105"), deleted(items::item_register(), "101")};
    if (domain == QLatin1String("warehouse"))
        return {recoded(items::warehouse_register(), "001", "serial", "005"),
                deleted(items::warehouse_register(), "001")};
    return {change_way{"changed", [](connection& c) {
        const auto refused = assets::change_label(test::store_login(c), "10", "30");
        return refused ? refused->message : QString();
    }}};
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
        return {[](connection& c) { return save_item_with_place(c); },
                [](connection& c) { return recode(c, items::warehouse_register(), "001", "serial", "005"); },
                QStringLiteral("SELECT stock FROM stock_part_place WHERE part = '201'"), invalid, items::place_lines,
                QStringLiteral("001")};
    const auto recode_project = [](connection& c) {
        return recode(c, centres::centre_register(centres::project()), "011", "projeh_code", "033");
    };
    const auto recode_centre = [](connection& c) {
        return recode(c, centres::centre_register(centres::centre()), "011", "center_code", "033");
    };
    const auto recode_item = [](connection& c) { return recode(c, items::item_register(), "101", "number", "105"); };
    if (name == QLatin1String("day book person"))
        return {[](connection& c) { return save_day(c, "10000", {}); }, change_person,
                QStringLiteral("SELECT person FROM monshi_rozaneh"), invalid, QStringLiteral("person"),
                QStringLiteral("10001")};
    if (name == QLatin1String("day book project"))
        return {[](connection& c) { return save_day(c, {}, "011"); },
                [](connection& c) { return centres::change_code(c, centres::project(), 1, "011", "022", actor).message; },
                QStringLiteral("SELECT projeh FROM monshi_rozaneh"), QString(), QString(), QStringLiteral("022")};
    // The voucher's own checks read the chart under the code's lock and
    // say so in their words.
    if (name == QLatin1String("voucher centre"))
        return {[](connection& c) { return post_voucher(c, true); }, recode_centre,
                QStringLiteral("SELECT center FROM hasab_sanad_radif WHERE center <> ''"),
                assets::posting_texts::line_check_texts().at(15), QString(), QStringLiteral("011")};
    if (name == QLatin1String("voucher project"))
        return {[](connection& c) { return post_voucher(c, false); }, recode_project,
                QStringLiteral("SELECT projeh FROM hasab_sanad_radif WHERE projeh <> ''"),
                assets::posting_texts::line_check_texts().at(16), QString(), QStringLiteral("011")};
    if (name == QLatin1String("caller number person"))
        return {[](connection& c) { return desk::add_caller_number(test::store_login(c), "10000", "02188776655"); },
                change_person, QStringLiteral("SELECT serial FROM file_person_tel"), desk::caller_texts::not_picked,
                QString(), QStringLiteral("10001")};
    if (name == QLatin1String("list replaced person"))
        return {replace_persons, change_person, QStringLiteral("SELECT person FROM kavon_person"), invalid,
                QStringLiteral("person"), QStringLiteral("10001")};
    if (name == QLatin1String("lines rewritten item"))
        return {rewrite_request_lines, recode_item, QStringLiteral("SELECT part FROM stock_request_radif"), invalid,
                QString(), QStringLiteral("101")};
    if (name == QLatin1String("item set item"))
        return {[](connection& c) { return refused_value([&] { items::make_item_set(c, 1, {"101"}); }); }, recode_item,
                QStringLiteral("SELECT part FROM stock_part_mix"), invalid, QString(), QStringLiteral("101")};
    if (name == QLatin1String("import item"))
        return {import_person, recode_item, QStringLiteral("SELECT part FROM file_person_part"),
                parties::exchange_texts::item_missing + QStringLiteral("101"), QString(), QStringLiteral("101")};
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
                           "stock_part_similar", "stock_part_shakhes", "stock_part_mix", "hasab_setup",
                           "hasab_sanad", "hasab_sanad_save", "file_person_member", "file_person_part",
                           "file_person_tel", "file_shakhes", "monshi_rozaneh", "kavon_person"};
        fixture_.create(*conn_, test::usage_tables({"person", "centre", "project", "item", "warehouse", "asset_label",
                                                    "contract"},
                                                   tables));
    }

    void init()
    {
        fixture_.wipe();
        test::put_row(*conn_, "file_setup", {{"company", 1}, {"serial_width", 5}});
        test::put_row(*conn_, "file_person",
                      {{"company", 1}, {"serial", "10000"}, {"no_person", 1}, {"name", "علي"}, {"family", "رضايي"}});
        for (const char* code : {"011", "022"})
            test::put_row(*conn_, "center", {{"company", 1}, {"center_code", code}, {"center_name", QStringLiteral("مركز ") + code}});
        for (const char* code : {"011", "022"})
            test::put_row(*conn_, "projeh", {{"company", 1}, {"projeh_code", code}, {"projeh_name", QStringLiteral("پروژه ") + code}});
        test::put_row(*conn_, "stock_part", {{"company", 1}, {"number", "101"}, {"name", "پيچ"}, {"unit", "عدد"}});
        test::put_row(*conn_, "stock_stock", {{"company", 1}, {"serial", "001"}, {"name", "اصلي"}, {"calculate", "FIFO"}});
        test::put_row(*conn_, "amval_sanad",
                      {{"company", 1}, {"label", "10"}, {"label_name", "دستگاه"}, {"ravash", "توليد"}});
        // The chart a voucher is posted on: an expense that asks for a
        // centre, one that asks for a project, the asset account.
        test::ledger_rows::setup(*conn_, 1, {{"col_width", 3}, {"first_sanad", 1001}});
        for (const char* general : {"110", "810", "820"})
            test::ledger_rows::account(*conn_, 1, 3, QLatin1String(general), QString(), QString(), "كل");
        const QString yes = QStringLiteral("باشد"), no = QStringLiteral("نباشد");
        for (const auto& [general, centre, project] :
             {std::tuple{"110", no, no}, std::tuple{"810", yes, QString()}, std::tuple{"820", QString(), yes}})
            test::ledger_rows::account(*conn_, 1, 4, QLatin1String(general), QStringLiteral("1001"), QString(), "حساب",
                                       {{"center", centre}, {"projeh", project}, {"gharar", no}, {"taf_ok", 0}});
    }

    void races_data()
    {
        QTest::addColumn<QString>("register_code");
        QTest::addColumn<bool>("change_first");
        QTest::addColumn<QString>("way");
        for (const char* c : race_rows())
            for (const bool change_first : {true, false})
                QTest::addRow("%s, %s", c, change_first ? "change first" : "save first")
                    << QString::fromLatin1(c) << change_first << QString();
        // Every writer's race again for every way its code's owner changes
        // it (the writers of every written column, every_written_place_has
        // _its_races), whichever comes first.
        for (const char* c : race_rows()) {
            const QString race = QString::fromLatin1(c);
            if (race.endsWith(QLatin1String(" replaced")))
                continue;
            for (const change_way& w : ways_of(domain_of_race(race)))
                for (const bool change_first : {true, false})
                    QTest::addRow("%s, %s, %s", c, w.name, change_first ? "change first" : "save first")
                        << race << change_first << QString::fromLatin1(w.name);
        }
    }

    // The second station starts while the first holds its transaction:
    // it waits on the lock the first holds, then meets what the first did.
    void races()
    {
        QFETCH(QString, register_code);
        QFETCH(bool, change_first);
        QFETCH(QString, way);
        race_case c = case_named(register_code);
        const store::usage_registry& domain = store::usage_registry::domain(domain_of_race(register_code));
        if (!way.isEmpty())
            for (const change_way& w : ways_of(domain.name()))
                if (way == QLatin1String(w.name))
                    c.change = w.change;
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
        // Whatever came first, no code the write stored stands alone: its
        // owner's register holds every one.
        for (const QString& named : rows(c.named))
            QVERIFY2(rows(QStringLiteral("SELECT count(*) FROM %1 WHERE company = 1 AND %2 = '%3'")
                              .arg(domain.owner_table(), domain.owner_column(), named))
                         == QStringList{QStringLiteral("1")},
                     qPrintable(QStringLiteral("%1 names %2, which its owner no longer holds").arg(c.named, named)));
        if (!way.isEmpty() && c.refusal.isEmpty()) {
            // The race's own change left the code standing; gone, a day's
            // line naming it is refused on its project.
            c.refusal = store::texts::invalid_value;
            c.focus = QStringLiteral("projeh");
        }
        if (!way.isEmpty()) {
            // Another way: a save after it is refused as the race's own
            // change-first save is when the code is gone, kept when the
            // code stands; a save before it is kept, the change finding it
            // (refused, or the code kept or moved along).
            const bool gone = rows(QStringLiteral("SELECT count(*) FROM %1 WHERE company = 1 AND %2 = '%3'")
                                       .arg(domain.owner_table(), domain.owner_column(),
                                            domain.name() == QLatin1String("centre") || domain.name() == QLatin1String("project") ? "011"
                                            : domain.name() == QLatin1String("person") ? "10000"
                                            : domain.name() == QLatin1String("item")   ? "101"
                                            : domain.name() == QLatin1String("warehouse") ? "001" : "10"))
                              == QStringList{QStringLiteral("0")};
            if (!change_first || !gone || c.refusal.isEmpty()) {
                QVERIFY2(saved.ok(), qPrintable(saved.message));
                QCOMPARE(rows(c.named).size(), 1);
            } else {
                QVERIFY(!saved.ok());
                QCOMPARE(saved.message, c.refusal);
                QCOMPARE(saved.focus, c.focus);
                QCOMPARE(rows(c.named), QStringList{});
            }
            return;
        }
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

    // Every column where a writer of this program stores a code of another
    // register, as the usage registry names them (store::code_columns over
    // every declared table), has its writers' rows in the races above, one
    // a kind of code; any other such column is one only the sibling
    // programs write. A new usage place fails here until it is placed.
    void every_written_place_has_its_races()
    {
        QStringList races;
        for (const auto& [table, column, race] : written_places())
            races << QStringLiteral("%1.%2").arg(QLatin1String(table), QLatin1String(column));
        QStringList unplaced, placed_twice;
        for (const table_def& t : schema::year().tables())
            for (const store::code_column& c : store::code_columns(t.name)) {
                const QString place = (t.name + u'.' + c.column).toLower();
                const bool written = races.contains(place, Qt::CaseInsensitive);
                const bool sibling = unwritten(place);
                if (written == sibling)
                    (written ? placed_twice : unplaced) << place;
            }
        for (const QString& place : unplaced)
            qInfo().noquote() << "unplaced:" << place;
        QVERIFY2(unplaced.isEmpty(), qPrintable(QStringLiteral("unplaced: ") + unplaced.join(u' ')));
        QVERIFY2(placed_twice.isEmpty(), qPrintable(QStringLiteral("twice: ") + placed_twice.join(u' ')));
        // Each writer's row names a race this test runs.
        QStringList rows;
        for (const char* c : race_rows())
            rows << QString::fromLatin1(c);
        for (const auto& [table, column, race] : written_places())
            QVERIFY2(rows.contains(QString::fromLatin1(race)), race);
    }

    // The class of code columns, generated from the schema: every column
    // store::code_columns finds is a usage place of its domain, so the use
    // check finds it, and, where the domain's code change moves codes, a
    // place that change moves; or it stands below with its reason. Every
    // column this program writes is reached both ways.
    void every_code_column_is_reached()
    {
        // Reached by the code change only: the sibling programs' tables
        // whose use check, as they define it, does not look at them.
        const QStringList moved_only{
            "monshi_rozaneh.center", "hasab_sanad_daily_radif.*", "hasab_sanad_month_radif.*", "hasab_saham_projeh.*",
            "hasab_saham.*", "nagad_tankhah.*", "nagad_ruved.*", "nagad_sanad_radif.*", "stock_to_stock_radif.*",
            "stock_request_radif.*", "stock_product_generate.*", "sale_control_center.*", "sale_request.*",
            "tolid_*", "person_*", "center_list_tolid.*", "sale_book.*", "sale_pas_barg.*", "sale_porsant2.*",
            "sale_control_bazar.*", "sale_control_atabar.*", "sale_masir.*", "sale_takhfif.*", "sale_price.*",
            "sale_pas_request.*", "sale_pas_doreh.*", "stock_request.*", "stock_book.*", "stock_movagat.*",
            "stock_to_stock.*", "kharid_request.*", "hasab_hasab.*", "telephone.*", "nagad_sanad.*"};
        // Columns of the owner's own records, written with them under the
        // owner's lock, and those no code change moves.
        const QStringList own_records{"amval_asset.label", "amval_situation.label", "amval_shakhas.label",
                                      "file_person_tel.serial", "file_person_member.serial", "file_person_part.serial",
                                      "file_shakhes.person", "pictures.person", "stock_part_similar.part"};
        const auto matches = [](const QStringList& list, const QString& place) {
            return std::any_of(list.begin(), list.end(), [&](const QString& p) {
                return QRegularExpression(QRegularExpression::wildcardToRegularExpression(p)).match(place).hasMatch();
            });
        };
        QStringList written;
        for (const auto& [table, column, race] : written_places())
            written << QStringLiteral("%1.%2").arg(QLatin1String(table), QLatin1String(column));
        int columns = 0, reached = 0, moved = 0, own = 0;
        QSet<QString> tables;
        QStringList unreached;
        for (const table_def& t : schema::year().tables())
            for (const store::code_column& c : store::code_columns(t.name)) {
                ++columns;
                tables.insert(t.name.toLower());
                const QString place = (t.name + u'.' + c.column).toLower();
                const auto here = [&](const QString& table, const QString& column, const QStringList& more = {}) {
                    return table.compare(t.name, Qt::CaseInsensitive) == 0
                        && (column.compare(c.column, Qt::CaseInsensitive) == 0 || more.contains(c.column, Qt::CaseInsensitive));
                };
                bool used = false, rewritten = c.domain->rewrites().empty() && c.domain->rewrite_lock().isEmpty();
                for (const QString& name : store::usage_registry::domains()) {
                    const store::usage_registry& d = store::usage_registry::domain(name);
                    if (d.owner_table() != c.domain->owner_table())
                        continue;
                    for (const store::usage_place& p : d.places())
                        used = used || here(p.table, p.column, p.more_columns);
                    for (const store::rewrite_place& p : d.rewrites())
                        rewritten = rewritten || here(p.table, p.column);
                }
                if (used && rewritten)
                    ++reached;
                else if (!written.contains(place, Qt::CaseInsensitive) && matches(moved_only, place) && rewritten)
                    ++moved;
                else if (matches(own_records, place))
                    ++own;
                else
                    unreached << QStringLiteral("%1 (%2%3)").arg(place, used ? "used" : "not used", rewritten ? ", moved" : ", not moved");
            }
        qInfo().noquote() << QStringLiteral("code columns %1 in %2 tables: %3 usage places the change reaches, %4 moved "
                                            "only, %5 of the owners' own records")
                                 .arg(columns).arg(tables.size()).arg(reached).arg(moved).arg(own);
        QVERIFY2(unreached.isEmpty(), qPrintable(unreached.join(u'\n')));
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

    // A value of only zeros names no code where the register holds no code
    // of only zeros (a line's blank is stored as "0"); where it holds one
    // (a warehouse "000"), such a value is a code that must stand.
    void codes_of_only_zeros_data()
    {
        QTest::addColumn<bool>("zero_warehouse");
        QTest::addColumn<QString>("stock");
        QTest::addColumn<bool>("kept");
        QTest::newRow("none held, zeros") << false << "00" << true;
        QTest::newRow("none held, blank") << false << "" << true;
        QTest::newRow("held, the same") << true << "000" << true;
        QTest::newRow("held, another") << true << "00" << false;
        QTest::newRow("held, blank") << true << "" << true;
    }
    void codes_of_only_zeros()
    {
        QFETCH(bool, zero_warehouse);
        QFETCH(QString, stock);
        QFETCH(bool, kept);
        if (zero_warehouse)
            test::put_row(*conn_, "stock_stock", {{"company", 1}, {"serial", "000"}, {"name", "صفر"}, {"calculate", "FIFO"}});
        const save_outcome out = save_item_with_place(*conn_, stock);
        QCOMPARE(out.ok(), kept);
        QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM stock_part_place")), QStringList{kept ? "1" : "0"});
        if (!kept) {
            QCOMPARE(out.message, store::texts::invalid_value);
            QCOMPARE(out.focus, items::place_lines);
            QCOMPARE(out.column, QStringLiteral("stock"));
            QCOMPARE(out.value, stock);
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
