/*
 * Finds the columns of a table that hold codes owned by other registers, and tells which codes
 * written there no longer stand. The columns come from the usage registry and are kept per table.
 * Codes are gathered from plain rows (row_codes), from a record and its lines (stored_codes) or
 * from rows already stored (missing_in_rows), all as written_code values. Their owners' locks are
 * then taken, and only after that does all_missing ask the database, so the answer is read under
 * those locks.
 */
#include "database/store/stored_codes.h"

#include <QHash>
#include <QSet>
#include <QMutex>
#include <QMutexLocker>
#include <algorithm>
#include <map>

#include "database/connection.h"
#include "database/db_error.h"
#include "database/dialect.h"
#include "database/schema.h"
#include "database/store/register_store.h"
#include "database/store/typed_value.h"
#include "database/store/usage_registry.h"

namespace kavon::store {

namespace {

bool same_name(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// True for an empty text as well, so callers test for that themselves.
bool only_zeros(const QString& trimmed)
{
    return std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c == QLatin1Char('0'); });
}

// Lists a column once per owner table and owner column, with the first domain met standing for the
// others. A column pointing at two different owners gets an entry for each.
void add_column(std::vector<code_column>& out, const QString& column, const usage_registry& domain)
{
    if (column.isEmpty())
        return;
    // Natural and legal persons are two domains of one register: one look-up.
    for (const code_column& c : out)
        if (same_name(c.column, column) && same_name(c.domain->owner_table(), domain.owner_table())
            && same_name(c.domain->owner_column(), domain.owner_column()))
            return;
    out.push_back({column, &domain});
}

// Walks all domains and collects the columns of this table in which their codes are used. Places
// marked number_text and rewrites with a value_of are passed over, so codes in them are not
// checked.
std::vector<code_column> columns_of(const QString& table)
{
    std::vector<code_column> out;
    for (const QString& name : usage_registry::domains()) {
        const usage_registry& domain = usage_registry::domain(name);
        // Without an owner table there is nowhere to look a code up.
        if (domain.owner_table().isEmpty())
            continue;
        // In the owner's own table the owner column defines the codes and does not refer to them.
        // Its other columns may still refer to a code of the same register and are kept.
        const bool owner = same_name(table, domain.owner_table());
        const auto take = [&](const QString& column) {
            if (!(owner && same_name(column, domain.owner_column())))
                add_column(out, column, domain);
        };
        for (const usage_place& p : domain.places()) {
            if (p.number_text || !same_name(p.table, table))
                continue;
            take(p.column);
            for (const QString& more : p.more_columns)
                take(more);
        }
        for (const rewrite_place& p : domain.rewrites())
            if (!p.value_of && same_name(p.table, table))
                take(p.column);
    }
    return out;
}

// Whether any of `columns` is blank in the line.
bool any_blank(const declared_row& line, const QStringList& columns)
{
    // False when `columns` is empty, so a child table with no needed columns has no line skipped
    // for this.
    return std::any_of(columns.begin(), columns.end(), [&](const QString& c) { return line.text(c).trimmed().isEmpty(); });
}

// The code a value names in a column: none for a blank.
std::optional<written_code> code_of(const QString& table, const code_column& c, const QString& focus,
                                    const QString& value)
{
    // Expects a trimmed value. "000" names nothing unless the domain holds zero codes; then it
    // goes on marked as zeros, and the look-up settles it. "0010" is an ordinary code.
    const bool zeros = only_zeros(value);
    if (value.isEmpty() || (zeros && !c.domain->holds_zero_codes()))
        return std::nullopt;
    return written_code{table, c.column, focus, value, c.domain, zeros, false};
}

// Codes bound in one IN list; well under both engines' limits.
constexpr size_t codes_per_look_up = 500;

QString marks(size_t n) { return QStringList(qsizetype(n), QStringLiteral("?")).join(u','); }

} // namespace

