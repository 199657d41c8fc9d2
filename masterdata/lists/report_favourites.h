#pragma once
#include <QString>
#include <QStringList>

#include "database/store/register_store.h"

namespace kavon::masterdata {

// One user's chosen reports of one program part (`carbar_report_select`
// under its software code, "AUTO" for the automation), in the company of
// the login. Every statement is confined to the company, the user and the
// software code; names travel as bound values.
class report_favourites {
public:
    report_favourites(store::login who, QString software);

    // The stored names in ascending `radif`.
    QStringList read() const;
    // Replaces the stored list, in one transaction: the user's rows are
    // deleted and each distinct name (trimmed; blank ones left out) is
    // inserted once, numbered 1, 2 ... in the order of its first
    // appearance. A failure keeps the stored list.
    void store(const QStringList& names) const;
    // Deletes the user's stored list.
    void remove() const;

private:
    QString lock() const;

    store::login who_;
    QString software_;
};

} // namespace kavon::masterdata
