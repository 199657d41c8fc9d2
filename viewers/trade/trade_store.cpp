#include "viewers/trade/trade_store.h"

#include "database/connection.h"
#include "database/empty_date.h"
#include "database/schema.h"
#include "database/store/declared_query.h"
#include "kit/view/view_reads.h"
#include "viewers/trade/trade_panel.h"

namespace kavon::viewers::trade {

const QStringList& addition_definition_columns()
{
    static const QStringList columns = {QStringLiteral("name"),   QStringLiteral("serial"),  QStringLiteral("percent_add"),
                                        QStringLiteral("num_add"), QStringLiteral("no_add"), QStringLiteral("arzesh"),
                                        QStringLiteral("mabna"),  QStringLiteral("mabna_takhfif"), QStringLiteral("takhfif")};
    return columns;
}

namespace {

// The columns of a sales or purchase document and of its lines that the
// trade viewers show, link, check and recalculate with (the centre, read
// as the sale's own, apart). The rest (the kept sums, the commissions, the
// tax marks of every line) stay unread: the document is read on every
// open and every answer of its item.
const QStringList& read_book_header()
{
    static const QStringList columns = schema::year().table(QStringLiteral("sale_book")).column_names_of(
        QStringLiteral("serial date factor attach in_out final tayid pos nasab control_green control_red inp pish_par "
                       "tasviyeh shoab inty taxid tax_gharar person person_sale person_sale2 person_sale3 person_sale4 "
                       "person_sale_atabar person_atabar stock moein name_driver car_driver num_distribute date_distribute "
                       "date_pool num_gomrok num_barnameh by_pass batel sanad_stock hasab no_sanad final_final request "
                       "request_stock")
            .split(u' '));
    return columns;
}

// The line columns are those of the invoices' lines grid the table
// declares, and the line's number.
const QStringList& read_book_line()
{
    static const QStringList columns = [] {
        QStringList wanted{QStringLiteral("radif")};
        for (const kit::shown_column& c : invoice_line_columns({}))
            wanted << c.field;
        return kit::table_fields(QStringLiteral("sale_book_radif"), wanted);
    }();
    return columns;
}

// The numeric columns, read as exact decimal text.
const QStringList decimals = {QStringLiteral("quantity"), QStringLiteral("fee"), QStringLiteral("carton"),
                              QStringLiteral("dollar"), QStringLiteral("percent_add")};

QString person_name_of(const QVariant& family, const QVariant& name, const QVariant& laghab)
{
    if (family.isNull() && name.isNull() && laghab.isNull())
        return {};
    return family.toString().trimmed() + u' ' + name.toString().trimmed() + u' ' + laghab.toString().trimmed();
}

// What follows the item's name in a row of a document with its parties:
// the customer's (`b`) and the agent's (`a`) family, name, title and kind.
const QStringList& parties()
{
    static const QStringList columns = QStringLiteral("b.family b.name b.laghab b.no_person a.family a.name a.laghab a.no_person")
                                           .split(u' ');
    return columns;
}

// The two parties' names and kinds in the header, from `row` at `at` on.
void add_parties(kit::field_row& header, const QVariantList& row, int at)
{
    for (const auto& [name, kind] : {std::pair{"person_name", "no_person"}, {"person_sale_name", "no_person_sale"}}) {
        header.insert(QString::fromLatin1(name), person_name_of(row.at(at), row.at(at + 1), row.at(at + 2)));
        header.insert(QString::fromLatin1(kind), row.at(at + 3));
        at += 4;
    }
}

// A document's lines as its rows carry them: the `lines` columns (those of
// `exact` as exact decimal text), then the item's name.
kit::read_shape line_shape(const QStringList& lines, const QStringList& exact)
{
    std::vector<kit::read_field> fields;
    for (const QString& c : lines)
        fields.push_back({c, exact.contains(c) ? kit::kept_exact : nullptr});
    fields.push_back({QStringLiteral("part_name")});
    return kit::read_shape(std::move(fields));
}

// The document of `company` that `filter` names: its header columns, and
// its lines ordered by `radif` with the item's name (`part_name`); the
// customer's, agent's, warehouse's and centre's names by left join
// (`person_name`, `person_sale_name`, `stock_name`, `center_name`;
// `center_sale` the header's centre). Numbers come as plain decimal text.
// Not found (no line passes): `found` false.
viewer_document sale_list_book(connection& conn, short company, const book_filter& filter)
{
    viewer_document out;
    if (filter.kinds.isEmpty())
        return out;
    // The document's centre is the sale's own (`center_sale`).
    const QStringList& header_columns = read_book_header();
    const QStringList& line_columns = read_book_line();
    static const kit::read_shape header(header_columns + QStringList{QStringLiteral("center_sale")});
    static const kit::read_shape lines = line_shape(line_columns, decimals);
    QStringList select = kit::qualified(QStringLiteral("s"), header_columns);
    select << QStringLiteral("s.center") << kit::qualified(QStringLiteral("sr"), line_columns) << QStringLiteral("p.name");
    select << parties() << QStringLiteral("st.name") << QStringLiteral("c.center_name");
    const QString sign = filter.quantity_sign > 0   ? QStringLiteral(" AND sr.quantity > 0")
                         : filter.quantity_sign < 0 ? QStringLiteral(" AND sr.quantity < 0")
                                                    : QString();
    const auto rows = conn.rows(
        QStringLiteral("SELECT %1 FROM sale_book s "
                       "JOIN sale_book_radif sr ON sr.company = s.company AND sr.serial = s.serial "
                       "LEFT JOIN stock_part p ON p.company = s.company AND p.number = sr.part "
                       "LEFT JOIN file_person b ON b.company = s.company AND b.serial = s.person "
                       "LEFT JOIN file_person a ON a.company = s.company AND a.serial = s.person_sale "
                       "LEFT JOIN stock_stock st ON st.company = s.company AND st.serial = s.stock "
                       "LEFT JOIN center c ON c.company = s.company AND c.center_code = s.center "
                       "WHERE s.company = ? AND s.serial = ? AND s.no_sanad IN (%2)%3 ORDER BY sr.radif")
            .arg(select.join(QStringLiteral(", ")),
                 QStringList(filter.kinds.size(), QStringLiteral("?")).join(QStringLiteral(", ")), sign),
        QVariantList{company, filter.serial} + filter.kinds);
    if (rows.empty())
        return out;
    const QVariantList& first = rows.front();
    const int first_line = int(header_columns.size()) + 1;
    const int names = first_line + int(line_columns.size()) + 1;
    out.header = header.row(first);
    add_parties(out.header, first, names);
    out.header.insert(QStringLiteral("stock_name"), first.at(names + 8));
    out.header.insert(QStringLiteral("center_name"), first.at(names + 9));
    out.lines = lines.rows(rows, first_line);
    out.found = true;
    out.serial = out.key = first.at(0).toLongLong();
    return out;
}

// The serial entries of the document's lines, in one read: for each line
// (by its stored `radif`) the columns `serial_in`, `serial_out`, `date1`,
// `date2`, `attach` and `quantity_serial`, each the entries' values joined
// with ";" in the entries' order; put into the lines.
void add_serial_entries(connection& conn, short company, int no_sanad, viewer_document& doc)
{
    if (!doc.found)
        return;
    // The entries' columns; the last one goes into the line as `quantity_serial`.
    const QStringList from = {QStringLiteral("serial_in"), QStringLiteral("serial_out"), QStringLiteral("date1"),
                              QStringLiteral("date2"), QStringLiteral("attach"), QStringLiteral("quantity")};
    QStringList to = from;
    to.last() = QStringLiteral("quantity_serial");
    const routines::record_set rows = store::declared_query(conn, QStringLiteral("sale_book_serial"))
                                          .select(QStringList{QStringLiteral("radif_sale"), QStringLiteral("part")} + from)
                                          .equal(QStringLiteral("company"), company)
                                          .equal(QStringLiteral("no_sanad"), no_sanad)
                                          .equal(QStringLiteral("serial"), doc.serial)
                                          .order_by(QStringLiteral("radif"))
                                          .rows();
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

// The additions and deductions chosen on the document (`sale_sanad_add_menus`
// of kind `no_sanad` and the document's serial) joined with their
// definitions: the document's `amount` and `tik` with the definition's
// `name`, `serial`, `percent_add`, `num_add`, `no_add`, `arzesh`, `mabna`,
// `mabna_takhfif` and `takhfif`, in code order.
std::vector<kit::field_row> additions_of(connection& conn, short company, int no_sanad, qint64 serial)
{
    // The document's amount and tick, then the definition's columns: the
    // percentage exact, the name and code trimmed, the marks whole numbers.
    static const kit::read_shape shape = [] {
        std::vector<kit::read_field> fields{{QStringLiteral("amount"), kit::kept_exact},
                                            {QStringLiteral("tik"), kit::kept_whole}};
        for (const QString& c : addition_definition_columns())
            fields.push_back({c, c == QLatin1String("percent_add")                         ? kit::kept_exact
                                 : c == QLatin1String("name") || c == QLatin1String("serial") ? kit::kept_trimmed
                                                                                              : kit::kept_whole});
        return kit::read_shape(std::move(fields));
    }();
    const QStringList select = QStringList{QStringLiteral("d.Amount"), QStringLiteral("d.Tik")}
                               + kit::qualified(QStringLiteral("m"), addition_definition_columns());
    return shape.rows(conn.rows(QStringLiteral("SELECT %1 FROM sale_sanad_add_menus d "
                                               "JOIN sale_add_menus m ON m.serial = d.Serial AND m.company = d.Company "
                                               "WHERE d.No_sanad = ? AND d.Factor = ? AND d.Company = ? ORDER BY d.Serial")
                                    .arg(select.join(QStringLiteral(", "))),
                                {no_sanad, serial, company}));
}

} // namespace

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

void add_person_names(connection& conn, short company, viewer_document& doc, const QStringList& columns)
{
    std::map<QString, QString> names;
    QVariantList wanted;
    for (const QString& c : columns) {
        const QString t = doc.header.value(c).toString().trimmed();
        if (!t.isEmpty() && t != QLatin1String("0") && !wanted.contains(t))
            wanted << t;
    }
    const routines::record_set rows = wanted.isEmpty() ? routines::record_set{}
                                      : store::declared_query(conn, QStringLiteral("file_person"))
                                          .select({QStringLiteral("serial"), QStringLiteral("family"),
                                                   QStringLiteral("name"), QStringLiteral("laghab")})
                                          .equal(QStringLiteral("company"), company)
                                          .in_list(QStringLiteral("serial"), wanted)
                                          .rows();
    for (int r = 0; r < rows.size(); ++r)
        names[rows.value(r, QStringLiteral("serial")).toString().trimmed()] =
            person_name_of(rows.value(r, QStringLiteral("family")), rows.value(r, QStringLiteral("name")),
                           rows.value(r, QStringLiteral("laghab")));
    for (const QString& c : columns) {
        const auto it = names.find(doc.header.value(c).toString().trimmed());
        doc.header.insert(c + QStringLiteral("_name"), it == names.end() ? QString() : it->second);
    }
}

namespace {

// A request's rows, a row per line in its order: its header's declared
// columns, its line's, the item's name, then `more` over the `joins` (`r`
// the header, `l` the line, `p` the item). Fills the header from the first
// row and the lines (those of `exact` as exact decimal text); no row: not
// found.
std::vector<QVariantList> read_request(connection& conn, const char* table, const QStringList& exact, const QStringList& more,
                                       const QString& joins, short company, qint64 serial, viewer_document& out)
{
    const QString name = QString::fromLatin1(table);
    const QStringList head = schema::year().table(name).column_names();
    const QStringList lines = schema::year().table(name + QStringLiteral("_radif")).column_names();
    const QStringList select = kit::qualified(QStringLiteral("r"), head) + kit::qualified(QStringLiteral("l"), lines)
                               + QStringList{QStringLiteral("p.name")} + more;
    const auto rows =
        conn.rows(QStringLiteral("SELECT %1 FROM %2 r JOIN %2_radif l ON l.company = r.company AND l.serial = r.serial "
                                 "%3 WHERE r.company = ? AND r.serial = ? ORDER BY l.radif")
                      .arg(select.join(QStringLiteral(", ")), name, joins),
                  {company, serial});
    if (rows.empty())
        return rows;
    out.header = kit::read_shape(head).row(rows.front());
    out.lines = line_shape(lines, exact).rows(rows, int(head.size()));
    out.found = true;
    return rows;
}

} // namespace

viewer_document customer_request_book(connection& conn, short company, qint64 serial)
{
    viewer_document out;
    const auto rows = read_request(
        conn, "sale_request", decimals, parties(),
        QStringLiteral("JOIN stock_part p ON p.company = l.company AND p.number = l.part "
                       "LEFT JOIN file_person b ON b.company = r.company AND b.serial = r.person "
                       "LEFT JOIN file_person a ON a.company = r.company AND a.serial = r.person_sale"),
        company, serial, out);
    if (!rows.empty()) {
        add_parties(out.header, rows.front(), int(rows.front().size() - parties().size()));
        out.serial = out.key = rows.front().at(0).toLongLong();
    }
    return out;
}

viewer_document kharid_request_book(connection& conn, short company, qint64 serial)
{
    viewer_document out;
    const QStringList exact = {QStringLiteral("quantity"), QStringLiteral("quantity_ok")};
    if (!read_request(conn, "kharid_request", exact, {},
                      QStringLiteral("LEFT JOIN stock_part p ON p.company = l.company AND p.number = l.part"), company,
                      serial, out)
             .empty())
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
