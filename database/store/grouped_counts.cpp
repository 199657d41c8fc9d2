#include "database/store/grouped_counts.h"

#include "database/connection.h"
#include "database/db_error.h"
#include "database/schema.h"
#include "database/store/declared_query.h"

namespace kavon::store {

routines::record_set grouped_counts(const declared_query& rows, const QStringList& groups, const QString& case_column,
                                    const std::vector<counted_case>& cases, const QString& total)
{
    return grouped_counts(rows, groups, case_column, cases, {}, total);
}

routines::record_set grouped_counts(const declared_query& rows, const QStringList& groups, const QString& case_column,
                                    const std::vector<counted_case>& cases, const std::vector<summed_case>& sums,
                                    const QString& total)
{
    // The rows as the query selects them, narrowed to the columns counted
    // and summed; every name below comes from the declarations.
    declared_query selected = rows;
    QStringList read = groups;
    if (!case_column.isEmpty())
        read << case_column;
    for (const summed_case& s : sums)
        if (!read.contains(s.column))
            read << s.column;
    selected.select(read);
    QStringList group_names;
    for (const QString& g : groups)
        group_names << selected.column(g).name;
    const column_def* compared = case_column.isEmpty() ? nullptr : &selected.column(case_column);
    QStringList select = group_names;
    QStringList names = group_names;
    QVariantList params;
    for (const counted_case& c : cases) {
        if (!compared)
            throw db_error(-41, QStringLiteral("grouped_counts"), QStringLiteral("a counted case needs the compared column"));
        select << QStringLiteral("SUM(CASE WHEN %1 = ? THEN 1 ELSE 0 END)").arg(compared->name);
        params << selected.bound(*compared, c.value);
        names << c.name;
    }
    std::vector<bool> whole;
    for (const summed_case& s : sums) {
        const column_def& summed = selected.column(s.column);
        whole.push_back(summed.type.is_integer());
        QString sum;
        if (s.value.isValid()) {
            if (!compared)
                throw db_error(-41, QStringLiteral("grouped_counts"), QStringLiteral("a summed case needs the compared column"));
            sum = QStringLiteral("SUM(CASE WHEN %1 = ? THEN %2 ELSE 0 END)").arg(compared->name, summed.name);
            params << selected.bound(*compared, s.value);
        } else {
            sum = QStringLiteral("SUM(%1)").arg(summed.name);
        }
        // A whole-number sum comes back as a whole number on both engines
        // (a server's sum of bigint is a decimal, read as a double), and
        // one past 64 bits fails on both rather than losing digits.
        select << (whole.back() ? QStringLiteral("CAST(%1 AS BIGINT)").arg(sum) : sum);
        names << s.name;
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
    const int first_sum = int(group_names.size() + cases.size());
    for (QVariantList& r : out)
        for (int i = int(group_names.size()); i < r.size(); ++i) {
            const int s = i - first_sum;
            if (s >= 0 && s < int(sums.size()) && !whole[size_t(s)])
                r[i] = r.at(i).isNull() ? 0.0 : r.at(i).toDouble();
            else if (r.at(i).isNull())
                r[i] = qint64(0);
            else
                r[i] = r.at(i).typeId() == QMetaType::Double ? qRound64(r.at(i).toDouble()) : r.at(i).toLongLong();
        }
    return routines::record_set(names, std::move(out));
}

} // namespace kavon::store
