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

// One sum of grouped_counts: `column` added up over the rows of the
// combination, only those whose compared column holds `value` when it is
// valid. A whole-number column sums as a whole number, any other as a
// decimal; a combination without such rows sums to 0.
struct summed_case {
    QString name;     // the result column
    QString column;   // the column added up
    QVariant value{}; // compared with the case column, bound; invalid: every row
};

// Counts per combination of the `groups` columns among the rows `rows`
// selects (its conditions and limit; its own column list is replaced), one
// row per combination as the engine groups them, in no order: the groups'
// values, then for each case the number of rows whose `case_column` holds
// its value, then under `total` the number of all rows of the combination.
routines::record_set grouped_counts(const declared_query& rows, const QStringList& groups, const QString& case_column,
                                    const std::vector<counted_case>& cases, const QString& total);
// The same with sums besides the counts: the groups' values, the counts of
// `cases`, then one column per sum, then `total`. The case column may be
// empty when no case compares it.
routines::record_set grouped_counts(const declared_query& rows, const QStringList& groups, const QString& case_column,
                                    const std::vector<counted_case>& cases, const std::vector<summed_case>& sums,
                                    const QString& total);

} // namespace kavon::store
