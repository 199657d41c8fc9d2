/*
 * Loads, saves and deletes the records of a declared register together with their child lines,
 * following a register_decl rather than code per table. The register's own row goes through a
 * declared_store built from that declaration, while the child lines are read, compared and
 * rewritten here. A write hands the row store a check step, which can stop it by returning an
 * outcome, and an after step, which brings the lines, status stamps, hooks and log in line with
 * the row. The steps share variables of the call by reference (the row as stored, the old and new
 * keys), so the after step counts on the check having run first. What the user can put right comes
 * back as a save_outcome; a faulty declaration or a login without a connection throws.
 */
#include "database/store/register_store.h"
#include "database/store/register_locks.h"

#include "database/connection.h"
#include "database/db_error.h"
#include "database/renumber.h"
#include "database/routines/tables_status.h"
#include "database/same_text.h"
#include "database/schema.h"
#include "database/store/store_texts.h"
#include "database/store/stored_codes.h"
#include "database/store/typed_value.h"
#include "database/store/usage_registry.h"

namespace kavon::store {

namespace {

// For mistakes in a declaration or a login without a connection, which no typing can put right.
// Refused input goes the other way, back to the caller as a save_outcome.
[[noreturn]] void refuse(const QString& why)
{
    throw db_error(-43, QStringLiteral("register_store"), why);
}

// An absent value and a null one count alike. An empty string is not null, so callers that mean
// "blank" also test the trimmed text.
bool is_null(const QVariant& v) { return !v.isValid() || v.isNull(); }

// The texts are joined with no separator: "12 " and "3" give "123". unique_refusal compares the
// size of this text with a sum of column lengths in SQL, so a separator added here would make that
// search miss its rows.
QString joined_text(const declared_row& row, const QStringList& columns)
{
    QString out;
    for (const QString& c : columns)
        out += row.text(c).trimmed();
    return out;
}

// Turns the declaration into what the row store needs for one login. The company column goes first
// into the scope, ahead of the declared scope, with the login's company as its value.
table_decl_view view_of(const register_decl& d, const login& who)
{
    table_decl_view v;
    v.table = d.table;
    v.key_columns = d.key_columns;
    if (!d.company_column.isEmpty())
        v.scope.emplace_back(d.company_column, who.company);
    for (const auto& s : d.scope)
        v.scope.push_back(s);
    v.columns = d.columns;
    v.owned = d.owned;
    v.identity = d.identity;
    v.uncompared = d.uncompared;
    v.trim = d.trim;
    v.untrimmed = d.untrimmed;
    v.lock = d.lock;
    v.scope_locks = numbering_locks(d, who.company);
    // The row store gets the log texts only when the declaration has no log_detail. With
    // log_detail, own_log() is true and log() writes the row instead, so the two conditions must
    // stay opposites or a write is logged twice or not at all.
    if (!d.log_save.isEmpty() && !d.log_detail) {
        v.log_actor = who.actor;
        v.log_save_text = d.log_save;
        v.log_remove_text = d.log_remove.isEmpty() ? d.log_save : d.log_remove;
        v.log_module = d.log_module;
        v.log_update_word = d.log_update_word;
    }
    return v;
}

} // namespace

const QString register_store::in_use_answer = QStringLiteral("in_use");

std::vector<scope_lock> numbering_locks(const register_decl& decl, short company)
{
    std::vector<scope_lock> out;
    // Each lock is taken by value, so the company goes into a copy and the declaration, which
    // serves other companies too, stays as declared. The company column is put in front of the
    // lock's own scope columns.
    for (scope_lock s : decl.numbering_scopes) {
        if (!decl.company_column.isEmpty())
            s.scope.insert(s.scope.begin(), {decl.company_column, company});
        out.push_back(std::move(s));
    }
    return out;
}

void lock_numbering(connection& conn, const register_decl& decl, short company)
{
    lock_scopes(conn, numbering_locks(decl, company));
}

// The constructor calls this while building its row store, so a login without a connection fails
// there, before a register_store exists.
connection& login::db() const
{
    if (!conn)
        refuse(QStringLiteral("no connection"));
    return *conn;
}

// The declaration is checked here, so that a mistake in it shows when the store is made and not in
// the middle of a write.
register_store::register_store(const register_decl& decl, const login& who)
    : decl_(decl), who_(who), rows_(std::make_unique<declared_store>(who.db(), view_of(decl, who)))
{
    if (decl_.usage && decl_.usage->domain.isEmpty())
        refuse(QStringLiteral("%1 declares a use check without a domain").arg(decl_.table));
    // Link columns pair with key columns by position: read_lines and write_lines use the index of
    // a link column to pick its key value. A link longer than the key would read past the key
    // list, and a shorter one would select the lines of other records too.
    for (const child_decl& child : decl_.children)
        if (child.link.size() != decl_.key_columns.size())
            refuse(QStringLiteral("%1 links %2 with %3 columns").arg(child.table, decl_.table).arg(child.link.size()));
}

number_scope register_store::full_scope() const { return rows_->view().scope; }

declared_query register_store::query() const { return rows_->query(); }

// A single key column gives the bare value, several give a list in key column order; key_list
// turns both back into a list. At least one key column must be declared, since front() needs an
// element.
QVariant register_store::key_of(const declared_row& row) const
{
    QVariantList keys;
    for (const QString& k : rows_->view().key_columns)
        keys << row.value(k);
    return keys.size() > 1 ? QVariant(keys) : keys.front();
}

namespace {

// The value as it will be written: trimmed when the register trims, cut
// to the width where the lines are cut.
QVariant as_written(const column_def& c, const QVariant& v, bool cut, bool trim)
{
    if (!c.type.is_text() || !v.isValid() || v.isNull())
        return v;
    QString text = v.toString();
    // Trimming comes before cutting, so leading blanks take no room: with width 4, "  abcdef"
    // becomes "abcd", where cutting first would leave "ab".
    if (trim)
        text = text.trimmed();
    if (cut && c.type.width > 0)
        text.truncate(c.type.width);
    return text;
}

// Which faults a pass over the values looks for: a text its column cannot
// hold (before any statement: a look-up would refuse it too), or a date or
// a number its column cannot hold (after the register's own checks, whose
// words come first).
enum class value_pass { texts, kinds };

// The first column of the row holding a value its column cannot hold, as
// `pass` looks; with `loaded`, a date or number unchanged from it passes
// (a row stored before the checks may still be saved).
const column_def* refused_column(const table_def& table, const declared_row& row, const declared_row* loaded,
                                 bool cut, bool trim, const QStringList& untrimmed, value_pass pass,
                                 QVariant& refused)
{
    for (int i = 0; i < row.size(); ++i) {
        const column_def* c = table.column(row.columns().at(i));
        // A row may carry values the table has no column for, such as the shown values read_lines
        // adds to a line; those are not checked.
        if (!c)
            continue;
        const bool trimming = trims_column(*c, trim, untrimmed);
        const QVariant v = as_written(*c, row.values().at(i), cut, trimming);
        const value_fault fault = value_fault_of(*c, v);
        if (fault == value_fault::none)
            continue;
        const bool text_fault = fault == value_fault::control_character || fault == value_fault::too_long;
        // A fault of the other kind is passed over, not reported, so the caller has to run both
        // passes to have the whole row checked.
        if (text_fault != (pass == value_pass::texts))
            continue;
        // Both sides are compared as text in the form they would be written. The allowance is for
        // dates and numbers only: a text its column cannot hold is refused even when it is
        // unchanged.
        if (!text_fault && loaded && loaded->contains(c->name)
            && as_written(*c, loaded->value(c->name), cut, trimming).toString() == v.toString())
            continue;
        // The value is handed back as it was given, before trimming or cutting, so the message can
        // show what was typed.
        refused = row.values().at(i);
        return c;
    }
    return nullptr;
}

// The counterpart of key_of: with one key column the value 5 becomes {5}, with two the variant
// already holds a list such as {5, 7}. `count` must be the number of key columns, as the shape of
// the value is not looked at.
QVariantList key_list(const QVariant& key, qsizetype count)
{
    return count > 1 ? key.toList() : QVariantList{key};
}

// The child's company column, when the parent has one and the child
// declares it.
QString child_company(const register_decl& d, const table_def& child)
{
    if (d.company_column.isEmpty())
        return {};
    const column_def* c = child.column(d.company_column);
    return c ? c->name : QString();
}

} // namespace

// Looks up what a line shows beside a code: the `column` of the row whose `key` equals `from`,
// within the company when that table has the company column. Without a matching row the answer is
// an empty string, so the line still gets a value.
QVariant register_store::shown_value(const child_decl::shown_column& shown, const QVariant& from) const
{
    declared_query q(conn(), shown.table);
    q.select({shown.column});
    q.equal(shown.key, from.typeId() == QMetaType::QString ? QVariant(from.toString().trimmed()) : from);
    if (const QString company = child_company(decl_, q.table()); !company.isEmpty())
        q.equal(company, who_.company);
    // When several rows match, ordering by the shown column itself settles which one is taken, so
    // that repeated reads show the same text.
    q.order_by(shown.column);
    const routines::record_set rows = q.limit(1).rows();
    return rows.rows().empty() ? QVariant(QString()) : rows.rows().front().front();
}

// Reads the lines linked to one record, narrowed by the company and the child's fixed scope.
// `keys` must be in the order of the register's key columns, which is also the order of
// child.link.
std::vector<declared_row> register_store::read_lines(const child_decl& child, const QVariantList& keys) const
{
    declared_query q(conn(), child.table);
    QStringList columns = child.columns;
    q.select(columns);
    for (int i = 0; i < child.link.size(); ++i)
        q.equal(child.link.at(i), keys.at(i));
    if (const QString company = child_company(decl_, q.table()); !company.isEmpty())
        q.equal(company, who_.company);
    for (const auto& [name, value] : child.scope)
        q.equal(name, value);
    // The order column sorts first and the remaining columns break ties. same_lines compares by
    // position, so lines with equal order numbers must come back in the same sequence on each
    // read, or an untouched record would look changed.
    if (child.sorted) {
        if (!child.order.isEmpty())
            q.order_by(child.order);
        for (const QString& c : child.columns)
            if (c.compare(child.order, Qt::CaseInsensitive) != 0)
                q.order_by(c);
    }
    std::vector<declared_row> out;
    const routines::record_set rows = q.rows();
    for (const QVariantList& values : rows.rows()) {
        declared_row line;
        for (int i = 0; i < rows.columns().size(); ++i)
            line.set(rows.columns().at(i), values.at(i));
        // Each shown value costs a query per line. It is set on the line at once, so a later shown
        // column can start from an earlier one.
        for (const child_decl::shown_column& shown : child.shown)
            line.set(shown.as, shown_value(shown, line.value(shown.from)));
        out.push_back(std::move(line));
    }
    return out;
}

std::optional<declared_record> register_store::load(const QVariant& key)
{
    std::optional<declared_row> row = rows_->load(key);
    if (!row)
        return std::nullopt;
    declared_record record;
    record.row = std::move(*row);
    // The keys come from the row just read and not from the argument, so the lines are looked up
    // with the key in its stored form.
    const QVariantList keys = key_list(key_of(record.row), decl_.key_columns.size());
    for (const child_decl& child : decl_.children)
        record.lines.insert(child.travel_name(), read_lines(child, keys));
    return record;
}

// Tells whether two records have the same lines, child by child and position by position; the rows
// themselves are not compared. A child missing from one record equals a child with no lines in the
// other.
bool register_store::same_lines(const declared_record& a, const declared_record& b) const
{
    for (const child_decl& child : decl_.children) {
        const std::vector<declared_row> none;
        const auto ia = a.lines.constFind(child.travel_name());
        const auto ib = b.lines.constFind(child.travel_name());
        // These hold the filtered copies that pa and pb may point to below, so they have to live
        // outside the block that fills them.
        std::vector<declared_row> own_a, own_b;
        const std::vector<declared_row>* pa = ia == a.lines.cend() ? &none : &*ia;
        const std::vector<declared_row>* pb = ib == b.lines.cend() ? &none : &*ib;
        if (child.kept_uncompared && !child.kept_if_set.isEmpty()) {
            // Only the record's own lines count.
            const auto own = [&child](const std::vector<declared_row>& from, std::vector<declared_row>& to) {
                for (const declared_row& l : from) {
                    bool kept = false;
                    for (const QString& c : child.kept_if_set) {
                        const QString t = l.text(c).trimmed();
                        // A column holding blank text or "0" counts as not set. One set column is
                        // enough to make the line a kept one: {"", "0"} leaves it the record's
                        // own, {"", "15"} takes it out of the comparison.
                        kept = kept || (!t.isEmpty() && t != QLatin1String("0"));
                    }
                    if (!kept)
                        to.push_back(l);
                }
            };
            own(*pa, own_a);
            own(*pb, own_b);
            pa = &own_a;
            pb = &own_b;
        }
        const std::vector<declared_row>& la = *pa;
        const std::vector<declared_row>& lb = *pb;
        // Besides settling the answer early, equal sizes let the loop below index both lists with
        // one counter.
        if (la.size() != lb.size())
            return false;
        declared_store lines(conn(), child.table, child.link);
        lines.set_owned(child.columns).set_trim(decl_.trim);
        for (size_t i = 0; i < la.size(); ++i)
            if (!lines.same_owned(la[i], lb[i]))
                return false;
    }
    return true;
}

// Replaces a child's lines by deleting what is stored under the old and the new key and inserting
// the given ones, without matching line to line. Null `lines` means delete only, which is how
// remove uses it; a save whose record has no entry for the child does the same, sparing kept
// lines. `saving` decides whether kept lines are spared, and `record` supplies the columns
// repeated on each line.
void register_store::write_lines(const child_decl& child, const QVariantList& old_keys, const QVariantList& new_keys,
                                 const std::vector<declared_row>* lines, bool saving, const declared_row* record)
{
    declared_query q(conn(), child.table);
    const QString company = child_company(decl_, q.table());
    // A save leaves the lines that carry another part's data where they are.
    const bool keeping = saving && !child.kept_if_set.isEmpty();
    QString kept_condition;
    // Builds the SQL test for a kept line: a text column that is not blank or a number that is not
    // zero, in at least one of the named columns. COALESCE matters because the delete uses NOT on
    // this test: with a bare NULL the result would be NULL as well, and an ordinary line would
    // survive the delete and be inserted a second time.
    if (keeping) {
        QStringList set;
        for (const QString& name : child.kept_if_set) {
            const column_def& c = q.column(name);
            set << (c.type.is_text() ? QStringLiteral("COALESCE(TRIM(%1), '') <> ''").arg(c.name)
                                     : QStringLiteral("COALESCE(%1, 0) <> 0").arg(c.name));
        }
        kept_condition = QStringLiteral("(") + set.join(QStringLiteral(" OR ")) + QStringLiteral(")");
    }
    // Adds the conditions that pick one record's lines. The marks are positional, so each
    // condition and its parameter must be added together and in the same order.
    const auto under = [&](const QVariantList& keys, QStringList& where, QVariantList& params) {
        for (int i = 0; i < child.link.size(); ++i) {
            where << q.column(child.link.at(i)).name + QStringLiteral(" = ?");
            params << q.bound(q.column(child.link.at(i)), keys.at(i));
        }
        if (!company.isEmpty()) {
            where << company + QStringLiteral(" = ?");
            params << q.bound(q.column(company), who_.company);
        }
        for (const auto& [name, value] : child.scope) {
            where << q.column(name).name + QStringLiteral(" = ?");
            params << q.bound(q.column(name), value);
        }
    };
    // The kept lines' numbers under the new key, and the largest stored.
    QList<qint64> kept;
    qint64 largest = -1;
    if (keeping && lines && !child.order.isEmpty()) {
        QStringList where;
        QVariantList params;
        under(new_keys, where, params);
        const QString order = q.column(child.order).name;
        for (const QVariantList& r :
             conn().rows(QStringLiteral("SELECT %1, CASE WHEN %2 THEN 1 ELSE 0 END FROM %3 WHERE %4")
                             .arg(order, kept_condition, q.table().name, where.join(QStringLiteral(" AND "))),
                         params)) {
            const qint64 n = r.value(0).toLongLong();
            largest = std::max(largest, n);
            if (r.value(1).toInt() == 1)
                kept << n;
        }
    }
    const auto remove_under = [&](const QVariantList& keys) {
        QStringList where;
        QVariantList params;
        under(keys, where, params);
        if (keeping)
            where << QStringLiteral("NOT ") + kept_condition;
        conn().exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(q.table().name, where.join(QStringLiteral(" AND "))),
                    params);
    };
    // A new record has no old keys, so only the new key is cleared, which removes lines left under
    // it. With an unchanged key the first delete does it all; with a changed one both places are
    // cleared before the lines go in.
    if (!old_keys.isEmpty())
        remove_under(old_keys);
    if (old_keys != new_keys && !new_keys.isEmpty())
        remove_under(new_keys);
    if (!lines)
        return;
    declared_store writer(conn(), child.table, child.link);
    writer.set_trim(decl_.trim);
    // `number` counts the lines written, from 1, while `position` counts the lines given, from 0,
    // skipped ones included. Of three given lines with the second skipped, number_lines stores 1
    // and 2, and order_by_position stores 0 and 2.
    qint64 number = 0;
    qint64 position = -1;
    for (const declared_row& given : *lines) {
        ++position;
        bool by_position = child.order_by_position && !child.order.isEmpty();
        qint64 order_given = -1;
        if (by_position && !kept.isEmpty()) {
            // Beside kept lines: a kept line stays as stored, a line keeps
            // its number, a new one follows the largest.
            bool numbered = false;
            const QVariant v = given.value(child.order);
            order_given = is_null(v) || v.toString().trimmed().isEmpty() ? -1 : v.toString().trimmed().toLongLong(&numbered);
            // Text that is not a number counts as no number, so the line is treated as new and
            // numbered after the largest.
            if (!numbered)
                order_given = -1;
            // The kept line was spared by the delete and is still in the table, so inserting the
            // given copy would store it twice. Changes made to that copy are therefore not
            // written.
            if (order_given >= 0 && kept.contains(order_given))
                continue;
            by_position = false;
        }
        // The tests from here on drop a line without a refusal. This one wants at least one of the
        // needed_any columns filled; an empty list lets the line through.
        bool any_needed = child.needed_any.isEmpty();
        for (const QString& c : child.needed_any)
            any_needed = any_needed || (!is_null(given.value(c)) && !given.value(c).toString().trimmed().isEmpty());
        if (!any_needed)
            continue;
        bool blank = true;
        for (const QString& c : child.columns) {
            // Link and order columns do not count as content, since the store fills them itself. A
            // line holding nothing but its key and number is therefore still blank.
            if (child.link.contains(c, Qt::CaseInsensitive) || c.compare(child.order, Qt::CaseInsensitive) == 0)
                continue;
            const QVariant v = given.value(c);
            blank = blank && (is_null(v) || v.toString().trimmed().isEmpty());
        }
        if (blank && child.skip_blank)
            continue;
        // Here each of the needed columns has to be filled, unlike needed_any, where one is
        // enough.
        bool missing = false;
        for (const QString& c : child.needed)
            missing = missing || is_null(given.value(c)) || given.value(c).toString().trimmed().isEmpty();
        if (missing)
            continue;
        // The stored line is built from the child's declared columns, so shown values that came
        // along for display do not reach the INSERT unless they are declared as well.
        declared_row line;
        for (const QString& c : child.columns)
            if (given.contains(c))
                line.set(c, given.value(c));
        QStringList as_declared;   // blank columns stored as declared, untrimmed
        for (auto it = child.blank_as.cbegin(); it != child.blank_as.cend(); ++it)
            if (is_null(line.value(it.key())) || line.value(it.key()).toString().trimmed().isEmpty()) {
                line.set(it.key(), it.value());
                as_declared << it.key();
            }
        // From here on values are set over what the line brought: key, repeated columns, company,
        // scope and number come from the record and the declaration. A line copied from another
        // record, or saved under a changed key, thus lands under this one.
        for (int i = 0; i < child.link.size(); ++i)
            line.set(child.link.at(i), new_keys.at(i));
        if (record)
            for (const QString& c : child.repeated)
                line.set(c, record->value(c));
        if (!company.isEmpty())
            line.set(company, who_.company);
        for (const auto& [name, value] : child.scope)
            line.set(name, value);
        if (child.number_lines && !child.order.isEmpty())
            line.set(child.order, ++number);
        // by_position was switched off above when there are kept lines, so this branch is for a
        // child without them. Beside kept lines a given number stands, and a line without one
        // takes the next after the largest.
        if (by_position)
            line.set(child.order, position);
        else if (child.order_by_position && !child.order.isEmpty() && !kept.isEmpty())
            line.set(child.order, order_given >= 0 ? order_given : ++largest);
        QStringList columns, marks;
        QVariantList values;
        for (int i = 0; i < line.size(); ++i) {
            const column_def& c = q.column(line.columns().at(i));
            columns << c.name;
            marks << QStringLiteral("?");
            QVariant v = line.values().at(i);
            if (c.type.is_text() && v.isValid()) {
                // A text that is null but valid is written as an empty string, while an invalid
                // value is passed on as it is. The trim leaves out the columns listed in
                // as_declared, so a declared blank keeps its spaces.
                QString s = v.isNull() ? QString(QLatin1String("")) : v.toString();
                if (trims_column(c, decl_.trim, as_declared))
                    s = s.trimmed();
                // Trimmed first, then cut, the same order as as_written, so that what
                // value_refusal judged is what gets stored.
                if (child.fit_widths && c.type.width > 0 && s.size() > c.type.width)
                    s.truncate(c.type.width);
                v = s;
            } else if (v.isValid() && !v.isNull()) {
                v = q.bound(c, v);
            }
            values << v;
        }
        conn().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(q.table().name, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                    values);
    }
}

