/*
 * Reads, inserts, updates and deletes single rows of one declared table, found by key within a
 * fixed scope. A caller loads a row, edits a copy and hands both back. The store then opens a
 * transaction, takes its locks, reads the row again and goes on only if the owned columns still
 * hold what was loaded. Caller steps may check, replace or follow the write, and the log row is
 * written before the commit. Outcomes a user can meet come back as a save_outcome, while
 * undeclared names and wrong key counts throw.
 */
#include "database/store/declared_store.h"

#include "database/connection.h"
#include "database/dialect.h"
#include "database/schema.h"
#include "database/store/store_texts.h"

#include <algorithm>

namespace kavon::store {

namespace {

// For mistakes in the calling code, such as an undeclared name; a row that vanished or changed is
// reported through save_outcome instead.
[[noreturn]] void refuse(const QString& why)
{
    throw db_error(-43, QStringLiteral("declared_store"), why);
}

const QString and_word = QStringLiteral(" AND ");

// An invalid QVariant and a typed null both count as NULL here; written() is the place that tells
// them apart for text.
bool is_null(const QVariant& v) { return !v.isValid() || v.isNull(); }

} // namespace

// --- declared_row ---------------------------------------------------------

declared_row::declared_row(std::initializer_list<std::pair<QString, QVariant>> values)
{
    // Going through set() means a column named twice, in whatever case, keeps its first place and
    // takes the last value.
    for (const auto& [column, value] : values)
        set(column, value);
}

// Unlike the list of pairs above, repeated names are kept as given; index() then finds an exact
// spelling first, otherwise the earliest match.
declared_row::declared_row(QStringList columns, QVariantList values)
    : columns_(std::move(columns)), values_(std::move(values))
{
    // Both lists must have the same length, since index() gives a position used in either. Three
    // columns with two values get an invalid third value; a fourth value is cut off below.
    while (values_.size() < columns_.size())
        values_ << QVariant();
    values_.resize(columns_.size());
}

int declared_row::index(const QString& column) const
{
    // Names are nearly always spelled as declared: an exact match first.
    const int exact = int(columns_.indexOf(column));
    if (exact >= 0)
        return exact;
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// A column the row lacks and one holding an invalid value look the same here, so update_once asks
// contains() first where the difference matters.
QVariant declared_row::value(const QString& column) const
{
    const int i = index(column);
    return i < 0 ? QVariant() : values_.at(i);
}

QString declared_row::text(const QString& column) const
{
    const QVariant v = value(column);
    return is_null(v) ? QString() : v.toString();
}

// A column already present keeps its place and its spelling; a new one goes to the end of both
// lists.
void declared_row::set(const QString& column, const QVariant& value)
{
    const int i = index(column);
    if (i >= 0) {
        values_[i] = value;
        return;
    }
    columns_ << column;
    values_ << value;
}

void declared_row::remove(const QString& column)
{
    const int i = index(column);
    if (i < 0)
        return;
    // The two lists are parallel: removing from only one would shift each later value to the wrong
    // column.
    columns_.removeAt(i);
    values_.removeAt(i);
}

// --- declared_store -------------------------------------------------------

declared_store::declared_store(connection& conn, QString table, QStringList key_columns, scope where)
    : declared_store(conn, table_decl_view{std::move(table), std::move(key_columns), std::move(where), {}, {}, {},
                                           true, {}, std::nullopt, {}, {}})
{
}

// Names are resolved once, here, and replaced by their declared spelling. The statements below
// join these names straight into their text, so a name that skipped declare() would reach the SQL
// as the caller typed it.
declared_store::declared_store(connection& conn, table_decl_view view) : conn_(conn), view_(std::move(view))
{
    table_ = schema::year().find(view_.table);
    if (!table_)
        refuse(QStringLiteral("no declared table %1").arg(view_.table));
    view_.table = table_->name;
    if (view_.key_columns.isEmpty())
        refuse(QStringLiteral("%1 is declared without a key").arg(table_->name));
    declare(view_.key_columns);
    declare(view_.columns);
    declare(view_.owned);
    declare(view_.identity);
    // declare() works on a list, so each scope name passes through a list of one to be checked and
    // respelled.
    for (auto& [name, value] : view_.scope) {
        QStringList one{name};
        declare(one);
        name = one.front();
    }
}

// Names as declared; throws for a column the table does not declare.
void declared_store::declare(QStringList& names) const
{
    for (QString& name : names) {
        const column_def* c = table_->column(name);
        if (!c)
            refuse(QStringLiteral("no declared column %1.%2").arg(table_->name, name));
        name = c->name;
    }
}

declared_store& declared_store::set_columns(const QStringList& columns)
{
    // The names are checked on a copy: if one is refused, the view keeps its former columns.
    QStringList names = columns;
    declare(names);
    view_.columns = names;
    // The kept load statement selects the former columns, so it must be built anew at the next
    // load.
    load_.reset();
    return *this;
}

// The stored row is read with read_columns(). An owned column outside them has no value there, and
// same_owned() takes it as empty: a loaded 5 in it would count as a change.
declared_store& declared_store::set_owned(const QStringList& columns)
{
    QStringList names = columns;
    declare(names);
    view_.owned = names;
    return *this;
}

declared_store& declared_store::set_identity(const QStringList& columns)
{
    QStringList names = columns;
    declare(names);
    view_.identity = names;
    return *this;
}

declared_store& declared_store::set_trim(bool trim)
{
    view_.trim = trim;
    return *this;
}

// The key replaces the table's own lock, so stores given the same key share one lock even over
// different tables.
declared_store& declared_store::set_lock(const QString& lock)
{
    view_.lock = lock;
    return *this;
}

declared_store& declared_store::set_log_module(companies::module_log module)
{
    view_.log_module = module;
    return *this;
}

declared_store& declared_store::set_log(const companies::log_actor& actor, const QString& save_text,
                                        const QString& remove_text)
{
    view_.log_actor = actor;
    view_.log_save_text = save_text;
    // Only a null remove text falls back to the save text; an empty but non-null one is kept as it
    // is.
    view_.log_remove_text = remove_text.isNull() ? save_text : remove_text;
    return *this;
}

QStringList declared_store::read_columns() const
{
    if (!view_.columns.isEmpty())
        return view_.columns;
    QStringList out;
    for (const column_def& c : table_->columns)
        out << c.name;
    return out;
}

// Without a list of owned columns, the store answers for all it reads, so a change in any of these
// columns makes a loaded row stale, unless it is listed as uncompared.
QStringList declared_store::owned_columns() const
{
    return view_.owned.isEmpty() ? read_columns() : view_.owned;
}

// The scope conditions are added first. load() depends on this order when it splits the parameters
// into scope values and key values.
declared_query declared_store::query() const
{
    declared_query q(conn_, table_->name);
    q.select(read_columns());
    for (const auto& [name, value] : view_.scope)
        q.equal(name, value);
    return q;
}

// A table with one key column takes the bare value; one with several takes a list in the order of
// key_columns, and another number of values is refused.
QVariantList declared_store::key_values(const QVariant& key) const
{
    QVariantList keys = view_.key_columns.size() > 1 ? key.toList() : QVariantList{key};
    if (keys.size() != view_.key_columns.size())
        refuse(QStringLiteral("%1 needs %2 key values").arg(table_->name).arg(view_.key_columns.size()));
    return keys;
}

QVariantList declared_store::key_values(const declared_row& row) const
{
    QVariantList keys;
    for (const QString& k : view_.key_columns)
        keys << row.value(k);
    return keys;
}

// The statement is built at the first load with a full key and kept. Later loads only bind new key
// values after the scope's, in the same order as the placeholders.
std::optional<declared_row> declared_store::load(const QVariant& key)
{
    const QVariantList keys = key_values(key);
    // The kept statement compares each key with a placeholder, and in SQL a comparison with NULL
    // is never true, so a key with a NULL part needs a statement of its own.
    bool all_values = true;
    for (const QVariant& k : keys)
        all_values = all_values && !is_null(k);
    QVariantList params;
    if (all_values && load_) {
        params = load_->scope_params;
        declared_query binder(conn_, table_->name);
        for (int i = 0; i < keys.size(); ++i)
            params << binder.bound(*table_->column(view_.key_columns.at(i)), keys.at(i));
    } else {
        declared_query q = query();
        for (int i = 0; i < keys.size(); ++i)
            q.equal(view_.key_columns.at(i), keys.at(i));
        q.limit(1);
        params = q.params();
        // The keys were added last, so cutting them off the end leaves the scope's values. With
        // company 3 as scope and key 12 the parameters are 3, 12 and the kept part is 3; loading
        // key 15 later binds 3, 15.
        load_statement made{q.sql(), params.mid(0, params.size() - keys.size()), q.columns()};
        if (!all_values) {
            // A NULL key is spelled in the statement: made for this load.
            QSqlQuery found = conn_.exec(made.sql, params);
            if (!found.next())
                return std::nullopt;
            QVariantList values;
            for (int i = 0; i < made.columns.size(); ++i)
                values << found.value(i);
            return declared_row(made.columns, std::move(values));
        }
        load_ = std::move(made);
    }
    // Both ways here arrive with `params` complete: the first load uses the full list of the query
    // it was made from.
    QSqlQuery found = conn_.exec(load_->sql, params);
    if (!found.next())
        return std::nullopt;
    QVariantList values;
    values.reserve(load_->columns.size());
    for (int i = 0; i < load_->columns.size(); ++i)
        values << found.value(i);
    return declared_row(load_->columns, std::move(values));
}

// Date columns held as text are left alone because blanks are part of their value: trimming the
// empty mask "    /  /  " would leave "/  /".
bool trims_column(const column_def& column, bool trim, const QStringList& untrimmed)
{
    return trim && column.type.is_text() && !column.date && !untrimmed.contains(column.name, Qt::CaseInsensitive);
}

// Gives the form in which a value is stored. For text, " abc " becomes "abc" where the column is
// trimmed, and a typed null becomes an empty text; values of other kinds pass unchanged.
QVariant declared_store::written(const QString& column, const QVariant& value) const
{
    const column_def* c = table_->column(column);
    if (!c)
        refuse(QStringLiteral("no declared column %1.%2").arg(table_->name, column));
    if (c->type.is_text()) {
        // An empty text is stored as '', never as NULL (a deliberate NULL is
        // an invalid QVariant and stays one).
        if (!value.isValid())
            return value;
        const QString s = value.isNull() ? QString(QLatin1String("")) : value.toString();
        return trims_column(*c, view_.trim, view_.untrimmed) ? QVariant(s.trimmed()) : QVariant(s);
    }
    return value;
}

declared_row declared_store::trimmed(declared_row row) const
{
    // The loop walks its own copy of the names while set() writes to the row. NULLs and columns
    // the table does not declare are passed over.
    for (const QString& column : QStringList(row.columns()))
        if (const column_def* c = table_->column(column); c && c->type.is_text() && !is_null(row.value(column)))
            row.set(column, trims_column(*c, view_.trim, view_.untrimmed) ? row.value(column).toString().trimmed()
                                                                          : row.value(column).toString());
    return row;
}

namespace {

// A value reduced to what the stale-row check compares: numbers as
// numbers, text trimmed, NULL as the empty value of its kind.
QString comparable(const column_def& c, const QVariant& v, bool trim)
{
    // NULL and 0 compare alike, so a row loaded with NULL is not stale because 0 is stored now.
    if (c.type.is_integer())
        return QString::number(is_null(v) ? 0 : v.toLongLong());
    if (c.type.is_text()) {
        const QString s = is_null(v) ? QString() : v.toString();
        return trim ? s.trimmed() : s;
    }
    // Seventeen significant digits are enough to tell any two different doubles apart, so a small
    // change is not lost in rounding.
    if (c.type.kind == column_type::base::real || c.type.kind == column_type::base::float_
        || c.type.kind == column_type::base::numeric || c.type.kind == column_type::base::money)
        return is_null(v) ? QStringLiteral("0") : QString::number(v.toDouble(), 'g', 17);
    return is_null(v) ? QString() : v.toString();
}

} // namespace

// Only owned columns count: somebody else's change to another column of the row does not stop this
// save.
bool declared_store::same_owned(const declared_row& a, const declared_row& b) const
{
    for (const QString& column : owned_columns()) {
        if (view_.uncompared.contains(column, Qt::CaseInsensitive))
            continue;
        const column_def& c = *table_->column(column);
        if (comparable(c, a.value(column), view_.trim) != comparable(c, b.value(column), view_.trim))
            return false;
    }
    return true;
}

// Appends to `params` rather than replacing it, keys first and then scope, matching the
// placeholders. An update passes its SET values in: two of them, key 12 and company 3 give the
// order first, second, 12, 3.
QString declared_store::key_where(QVariantList& params, const QVariantList& keys) const
{
    declared_query q(conn_, table_->name);
    QStringList parts;
    for (int i = 0; i < view_.key_columns.size(); ++i) {
        parts << view_.key_columns.at(i) + QStringLiteral(" = ?");
        params << q.bound(*table_->column(view_.key_columns.at(i)), keys.at(i));
    }
    for (const auto& [name, value] : view_.scope) {
        parts << name + QStringLiteral(" = ?");
        params << q.bound(*table_->column(name), value);
    }
    return parts.join(and_word);
}

void lock_scopes(connection& conn, const std::vector<scope_lock>& scopes)
{
    std::vector<std::pair<QString, const scope_lock*>> ordered;
    for (const scope_lock& s : scopes)
        ordered.push_back({number_lock_key(s.table, s.column, s.scope), &s});
    // Sorting by lock key gives every caller the same order. Otherwise one transaction could hold
    // A and wait for B while another holds B and waits for A.
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, s] : ordered)
        lock_number_scope(conn, s->table, s->column, s->scope);
}

