/*
 * Hands out document numbers and closes or shifts the sequence when a document is deleted or
 * moved. Queries and locks share one scope, the company plus the kind's own column if it has one,
 * so kinds in one table count separately. Delete and move take the scope lock, run their checks,
 * and only then renumber the dependent rows; a refusal comes back as an outcome with nothing
 * written. erase_document fits the delete into a register's erase step.
 */
#include "documents/numbering/document_numbering.h"

#include <QStringList>
#include <algorithm>
#include <limits>

#include "database/connection.h"
#include "database/next_number.h"
#include "database/renumber.h"
#include "database/store/logged_write.h"
#include "database/store/usage_registry.h"

namespace kavon::documents {

namespace {

number_scope document_scope(const document_kind& kind, short company)
{
    number_scope scope{{QStringLiteral("company"), company}};
    if (!kind.kind_column.isEmpty())
        scope.push_back({kind.kind_column, kind.kind_value});
    return scope;
}

// "a = ? AND b = ?" over the scope's columns, with their values.
QString scope_condition(const number_scope& scope, QVariantList& params)
{
    // Values are appended, so a caller with an earlier placeholder must put its value in `params`
    // first. Company 3 and a kind column k holding 2 give "company = ? AND k = ?" and append 3, 2.
    QStringList parts;
    for (const auto& [c, v] : scope) {
        parts << c + QStringLiteral(" = ?");
        params << v;
    }
    return parts.join(QStringLiteral(" AND "));
}

// Stops a kind without a table before an empty table name gets into SQL or a lock.
void require_document(const document_kind& kind)
{
    if (kind.document_table.isEmpty())
        throw db_error(-43, QStringLiteral("document_numbering"),
                       QStringLiteral("kind %1 has no numbered documents").arg(kind.name));
}

} // namespace

QString numbering_texts::missing(const QString& number)
{
    return missing_head + u' ' + number + missing_tail;
}

QString numbering_texts::final_document(qint64 number)
{
    return final_head + u' ' + QString::number(number) + final_tail;
}

document_numbering::document_numbering(connection& conn, const document_kinds& kinds) : conn_(conn), kinds_(kinds) {}

qint64 document_numbering::next_number(const document_kind& kind, short company, qint64 first)
{
    require_document(kind);
    const number_scope scope = document_scope(kind, company);
    const qint64 next = kavon::next_number(conn_, kind.document_table, kind.number_column, scope);
    // 1 is ambiguous: the scope may be empty or its largest number may be 0, so only then is a
    // second query spent. With `first` 1000, an empty scope gives 1000, while a lone document 0
    // gives 1.
    if (next != 1)
        return next;
    QVariantList params;
    const QString where = scope_condition(scope, params);
    const bool empty = !conn_.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE ").arg(kind.document_table) + where
                                         + QStringLiteral(" LIMIT 1"),
                                     params)
                            .isValid();
    return empty ? first : next;
}

qint64 document_numbering::next_shared_number(const std::vector<const document_kind*>& kinds, short company,
                                              qint64 first)
{
    // Passing 0 as `first` marks an empty kind, which then cannot raise the maximum. Kinds whose
    // largest numbers are 7, none and 4 yield 8, 0 and 5, so the next is 8.
    qint64 next = 0;
    for (const document_kind* kind : kinds)
        next = std::max(next, next_number(*kind, company, 0));
    return next == 0 ? first : next;
}

void document_numbering::lock_scope(const document_kind& kind, short company)
{
    // The same lock as a new number of the scope takes: a renumbering and a
    // save of a new document never interleave.
    require_document(kind);
    lock_number_scope(conn_, kind.document_table, kind.number_column, document_scope(kind, company));
}

store::scope_lock scope_lock_of(const document_kind& kind)
{
    require_document(kind);
    // The company is left out for the register to add; the rest must match document_scope, or a
    // register's save and a renumbering would hold different locks.
    store::scope_lock s{kind.document_table, kind.number_column, {}};
    if (!kind.kind_column.isEmpty())
        s.scope.push_back({kind.kind_column, kind.kind_value});
    return s;
}

QString document_numbering::quoting_row(const document_kind& kind, short company, qint64 low, qint64 high,
                                        const QString& tail)
{
    if (kind.quoted_by.isEmpty())
        return {};
    // The largest qint64 stands for no upper end and is passed on as an open range.
    const std::optional<store::usage_quote> q = store::usage_registry::domain(kind.quoted_by).first_quote(
        conn_, low, high == std::numeric_limits<qint64>::max() ? std::nullopt : std::optional<qint64>(high), company);
    if (!q)
        return {};
    return numbering_texts::quoted_head + QString::number(q->number) + numbering_texts::quoted_in + q->label
        + numbering_texts::quoted_key + q->key + tail;
}

