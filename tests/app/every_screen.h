#pragma once
// What the tests that walk every registered screen share: a database of the
// year's whole layout, the administrator's session over it, every screen of
// the program registered and every right held.
#include <QStringList>
#include <memory>

#include "access/right_keys.h"
#include "access/user_rights.h"
#include "app/subsystem_forms.h"
#include "database/connection.h"
#include "database/schema.h"
#include "services/data_root.h"
#include "services/login_state.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/test_database.h"

namespace kavon::test {

// Every rights key and flag held, with `also` besides.
inline void grant_every_right(const QStringList& also = {})
{
    rights_result granted;
    for (const QString& key : grantable_right_keys())
        granted.held.insert(key.toUpper());
    for (const QString& key : also)
        if (!key.isEmpty())
            granted.held.insert(key.toUpper());
    for (const QString& flag : right_flags::names())
        if (bool* on = granted.flags.find(flag))
            *on = true;
    current_rights().set(granted);
}

// A fresh database holding every table of the year, logged in to as the
// administrator with every screen registered. Some screens ask or tell as
// they are made: `dialogues` records them, answering with the first button.
inline std::shared_ptr<connection> open_every_screen(dialogue_recorder& dialogues)
{
    std::shared_ptr<connection> conn(fresh_database().release());
    QStringList tables;
    for (const table_def& t : schema::year().tables())
        tables << t.name;
    create_tables(*conn, tables);
    data_root::set(temp_data_root());
    current_login() = admin_session(conn, 1, 1);
    current_login().grid_layout_folder = data_root::path();
    register_subsystem_forms();
    dialogues.start();
    dialogues.answer = 0;
    return conn;
}

} // namespace kavon::test
