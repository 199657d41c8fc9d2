#include "viewers/trade/trade_store.h"

#include <functional>

#include "database/connection.h"
#include "database/empty_date.h"
#include "database/store/named_select.h"
#include "database/store/declared_query.h"
#include "services/data/decimal.h"

namespace kavon::viewers::trade {

namespace {

// The numeric columns, read as exact decimal text.
const QStringList decimals = {QStringLiteral("quantity"), QStringLiteral("fee"), QStringLiteral("carton"),
                              QStringLiteral("dollar"), QStringLiteral("percent_add")};

QString decimal_text(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("0");
    const std::optional<decimal> d = decimal::from_variant(v);
    if (!d)
        return v.toString().trimmed();
    QString t = d->to_string();
    if (t.contains(u'.')) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    return t;
}

QString person_name_of(const QVariant& family, const QVariant& name, const QVariant& laghab)
{
    if (family.isNull() && name.isNull() && laghab.isNull())
        return {};
    return family.toString().trimmed() + u' ' + name.toString().trimmed() + u' ' + laghab.toString().trimmed();
}

// The name of the party whose name parts a row holds under `prefix`.
QString party_name(const QVariantMap& row, const QString& prefix)
{
    return person_name_of(row.value(prefix + QStringLiteral("family")), row.value(prefix + QStringLiteral("name")),
                          row.value(prefix + QStringLiteral("laghab")));
}

const QStringList party_parts = {QStringLiteral("family"), QStringLiteral("name"), QStringLiteral("laghab"), QStringLiteral("no_person")};

// The read of a document's rows, a row per line: its header's columns
// under "h.", its line's under "l.", the item's name and the buyer's (`b`)
// and the seller's (`a`) name parts.
store::named_select& with_parties(store::named_select& read)
{
    return read.item(QStringLiteral("part_name"), QStringLiteral("p.name"))
        .items_of(QStringLiteral("b"), party_parts, QStringLiteral("b."))
        .items_of(QStringLiteral("a"), party_parts, QStringLiteral("a."));
}

// The header from the first row with the two parties, and each row's line
// with its item's name; the document is found.
void fill_parties_and_lines(viewer_document& out, const std::vector<QVariantMap>& rows)
{
    const QVariantMap& first = rows.front();
    out.header.insert(store::named_part(first, QStringLiteral("h.")));
    out.header.insert(QStringLiteral("person_name"), party_name(first, QStringLiteral("b.")));
    out.header.insert(QStringLiteral("no_person"), first.value(QStringLiteral("b.no_person")));
    out.header.insert(QStringLiteral("person_sale_name"), party_name(first, QStringLiteral("a.")));
    out.header.insert(QStringLiteral("no_person_sale"), first.value(QStringLiteral("a.no_person")));
    for (const QVariantMap& r : rows) {
        kit::field_row line = store::named_part(r, QStringLiteral("l."));
        for (const QString& c : decimals)
            if (line.contains(c))
                line.insert(c, decimal_text(line.value(c)));
        line.insert(QStringLiteral("part_name"), r.value(QStringLiteral("part_name")));
        out.lines.push_back(line);
    }
    out.found = true;
    out.serial = out.key = out.header.value(QStringLiteral("serial")).toLongLong();
}

} // namespace

viewer_document sale_list_book(connection& conn, short company, const book_filter& filter)
{
    viewer_document out;
    if (filter.kinds.isEmpty())
        return out;
    store::named_select read(QStringLiteral("sale_book s "
                                            "JOIN sale_book_radif sr ON sr.company = s.company AND sr.serial = s.serial "
                                            "LEFT JOIN stock_part p ON p.company = s.company AND p.number = sr.part "
                                            "LEFT JOIN file_person b ON b.company = s.company AND b.serial = s.person "
                                            "LEFT JOIN file_person a ON a.company = s.company AND a.serial = s.person_sale "
                                            "LEFT JOIN stock_stock st ON st.company = s.company AND st.serial = s.stock "
                                            "LEFT JOIN center c ON c.company = s.company AND c.center_code = s.center"));
    // The document's centre is the sale's own (`center_sale`).
    read.columns_of(QStringLiteral("s"), QStringLiteral("sale_book"), {QStringLiteral("center")}, QStringLiteral("h."))
        .item(QStringLiteral("h.center_sale"), QStringLiteral("s.center"))
        .item(QStringLiteral("h.stock_name"), QStringLiteral("st.name"))
        .item(QStringLiteral("h.center_name"), QStringLiteral("c.center_name"))
        .columns_of(QStringLiteral("sr"), QStringLiteral("sale_book_radif"), {}, QStringLiteral("l."));
    QStringList marks;
    QVariantList params{company, filter.serial};
    for (const QVariant& k : filter.kinds) {
        marks << QStringLiteral("?");
        params << k;
    }
    QString sign;
    if (filter.quantity_sign > 0)
        sign = QStringLiteral(" AND sr.quantity > 0");
    else if (filter.quantity_sign < 0)
        sign = QStringLiteral(" AND sr.quantity < 0");
    const auto rows = with_parties(read).rows(
        conn, QStringLiteral("WHERE s.company = ? AND s.serial = ? AND s.no_sanad IN (%1)%2 ORDER BY sr.radif").arg(marks.join(QStringLiteral(", ")), sign),
        params);
    if (!rows.empty())
        fill_parties_and_lines(out, rows);
    return out;
}

viewer_document book_document(connection& conn, short company, const book_filter& filter)
{
    viewer_document doc = sale_list_book(conn, company, filter);
    if (!doc.found)
        return doc;
    const int kind = doc.header.value(QStringLiteral("no_sanad")).toInt();
    add_serial_entries(conn, company, kind, doc);
    doc.rows[QStringLiteral("additions")] = additions_of(conn, company, kind, doc.serial);
    return doc;
}

void add_serial_entries(connection& conn, short company, int no_sanad, viewer_document& doc)
{
    if (!doc.found)
        return;
    const routines::record_set rows = store::declared_query(conn, QStringLiteral("sale_book_serial"))
                                          .select({QStringLiteral("radif_sale"), QStringLiteral("part"),
                                                   QStringLiteral("serial_in"), QStringLiteral("serial_out"),
                                                   QStringLiteral("date1"), QStringLiteral("date2"),
                                                   QStringLiteral("attach"), QStringLiteral("quantity")})
                                          .equal(QStringLiteral("company"), company)
                                          .equal(QStringLiteral("no_sanad"), no_sanad)
                                          .equal(QStringLiteral("serial"), doc.serial)
                                          .order_by(QStringLiteral("radif"))
                                          .rows();
    const QStringList from = {QStringLiteral("serial_in"), QStringLiteral("serial_out"), QStringLiteral("date1"),
                              QStringLiteral("date2"), QStringLiteral("attach"), QStringLiteral("quantity")};
    const QStringList to = {QStringLiteral("serial_in"), QStringLiteral("serial_out"), QStringLiteral("date1"),
                            QStringLiteral("date2"), QStringLiteral("attach"), QStringLiteral("quantity_serial")};
    for (kit::field_row& line : doc.lines) {
        const qint64 radif = line.value(QStringLiteral("radif")).toLongLong();
        const QString part = line.value(QStringLiteral("part")).toString().trimmed();
        std::vector<QStringList> lists(from.size());
        for (int r = 0; r < rows.size(); ++r) {
            if (rows.value(r, QStringLiteral("radif_sale")).toLongLong() != radif
                || rows.value(r, QStringLiteral("part")).toString().trimmed() != part)
                continue;
            for (int c = 0; c < from.size(); ++c) {
                const QVariant v = rows.value(r, from[c]);
                lists[size_t(c)] << (c == from.size() - 1 ? v.toString().trimmed() : v.toString());
            }
        }
        for (int c = 0; c < to.size(); ++c)
            line.insert(to[c], lists[size_t(c)].join(u';'));
    }
}

std::vector<kit::field_row> additions_of(connection& conn, short company, int no_sanad, qint64 serial)
{
    // The definition's columns: its name and code as trimmed text, its
    // percentage as exact decimal text, the rest whole numbers.
    const QStringList texts = {QStringLiteral("name"), QStringLiteral("serial")};
    const QStringList numbers = {QStringLiteral("num_add"), QStringLiteral("no_add"), QStringLiteral("arzesh"),
                                 QStringLiteral("mabna"), QStringLiteral("mabna_takhfif"), QStringLiteral("takhfif")};
    std::vector<kit::field_row> out =
        store::named_select(QStringLiteral("sale_sanad_add_menus d JOIN sale_add_menus m ON m.serial = d.Serial AND m.company = d.Company"))
            .item(QStringLiteral("amount"), QStringLiteral("d.Amount"))
            .item(QStringLiteral("tik"), QStringLiteral("d.Tik"))
            .items_of(QStringLiteral("m"), texts + numbers + QStringList{QStringLiteral("percent_add")})
            .rows(conn, QStringLiteral("WHERE d.No_sanad = ? AND d.Factor = ? AND d.Company = ? ORDER BY d.Serial"),
                  {no_sanad, serial, company});
    for (kit::field_row& row : out) {
        for (const QString& c : {QStringLiteral("amount"), QStringLiteral("percent_add")})
            row.insert(c, decimal_text(row.value(c)));
        for (const QString& c : texts)
            row.insert(c, row.value(c).toString().trimmed());
        for (const QString& c : numbers + QStringList{QStringLiteral("tik")})
            row.insert(c, row.value(c).toLongLong());
    }
    return out;
}

std::map<QString, QString> person_names(connection& conn, short company, const QStringList& codes)
{
    std::map<QString, QString> out;
    QVariantList wanted;
    for (const QString& c : codes) {
        const QString t = c.trimmed();
        if (!t.isEmpty() && t != QLatin1String("0") && !wanted.contains(t))
            wanted << t;
    }
    if (wanted.isEmpty())
        return out;
    const routines::record_set rows = store::declared_query(conn, QStringLiteral("file_person"))
                                          .select({QStringLiteral("serial"), QStringLiteral("family"),
                                                   QStringLiteral("name"), QStringLiteral("laghab")})
                                          .equal(QStringLiteral("company"), company)
                                          .in_list(QStringLiteral("serial"), wanted)
                                          .rows();
    for (int r = 0; r < rows.size(); ++r)
        out[rows.value(r, QStringLiteral("serial")).toString().trimmed()] =
            person_name_of(rows.value(r, QStringLiteral("family")), rows.value(r, QStringLiteral("name")),
                           rows.value(r, QStringLiteral("laghab")));
    return out;
}

namespace {

// A request's rows, a row per line in its order: its header's declared
// columns under "h.", its line's under "l.", then what `more` adds over
// the `joins` (`r` the header, `l` the line).
std::vector<QVariantMap> read_request(connection& conn, const QString& table, const QString& joins,
                                      const std::function<store::named_select&(store::named_select&)>& more, short company,
                                      qint64 serial)
{
    store::named_select read(QStringLiteral("%1 r JOIN %1_radif l ON l.company = r.company AND l.serial = r.serial %2").arg(table, joins));
    read.columns_of(QStringLiteral("r"), table, {}, QStringLiteral("h."))
        .columns_of(QStringLiteral("l"), table + QStringLiteral("_radif"), {}, QStringLiteral("l."));
    return more(read).rows(conn, QStringLiteral("WHERE r.company = ? AND r.serial = ? ORDER BY l.radif"), {company, serial});
}

} // namespace

viewer_document customer_request_book(connection& conn, short company, qint64 serial)
{
    viewer_document out;
    const auto rows = read_request(conn, QStringLiteral("sale_request"),
                                   QStringLiteral("JOIN stock_part p ON p.company = l.company AND p.number = l.part "
                                                  "LEFT JOIN file_person b ON b.company = r.company AND b.serial = r.person "
                                                  "LEFT JOIN file_person a ON a.company = r.company AND a.serial = r.person_sale"),
                                   with_parties, company, serial);
    if (!rows.empty())
        fill_parties_and_lines(out, rows);
    return out;
}

viewer_document kharid_request_book(connection& conn, short company, qint64 serial)
{
    viewer_document out;
    const auto rows = read_request(conn, QStringLiteral("kharid_request"),
                                   QStringLiteral("LEFT JOIN stock_part p ON p.company = l.company AND p.number = l.part"),
                                   [](store::named_select& read) -> store::named_select& {
                                       return read.item(QStringLiteral("part_name"), QStringLiteral("p.name"));
                                   },
                                   company, serial);
    if (rows.empty())
        return out;
    out.header = store::named_part(rows.front(), QStringLiteral("h."));
    for (const QVariantMap& r : rows) {
        kit::field_row line = store::named_part(r, QStringLiteral("l."));
        for (auto it = line.begin(); it != line.end(); ++it)
            if (it.key().startsWith(QLatin1String("quantity")))
                it.value() = decimal_text(it.value());
        line.insert(QStringLiteral("part_name"), r.value(QStringLiteral("part_name")));
        out.lines.push_back(line);
    }
    out.found = true;
    out.serial = out.key = serial;
    return out;
}

void add_proforma_terms(connection& conn, short company, viewer_document& doc)
{
    const QStringList terms = {QStringLiteral("no_pish"),     QStringLiteral("date_pish"),  QStringLiteral("place_pish"),
                               QStringLiteral("atabar_pish"), QStringLiteral("money_pish"), QStringLiteral("haml_pish")};
    const routines::record_set rows = store::declared_query(conn, QStringLiteral("sale_pish_add"))
                                          .select(terms)
                                          .equal(QStringLiteral("serial"), doc.serial)
                                          .equal(QStringLiteral("Company"), company)
                                          .limit(1)
                                          .rows();
    for (const QString& t : terms)
        doc.header.insert(t, rows.empty() ? (t == QLatin1String("haml_pish") ? QVariant(empty_date_text)
                                                                             : QVariant(QString()))
                                          : rows.value(0, t));
}

qint64 invoice_by_factor(connection& conn, short company, const QString& factor)
{
    const QString number = factor.trimmed();
    if (number.isEmpty())
        return 0;
    const routines::record_set rows = store::declared_query(conn, QStringLiteral("sale_book"))
                                          .select({QStringLiteral("serial")})
                                          .equal(QStringLiteral("company"), company)
                                          .equal(QStringLiteral("no_sanad"), 1)
                                          .equal(QStringLiteral("factor"), number)
                                          .order_by(QStringLiteral("serial"))
                                          .limit(1)
                                          .rows();
    return rows.empty() ? 0 : rows.value(0, QStringLiteral("serial")).toLongLong();
}

} // namespace kavon::viewers::trade
