#include "database/store/code_rewrite.h"

#include "database/connection.h"
#include "database/dialect.h"
#include "database/schema.h"
#include "database/store/usage_registry.h"

namespace kavon::store {

namespace {

// What an UPDATE rewriting `column` in many rows of `table` adds to its SET.
QString mass_terms(connection& conn, const QString& table, const QString& column)
{
    const table_def* def = schema::year().find(table);
    return def ? conn.sql().mass_rewrite_terms(*def, column) : QString();
}

} // namespace

void rewrite_uses(connection& conn, const usage_registry& domain, short company, const QString& from,
                  const QString& to, work_progress& progress)
{
    // Moving a code onto itself changes no row: writing every use again
    // would only cost a new version of each row and its index entries.
    if (to == from)
        return;
    progress.begin_step(rewrite_step, qint64(domain.rewrites().size()));
    for (const rewrite_place& p : domain.rewrites()) {
        progress.check_stop();
        progress.set_step_text(rewrite_step + p.table);
        const QVariant old_value = p.value_of ? p.value_of(from) : QVariant(from);
        const QVariant new_value = p.value_of ? p.value_of(to) : QVariant(to);
        if (old_value == new_value) {
            progress.advance();
            continue;
        }
        QString where = QStringLiteral("%1 = ? AND company = ?").arg(p.column);
        QVariantList values{new_value, old_value, company};
        for (const auto& [column, value] : p.conditions) {
            where += QStringLiteral(" AND %1 = ?").arg(column);
            values << value;
        }
        conn.exec(QStringLiteral("UPDATE %1 SET %2 = ?%3 WHERE %4")
                      .arg(p.table, p.column, mass_terms(conn, p.table, p.column), where),
                  values);
        progress.advance();
    }
    // The last point a stop is heard before the change is kept.
    progress.check_stop();
}

namespace {
// A refusal of the inside check: thrown through the write so that its
// transaction ends with nothing kept, stamps included.
struct refused_inside {
    QString text;
};
} // namespace

std::optional<QString> rewrite_code(const login& who, const QString& domain, const QString& from, const QString& to,
                                    const std::optional<write_log>& log, const std::vector<int>& stamps,
                                    const std::function<std::optional<QString>(connection&)>& inside,
                                    work_progress& progress)
{
    const usage_registry& d = usage_registry::domain(domain);
    try {
        logged_write(
            who, d.rewrite_lock(),
            [&](connection& c) {
                if (inside)
                    if (std::optional<QString> refused = inside(c))
                        throw refused_inside{*refused};
                rewrite_uses(c, d, who.company, from, to, progress);
            },
            log, stamps);
    } catch (const refused_inside& r) {
        return r.text;
    }
    return std::nullopt;
}

} // namespace kavon::store
