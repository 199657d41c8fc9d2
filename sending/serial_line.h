#pragma once
// The serial lines a GSM modem is driven over. The ports are Qt
// SerialPort's and live in the serial plugin (sending/plugin), loaded when
// the SMS screen first lists or opens a port; the program starts without
// the serial library.
#include <QString>
#include <QStringList>
#include <QtPlugin>
#include <memory>

class QIODevice;

namespace kavon::sms {

// What the serial plugin does.
class serial_lines {
public:
    enum class opened { open, missing, failed };
    virtual ~serial_lines() = default;
    // The serial devices of this computer, sorted.
    virtual QStringList ports() = 0;
    // `device` opened at `baud`, 8 data bits, no parity, 1 stop bit,
    // RTS/CTS handshaking, DTR raised where the line has it; null with
    // `how` missing or failed when it cannot be.
    virtual std::unique_ptr<QIODevice> open(const QString& device, qint32 baud, opened& how) = 0;
    // Whether the line of `port` went away (the device unplugged).
    virtual bool lost(const QIODevice& port) = 0;
};

// The serial plugin's lines; nullptr when it cannot be loaded.
serial_lines* serial();

// The lines linked into this process (a test that links the plugin's
// code), used instead of loading the plugin.
void set_linked_serial_lines(serial_lines* lines);

} // namespace kavon::sms

#define KAVON_SERIAL_LINES_IID "kavon.sms.serial_lines/1"
Q_DECLARE_INTERFACE(kavon::sms::serial_lines, KAVON_SERIAL_LINES_IID)
