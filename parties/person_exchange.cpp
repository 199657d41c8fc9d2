/*
 * Moves a company's persons and their child rows between the database and a folder of five XML
 * files. Export selects each table by a code range, writes all five files and commits them as one
 * group. Import has two halves: a load that reads, names and sorts the files into a `person_set`
 * held in memory, and a write that checks this set and inserts it through one `logged_write` call.
 * Refusals travel as message texts in the results; inside the write they are thrown as
 * `import_refused` and turned back into a result. The sort done at load is what the duplicate
 * check relies on, and the tables are handled in the order of `exchange::tables`, persons first.
 */
#include "parties/person_exchange.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <algorithm>
#include <map>
#include <set>

#include "database/connection.h"
#include "database/dialect.h"
#include "database/dialect_extra_bulk.h"
#include "database/dialect_extra_maintenance.h"
#include "database/routines/tables_status.h"
#include "database/schema.h"
#include "database/store/declared_store.h"
#include "database/store/logged_write.h"
#include "database/store/store_texts.h"
#include "database/store/stored_codes.h"
#include "database/store/typed_value.h"
#include "database/store/usage_registry.h"
#include "services/files/file_set.h"
#include "services/files/recordset_xml.h"
#include "services/files/table_recordset.h"
#include "services/data/text_helpers.h"
#include "database/whole_file.h"

