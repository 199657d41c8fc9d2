/*
 * Collects pairs of result name and SQL expression, then runs them as one SELECT whose rows come
 * back as maps. The adding methods return the object itself so calls chain, and the order of the
 * pairs is what ties each selected value to its name in rows().
 */
#include "database/store/named_select.h"

#include "database/connection.h"
#include "database/schema.h"

namespace kavon::store {

named_select::named_select(QString from) : from_(std::move(from)) {}

named_select& named_select::columns_of(const QString& alias, const QString& table, const QStringList& except,
                                       const QString& prefix)
{
    return items_of(alias, schema::year().table(table).column_names(except), prefix);
}

named_select& named_select::item(const QString& name, const QString& expression)
{
    items_.emplace_back(name, expression);
    return *this;
}

// With alias p, column name and prefix person_, p.name is read as person_name.
named_select& named_select::items_of(const QString& alias, const QStringList& columns, const QString& prefix)
{
    for (const QString& c : columns)
        items_.emplace_back(prefix + c, alias + u'.' + c);
    return *this;
}

// The subquery ties n.company to the alias's own company, so that table needs a company column.
named_select& named_select::name_by_code(const QString& name, const name_source& source, const QString& alias,
                                         const QString& column)
{
    return item(name, QStringLiteral("(SELECT MIN(n.%2) FROM %1 n WHERE n.company = %4.company AND n.%3 = RTRIM(%4.%5))")
                          .arg(source.table, source.name, source.code, alias, column));
}

std::vector<QVariantMap> named_select::rows(connection& conn, const QString& tail, const QVariantList& params) const
{
    QStringList select;
    for (const auto& item : items_)
        select << item.second;
    std::vector<QVariantMap> out;
    // The three texts are filled in in one pass, so a %1 inside the tail stays as written.
    for (const QVariantList& r :
         conn.rows(QStringLiteral("SELECT %1 FROM %2 %3").arg(select.join(QStringLiteral(", ")), from_, tail), params)) {
        QVariantMap row;
        for (size_t i = 0; i < items_.size(); ++i)
            row.insert(items_[i].first, r.at(qsizetype(i)));
        out.push_back(std::move(row));
    }
    return out;
}

// The match is case-sensitive; an empty prefix copies the whole row.
QVariantMap named_part(const QVariantMap& row, const QString& prefix)
{
    QVariantMap out;
    for (auto it = row.begin(); it != row.end(); ++it)
        if (it.key().startsWith(prefix))
            out.insert(it.key().mid(prefix.size()), it.value());
    return out;
}

} // namespace kavon::store