numbering_outcome document_numbering::delete_document(const document_kind& kind, short company, qint64 number,
                                                      const std::vector<std::pair<QString, QVariant>>& loaded)
{
    require_document(kind);
    // Joining the caller's open transaction, if any (a register's
    // delete), else in one of its own.
    return store::logged_write<numbering_outcome>(store::login{.conn = &conn_, .company = company}, {}, [&](connection&) {
        numbering_outcome out;
        lock_scope(kind, company);
        number_scope key = document_scope(kind, company);
        key.push_back({kind.number_column, number});
        // Compared under the lock, so no renumbering can put another document at `number` between
        // this check and the delete.
        if (!row_as_loaded(conn_, kind.document_table, key, loaded)) {
            out.why = numbering_refusal::changed;
            out.refusal = numbering_texts::changed;
            return out;   // nothing written; an outer one stays usable
        }
        // Every later number drops by one, so a quote of any of them blocks too: deleting 5 from 1
        // to 9 turns 6..9 into 5..8, and a quote of 8 would point at another document.
        out.refusal = quoting_row(kind, company, number, std::numeric_limits<qint64>::max(),
                                  numbering_texts::quoted_delete_tail);
        if (!out.refusal.isEmpty()) {
            out.why = numbering_refusal::quoted;
            return out;
        }
        // The dependent rows include the kind's document table, so this call removes the document
        // itself as well.
        delete_and_close_gap(conn_, kinds_.dependent_rows(kind, company), number);
        out.done = true;
        return out;
    });
}

numbering_outcome document_numbering::move_document(const document_kind& kind, short company, qint64 from, qint64 to)
{
    require_document(kind);
    // Joining the caller's open transaction, if any (a register's
    // delete), else in one of its own.
    return store::logged_write<numbering_outcome>(store::login{.conn = &conn_, .company = company}, {}, [&](connection&) {
        numbering_outcome out;
        lock_scope(kind, company);
        // Both ends are read under the lock: a finalising of the kind holds it too.
        for (const qint64 end : {from, to}) {
            // The number comes first in `params` because its placeholder precedes the scope's. A
            // kind without a final column selects the constant 0 and so never counts as final.
            QVariantList params{end};
            const QString where = scope_condition(document_scope(kind, company), params);
            const auto rows = conn_.rows(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND ")
                                                 .arg(kind.final_column.isEmpty() ? QStringLiteral("0") : kind.final_column,
                                                      kind.document_table, kind.number_column)
                                             + where,
                                         params);
            if (rows.empty()) {
                out.why = numbering_refusal::missing;
                out.refusal = numbering_texts::missing(QString::number(end));
            } else if (rows.front().at(0).toInt() == 1) {
                out.why = numbering_refusal::final_document;
                out.refusal = numbering_texts::final_document(end);
            }
            // Stops at the first bad end, or `to` could overwrite the refusal of `from`.
            if (out.why != numbering_refusal::none) {
                return out;
            }
        }
        // Every number from one end to the other moves (none when they are one).
        if (from != to)
            out.refusal =
                quoting_row(kind, company, std::min(from, to), std::max(from, to), numbering_texts::quoted_move_tail);
        if (!out.refusal.isEmpty()) {
            out.why = numbering_refusal::quoted;
            return out;
        }
        // Moving 3 to 6 turns 4, 5, 6 into 3, 4, 5 and 3 into 6, which is why the quote check
        // covered 3 through 6.
        move_number(conn_, kinds_.dependent_rows(kind, company), from, to);
        out.done = true;
        return out;
    });
}

std::optional<store::save_outcome> erase_document(store::register_store& rs, const document_kind& kind,
                                                  const store::declared_row& stored)
{
    std::vector<std::pair<QString, QVariant>> as_loaded;
    for (const QString& c : rs.decl().identity)
        as_loaded.push_back({c, stored.value(c)});
    const numbering_outcome done = document_numbering(rs.conn()).delete_document(
        kind, rs.who().company, stored.value(kind.number_column).toLongLong(), as_loaded);
    // An empty result stands for success; only `changed` becomes vanished, since a quoted document
    // still exists and its message must be shown.
    if (done.done)
        return std::nullopt;
    if (done.why == numbering_refusal::changed)
        return store::save_outcome::vanished();
    return store::save_outcome::refused(done.refusal);
}

} // namespace kavon::documents
