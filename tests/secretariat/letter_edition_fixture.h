#pragma once
// The two editions of the letter registers in the tests: their names as
// table cells and the rights each edition's store and screens go by.
#include <optional>

#include "access/user_rights.h"
#include "secretariat/letters/letter_store.h"

Q_DECLARE_METATYPE(kavon::secretariat::letters::letter_edition)

namespace kavon::test {

inline const secretariat::letters::letter_edition automation_edition = secretariat::letters::letter_edition::automation;
inline const secretariat::letters::letter_edition secretariat_edition = secretariat::letters::letter_edition::secretariat;

// Only the rights of one edition, or none: the automation's update and
// delete rights, or the secretariat's one update right.
inline void grant_edition_rights(std::optional<secretariat::letters::letter_edition> edition)
{
    using namespace secretariat::letters;
    rights_result r;
    if (edition == letter_edition::automation) {
        r.flags.right_kavon_auto_updateable = r.flags.right_kavon_auto_deleteable = true;
        r.held.insert(letter_rights::update.toUpper());
        r.held.insert(letter_rights::remove.toUpper());
    } else if (edition == letter_edition::secretariat) {
        r.flags.right_kavon_updateable = true;
        r.held.insert(letter_rights::secretariat_update.toUpper());
    }
    current_rights().set(r);
}

} // namespace kavon::test
