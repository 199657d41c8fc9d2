#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class QIODevice;
class QThread;

namespace kavon::sms {

// Results of the modem's steps, on the scale the screen's notices use: above
// 0 done (a sent message: the modem's reference + 1), else one of these.
namespace status {
constexpr int port_not_exist = -59;
constexpr int sms_service = -20;    // the network refused the message
constexpr int phone_busy = -9;
constexpr int port_closed = -5;
constexpr int port_opened = -4;
constexpr int port_fail = -2;
constexpr int fail = -1;            // an error answer, no answer in time, another protocol
}

// The notice of a result: " ERR_FAIL " ... or " ايراد نامشخص است " and the
// number.
QString status_word(int result);

// The device of a port text: a path is taken as it is ("/dev/ttyUSB0"), a
// name under /dev ("ttyACM0"), and "COMn" or a bare number n is the n-th
// serial port /dev/ttyS(n-1). Empty when the text names no port.
QString port_device(const QString& text);

// A connection parameter such as "COM3, 9600": the device and the speed
// (9600 when none is given).
struct port_parameter {
    QString device;
    qint32 baud = 9600;
};
port_parameter parse_parameter(const QString& text);

// The serial devices of this computer, for the port lists.
QStringList present_ports();

// What the modem says of itself.
struct device_info {
    QString manufacturer;   // AT+CGMI
    QString model;          // AT+CGMM
    QString serial;         // AT+CGSN (IMEI)
    QString network;        // AT+COPS? (the operator's name; blank when none is registered)
};

// A GSM modem driven by AT commands over a serial line, messages in PDU
// mode. Every command waits for the modem's final answer ("OK", "ERROR",
// "+CMS ERROR", "+CME ERROR") up to its time-out; an echo and unsolicited
// lines are passed over.
class modem {
public:
    struct timeouts {
        int command_ms = 3000;   // a plain command
        int prompt_ms = 5000;    // the "> " after AT+CMGS
        int submit_ms = 60000;   // the network's answer to a message
    };

    modem();
    explicit modem(timeouts t);
    ~modem();
    modem(const modem&) = delete;
    modem& operator=(const modem&) = delete;

    // Opens `device` at `baud`, 8 data bits, no parity, 1 stop bit, RTS/CTS
    // handshaking, DTR raised. port_opened while already open (the open
    // port stays), port_not_exist, port_fail; 1 when open.
    int open(const QString& device, qint32 baud = 9600);
    void close();
    bool is_open() const;

    // Checks that an AT modem answers (echo off), reads what it says of
    // itself and sets PDU mode. 1, or the failure's result.
    int identify(device_info& out);
    // Puts the modem in PDU mode; 1 or the failure's result.
    int pdu_mode();
    // Sends one text to one number (all its parts); above 0 once the modem
    // took every part (+CMGS), else the failure's result.
    int send(const QString& number, const QString& text);

    // While the returned hold lives, the line answers on the calling thread
    // (a send that runs beside the window); it goes back to its own thread
    // when the hold ends. The line's own thread must be running its events
    // meanwhile (it waits for the work, as the window does). Nothing when
    // the line already is the caller's or none is open.
    class line_hold {
    public:
        explicit line_hold(modem& m);
        ~line_hold();
        line_hold(const line_hold&) = delete;
        line_hold& operator=(const line_hold&) = delete;

    private:
        modem& modem_;
        QThread* home_ = nullptr;
    };

    // The modem's last answer lines (for the error report).
    const QStringList& last_answer() const { return answer_; }
    // The concatenation reference of the next long text.
    void set_next_reference(quint8 r) { reference_ = r; }

private:
    int command(const QByteArray& line, int timeout_ms, QStringList* info = nullptr);
    int read_final(int timeout_ms, QStringList* info);
    bool wait_prompt(int timeout_ms);
    bool fill(int deadline_ms, qint64 started);

    timeouts timeouts_;
    std::unique_ptr<QIODevice> port_;   // the serial line (sending/serial_line.h)
    QByteArray buffer_;
    QStringList answer_;
    quint8 reference_ = 1;
};

} // namespace kavon::sms