namespace kavon::parties {

namespace {

const QString setup_right = QStringLiteral("menu_file_setup");
// Shared by the step that notes the removed codes and the step that later checks them; both must
// run on the same connection, since the table is temporary.
const QString dropped_table = QStringLiteral("work_dropped_persons");

// The folder is trimmed here as well as in the empty-folder test, so a path typed with stray
// blanks reaches the same place in export and import.
QString folder_path(const QString& folder, const QString& name) { return QDir(folder.trimmed()).filePath(name); }

// Null and invalid values become the empty text, so a missing code sorts, compares and looks up
// like an empty one. Nothing is trimmed: callers that need it do so themselves.
QString text_of(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toString() : QString(); }

// The range's condition on `column` with the company, and its values.
QString range_condition(const store::login& who, const code_range& range, const QString& column, QVariantList& values)
{
    // The placeholders must stay in step with `values`, which is appended to and not cleared. For
    // company 3, from "100" and no upper bound, the text is "company = ? AND serial >= ?" and the
    // values are 3, "100".
    QString where = QStringLiteral("company = ?");
    values << who.company;
    // Both bounds are inclusive. As codes are texts, "9" lies after "10", so a range of "1" to "5"
    // also takes in "10" and "200".
    if (!range.from.isEmpty()) {
        where += QStringLiteral(" AND %1 >= ?").arg(column);
        values << range.from;
    }
    if (!range.to.isEmpty()) {
        where += QStringLiteral(" AND %1 <= ?").arg(column);
        values << range.to;
    }
    return where;
}

// The pick lists a person's texts belong to, in the order they are added.
const std::vector<std::pair<QString, int>>& pick_list_columns()
{
    // Each number is the `code` under which list_group keeps that column's texts; changing one
    // would file the texts under another list.
    static const std::vector<std::pair<QString, int>> columns{
        {QStringLiteral("tabag"), 6}, {QStringLiteral("faliat"), 7}, {QStringLiteral("bakhsh"), 11},
        {QStringLiteral("artabat"), 8}, {QStringLiteral("city"), 9}, {QStringLiteral("ostan"), 10},
        {QStringLiteral("shoghol"), 14}};
    return columns;
}

// A refusal found inside the import's transaction: thrown through it so
// that nothing is kept.
struct import_refused {
    // Becomes the `message` of the import's result once the throw has left the transaction.
    QString message;
};

} // namespace

bool may_exchange_persons(const store::login& who) { return who.allowed(setup_right); }

code_range code_bounds(const store::login& who)
{
    // An aggregate without grouping yields one row even for a company without persons; its nulls
    // then become empty bounds, which as a range means no limit.
    const std::vector<QVariantList> rows =
        who.db().rows(QStringLiteral("SELECT MIN(serial), MAX(serial) FROM file_person WHERE company = ?"), {who.company});
    if (rows.empty())
        return {};
    return {text_of(rows.front().value(0)).trimmed(), text_of(rows.front().value(1)).trimmed()};
}

const QStringList& export_grid_columns()
{
    static const QStringList columns{"serial", "laghab",   "name",      "family",  "tabag",  "faliat", "bakhsh",
                                     "artabat", "city",    "ostan",     "post_code", "address", "e_mail", "internet"};
    return columns;
}

std::vector<QVariantList> export_grid_rows(const store::login& who, const code_range& range)
{
    // Filled by `range_condition` on the next line, so it must be declared and passed before the
    // query is run.
    QVariantList values;
    const QString where = range_condition(who, range, QStringLiteral("serial"), values);
    return who.db().rows(QStringLiteral("SELECT %1 FROM file_person WHERE %2 ORDER BY serial")
                             .arg(export_grid_columns().join(u','), where),
                         values);
}

export_result export_persons(const store::login& who, const code_range& range, const QString& folder,
                             work_progress& progress)
{
    export_result out;
    if (!may_exchange_persons(who)) {
        out.message = exchange_texts::no_right;
        return out;
    }
    // Returns a copy of `out` as it stands, so a failure on a later file can still carry the
    // persons count of the first. `done` is what tells success.
    const auto failed = [&out](const QString& message) {
        out.done = false;
        out.message = message;
        return out;
    };
    // Gathers the five files across the loop; no earlier file in the folder is replaced before the
    // `commit` below.
    whole_file_set files;
    const auto not_written = [&] { return failed(set_not_written_text(files, exchange_texts::copy_failed)); };
    for (int i = 0; i < exchange::file_count; ++i) {
        const QString& table = exchange::tables[i];
        const QString& code = exchange::code_columns[i];
        const std::vector<recordset_field> fields = exchange_fields(table);
        // Fresh for each table, because `range_condition` appends: values kept from the previous
        // table would outnumber the placeholders.
        QVariantList values;
        const QString where = range_condition(who, range, code, values);
        // The four texts are put in by a single `arg` call, so a percent sign within one of them
        // is not taken for another place marker. Child tables are filtered by their own code
        // column, `person` for file_shakhes and `serial` for the others.
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
                                .arg(exchange_column_names(table).join(u','), table, where, code);
        progress.begin_step(exchange_texts::step_write + exchange::file_names[i]);
        const qint64 count = write_select_file(files, folder_path(folder, exchange::file_names[i]), fields, who.db(),
                                               sql, values, progress);
        if (count < 0)
            return not_written();
        // Only the persons' file must have rows; persons without phones or members give child
        // files with none. Returning here skips the commit, so an empty selection does not
        // overwrite an earlier set.
        if (i == 0) {
            if (count == 0)
                return failed(exchange_texts::nothing_selected);
            out.persons = count;
        }
    }
    // The last point a stop is heard: from here the set replaces the old one.
    progress.check_stop();
    if (!files.commit())
        return not_written();
    out.done = true;
    out.message = exchange_texts::saved_head + shown_set_path(folder, QStringLiteral("file_person*.xml "))
                  + exchange_texts::saved_tail;
    return out;
}

person_set load_person_set(const QString& folder, work_progress& progress)
{
    person_set set;
    if (folder.trimmed().isEmpty()) {
        set.refusal = exchange_texts::no_folder;
        return set;
    }
    // Must come before the existence test, which then judges the folder as this call leaves it.
    finish_file_set(folder, exchange::file_names);
    for (const QString& name : exchange::file_names)
        if (!QFile::exists(folder_path(folder, name))) {
            set.refusal = exchange_texts::file_missing;
            return set;
        }
    if (const QString mixed = check_file_set(folder, exchange::file_names); !mixed.isEmpty()) {
        set.refusal = mixed;
        return set;
    }
    for (int i = 0; i < exchange::file_count; ++i) {
        QFile in;
        progress.begin_step(exchange_texts::step_read + exchange::file_names[i]);
        if (!open_outside_file(in, folder_path(folder, exchange::file_names[i]))) {
            set.refusal = exchange_texts::unreadable + exchange::file_names[i];
            return set;
        }
        // A first pass over the file gives the total that the row counts below are measured
        // against.
        progress.set_units(count_recordset_rows(in, [&] { progress.check_stop(); }));
        // Counting moved the position in the file; without the rewind the reading would not start
        // at the first row.
        in.seek(0);
        loaded_file& file = set.files[size_t(i)];
        qint64 read = 0;
        recordset_read_result r = read_recordset(in, exchange_column_names(exchange::tables[i]), [&](const QVariantList& row) {
            file.rows.push_back(row);
            // Reporting every 1024 rows keeps the cost per row low: a file of 3000 rows reports at
            // 1024 and 2048.
            if (++read % 1024 == 0) {
                progress.set_done(read);
                progress.check_stop();
            }
            return true;
        });
        if (!r.ok()) {
            // Drops the files already read, so a refused set holds no rows that a grid could show.
            // `r` lives outside the set, so its error text is still there for the message.
            set = person_set{};
            set.refusal = exchange_texts::unreadable + exchange::file_names[i] + u' ' + r.error;
            return set;
        }
        for (const recordset_field& f : r.fields)
            file.columns << f.name;
        // The sort, the duplicate check and the skipping of existing persons all read the code
        // through this index, so a file without the column is refused instead of keeping -1.
        file.code_at = int(file.columns.indexOf(exchange::code_columns[i]));
        if (file.code_at < 0) {
            set = person_set{};
            set.refusal = exchange_texts::unreadable + exchange::file_names[i] + u' ' + exchange::code_columns[i];
            return set;
        }
        const int at = file.code_at;
        // Equal codes become neighbours, as the duplicate check needs, and rows of one person keep
        // their order from the file. The comparison is by text, so "10" comes before "9".
        std::stable_sort(file.rows.begin(), file.rows.end(), [at](const QVariantList& a, const QVariantList& b) {
            return text_of(a.value(at)) < text_of(b.value(at));
        });
    }
    return set;
}

const QStringList& import_grid_columns()
{
    static const QStringList columns{"serial", "laghab", "name", "family", "tabag", "faliat", "bakhsh", "artabat"};
    return columns;
}

std::vector<QVariantList> import_grid_rows(const person_set& set)
{
    const loaded_file& persons = set.files[0];
    // Positions of the grid's columns in the file, looked up once. A column the file lacks gets -1
    // and gives an empty cell, so each row keeps the full width.
    std::vector<int> at;
    for (const QString& c : import_grid_columns())
        at.push_back(int(persons.columns.indexOf(c)));
    std::vector<QVariantList> out;
    out.reserve(persons.rows.size());
    for (const QVariantList& row : persons.rows) {
        QVariantList cells;
        for (int a : at)
            cells << (a >= 0 ? row.value(a) : QVariant());
        out.push_back(std::move(cells));
    }
    return out;
}

namespace {

// The refusal of the first code of another register the set's files name
// that the company does not hold (a linked good no item of the company),
// the persons' own codes aside: they come with the set. With `locked`,
// under the locks of those codes' changes, inside the import's unit of
// work, so that none changes before the import is kept.
std::optional<QString> unknown_code(connection& db, short company, const person_set& set, bool locked)
{
    // Codes of all five files are gathered first, so that the locks are taken in one call and the
    // lookup runs once.
    std::vector<store::written_code> codes;
    for (int i = 0; i < exchange::file_count; ++i) {
        store::row_codes of(exchange::tables[i], set.files[size_t(i)].columns);
        of.leave_out(QStringLiteral("file_person"));
        of.add(set.files[size_t(i)].rows);
        codes.insert(codes.end(), of.codes().begin(), of.codes().end());
    }
    // A linked good names an item, though no use of an item is declared
    // there (an item's change leaves the persons' goods as they are).
    const loaded_file& goods = set.files[2];
    const QString part = QStringLiteral("part");
    const qsizetype part_at = goods.columns.indexOf(part);
    // The fallback runs only if no gathered code came from a `part` column; otherwise the goods
    // would be listed twice.
    if (part_at >= 0 && std::none_of(codes.begin(), codes.end(), [&](const store::written_code& c) { return c.column == part; })) {
        // Many persons may share a good; each distinct trimmed code is looked up once, and empty
        // ones not at all.
        QSet<QString> seen;
        for (const QVariantList& row : goods.rows)
            if (const QString code = text_of(row.value(int(part_at))).trimmed(); !code.isEmpty() && !seen.contains(code)) {
                seen.insert(code);
                codes.push_back({exchange::tables[2], part, part, code, &store::usage_registry::domain(QStringLiteral("item"))});
            }
    }
    if (codes.empty())
        return std::nullopt;
    // The locks must precede the lookup: a code found first and locked afterwards could have been
    // removed in between.
    if (locked) {
        std::set<QString> taken;
        store::lock_codes(db, codes, taken);
    }
    const std::optional<store::written_code> gone = store::first_missing(db, company, codes);
    if (!gone)
        return std::nullopt;
    // Only a missing item is named to the user, as the item text followed by its code; a gap in
    // any other register gives the general invalid-value text.
    return gone->domain->name() == QLatin1String("item") ? exchange_texts::item_missing + gone->value
                                                         : store::texts::invalid_value;
}

} // namespace

std::optional<QString> check_person_set(const store::login& who, const person_set& set)
{
    // Every value the import writes must fit its column as it stands: a
    // file from outside never reaches the engine with one it would refuse.
    for (int i = 0; i < exchange::file_count; ++i) {
        const table_def& def = schema::year().table(exchange::tables[i]);
        const loaded_file& file = set.files[size_t(i)];
        // Pairs of file position and declaration, worked out once per file. `company` and picture
        // columns are left out because `insert_file` puts its own values there and ignores those
        // of the file.
        std::vector<std::pair<int, const column_def*>> written;
        for (int c = 0; c < int(file.columns.size()); ++c) {
            const column_def* column = def.column(file.columns[c]);
            if (column && file.columns[c] != QLatin1String("company") && column->type.kind != column_type::base::image)
                written.emplace_back(c, column);
        }
        for (const QVariantList& row : file.rows)
            for (const auto& [at, column] : written)
                if (QString refused = store::refused_value_text(*column, row.value(at)); !refused.isEmpty())
                    return refused;
    }
    // The persons are sorted by code: a code twice stands next to itself.
    const loaded_file& persons = set.files[0];
    // Starts at the second row and looks back one, so a set of no or one person passes. Only
    // persons are tested: several child rows of one code are normal.
    for (size_t r = 1; r < persons.rows.size(); ++r) {
        const QString code = text_of(persons.rows[r].value(persons.code_at));
        if (code == text_of(persons.rows[r - 1].value(persons.code_at)))
            return exchange_texts::duplicate_code + code.trimmed();
    }
    // Every linked good is an item of the company, also those of persons an
    // add-new import will skip.
    return unknown_code(who.db(), who.company, set, false);
}

namespace {

// Adds the texts of the persons' pick-list columns that the company's
// lists lack, each once, trimmed, in the persons' order.
void add_pick_texts(connection& db, short company, const loaded_file& persons)
{
    // The texts the company already has, by list code and trimmed like the persons' texts, so that
    // stray blanks do not make a second entry. Indexing a list without entries creates an empty
    // set.
    std::map<int, QSet<QString>> held;
    for (const QVariantList& r : db.rows(QStringLiteral("SELECT code, explain FROM list_group WHERE company = ?"), {company}))
        held[r.value(0).toInt()].insert(text_of(r.value(1)).trimmed());
    std::vector<std::pair<int, int>> columns;   // (column in the file, list code)
    for (const auto& [name, code] : pick_list_columns())
        if (const int at = int(persons.columns.indexOf(name)); at >= 0)
            columns.emplace_back(at, code);
    for (const QVariantList& row : persons.rows)
        for (const auto& [at, code] : columns) {
            const QString text = text_of(row.value(at)).trimmed();
            // Indexing by list keeps equal texts apart: a word held as a city is still added when
            // it appears as an `ostan`.
            if (text.isEmpty() || held[code].contains(text))
                continue;
            // Noted at once, so when two persons bring the same new city the first adds it and the
            // second finds it held.
            held[code].insert(text);
            db.exec(QStringLiteral("INSERT INTO list_group (radif, explain, code, company, number) VALUES (?, ?, ?, ?, ?)"),
                    {QStringLiteral("0"), text, code, company, QStringLiteral("0")});
        }
}

// Replace-all: the company's codes are noted (to learn afterwards which
// the set did not bring back), then its persons and their child rows go.
void remove_company_persons(connection& db, short company)
{
    // A table of this name left on the connection would make the create below fail.
    db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(dropped_table));
    column_def code;
    code.name = QStringLiteral("serial");
    code.type = column_type::parse(QStringLiteral("varchar(20)"));
    db.exec(db.sql().create_temp_table_sql(dropped_table, {code}));
    // Has to run before the deletes, which empty the very rows it reads.
    db.exec(QStringLiteral("INSERT INTO %1 (serial) SELECT serial FROM file_person WHERE company = ?").arg(dropped_table),
            {company});
    for (const QString& table : exchange::tables)
        db.exec(QStringLiteral("DELETE FROM %1 WHERE company = ?").arg(table), {company});
}

// Replace-all, once the set is in: a removed person that another module
// still quotes refuses the import with that place's message.
void check_dropped_persons(connection& db, short company)
{
    // What remains are the codes that did not come back. If the company had 10, 20 and 30 and the
    // set brings 10, 30 and 40, only 20 is left to be looked for in other modules.
    db.exec(QStringLiteral("DELETE FROM %1 WHERE serial IN (SELECT serial FROM file_person WHERE company = ?)")
                .arg(dropped_table),
            {company});
    const std::optional<store::usage_registry::usage_hit> hit =
        store::usage_registry::domain(QStringLiteral("person")).first_use_among(db, dropped_table, QStringLiteral("serial"), company);
    // Dropped ahead of the throw so that both outcomes pass here; the hit is already held in
    // memory.
    db.exec(QStringLiteral("DROP TABLE %1").arg(dropped_table));
    if (hit)
        throw import_refused{hit->message.isEmpty() ? exchange_texts::person_quoted + hit->code.toString().trimmed()
                                                    : hit->message};
}

// The rows of one loaded file into its table, each value bound to its
// declared column: `company` the login's, pictures empty, a null as the
// column's empty value; rows of a code in `skipped` are left out.
qint64 insert_file(connection& db, short company, int index, const loaded_file& file, const QSet<QString>& skipped,
                   work_progress& progress)
{
    const table_def& def = schema::year().table(exchange::tables[index]);
    // A copy, since `company` may have to be added. It goes at the end, so the positions of the
    // file's own columns still match its rows.
    QStringList columns = file.columns;
    if (!columns.contains(QStringLiteral("company")))
        columns << QStringLiteral("company");
    enum class role { kept, company, picture };
    // `roles` and `defs` run parallel to `columns` and settle each column's treatment once instead
    // of for every row.
    std::vector<role> roles;
    std::vector<const column_def*> defs;
    for (const QString& name : columns) {
        const column_def* c = def.column(name);
        defs.push_back(c);
        roles.push_back(name == QLatin1String("company") ? role::company
                        : c && c->type.kind == column_type::base::image ? role::picture
                                                                         : role::kept);
    }
    progress.begin_step(exchange_texts::step_save + exchange::file_names[index], qint64(file.rows.size()));
    bulk_inserter insert(db, exchange::tables[index], columns);
    qint64 written = 0, seen = 0;
    QVariantList values;
    for (const QVariantList& row : file.rows) {
        // `seen` counts skipped rows too, so progress reaches the step's total, while `written`
        // counts only the rows inserted.
        if (++seen % 1024 == 0) {
            progress.set_done(seen);
            progress.check_stop();
        }
        // The code is compared untrimmed, just as `existing` was filled. The same test on all five
        // files leaves out a skipped person's child rows along with the person.
        if (!skipped.isEmpty() && skipped.contains(text_of(row.value(file.code_at))))
            continue;
        values.clear();
        values.reserve(columns.size());
        for (size_t c = 0; c < roles.size(); ++c)
            switch (roles[c]) {
            // The file's company is ignored, which lets a set exported from one company enter
            // another. An added `company` column has no cell in the row, and none is read for it.
            case role::company: values << company; break;
            case role::picture: values << QByteArray(); break;
            case role::kept: values << exchange_value(row.value(int(c)), *defs[c]); break;
            }
        insert.add(values);
        ++written;
    }
    insert.finish();
    progress.set_done(seen);
    return written;
}

} // namespace

