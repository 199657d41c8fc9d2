/*
 * Reads stock documents, goods requests and production cards from the database into the
 * viewer_document that a viewer shows. Each reader fetches the header by company and serial, and a
 * missing row gives an empty document at once. The first two then read their lines in `radif`
 * order, while a card has a header alone. The columns come from the field lists of the views,
 * worked out once and kept in statics. Rows come back by position and get their names from a
 * separate list, so a select and its list of names must change together, in the same order.
 */
#include "viewers/stock/stock_records.h"

#include <map>

#include "database/connection.h"
#include "kit/fields/field_order.h"
#include "kit/view/view_reads.h"
#include "services/data/text_helpers.h"
#include "viewers/stock/stock_rules.h"

namespace kavon::viewers::stock {

// `kind` is matched with `no_sanad` in each of the three queries and also picks the quantity
// column, so the same serial under another kind is another document.
viewer_document stock_document(connection& conn, short company, int kind, qint64 serial)
{
    static const QStringList stock_header = kit::table_fields(QStringLiteral("stock_book"), document_view(receipt_family()).header_fields());
    // The lines' fields the grid shows with their ordinal; the quantity is
    // the kind's own (`i_quantity` or `o_quantity`).
    static const QStringList stock_line = [] {
        // This list is built once and shared by all kinds, so the quantity, whose column depends
        // on the kind, is taken out here and added to the select on each call.
        QStringList fields = document_view(issue_family()).line_fields() << QStringLiteral("radif");
        fields.removeAll(QStringLiteral("quantity"));
        return kit::table_fields(QStringLiteral("stock_book_radif"), fields);
    }();
    // The order matters to the code that reads the row: the n header columns, then family, name,
    // laghab and no_person, then the stock's name.
    QStringList select = kit::qualified(QStringLiteral("s"), stock_header);
    select << QStringLiteral("p.family") << QStringLiteral("p.name") << QStringLiteral("p.laghab")
           << QStringLiteral("p.no_person") << kit::name_lookup("stock_stock", "name", "serial", QStringLiteral("s"), "stock");
    // The left join lets a document whose person is not found still open, with the person's
    // columns null.
    const auto head = kit::select_rows(conn, select,
                                       "FROM stock_book s LEFT JOIN file_person p ON p.company = s.company AND p.serial = s.person "
                                       "WHERE s.company = ? AND s.no_sanad = ? AND s.serial = ? LIMIT 1",
                                       {company, kind, serial});
    if (head.empty())
        return {};
    // The header's columns, then the person's title and number and the stock's name.
    const QVariantList& h = head.front();
    const int n = stock_header.size();
    static const kit::field_order header_order(stock_header + QStringList{QStringLiteral("person_name"), QStringLiteral("no_person"),
                                                                           QStringLiteral("stock_name")});
    viewer_document out{.found = true, .key = serial, .serial = serial};
    // Three person columns become one title, so later places shift by two. With n = 10, place 10
    // is made of columns 10 to 12, place 11 (no_person) reads column 13 and place 12 (stock_name)
    // column 14.
    out.header = header_order.row([&h, n](int i) {
        return i < n ? h.at(i) : i == n ? QVariant(person_title(h.at(n), h.at(n + 1), h.at(n + 2))) : h.at(i + 2);
    });

    // The serial entries of the whole document, by line ordinal and item:
    // each column's values in turn.
    std::map<std::pair<qint64, QString>, std::vector<QStringList>> entries;
    // One query fetches the entries of the whole document, sparing one for each line. Sorting by
    // `radif` within a line fixes the order in which its values are joined later.
    const auto rows = kit::select_rows(conn, QStringList{QStringLiteral("radif_sanad"), QStringLiteral("part")} + entry_columns,
                                       "FROM stock_book_serial WHERE company = ? AND no_sanad = ? AND serial = ? "
                                       "ORDER BY radif_sanad, radif",
                                       {company, kind, serial});
    for (const QVariantList& r : rows) {
        // The first entry of a line and item creates its list and the resize gives it one slot per
        // entry column; for later entries the resize changes nothing. The item is trimmed here and
        // again in the lookup, so padding cannot keep the two apart.
        std::vector<QStringList>& columns = entries[{r.at(0).toLongLong(), r.at(1).toString().trimmed()}];
        columns.resize(size_t(entry_columns.size()));
        // The first two columns of the row are the key, hence the offset of 2. A null adds an
        // empty string, so the nth value of every column belongs to the same entry: A1 with null,
        // then A2 with B, join to "A1;A2" and ";B".
        for (size_t c = 0; c < columns.size(); ++c)
            columns[c] << r.at(int(c) + 2).toString();
    }

    select = kit::qualified(QStringLiteral("r"), stock_line);
    // Whichever column is read, line_order names it "quantity", so the grid needs no knowledge of
    // the kind. Any kind other than receipt_kind takes `o_quantity`.
    select << (kind == receipt_kind ? QStringLiteral("r.i_quantity") : QStringLiteral("r.o_quantity"))
           << kit::name_lookup("stock_part", "name", "number", QStringLiteral("r"), "part")
           << kit::name_lookup("center", "center_name", "center_code", QStringLiteral("r"), "center")
           << kit::name_lookup("projeh", "projeh_name", "projeh_code", QStringLiteral("r"), "projeh");
    const auto lines = kit::select_rows(conn, select,
                                        "FROM stock_book_radif r WHERE r.company = ? AND r.no_sanad = ? AND r.serial = ? ORDER BY r.radif",
                                        {company, kind, serial});
    // Each line's own fields, then the entries of its ordinal and item, each column joined.
    static const kit::field_order line_order(stock_line + QStringList{QStringLiteral("quantity"), QStringLiteral("part_name"),
                                                                       QStringLiteral("center_name"), QStringLiteral("projeh_name")}
                                             + entry_columns);
    // The 4 counts the quantity and the three names selected after the line's own fields. Places
    // from here on are not in the row and come from the entries, so another selected column must
    // raise this number.
    const int own = stock_line.size() + 4;
    // The place is -1 if the item is not among the line's columns; the lookup then uses an empty
    // item.
    const int part = stock_line.indexOf(QStringLiteral("part"));
    qint64 ordinal = 0;
    for (const QVariantList& r : lines) {
        // The ordinal is the line's position in the result, counted from 1, and not its `radif`:
        // lines with `radif` 1, 2 and 4 look for entries under 1, 2 and 3. It advances on every
        // line, with or without entries.
        const auto found = entries.find({++ordinal, part < 0 ? QString() : r.at(part).toString().trimmed()});
        out.lines.push_back(line_order.row([&](int i) -> QVariant {
            if (i < own)
                return r.at(i);
            // A line without entries gets empty text in each entry column, so its row has the same
            // fields as the others.
            return found == entries.end() ? QString() : found->second[size_t(i - own)].join(u';');
        }));
    }
    return out;
}

// Works as stock_document does but without entries or a kind. Each selected column keeps its
// place, so a read_shape can name the rows directly.
viewer_document goods_request(connection& conn, short company, qint64 serial)
{
    static const QStringList request_header = kit::table_fields(QStringLiteral("stock_request"), request_view().header_fields());
    static const QStringList request_line =
        kit::table_fields(QStringLiteral("stock_request_radif"), request_view().line_fields() << QStringLiteral("radif"));
    const auto head = kit::select_rows(conn, request_header, "FROM stock_request WHERE company = ? AND serial = ? LIMIT 1",
                                       {company, serial});
    if (head.empty())
        return {};
    static const kit::read_shape header_shape(request_header);
    viewer_document out{.found = true, .key = serial, .serial = serial, .header = header_shape.row(head.front())};
    QStringList select = kit::qualified(QStringLiteral("r"), request_line);
    select << kit::name_lookup("stock_part", "name", "number", QStringLiteral("r"), "part");
    const auto lines = kit::select_rows(conn, select, "FROM stock_request_radif r WHERE r.company = ? AND r.serial = ? ORDER BY r.radif",
                                        {company, serial});
    // part_name stands last because its lookup is added last to the select.
    static const kit::read_shape line_shape(request_line + QStringList{QStringLiteral("part_name")});
    out.lines = line_shape.rows(lines);
    return out;
}

viewer_document production_card(connection& conn, short company, qint64 serial)
{
    // The card's shown fields, the codes its names are looked up by and its
    // work-in-progress choice.
    static const QStringList card_columns =
        kit::table_fields(QStringLiteral("tolid_generate"), card_view().header_fields()
                                               << QStringLiteral("part") << QStringLiteral("stock") << QStringLiteral("stock_pert")
                                               << QStringLiteral("center") << QStringLiteral("projeh")
                                               << QStringLiteral("machine") << QStringLiteral("choice"));
    QStringList select = kit::qualified(QStringLiteral("t"), card_columns);
    // The four lookups follow the order of the names in card_shape. The stocks' table is looked up
    // twice, by `stock` and by `stock_pert`, so swapping those two lines would swap the names on
    // the card.
    select << kit::name_lookup("stock_part", "name", "number", QStringLiteral("t"), "part")
           << kit::name_lookup("stock_stock", "name", "serial", QStringLiteral("t"), "stock")
           << kit::name_lookup("stock_stock", "name", "serial", QStringLiteral("t"), "stock_pert")
           << kit::name_lookup("center", "center_name", "center_code", QStringLiteral("t"), "center");
    const auto rows = kit::select_rows(conn, select, "FROM tolid_generate t WHERE t.company = ? AND t.serial = ? LIMIT 1",
                                       {company, serial});
    if (rows.empty())
        return {};
    static const kit::read_shape card_shape(card_columns
                                            + QStringList{QStringLiteral("part_name"), QStringLiteral("stock_name"),
                                                          QStringLiteral("stock_pert_name"), QStringLiteral("center_name")});
    viewer_document out{.found = true, .key = serial, .serial = serial, .header = card_shape.row(rows.front())};
    // The name of `code`'s one row where the code names something (neither
    // blank nor "0"); empty for none or several.
    const auto only_name = [&](const char* field, const char* code, const QString& sql, bool whole) {
        const QVariant c = out.header.value(QString::fromLatin1(code));
        const QString t = c.toString().trimmed();
        // A code that is blank or "0" costs no query. Otherwise `whole` decides how it is bound:
        // the machine's serial as a number, the project's code as trimmed text.
        const auto names = t.isEmpty() || t == QLatin1String("0")
                               ? std::vector<QVariantList>{}
                               : conn.rows(sql, {company, whole ? QVariant(c.toLongLong()) : QVariant(t)});
        // The field is written in every case, so the header has it even when there is no name. The
        // queries carry no LIMIT, so that two rows under one code are noticed and give an empty
        // name instead of an arbitrary one.
        out.header.insert(QString::fromLatin1(field), names.size() == 1 ? names.front().at(0).toString().trimmed() : QString());
    };
    // Both calls read their code from the header, so they have to follow the card's own row.
    only_name("projeh_name", "projeh", QStringLiteral("SELECT projeh_name FROM projeh WHERE company = ? AND projeh_code = ?"), false);
    only_name("machine_name", "machine", QStringLiteral("SELECT name FROM tolid_machine WHERE company = ? AND serial = ?"), true);
    // The work-in-progress boxes by the choice: 1 the first, 2 the second.
    const qint64 choice = out.header.value(QStringLiteral("choice")).toLongLong();
    // At most one box is set: a choice of 2 gives 0 and 1, and a null or any other number gives 0
    // and 0.
    out.header.insert(QStringLiteral("choice_first"), int(choice == 1));
    out.header.insert(QStringLiteral("choice_last"), int(choice == 2));
    return out;
}

} // namespace kavon::viewers::stock
