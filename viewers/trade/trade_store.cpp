#include "viewers/trade/trade_store.h"

#include "database/connection.h"
#include "database/empty_date.h"
#include "database/schema.h"
#include "database/store/declared_query.h"
#include "kit/fields/field_order.h"
#include "kit/view/number_cells.h"
#include "viewers/trade/trade_panel.h"

namespace kavon::viewers::trade {

namespace {

// Every declared column of a table but those of `except`, as a row read
// whole carries them.
QStringList trade_columns_of(const char* table, const QStringList& except = {})
{
    return schema::year().table(QString::fromLatin1(table)).column_names(except);
}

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
        const table_def& lines = schema::year().table(QStringLiteral("sale_book_radif"));
        QStringList wanted{QStringLiteral("radif")};
        for (const kit::shown_column& c : invoice_line_columns({}))
            if (lines.column(c.field))
                wanted << c.field;
        return lines.column_names_of(wanted);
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

// The columns with the prefix of their table's name in a statement.
QStringList prefixed(const QString& prefix, const QStringList& columns)
{
    QStringList out;
    for (const QString& c : columns)
        out << prefix + c;
    return out;
}

// What follows a document's line columns in a row: the item's name, then
// the customer's (`b`) and the agent's (`a`) family, name, title and kind.
const QStringList& item_and_parties()
{
    static const QStringList columns = QStringLiteral("p.name b.family b.name b.laghab b.no_person a.family a.name a.laghab a.no_person")
                                           .split(u' ');
    return columns;
}

// A document's lines, a line a row: its `lines` columns from `first_line`
// (those of `exact` as exact decimal text), then the item's name. The
// document is found.
void add_lines(viewer_document& out, const std::vector<QVariantList>& rows, int first_line, const QStringList& lines,
               const QStringList& exact)
{
    std::vector<bool> is_exact;
    for (const QString& c : lines)
        is_exact.push_back(exact.contains(c));
    is_exact.push_back(false);
    const kit::field_order fields(lines + QStringList{QStringLiteral("part_name")});
    out.lines.reserve(out.lines.size() + rows.size());
    for (const QVariantList& r : rows)
        out.lines.push_back(fields.row([&](int i) {
            const QVariant& v = r.at(first_line + i);
            return is_exact[size_t(i)] ? QVariant(kit::exact_text(v)) : v;
        }));
    out.found = true;
}

// What follows a document's own columns in its rows: the line columns from
// `first_line`, then the item's name and the two parties' (family, name,
// title and kind). Fills the parties and the lines; the document is found.
void fill_parties_and_lines(viewer_document& out, const std::vector<QVariantList>& rows, int first_line,
                            const QStringList& lines)
{
    const QVariantList& first = rows.front();
    const int names = first_line + int(lines.size());
    out.header.insert(QStringLiteral("person_name"), person_name_of(first.at(names + 1), first.at(names + 2), first.at(names + 3)));
    out.header.insert(QStringLiteral("no_person"), first.at(names + 4));
    out.header.insert(QStringLiteral("person_sale_name"),
                      person_name_of(first.at(names + 5), first.at(names + 6), first.at(names + 7)));
    out.header.insert(QStringLiteral("no_person_sale"), first.at(names + 8));
    add_lines(out, rows, first_line, lines, decimals);
    out.serial = out.key = first.at(0).toLongLong();
}

} // namespace

viewer_document sale_list_book(connection& conn, short company, const book_filter& filter)
{
    viewer_document out;
    if (filter.kinds.isEmpty())
        return out;
    // The document's centre is the sale's own (`center_sale`).
    const QStringList& header_columns = read_book_header();
    const QStringList& line_columns = read_book_line();
    QStringList select = prefixed(QStringLiteral("s."), header_columns);
    select << QStringLiteral("s.center") << prefixed(QStringLiteral("sr."), line_columns);
    select << item_and_parties() << QStringLiteral("st.name") << QStringLiteral("c.center_name");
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
    const auto rows = conn.rows(
        QStringLiteral("SELECT %1 FROM sale_book s "
                       "JOIN sale_book_radif sr ON sr.company = s.company AND sr.serial = s.serial "
                       "LEFT JOIN stock_part p ON p.company = s.company AND p.number = sr.part "
                       "LEFT JOIN file_person b ON b.company = s.company AND b.serial = s.person "
                       "LEFT JOIN file_person a ON a.company = s.company AND a.serial = s.person_sale "
                       "LEFT JOIN stock_stock st ON st.company = s.company AND st.serial = s.stock "
                       "LEFT JOIN center c ON c.company = s.company AND c.center_code = s.center "
                       "WHERE s.company = ? AND s.serial = ? AND s.no_sanad IN (%2)%3 ORDER BY sr.radif")
            .arg(select.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")), sign),
        params);
    if (rows.empty())
        return out;
    const QVariantList& first = rows.front();
    int i = 0;
    for (const QString& c : header_columns)
        out.header.insert(c, first.at(i++));
    out.header.insert(QStringLiteral("center_sale"), first.at(i++));
    const int names = i + int(line_columns.size());
    out.header.insert(QStringLiteral("stock_name"), first.at(names + 9));
    out.header.insert(QStringLiteral("center_name"), first.at(names + 10));
    fill_parties_and_lines(out, rows, i, line_columns);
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

const QStringList& addition_definition_columns()
{
    static const QStringList columns = {QStringLiteral("name"),   QStringLiteral("serial"),  QStringLiteral("percent_add"),
                                        QStringLiteral("num_add"), QStringLiteral("no_add"), QStringLiteral("arzesh"),
                                        QStringLiteral("mabna"),  QStringLiteral("mabna_takhfif"), QStringLiteral("takhfif")};
    return columns;
}

std::vector<kit::field_row> additions_of(connection& conn, short company, int no_sanad, qint64 serial)
{
    std::vector<kit::field_row> out;
    const QStringList& definition = addition_definition_columns();
    const QStringList select = QStringList{QStringLiteral("d.Amount"), QStringLiteral("d.Tik")} + prefixed(QStringLiteral("m."), definition);
    const auto rows = conn.rows(
        QStringLiteral("SELECT %1 FROM sale_sanad_add_menus d "
                       "JOIN sale_add_menus m ON m.serial = d.Serial AND m.company = d.Company "
                       "WHERE d.No_sanad = ? AND d.Factor = ? AND d.Company = ? ORDER BY d.Serial")
            .arg(select.join(QStringLiteral(", "))),
        {no_sanad, serial, company});
    for (const QVariantList& r : rows) {
        kit::field_row row;
        row.insert(QStringLiteral("amount"), kit::exact_text(r.at(0)));
        row.insert(QStringLiteral("tik"), r.at(1).toLongLong());
        for (int c = 0; c < definition.size(); ++c) {
            const QVariant v = r.at(2 + c);
            row.insert(definition[c], definition[c] == QLatin1String("percent_add") ? QVariant(kit::exact_text(v))
                                      : definition[c] == QLatin1String("name") || definition[c] == QLatin1String("serial")
                                          ? QVariant(v.toString().trimmed())
                                          : QVariant(v.toLongLong()));
        }
        out.push_back(row);
    }
    return out;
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
// columns, its line's, then `more` over the `joins` (`r` the header, `l`
// the line). The header is filled from the first row; `first_line` is
// where a row's line columns begin.
struct request_read {
    std::vector<QVariantList> rows;
    QStringList lines;
    int first_line = 0;
};

request_read read_request(connection& conn, const char* table, const QStringList& more, const QString& joins, short company,
                          qint64 serial, viewer_document& out)
{
    request_read read;
    const QStringList head = trade_columns_of(table);
    read.lines = trade_columns_of((QByteArray(table) + "_radif").constData());
    const QStringList select = prefixed(QStringLiteral("r."), head) + prefixed(QStringLiteral("l."), read.lines) + more;
    read.rows = conn.rows(QStringLiteral("SELECT %1 FROM %2 r JOIN %2_radif l ON l.company = r.company AND l.serial = r.serial "
                                         "%3 WHERE r.company = ? AND r.serial = ? ORDER BY l.radif")
                              .arg(select.join(QStringLiteral(", ")), QString::fromLatin1(table), joins),
                          {company, serial});
    if (read.rows.empty())
        return read;
    for (const QString& c : head)
        out.header.insert(c, read.rows.front().at(read.first_line++));
    return read;
}

} // namespace

viewer_document customer_request_book(connection& conn, short company, qint64 serial)
{
    viewer_document out;
    const request_read read = read_request(
        conn, "sale_request",
        item_and_parties(),
        QStringLiteral("JOIN stock_part p ON p.company = l.company AND p.number = l.part "
                       "LEFT JOIN file_person b ON b.company = r.company AND b.serial = r.person "
                       "LEFT JOIN file_person a ON a.company = r.company AND a.serial = r.person_sale"),
        company, serial, out);
    if (!read.rows.empty())
        fill_parties_and_lines(out, read.rows, read.first_line, read.lines);
    return out;
}

viewer_document kharid_request_book(connection& conn, short company, qint64 serial)
{
    viewer_document out;
    const request_read read =
        read_request(conn, "kharid_request", {QStringLiteral("p.name")},
                     QStringLiteral("LEFT JOIN stock_part p ON p.company = l.company AND p.number = l.part"), company, serial, out);
    if (read.rows.empty())
        return out;
    add_lines(out, read.rows, read.first_line, read.lines, {QStringLiteral("quantity"), QStringLiteral("quantity_ok")});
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
