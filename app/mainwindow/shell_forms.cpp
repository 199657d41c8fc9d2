/*
 * Registers factories for three screens under the names by which open_form finds them. A factory
 * runs when its screen is created, so connection, company and folders are read from the session at
 * that moment. The factories hold a reference to the login state, which must outlive their
 * registration.
 */
#include "app/mainwindow/shell_forms.h"

#include "kit/opener.h"
#include "app/mainwindow/toolbar_commands.h"
#include "database/connection.h"
#include "services/login_state.h"
#include "services/reports/designer_report.h"
#include "services/reports/printer_driver_form.h"
#include "services/reports/report_windows.h"
#include "services/ui/form_host.h"

namespace kavon {

void register_shell_forms(login_state& state)
{
    form_registry& forms = form_registry::instance();
    forms.add(QStringLiteral("printer_driver"), [&state](const form_args&) -> QWidget* {
        // Looked up before the new form exists, so it is the screen the user was working in; with
        // none, an empty name is passed.
        const QWidget* active = form_host() ? active_screen(form_host()) : nullptr;
        return new printer_driver_form(state.shared_connection.get(), state.current_company,
                                       state.print_layout_folder, active ? active->objectName() : QString());
    });
    forms.add(QStringLiteral("designer_report"), [&state](const form_args& args) -> QWidget* {
        return new designer_report(state.print_layout_folder, args.value(QStringLiteral("report")).toString());
    });
    // The saved reports of the user's transfer folder; one opens in the viewer.
    forms.add(QStringLiteral("load_report"), [&state](const form_args&) -> QWidget* {
        return new load_report_form(state.file_transfer_folder.trimmed());
    });
}

} // namespace kavon
