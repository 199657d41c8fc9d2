#include "database/store/stored_codes.h"

#include "database/connection.h"
#include "database/dialect.h"
#include "database/schema.h"
#include "database/store/register_store.h"
#include "database/store/usage_registry.h"

#include <algorithm>

namespace kavon::store {

namespace {

bool same_name(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// A value that names no code: nothing, blanks, or only zeros (a line
// without a warehouse is stored as "0").
bool names_no_code(const QString& trimmed)
{
    return std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c == QLatin1Char('0'); });
}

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

// Whether any of `columns` is blank in the line.
bool any_blank(const declared_row& line, const QStringList& columns)
{
    return std::any_of(columns.begin(), columns.end(), [&](const QString& c) { return line.text(c).trimmed().isEmpty(); });
}

} // namespace

std::vector<code_column> code_columns(const QString& table)
{
    std::vector<code_column> out;
    for (const QString& name : usage_registry::domains()) {
        const usage_registry& domain = usage_registry::domain(name);
        if (domain.owner_table().isEmpty())
            continue;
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

stored_codes::stored_codes(const register_decl& decl)
{
    if (std::vector<code_column> own = code_columns(decl.table); !own.empty())
        tables_.push_back({decl.table, nullptr, std::move(own)});
    for (const child_decl& child : decl.children) {
        std::vector<code_column> columns = code_columns(child.table);
        // The link columns hold the record's own key.
        std::erase_if(columns, [&](const code_column& c) { return child.link.contains(c.column, Qt::CaseInsensitive); });
        if (!columns.empty())
            tables_.push_back({child.table, &child, std::move(columns)});
    }
}

std::vector<written_code> stored_codes::written(const declared_row& row, const declared_row* stored,
                                                const QMap<QString, std::vector<declared_row>>& lines,
                                                const declared_record* loaded) const
{
    std::vector<written_code> out;
    for (const table_codes& t : tables_) {
        if (!t.child) {
            for (const code_column& c : t.columns) {
                if (!row.contains(c.column))
                    continue;
                const QString value = row.text(c.column).trimmed();
                if (names_no_code(value) || (stored && stored->text(c.column).trimmed() == value))
                    continue;
                out.push_back({t.table, c.column, c.column, value, c.domain});
            }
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
        for (const declared_row& line : *given) {
            if (any_blank(line, t.child->needed))
                continue;
            for (const code_column& c : t.columns) {
                const QString value = line.text(c.column).trimmed();
                if (names_no_code(value))
                    continue;
                if (held && std::any_of(held->begin(), held->end(), [&](const declared_row& h) {
                        return h.text(c.column).trimmed() == value;
                    }))
                    continue;
                out.push_back({t.table, c.column, travel, value, c.domain});
            }
        }
    }
    return out;
}

void stored_codes::lock(connection& conn, const std::vector<written_code>& codes)
{
    std::set<QString> keys;
    for (const written_code& c : codes)
        if (const QString key = c.domain->code_lock(); !key.isEmpty() && !locked_.contains(key))
            keys.insert(key);
    for (const QString& key : keys) {
        conn.sql().lock_scope(conn, key);
        locked_.insert(key);
    }
}

std::optional<written_code> stored_codes::missing(connection& conn, short company,
                                                  const std::vector<written_code>& codes)
{
    lock(conn, codes);
    std::set<std::pair<QString, QString>> seen;
    for (const written_code& c : codes) {
        const QString& owner = c.domain->owner_table();
        if (!seen.insert({owner.toLower() + QLatin1Char('.') + c.domain->owner_column().toLower(), c.value}).second)
            continue;
        const table_def* def = schema::year().find(owner);
        const bool by_company = def && def->column(QStringLiteral("company"));
        const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2%3 = ? LIMIT 1")
                                .arg(owner, by_company ? QStringLiteral("company = ? AND ") : QString(),
                                     c.domain->owner_column());
        const QVariant held = by_company ? conn.scalar(sql, {company, c.value}) : conn.scalar(sql, {c.value});
        if (!held.isValid())
            return c;
    }
    return std::nullopt;
}

} // namespace kavon::store
