#pragma once

namespace kavon {

// Registers the sending screens (`sms_form`, `email_form`, `fax_form`) and
// the SMS screen's hand-over from the shell's contact lists.
void register_sending_forms();

namespace sending {
// Installs the SMS screen as the one the shell's contact lists open
// (kit::open_sms); called by register_sending_forms() and by the tests.
void register_sms_handover();
} // namespace sending

} // namespace kavon
