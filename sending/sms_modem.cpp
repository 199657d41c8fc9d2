#include "sending/sms_modem.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include "sending/serial_line.h"
#include "sending/sms_pdu.h"

namespace kavon::sms {

QString status_word(int result)
{
    switch (result) {
    case status::port_not_exist: return QStringLiteral(" ERR_PORT_NOT_EXIST ");
    case status::sms_service: return QStringLiteral(" ERR_SMS_SERVICE ");
    case status::phone_busy: return QStringLiteral(" ERR_PHONE_BUSY ");
    case status::port_closed: return QStringLiteral(" ERR_PORT_CLOSED ");
    case status::port_opened: return QStringLiteral(" ERR_PORT_OPENED ");
    case status::port_fail: return QStringLiteral(" ERR_PORT_FAIL ");
    case status::fail: return QStringLiteral(" ERR_FAIL ");
    default: return QStringLiteral(" ايراد نامشخص است ") + QString::number(result);
    }
}

QString port_device(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    if (t.startsWith(QLatin1Char('/')))
        return t;
    static const QRegularExpression com(QStringLiteral("^(?:COM)?\\s*(\\d+)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const auto m = com.match(t);
    if (m.hasMatch()) {
        const int n = m.captured(1).toInt();
        return n >= 1 ? QStringLiteral("/dev/ttyS%1").arg(n - 1) : QString();
    }
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    return name.match(t).hasMatch() ? QStringLiteral("/dev/") + t : QString();
}

port_parameter parse_parameter(const QString& text)
{
    port_parameter p;
    const QStringList bits = text.split(QLatin1Char(','));
    p.device = port_device(bits.value(0));
    bool ok = false;
    const qint32 baud = bits.value(1).trimmed().toInt(&ok);
    if (ok && baud > 0)
        p.baud = baud;
    return p;
}

QStringList present_ports()
{
    serial_lines* lines = serial();
    return lines ? lines->ports() : QStringList();
}

modem::modem() : modem(timeouts{}) {}

modem::modem(timeouts t) : timeouts_(t) {}

modem::~modem() { close(); }

int modem::open(const QString& device, qint32 baud)
{
    if (is_open())
        return status::port_opened;
    if (device.isEmpty() || !QFileInfo::exists(device))
        return status::port_not_exist;
    serial_lines* lines = serial();
    if (!lines)
        return status::port_fail;
    serial_lines::opened how = serial_lines::opened::failed;
    port_ = lines->open(device, baud, how);
    if (!port_)
        return how == serial_lines::opened::missing ? status::port_not_exist : status::port_fail;
    buffer_.clear();
    return 1;
}

void modem::close()
{
    if (port_) {
        port_->close();
        port_.reset();
    }
    buffer_.clear();
}

bool modem::is_open() const { return port_ && port_->isOpen(); }

modem::line_hold::line_hold(modem& m) : modem_(m)
{
    QIODevice* port = m.port_.get();
    QThread* here = QThread::currentThread();
    if (!port || port->thread() == here)
        return;
    home_ = port->thread();
    // Only the line's own thread may hand it on.
    QMetaObject::invokeMethod(port, [port, here] { port->moveToThread(here); }, Qt::BlockingQueuedConnection);
}

modem::line_hold::~line_hold()
{
    if (home_ && modem_.port_ && modem_.port_->thread() == QThread::currentThread())
        modem_.port_->moveToThread(home_);
}

bool modem::fill(int timeout_ms, qint64 started)
{
    if (port_->bytesAvailable() > 0) {
        buffer_.append(port_->readAll());
        return true;
    }
    const qint64 left = timeout_ms - started;
    if (left <= 0)
        return false;
    if (!port_->waitForReadyRead(int(left)))
        return false;
    buffer_.append(port_->readAll());
    return true;
}

int modem::read_final(int timeout_ms, QStringList* info)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        qsizetype end;
        while ((end = buffer_.indexOf('\n')) >= 0) {
            const QString line = QString::fromLatin1(buffer_.left(end)).remove(QLatin1Char('\r')).trimmed();
            buffer_.remove(0, end + 1);
            if (line.isEmpty())
                continue;
            answer_ << line;
            if (line == QLatin1String("OK"))
                return 1;
            if (line == QLatin1String("ERROR") || line.startsWith(QLatin1String("+CME ERROR")))
                return status::fail;
            if (line.startsWith(QLatin1String("+CMS ERROR")))
                return status::sms_service;
            if (line.startsWith(QLatin1String("BUSY")) || line.startsWith(QLatin1String("NO CARRIER")))
                return status::phone_busy;
            if (info)
                *info << line;
        }
        if (!is_open())
            return status::port_closed;
        if (!fill(timeout_ms, clock.elapsed()))
            return serial()->lost(*port_) ? status::port_closed : status::fail;
    }
}

int modem::command(const QByteArray& line, int timeout_ms, QStringList* info)
{
    if (!is_open())
        return status::port_closed;
    answer_.clear();
    buffer_.clear();
    port_->readAll();
    if (port_->write(line + '\r') != line.size() + 1 || !port_->waitForBytesWritten(timeout_ms))
        return status::port_closed;
    QStringList lines;
    const int r = read_final(timeout_ms, &lines);
    if (info) {
        // An echoing modem repeats the command first.
        for (const QString& l : lines)
            if (l != QString::fromLatin1(line))
                *info << l;
    }
    return r;
}

bool modem::wait_prompt(int timeout_ms)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const qsizetype at = buffer_.indexOf('>');
        if (at >= 0) {
            buffer_.remove(0, at + 1);
            return true;
        }
        if (buffer_.contains("ERROR"))
            return false;
        if (!fill(timeout_ms, clock.elapsed()))
            return false;
    }
}