bool outside_transaction(const connection& conn) { return conn.transaction_depth() == 0; }

// Called just after the transaction is opened and before anything is read. The scope locks come
// first and the table's last, in the same order for each operation of the store.
void declared_store::lock()
{
    lock_scopes(conn_, view_.scope_locks);
    QString key = view_.lock.isEmpty() ? table_lock(table_->name) : view_.lock;
    conn_.sql().lock_scope(conn_, key);
}

// Writes on the store's connection before the caller commits, so the log row and the change stand
// or fall together. Without an actor nothing is logged.
void declared_store::log(const QString& amal, const QString& text, const QVariant& key)
{
    if (!view_.log_actor)
        return;
    // A key of several columns is shown joined by slashes: 3 and 12 give "3/12". It follows the
    // text directly, so a separating blank must be part of the text.
    const QString shown = key.typeId() == QMetaType::QVariantList ? key.toStringList().join(u'/') : key.toString();
    if (view_.log_module)
        companies::write_module_log_row(conn_, *view_.log_module, *view_.log_actor, amal, text + shown);
    else
        companies::write_log_row(conn_, *view_.log_actor, amal, text + shown);
}

// Decides under the lock whether the work may go on: nullopt means yes, an outcome tells why not.
// On success `stored` holds the row as it is now, which the callers rely on.
std::optional<save_outcome> declared_store::stale_or_refused(const declared_row& loaded, const save_steps& steps,
                                                             std::optional<declared_row>& stored, declared_row& row,
                                                             bool deleting)
{
    const QVariantList keys = key_values(loaded);
    stored = load(view_.key_columns.size() > 1 ? QVariant(keys) : keys.front());
    if (!stored)
        return save_outcome::vanished();
    for (const QString& column : view_.identity) {
        const QString a = stored->text(column).trimmed();
        const QString b = loaded.text(column).trimmed();
        if (a.compare(b, Qt::CaseInsensitive) != 0)
            return save_outcome::vanished();
    }
    if (!same_owned(*stored, loaded))
        return save_outcome::changed();
    // A deletion brings no row of its own, so the check, erase and after steps are given the
    // stored one.
    if (deleting)
        row = *stored;
    if (steps.check)
        return steps.check(&*stored, row);
    return std::nullopt;
}

