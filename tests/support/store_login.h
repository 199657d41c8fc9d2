#pragma once
#include <QString>

#include "database/store/register_store.h"

namespace kavon::test {

// The login a store test hands its stores: the connection, the company and
// user 7 "tester" acting; every right held.
inline store::login store_login(connection& conn, short company = 1)
{
    store::login l;
    l.conn = &conn;
    l.company = company;
    l.actor = {7, QStringLiteral("tester"), company};
    return l;
}

} // namespace kavon::test
