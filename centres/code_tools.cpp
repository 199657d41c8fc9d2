/*
 * Carries out the changes to codes and names in the register of a centre kind, and the widening of
 * three-character codes. The code and name changes share one order: check the input, ask the
 * caller's `go_on`, then write. Input problems come back as a refused result, while database
 * errors are thrown. The widening first gathers the columns that hold the codes and then rewrites
 * them together with the register.
 */
#include "centres/code_tools.h"

#include "centres/centre_kind.h"
#include "database/connection.h"
#include "database/dialect.h"
#include "database/routines/tables_status.h"
#include "database/schema.h"
#include "database/store/code_rewrite.h"
#include "database/store/logged_write.h"
#include "services/data/text_helpers.h"

namespace kavon::centres {

namespace {

// The comparison is exact, so callers must pad the code first: "7" doesn't find "007". Table and
// column names are put into the text because SQL can't bind them; the values are bound.
bool code_exists(connection& conn, const centre_kind& kind, int company, const QString& code)
{
    return conn.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE company = ? AND %2 = ? LIMIT 1")
                           .arg(kind.table, kind.code_column),
                       {company, code})
        .isValid();
}

QString missing_old(const centre_kind& kind)
{
    return kind.use_column == QLatin1String("center") ? QStringLiteral(" مركز مشخص نشده است ")
                                                      : QStringLiteral(" پروژه مشخص نشده است ");
}

// What an UPDATE rewriting `column` in many rows of `table` adds to its SET.
QString rewrite_terms(connection& conn, const QString& table, const QString& column)
{
    // A table that the year schema doesn't know adds no terms, and its UPDATE sets the code column
    // alone.
    const table_def* def = schema::year().find(table);
    return def ? conn.sql().mass_rewrite_terms(*def, column) : QString();
}

} // namespace

tool_result change_code(connection& conn, const centre_kind& kind, int company, const QString& old_code,
                        const QString& new_code, const companies::log_actor& actor,
                        const std::function<bool()>& go_on, work_progress& progress)
{
    const QString from = old_code.trimmed();
    if (from.isEmpty())
        return tool_result::refused(missing_old(kind), QStringLiteral("center_list"));
    const QString typed = trim_blanks(new_code);
    // "7" becomes "007", and "0" becomes "000", which is refused just like a blank code. Blank
    // input is kept empty so that it isn't padded.
    const QString to = typed.isEmpty() ? QString() : zero_pad(typed, 3);
    if (to.isEmpty() || to == QLatin1String("000"))
        return tool_result::refused(kind.change_code_missing, QStringLiteral("mcenter"));
    // The uses move to a code that is already in the register, so an unknown target would leave
    // them pointing at no record.
    if (!code_exists(conn, kind, company, to))
        return tool_result::refused(kind.change_new_code_unknown, QStringLiteral("mcenter"));
    // Asked last, so nothing has been written when the answer is false. The empty message tells
    // the screen that there is nothing left to say.
    if (go_on && !go_on())
        return tool_result::refused(QString());
    // The log text is the kind's prefix followed by both codes, for example "007 به 012", in their
    // trimmed and padded form.
    store::rewrite_code(store::login{&conn, short(company), actor, {}, {}}, kind.usage_domain, from, to,
                        store::write_log{QStringLiteral("تغيير"), kind.log_code_change + from + QStringLiteral(" به ") + to, {}},
                        {int(kind.status)}, {}, progress);
    return tool_result::ok();
}

