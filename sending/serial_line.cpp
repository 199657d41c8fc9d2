#include "sending/serial_line.h"

#include "kit/plugins.h"

namespace kavon::sms {

namespace {
serial_lines*& linked_lines()
{
    static serial_lines* lines = nullptr;
    return lines;
}
} // namespace

void set_linked_serial_lines(serial_lines* lines) { linked_lines() = lines; }

serial_lines* serial()
{
    QString why;
    serial_lines* lines = kit::plugin_interface(linked_lines(), QStringLiteral("serial"), &why);
    if (!lines)
        qWarning("serial plugin: %s", qPrintable(why));
    return lines;
}

} // namespace kavon::sms
