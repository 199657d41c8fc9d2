#pragma once

namespace kavon {

// Registers the sending screens (`sms_form`, `email_form`, `fax_form`).
void register_sending_forms();

} // namespace kavon
