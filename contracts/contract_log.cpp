/*
 * Declares the contracts' user log screen and its printed form, and registers both together with
 * the right to open them.
 */
#include "contracts/contract_log.h"

#include "kit/log/company_log.h"
#include "masterdata/lists/list_definitions.h"

namespace kavon::contracts {

const kit::log_screen_decl& contract_log_screen()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for whoever holds it.
    static const kit::log_screen_decl decl =
        kit::company_log_decl(QStringLiteral("gharar_carbar_control"), QStringLiteral("كنترل كاربران & قراردادها"));
    return decl;
}

const kit::log_print_form& contract_log_print()
{
    static const kit::log_print_form form{QStringLiteral("gharar_CARBAR_CONTROL_REP"),
                                          QStringLiteral(" كنترل كاربران قراردادها")};
    return form;
}

void register_contract_log_form()
{
    kit::register_company_log(contract_log_screen(), contract_log_rights::open, contract_log_print(), masterdata::opener_refusal());
}

} // namespace kavon::contracts
