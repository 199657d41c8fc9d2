/*
 * Sets up the shared log screen with what system_log_screen() returns for it.
 */
#include "admin/carbar_control_form.h"

#include "admin/system_log_query.h"

namespace kavon::admin {

carbar_control_form::carbar_control_form(login_state& state, QWidget* parent)
    : kit::log_screen(system_log_screen(), state, parent)
{
}

} // namespace kavon::admin
