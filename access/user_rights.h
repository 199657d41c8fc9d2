#pragma once
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "access/right_keys.h"

namespace kavon {

class connection;

// The 22 right flags that screens test before an action. All false until
// rights are applied.
struct right_flags {
    bool right_stock_updateable = false;
    bool right_stock_deleteable = false;
    bool right_gharar_updateable = false;
    bool right_gharar_deleteable = false;
    bool right_gharar_send2auto = false;
    bool right_amval_sodor_sanad = false;
    bool right_amval_updateable = false;
    bool right_amval_deleteable = false;
    bool right_nagad_control_green = false;
    bool right_nagad_control_red = false;
    bool right_kavon_updateable = false;
    bool right_kavon_auto_updateable = false;
    bool right_kavon_auto_deleteable = false;
    bool right_file_updateable = false;
    bool right_file_deleteable = false;
    bool right_monshi_updateable = false;
    bool right_amkan_updateable = false;
    bool right_replication = false;
    bool right_certificate = false;
    bool right_dashbord = false;
    bool right_sms = false;
    bool right_email = false;
    bool right_fax = false;
    bool can_view_documents = false;

    // The flag of that name, or null.
    bool* find(const QString& name);
    bool value(const QString& name) const;
    static const QStringList& names();
};

// The state a target of the effect table is left in by one application.
struct right_target_state {
    right_target_kind kind;
    QString target;
    bool on = false;
};

// What applying one user's rights decided, free of widgets: the main window
// applies it to its menus and toolbar, screens ask has_right().
class rights_result {
public:
    // Every stored key of the user, upper-cased as stored (not trimmed).
    QSet<QString> held;
    // Targets the deny step reached, in effect-table order, with their state.
    std::vector<right_target_state> targets;
    right_flags flags;

    bool has_right(const QString& key) const { return held.contains(key.toUpper()); }
    // The decided state of a target (names compared without case); nullopt
    // when the rights step does not govern it.
    std::optional<bool> state(right_target_kind kind, const QString& target) const;
};

// Deny every target whose key stands in `right_key_slots`, then grant the
// targets of the stored keys.
rights_result compute_rights(const QStringList& right_key_slots, const QStringList& stored_keys);

// Reads the user's rights in the company (by serial: the user is already
// identified), computes the result and makes it the session's rights.
// A read failure throws db_error after the session has been denied all.
rights_result apply_user_rights(connection& conn, int user_serial, short company,
                                const QStringList& right_key_slots);

// The rights of the session in progress.
class session_rights {
public:
    bool has_right(const QString& key) const { return result_.has_right(key); }
    const right_flags& flags() const { return result_.flags; }
    const rights_result& result() const { return result_; }
    void set(rights_result result) { result_ = std::move(result); }
    void clear() { result_ = rights_result(); }

private:
    rights_result result_;
};

session_rights& current_rights();

// True when the logged-in user holds the key in the current company; a
// screen opened from anywhere checks its right here, not by a menu's state.
bool has_right(const QString& key);

} // namespace kavon
