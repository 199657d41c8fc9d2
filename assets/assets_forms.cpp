#include "assets/assets_forms.h"

#include "assets/asset_accounts.h"
#include "assets/asset_card_form.h"
#include "assets/asset_exchange_forms.h"
#include "assets/asset_finalise.h"
#include "assets/asset_label_change.h"
#include "assets/asset_log.h"
#include "assets/asset_setup.h"
#include "assets/books/asset_books.h"
#include "assets/assets_usage.h"
#include "kit/finalise/finalise_dialog.h"
#include "kit/opener.h"
#include "kit/settings/settings_page.h"

// Depreciation
#include "assets/depreciation/account_depreciation_screen.h"
#include "assets/depreciation/depreciation_run_form.h"
#include "assets/depreciation/production_form.h"
#include "assets/depreciation/repair_form.h"
#include "assets/depreciation/voucher_form.h"

// Reports
#include "assets/reports/asset_report_screens.h"
#include "services/login_state.h"

namespace kavon::assets {

namespace {

// Asset administration: finalising by label range (modal, from the card's
// `final` button), un-finalising (from its menu item, staying open) and the
// settings.
void register_asset_admin_forms()
{
    form_registry& r = form_registry::instance();
    r.add(asset_finalise_forms::finalise, [](const form_args&) -> QWidget* {
        return new kit::finalise_dialog(asset_finalise_member(), current_login());
    });
    r.add(asset_finalise_forms::unfinalise, [](const form_args&) -> QWidget* {
        return new kit::finalise_dialog(asset_unfinalise_member(), current_login(), nullptr,
                                        kit::period_action::unfinalise);
    });
    // The settings with their runs, modal; Esc closes.
    r.add(asset_setup_texts::form, [](const form_args&) -> QWidget* {
        return new kit::settings_dialog(asset_setup_page(), current_login());
    });
    // The label change, modal, from the settings.
    r.add(label_change_texts::form, [](const form_args&) -> QWidget* {
        return new kit::settings_dialog(label_change_page(), current_login());
    });
    // The asset accounts, modal, from the base-data tree.
    r.add(asset_account_texts::form, [](const form_args&) -> QWidget* {
        return new asset_accounts_form(current_login());
    });
    // The exchange files, from the settings.
    register_asset_exchange_forms();
    // The activity log, under its menu item's right.
    register_asset_log_form();
}

} // namespace

void register_asset_forms()
{
    kit::add_record_screen<asset_card_form>(QStringLiteral("AMVAL_CART"), true);
    register_assets_usage();

    // Depreciation: the monthly and yearly runs.
    for (const bool yearly : {false, true})
        form_registry::instance().add(depreciation_run_form::form_name(yearly), [yearly](const form_args&) -> QWidget* {
            return new depreciation_run_form(current_login(), yearly);
        });
    kit::add_record_screen<production_form>(QStringLiteral("amval_machine"), true);
    kit::add_record_screen<repair_form>(QStringLiteral("amval_tamir"), true);
    // The depreciation by asset account and the voucher built from it.
    register_account_depreciation();
    register_voucher_form();

    register_asset_admin_forms();

    // The reports the asset report tree opens.
    register_asset_reports();
    // The report tree with the books, labels and stocktake.
    register_asset_books();
}

} // namespace kavon::assets