// Looks through the row first and then the lines of each child in declared order, and reports the
// first fault. The focus is the column for the row, but the child's travel name for a line.
std::optional<save_outcome> register_store::value_refusal(const declared_row& row,
                                                          const QMap<QString, std::vector<declared_row>>& lines,
                                                          const declared_record* loaded, bool texts) const
{
    const value_pass pass = texts ? value_pass::texts : value_pass::kinds;
    const auto refusal = [&](const table_def& table, const column_def& c, const QVariant& value, const QString& focus) {
        return value_refused(table.name, c.name, value, focus);
    };
    QVariant value;
    const table_def& table = rows_->table();
    if (const column_def* c = refused_column(table, row, loaded ? &loaded->row : nullptr, false, decl_.trim,
                                             decl_.untrimmed, pass, value))
        return refusal(table, *c, value, c->name);
    for (const child_decl& child : decl_.children) {
        const auto it = lines.constFind(child.travel_name());
        if (it == lines.cend())
            continue;
        const table_def& line_table = schema::year().table(child.table);
        // Lines are checked without their loaded values, so a date or number the column cannot
        // hold is refused in a line even if it was stored that way. The row's allowance for
        // unchanged values does not reach here.
        for (const declared_row& line : *it)
            if (const column_def* c =
                    refused_column(line_table, line, nullptr, child.fit_widths, decl_.trim, {}, pass, value))
                return refusal(line_table, *c, value, child.travel_name());
    }
    return std::nullopt;
}

