#pragma once
// What the tests of the secretariat's letter saves share: both editions'
// rights at once, a store of either edition, and saves of a new letter and
// of a letter as shown.
#include <QtTest>

#include "access/user_rights.h"
#include "secretariat/letters/letter_store.h"
#include "tests/secretariat/letter_fixture.h"

Q_DECLARE_METATYPE(kavon::secretariat::letters::letter_edition)
Q_DECLARE_METATYPE(kavon::secretariat::letters::letter_kind)

namespace kavon::test {

// The automation's update and delete rights and the secretariat's one.
inline void grant_both_editions()
{
    rights_result r;
    r.flags.right_kavon_auto_updateable = r.flags.right_kavon_auto_deleteable = true;
    r.flags.right_kavon_updateable = true;
    r.held.insert(secretariat::letters::letter_rights::update.toUpper());
    r.held.insert(secretariat::letters::letter_rights::remove.toUpper());
    r.held.insert(secretariat::letters::letter_rights::secretariat_update.toUpper());
    current_rights().set(r);
}

inline std::unique_ptr<secretariat::letters::letter_store> edition_store(connection& conn,
                                                                        secretariat::letters::letter_edition edition,
                                                                        secretariat::letters::letter_kind kind,
                                                                        short company = 1)
{
    return std::make_unique<secretariat::letters::letter_store>(letter_login(conn, letter_session(company)), kind,
                                                               secretariat::letters::store_use::register_screen,
                                                               edition);
}

// Saves `l` as a new letter (answers given agreed).
inline store::save_outcome save_new_letter(secretariat::letters::letter_store& store, secretariat::letters::letter l,
                                           const store::answers& agreed = {})
{
    secretariat::letters::save_request r;
    r.kind = store.kind();
    r.adding = true;
    return store.save(l, r, agreed);
}

// The request of a save of the letter as shown (read before `shown` was
// typed over).
inline secretariat::letters::save_request shown_request(secretariat::letters::letter_store& store,
                                                        const secretariat::letters::letter& shown)
{
    secretariat::letters::save_request r;
    r.kind = store.kind();
    r.loaded = store.loaded(shown);
    return r;
}

inline const QString& edition_name(secretariat::letters::letter_edition e)
{
    static const QString automation = QStringLiteral("automation"), secretariat = QStringLiteral("secretariat");
    return e == secretariat::letters::letter_edition::automation ? automation : secretariat;
}

} // namespace kavon::test
