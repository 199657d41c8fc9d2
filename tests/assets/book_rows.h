#pragma once
// The asset cards of the book tests and the labels a book lists.
#include <QString>
#include <QStringList>

#include "kit/book/book_screen.h"
#include "tests/support/fixture_rows.h"

namespace kavon::test {

// An asset card of `label` in `company`, finalised unless `final` says
// otherwise, with `more` columns.
inline void asset_card_row(connection& conn, const QString& label, const row_values& more = {}, short company = 1,
                           const char* final = "1")
{
    row_values values{{QStringLiteral("label"), label}, {QStringLiteral("company"), company},
                      {QStringLiteral("final"), QString::fromLatin1(final)}};
    values.insert(values.end(), more.begin(), more.end());
    put_row(conn, QStringLiteral("amval_sanad"), values);
}

// The labels a book lists, top to bottom.
inline QStringList listed_labels(kit::book_screen& screen)
{
    QStringList out;
    for (int r = 0; r < screen.rows()->rowCount(); ++r)
        out << screen.rows()->key(r).toString();
    return out;
}

} // namespace kavon::test