// The row is copied into each attempt, so a second one starts from the caller's values and not
// from a number given in the first.
save_outcome declared_store::insert(declared_row row, const numbering& number, const save_steps& steps)
{
    return once_more_on_deadlock(
        conn_, [&] { return insert_once(row, number, steps); }, [] { return save_outcome::refused(texts::busy_meanwhile); });
}

save_outcome declared_store::insert_once(declared_row row, const numbering& number, const save_steps& steps)
{
    transaction tx(conn_);
    // The lock must come before the number is worked out; otherwise two inserts could arrive at
    // the same next number.
    lock();
    // The store's scope overrides whatever the row brought, so a row cannot be inserted into
    // another scope.
    for (const auto& [name, value] : view_.scope)
        row.set(name, value);
    if (!number.column.isEmpty()) {
        const qint64 next = next_number(conn_, table_->name, number.column, view_.scope);
        // A largest number of 0 means no limit. With 9999, the number 9999 is still given and
        // 10000 is refused.
        if (number.largest > 0 && next > number.largest) {
            tx.commit();
            return save_outcome::refused(number.used_up_message);
        }
        row.set(number.column, next);
    }
    // The null pointer in place of a stored row tells the check that this is an insert.
    if (steps.check)
        if (std::optional<save_outcome> stop = steps.check(nullptr, row)) {
            tx.commit();
            return *stop;
        }
    // A write step replaces the plain INSERT altogether and must store the row itself.
    if (steps.write)
        steps.write(row);
    else
        insert_row(row);
    if (steps.after)
        steps.after(row);
    // The key is read only now because the number was put into the row above; the caller learns it
    // from the outcome.
    const QVariantList keys = key_values(row);
    const QVariant key = keys.size() > 1 ? QVariant(keys) : keys.front();
    log(companies::log_words::insert, view_.log_save_text, key);
    tx.commit();
    return save_outcome::done(key);
}

