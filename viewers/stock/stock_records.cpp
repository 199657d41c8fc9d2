#include "viewers/stock/stock_records.h"

#include <map>

#include "database/connection.h"
#include "database/schema.h"
#include "viewers/frame/record_texts.h"
#include "viewers/stock/stock_rules.h"

namespace kavon::viewers::stock {

namespace {

// Those of `fields` that are columns of `table`, in declared order: the
// viewers read what their declarations show, link and check with, not the
// documents' costings, accounts and bookkeeping marks.
QStringList stock_columns_of(const char* table, const QStringList& fields)
{
    const table_def& t = schema::year().table(QString::fromLatin1(table));
    QStringList declared;
    for (const QString& f : fields)
        if (t.column_index(f) >= 0)
            declared << f;
    return t.column_names_of(declared);
}

// A name looked up by code (its trailing blanks left out) in the line's or
// header's company; the least when two rows carry the code, null when none does.
QString name_of(const char* table, const char* name, const char* code, const QString& alias, const char* column)
{
    return QStringLiteral("(SELECT MIN(n.%2) FROM %1 n WHERE n.company = %4.company AND n.%3 = RTRIM(%4.%5))")
        .arg(QString::fromLatin1(table), QString::fromLatin1(name), QString::fromLatin1(code), alias,
             QString::fromLatin1(column));
}

QStringList prefixed(const QString& alias, const QStringList& columns)
{
    QStringList out;
    for (const QString& c : columns)
        out << alias + u'.' + c;
    return out;
}

} // namespace

viewer_document stock_document(connection& conn, short company, int kind, qint64 serial)
{
    viewer_document out;
    static const QStringList stock_header = stock_columns_of("stock_book", document_view(receipt_family()).header_fields());
    // The lines' fields the grid shows with their ordinal; the quantity is
    // the kind's own (`i_quantity` or `o_quantity`).
    static const QStringList stock_line = [] {
        QStringList fields = document_view(issue_family()).line_fields() << QStringLiteral("radif");
        fields.removeAll(QStringLiteral("quantity"));
        return stock_columns_of("stock_book_radif", fields);
    }();
    QStringList select = prefixed(QStringLiteral("s"), stock_header);
    select << QStringLiteral("p.family") << QStringLiteral("p.name") << QStringLiteral("p.laghab")
           << QStringLiteral("p.no_person") << name_of("stock_stock", "name", "serial", QStringLiteral("s"), "stock");
    const auto head = conn.rows(QStringLiteral("SELECT %1 FROM stock_book s LEFT JOIN file_person p "
                                               "ON p.company = s.company AND p.serial = s.person "
                                               "WHERE s.company = ? AND s.no_sanad = ? AND s.serial = ? LIMIT 1")
                                    .arg(select.join(QStringLiteral(", "))),
                                {company, kind, serial});
    if (head.empty())
        return out;
    const QVariantList& h = head.front();
    int i = 0;
    for (const QString& c : stock_header)
        out.header.insert(c, h.at(i++));
    const QVariant family = h.at(i++), name = h.at(i++), title = h.at(i++);
    out.header.insert(QStringLiteral("person_name"), person_title(family, name, title));
    out.header.insert(QStringLiteral("no_person"), h.at(i++));
    out.header.insert(QStringLiteral("stock_name"), h.at(i++));
    out.found = true;
    out.key = out.serial = serial;

    // The serial entries of the whole document, by line ordinal and item.
    std::map<std::pair<qint64, QString>, std::vector<QStringList>> entries;
    const auto rows = conn.rows(QStringLiteral("SELECT radif_sanad, part, %1 FROM stock_book_serial "
                                               "WHERE company = ? AND no_sanad = ? AND serial = ? "
                                               "ORDER BY radif_sanad, radif")
                                    .arg(entry_columns.join(QStringLiteral(", "))),
                                {company, kind, serial});
    for (const QVariantList& r : rows) {
        QStringList values;
        for (int c = 0; c < entry_columns.size(); ++c)
            values << r.at(2 + c).toString();
        entries[{r.at(0).toLongLong(), r.at(1).toString().trimmed()}].push_back(values);
    }

    select = prefixed(QStringLiteral("r"), stock_line);
    select << (kind == receipt_kind ? QStringLiteral("r.i_quantity") : QStringLiteral("r.o_quantity"))
           << name_of("stock_part", "name", "number", QStringLiteral("r"), "part")
           << name_of("center", "center_name", "center_code", QStringLiteral("r"), "center")
           << name_of("projeh", "projeh_name", "projeh_code", QStringLiteral("r"), "projeh");
    const auto lines = conn.rows(QStringLiteral("SELECT %1 FROM stock_book_radif r "
                                                "WHERE r.company = ? AND r.no_sanad = ? AND r.serial = ? ORDER BY r.radif")
                                     .arg(select.join(QStringLiteral(", "))),
                                 {company, kind, serial});
    qint64 ordinal = 0;
    for (const QVariantList& r : lines) {
        kit::field_row line;
        int at = 0;
        for (const QString& c : stock_line)
            line.insert(c, r.at(at++));
        line.insert(QStringLiteral("quantity"), r.at(at++));
        line.insert(QStringLiteral("part_name"), r.at(at++));
        line.insert(QStringLiteral("center_name"), r.at(at++));
        line.insert(QStringLiteral("projeh_name"), r.at(at++));
        const auto found = entries.find({++ordinal, line.value(QStringLiteral("part")).toString().trimmed()});
        for (int c = 0; c < entry_columns.size(); ++c) {
            QStringList joined;
            if (found != entries.end())
                for (const QStringList& e : found->second)
                    joined << e.at(c);
            line.insert(entry_columns.at(c), joined.join(u';'));
        }
        out.lines.push_back(line);
    }
    return out;
}

viewer_document goods_request(connection& conn, short company, qint64 serial)
{
    viewer_document out;
    static const QStringList request_header = stock_columns_of("stock_request", request_view().header_fields());
    static const QStringList request_line =
        stock_columns_of("stock_request_radif", request_view().line_fields() << QStringLiteral("radif"));
    const auto head = conn.rows(QStringLiteral("SELECT %1 FROM stock_request WHERE company = ? AND serial = ? LIMIT 1")
                                    .arg(request_header.join(QStringLiteral(", "))),
                                {company, serial});
    if (head.empty())
        return out;
    for (int i = 0; i < request_header.size(); ++i)
        out.header.insert(request_header.at(i), head.front().at(i));
    out.found = true;
    out.key = out.serial = serial;
    QStringList select = prefixed(QStringLiteral("r"), request_line);
    select << name_of("stock_part", "name", "number", QStringLiteral("r"), "part");
    const auto lines = conn.rows(QStringLiteral("SELECT %1 FROM stock_request_radif r WHERE r.company = ? AND r.serial = ? "
                                                "ORDER BY r.radif")
                                     .arg(select.join(QStringLiteral(", "))),
                                 {company, serial});
    for (const QVariantList& r : lines) {
        kit::field_row line;
        for (int i = 0; i < request_line.size(); ++i)
            line.insert(request_line.at(i), r.at(i));
        line.insert(QStringLiteral("part_name"), r.at(request_line.size()));
        out.lines.push_back(line);
    }
    return out;
}

namespace {

// A code that names something: neither blank nor "0".
bool names_one(const QVariant& code)
{
    const QString t = code.toString().trimmed();
    return !t.isEmpty() && t != QLatin1String("0");
}

// The name of the one row carrying the code; empty for none or several.
QString only_name(connection& conn, const QString& sql, const QVariantList& params)
{
    const auto rows = conn.rows(sql, params);
    return rows.size() == 1 ? rows.front().at(0).toString().trimmed() : QString();
}

} // namespace

viewer_document production_card(connection& conn, short company, qint64 serial)
{
    viewer_document out;
    // The card's shown fields, the codes its names are looked up by and its
    // work-in-progress choice.
    static const QStringList card_columns =
        stock_columns_of("tolid_generate", card_view().header_fields()
                                               << QStringLiteral("part") << QStringLiteral("stock") << QStringLiteral("stock_pert")
                                               << QStringLiteral("center") << QStringLiteral("projeh")
                                               << QStringLiteral("machine") << QStringLiteral("choice"));
    QStringList select = prefixed(QStringLiteral("t"), card_columns);
    select << name_of("stock_part", "name", "number", QStringLiteral("t"), "part")
           << name_of("stock_stock", "name", "serial", QStringLiteral("t"), "stock")
           << name_of("stock_stock", "name", "serial", QStringLiteral("t"), "stock_pert")
           << name_of("center", "center_name", "center_code", QStringLiteral("t"), "center");
    const auto rows = conn.rows(QStringLiteral("SELECT %1 FROM tolid_generate t WHERE t.company = ? AND t.serial = ? LIMIT 1")
                                    .arg(select.join(QStringLiteral(", "))),
                                {company, serial});
    if (rows.empty())
        return out;
    const QVariantList& r = rows.front();
    int i = 0;
    for (const QString& c : card_columns)
        out.header.insert(c, r.at(i++));
    for (const char* c : {"part_name", "stock_name", "stock_pert_name", "center_name"})
        out.header.insert(QString::fromLatin1(c), r.at(i++));
    const QVariant projeh = out.header.value(QStringLiteral("projeh"));
    out.header.insert(QStringLiteral("projeh_name"),
                      names_one(projeh) ? only_name(conn, QStringLiteral("SELECT projeh_name FROM projeh WHERE company = ? "
                                                                         "AND projeh_code = ?"),
                                                    {company, projeh.toString().trimmed()})
                                        : QString());
    const QVariant machine = out.header.value(QStringLiteral("machine"));
    out.header.insert(QStringLiteral("machine_name"),
                      names_one(machine) ? only_name(conn, QStringLiteral("SELECT name FROM tolid_machine WHERE company = ? "
                                                                          "AND serial = ?"),
                                                     {company, machine.toLongLong()})
                                         : QString());
    out.found = true;
    out.key = out.serial = serial;
    return out;
}

} // namespace kavon::viewers::stock
