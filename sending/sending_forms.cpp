#include "sending/sending_forms.h"

#include "services/ui/show_form.h"

namespace kavon {

void register_sending_forms()
{
}

} // namespace kavon