// The register's own words come first; when it has none for this value, or returns an empty text,
// the general invalid-value text is used.
save_outcome register_store::value_refused(const QString& table, const QString& column, const QVariant& value,
                                           const QString& focus) const
{
    const QString text = decl_.value_text ? decl_.value_text(table, column, value) : QString();
    save_outcome out = save_outcome::value_refused(text.isEmpty() ? texts::invalid_value : text, focus, column,
                                                   value.toString());
    // The invalid-value text says nothing of where: the screen names the box.
    out.names_box = text.isEmpty();
    return out;
}

// One more than the largest last key column among the rows query() selects: 41 gives 42, and no
// rows give 1 because an absent value reads as 0. No lock is taken here, so another station may
// use the number before this record is saved.
qint64 register_store::proposed_key() const
{
    const QString number = decl_.key_columns.last();
    return query().last(number).select({number}).scalar().toLongLong() + 1;
}

namespace {

// Accepts the digits 0 to 9 alone, so a sign, a blank or a digit of another script is refused.
// `places` limits the length and zero means no limit: with 4 places "0042" passes and "00042" does
// not.
bool typed_serial_digits(const QString& text, int places)
{
    if (text.isEmpty() || (places > 0 && text.size() > places))
        return false;
    for (const QChar ch : text)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

// The checks that need no statement: the user's right, then the serial, then the required columns,
// with the first failure answering. It also changes the row, as a valid serial is put back as a
// number.
std::optional<save_outcome> register_store::typed_refusal(declared_row& row) const
{
    if (!decl_.right.isEmpty() && !who_.allowed(decl_.right))
        return save_outcome::refused(texts::no_right);
    if (decl_.serial) {
        const QString column = decl_.key_columns.last();
        const QString typed = row.text(column).trimmed();
        // Zero is not a serial. The same test catches a row of digits too long for 64 bits,
        // because toLongLong gives 0 when the number does not fit.
        if (!typed_serial_digits(typed, decl_.serial->places) || typed.toLongLong() == 0)
            return save_outcome::refused(decl_.serial->missing, decl_.serial->focus);
        // "0042" becomes 42 here, so serial_taken and the key comparisons after it work with the
        // number and not with the typed text.
        row.set(column, typed.toLongLong());
    }
    for (const required_column& r : decl_.required)
        if (row.text(r.column).trimmed().isEmpty())
            return save_outcome::refused(r.message, r.focus.isEmpty() ? r.column : r.focus);
    return std::nullopt;
}

// Tells whether another record within the register's scope has the typed serial. A record that
// keeps its own serial passes without a query; a new one comes with empty own_keys and is looked
// up.
std::optional<save_outcome> register_store::serial_taken(const declared_row& row, const QVariantList& own_keys) const
{
    if (!decl_.serial)
        return std::nullopt;
    const QString column = decl_.key_columns.last();
    const qint64 serial = row.value(column).toLongLong();
    if (!own_keys.isEmpty() && own_keys.last().toLongLong() == serial)
        return std::nullopt;
    declared_query q = query();
    q.equal(column, serial);
    if (q.select({column}).limit(1).rows().rows().empty())
        return std::nullopt;
    return save_outcome::refused(decl_.serial->taken, decl_.serial->focus);
}

// Gives each declared number inside its own sequence, which is set by the company and the row's
// values in the scope columns. It writes into the row, so it has to run before the checks that
// read those numbers.
void register_store::give_scoped_numbers(declared_row& row) const
{
    for (const scoped_number& n : decl_.scoped_numbers) {
        number_scope sequence;
        if (!decl_.company_column.isEmpty())
            sequence.push_back({decl_.company_column, who_.company});
        for (const QString& column : n.scope)
            sequence.push_back({column, row.text(column).trimmed()});
        // The lock must come before the largest number is read. Otherwise two stations could both
        // read 7 and both store 8.
        lock_number_scope(conn(), decl_.table, n.column, sequence);
        const auto within = [&] {
            declared_query q = query();
            for (const QString& column : n.scope)
                q.equal(column, row.text(column).trimmed());
            return q;
        };
        std::optional<qint64> number;
        // Rows that agree in the shared_by columns share one number. If the sequence holds "A"
        // with 3 and "B" with 4, another "A" gets 3 again, while a "C" finds no match and gets 5.
        if (!n.shared_by.isEmpty()) {
            declared_query same = within();
            for (const QString& column : n.shared_by)
                same.equal(column, row.text(column).trimmed());
            const routines::record_set found = same.select({n.column}).order_by(n.column).limit(1).rows();
            if (!found.rows().empty())
                number = found.rows().front().value(0).toLongLong();
        }
        if (!number) {
            declared_query largest = within();
            // An empty sequence gives no value, which reads as 0, so the first number is 1.
            number = largest.last(n.column).select({n.column}).scalar().toLongLong() + 1;
        }
        row.set(n.column, *number);
    }
}

// The first place that uses the code, or nothing when the register declares no use check. A
// declared list of places takes precedence over the registry's domain. A register without a
// company column passes no company on.
std::optional<QString> register_store::use_of(const QVariant& code)
{
    if (!decl_.usage)
        return std::nullopt;
    const QVariant value = code.typeId() == QMetaType::QString ? QVariant(code.toString().trimmed()) : code;
    const std::optional<qint64> company =
        decl_.company_column.isEmpty() ? std::nullopt : std::optional<qint64>(who_.company);
    if (decl_.usage->places)
        return decl_.usage->places->first_use(conn(), value, company);
    return first_use(conn(), decl_.usage->domain, value, company);
}

// Checks the declared unique rules in turn. SQL narrows the rows down by scope and by value or
// length, and the final comparison is made here, where same_text_key can fold the texts. The first
// rule broken gives the answer.
std::optional<save_outcome> register_store::unique_refusal(const declared_row& row, const declared_row* stored,
                                                           const QVariantList& own_keys) const
{
    const table_def& table = rows_->table();
    for (const unique_rule& rule : decl_.unique) {
        if (rule.applies && !rule.applies(row))
            continue;
        const QString typed = joined_text(row, rule.columns);
        // Blank values are not held to be unique, so several records may leave the columns empty.
        if (typed.isEmpty())
            continue;
        // A record whose value is the same as stored is let through, so a duplicate already in the
        // table does not block saving its other columns.
        if (rule.only_when_changed && stored) {
            const QString before = joined_text(*stored, rule.columns);
            if (rule.fold ? same_text(before, typed) : before == typed)
                continue;
        }
        QStringList where;
        QVariantList params;
        declared_query q(conn(), table.name);
        for (const auto& [name, value] : full_scope()) {
            // A company-wide rule drops the register's fixed scope and keeps the company alone, so
            // it also finds records that share the table under another scope.
            if (rule.company_wide && name.compare(decl_.company_column, Qt::CaseInsensitive) != 0)
                continue;
            where << name + QStringLiteral(" = ?");
            params << q.bound(*table.column(name), value);
        }
        for (const QString& same : rule.same_as_row) {
            const column_def& c = q.column(same);
            where << c.name + QStringLiteral(" = ?");
            params << q.bound(c, row.value(same));
        }
        // A folded text or one joined from several columns cannot be matched by plain equality on
        // a column, so SQL selects by total trimmed length: "ab" and "c" look for rows whose
        // lengths add up to 3. This relies on folding leaving the length of a text as it is.
        if (rule.fold || rule.columns.size() > 1) {
            QStringList lengths;
            for (const QString& c : rule.columns)
                lengths << QStringLiteral("LENGTH(TRIM(COALESCE(%1, '')))").arg(q.column(c).name);
            where << lengths.join(QStringLiteral(" + ")) + QStringLiteral(" = ?");
            params << qint64(typed.size());
        } else {
            const column_def& c = q.column(rule.columns.front());
            where << c.name + QStringLiteral(" = ?");
            params << q.bound(c, decl_.trim ? QVariant(row.text(c.name).trimmed()) : row.value(c.name));
        }
        // The key columns must come first in the select list, because the test for the record's
        // own row below reads them by index from 0.
        QStringList selected = rows_->view().key_columns;
        for (const QString& c : rule.columns)
            selected << q.column(c).name;
        QStringList read_columns = selected;
        // The rule's detail text may name columns of the holder beyond the key and the rule, so
        // the rest of the table is read only when there is such a text.
        if (rule.detail)
            for (const column_def& c : table.columns)
                if (!read_columns.contains(c.name))
                    read_columns << c.name;
        const QString key = rule.fold ? same_text_key(typed) : typed;
        const auto rows = conn().rows(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
                                          .arg(read_columns.join(QStringLiteral(", ")), table.name,
                                               where.join(QStringLiteral(" AND ")),
                                               rows_->view().key_columns.join(QStringLiteral(", "))),
                                      params);
        const qsizetype key_count = rows_->view().key_columns.size();
        for (const QVariantList& r : rows) {
            // `own_keys` are the keys as loaded, since at this point the row still stands in the
            // table under its old key. They are compared as trimmed text, so a number 5 and a text
            // "5" match. A new record has no keys and skips nothing.
            bool own = !own_keys.isEmpty();
            for (qsizetype i = 0; own && i < key_count; ++i)
                own = r.at(i).toString().trimmed() == own_keys.at(i).toString().trimmed();
            if (own)
                continue;
            declared_row holder;
            for (qsizetype i = 0; i < read_columns.size(); ++i)
                holder.set(read_columns.at(i), r.at(i));
            const QString text = joined_text(holder, rule.columns);
            // Equal length was only the first sieve: "abc" and "abd" both arrive here with 3, and
            // this comparison tells them apart.
            if ((rule.fold ? same_text_key(text) : text) != key)
                continue;
            return save_outcome::refused(rule.detail ? rule.message + rule.detail(holder) : rule.message, rule.focus);
        }
    }
    return std::nullopt;
}

// Rows whose log text is the register's own (log_detail) are written here;
// every other log row by the row store.
bool register_store::own_log() const { return !decl_.log_save.isEmpty() && decl_.log_detail; }

// Does nothing when the row store writes the log. A removal without words of its own uses those of
// a save.
void register_store::log(const QString& amal, const declared_row& row, bool removed)
{
    if (!own_log())
        return;
    QString text = removed && !decl_.log_remove.isEmpty() ? decl_.log_remove : decl_.log_save;
    if (decl_.log_detail) {
        text += decl_.log_detail(row);
    } else {
        const QVariant key = key_of(row);
        text += key.typeId() == QMetaType::QVariantList ? key.toStringList().join(u'/') : key.toString().trimmed();
    }
    if (decl_.log_module)
        companies::write_module_log_row(conn(), *decl_.log_module, who_.actor, amal, text);
    else
        companies::write_log_row(conn(), who_.actor, amal, text);
}

// Updates the status of the declared tables for the login's company. save and remove call it after
// the lines are written and before the hooks of the after step.
void register_store::stamp()
{
    for (const int s : decl_.stamps)
        routines::update_tables_status(conn(), routines::status_table(s), who_.company);
}

// Saves a new record when `loaded` is null and changes that record otherwise. Right, serial,
// required columns and text widths are settled first; the rest is checked in steps.check, and
// lines, hooks and log follow in steps.after.
save_outcome register_store::save(declared_record record, const declared_record* loaded, const answers& agreed,
                                  const write_hooks& call)
{
    // Prepare runs ahead of the checks, so what it fills in or alters in the record is checked
    // like typed values.
    if (decl_.hooks.prepare)
        decl_.hooks.prepare(*this, record, loaded);
    if (std::optional<save_outcome> refused = typed_refusal(record.row))
        return *refused;
    // A text the columns cannot hold as typed never reaches the engine.
    if (std::optional<save_outcome> refused = value_refusal(record.row, record.lines, loaded, true))
        return *refused;
    // Filled by the check step and read by the after step, where after_save gets the row as it
    // stood before this write. It stays empty for a new record.
    std::optional<declared_row> before;
    const qsizetype key_count = decl_.key_columns.size();
    const QVariantList old_keys = loaded ? key_list(key_of(loaded->row), key_count) : QVariantList{};
    save_steps steps;
    told_.clear();
    steps.check = [&](const declared_row* stored, declared_row& row) -> std::optional<save_outcome> {
        // Said afresh by every run of the checks (a write run once more).
        told_.clear();
        // The locks of a run that ended are gone with its transaction.
        stored_codes codes(decl_);
        if (stored)
            before = *stored;
        if (loaded) {
            // The lines as loaded, too: another station's change of them is a
            // change of the record.
            declared_record now;
            // same_lines looks at the lines only, so the row put in here plays no part in the
            // answer. The lines are read under the old key, where they still stand even if the
            // user has typed a new one.
            now.row = *stored;
            for (const child_decl& child : decl_.children)
                now.lines.insert(child.travel_name(), read_lines(child, old_keys));
            if (!same_lines(now, *loaded))
                return save_outcome::changed();
        }
        if (std::optional<save_outcome> taken = serial_taken(row, old_keys))
            return taken;
        // The numbers go in before the hooks run, so the register's and the caller's checks see
        // the row with the numbers it will be stored with.
        give_scoped_numbers(row);
        // The codes of other registers the record names, under the locks
        // their code changes hold: the checks below see them as they stand.
        std::vector<written_code> written = codes.written(row, stored, record.lines, loaded);
        codes.lock(conn(), written);
        // The register's own check goes first, then the caller's, then the one for the lines; the
        // first outcome returned ends the run. `agreed` reaches the first of these alone.
        if (decl_.hooks.check)
            if (std::optional<save_outcome> stop = decl_.hooks.check(*this, stored, row, agreed))
                return stop;
        if (call.check)
            if (std::optional<save_outcome> stop = call.check(*this, stored, row))
                return stop;
        if (decl_.hooks.check_lines)
            if (std::optional<save_outcome> stop = decl_.hooks.check_lines(*this, stored, row, record.lines))
                return stop;
        // A date or a number its column cannot hold, once the register's
        // own checks have had their say.
        if (std::optional<save_outcome> refused = value_refusal(row, record.lines, loaded, false))
            return refused;
        // Guards the columns by which other records know this one. A change to them in a used
        // record is either refused or, after the question if there is one, undone while the rest
        // is saved: code "A1" typed over as "A2" stays "A1".
        if (stored && decl_.usage && !decl_.usage->keep.isEmpty()) {
            const QString column = decl_.usage->column.isEmpty() ? decl_.key_columns.last() : decl_.usage->column;
            bool changing = false;
            for (const QString& keep : decl_.usage->keep)
                changing = changing || row.text(keep).trimmed() != stored->text(keep).trimmed();
            std::optional<QString> use;
            // The use is looked up by the stored value, as that is what other records hold; the
            // typed one may be new. With nothing changed the look-up is left out, unless
            // ask_always wants it.
            if ((changing || decl_.usage->ask_always) && (use = use_of(stored->value(column)))) {
                if (changing && decl_.usage->refuse_change)
                    return save_outcome::refused(*use, decl_.usage->change_focus);
                // The outcome carries in_use_answer, and a further save with that answer in
                // `agreed` passes this point. Without a declared question the columns are put back
                // with no word to the user.
                if (!decl_.usage->question.isEmpty() && !agreed.contains(in_use_answer))
                    return save_outcome::confirm(decl_.usage->question_names_use && !use->isEmpty()
                                                     ? *use + QStringLiteral("\n") + decl_.usage->question
                                                     : decl_.usage->question,
                                                 in_use_answer, decl_.usage->use_shown_first ? *use : QString());
                // A used record keeps its code and what names it elsewhere.
                for (const QString& keep : decl_.usage->keep)
                    row.set(keep, stored->value(keep));
            }
        }
        // The checks may have changed the row (a used record keeps its
        // code); its lines are as they were.
        codes.row_again(row, stored, written);
        if (std::optional<written_code> gone = codes.missing(conn(), who_.company, written))
            return value_refused(gone->table, gone->column, gone->value, gone->focus);
        // Uniqueness is tested last, on the row as it will be stored: by now the scoped numbers
        // are given and a used record has its kept columns back.
        return unique_refusal(row, stored, old_keys);
    };
    QVariantList new_keys;
    steps.after = [&](const declared_row& row) {
        new_keys = key_list(key_of(row), key_count);
        // An update's row may come without a value for a key column, which means that column has
        // not changed. Without this the lines would be written under a null key.
        for (qsizetype i = 0; i < key_count; ++i)
            if (is_null(new_keys.at(i)) && !old_keys.isEmpty())
                new_keys[i] = old_keys.at(i);
        // Lines are written once the new key is known, and ahead of the hooks, so a hook that
        // reads the lines finds them already under that key.
        for (const child_decl& child : decl_.children) {
            const auto it = record.lines.constFind(child.travel_name());
            write_lines(child, old_keys, new_keys, it == record.lines.cend() ? nullptr : &*it, true, &row);
        }
        stamp();
        if (!loaded && decl_.hooks.created)
            decl_.hooks.created(*this, row);
        // Called only when the key really changed, with the old key in the form key_of gives: a
        // bare value for one key column, a list for several.
        if (decl_.hooks.rekeyed && !old_keys.isEmpty() && new_keys != old_keys)
            decl_.hooks.rekeyed(*this, key_count > 1 ? QVariant(old_keys) : old_keys.front(), row);
        if (decl_.hooks.lines_written)
            decl_.hooks.lines_written(*this, row, record.lines);
        if (decl_.hooks.after)
            decl_.hooks.after(*this, row, false);
        if (call.after)
            call.after(*this, row, false);
        if (decl_.hooks.after_save)
            decl_.hooks.after_save(*this, row, before ? &*before : nullptr);
        // A new record is logged with the insert word. A change uses the register's own update
        // word when it declares one, and the general one otherwise.
        log(!loaded                            ? companies::log_words::insert
            : decl_.log_update_word.isEmpty() ? companies::log_words::update
                                               : decl_.log_update_word,
            row, false);
    };
    // Only record.row is moved from. The steps still read record.lines through their captured
    // reference, so the record as a whole must stay in place until the call returns.
    save_outcome out = !loaded ? rows_->insert(std::move(record.row), decl_.number, steps)
                               : rows_->update(std::move(record.row), loaded->row, steps);
    // The check step clears told_ on each run, so what is handed over belongs to the last run and
    // not to one that was repeated.
    out.told = std::move(told_);
    told_.clear();
    return out;
}

// Deletes the record if its lines are still as loaded and neither a hook nor a use elsewhere
// objects. The lines go in the after step, along with the stamps, hooks and log.
save_outcome register_store::remove(const declared_record& loaded, const answers&, const write_hooks& call)
{
    if (!decl_.right.isEmpty() && !who_.allowed(decl_.right))
        return save_outcome::refused(texts::no_right);
    const QVariantList keys = key_list(key_of(loaded.row), decl_.key_columns.size());
    save_steps steps;
    steps.check = [&](const declared_row* stored, declared_row&) -> std::optional<save_outcome> {
        // As in save, a line another station added or changed since loading stops the deletion, so
        // nobody deletes lines they have not seen.
        declared_record now;
        now.row = *stored;
        for (const child_decl& child : decl_.children)
            now.lines.insert(child.travel_name(), read_lines(child, keys));
        if (!same_lines(now, loaded))
            return save_outcome::changed();
        if (decl_.hooks.before_remove)
            if (std::optional<save_outcome> stop = decl_.hooks.before_remove(*this, *stored))
                return stop;
        if (call.before_remove)
            if (std::optional<save_outcome> stop = call.before_remove(*this, *stored))
                return stop;
        // This comes after the before_remove hooks, so their words win over the general use text.
        // The stored code is looked up, as that is what other records refer to.
        if (decl_.usage && decl_.usage->refuse_delete) {
            const QString column = decl_.usage->column.isEmpty() ? decl_.key_columns.last() : decl_.usage->column;
            if (const std::optional<QString> use = use_of(stored->value(column)))
                return save_outcome::refused(*use);
        }
        return std::nullopt;
    };
    if (decl_.hooks.erase)
        steps.erase = [&](const declared_row& stored) { return decl_.hooks.erase(*this, stored); };
    steps.after = [&](const declared_row& row) {
        // An erase that removes the record takes its lines along (and may
        // have moved another record's lines under its key).
        if (!decl_.hooks.erase && decl_.renumber_on_delete && !decl_.children.empty()) {
            // The lines of the later records move down with them.
            std::vector<numbered_rows> sets;
            for (const child_decl& child : decl_.children) {
                // A child kept in the register's own table is left out, because the row store is
                // given the same renumber flag for that table below; closing the gap here too
                // would shift its rows twice.
                if (child.table.compare(decl_.table, Qt::CaseInsensitive) == 0)
                    continue;
                // The last link column is the number being closed up, and company, scope and the
                // leading link columns fence in the sequence. When record 3 of 5 goes, its lines
                // go and those of 4 and 5 move to 3 and 4, but only under the same leading keys.
                numbered_rows set{child.table, child.link.last(), child.scope};
                if (const QString company = child_company(decl_, schema::year().table(child.table)); !company.isEmpty())
                    set.filter.insert(set.filter.begin(), {company, who_.company});
                for (int i = 0; i + 1 < child.link.size(); ++i)
                    set.filter.emplace_back(child.link.at(i), keys.at(i));
                sets.push_back(std::move(set));
            }
            if (!sets.empty())
                delete_and_close_gap(conn(), sets, keys.last().toLongLong());
        } else if (!decl_.hooks.erase) {
            // With `saving` false the kept lines are deleted as well, since there is no record
            // left for them to belong to. Equal old and new keys make this a single delete.
            for (const child_decl& child : decl_.children)
                write_lines(child, keys, keys, nullptr, false);
        }
        stamp();
        if (decl_.hooks.after)
            decl_.hooks.after(*this, row, true);
        if (call.after)
            call.after(*this, row, true);
        log(companies::log_words::remove, row, true);
    };
    return rows_->remove(loaded.row, decl_.renumber_on_delete, steps);
}

// Runs `work` on the stored row while the row store holds it, provided the lines are still as
// loaded; otherwise the answer is "changed" and `work` does not run. An empty `work` makes this a
// plain test for changes.
save_outcome register_store::hold(const declared_record& loaded,
                                  const std::function<std::optional<save_outcome>(const declared_row& stored)>& work)
{
    const QVariantList keys = key_list(key_of(loaded.row), decl_.key_columns.size());
    return rows_->hold(loaded.row, {}, [&](const declared_row& stored) -> std::optional<save_outcome> {
        declared_record now;
        now.row = stored;
        for (const child_decl& child : decl_.children)
            now.lines.insert(child.travel_name(), read_lines(child, keys));
        if (!same_lines(now, loaded))
            return save_outcome::changed();
        return work ? work(stored) : std::nullopt;
    });
}

} // namespace kavon::store
