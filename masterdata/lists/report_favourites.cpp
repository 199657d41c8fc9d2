/*
 * Keeps an ordered list of report names for one user, company and software code. Both writing
 * methods go through logged_write under the same lock name, and the order lives in radif, which
 * store numbers afresh on each save and read sorts by.
 */
#include "masterdata/lists/report_favourites.h"

#include <QSet>

#include "database/connection.h"
#include "database/same_text.h"
#include "database/store/logged_write.h"

namespace kavon::masterdata {

report_favourites::report_favourites(store::login who, QString software)
    : who_(std::move(who)), software_(std::move(software))
{
}

// Company 3 and serial 17 give "carbar_report_select_3_17". The software code is not part of it,
// so one user's lists of different program parts share the lock name.
QString report_favourites::lock() const
{
    return QStringLiteral("carbar_report_select_%1_%2").arg(who_.company).arg(who_.actor.serial);
}

QStringList report_favourites::read() const
{
    QStringList names;
    for (const QVariantList& r : who_.db().rows(QStringLiteral("SELECT name_report FROM carbar_report_select "
                                                                "WHERE company = ? AND serial = ? AND software = ? "
                                                                "ORDER BY radif"),
                                                 {who_.company, who_.actor.serial, software_}))
        names << r.at(0).toString();
    return names;
}

void report_favourites::store(const QStringList& names) const
{
    // The names are cleaned before logged_write starts. "A", " B", "A ", "" becomes "A", "B",
    // stored as 1 and 2. The comparison is case-sensitive.
    QStringList distinct;
    QSet<QString> seen;
    for (const QString& name : names) {
        const QString trimmed = trim_blanks(name);
        if (trimmed.isEmpty() || seen.contains(trimmed))
            continue;
        seen.insert(trimmed);
        distinct << trimmed;
    }
    store::logged_write(who_, lock(), [&](connection& conn) {
        // The delete has to come first, or it would remove the new rows as well. With no names
        // left, this is the only statement and the stored list ends up empty.
        conn.exec(QStringLiteral("DELETE FROM carbar_report_select WHERE company = ? AND serial = ? AND software = ?"),
                  {who_.company, who_.actor.serial, software_});
        qint64 radif = 0;
        for (const QString& name : distinct)
            conn.exec(QStringLiteral("INSERT INTO carbar_report_select (serial, company, name_report, radif, software) "
                                     "VALUES (?, ?, ?, ?, ?)"),
                      {who_.actor.serial, who_.company, name, ++radif, software_});
    });
}

void report_favourites::remove() const
{
    store::logged_write(who_, lock(), [&](connection& conn) {
        conn.exec(QStringLiteral("DELETE FROM carbar_report_select WHERE company = ? AND serial = ? AND software = ?"),
                  {who_.company, who_.actor.serial, software_});
    });
}

} // namespace kavon::masterdata