void declared_store::insert_row(const declared_row& row)
{
    QStringList columns, marks;
    QVariantList values;
    for (int i = 0; i < row.size(); ++i) {
        const QString& name = row.columns().at(i);
        const column_def* c = table_->column(name);
        if (!c)
            refuse(QStringLiteral("no declared column %1.%2").arg(table_->name, name));
        // SQL refuses an INSERT naming a column twice. The first value wins, so a row with Name
        // and name stores the value of Name.
        if (columns.contains(c->name, Qt::CaseInsensitive))
            continue;
        columns << c->name;
        marks << QStringLiteral("?");
        values << written(c->name, row.values().at(i));
    }
    conn_.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(table_->name, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
               values);
}

save_outcome declared_store::update(declared_row row, const declared_row& loaded, const save_steps& steps)
{
    return once_more_on_deadlock(
        conn_, [&] { return update_once(row, loaded, steps); }, [] { return save_outcome::refused(texts::busy_meanwhile); });
}

// `loaded` tells which record is meant and what the user saw; `row` brings the new values and may
// lack columns, which then stay untouched.
save_outcome declared_store::update_once(declared_row row, const declared_row& loaded, const save_steps& steps)
{
    const QVariantList keys = key_values(loaded);
    const QVariant key = keys.size() > 1 ? QVariant(keys) : keys.front();
    transaction tx(conn_);
    lock();
    std::optional<declared_row> stored;
    if (std::optional<save_outcome> stop = stale_or_refused(loaded, steps, stored, row, false)) {
        tx.commit();
        return *stop;
    }
    QStringList sets;
    QVariantList values;
    // A key column moves only when the row brings another value for it (a
    // code typed anew); the record keeps its key otherwise.
    QVariantList new_keys = keys;
    // With A1 loaded and A2 in the row, the statement sets A2 where the key is A1, and the log and
    // the outcome name A2. A missing or NULL key value leaves the key as it is.
    for (int i = 0; i < view_.key_columns.size(); ++i) {
        const QString& column = view_.key_columns.at(i);
        if (!row.contains(column) || is_null(row.value(column)))
            continue;
        const column_def& c = *table_->column(column);
        if (comparable(c, row.value(column), view_.trim) == comparable(c, keys.at(i), view_.trim))
            continue;
        sets << column + QStringLiteral(" = ?");
        values << written(column, row.value(column));
        // The converted value is kept, so the key returned is the one stored, for instance
        // trimmed.
        new_keys[i] = written(column, row.value(column));
    }
    const QVariant new_key = new_keys.size() > 1 ? QVariant(new_keys) : new_keys.front();
    for (const QString& column : owned_columns()) {
        if (view_.key_columns.contains(column, Qt::CaseInsensitive) || !row.contains(column))
            continue;
        bool scoped = false;
        // Scope columns are never written by an update, so this statement cannot move a row out of
        // its scope.
        for (const auto& s : view_.scope)
            scoped = scoped || s.first.compare(column, Qt::CaseInsensitive) == 0;
        if (scoped)
            continue;
        // A column that would get exactly what it holds is left out of the
        // statement (a shorter statement, fewer checks to run).
        const QVariant value = written(column, row.value(column));
        // This test is stricter than comparable(): there NULL and 0 are alike, but here a 0 over a
        // stored NULL must still be written. When the kinds differ the column is simply written.
        if (stored && stored->contains(column)) {
            const QVariant held = stored->value(column);
            if (held.typeId() == value.typeId() && held.isNull() == value.isNull() && held == value)
                continue;
        }
        sets << column + QStringLiteral(" = ?");
        values << value;
    }
    // A write step takes the place of the UPDATE, and the assignments gathered above are then not
    // used. With nothing to set no UPDATE is run, but the after step and the log still follow.
    if (steps.write) {
        steps.write(row);
    } else if (!sets.isEmpty()) {
        // Must come after the last assignment, because it adds the key and scope values behind the
        // SET values.
        const QString where = key_where(values, keys);
        conn_.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table_->name, sets.join(QStringLiteral(", ")), where),
                   values);
    }
    if (steps.after)
        steps.after(row);
    log(view_.log_update_word.isEmpty() ? companies::log_words::update : view_.log_update_word, view_.log_save_text,
        new_key);
    tx.commit();
    return save_outcome::done(new_key);
}

