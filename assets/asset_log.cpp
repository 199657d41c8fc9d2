/*
 * Ties the asset log's screen, opening right and print form together and hands them to the company
 * log kit in one registration.
 */
#include "assets/asset_log.h"

#include "kit/log/company_log.h"
#include "masterdata/lists/list_definitions.h"

namespace kavon::assets {

const kit::log_screen_decl& asset_log_screen()
{
    // Built on the first call and kept until exit, so the returned reference stays valid.
    static const kit::log_screen_decl decl =
        kit::company_log_decl(QStringLiteral("amval_carbar_control"), QStringLiteral("كنترل كاربران & اموال"));
    return decl;
}

const kit::log_print_form& asset_log_print()
{
    static const kit::log_print_form form{QStringLiteral("amval_CARBAR_CONTROL_REP"),
                                          QStringLiteral("كنترل كاربران اموال و دارايي")};
    return form;
}

void register_asset_log_form()
{
    kit::register_company_log(asset_log_screen(), asset_log_rights::open, asset_log_print(), masterdata::opener_refusal());
}

} // namespace kavon::assets