import_result import_persons(const store::login& who, const person_set& set, import_mode mode, work_progress& progress)
{
    import_result out;
    if (!may_exchange_persons(who)) {
        out.message = exchange_texts::no_right;
        return out;
    }
    // A set refused at load is turned away with its own reason, before any query on its contents.
    if (!set.refusal.isEmpty()) {
        out.message = set.refusal;
        return out;
    }
    // Matters most for replace-all, where a set without persons would otherwise delete the
    // company's persons and bring none in.
    if (set.files[0].rows.empty()) {
        out.message = exchange_texts::nothing_loaded;
        return out;
    }
    progress.begin_step(exchange_texts::step_check);
    // Repeated here even if the caller has already run it, as the company's registers may have
    // changed since.
    if (const std::optional<QString> refused = check_person_set(who, set)) {
        out.message = *refused;
        return out;
    }
    const QString caption = mode == import_mode::add_new ? exchange_texts::add_new : exchange_texts::replace_all;
    try {
        out = store::logged_write<import_result>(
            who, store::table_lock(QStringLiteral("file_person")),
            [&](connection& db) {
                import_result done;
                // The earlier lookup held no locks, so an item could have gone since then. This
                // one runs inside the transaction and under the locks.
                if (const std::optional<QString> refused = unknown_code(db, who.company, set, true))
                    throw import_refused{*refused};
                // Takes in the texts of all loaded persons, including those that add-new skips
                // further on.
                add_pick_texts(db, who.company, set.files[0]);
                // Add-new: the codes the company had when the import began.
                QSet<QString> existing;
                // Read before the first insert on purpose: read later, it would contain the
                // persons just added, and their child rows would be skipped. In replace-all it
                // stays empty and no row is left out.
                if (mode == import_mode::add_new) {
                    for (const QVariantList& r :
                         db.rows(QStringLiteral("SELECT serial FROM file_person WHERE company = ?"), {who.company}))
                        existing.insert(text_of(r.value(0)));
                } else {
                    remove_company_persons(db, who.company);
                }
                // Persons go in first and the child files follow, in the order of
                // `exchange::tables`.
                for (int i = 0; i < exchange::file_count; ++i) {
                    // The result reports persons inserted, not loaded: with 50 in the set and 20
                    // already held, add-new gives 30.
                    const qint64 n = insert_file(db, who.company, i, set.files[size_t(i)], existing, progress);
                    if (i == 0)
                        done.persons = n;
                }
                // Must follow the inserts; before them, each removed person would look as if the
                // set had not brought it back.
                if (mode == import_mode::replace_all)
                    check_dropped_persons(db, who.company);
                // The last point a stop is heard: what was written is kept next.
                progress.check_stop();
                done.done = true;
                done.message = exchange_texts::done;
                return done;
            },
            store::write_log{exchange_texts::log_amal, exchange_texts::log_head + caption.trimmed(), {}},
            {int(routines::status_table::file_person)});
    } catch (const import_refused& r) {
        // Only refusals are turned into a result here; anything else thrown passes on to the
        // caller.
        out = import_result{};
        out.message = r.message;
    }
    // Runs after `logged_write` has returned and only on success, as a refused import leaves the
    // tables unchanged.
    if (out.done)
        refresh_stale_statistics(who.db(), exchange::tables);
    return out;
}

} // namespace kavon::parties