int modem::identify(device_info& out)
{
    int r = command("AT", timeouts_.command_ms);
    if (r > 0)
        r = command("ATE0", timeouts_.command_ms);
    const auto read = [&](const QByteArray& cmd, QString& into) {
        if (r <= 0)
            return;
        QStringList lines;
        r = command(cmd, timeouts_.command_ms, &lines);
        QString text = lines.join(QLatin1Char(' '));
        const QString prefix = QString::fromLatin1(cmd.mid(2)) + QLatin1Char(':');
        if (text.startsWith(prefix))
            text = text.mid(prefix.size());
        into = text.trimmed();
    };
    device_info info;
    read("AT+CGMI", info.manufacturer);
    read("AT+CGMM", info.model);
    read("AT+CGSN", info.serial);
    // The network: the quoted operator of "+COPS: mode,format,"name"". A
    // modem not registered anywhere answers without one; that is no failure.
    if (r > 0) {
        QStringList lines;
        if (command("AT+COPS?", timeouts_.command_ms, &lines) > 0) {
            const QString text = lines.join(QLatin1Char(' '));
            const qsizetype open = text.indexOf(QLatin1Char('"'));
            const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char('"'), open + 1);
            if (close > open)
                info.network = text.mid(open + 1, close - open - 1).trimmed();
        }
    }
    if (r > 0)
        r = pdu_mode();
    if (r > 0)
        out = info;
    return r;
}

int modem::pdu_mode() { return command("AT+CMGF=0", timeouts_.command_ms); }

int modem::send(const QString& number, const QString& text)
{
    if (!is_open())
        return status::port_closed;
    const auto parts = submit_pdus(number, text, reference_);
    if (parts.size() > 1)
        ++reference_;
    int reference = 0;
    for (const pdu_part& part : parts) {
        answer_.clear();
        buffer_.clear();
        port_->readAll();
        const QByteArray head = "AT+CMGS=" + QByteArray::number(part.length) + '\r';
        if (port_->write(head) != head.size() || !port_->waitForBytesWritten(timeouts_.command_ms))
            return status::port_closed;
        if (!wait_prompt(timeouts_.prompt_ms)) {
            const int r = read_final(0, nullptr);
            return r > 0 ? status::fail : r;
        }
        const QByteArray body = part.hex + char(26);
        if (port_->write(body) != body.size() || !port_->waitForBytesWritten(timeouts_.command_ms))
            return status::port_closed;
        QStringList lines;
        const int r = read_final(timeouts_.submit_ms, &lines);
        if (r <= 0)
            return r;
        bool taken = false;
        for (const QString& l : lines) {
            if (l.startsWith(QLatin1String("+CMGS:"))) {
                taken = true;
                reference = l.mid(6).trimmed().toInt();
            }
        }
        if (!taken)
            return status::fail;
    }
    return reference + 1;
}

} // namespace kavon::sms