const std::vector<code_column>& code_columns(const QString& table)
{
    // The domains are complete once every folder has registered its places
    // (at start-up, before any write).
    static QMutex mutex;
    // Filled at a table's first look-up and not refreshed, so places registered after that are not
    // seen for it. A table without code columns is remembered too, with an empty list.
    static QHash<QString, std::vector<code_column>> found;
    const QString key = table.toLower();
    QMutexLocker hold(&mutex);
    auto it = found.constFind(key);
    if (it == found.cend())
        it = found.insert(key, columns_of(table));
    return *it;
}

void lock_codes(connection& conn, const std::vector<written_code>& codes, std::set<QString>& taken)
{
    // The sorted set makes two writers ask for the same new locks in the same order, so neither
    // holds one the other needs while waiting for its second. Domains with an empty lock name are
    // skipped.
    std::set<QString> keys;
    for (const written_code& c : codes)
        if (const QString key = c.domain->code_lock(); !key.isEmpty() && !taken.contains(key))
            keys.insert(key);
    for (const QString& key : keys) {
        conn.sql().lock_scope(conn, key);
        // Noted only once the lock has been taken; if taking it throws, the key is not listed as
        // held.
        taken.insert(key);
    }
}

std::optional<written_code> first_missing(connection& conn, short company, const std::vector<written_code>& codes,
                                          const held_rows* held)
{
    // The limit shortens only the result: the look-ups still run for every owner. The code
    // returned is the first missing one in the order given.
    std::vector<written_code> first = all_missing(conn, company, codes, 1, held);
    if (first.empty())
        return std::nullopt;
    return std::move(first.front());
}

