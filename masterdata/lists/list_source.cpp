/*
 * Keeps the row sources in one table keyed by the lower-cased form name, so lookups ignore case.
 */
#include "masterdata/lists/list_source.h"

#include <QHash>

#include "database/db_error.h"

namespace kavon::masterdata {

namespace {

QHash<QString, list_source>& sources()
{
    static QHash<QString, list_source> s;
    return s;
}

} // namespace

void set_list_source(const QString& form, list_source source)
{
    sources().insert(form.toLower(), std::move(source));
}

// The reference points into the table; do not hold it across a later set_list_source.
const list_source& list_source_of(const QString& form)
{
    const auto it = sources().constFind(form.toLower());
    if (it == sources().cend())
        throw db_error(-1, QStringLiteral("list_source"), QStringLiteral("no rows source for %1").arg(form));
    return *it;
}

} // namespace kavon::masterdata
