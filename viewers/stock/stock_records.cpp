#include "viewers/stock/stock_records.h"

#include <map>

#include "database/connection.h"
#include "database/store/named_select.h"
#include "viewers/frame/record_texts.h"

namespace kavon::viewers::stock {

namespace {

const store::name_source part_names{QStringLiteral("stock_part"), QStringLiteral("name"), QStringLiteral("number")};
const store::name_source stock_names{QStringLiteral("stock_stock"), QStringLiteral("name"), QStringLiteral("serial")};
const store::name_source centre_names{QStringLiteral("center"), QStringLiteral("center_name"), QStringLiteral("center_code")};
const store::name_source project_names{QStringLiteral("projeh"), QStringLiteral("projeh_name"), QStringLiteral("projeh_code")};

} // namespace

viewer_document stock_document(connection& conn, short company, int kind, qint64 serial)
{
    viewer_document out;
    const QString s = QStringLiteral("s"), r = QStringLiteral("r");
    const auto head = store::named_select(QStringLiteral("stock_book s LEFT JOIN file_person p "
                                                         "ON p.company = s.company AND p.serial = s.person"))
                          .columns_of(s, QStringLiteral("stock_book"))
                          .items_of(QStringLiteral("p"), person_parts, QStringLiteral("p."))
                          .item(QStringLiteral("no_person"), QStringLiteral("p.no_person"))
                          .name_by_code(QStringLiteral("stock_name"), stock_names, s, QStringLiteral("stock"))
                          .rows(conn, QStringLiteral("WHERE s.company = ? AND s.no_sanad = ? AND s.serial = ? LIMIT 1"),
                                {company, kind, serial});
    if (head.empty())
        return out;
    out.header = head.front();
    out.header.insert(QStringLiteral("person_name"), take_person_title(out.header, QStringLiteral("p.")));
    out.found = true;
    out.key = out.serial = serial;

    // The serial entries of the whole document, by line ordinal and item.
    std::map<std::pair<qint64, QString>, std::vector<QVariantMap>> entries;
    for (const QVariantMap& e : store::named_select(QStringLiteral("stock_book_serial e"))
                                    .items_of(QStringLiteral("e"), QStringList{QStringLiteral("radif_sanad"), QStringLiteral("part")} + entry_columns)
                                    .rows(conn, QStringLiteral("WHERE e.company = ? AND e.no_sanad = ? AND e.serial = ? "
                                                               "ORDER BY e.radif_sanad, e.radif"),
                                          {company, kind, serial}))
        entries[{e.value(QStringLiteral("radif_sanad")).toLongLong(), e.value(QStringLiteral("part")).toString().trimmed()}].push_back(e);

    qint64 ordinal = 0;
    for (kit::field_row line :
         store::named_select(QStringLiteral("stock_book_radif r"))
             .columns_of(r, QStringLiteral("stock_book_radif"))
             .item(QStringLiteral("quantity"), kind == receipt_kind ? QStringLiteral("r.i_quantity") : QStringLiteral("r.o_quantity"))
             .name_by_code(QStringLiteral("part_name"), part_names, r, QStringLiteral("part"))
             .name_by_code(QStringLiteral("center_name"), centre_names, r, QStringLiteral("center"))
             .name_by_code(QStringLiteral("projeh_name"), project_names, r, QStringLiteral("projeh"))
             .rows(conn, QStringLiteral("WHERE r.company = ? AND r.no_sanad = ? AND r.serial = ? ORDER BY r.radif"),
                   {company, kind, serial})) {
        const auto found = entries.find({++ordinal, line.value(QStringLiteral("part")).toString().trimmed()});
        for (const QString& c : entry_columns) {
            QStringList joined;
            if (found != entries.end())
                for (const QVariantMap& e : found->second)
                    joined << e.value(c).toString();
            line.insert(c, joined.join(u';'));
        }
        out.lines.push_back(line);
    }
    return out;
}

viewer_document goods_request(connection& conn, short company, qint64 serial)
{
    viewer_document out;
    const auto head = store::named_select(QStringLiteral("stock_request h"))
                          .columns_of(QStringLiteral("h"), QStringLiteral("stock_request"))
                          .rows(conn, QStringLiteral("WHERE h.company = ? AND h.serial = ? LIMIT 1"), {company, serial});
    if (head.empty())
        return out;
    out.header = head.front();
    out.found = true;
    out.key = out.serial = serial;
    out.lines = store::named_select(QStringLiteral("stock_request_radif r"))
                    .columns_of(QStringLiteral("r"), QStringLiteral("stock_request_radif"))
                    .name_by_code(QStringLiteral("part_name"), part_names, QStringLiteral("r"), QStringLiteral("part"))
                    .rows(conn, QStringLiteral("WHERE r.company = ? AND r.serial = ? ORDER BY r.radif"), {company, serial});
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
    const QString t = QStringLiteral("t");
    const auto rows = store::named_select(QStringLiteral("tolid_generate t"))
                          .columns_of(t, QStringLiteral("tolid_generate"))
                          .name_by_code(QStringLiteral("part_name"), part_names, t, QStringLiteral("part"))
                          .name_by_code(QStringLiteral("stock_name"), stock_names, t, QStringLiteral("stock"))
                          .name_by_code(QStringLiteral("stock_pert_name"), stock_names, t, QStringLiteral("stock_pert"))
                          .name_by_code(QStringLiteral("center_name"), centre_names, t, QStringLiteral("center"))
                          .rows(conn, QStringLiteral("WHERE t.company = ? AND t.serial = ? LIMIT 1"), {company, serial});
    if (rows.empty())
        return out;
    out.header = rows.front();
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
