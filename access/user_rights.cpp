/*
 * Turns the menu keys stored for a user into the rights the session is tested against. A key leads
 * through find_right_effect() to a target; compute_rights() switches targets off for the known
 * keys, then on for the stored ones, and copies flag targets into right_flags. apply_user_rights()
 * reads the keys and puts the result into the one session object that has_right() asks. A test
 * reads no database, so a changed key shows only once a new result is set.
 */
#include "access/user_rights.h"

#include "access/user_repository.h"

namespace kavon {

namespace {

struct flag_entry {
    const char* name;
    bool right_flags::*member;
};

// Ties each name to its member. A flag left out of this table cannot be reached by name, so an
// effect aimed at it would leave it false.
const flag_entry flag_table[] = {
    {"right_stock_updateable", &right_flags::right_stock_updateable},
    {"right_stock_deleteable", &right_flags::right_stock_deleteable},
    {"right_gharar_updateable", &right_flags::right_gharar_updateable},
    {"right_gharar_deleteable", &right_flags::right_gharar_deleteable},
    {"right_gharar_send2auto", &right_flags::right_gharar_send2auto},
    {"right_amval_sodor_sanad", &right_flags::right_amval_sodor_sanad},
    {"right_amval_updateable", &right_flags::right_amval_updateable},
    {"right_amval_deleteable", &right_flags::right_amval_deleteable},
    {"right_nagad_control_green", &right_flags::right_nagad_control_green},
    {"right_nagad_control_red", &right_flags::right_nagad_control_red},
    {"right_kavon_updateable", &right_flags::right_kavon_updateable},
    {"right_kavon_auto_updateable", &right_flags::right_kavon_auto_updateable},
    {"right_kavon_auto_deleteable", &right_flags::right_kavon_auto_deleteable},
    {"right_file_updateable", &right_flags::right_file_updateable},
    {"right_file_deleteable", &right_flags::right_file_deleteable},
    {"right_monshi_updateable", &right_flags::right_monshi_updateable},
    {"right_amkan_updateable", &right_flags::right_amkan_updateable},
    {"right_replication", &right_flags::right_replication},
    {"right_certificate", &right_flags::right_certificate},
    {"right_dashbord", &right_flags::right_dashbord},
    {"right_sms", &right_flags::right_sms},
    {"right_email", &right_flags::right_email},
    {"right_fax", &right_flags::right_fax},
    {"can_view_documents", &right_flags::can_view_documents},
};

} // namespace

bool* right_flags::find(const QString& name)
{
    for (const auto& e : flag_table)
        if (name.compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0)
            return &(this->*e.member);
    return nullptr;
}

// An unknown name reads as false, the same as a right not granted.
bool right_flags::value(const QString& name) const
{
    for (const auto& e : flag_table)
        if (name.compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0)
            return this->*e.member;
    return false;
}

const QStringList& right_flags::names()
{
    static const QStringList list = [] {
        QStringList out;
        for (const auto& e : flag_table)
            out << QLatin1String(e.name);
        return out;
    }();
    return list;
}

std::optional<bool> rights_result::state(right_target_kind kind, const QString& target) const
{
    for (const auto& t : targets)
        if (t.kind == kind && t.target.compare(target, Qt::CaseInsensitive) == 0)
            return t.on;
    return std::nullopt;
}

rights_result compute_rights(const QStringList& right_key_slots, const QStringList& stored_keys)
{
    rights_result result;
    // The reference points into the vector, and a later push_back may move the elements, so it is
    // used at once and not kept.
    auto target_of = [&result](const right_effect& e) -> right_target_state& {
        for (auto& t : result.targets)
            if (t.kind == e.kind && t.target == e.target)
                return t;
        result.targets.push_back({e.kind, e.target, false});
        return result.targets.back();
    };
    auto set_effect = [&](const right_effect& e, bool on) {
        target_of(e).on = on;
        if (e.kind == right_target_kind::flag)
            if (bool* f = result.flags.find(e.target))
                *f = on;
    };

    // Deny: every recognised key of the table is switched off first, so
    // nothing a previous user, company or year granted survives.
    for (const QString& slot : right_key_slots)
        if (const right_effect* e = find_right_effect(slot))
            set_effect(*e, false);

    // Grant: stored keys match without case and without trimming.
    for (const QString& key : stored_keys) {
        // Held even when the key has no known effect, so has_right() can answer for it too. Blanks
        // count: a stored "abc " is held as "ABC " and does not answer to "abc".
        result.held.insert(key.toUpper());
        // This step only switches on, so the order of the stored keys does not matter, and of two
        // keys with one target either suffices. A target the slots did not reach is added at the
        // end of the list.
        if (const right_effect* e = find_right_effect(key))
            set_effect(*e, true);
    }
    return result;
}

rights_result apply_user_rights(connection& conn, int user_serial, short company,
                                const QStringList& right_key_slots)
{
    // With no stored keys only the deny step acts. It is set before the read because an exception
    // from menu_keys() leaves the function with this result standing.
    current_rights().set(compute_rights(right_key_slots, {}));
    user_repository users(conn);
    rights_result result = compute_rights(right_key_slots, users.menu_keys(user_serial, company));
    current_rights().set(result);
    return result;
}

session_rights& current_rights()
{
    static session_rights rights;
    return rights;
}

bool has_right(const QString& key)
{
    return current_rights().has_right(key);
}

} // namespace kavon
