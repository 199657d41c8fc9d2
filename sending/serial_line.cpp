#include "sending/serial_line.h"

#include "kit/plugins.h"

namespace kavon::sms {

void set_linked_serial_lines(serial_lines* lines) { kit::linked_plugin_object<serial_lines>() = lines; }

serial_lines* serial()
{
    QString why;
    serial_lines* lines = kit::plugin_interface<serial_lines>(QStringLiteral("serial"), &why);
    if (!lines)
        qWarning("serial plugin: %s", qPrintable(why));
    return lines;
}

} // namespace kavon::sms