save_outcome declared_store::hold(const declared_row& loaded, const std::function<void()>& locks,
                                  const std::function<std::optional<save_outcome>(const declared_row& stored)>& work)
{
    return once_more_on_deadlock(
        conn_, [&] { return hold_once(loaded, locks, work); },
        [] { return save_outcome::refused(texts::busy_meanwhile); });
}

// Runs the caller's work on a row that is locked and still as loaded, without writing or logging
// anything itself.
save_outcome declared_store::hold_once(const declared_row& loaded, const std::function<void()>& locks,
                                       const std::function<std::optional<save_outcome>(const declared_row& stored)>& work)
{
    const QVariantList keys = key_values(loaded);
    const QVariant key = keys.size() > 1 ? QVariant(keys) : keys.front();
    transaction tx(conn_);
    lock();
    // The caller's further locks are taken before the row is read, so `work` sees the row as it
    // stands once all of them are held.
    if (locks)
        locks();
    std::optional<declared_row> stored;
    declared_row row;
    std::optional<save_outcome> stop = stale_or_refused(loaded, {}, stored, row, false);
    // An outcome from `work` is returned in place of done; nullopt means it went through.
    if (!stop && work)
        stop = work(*stored);
    tx.commit();   // a stop wrote nothing; an outer transaction stays usable
    return stop ? *stop : save_outcome::done(key);
}

