/*
 * Fills the opener's registry with the viewers and two further forms. Viewers go in as descriptors
 * through add_viewer, while the contract picker and the dashboard go in as factories that run when
 * their form is asked for.
 */
#include "viewers/viewers_forms.h"

#include "viewers/frame/viewer_window.h"
#include "viewers/ledger/voucher_viewer.h"
#include "viewers/ledger/contract_picker.h"
#include "viewers/stock/stock_viewers.h"
#include "viewers/trade/purchase_viewer.h"
#include "viewers/trade/sale_viewer.h"
#include "viewers/dashboard/dashboard_window.h"
#include "viewers/treasury/treasury_viewers.h"
#include "kit/opener.h"
#include "kit/session.h"
#include "services/login_state.h"

namespace kavon::viewers {

void register_viewer_forms()
{
    // The list holds plain functions without parameters, each called once here for its descriptor;
    // the treasury viewers need a variant and so have their own loop.
    for (viewer_descriptor (*viewer)() :
         {ledger::voucher_viewer, stock::receipt_viewer, stock::issue_viewer, stock::request_viewer, stock::card_viewer,
          trade::sale_invoice_viewer, trade::sale_return_viewer, trade::proforma_viewer, trade::customer_request_viewer,
          trade::purchase_invoice_viewer, trade::purchase_return_viewer, trade::purchase_request_viewer})
        add_viewer(viewer());
    // Walks pointers, not copies: the descriptor's panel callback keeps a reference to the
    // variant, which would dangle if it named a loop copy.
    for (const auto* v : {&treasury::received_cheques(), &treasury::paid_cheques(), &treasury::cash_receipts(),
                          &treasury::cash_payments()})
        add_viewer(treasury::treasury_viewer(*v));
    // The toolbar's contract button opens it modal and reads the number it hands back.
    form_registry::instance().add(QStringLiteral("hasab_gharar"), [](const form_args&) -> QWidget* {
        // Read inside the factory, so the picker gets the connection and company current at
        // opening, not those at registration.
        login_state& state = current_login();
        return new ledger::contract_picker(kit::session_connection(state), state.current_company);
    });
    // The financial dashboard: one window, brought to the front when open.
    form_registry::instance().add(dashboard::dashboard_form, [](const form_args&) -> QWidget* {
        return new dashboard::dashboard_window(current_login());
    });
}

} // namespace kavon::viewers
