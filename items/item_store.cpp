/*
 * Describes the item table to the general register store as data plus three hooks, and answers two
 * small lookups. On a save the check hook tidies the row in place and may refuse it, while the
 * other hooks keep an item's pictures in step with its code. edited_columns serves both the
 * declaration and the check, so the two agree on what the screen writes. The declaration is built
 * at the first item_register call and then shared, holding nothing of a session.
 */
#include "items/item_store.h"

#include "database/routines/tables_status.h"
#include "database/store/attachment_store.h"
#include "items/item_texts.h"
#include "items/item_values.h"
#include "services/data/persian_date.h"

namespace kavon::items {

namespace {

const QString number = QStringLiteral("number");
const QString name = QStringLiteral("name");
const QString pictures = QStringLiteral("pictures");
constexpr int picture_kind = 40;

store::attachment_owner picture_owner(const store::register_store& s, const QString& code)
{
    // The code is part of the owner, so pictures do not follow an item by themselves when its code
    // changes; the rekeyed and after hooks below see to that.
    return {s.who().company, picture_kind, 0, code};
}

// The boxes' values as stored, then the checks a store cannot declare (in
// their order: code, name, main unit, the two factors).
std::optional<store::save_outcome> checked(store::register_store& s, const store::declared_row* stored,
                                           store::declared_row& row)
{
    // A new item holds the columns the screen edits; the balances and
    // prices other modules keep start as declared.
    if (!stored)
        for (const QString& c : QStringList(row.columns()))
            if (!edited_columns().contains(c, Qt::CaseInsensitive) && c != s.decl().company_column)
                row.remove(c);
    // Trimming comes before the required checks, so a code of blanks becomes empty and is refused.
    // The row is altered in place, even when a later check refuses it.
    row.set(number, row.text(number).trimmed());
    row.set(name, cleaned_text(row.text(name)));
    if (row.contains(QStringLiteral("iran_code")))
        row.set(QStringLiteral("iran_code"), cleaned_text(row.text(QStringLiteral("iran_code"))));
    // name1 is among edited_columns, so a save stores it as empty text, whatever the row brought.
    row.set(QStringLiteral("name1"), QString());
    // A new item ignores any date in the row. A stored one keeps the date it carries, with an
    // empty date brought to the one form empty_date_text.
    if (!stored)
        row.set(QStringLiteral("date"), s.who().today.isEmpty() ? server_date_time(s.conn()).left(10) : s.who().today);
    else if (is_empty_date_text(row.text(QStringLiteral("date"))))
        row.set(QStringLiteral("date"), empty_date_text);
    if (row.text(number).isEmpty())
        return store::save_outcome::refused(texts::code_missing, QStringLiteral("mnumber"));
    if (row.text(name).isEmpty())
        return store::save_outcome::refused(texts::name_missing, QStringLiteral("mname"));
    if (row.text(QStringLiteral("unit")).trimmed().isEmpty())
        return store::save_outcome::refused(texts::unit_missing, QStringLiteral("munit"));
    // A factor equal to largest_factor passes. The second argument is "m" plus the column, here
    // "mzarib1" or "mzarib2", in the pattern of "mnumber" above.
    for (const char* factor : {"zarib1", "zarib2"})
        if (row.value(QLatin1String(factor)).toDouble() > largest_factor)
            return store::save_outcome::refused(texts::factor_too_large, QStringLiteral("m") + QLatin1String(factor));
    return std::nullopt;
}

store::register_decl declared()
{
    store::register_decl d;
    d.table = QStringLiteral("stock_part");
    d.key_columns = {number};
    d.owned = edited_columns();
    d.unique = {{{number}, texts::code_taken, QStringLiteral("mnumber"), false},
                {{name}, texts::name_taken, QStringLiteral("mname")}};

    store::child_decl places;
    places.name = place_lines;
    places.table = QStringLiteral("stock_part_place");
    places.link = {QStringLiteral("part")};
    places.columns = {QStringLiteral("stock"), QStringLiteral("vorood"), QStringLiteral("room"), QStringLiteral("ghafas"),
                      QStringLiteral("radif")};
    // A line with room "3" and no warehouse is kept, its stock stored as "0"; show_lines passes
    // that code on as it is and blanks a "0" in the other place columns.
    places.skip_blank = false;
    places.blank_as = {{QStringLiteral("stock"), QStringLiteral("0")}};
    places.sorted = false;
    // Fills stock_name by looking stock up among the serial values of stock_stock and taking name:
    // a line with stock 5 shows the name of the warehouse whose serial is 5. stock_name is not in
    // places.columns, so it is shown and not stored.
    places.shown = {{QStringLiteral("stock_name"), QStringLiteral("stock"), QStringLiteral("stock_stock"),
                     QStringLiteral("serial"), name}};
    store::child_decl similar;
    similar.name = substitute_lines;
    similar.table = QStringLiteral("stock_part_similar");
    similar.link = {QStringLiteral("part")};
    similar.columns = {QStringLiteral("part_similar")};
    similar.shown = {{name, QStringLiteral("part_similar"), QStringLiteral("stock_part"), number, name}};
    store::child_decl attributes;
    attributes.name = attribute_lines;
    attributes.table = QStringLiteral("stock_part_shakhes");
    attributes.link = {QStringLiteral("part")};
    attributes.columns = {QStringLiteral("shakhes"), QStringLiteral("description")};
    attributes.needed = {QStringLiteral("shakhes")};
    attributes.sorted = false;
    d.children = {places, similar, attributes};

    store::usage_decl used{QStringLiteral("item"), number, {number, name}, texts::used_question};
    used.ask_always = true;
    d.usage = used;
    d.log_save = texts::log_save;
    d.log_remove = texts::log_remove;
    d.log_module = companies::module_log::stock;
    d.stamps = {int(routines::status_table::stock_part)};

    d.hooks.check = [](store::register_store& s, const store::declared_row* stored, store::declared_row& row,
                       const store::answers&) { return checked(s, stored, row); };
    // Changing code "A1" to "A2" finds the pictures under "A1" and moves them to "A2"; the row
    // already holds the new code, so the old one must come from old_key.
    d.hooks.rekeyed = [](store::register_store& s, const QVariant& old_key, const store::declared_row& row) {
        store::move_attachments(s.conn(), pictures, picture_owner(s, old_key.toString()), row.text(number));
    };
    d.hooks.after = [](store::register_store& s, const store::declared_row& row, bool removed) {
        // This hook is told of saves as well as removals; without the test a plain save would
        // delete the item's pictures.
        if (removed)
            store::remove_attachments(s.conn(), pictures, picture_owner(s, row.text(number)));
    };
    return d;
}

} // namespace

std::shared_ptr<const store::register_decl> item_register()
{
    // Keep calls out of other files' static initialisers: the declaration copies the strings at
    // the top of this file, which might not be built by then.
    static const auto decl = std::make_shared<const store::register_decl>(declared());
    return decl;
}

const QStringList& edited_columns()
{
    // A column left out here is removed from a new item's row by checked, so a new box on the
    // screen needs its column added.
    static const QStringList c{
        QStringLiteral("number"),       QStringLiteral("name"),           QStringLiteral("name1"),
        QStringLiteral("name_latin"),   QStringLiteral("number_latin"),   QStringLiteral("iran_code"),
        QStringLiteral("nagash"),       QStringLiteral("tabag"),          QStringLiteral("band"),
        QStringLiteral("band1"),        QStringLiteral("band2"),          QStringLiteral("country"),
        QStringLiteral("unit"),         QStringLiteral("unit1"),          QStringLiteral("unit2"),
        QStringLiteral("zarib1"),       QStringLiteral("zarib2"),         QStringLiteral("fanni"),
        QStringLiteral("barcode"),      QStringLiteral("date"),           QStringLiteral("standard"),
        QStringLiteral("price"),        QStringLiteral("attach"),         QStringLiteral("min_inv"),
        QStringLiteral("max_inv"),      QStringLiteral("limit_inv"),      QStringLiteral("order_inv"),
        QStringLiteral("active"),       QStringLiteral("khadamat"),       QStringLiteral("arzesh"),
        QStringLiteral("arzesh_number"), QStringLiteral("active_product"), QStringLiteral("active_stock"),
        QStringLiteral("active_amval"), QStringLiteral("active_kharid"),  QStringLiteral("active_sale"),
        QStringLiteral("active_mavad"), QStringLiteral("gardesh"),        QStringLiteral("standard_ezo"),
        QStringLiteral("structure")};
    return c;
}

std::optional<QString> find_item(const store::register_store& items, const QString& column, const QString& text)
{
    static const QStringList allowed{QStringLiteral("number"), QStringLiteral("number_latin"),
                                     QStringLiteral("iran_code"), QStringLiteral("barcode")};
    // The column becomes a name in the query rather than a bound value, so it is held to this
    // list; another name, even one differing in letter case, gives nullopt without a query.
    if (!allowed.contains(column))
        return std::nullopt;
    // Several items can share a barcode: with items "100" and "205" both carrying it, the answer
    // is "205".
    const std::optional<QVariant> key = items.query().equal(column, text).last(number).navigated_key();
    return key ? std::optional<QString>(key->toString()) : std::nullopt;
}

QString shown_date(const QVariant& stored)
{
    const QString t = stored.toString();
    return is_blank_date(t) ? empty_date_text : t;
}

} // namespace kavon::items
