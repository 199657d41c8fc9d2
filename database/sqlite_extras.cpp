#include "database/sqlite_extras.h"

#include <QCollator>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <sqlite3.h>

#include "database/db_error.h"

namespace kavon {

namespace {

int persian_compare(void* context, int len_a, const void* a, int len_b, const void* b)
{
    const auto* collator = static_cast<QCollator*>(context);
    const QString left = QString::fromUtf8(static_cast<const char*>(a), len_a);
    const QString right = QString::fromUtf8(static_cast<const char*>(b), len_b);
    return collator->compare(left, right);
}

void destroy_collator(void* context) { delete static_cast<QCollator*>(context); }

} // namespace

void install_sqlite_extras(QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw db_error(-4, QStringLiteral("connection"), QStringLiteral("unexpected SQLite driver handle"));
    sqlite3* raw = *static_cast<sqlite3* const*>(handle.constData());
    auto* collator = new QCollator(QLocale(QLocale::Persian, QLocale::Iran));
    const int rc = sqlite3_create_collation_v2(raw, "persian", SQLITE_UTF8, collator,
                                               persian_compare, destroy_collator);
    if (rc != SQLITE_OK) {
        delete collator;
        throw db_error(rc, QStringLiteral("connection"), QStringLiteral("cannot register the Persian collation"));
    }
}

} // namespace kavon
