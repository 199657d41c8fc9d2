#include "kit/work/long_login.h"

#include "database/db_error.h"
#include "kit/session.h"
#include "services/ui/messages.h"

namespace kavon::kit {

bool run_long_noticed(QWidget* parent, login_state& state,
                      const std::function<noticed_outcome(const store::login&, work_progress&)>& work)
{
    try {
        const std::optional<noticed_outcome> r =
            run_long_as<noticed_outcome>(parent, parent->windowTitle(), store_login(state), work);
        if (!r)
            return false;
        show_notice_text(r->message);
        return r->done;
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
}

} // namespace kavon::kit
