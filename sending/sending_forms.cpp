#include "sending/sending_forms.h"

#include "sending/mail_form.h"
#include "services/ui/show_form.h"

namespace kavon {

void register_sending_forms()
{
    mail::register_email_form();
}

} // namespace kavon
