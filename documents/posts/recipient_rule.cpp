/*
 * Decides in SQL which posts a user may send to, and answers smaller questions about the units and
 * the use of a name. The list of recipients and the check of a single one share the same statement
 * text and parameter builder, so a name that is offered and a name that is checked follow one
 * rule.
 */
#include "documents/posts/recipient_rule.h"

#include <QStringList>

#include "database/connection.h"
#include "database/dialect.h"
#include "database/store/usage_registry.h"

namespace kavon::documents {

namespace {

// The rule as one statement; its parameters: company, user, user, kind
// text, kind text, then a recipient when `one` is set.
QString rule_sql(connection& conn, bool with_kind, bool one)
{
    // A user without unit rows passes the first branch and reaches every post in use; one with
    // units A and B reaches only posts whose vahead is A or B. The name is asked for in both
    // branches, hence bound twice.
    QString sql = QStringLiteral(
        "SELECT a.name, a.person_add FROM Kavon_adari a WHERE a.company = ? AND a.active = 0 "
        "AND (NOT EXISTS (SELECT 1 FROM Kavon_adari_vahead u WHERE u.company = a.company AND u.name = ?) "
        "     OR a.vahead IN (SELECT u.vahead FROM Kavon_adari_vahead u WHERE u.company = a.company AND u.name = ?))");
    // A post without kind rows takes any kind; one with rows needs a match. The kind text has one
    // placeholder here.
    if (with_kind)
        sql += QStringLiteral(
            " AND (NOT EXISTS (SELECT 1 FROM Kavon_adari_sanad s WHERE s.company = a.company AND s.name = a.name) "
            "      OR EXISTS (SELECT 1 FROM Kavon_adari_sanad s WHERE s.company = a.company AND s.name = a.name "
            "                 AND s.sanad = ?))");
    if (one)
        sql += QStringLiteral(" AND a.name = ?");
    else
        sql += QStringLiteral(" ORDER BY ") + conn.sql().persian_order(QStringLiteral("a.name"));
    return sql;
}

// The values follow the placeholders by position, and the emptiness test must match the one the
// callers pass as with_kind. Without a kind there are three values, with a kind four, and
// may_receive adds the recipient last.
QVariantList rule_params(short company, const QString& user_name, const QString& kind_text)
{
    const QString user = user_name.trimmed();
    QVariantList p{company, user, user};
    if (!kind_text.isEmpty())
        p << kind_text;
    return p;
}

} // namespace

std::vector<recipient_post> selectable_recipients(connection& conn, short company, const QString& user_name,
                                                  const QString& kind_text)
{
    std::vector<recipient_post> out;
    for (const auto& r : conn.rows(rule_sql(conn, !kind_text.isEmpty(), false), rule_params(company, user_name, kind_text)))
        out.push_back({r.at(0).toString(), r.at(1).toString()});
    return out;
}

bool may_receive(connection& conn, short company, const QString& user_name, const QString& kind_text,
                 const QString& recipient)
{
    QVariantList p = rule_params(company, user_name, kind_text);
    p << recipient.trimmed();
    // Only the presence of a row matters, so the name that comes back is not looked at.
    return conn.scalar(rule_sql(conn, !kind_text.isEmpty(), true), p).isValid();
}

QStringList user_units(connection& conn, short company, const QString& user_name)
{
    QStringList out;
    for (const auto& r : conn.rows(QStringLiteral("SELECT DISTINCT vahead FROM Kavon_adari_vahead WHERE company = ? AND name = ? "
                                                  "ORDER BY vahead"),
                                   {company, user_name.trimmed()}))
        out << r.at(0).toString();
    return out;
}

bool name_has_cartable_rows(connection& conn, short company, const QString& name)
{
    return store::first_use(conn, QStringLiteral("cartable_name"), name.trimmed(), company).has_value();
}

} // namespace kavon::documents
