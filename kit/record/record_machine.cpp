/*
 * Decides which buttons of a record screen work, from the state first and the rights second, so a
 * right can take a button away but never add one. The loaded key lives beside the state: show()
 * replaces it, clear() forgets it, and begin_new() leaves it for cancel() to return to.
 */
#include "kit/record/record_machine.h"

namespace kavon::record {

void record_machine::show(const QVariant& key)
{
    state_ = record_state::showing;
    loaded_ = key;
}

void record_machine::clear()
{
    state_ = record_state::empty;
    loaded_ = QVariant();
}

void record_machine::begin_new()
{
    state_ = record_state::adding;
}

QVariant record_machine::cancel()
{
    // The validity of the kept key alone tells whether there is a record to go back to. Outside
    // adding the state stays as it is and the key is still returned.
    if (state_ == record_state::adding)
        state_ = loaded_.isValid() ? record_state::showing : record_state::empty;
    return loaded_;
}

bool record_machine::enabled(record_button button) const
{
    bool by_state = false;
    switch (state_) {
    case record_state::empty:
        by_state = button == record_button::append;
        break;
    case record_state::showing:
        by_state = button != record_button::cancel;
        break;
    case record_state::adding:
        by_state = button == record_button::update || button == record_button::cancel;
        break;
    }
    if (!by_state)
        return false;
    switch (button) {
    case record_button::append:
    case record_button::update:
    case record_button::cancel:
        return rights_.may_change;
    case record_button::remove:
        return rights_.may_delete;
    default:
        return true;
    }
}

std::array<bool, record_button_count> record_machine::enabled_buttons() const
{
    std::array<bool, record_button_count> out{};
    for (int i = 0; i < record_button_count; ++i)
        out[size_t(i)] = enabled(record_button(i));
    return out;
}

} // namespace kavon::record