// Works in three passes: group the codes by owner, query each owner in parts, then walk the
// original list so that the result keeps its order. No lock is taken here, so callers lock first.
// When `held` is given, all codes must be of one table, since the first code's table is the one
// searched for held rows.
std::vector<written_code> all_missing(connection& conn, short company, const std::vector<written_code>& codes,
                                      size_t limit, const held_rows* held)
{
    std::vector<written_code> out;
    if (codes.empty() || limit == 0)
        return out;
    // The codes of one owner (natural and legal persons share theirs), each
    // distinct code once, looked up together.
    struct owner_codes {
        const usage_registry* domain = nullptr;
        QStringList values;
        QSet<QString> listed;
        QStringList columns;   // of the written table, for the held rows
        bool zeros = false;
        void add(const QString& value)
        {
            if (!listed.contains(value)) {
                listed.insert(value);
                values << value;
            }
        }
    };
    std::map<QString, owner_codes> owners;
    for (const written_code& c : codes) {
        // The last pass builds the same key to find its owner again; change both together.
        owner_codes& o = owners[c.domain->owner_table().toLower() + u'.' + c.domain->owner_column().toLower()];
        o.domain = c.domain;
        o.add(c.value);
        // The position in this list becomes the tag that marks a result row as held in that
        // column.
        if (held && !o.columns.contains(c.column, Qt::CaseInsensitive))
            o.columns << c.column;
        o.zeros = o.zeros || c.zeros;
    }
    // What stands, by owner: the codes found, those held by column, and
    // whether the owner holds a code of only zeros.
    struct standing {
        QSet<QString> codes;
        QHash<QString, QSet<QString>> held;
        bool zero_code = false;
    };
    std::map<QString, standing> found;
    for (auto& [key, o] : owners) {
        standing& s = found[key];
        const QString& owner = o.domain->owner_table();
        const QString& code = o.domain->owner_column();
        const table_def* def = schema::year().find(owner);
        // An owner with a company column is searched within the given company only; one without
        // it, or not in the schema, is searched as a whole.
        const bool by_company = def && def->column(QStringLiteral("company"));
        const QString in_company = by_company ? QStringLiteral("company = ? AND ") : QString();
        // Whether the owner holds a code of only zeros: each such code its
        // column can hold asked with the others, through the code's index.
        if (o.zeros) {
            const column_def* c = def ? def->column(code) : nullptr;
            // A column of width 4 adds "0", "00", "000" and "0000" to the look-up. An unknown
            // width counts as 1, and 20 is the most that is tried.
            const int width = std::clamp(c ? c->type.width : 0, 1, 20);
            for (int n = 1; n <= width; ++n)
                o.add(QString(n, QLatin1Char('0')));
        }
        // 1200 codes are asked as 500, 500 and 200. Each part is bound again for every held
        // column, so 500 codes with three such columns bind 2000 codes, besides the company and
        // the held rows' own values.
        for (qsizetype first = 0; first < o.values.size(); first += qsizetype(codes_per_look_up)) {
            const QStringList part = o.values.mid(first, qsizetype(codes_per_look_up));
            QVariantList values;
            if (by_company)
                values << company;
            for (const QString& v : part)
                values << v;
            // Tag 0 marks codes found at the owner. The company stands before the code list in the
            // text, as it does in the bound values.
            QString sql = QStringLiteral("SELECT %1, 0 FROM %2 WHERE %3%1 IN (%4)")
                              .arg(code, owner, in_company, marks(size_t(part.size())));
            if (held)
                for (qsizetype i = 0; i < o.columns.size(); ++i) {
                    // Reads the held rows in the same statement, with tags from 1 up. The values
                    // of held->where are bound before the codes, once for each column.
                    sql += QStringLiteral(" UNION ALL SELECT %1, %2 FROM %3 WHERE %4 AND %1 IN (%5)")
                               .arg(o.columns.at(i))
                               .arg(i + 1)
                               .arg(codes.front().table, held->where, marks(size_t(part.size())));
                    values << held->values;
                    for (const QString& v : part)
                        values << v;
                }
            for (const QVariantList& r : conn.rows(sql, values)) {
                const int tag = r.value(1).toInt();
                // Stored text may carry padding, while the codes to compare were trimmed when
                // gathered.
                const QString text = r.value(0).toString().trimmed();
                if (tag == 0) {
                    s.codes.insert(text);
                    s.zero_code = s.zero_code || (!text.isEmpty() && only_zeros(text));
                } else {
                    // Kept per column: a code the set held in one column does not excuse the same
                    // code in another.
                    s.held[o.columns.at(tag - 1).toLower()].insert(text);
                }
            }
        }
    }
    for (const written_code& c : codes) {
        const standing& s = found[c.domain->owner_table().toLower() + u'.' + c.domain->owner_column().toLower()];
        // If the owner has no code of only zeros, the zeros count as a blank and are not reported.
        // If it has "000" and the row says "00", the code goes on to the exact comparison and is
        // missing unless held.
        if (c.zeros && !s.zero_code)
            continue;   // names no code
        if (s.codes.contains(c.value) || s.held.value(c.column.toLower()).contains(c.value))
            continue;
        out.push_back(c);
        if (out.size() == limit)
            break;
    }
    return out;
}

