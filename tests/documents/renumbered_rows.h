#pragma once
// What the renumbering tests compare: every row of the tables a document's
// number reaches, each made with a text column marking the document it was
// made for, shown as "<table>: <mark> -> <number>".
#include <QStringList>
#include <functional>
#include <vector>

#include "database/connection.h"

namespace kavon::test {

// A table a document's number reaches: its number column and the text
// column that marks the document a row was made for.
struct marked_rows {
    QString table;
    QString number;
    QString mark;
};

// Every row as "<table>: <mark> -> <number>", sorted. With `map`, the rows
// whose mark starts with `renumbered` are shown at map(number) instead, and
// left out where map gives a negative (the row is to be gone): what the
// tables must show after those documents were renumbered so.
inline QStringList marked_numbers(connection& conn, const std::vector<marked_rows>& tables,
                                  const QString& renumbered = {}, const std::function<qint64(qint64)>& map = {})
{
    QStringList out;
    for (const marked_rows& t : tables)
        for (const QVariantList& r : conn.rows(QStringLiteral("SELECT %1, %2 FROM %3").arg(t.mark, t.number, t.table))) {
            const QString m = r.at(0).toString();
            qint64 n = r.at(1).toLongLong();
            if (map && m.startsWith(renumbered)) {
                n = map(n);
                if (n < 0)
                    continue;
            }
            out << t.table + QStringLiteral(": ") + m + QStringLiteral(" -> ") + QString::number(n);
        }
    out.sort();
    return out;
}

// Where moving the document numbered `from` to number `to` puts each
// number: `from` at `to`, those between shifted by one toward `from`.
inline std::function<qint64(qint64)> moved_number(qint64 from, qint64 to)
{
    return [from, to](qint64 n) {
        if (n == from)
            return to;
        if (from < to && n > from && n <= to)
            return n - 1;
        if (to < from && n >= to && n < from)
            return n + 1;
        return n;
    };
}

} // namespace kavon::test
