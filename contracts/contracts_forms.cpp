#include "contracts/contracts_forms.h"

#include "contracts/contract_form.h"
#include "kit/opener.h"

namespace kavon::contracts {

void register_contract_forms()
{
    kit::add_record_screen<contract_form>(QStringLiteral("gharar_sanad"), true);
    register_contract_admin_forms();
}

} // namespace kavon::contracts