// Checks rows that are already stored, so no held rows are passed on: each code must stand at its
// owner. Owners in the table `leave_out` are skipped, and `where` may not be empty because it
// follows the word WHERE directly.
std::vector<written_code> missing_in_rows(connection& conn, short company, const QString& table, const QString& where,
                                          const QVariantList& params, const QString& leave_out, size_t limit)
{
    std::vector<written_code> codes;
    for (const code_column& c : code_columns(table)) {
        if (!leave_out.isEmpty() && same_name(c.domain->owner_table(), leave_out))
            continue;
        for (const QVariantList& r :
             conn.rows(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %3").arg(c.column, table, where), params)) {
            const QVariant v = r.value(0);
            if (v.isNull())
                continue;
            const QString value = v.toString().trimmed();
            if (std::any_of(codes.begin(), codes.end(), [&](const written_code& w) {
                    return same_name(w.column, c.column) && w.value == value;
                }))
                continue;
            if (std::optional<written_code> code = code_of(table, c, c.column, value)) {
                code->line = true;
                codes.push_back(std::move(*code));
            }
        }
    }
    std::set<QString> taken;
    // The codes have to be read first to know which locks are needed; the owners are asked only
    // once these are held.
    lock_codes(conn, codes, taken);
    return all_missing(conn, company, codes, limit);
}

QString named_codes(const std::vector<written_code>& codes)
{
    static const std::pair<const char*, QString> words[] = {
        {"centre", QStringLiteral(" كد مركز ")},        {"project", QStringLiteral(" كد پروژه ")},
        {"person", QStringLiteral(" كد شخص ")},         {"person_legal", QStringLiteral(" كد شخص ")},
        {"item", QStringLiteral(" كد كالا ")},          {"warehouse", QStringLiteral(" كد انبار ")},
        {"asset_label", QStringLiteral(" پلاك اموال ")},
    };
    QStringList lines;
    for (const written_code& c : codes) {
        // A domain not in the table above is shown by its column name. Both person domains share
        // one word, so the same person code under either gives a single line.
        QString word = u' ' + c.column + u' ';
        for (const auto& [domain, text] : words)
            if (c.domain && c.domain->name() == QLatin1String(domain))
                word = text;
        const QString line = word + c.value;
        if (!lines.contains(line))
            lines << line;
    }
    return lines.join(u'\r');
}

// Notes where each code column sits in the caller's rows. A code column not among `columns` gets
// no position, so it is neither locked nor checked.
row_codes::row_codes(const QString& table, const QStringList& columns) : table_(table)
{
    for (const code_column& c : code_columns(table))
        for (qsizetype at = 0; at < columns.size(); ++at)
            if (same_name(columns.at(at), c.column)) {
                at_.push_back({int(at), c});
                break;
            }
}

// Affects only rows added afterwards: codes already gathered stay. Call it before add.
void row_codes::leave_out(const QString& owner_table)
{
    std::erase_if(at_, [&](const auto& a) { return same_name(a.second.domain->owner_table(), owner_table); });
}

// Locks for all the code columns, before any value is known. The blank codes built here only carry
// the domain, the one thing lock_codes reads.
void row_codes::lock_columns(connection& conn, std::set<QString>& taken) const
{
    std::vector<written_code> every;
    for (const auto& [at, c] : at_)
        every.push_back({table_, c.column, c.column, QString(), c.domain, false, true});
    lock_codes(conn, every, taken);
}

void row_codes::add(const QVariantList& row)
{
    for (const auto& [at, c] : at_) {
        // A row shorter than the position yields an invalid value, which counts as null and names
        // no code.
        const QVariant v = row.value(at);
        if (v.isNull())
            continue;
        const QString value = v.toString().trimmed();
        // Remembers position and value, so a thousand rows with the same code in a column lead to
        // one look-up value.
        if (value.isEmpty() || !seen_.insert({at, value}).second)
            continue;
        if (std::optional<written_code> code = code_of(table_, c, c.column, value)) {
            code->line = true;
            codes_.push_back(std::move(*code));
        }
    }
}

void row_codes::add(const std::vector<QVariantList>& rows)
{
    if (at_.empty())
        return;
    for (const QVariantList& row : rows)
        add(row);
}

std::optional<written_code> row_codes::missing(connection& conn, short company, const held_rows* held)
{
    if (codes_.empty())
        return std::nullopt;
    // Starts empty on every call, so locks taken earlier through lock_columns are asked for again
    // here.
    std::set<QString> taken;
    lock_codes(conn, codes_, taken);
    return first_missing(conn, company, codes_, held);
}

// Does not return. rewrite_lines relies on that, since its writes follow directly after the call.
// Column centre of table orders with value 12 is reported as "orders.centre:12".
void refuse_code(const char* writer, const written_code& code)
{
    throw db_error(refused_value_error, QString::fromLatin1(writer),
                   QStringLiteral("%1.%2:%3").arg(code.table, code.column, code.value));
}

// The record's own table, if it has code columns, comes first and has no child; row_again depends
// on that place. Entries for lines point into `decl`, which must therefore outlive this object.
stored_codes::stored_codes(const register_decl& decl)
{
    if (std::vector<code_column> own = code_columns(decl.table); !own.empty())
        tables_.push_back({decl.table, nullptr, std::move(own)});
    for (const child_decl& child : decl.children) {
        // A copy, so that dropping the link columns leaves the shared list of the table untouched.
        std::vector<code_column> columns = code_columns(child.table);
        // The link columns hold the record's own key.
        std::erase_if(columns, [&](const code_column& c) { return child.link.contains(c.column, Qt::CaseInsensitive); });
        if (!columns.empty())
            tables_.push_back({child.table, &child, std::move(columns)});
    }
}

// Gathers only what the save changes: a column absent from the row, or equal to the stored one
// after trimming, is passed over. An old code that no longer stands thus does not block a save
// that leaves it alone.
void stored_codes::row_codes_of(const table_codes& t, const declared_row& row, const declared_row* stored,
                                std::vector<written_code>& out) const
{
    for (const code_column& c : t.columns) {
        if (!row.contains(c.column))
            continue;
        const QString value = row.text(c.column).trimmed();
        if (stored && stored->text(c.column).trimmed() == value)
            continue;
        if (std::optional<written_code> code = code_of(t.table, c, c.column, value))
            out.push_back(std::move(*code));
    }
}

// The record's own row is compared column by column with `stored`. Lines are compared per column
// with all loaded lines together, so a code that merely moved to another line is not checked
// again. A child table absent from `lines` is skipped.
std::vector<written_code> stored_codes::written(const declared_row& row, const declared_row* stored,
                                                const QMap<QString, std::vector<declared_row>>& lines,
                                                const declared_record* loaded) const
{
    std::vector<written_code> out;
    for (const table_codes& t : tables_) {
        if (!t.child) {
            row_codes_of(t, row, stored, out);
            continue;
        }
        const QString travel = t.child->travel_name();
        const auto given = lines.constFind(travel);
        if (given == lines.cend())
            continue;
        const std::vector<declared_row>* held = nullptr;
        if (loaded)
            if (const auto it = loaded->lines.constFind(travel); it != loaded->lines.cend())
                held = &*it;
        for (const code_column& c : t.columns) {
            // What a blank of the column is stored as names no code.
            const auto blank = t.child->blank_as.constFind(c.column);
            const QString none = blank == t.child->blank_as.cend() ? QString() : blank->toString().trimmed();
            // Starts with the loaded lines' values and grows with each new one. Loaded 10 and 11,
            // given 10, 12, 12 and 11: only 12 is gathered, and once.
            QSet<QString> passed;
            if (held)
                for (const declared_row& h : *held)
                    passed.insert(h.text(c.column).trimmed());
            for (const declared_row& line : *given) {
                if (any_blank(line, t.child->needed))
                    continue;
                const QString value = line.text(c.column).trimmed();
                // Without a blank_as entry `none` is empty, so this also skips empty values.
                if (value == none || passed.contains(value))
                    continue;
                passed.insert(value);
                if (std::optional<written_code> code = code_of(t.table, c, travel, value)) {
                    code->line = true;
                    out.push_back(std::move(*code));
                }
            }
        }
    }
    return out;
}

void stored_codes::row_again(const declared_row& row, const declared_row* stored, std::vector<written_code>& codes) const
{
    // Only the first entry can be the record's own table; if it belongs to a child, the row has no
    // code columns and nothing needs redoing.
    if (tables_.empty() || tables_.front().child)
        return;
    std::vector<written_code> again;
    row_codes_of(tables_.front(), row, stored, again);
    // Drops the row's earlier codes and keeps those of the lines, told apart by the flag that
    // written() sets. The fresh ones go to the front, where written() puts them too.
    std::erase_if(codes, [](const written_code& c) { return !c.line; });
    codes.insert(codes.begin(), std::make_move_iterator(again.begin()), std::make_move_iterator(again.end()));
}

// locked_ lives as long as the object, so a key it has locked once is not asked for again, even in
// a later call.
void stored_codes::lock(connection& conn, const std::vector<written_code>& codes) { lock_codes(conn, codes, locked_); }

std::optional<written_code> stored_codes::missing(connection& conn, short company,
                                                  const std::vector<written_code>& codes)
{
    lock(conn, codes);
    // No held rows are needed here: written() has already left out the codes that the record or
    // its loaded lines held.
    return first_missing(conn, company, codes);
}

} // namespace kavon::store
