#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "database/routines/routine.h"

namespace kavon::store {

class declared_query;

// One count of grouped_counts: the rows whose compared column holds `value`.
struct counted_case {
    QString name;     // the result column
    QVariant value;   // compared with the case column, bound
};

// Counts per combination of the `groups` columns among the rows `rows`
// selects (its conditions and limit; its own column list is replaced), one
// row per combination as the engine groups them, in no order: the groups'
// values, then for each case the number of rows whose `case_column` holds
// its value, then under `total` the number of all rows of the combination.
routines::record_set grouped_counts(const declared_query& rows, const QStringList& groups, const QString& case_column,
                                    const std::vector<counted_case>& cases, const QString& total);

} // namespace kavon::store
