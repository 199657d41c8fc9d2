#include "contracts/contracts_forms.h"

#include <QComboBox>

#include "contracts/contract_admin.h"
#include "contracts/contract_collections.h"
#include "contracts/contract_log.h"
#include "contracts/contract_register.h"
#include "contracts/contract_setup_form.h"
#include "kit/finalise/finalise_dialog.h"
#include "kit/opener.h"
#include "kit/settings/settings_page.h"

namespace kavon::contracts {

void register_contract_admin_forms()
{
    form_registry& r = form_registry::instance();
    // Finalising, modal, opened by the contract screen's `final` button;
    // un-finalising from its menu item, staying open after a run.
    r.add(contract_admin_forms::finalise, [](const form_args&) -> QWidget* {
        return new kit::finalise_dialog(contract_finalise_member(), current_login());
    });
    r.add(contract_admin_forms::unfinalise, [](const form_args&) -> QWidget* {
        return new kit::finalise_dialog(contract_unfinalise_member(), current_login(), nullptr,
                                        kit::period_action::unfinalise);
    });
    // The collections of final contracts, a child window from the menu.
    kit::add_record_screen<kit::collection_screen>(contract_collection_texts::form, true, contract_collection_screen());
    // The settings with the carry-over into the next year, modal.
    r.add(QStringLiteral("gharar_setup"), [](const form_args&) -> QWidget* {
        auto* dialog = new kit::settings_dialog(contract_setup_page(), current_login());
        // The carry-over proposes the running contracts.
        if (auto* situation = dialog->page()->box_as<QComboBox>(QStringLiteral("msituation")))
            situation->setCurrentIndex(situation->findText(contract_situations().front()));
        return dialog;
    });
    // The activity log, under its menu item's right.
    register_contract_log_form();
}

} // namespace kavon::contracts
