#include "sending/plugin/serial_ports.h"

#include <QSerialPort>
#include <QSerialPortInfo>

#include "kit/plugins.h"

namespace kavon::sms {

QStringList serial_ports::ports()
{
    QStringList out;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        out << info.systemLocation();
    out.sort();
    return out;
}

std::unique_ptr<QIODevice> serial_ports::open(const QString& device, qint32 baud, opened& how)
{
    auto port = std::make_unique<QSerialPort>();
    port->setPortName(device);
    if (!port->open(QIODevice::ReadWrite)) {
        how = port->error() == QSerialPort::DeviceNotFoundError ? opened::missing : opened::failed;
        return nullptr;
    }
    if (!port->setBaudRate(baud) || !port->setDataBits(QSerialPort::Data8) || !port->setParity(QSerialPort::NoParity)
        || !port->setStopBits(QSerialPort::OneStop) || !port->setFlowControl(QSerialPort::HardwareControl)) {
        how = opened::failed;
        return nullptr;
    }
    // A line without modem control lines (a pseudo terminal) has no DTR to
    // raise; the modem still answers on it.
    port->setDataTerminalReady(true);
    port->clearError();
    how = opened::open;
    return port;
}

bool serial_ports::lost(const QIODevice& port)
{
    const auto* serial = qobject_cast<const QSerialPort*>(&port);
    return serial && serial->error() == QSerialPort::ResourceError;
}

// Linked into a test, this code stands in for the plugin.
KAVON_LINKED_PLUGIN_OBJECT(serial_ports, set_linked_serial_lines)

} // namespace kavon::sms
