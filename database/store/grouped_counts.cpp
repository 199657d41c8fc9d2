#include "database/store/grouped_counts.h"

#include "database/connection.h"
#include "database/schema.h"
#include "database/store/declared_query.h"

namespace kavon::store {

routines::record_set grouped_counts(const declared_query& rows, const QStringList& groups, const QString& case_column,
                                    const std::vector<counted_case>& cases, const QString& total)
{
    // The rows as the query selects them, narrowed to the columns counted;
    // every name below comes from the declarations.
    declared_query selected = rows;
    QStringList read = groups;
    read << case_column;
    selected.select(read);
    QStringList group_names;
    for (const QString& g : groups)
        group_names << selected.column(g).name;
    const column_def& compared = selected.column(case_column);
    QStringList select = group_names;
    QStringList names = group_names;
    QVariantList params;
    for (const counted_case& c : cases) {
        select << QStringLiteral("SUM(CASE WHEN %1 = ? THEN 1 ELSE 0 END)").arg(compared.name);
        params << selected.bound(compared, c.value);
        names << c.name;
    }
    select << QStringLiteral("COUNT(*)");
    names << total;
    params << selected.params();
    QString sql = QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QStringLiteral(" FROM (")
                  + selected.sql() + QStringLiteral(") counted");
    if (!group_names.isEmpty())
        sql += QStringLiteral(" GROUP BY ") + group_names.join(QStringLiteral(", "));
    std::vector<QVariantList> out = selected.conn().rows(sql, params);
    // A sum over no row is NULL on both engines: counted as none.
    for (QVariantList& r : out)
        for (int i = int(group_names.size()); i < r.size(); ++i)
            r[i] = r.at(i).isNull() ? qint64(0) : r.at(i).toLongLong();
    return routines::record_set(names, std::move(out));
}

} // namespace kavon::store
