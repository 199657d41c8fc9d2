/*
 * Looks up values of a record_set by column name.
 */
#include "database/routines/routine.h"


namespace kavon::routines {

int record_set::column(const QString& name) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant record_set::value(int row, const QString& name) const
{
    const int c = column(name);
    if (c < 0 || row < 0 || row >= size())
        return {};
    // QVariantList::value gives an invalid QVariant when a row is shorter than the column list,
    // where at() would assert.
    return rows_[size_t(row)].value(c);
}

} // namespace kavon::routines
