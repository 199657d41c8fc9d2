/*
 * Supplies the recipient picker with its data and reduces its grid rows to a list of names,
 * without touching any widget. Opening reads units, posts and chart together; the later lookup by
 * unit does not apply the user's own unit limits.
 */
#include "documents/posts/recipient_picker_rules.h"

#include "database/connection.h"
#include "database/dialect.h"
#include "services/data/text_helpers.h"

namespace kavon::documents {

picker_lists load_picker_lists(connection& conn, short company, const QString& user_name)
{
    picker_lists out;
    out.units = user_units(conn, company, user_name);
    out.user_has_units = !out.units.isEmpty();
    if (!out.user_has_units)
        out.units = organisation_units(conn, company);
    // The empty kind text switches the kind test off, so posts are offered whatever their kind
    // lists hold.
    out.posts = selectable_recipients(conn, company, user_name, {});
    out.chart = org_chart_store(conn, company).load();
    return out;
}

QStringList posts_of_units(connection& conn, short company, const QStringList& units)
{
    QVariantList bound{company};
    QStringList marks;
    for (const QString& u : units) {
        const QString unit = u.trimmed();
        if (unit.isEmpty() || bound.contains(unit))
            continue;
        // Values and marks grow together: for company 3 and the rows "A", " ", "A", "B" the values
        // are 3, A, B and the marks "?, ?".
        bound << unit;
        marks << QStringLiteral("?");
    }
    QStringList out;
    // Without a usable unit the statement would hold an empty IN list, so the answer is given
    // without a query.
    if (marks.isEmpty())
        return out;
    for (const auto& r : conn.rows(QStringLiteral("SELECT name FROM Kavon_adari WHERE company = ? AND active = 0 "
                                                  "AND vahead IN (%1) GROUP BY name ORDER BY %2")
                                       .arg(marks.join(QStringLiteral(", ")), conn.sql().persian_order(QStringLiteral("name"))),
                                   bound))
        out << r.at(0).toString().trimmed();
    return out;
}

QStringList chosen_names(const QStringList& grid_rows)
{
    QStringList out;
    for (const QString& row : grid_rows) {
        const QString name = row.trimmed();
        if (name.isEmpty())
            continue;
        bool again = false;
        for (const QString& have : out)
            again = again || same_text(have, name);
        if (!again)
            out << name;
    }
    return out;
}

} // namespace kavon::documents
