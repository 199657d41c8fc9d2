#include "secretariat/workflow/report_handover.h"

#include "database/connection.h"
#include "database/db_error.h"
#include "documents/posts/user_posts.h"
#include "kit/opener.h"
#include "kit/owners/owner_hooks.h"
#include "secretariat/workflow/report_send.h"
#include "services/login_state.h"
#include "services/ui/messages.h"

namespace kavon::secretariat {

namespace {

QString hand_over(login_state& state, const kit::report_handover& report)
{
    if (!state.shared_connection)
        return {};
    try {
        if (!documents::holds_active_post(*state.shared_connection, state.current_company, state.current_user_name)) {
            msg_box(QStringLiteral(" امکان انتقال وجود ندارد ... کاربر ") + state.current_user_name +
                    QStringLiteral(" عضو اتوماسيون اداري نميباشد "));
            return {};
        }
    } catch (const db_error& e) {
        report_db_error(e);
        return {};
    }
    if (!report.has_pages)
        return {};
    // Each send keeps its pages in a folder of its own, which its screen
    // removes when it closes; two sends never see each other's pages.
    report_pages::sweep();
    const QString folder = report_pages::make_folder();
    if (!report.write_pages(folder)) {
        report_pages::remove_folder(folder);
        return {};
    }
    if (!open_form(QStringLiteral("kavon_auto_car_report"),
                   {{sent_report_caption_arg, report.caption}, {report_folder_arg, folder}})) {
        report_pages::remove_folder(folder);
        show_notice(kit::report_send_unprepared);
        return {};
    }
    return folder;
}

} // namespace

void register_report_handover()
{
    kit::set_report_sender(hand_over);
}

} // namespace kavon::secretariat
