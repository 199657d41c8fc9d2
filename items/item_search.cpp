/*
 * Builds one query over the item table from whatever search fields are filled, and separately
 * stores a chosen list of codes as a numbered set. A search runs from search_items into
 * item_query, which starts with the company and adds conditions for the filled fields, then back
 * to read the result columns. Building can itself read the database: a filled attribute pair is
 * looked up at once. make_item_set shares no state with the search and takes its codes as plain
 * text.
 */
#include "items/item_search.h"

#include "database/store/checked_insert.h"
#include "database/store/logged_write.h"

#include "database/connection.h"
#include "database/dialect.h"
#include "items/item_texts.h"
#include "items/item_values.h"
#include "services/data/persian_date.h"

namespace kavon::items {

namespace {

using store::declared_query;

// Both bounds of a range, as whole numbers; nullopt when either is blank.
void range(declared_query& q, const QString& column, const QString& from, const QString& to)
{
    // A half-filled range is dropped whole: from "10" with an empty upper bound adds no condition,
    // rather than an open-ended one. The return also keeps the dereferences below from reading an
    // empty optional.
    const std::optional<double> low = leading_number(from);
    const std::optional<double> high = leading_number(to);
    if (from.trimmed().isEmpty() || to.trimmed().isEmpty() || !low || !high)
        return;
    q.range(column, *low, *high);
}

void ticked(declared_query& q, bool on, const char* column, int value = 1)
{
    // An unticked box adds nothing, so it means "either", not "flag is off"; asking for a cleared
    // flag takes value 0, as the inactive box does.
    if (on)
        q.equal(QString::fromLatin1(column), value);
}

} // namespace

const QStringList& result_columns()
{
    static const QStringList c{QStringLiteral("order_inv"), QStringLiteral("limit_inv"), QStringLiteral("max_inv"),
                               QStringLiteral("min_inv"),   QStringLiteral("price"),     QStringLiteral("standard"),
                               QStringLiteral("fanni"),     QStringLiteral("name_latin"), QStringLiteral("barcode"),
                               QStringLiteral("country"),   QStringLiteral("band"),      QStringLiteral("tabag"),
                               QStringLiteral("unit"),      QStringLiteral("name"),      QStringLiteral("number"),
                               QStringLiteral("iran_code")};
    return c;
}

declared_query item_query(connection& conn, short company, const item_filter& f)
{
    declared_query q(conn, QStringLiteral("stock_part"));
    q.equal(QStringLiteral("company"), company);
    const QString code = f.number.trimmed();
    // A code without wildcards is that code alone, found by its index.
    if (!code.isEmpty() && code != QLatin1String("%")) {
        // For "12%4" the pattern is joined by a range from "12" to "12" plus U+FFFF; the pattern
        // still decides, the range just cuts down the codes to look at. A leading wildcard, as in
        // "%12", leaves no prefix and so no range.
        if (code.contains(QLatin1Char('%')) || code.contains(QLatin1Char('_'))) {
            q.matches(QStringLiteral("number"), code);
            // The text before the first wildcard narrows the codes to a
            // range of the code's index (codes compare bytewise).
            const qsizetype wild = std::min(code.indexOf(QLatin1Char('%')) < 0 ? code.size() : code.indexOf(QLatin1Char('%')),
                                            code.indexOf(QLatin1Char('_')) < 0 ? code.size() : code.indexOf(QLatin1Char('_')));
            if (wild > 0)
                q.range(QStringLiteral("number"), code.left(wild), code.left(wild) + QChar(0xFFFF));
        }
        else
            q.equal(QStringLiteral("number"), code);
    }
    q.contains(QStringLiteral("name"), f.name.trimmed());
    // The emptiness test below matters because equal takes empty text as a real condition, as
    // without_identifier uses it further down: an unfilled box would ask for items whose column is
    // empty.
    const std::pair<const char*, const QString*> equal[] = {
        {"tabag", &f.tabag}, {"band", &f.band}, {"band1", &f.band1}, {"band2", &f.band2}, {"unit", &f.unit},
        {"fanni", &f.fanni}, {"country", &f.country}};
    for (const auto& [column, text] : equal)
        if (!text->trimmed().isEmpty())
            q.equal(QString::fromLatin1(column), text->trimmed());
    range(q, QStringLiteral("standard"), f.standard_from, f.standard_to);
    range(q, QStringLiteral("price"), f.price_from, f.price_to);
    if (!f.barcode.trimmed().isEmpty())
        q.equal(QStringLiteral("barcode"), f.barcode.trimmed());
    range(q, QStringLiteral("min_inv"), f.min_from, f.min_to);
    range(q, QStringLiteral("max_inv"), f.max_from, f.max_to);
    range(q, QStringLiteral("limit_inv"), f.limit_from, f.limit_to);
    range(q, QStringLiteral("order_inv"), f.order_from, f.order_to);
    ticked(q, f.mavad, "active_mavad");
    ticked(q, f.sale, "active_sale");
    ticked(q, f.kharid, "active_kharid");
    ticked(q, f.amval, "active_amval");
    ticked(q, f.stock, "active_stock");
    ticked(q, f.product, "active_product");
    ticked(q, f.active, "active");
    ticked(q, f.inactive, "active", 0);
    ticked(q, f.services, "khadamat");
    q.matches(QStringLiteral("number_latin"), f.number_latin.trimmed());
    q.contains(QStringLiteral("name_latin"), f.name_latin.trimmed());
    ticked(q, f.no_tax, "arzesh");
    // Unlike the number ranges, each date bound works alone; the null QVariant leaves the other
    // side open.
    if (!f.date_from.trimmed().isEmpty() && !is_empty_date_text(f.date_from))
        q.range(QStringLiteral("date"), f.date_from, QVariant());
    if (!f.date_to.trimmed().isEmpty() && !is_empty_date_text(f.date_to))
        q.range(QStringLiteral("date"), QVariant(), f.date_to);
    if (!f.attribute.trimmed().isEmpty() && !f.attribute_value.trimmed().isEmpty()) {
        declared_query a(conn, QStringLiteral("stock_part_shakhes"));
        a.equal(QStringLiteral("company"), company)
            .equal(QStringLiteral("shakhes"), f.attribute.trimmed())
            .equal(QStringLiteral("description"), f.attribute_value.trimmed());
        QVariantList codes;
        const routines::record_set parts = a.select({QStringLiteral("part")}).rows();
        for (const QVariantList& r : parts.rows())
            codes << r[0];
        // Called even when no code was found; skipping it then would list items as if no attribute
        // had been asked for.
        q.in_list(QStringLiteral("number"), codes);
    }
    if (f.with_identifier)
        q.not_equal(QStringLiteral("iran_code"), QString());
    if (f.without_identifier)
        q.equal(QStringLiteral("iran_code"), QString());
    if (!f.iran_code.isEmpty())
        q.equal(QStringLiteral("iran_code"), f.iran_code);
    q.order_by(QStringLiteral("number"));
    return q;
}

routines::record_set search_items(connection& conn, short company, const item_filter& filter)
{
    return item_query(conn, company, filter).select(result_columns()).rows();
}

qint64 make_item_set(connection& conn, short company, const QStringList& codes)
{
    if (codes.isEmpty())
        return 0;
    store::login who;
    who.conn = &conn;
    who.company = company;
    // The lock name carries the company, so sets of company 3 use "store:stock_part_mix:3" and do
    // not wait for another company's. The number must be read inside: two stations reading the
    // same maximum would otherwise store two sets under one number.
    return store::logged_write<qint64>(who, QStringLiteral("store:stock_part_mix:%1").arg(company), [&](connection& c) {
        // MAX over no rows is null and converts to 0, so a company's first set is 1; after set 7
        // comes 8.
        const qint64 set =
            c.scalar(QStringLiteral("SELECT MAX(serial) FROM stock_part_mix WHERE company = ?"), {company}).toLongLong() + 1;
        // Each item still stands, under the lock a change of its code holds.
        std::vector<QVariantList> rows;
        int radif = 0;
        for (const QString& code : codes)
            rows.push_back({set, texts::set_name, code.trimmed(), company, ++radif});
        // The names follow the order of the values in each row above; change one and the other
        // must change with it. A code given twice makes two rows, with different radif.
        store::insert_checked(c, QStringLiteral("stock_part_mix"),
                              {QStringLiteral("serial"), QStringLiteral("name"), QStringLiteral("part"),
                               QStringLiteral("company"), QStringLiteral("radif")},
                              rows);
        return set;
    });
}

} // namespace kavon::items
