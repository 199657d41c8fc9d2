#pragma once
// What the tests of a second station at the incoming letters share: the
// letter tables on the engine under test, a fresh start for each test (no
// letter, no post, the register numbered in order, the posts of ali and
// sara), and referrals by mehdi from the incoming register.
#include <QStringList>
#include <memory>

#include "database/connection.h"
#include "documents/kinds/document_kinds.h"
#include "documents/referral/referral_service.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/support/test_database.h"

namespace kavon::test::stations {

inline const QString mehdi = QStringLiteral("مهدي");
inline const QString ali = QStringLiteral("علي");
inline const QString sara = QStringLiteral("سارا");

inline const documents::document_kind& incoming()
{
    return documents::document_kinds::registry().kind(QStringLiteral("letter_in"));
}

inline documents::referral_actor actor(const QString& name, int serial = 7)
{
    return {1, serial, name, QStringLiteral("1403/05/10")};
}

inline documents::referral_line line(const QString& to)
{
    documents::referral_line l;
    l.recipient = to;
    return l;
}

// A post of company 1, numbered after the last one: its unit, its active
// flag, the document kind it receives (none: every kind) and its
// substitute.
inline void put_post(connection& conn, const QString& name, const QString& unit = {}, int active = 0,
                     const QString& kind = {}, const QString& substitute = {})
{
    const int serial = conn.scalar(QStringLiteral("SELECT COALESCE(MAX(serial), 0) + 1 FROM Kavon_adari")).toInt();
    conn.exec(QStringLiteral("INSERT INTO Kavon_adari (company, serial, name, vahead, active, person_add) "
                             "VALUES (1, ?, ?, ?, ?, ?)"),
              {serial, name, unit, active, substitute});
    if (!kind.isEmpty())
        conn.exec(QStringLiteral("INSERT INTO Kavon_adari_sanad (company, serial, radif, name, sanad) VALUES (1, ?, 1, ?, ?)"),
                  {serial, name, kind});
}

// The database of the test class, once.
inline std::unique_ptr<connection> station_database()
{
    auto conn = fresh_database();
    create_tables(*conn, letter_tables + letter_screen_tables);
    return conn;
}

// Before each test: no letter and no post, the register numbered in order
// (check_no_daftar), and the posts of ali and sara. The rights are the
// test's own.
inline void start_stations(connection& conn)
{
    clear_letter_tables(conn);
    for (const char* t : {"Kavon_adari", "Kavon_adari_vahead", "Kavon_adari_sanad"})
        conn.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    set_setting(conn, QStringLiteral("check_no_daftar"), 1);
    put_post(conn, ali);
    put_post(conn, sara);
}

} // namespace kavon::test::stations
