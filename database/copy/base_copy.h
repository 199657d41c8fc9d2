#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <vector>

#include "database/work_progress.h"

namespace kavon {

class connection;

// The three copy screens: into another fiscal year of the server, into
// another company of the year database, into a year database on another
// server.
enum class copy_kind { year = 0, company = 1, server = 2 };

// One table a group copies: the table, the rows it narrows the copy to
// (column and the values it may hold), every company's rows instead of one
// company's, and the columns set to 0 in the copy.
struct copy_entry {
    QString table;
    std::vector<std::pair<QString, QVariantList>> rows_where;
    bool every_company = false;
    QStringList zeroed;
};

// A base-data group: a key, its caption on each screen, its place in each
// screen's list (0: not offered) and the tables each copy takes.
struct base_group {
    QString key;
    std::array<QString, 3> captions;
    std::array<int, 3> positions{};
    std::array<std::vector<copy_entry>, 3> entries;
    std::array<bool, 3> prepare_items{};   // the item-name fix runs first

    const QString& caption(copy_kind kind) const { return captions[size_t(kind)]; }
    const std::vector<copy_entry>& tables(copy_kind kind) const { return entries[size_t(kind)]; }
};

// The whole catalogue, compiled into the program.
const std::vector<base_group>& base_groups();
const base_group* find_base_group(const QString& key);
// The groups a screen offers, in that screen's order.
std::vector<const base_group*> offered_groups(copy_kind kind);

struct copy_request {
    copy_kind kind = copy_kind::company;
    QStringList keys;              // in the order the user listed them
    short source_company = 0;
    short target_company = 0;      // the year copy keeps each row's company
    bool all_companies = false;    // the year copy: every company's rows
    // Another database is brought to the current layout before it is
    // written; only a test of a damaged target turns this off.
    bool bring_target_current = true;
};

struct copy_report {
    QStringList failed;            // captions of the groups that were not copied
    QStringList reasons;           // the engine's reason for each, in the same order
    qint64 rows = 0;               // rows written into the target
};

namespace copy_texts {
inline const QString nothing_chosen = QStringLiteral(" موردي براي انتقال انتخاب نشده است ");
inline const QString done = QStringLiteral(" انتقال موارد انتخاب شده از اطلاعات پايه صورت گرفت ");
inline const QString some_failed = QStringLiteral(" بدليل بروز پاره اي اشكالات موارد فوق منتقل نگرديد ");
inline const QString upgrading_target = QStringLiteral(" بروز آوري بانك اطلاعاتي مقصد ");
// What the target's upgrade did, said when the copy after it is stopped.
QString target_upgraded(int layout_changes, qint64 rows);
// The source's items whose missing second name the item group filled where
// the target's transaction does not reach the source, said likewise.
QString source_items_fixed(qint64 rows);
} // namespace copy_texts

// Copies the chosen groups from `source` into `target` (the same connection
// for the company copy). Each group is copied whole or not at all: it runs
// in a savepoint of one transaction on the target, a failing group is rolled
// back and listed, the others are committed. A key that names no group the
// copy offers copies nothing and is not listed. Table and column names come
// from the two databases' catalogues; every value is bound or streamed.
// Each group is one unit of `progress`; a stop asked meanwhile is heard
// between two tables and rolls the whole copy back (work_stopped). Another
// database is first brought current, a step of its own that a stop leaves:
// what it changed is in progress.kept().
copy_report copy_base_data(connection& source, connection& target, const copy_request& request,
                           work_progress& progress = unwatched_progress());

// The failure list as the screens show it: " / " before each caption.
QString failure_text(const QStringList& failed);

} // namespace kavon
