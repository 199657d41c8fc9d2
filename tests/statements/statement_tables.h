/*
 * Builds a fresh list of table names on each call, a fixed base followed by the caller's extras,
 * so one test's additions never reach another's.
 */
#pragma once
#include <QStringList>

namespace kavon::test {

// The tables the statements read, with the `more` a test needs beside them.
inline QStringList statement_tables(const QStringList& more = {})
{
    QStringList t = {QStringLiteral("hasab_sanad"), QStringLiteral("hasab_sanad_radif"), QStringLiteral("hasab_hasab"),
                     QStringLiteral("nagad_sanad"), QStringLiteral("nagad_bank"), QStringLiteral("stock_book"),
                     QStringLiteral("stock_book_radif"), QStringLiteral("stock_stock"), QStringLiteral("stock_part"),
                     QStringLiteral("sale_book"), QStringLiteral("sale_book_radif"), QStringLiteral("kavon_sanad"),
                     QStringLiteral("person_person"), QStringLiteral("file_person"), QStringLiteral("center"),
                     QStringLiteral("projeh"), QStringLiteral("monshi_rozaneh"), QStringLiteral("sale_request"),
                     QStringLiteral("sale_request_radif"), QStringLiteral("list_group"), QStringLiteral("tables_status"),
                     QStringLiteral("amval_sanad")};
    // Extras go after the 22 fixed names in the order given, and nothing removes duplicates:
    // passing "center" lists it twice. The default empty list adds nothing.
    t << more;
    return t;
}

} // namespace kavon::test
