#include "sending/sending_forms.h"

#include "kit/opener.h"
#include "kit/owners/owner_hooks.h"
#include "sending/fax_form.h"
#include "sending/mail_form.h"
#include "sending/recipient_list.h"
#include "sending/sending_screen.h"
#include "sending/sms_form.h"
#include "services/ui/show_form.h"

namespace kavon {

namespace sending {

void register_sms_handover()
{
    kit::set_sms_opener([](const std::vector<kit::person_contact>* persons) {
        const sending_kind_decl& sms = kind_decl(sending_kind::sms);
        if (!persons)
            return open_form(sms.form, {{opened_by_toolbar_arg, true}});
        // The persons travel in memory, in the hand-over shape, to a screen
        // that is there.
        if (!form_registry::instance().contains(sms.form))
            return false;
        QVariantList recipients;
        for (const kit::person_contact& p : *persons)
            if (!p.mobile.isEmpty())
                recipients << handover_entry(sms, p.serial, p.name, p.mobile);
        return open_form(sms.form, {{recipients_arg, recipients}, {opened_by_toolbar_arg, true}});
    });
}

} // namespace sending

void register_sending_forms()
{
    using namespace sending;
    add_sending_screen(kind_decl(sending_kind::fax), [](login_state& state, const form_args& args) -> sending_screen* {
        return new fax_form(state, args);
    });
    add_sending_screen(kind_decl(sending_kind::email), [](login_state& s, const form_args& a) -> sending_screen* { return new mail::email_form(s, a); });
    add_sending_screen(kind_decl(sending_kind::sms), [](login_state& s, const form_args& a) -> sending_screen* { return new sms_form(s, a); });
    register_sms_handover();
}

} // namespace kavon