tool_result change_name(connection& conn, const centre_kind& kind, int company, const QString& old_code,
                        const QString& new_name, const companies::log_actor& actor,
                        const std::function<bool()>& go_on)
{
    const QString code = old_code.trimmed();
    if (code.isEmpty())
        return tool_result::refused(missing_old(kind), QStringLiteral("center_list"));
    const QString name = trim_blanks(new_name);
    if (name.isEmpty())
        return tool_result::refused(kind.change_name_missing, QStringLiteral("mname"));
    QString old_name;
    // One pass over the company's records serves two needs: it refuses a name already in use and
    // finds the old name for the log. The record's own name counts too, so a rename to the present
    // name is refused as taken.
    for (const QVariantList& r : conn.rows(QStringLiteral("SELECT %1, %2 FROM %3 WHERE company = ?")
                                               .arg(kind.code_column, kind.name_column, kind.table),
                                           {company})) {
        if (same_text(r.at(1).toString(), name))
            return tool_result::refused(kind.change_name_taken, QStringLiteral("mname"));
        if (r.at(0).toString() == code)
            old_name = r.at(1).toString().trimmed();
    }
    if (go_on && !go_on())
        return tool_result::refused(QString());
    // The update runs inside the callback so that it shares one transaction with the log row. The
    // old name had to be read before this point, because the update overwrites it.
    store::logged_write(
        store::login{&conn, short(company), actor, {}, {}}, {},
        [&](connection& c) {
            c.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND company = ?")
                       .arg(kind.table, kind.name_column, kind.code_column),
                   {name, code, company});
        },
        store::write_log{QStringLiteral("تغيير"), kind.log_name_change + old_name + QStringLiteral(" به ") + name, {}},
        {int(kind.status)});
    return tool_result::ok();
}

std::vector<std::pair<QString, QString>> widened_columns(connection& conn, const centre_kind& kind)
{
    // The names are in capitals because the table name is converted to capitals before the
    // comparison.
    static const QStringList untouched{QStringLiteral("REQ_MASHIN"), QStringLiteral("PERSON_REQ_VAJH_PRINT"),
                                       QStringLiteral("PERSON_LOGIN")};
    std::vector<std::pair<QString, QString>> out;
    // The list comes from the database's own catalogue, so tables are found by their columns and
    // need no entry here.
    const catalogue tables = conn.sql().read_catalogue(conn);
    for (const auto& [key, table] : tables) {
        if (untouched.contains(table.name.toUpper()) || table.name.startsWith(QLatin1String("work_"), Qt::CaseInsensitive))
            continue;
        const catalogue_column* column = table.column(kind.use_column);
        // The company column is required because the widening filters on it; without it the UPDATE
        // would fail. The names are stored as the catalogue spells them.
        if (column && table.column(QStringLiteral("company")))
            out.emplace_back(table.name, column->name);
    }
    // The request header keeps its centre under a name of its own; left
    // out, its requests would point at no centre after the widening.
    if (kind.use_column == QLatin1String("center"))
        if (const auto it = tables.find(QStringLiteral("sale_request"));
            it != tables.end() && it->second.column(QStringLiteral("center_sale")) && it->second.column(QStringLiteral("company")))
            out.emplace_back(it->second.name, it->second.column(QStringLiteral("center_sale"))->name);
    return out;
}

void widen_codes(connection& conn, const centre_kind& kind, int company)
{
    // The columns are collected before the write begins, so the callback only runs updates.
    const auto columns = widened_columns(conn, kind);
    store::login who;
    who.conn = &conn;
    who.company = short(company);
    store::logged_write(
        who, {},
        [&](connection& c) {
            const auto widen = [&c, company](const QString& table, const QString& column) {
                // "012" becomes "00012". The length test leaves longer codes alone, so a second
                // run, or a column met twice, doesn't add the zeros again. The extra terms follow
                // the new value directly and must bring their own comma.
                c.exec(QStringLiteral("UPDATE %1 SET %2 = '00' || %2%3 WHERE company = ? AND length(%2) = 3")
                           .arg(table, column, rewrite_terms(c, table, column)),
                       {company});
            };
            for (const auto& [table, column] : columns)
                widen(table, column);
            // The register is widened in the same transaction as its uses; otherwise a failure
            // between them could leave codes of different lengths that no longer match.
            widen(kind.table, kind.code_column);
        },
        std::nullopt, {int(kind.status)});
}

} // namespace kavon::centres
