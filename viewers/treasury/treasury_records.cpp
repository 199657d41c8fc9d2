/*
 * Reads treasury documents and what hangs on them from the database into field rows for the
 * viewers. `treasury_document` loads a document's lines with the joined names and makes the first
 * line its header. `cheque_history` and `invoice_links` read the states of one cheque and the
 * invoices of one document, and the account functions turn an account's serial into text. Values
 * travel by position from each SELECT into a list of field names, so the two must keep the same
 * order.
 */
#include "viewers/treasury/treasury_records.h"

#include <algorithm>

#include "database/connection.h"
#include "database/schema.h"
#include "kit/fields/field_order.h"
#include "kit/view/view_reads.h"
#include "services/data/text_helpers.h"

namespace kavon::viewers::treasury {

namespace {

// Every declared column of a document's line, as its rows carry them.
const QStringList& document_columns()
{
    // Both the SELECT and the field names of `treasury_document` are made from this one list,
    // which keeps their positions in step when the schema gains a column.
    static const QStringList columns = schema::year().table(QStringLiteral("nagad_sanad")).column_names();
    return columns;
}

// The rows of one document, by line.
std::vector<QVariantList> document_rows(connection& conn, short company, int no_sanad, qint64 serial)
{
    // With n document columns the row goes on: n to n+2 the person's names, n+3 `no_person`, n+4
    // to n+6 the hand-over person's names, n+7 that person's serial, n+8 the centre, n+9 the
    // project. `treasury_document` reads by these offsets, so a new column belongs at the end.
    QStringList select = kit::qualified(QStringLiteral("s"), document_columns());
    select << QStringLiteral("p.family") << QStringLiteral("p.name") << QStringLiteral("p.laghab")
           << QStringLiteral("p.no_person") << QStringLiteral("t.family") << QStringLiteral("t.name")
           << QStringLiteral("t.laghab") << QStringLiteral("t.serial")
           << kit::name_lookup("center", "center_name", "center_code", QStringLiteral("s"), "center")
           << kit::name_lookup("projeh", "projeh_name", "projeh_code", QStringLiteral("s"), "projeh");
    // The left joins keep a line whose person is unknown. The order by `radif` decides which line
    // becomes the header.
    return kit::select_rows(conn, select,
                            "FROM nagad_sanad s "
                            "LEFT JOIN file_person p ON p.company = s.company AND p.serial = s.person "
                            "LEFT JOIN file_person t ON t.company = s.company AND t.serial = RTRIM(s.person_trans) "
                            "WHERE s.company = ? AND s.no_sanad = ? AND s.serial = ? ORDER BY s.radif",
                            {company, no_sanad, serial});
}

} // namespace

// A serial of 0 or one without rows leads to the newest document of the kind: asked for 57 when it
// does not exist and 120 is the highest, this returns 120. Callers must therefore go by the serial
// in the result, not by the one they passed.
viewer_document treasury_document(connection& conn, short company, int no_sanad, qint64 serial)
{
    std::vector<QVariantList> rows;
    if (serial != 0)
        rows = document_rows(conn, company, no_sanad, serial);
    if (rows.empty()) {
        const QVariant newest = conn.scalar(QStringLiteral("SELECT MAX(serial) FROM nagad_sanad WHERE company = ? AND no_sanad = ?"),
                                            {company, no_sanad});
        // MAX over no rows is null: the company has no document of this kind, and the result stays
        // an empty document.
        if (newest.isNull())
            return {};
        serial = newest.toLongLong();
        rows = document_rows(conn, company, no_sanad, serial);
        // The document can vanish between the two reads, and `front()` below needs at least one
        // row.
        if (rows.empty())
            return {};
    }
    // Each line's columns, then the names of its person, hand-over person, centre and project.
    static const QStringList names = document_columns()
                                   + QStringList{QStringLiteral("person_name"), QStringLiteral("no_person"),
                                                 QStringLiteral("person_trans_name"), QStringLiteral("person_trans_code"),
                                                 QStringLiteral("center_name"), QStringLiteral("projeh_name")};
    static const kit::field_order order(names);
    const int n = document_columns().size();
    // This is -1 if the schema has no such column, in which case `known` below is false for every
    // line.
    const int person_trans = document_columns().indexOf(QStringLiteral("person_trans"));
    viewer_document out{.found = true, .key = serial, .serial = serial};
    for (const QVariantList& r : rows) {
        const QVariant t_serial = r.at(n + 7);
        // The hand-over person: both empty when the line names none or an unknown one.
        const bool known = !t_serial.isNull() && person_trans >= 0 && !r.at(person_trans).toString().trimmed().isEmpty();
        // The six values stand in the order of the six names appended to `names`. Were n 40,
        // position 42 would give `names_of[2]`, the hand-over person's name.
        const QVariant names_of[] = {person_title(r.at(n), r.at(n + 1), r.at(n + 2)), r.at(n + 3),
                                     known ? person_title(r.at(n + 4), r.at(n + 5), r.at(n + 6)) : QString(),
                                     known ? t_serial.toString().trimmed() : QString(), r.at(n + 8), r.at(n + 9)};
        out.lines.push_back(order.row([&](int i) { return i < n ? r.at(i) : names_of[i - n]; }));
    }
    out.header = out.lines.front();
    return out;
}

namespace {

// An account's bank, branch and number, trimmed; none when the company has no such account.
QStringList account_parts(connection& conn, short company, qint64 account)
{
    // The result has either three parts, in the order bank, branch, number, or none; the callers
    // below rely on that order.
    const auto rows = conn.rows(QStringLiteral("SELECT bank, shoab, num_hasab FROM nagad_bank WHERE company = ? AND serial = ?"),
                                {company, account});
    QStringList out;
    for (const QVariant& v : rows.empty() ? QVariantList{} : rows.front())
        out << v.toString().trimmed();
    return out;
}

} // namespace

QString account_text(connection& conn, short company, qint64 account, bool delivery)
{
    // With `delivery` the parts A, B, 12 give "A,B,12", without it "12,B,A". An empty part keeps
    // its comma, as in "A,,12", and an unknown account gives an empty text.
    QStringList p = account_parts(conn, company, account);
    if (!delivery)
        std::reverse(p.begin(), p.end());
    return p.join(u',');
}

QString account_name(connection& conn, short company, qint64 account)
{
    QStringList p = account_parts(conn, company, account);
    // Unlike `account_text`, empty parts are dropped along with their comma: A, empty, 12 gives
    // "A,12".
    p.removeAll(QString());
    return p.join(u',');
}

std::vector<kit::field_row> cheque_history(connection& conn, short company, qint64 serial, const QString& cheque)
{
    std::vector<kit::field_row> out;
    const QString number = cheque.trimmed();
    // A line without a cheque number has no history, and the query is spared.
    if (number.isEmpty())
        return out;
    const auto rows = conn.rows(QStringLiteral("SELECT situation_name, date, bank, ruved_bank, hasab, radif "
                                               "FROM nagad_sanad_situation WHERE company = ? AND serial = ? "
                                               "AND check_hasab = ? ORDER BY radif"),
                                {company, serial, number});
    // The five fields follow the SELECT by position; `radif` comes last there and is read for the
    // order only.
    static const kit::read_shape states({{QStringLiteral("situation_name"), kit::kept_trimmed},
                                         {QStringLiteral("date"), kit::kept_trimmed},
                                         {QStringLiteral("bank")},
                                         {QStringLiteral("ruved_bank"), kit::kept_trimmed},
                                         {QStringLiteral("hasab")}});
    out = states.rows(rows);
    // Adds the account's text under "account", which the history grid shows. This costs one more
    // query for each state. A null bank reads as 0 and is looked up like any other serial.
    for (kit::field_row& row : out)
        row.insert(QStringLiteral("account"), account_text(conn, company, row.value(QStringLiteral("bank")).toLongLong()));
    return out;
}

// Returns the links of both sides together, leaving the split by `vagozar` to the caller. The
// invoice numbers are trimmed because the panel's grids take a link by whether its number is
// empty, and a number of blanks would otherwise count as one.
std::vector<kit::field_row> invoice_links(connection& conn, short company, int no_sanad, qint64 serial)
{
    const auto rows = conn.rows(QStringLiteral("SELECT forosh, kharid, number_check, amount, year, no_kharid_forosh, vagozar "
                                               "FROM nagad_sanad_factor WHERE company = ? AND no_sanad = ? AND serial = ?"),
                                {company, no_sanad, serial});
    static const kit::read_shape links({{QStringLiteral("forosh"), kit::kept_trimmed},
                                        {QStringLiteral("kharid"), kit::kept_trimmed},
                                        {QStringLiteral("number_check"), kit::kept_trimmed},
                                        {QStringLiteral("amount"), kit::kept_whole},
                                        {QStringLiteral("year"), kit::kept_int},
                                        {QStringLiteral("no_kharid_forosh"), kit::kept_int},
                                        {QStringLiteral("vagozar"), kit::kept_int}});
    return links.rows(rows);
}

} // namespace kavon::viewers::treasury
