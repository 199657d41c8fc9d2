#pragma once
// A small web SMS panel on 127.0.0.1 for the tests: it keeps every request
// and answers by a script.
#include <QHash>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

namespace kavon::test {

// Answers each request by the script entry of its number's last digit
// ("...0001" the first entry): "200", "500", "drop" (closes without
// answering) or "mute" (never answers); "200" without an entry.
class panel_server : public QObject {
public:
    struct request {
        QByteArray head;
        QByteArray body;
    };
    QStringList script;
    QList<request> requests;

    panel_server()
    {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection())
                QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] { take(s); });
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

private:
    void take(QTcpSocket* s)
    {
        QByteArray& buf = pending_[s];
        buf += s->readAll();
        const qsizetype end = buf.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = buf.left(end);
        qsizetype length = 0;
        for (const QByteArray& line : head.split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        if (buf.size() < end + 4 + length)
            return;
        requests << request{head, buf.mid(end + 4, length)};
        pending_.remove(s);
        const qsizetype to = requests.back().body.indexOf("&to=");
        const int digit = to < 0 ? 0 : requests.back().body.mid(to + 4).split('&').value(0).right(1).toInt();
        const QString what = script.value(digit - 1, QStringLiteral("200"));
        if (what == QLatin1String("drop")) {
            s->abort();
        } else if (what != QLatin1String("mute")) {
            const QByteArray text = what == QLatin1String("200") ? "OK" : "failure";
            s->write("HTTP/1.1 " + what.toLatin1() + " X\r\nContent-Length: " + QByteArray::number(text.size()) +
                     "\r\nConnection: close\r\n\r\n" + text);
            s->disconnectFromHost();
        }
    }

    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> pending_;
};

} // namespace kavon::test
