// The serial plugin: the serial lines, loaded by the program when the SMS
// screen first lists or opens a port (sending/serial_line.cpp).
#include <QObject>

#include "sending/plugin/serial_ports.h"

namespace kavon::sms {

class serial_plugin : public QObject, public serial_ports {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KAVON_SERIAL_LINES_IID)
    Q_INTERFACES(kavon::sms::serial_lines)
};

} // namespace kavon::sms

#include "serial_plugin.moc"
