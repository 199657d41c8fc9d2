#pragma once
// A scripted GSM modem on a pseudo terminal: the program under test opens
// the terminal's device (device()) as a serial port; a thread answers AT
// commands on the other side and records every byte it received.
#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <atomic>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <stdexcept>
#include <stdlib.h>
#include <thread>
#include <unistd.h>

namespace kavon::test {

class fake_modem {
public:
    // What the modem says of itself.
    QByteArray manufacturer = "KAVON TEST MODEMS";
    QByteArray model = "KTM-900";
    QByteArray network = "KAVON NET";
    QByteArray serial = "356938035643809";

    fake_modem()
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
            throw std::runtime_error("no pseudo terminal");
        device_ = QString::fromLocal8Bit(ptsname(master_));
        // Held open so the terminal never hangs up between two openings.
        held_ = ::open(device_.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        thread_ = std::thread([this] { run(); });
    }
    ~fake_modem()
    {
        stop_ = true;
        thread_.join();
        ::close(held_);
        ::close(master_);
    }

    QString device() const { return device_; }

    // Script: the message numbers (from 1) answered "+CMS ERROR: 500";
    // `silent`: nothing is ever answered.
    void refuse_message(int n)
    {
        std::lock_guard g(lock_);
        refused_.insert(n);
    }
    void set_silent(bool s) { silent_ = s; }
    void set_echo(bool e) { echo_ = e; }

    // Everything received, the command lines, the message bodies (the hex
    // before Ctrl-Z).
    QByteArray received() const
    {
        std::lock_guard g(lock_);
        return received_;
    }
    QList<QByteArray> commands() const
    {
        std::lock_guard g(lock_);
        return commands_;
    }
    QList<QByteArray> bodies() const
    {
        std::lock_guard g(lock_);
        return bodies_;
    }
    int messages() const
    {
        std::lock_guard g(lock_);
        return int(bodies_.size());
    }
    void clear()
    {
        std::lock_guard g(lock_);
        received_.clear();
        commands_.clear();
        bodies_.clear();
        refused_.clear();
        pending_.clear();
        in_body_ = false;
    }

private:
    void answer(const QByteArray& bytes)
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(master_, bytes.constData() + done, size_t(bytes.size() - done));
            if (n <= 0)
                return;
            done += n;
        }
    }

    QByteArray reply_to(const QByteArray& line)
    {
        const QByteArray cmd = line.trimmed().toUpper();
        if (cmd.startsWith("AT+CMGS=")) {
            in_body_ = true;
            return "\r\n> ";
        }
        if (cmd == "AT" || cmd == "ATE0" || cmd == "ATE1" || cmd == "AT+CMGF=0" || cmd == "AT+CMGF=1")
            return "\r\nOK\r\n";
        if (cmd == "AT+CGMI")
            return "\r\n" + manufacturer + "\r\n\r\nOK\r\n";
        if (cmd == "AT+CGMM")
            return "\r\n" + model + "\r\n\r\nOK\r\n";
        if (cmd == "AT+COPS?")
            return "\r\n+COPS: 0,0,\"" + network + "\"\r\n\r\nOK\r\n";
        if (cmd == "AT+CGSN")
            return "\r\n" + serial + "\r\n\r\nOK\r\n";
        return "\r\nERROR\r\n";
    }

    void take(char c)
    {
        QByteArray out;
        {
            std::lock_guard g(lock_);
            received_.append(c);
            if (in_body_) {
                if (c == 26) {
                    bodies_ << pending_;
                    pending_.clear();
                    in_body_ = false;
                    const int n = int(bodies_.size());
                    out = refused_.contains(n) ? QByteArray("\r\n+CMS ERROR: 500\r\n")
                                               : "\r\n+CMGS: " + QByteArray::number(n % 256) + "\r\n\r\nOK\r\n";
                } else {
                    pending_.append(c);
                }
            } else if (c == '\r') {
                commands_ << pending_;
                if (echo_)
                    out = pending_ + '\r';
                out += reply_to(pending_);
                pending_.clear();
            } else if (c != '\n') {
                pending_.append(c);
            }
        }
        if (!silent_ && !out.isEmpty())
            answer(out);
    }

    void run()
    {
        char buf[4096];
        while (!stop_) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN))
                continue;
            const ssize_t n = ::read(master_, buf, sizeof buf);
            for (ssize_t i = 0; i < n; ++i)
                take(buf[i]);
        }
    }

    int master_ = -1;
    int held_ = -1;
    QString device_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> silent_{false};
    std::atomic<bool> echo_{false};
    mutable std::mutex lock_;
    QByteArray received_;
    QByteArray pending_;
    bool in_body_ = false;
    QList<QByteArray> commands_;
    QList<QByteArray> bodies_;
    QSet<int> refused_;
};

} // namespace kavon::test
