/*
 * Brings the contracts into the program through one call, which adds the register's screen and
 * then lets the administration, reports, usage places and film registers add their own.
 */
#include "contracts/contracts_forms.h"

#include "contracts/contract_form.h"
#include "contracts/contracts_usage.h"
// The film registers.
#include "contracts/registers/film_registers.h"
#include "contracts/reports/contract_reports.h"
#include "kit/opener.h"

namespace kavon::contracts {

void register_contract_forms()
{
    kit::add_record_screen<contract_form>(QStringLiteral("gharar_sanad"), true);
    register_contract_admin_forms();
    register_contract_reports();
    register_contract_usage();
    // The film registers.
    register_film_register_forms();
}

} // namespace kavon::contracts