save_outcome declared_store::remove(const declared_row& loaded, bool renumber, const save_steps& steps)
{
    return once_more_on_deadlock(
        conn_, [&] { return remove_once(loaded, renumber, steps); }, [] { return save_outcome::refused(texts::busy_meanwhile); });
}

save_outcome declared_store::remove_once(const declared_row& loaded, bool renumber, const save_steps& steps)
{
    const QVariantList keys = key_values(loaded);
    const QVariant key = keys.size() > 1 ? QVariant(keys) : keys.front();
    transaction tx(conn_);
    lock();
    std::optional<declared_row> stored;
    declared_row row;
    if (std::optional<save_outcome> stop = stale_or_refused(loaded, steps, stored, row, true)) {
        tx.commit();
        return *stop;
    }
    // An erase step replaces the DELETE and the renumbering below, and may still stop the removal
    // with an outcome.
    if (steps.erase) {
        if (std::optional<save_outcome> stop = steps.erase(row)) {
            tx.commit();
            return *stop;
        }
    } else {
        QVariantList params;
        const QString where = key_where(params, keys);
        conn_.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table_->name, where), params);
    }
    if (renumber && !steps.erase) {
        // The last key column is the number within the rest of the key and
        // the scope.
        const QString number = view_.key_columns.last();
        QStringList same;
        QVariantList same_params;
        declared_query q(conn_, table_->name);
        // Every key column but the last narrows the rows to renumber. With a single key column
        // only the scope does, and without a scope the whole table is one series.
        for (int i = 0; i + 1 < view_.key_columns.size(); ++i) {
            same << view_.key_columns.at(i) + QStringLiteral(" = ?");
            same_params << q.bound(*table_->column(view_.key_columns.at(i)), keys.at(i));
        }
        for (const auto& [name, value] : view_.scope) {
            same << name + QStringLiteral(" = ?");
            same_params << q.bound(*table_->column(name), value);
        }
        const QString also = same.isEmpty() ? QString() : and_word + same.join(and_word);
        // Closes the gap in two steps, since lowering numbers directly could meet one still in use
        // and break a unique key. With 3 removed, 4 and 5 first become -3 and -4, and the next
        // statement turns them into 3 and 4. This relies on the series holding no negative numbers
        // of its own.
        conn_.exec(QStringLiteral("UPDATE %1 SET %2 = -(%2 - 1) WHERE %2 > ?%3").arg(table_->name, number, also),
                   QVariantList{q.bound(*table_->column(number), keys.last())} + same_params);
        conn_.exec(QStringLiteral("UPDATE %1 SET %2 = -%2 WHERE %2 < 0%3").arg(table_->name, number, also),
                   same_params);
    }
    if (steps.after)
        steps.after(row);
    log(companies::log_words::remove, view_.log_remove_text, key);
    tx.commit();
    return save_outcome::done(key);
}

} // namespace kavon::store
