#pragma once
#include "sending/serial_line.h"

namespace kavon::sms {

// The serial lines through Qt SerialPort, as the serial plugin hands them
// out (serial_plugin.cpp) or as a test linking this code registers them.
class serial_ports : public serial_lines {
public:
    QStringList ports() override;
    std::unique_ptr<QIODevice> open(const QString& device, qint32 baud, opened& how) override;
    bool lost(const QIODevice& port) override;
};

} // namespace kavon::sms
