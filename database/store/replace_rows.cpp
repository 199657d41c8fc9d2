/*
 * Saves a whole set of rows in one of two ways. replace_rows turns a row_set into one DELETE and
 * batched INSERTs and hands them to logged_write_if as a single piece of work under a lock.
 * rewrite_lines works in the caller's transaction and updates, inserts or deletes line by line.
 * Both look names up in the schema before putting them into SQL, bind values by position, and
 * check the codes through row_codes before their first write, because that check also reads the
 * rows about to change.
 */
#include "database/store/replace_rows.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <set>

#include "database/connection.h"
#include "database/db_error.h"
#include "database/routines/tables_status.h"
#include "database/schema.h"
#include "database/store/store_texts.h"
#include "database/store/stored_codes.h"

namespace kavon::store {

namespace {

[[noreturn]] void refuse(const QString& why)
{
    throw db_error(-43, QStringLiteral("replace_rows"), why);
}

// Returns the schema's own spelling, so the text put into SQL comes from the declaration and not
// from the caller. The reference points into the column_def, not at the argument.
const QString& declared(const table_def& table, const QString& name)
{
    const column_def* c = table.column(name);
    if (!c)
        refuse(QStringLiteral("no declared column %1.%2").arg(table.name, name));
    return c->name;
}

// Bound values per statement on both engines stay well under their limits
// (SQLite 32766, PostgreSQL 65535); at most 1000 rows a statement.
int rows_per_statement(int width)
{
    // For 12 columns 30000 / 12 = 2500 is cut to 1000 rows; for 40 columns it gives 750. A width
    // of 0 counts as 1 to avoid dividing by zero, and the lower bound keeps a very wide table at
    // one row a statement.
    return std::clamp(30000 / std::max(width, 1), 1, 1000);
}

QString insert_sql(const table_def& table, const QStringList& columns, int rows)
{
    // Two columns and three rows give "(?,?), (?,?), (?,?)", so the caller binds the values row
    // after row, each row in the order of `columns`.
    const QString one = QStringLiteral("(%1)").arg(QStringList(columns.size(), QStringLiteral("?")).join(u','));
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(table.name, columns.join(QStringLiteral(", ")), QStringList(rows, one).join(QStringLiteral(", ")));
}

} // namespace

save_outcome replace_rows(const login& who, const row_set& set, const std::vector<QVariantList>& given)
{
    // Serves the width check below and the input of set.refine; further down in the work the name
    // is declared again for the rows that are stored.
    const std::vector<QVariantList>& rows = given;
    const table_def& table = schema::year().table(set.table);
    // These lists grow in pairs: the nth placeholder of `where` takes the nth of `keys`, and the
    // nth column of `written` takes the nth of `fixed`. Add to both of a pair or to neither.
    QStringList where;
    QVariantList keys;
    QStringList written;
    QVariantList fixed;   // written into every row after its own values
    // Table Base_List, company 3 and scope code = 7 give "replace:base_list:3|code=7". Folded
    // values enter the name trimmed and in lower case, so two spellings of one set wait for the
    // same lock.
    QString lock = QStringLiteral("replace:") + table.name.toLower();
    if (!set.company_column.isEmpty()) {
        const QString& company = declared(table, set.company_column);
        where << company + QStringLiteral(" = ?");
        keys << who.company;
        written << company;
        fixed << who.company;
        lock += u':' + QString::number(who.company);
    }
    for (const auto& [name, value] : set.scope) {
        const QString& column = declared(table, name);
        const bool folded = set.scope_folded.contains(name, Qt::CaseInsensitive);
        where << (folded ? QStringLiteral("lower(trim(%1)) = lower(?)") : QStringLiteral("%1 = ?")).arg(column);
        keys << (folded ? QVariant(value.toString().trimmed()) : value);
        written << column;
        fixed << value;
        lock += u'|' + column.toLower() + u'='
              + (folded ? value.toString().trimmed().toLower() : value.toString());
    }
    QStringList own;
    for (const QString& name : set.columns) {
        const QString& column = declared(table, name);
        // A column the store fills itself must not come again from the rows, or the INSERT would
        // name it twice.
        if (written.contains(column, Qt::CaseInsensitive) || own.contains(column, Qt::CaseInsensitive))
            refuse(QStringLiteral("%1.%2 is given twice").arg(table.name, column));
        own << column;
    }
    // Values are bound as one flat list, so a single short row would shift all values after it
    // into the wrong columns. The check runs before the lock and the transaction.
    for (const QVariantList& row : rows)
        if (row.size() != own.size())
            refuse(QStringLiteral("a row of %1 values for the %2 columns of %3").arg(row.size()).arg(own.size()).arg(table.name));
    if (!set.lock.isEmpty())
        lock = set.lock;
    // The rows' own columns come first and the fixed ones last, the same order in which the values
    // are appended below.
    const QStringList columns = own + written;
    // With neither a company column nor a scope the set is the whole table, and the DELETE has no
    // WHERE.
    const QString remove = QStringLiteral("DELETE FROM %1").arg(table.name)
                         + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")));

    // Holds only the positions of the code columns among `own`. The work adds values to a copy, so
    // codes gathered in one run do not carry over into another.
    row_codes codes(table.name, own);
    const std::function<save_outcome(connection&)> work = [&](connection& conn) {
        // What the check and the refinement read of the codes' registers
        // stands until the rows are written: the locks of their code
        // changes first.
        std::set<QString> taken;
        codes.lock_columns(conn, taken);
        if (set.check)
            if (std::optional<save_outcome> stop = set.check(conn))
                return *stop;
        std::vector<QVariantList> refined;
        if (set.refine) {
            refined = set.refine(conn, rows);
            for (const QVariantList& row : refined)
                if (row.size() != own.size())
                    refuse(QStringLiteral("a row of %1 values for the %2 columns of %3").arg(row.size()).arg(own.size()).arg(table.name));
        }
        const std::vector<QVariantList>& rows = set.refine ? refined : given;
        // The codes of other registers the rows name still stand, or the
        // set held them already.
        row_codes named = codes;
        named.add(rows);
        // The condition is placed before an AND in the look-up, so it cannot be empty. The look-up
        // has to run before the DELETE: afterwards no stored row would be left to show that the
        // set already held a code.
        const held_rows held{where.isEmpty() ? QStringLiteral("1 = 1") : where.join(QStringLiteral(" AND ")), keys};
        if (const std::optional<written_code> gone = named.missing(conn, who.company, &held)) {
            save_outcome out = save_outcome::value_refused(texts::invalid_value, gone->column, gone->column, gone->value);
            out.names_box = true;
            return out;
        }
        // Runs even when there are no rows to write: the set is then emptied and the outcome is
        // done with 0.
        conn.exec(remove, keys);
        const int per_statement = rows_per_statement(int(columns.size()));
        // Full batches share one prepared statement; a shorter last batch needs its own text. 2500
        // rows at 1000 a statement go as 1000, 1000 and 500.
        std::optional<statement> full;
        QVariantList values;
        for (size_t first = 0; first < rows.size(); first += size_t(per_statement)) {
            const int count = int(std::min(rows.size() - first, size_t(per_statement)));
            values.clear();
            for (size_t r = first; r < first + size_t(count); ++r)
                values << rows[r] << fixed;
            if (count == per_statement) {
                if (!full)
                    full.emplace(conn.prepare(insert_sql(table, columns, count)));
                full->exec(values);
            } else {
                conn.exec(insert_sql(table, columns, count), values);
            }
        }
        if (set.also)
            set.also(conn);
        for (const int s : set.stamps)
            routines::update_tables_status(conn, routines::status_table(s), who.company);
        return save_outcome::done(int(rows.size()));
    };
    // The log row depends on the outcome: one that is not done, such as a refused code, passes no
    // log.
    return logged_write_if<save_outcome>(who, lock, work, [&](const save_outcome& out) {
        return out.ok() ? set.log : std::nullopt;
    });
}

void rewrite_lines(connection& conn, const QString& table_name, const number_scope& scope, const QString& key_column,
                   const QStringList& columns, const std::vector<QVariantList>& rows)
{
    const table_def* table = schema::year().find(table_name);
    if (!table)
        refuse(QStringLiteral("no declared table %1").arg(table_name));
    const QString key = declared(*table, key_column);
    // `set`, `named` and `columns` run in parallel, so the values of a row after its key fit both
    // the UPDATE and the INSERT.
    QStringList set, where, named;
    QVariantList scope_values;
    for (const QString& c : columns) {
        named << declared(*table, c);
        set << named.back() + QStringLiteral(" = ?");
    }
    for (const auto& [column, value] : scope) {
        where << declared(*table, column) + QStringLiteral(" = ?");
        scope_values << value;
    }
    const QString in_scope = where.isEmpty() ? QStringLiteral("1 = 1") : where.join(QStringLiteral(" AND "));
    for (const QVariantList& row : rows)
        if (row.size() != columns.size() + 1)
            refuse(QStringLiteral("a line of %1 values for %2 columns").arg(row.size()).arg(columns.size() + 1));
    // The codes of other registers the lines name still stand, or the
    // document's lines held them already.
    row_codes codes(table->name, QStringList{key} + named);
    // The key was put before the named columns above, so that column positions match the rows,
    // which carry the key first.
    codes.add(rows);
    // Taken from the scope's company column if there is one, otherwise 0. It matters only for code
    // owners that have a company column.
    short company = 0;
    for (const auto& [column, value] : scope)
        if (column.compare(QLatin1String("company"), Qt::CaseInsensitive) == 0)
            company = short(value.toInt());
    const held_rows held{in_scope, scope_values};
    if (const std::optional<written_code> gone = codes.missing(conn, company, &held))
        refuse_code("rewrite_lines", *gone);
    // Keyed by the key's text, so a number 5 read from the table matches "5" in a row; the value
    // as read is kept to bind in the DELETE.
    QHash<QString, QVariant> stored;
    for (const QVariantList& r : conn.rows(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(key, table->name, in_scope),
                                           scope_values))
        stored.insert(r.at(0).toString(), r.at(0));
    QSet<QString> given;
    // Placeholders run in the order new values, scope, key. That is why the update below takes the
    // row without its first value and puts the key at the end.
    statement update = conn.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3 AND %4 = ?")
                                        .arg(table->name, set.join(QStringLiteral(", ")), in_scope, key));
    QStringList insert_columns{key};
    insert_columns << named;
    for (const auto& [column, value] : scope)
        insert_columns << declared(*table, column);
    statement insert = conn.prepare(insert_sql(*table, insert_columns, 1));
    for (const QVariantList& row : rows) {
        const QString k = row.at(0).toString();
        given.insert(k);
        if (stored.contains(k)) {
            QVariantList values = row.mid(1);
            values << scope_values << row.at(0);
            update.exec(values);
        } else {
            QVariantList values = row;
            values << scope_values;
            insert.exec(values);
        }
    }
    statement remove = conn.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 AND %3 = ?").arg(table->name, in_scope, key));
    // With 1, 2, 3 stored and 2, 3, 4 given, the loop above has updated 2 and 3 and inserted 4,
    // and this one deletes 1. Giving no rows deletes every line in scope.
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        if (!given.contains(it.key())) {
            QVariantList values = scope_values;
            values << it.value();
            remove.exec(values);
        }
}

} // namespace kavon::store
