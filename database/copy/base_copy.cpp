/*
 * Replaces chosen groups of base-data tables in a target database with rows read from a source,
 * inside one target transaction with a savepoint around each group. The groups are parsed once
 * from a tab-separated resource, and the request's keys and copy kind decide which table entries
 * apply. copy_base_data calls copy_groups, which may first upgrade a separate target, then passes
 * one group after another to group_copier. For each table the copier checks the columns, deletes
 * the target's matching rows and copies the source's in. A failing group goes into the report; a
 * stop leaves by exception and ends the whole copy.
 */
#include "database/copy/base_copy.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <stdexcept>

#include "database/connection.h"
#include "database/data_lines.h"
#include "database/db_error.h"
#include "database/dialect.h"
#include "database/dialect_extra_bulk.h"
#include "database/schema_builder.h"
#include "database/store/period_run.h"

// Stands outside the namespace because Q_INIT_RESOURCE declares a function that has to be found at
// global scope.
static void init_copy_resources()
{
    Q_INIT_RESOURCE(copy);
}

namespace kavon {

namespace {

copy_kind kind_of(const QString& word)
{
    if (word == QLatin1String("year"))
        return copy_kind::year;
    if (word == QLatin1String("company"))
        return copy_kind::company;
    // Any other word counts as server, so a misspelt first field also lands there.
    return copy_kind::server;
}

// Reads fields 2 to 4 of an entry line. QStringList::value gives an empty string past the end, so
// trailing fields may be left out.
copy_entry entry_from(const QStringList& f)
{
    copy_entry e;
    e.table = f.value(2);
    const QString rows = f.value(3);
    if (rows == QLatin1String("*")) {
        e.every_company = true;
    } else if (!rows.isEmpty()) {
        // For example "grp=1,2;kind=3" gives (grp, [1, 2]) and (kind, [3]). Values are integers;
        // text that is no number reads as 0.
        for (const QString& part : rows.split(QLatin1Char(';'))) {
            QVariantList values;
            for (const QString& v : part.section(QLatin1Char('='), 1).split(QLatin1Char(',')))
                values << v.toInt();
            e.rows_where.emplace_back(part.section(QLatin1Char('='), 0, 0), values);
        }
    }
    // Splitting an empty string would give one empty column name, hence the test.
    if (!f.value(4).isEmpty())
        e.zeroed = f.value(4).split(QLatin1Char(','));
    return e;
}

std::vector<base_group> read_catalogue_file()
{
    init_copy_resources();
    QFile file(QStringLiteral(":/kavon/copy/base_groups.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("base-data groups missing");
    std::vector<base_group> groups;
    for_each_data_line(QString::fromUtf8(file.readAll()), [&](int, const QStringList& f) {
        if (f.value(0) == QLatin1String("group")) {
            base_group g;
            g.key = f.value(1);
            // Captions and positions are indexed by copy_kind: captions come from fields 2, 6 and
            // 7, positions from fields 3, 4 and 5, each in the order year, company, server.
            g.captions = {f.value(2), f.value(6), f.value(7)};
            for (int k = 0; k < 3; ++k)
                g.positions[size_t(k)] = f.value(3 + k).toInt();   // "-" reads as 0
            groups.push_back(std::move(g));
            return;
        }
        const copy_kind kind = kind_of(f.value(0));
        // An entry line belongs to the nearest group line above it, so the data must begin with a
        // group line.
        base_group& g = groups.back();
        g.entries[size_t(kind)].push_back(entry_from(f));
        // One line marked so is enough to set the flag for the whole group in that copy kind.
        if (f.value(5) == QLatin1String("prepare"))
            g.prepare_items[size_t(kind)] = true;
    });
    return groups;
}

// The copy of one group's tables, on one target transaction.
class group_copier {
public:
    // The catalogues are read here once, so the target must already have its final layout. With
    // one connection for both sides the second catalogue stays empty and target_catalogue()
    // returns the source's. The arguments are kept by reference and must outlive the copier.
    group_copier(connection& source, connection& target, const copy_request& request, const attached_source& attached)
        : source_(source), target_(target), request_(request), same_(&source == &target), attached_(attached),
          source_tables_(source.sql().read_catalogue(source)),
          target_tables_(same_ ? catalogue() : target.sql().read_catalogue(target))
    {
    }

    qint64 copy(const base_group& group, work_progress& progress)
    {
        qint64 rows = 0;
        if (group.prepare_items[size_t(request_.kind)])
            prepare_items(progress);
        // Tables go in the order of the data file; a stop is looked for before each.
        for (const copy_entry& e : group.tables(request_.kind)) {
            progress.check_stop();
            rows += copy_entry_rows(e);
        }
        return rows;
    }

private:
    // The source's items get the empty text for a missing second name before
    // they are copied, within the group.
    void prepare_items(work_progress& progress)
    {
        const source_change fixed = exec_on_source(source_, target_, attached_, [](const auto& table) {
            return QStringLiteral("UPDATE %1 SET name1 = '' WHERE name1 IS NULL").arg(table(QStringLiteral("stock_part")));
        });
        // Where the source is not the target's to roll back, a stop keeps it.
        if (fixed.apart && fixed.rows > 0)
            progress.keep_done(copy_texts::source_items_fixed(fixed.rows));
    }

    const catalogue& target_catalogue() const { return same_ ? source_tables_ : target_tables_; }

    // Catalogue keys are lower case, so the name is lowered first. The db_error thrown for a
    // missing table fails just the current group.
    static const catalogue_table& table_in(const catalogue& c, const QString& table, const char* where)
    {
        const auto it = c.find(table.toLower());
        if (it == c.end())
            throw db_error(-1, QStringLiteral("copy"), QStringLiteral("table %1 missing in the %2 database")
                                                             .arg(table, QLatin1String(where)));
        return it->second;
    }

    // The source's columns, without the replication key: each copied row
    // gets a new one from the target's default.
    QStringList columns_of(const copy_entry& e) const
    {
        const catalogue_table& src = table_in(source_tables_, e.table, "source");
        const catalogue_table& dst = table_in(target_catalogue(), e.table, "target");
        QStringList cols;
        for (const catalogue_column& c : src.columns) {
            if (c.name.compare(QLatin1String("rowguid"), Qt::CaseInsensitive) == 0)
                continue;
            // Checked before anything is deleted from this table. Columns found only in the target
            // are not looked for.
            if (!dst.column(c.name))
                throw db_error(-1, QStringLiteral("copy"),
                               QStringLiteral("column %1.%2 missing in the target database").arg(e.table, c.name));
            cols << c.name;
        }
        return cols;
    }

    bool one_company(const copy_entry& e) const { return !e.every_company && !request_.all_companies; }

    // The entry's row condition on the company `company`.
    QString where(const copy_entry& e, QVariantList& params, short company) const
    {
        // Appends to params in the order of the question marks. For company 5 and grp in 1, 2 the
        // text is " WHERE company = ? AND grp IN (?, ?)" and 5, 1, 2 are added. Without conditions
        // the text is empty and the whole table is meant.
        QStringList parts;
        if (one_company(e)) {
            parts << QStringLiteral("company = ?");
            params << int(company);
        }
        for (const auto& [column, values] : e.rows_where) {
            parts << QStringLiteral("%1 IN (%2)").arg(column, QStringList(values.size(), QStringLiteral("?"))
                                                                  .join(QStringLiteral(", ")));
            params << values;
        }
        return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
    }

    short target_company() const
    {
        return request_.kind == copy_kind::year ? request_.source_company : request_.target_company;
    }

    // What the copy selects: the company re-stamped, the zeroed columns 0.
    QString select_list(const QStringList& cols, const copy_entry& e, QVariantList& params) const
    {
        // Gives one expression per column in the order of cols, since the two lists are matched by
        // position. With balance zeroed, company, code, balance becomes "?, code, 0". When the
        // entry covers all companies, the company column is copied as it is.
        QStringList out;
        for (const QString& c : cols) {
            if (one_company(e) && c.compare(QLatin1String("company"), Qt::CaseInsensitive) == 0) {
                out << QStringLiteral("?");
                params << int(target_company());
            } else if (e.zeroed.contains(c, Qt::CaseInsensitive)) {
                out << QStringLiteral("0");
            } else {
                out << c;
            }
        }
        return out.join(QStringLiteral(", "));
    }

    qint64 copy_entry_rows(const copy_entry& e)
    {
        const QStringList cols = columns_of(e);
        QVariantList delete_params;
        // The same row conditions as the select, but with the target's company, so target rows
        // outside the entry's narrowing stay.
        const QString delete_where = where(e, delete_params, target_company());
        target_.exec(QStringLiteral("DELETE FROM %1%2").arg(e.table, delete_where), delete_params);
        // Records copied final as they stand: the finalise dialogs' spans
        // over them are marked anew.
        store::forget_kept_spans(target_, e.table, one_company(e) ? target_company() : short(0));

        // The select list's marks stand before those of the WHERE, so its values must be added
        // first. Copying company 3 into 5 binds 5 for the list, then 3 for the condition.
        QVariantList select_params;
        const QString list = select_list(cols, e, select_params);
        const QString source_where = where(e, select_params, request_.source_company);
        // One statement where the target sees the source's table, else
        // the engine's stream, else read on the source and written here.
        return copy_rows(source_, target_, attached_, e.table, cols, select_params, [&](const auto& table) {
            return QStringLiteral("SELECT %1 FROM %2%3").arg(list, table(e.table), source_where);
        });
    }

    connection& source_;
    connection& target_;
    const copy_request& request_;
    bool same_;
    const attached_source& attached_;
    catalogue source_tables_;
    catalogue target_tables_;
};

} // namespace

const std::vector<base_group>& base_groups()
{
    // Read on the first call and never changed afterwards, so pointers into it stay valid for the
    // life of the program.
    static const std::vector<base_group> groups = read_catalogue_file();
    return groups;
}

// Blanks around the key are ignored; an unknown key gives null, which the caller must check.
const base_group* find_base_group(const QString& key)
{
    for (const base_group& g : base_groups())
        if (g.key == key.trimmed())
            return &g;
    return nullptr;
}

std::vector<const base_group*> offered_groups(copy_kind kind)
{
    std::vector<const base_group*> out;
    for (const base_group& g : base_groups())
        if (g.positions[size_t(kind)] > 0)
            out.push_back(&g);
    // Groups sharing a position keep their order in the data file.
    std::stable_sort(out.begin(), out.end(), [kind](const base_group* a, const base_group* b) {
        return a->positions[size_t(kind)] < b->positions[size_t(kind)];
    });
    return out;
}

namespace {

copy_report copy_groups(connection& source, connection& target, const copy_request& request, work_progress& progress)
{
    copy_report report;
    // A database that is written to is first brought to the current layout:
    // a step of its own, committed table by table, that a stop of the copy
    // after it leaves as it made it, and says so.
    if (&source != &target && request.bring_target_current) {
        progress.begin_step(copy_texts::upgrading_target);
        qint64 repaired = 0;
        upgrade_options options;
        options.repaired_rows = &repaired;
        const std::vector<layout_step> changed = upgrade_schema(target, options);
        if (!changed.empty() || repaired > 0)
            progress.keep_done(copy_texts::target_upgraded(int(changed.size()), repaired));
    }
    progress.begin_step(QString(), request.keys.size());
    // A table copied in one statement stops with it.
    progress.cancel_with(target.canceller());
    // These follow the upgrade because the copier reads the target's catalogue when built.
    // Declared before the transaction, they are destroyed after it.
    const attached_source attached(target, source);
    const bulk_cache pages(target);
    group_copier copier(source, target, request, attached);
    transaction tx(target);
    for (const QString& key : request.keys) {
        const base_group* group = find_base_group(key);
        progress.check_stop();
        if (!group || group->positions[size_t(request.kind)] == 0) {
            // A skipped key still counts as one unit, as the step was sized by the number of keys.
            progress.advance();
            continue;   // nothing to copy, nothing to report
        }
        progress.set_step_text(group->caption(request.kind).trimmed());
        target.exec(QStringLiteral("SAVEPOINT copy_group"));
        try {
            // copy() returns its count only once the last table is through, so a group failing
            // partway adds no rows.
            report.rows += copier.copy(*group, progress);
            target.exec(QStringLiteral("RELEASE SAVEPOINT copy_group"));
        } catch (const db_error& e) {
            // A statement cut by a stop fails too: that is the stop, and the
            // whole copy goes back.
            progress.check_stop();
            // The group goes whole or not at all.
            target.exec(QStringLiteral("ROLLBACK TO SAVEPOINT copy_group"));
            // Rolling back to a savepoint leaves it standing; without the release, the next
            // group's savepoint would nest inside it.
            target.exec(QStringLiteral("RELEASE SAVEPOINT copy_group"));
            report.failed << group->caption(request.kind);
            report.reasons << e.description();
        }
        progress.advance();
    }
    // The last point where a stop still undoes the copy.
    progress.check_stop();
    tx.commit();
    target.sql().refresh_statistics(target);
    return report;
}

} // namespace

copy_report copy_base_data(connection& source, connection& target, const copy_request& request,
                           work_progress& progress)
{
    // Catches what fails outside a group's own handling, such as the upgrade or the commit. If a
    // stop was asked, check_stop throws and replaces the database error.
    try {
        return copy_groups(source, target, request, progress);
    } catch (const db_error&) {
        // A statement cut by a stop is the stop.
        progress.check_stop();
        throw;
    }
}

QString copy_texts::target_upgraded(int layout_changes, qint64 rows)
{
    return QStringLiteral(" بانك اطلاعاتي مقصد بروز آوري شد : %1 تغيير در جداول و %2 رديف اطلاعات ")
        .arg(layout_changes)
        .arg(rows);
}

QString copy_texts::source_items_fixed(qint64 rows)
{
    return QStringLiteral(" نام دوم %1 كالا در اطلاعات جاري اصلاح شد ").arg(rows);
}

QString failure_text(const QStringList& failed)
{
    // The captions A and B give " / A / B"; an empty list gives an empty string.
    QString out;
    for (const QString& caption : failed)
        out += QStringLiteral(" / ") + caption;
    return out;
}

} // namespace kavon
