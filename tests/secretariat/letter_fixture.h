#pragma once
#include <functional>
// Shared set-up of the letter-register tests: the tables a letter reaches,
// a session with the automation rights, and letters written straight into
// the register.
#include <QStringList>
#include <memory>

#include "access/user_rights.h"
#include "database/connection.h"
#include "secretariat/letters/letter_store.h"
#include "services/login_state.h"
#include "tests/support/test_database.h"

namespace kavon::test {

inline const QStringList letter_tables = {
    QStringLiteral("kavon_sanad"),       QStringLiteral("Kavon_setup"),      QStringLiteral("file_person"),
    QStringLiteral("gharar_sanad"),      QStringLiteral("kavon_arja"),       QStringLiteral("kavon_copy"),       QStringLiteral("issued_number"),
    QStringLiteral("kavon_arja_int"),    QStringLiteral("kavon_copy_int"),   QStringLiteral("Kavon_inbox"),
    QStringLiteral("pictures"),          QStringLiteral("data_public"),      QStringLiteral("Data_wav"),
    QStringLiteral("Data_sign"),         QStringLiteral("kavon_carbar_control"), QStringLiteral("hasab_sanad_radif"),
    QStringLiteral("nagad_sanad"),       QStringLiteral("stock_book_radif"), QStringLiteral("sale_book_radif")};

// What the letter screens read besides: settings, posts, lists, parties,
// centres and projects.
inline const QStringList letter_screen_tables = {
    QStringLiteral("Kavon_adari"),  QStringLiteral("Kavon_adari_vahead"), QStringLiteral("Kavon_adari_sanad"),
    QStringLiteral("list_group"),   QStringLiteral("list_desc"),          QStringLiteral("kavon_person"),
    QStringLiteral("tables_status"), QStringLiteral("center"),            QStringLiteral("projeh"),
    QStringLiteral("file_setup"),   QStringLiteral("center_setup"),       QStringLiteral("projeh_setup")};

inline void clear_letter_tables(connection& conn)
{
    for (const QString& t : letter_tables)
        conn.exec(QStringLiteral("DELETE FROM %1").arg(t));
}

inline login_state letter_session(short company = 1)
{
    login_state s;
    s.current_company = company;
    s.current_user_serial = 7;
    s.current_user_name = QStringLiteral("مهدي");
    return s;
}

// The automation's update and delete rights, or none.
inline void grant_letter_rights(bool update = true, bool remove = true)
{
    rights_result r;
    r.flags.right_kavon_auto_updateable = update;
    r.flags.right_kavon_auto_deleteable = remove;
    if (update)
        r.held.insert(secretariat::letters::letter_rights::update.toUpper());
    if (remove)
        r.held.insert(secretariat::letters::letter_rights::remove.toUpper());
    current_rights().set(r);
}

// The login a letter store is handed: the session's company and user, the
// rights as granted.
inline store::login letter_login(connection& conn, const login_state& s)
{
    store::login who;
    who.conn = &conn;
    who.company = s.current_company;
    who.actor = {s.current_user_serial, s.current_user_name, s.current_company};
    who.may = [](const QString& key) { return has_right(key); };
    return who;
}

// A stored letter: register number, kind, letter number and dates.
inline void put_letter(connection& conn, int kind, qint64 number, const QString& nameh_num = {},
                       const QString& daftar_date = QStringLiteral("1403/01/10"), short company = 1, int final = 0)
{
    conn.exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, no_sanad, company, nameh_num, daftar_date, nameh_date,"
                             " mozoh, final, vahead_gir, vahead_faras) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'دبيرخانه', 'دبيرخانه')"),
              {number, kind, company, nameh_num.isEmpty() ? QStringLiteral("N-%1").arg(number) : nameh_num, daftar_date,
               QStringLiteral("1403/01/09"), QStringLiteral("موضوع %1").arg(number), final});
}

// A new letter as a screen would hand it to the save: every required
// field filled.
inline secretariat::letters::letter new_letter(secretariat::letters::letter_kind kind)
{
    using secretariat::letters::letter_kind;
    secretariat::letters::letter l;
    l.set(QStringLiteral("daftar_date"), QStringLiteral("1403/02/01"));
    l.set(QStringLiteral("nameh_date"), QStringLiteral("1403/01/30"));
    l.set(QStringLiteral("nameh_num"), QStringLiteral("ن/12"));
    l.set(QStringLiteral("mozoh"), QStringLiteral("درخواست"));
    if (kind == letter_kind::internal) {
        l.set(QStringLiteral("name_faras"), QStringLiteral("علي"));
        l.set(QStringLiteral("name_gir"), QStringLiteral("سارا"));
    }
    return l;
}

inline void set_setting(connection& conn, const QString& column, const QVariant& value, short company = 1)
{
    secretariat::letters::load_register_settings(conn, company);
    conn.exec(QStringLiteral("UPDATE Kavon_setup SET %1 = ? WHERE company = ?").arg(column), {value, company});
}

// Company 1 with `letters` incoming letters and one post per station, the
// posts numbered from `first_post` + 1 and named by `post_name`: the ground
// of the many-station runs.
inline void put_station_letters(connection& conn, int stations, int letters, int first_post,
                                const std::function<QString(int station)>& post_name)
{
    set_setting(conn, QStringLiteral("check_no_daftar"), 1);
    transaction tx(conn);
    for (int n = 1; n <= letters; ++n)
        put_letter(conn, 1, n);
    for (int s = 1; s <= stations; ++s)
        conn.exec(QStringLiteral("INSERT INTO Kavon_adari (company, serial, name, vahead, active) VALUES (1, ?, ?, '', 0)"),
                  {first_post + s, post_name(s)});
    tx.commit();
}

// The plain secretariat's one right (update and delete) and the
// automation's two, each edition's or neither.
inline void grant_edition_rights(bool secretariat, bool automation)
{
    rights_result r;
    r.flags.right_kavon_updateable = secretariat;
    if (secretariat)
        r.held.insert(secretariat::letters::letter_rights::secretariat_update.toUpper());
    r.flags.right_kavon_auto_updateable = r.flags.right_kavon_auto_deleteable = automation;
    if (automation) {
        r.held.insert(secretariat::letters::letter_rights::update.toUpper());
        r.held.insert(secretariat::letters::letter_rights::remove.toUpper());
    }
    current_rights().set(r);
}

} // namespace kavon::test
