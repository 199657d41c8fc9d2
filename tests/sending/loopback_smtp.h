#pragma once
// A mail server on 127.0.0.1 for the mail tests and the benchmark: it
// speaks enough SMTP (EHLO/HELO, AUTH PLAIN and LOGIN, MAIL, RCPT, DATA,
// RSET, NOOP, QUIT; STARTTLS is never available) on a thread of its own,
// so the sending code may block on its transfer. It records what every
// session said; a few replies can be scripted.
#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <memory>
#include <vector>

namespace kavon::test {

struct smtp_script {
    QByteArray auth_methods = "PLAIN LOGIN";   // empty: no AUTH offered
    int auth_reply = 235;                      // 535: credentials refused
    QSet<QByteArray> refused_recipients;       // answered 550
    bool keep_data = true;                     // false: only count the message's bytes
};

struct smtp_session {
    QList<QByteArray> commands;      // the command lines, as sent (AUTH answers not included)
    QByteArray mechanism;            // PLAIN or LOGIN
    QByteArray auth_user, auth_password;
    QByteArray mail_from;
    QList<QByteArray> rcpt;
    QByteArray data;                 // the message, dot-stuffing undone
    qint64 data_bytes = 0;
    bool delivered = false;          // DATA ended and was accepted
};

class loopback_smtp {
public:
    explicit loopback_smtp(smtp_script script = {}) : script_(std::move(script))
    {
        thread_.start();
        context_ = new QObject;
        context_->moveToThread(&thread_);
        QMetaObject::invokeMethod(context_, [this] { listen(); }, Qt::BlockingQueuedConnection);
    }
    ~loopback_smtp()
    {
        QMetaObject::invokeMethod(context_, [this] { qDeleteAll(context_->children()); }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
        delete context_;
    }
    loopback_smtp(const loopback_smtp&) = delete;
    loopback_smtp& operator=(const loopback_smtp&) = delete;

    quint16 port() const { return port_; }

    std::vector<smtp_session> sessions() const
    {
        QMutexLocker lock(&mutex_);
        std::vector<smtp_session> out;
        for (const auto& s : sessions_)
            out.push_back(s->session);
        return out;
    }

private:
    enum class mode { command, data, plain_answer, login_user, login_password };
    struct state {
        QTcpSocket* socket = nullptr;
        QByteArray in;
        mode m = mode::command;
        smtp_session session;
    };

    void listen()
    {
        auto* server = new QTcpServer(context_);
        server->listen(QHostAddress::LocalHost, 0);
        port_ = server->serverPort();
        QObject::connect(server, &QTcpServer::newConnection, context_, [this, server] {
            while (QTcpSocket* socket = server->nextPendingConnection()) {
                auto st = std::make_shared<state>();
                st->socket = socket;
                {
                    QMutexLocker lock(&mutex_);
                    sessions_.push_back(st);
                }
                QObject::connect(socket, &QTcpSocket::readyRead, context_, [this, st] { on_read(*st); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                socket->write("220 loopback ESMTP ready\r\n");
            }
        });
    }

    static void reply(state& st, const QByteArray& text) { st.socket->write(text + "\r\n"); }

    void finish_auth(state& st) { reply(st, script_.auth_reply == 235 ? "235 2.7.0 accepted" : QByteArray::number(script_.auth_reply) + " 5.7.8 credentials refused"); }

    void on_read(state& st)
    {
        QMutexLocker lock(&mutex_);
        st.in += st.socket->readAll();
        for (;;) {
            if (st.m == mode::data) {
                const qsizetype end = st.in.indexOf("\r\n.\r\n");
                if (end < 0) {
                    // Keep the last bytes, which may begin the end mark.
                    const qsizetype keep = std::min<qsizetype>(st.in.size(), 4);
                    take_data(st, st.in.left(st.in.size() - keep));
                    st.in = st.in.right(keep);
                    return;
                }
                take_data(st, st.in.left(end + 2));
                st.in.remove(0, end + 5);
                if (script_.keep_data)
                    st.session.data.replace("\r\n..", "\r\n.");
                st.session.delivered = true;
                st.m = mode::command;
                reply(st, "250 2.0.0 queued");
                continue;
            }
            const qsizetype eol = st.in.indexOf("\r\n");
            if (eol < 0)
                return;
            const QByteArray line = st.in.left(eol);
            st.in.remove(0, eol + 2);
            on_line(st, line);
        }
    }

    void take_data(state& st, const QByteArray& bytes)
    {
        st.session.data_bytes += bytes.size();
        if (script_.keep_data)
            st.session.data += bytes;
    }

    static QByteArray inside_angles(const QByteArray& line)
    {
        const qsizetype open = line.indexOf('<');
        const qsizetype close = line.lastIndexOf('>');
        return open >= 0 && close > open ? line.mid(open + 1, close - open - 1) : QByteArray();
    }

    void take_plain(state& st, const QByteArray& b64)
    {
        const QList<QByteArray> parts = QByteArray::fromBase64(b64).split('\0');
        st.session.auth_user = parts.value(1);
        st.session.auth_password = parts.value(2);
        finish_auth(st);
    }

    void on_line(state& st, const QByteArray& line)
    {
        switch (st.m) {
        case mode::plain_answer:
            st.m = mode::command;
            take_plain(st, line);
            return;
        case mode::login_user:
            st.session.auth_user = QByteArray::fromBase64(line);
            st.m = mode::login_password;
            reply(st, "334 UGFzc3dvcmQ6");
            return;
        case mode::login_password:
            st.session.auth_password = QByteArray::fromBase64(line);
            st.m = mode::command;
            finish_auth(st);
            return;
        default:
            break;
        }
        st.session.commands << line;
        const QByteArray verb = line.split(' ').value(0).toUpper();
        if (verb == "EHLO") {
            QByteArray r = "250-loopback\r\n";
            if (!script_.auth_methods.isEmpty())
                r += "250-AUTH " + script_.auth_methods + "\r\n";
            reply(st, r + "250 8BITMIME");
        } else if (verb == "HELO" || verb == "RSET" || verb == "NOOP") {
            reply(st, "250 ok");
        } else if (verb == "AUTH") {
            const QList<QByteArray> words = line.split(' ');
            st.session.mechanism = words.value(1).toUpper();
            if (st.session.mechanism == "PLAIN") {
                if (words.size() > 2)
                    take_plain(st, words[2]);
                else {
                    st.m = mode::plain_answer;
                    reply(st, "334 ");
                }
            } else if (st.session.mechanism == "LOGIN") {
                if (words.size() > 2) {
                    st.session.auth_user = QByteArray::fromBase64(words[2]);
                    st.m = mode::login_password;
                    reply(st, "334 UGFzc3dvcmQ6");
                } else {
                    st.m = mode::login_user;
                    reply(st, "334 VXNlcm5hbWU6");
                }
            } else {
                reply(st, "504 5.5.4 mechanism not offered");
            }
        } else if (verb == "MAIL") {
            st.session.mail_from = inside_angles(line);
            reply(st, "250 2.1.0 sender ok");
        } else if (verb == "RCPT") {
            const QByteArray to = inside_angles(line);
            st.session.rcpt << to;
            reply(st, script_.refused_recipients.contains(to) ? "550 5.1.1 no such mailbox" : "250 2.1.5 ok");
        } else if (verb == "DATA") {
            st.m = mode::data;
            reply(st, "354 end with <CRLF>.<CRLF>");
        } else if (verb == "STARTTLS") {
            reply(st, "454 4.7.0 TLS not available");
        } else if (verb == "QUIT") {
            reply(st, "221 2.0.0 bye");
            st.socket->disconnectFromHost();
        } else {
            reply(st, "502 5.5.2 not implemented");
        }
    }

    smtp_script script_;
    QThread thread_;
    QObject* context_ = nullptr;
    quint16 port_ = 0;
    mutable QMutex mutex_;
    std::vector<std::shared_ptr<state>> sessions_;
};

// ---------------------------------------------------------------- reading a message

// Encoded words (RFC 2047, UTF-8 base64 or Q) decoded; blanks between two
// words dropped.
inline QString decode_header(const QByteArray& raw)
{
    static const QRegularExpression word(QStringLiteral("=\\?([^?]+)\\?([BbQq])\\?([^?]*)\\?="));
    const QString text = QString::fromLatin1(raw);
    QString out;
    qsizetype at = 0;
    bool last_was_word = false;
    auto it = word.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString between = text.mid(at, m.capturedStart() - at);
        if (!(last_was_word && between.trimmed().isEmpty()))
            out += between;
        QByteArray bytes = m.captured(3).toLatin1();
        if (m.captured(2).toUpper() == QLatin1String("B"))
            bytes = QByteArray::fromBase64(bytes);
        else
            bytes = QByteArray::fromPercentEncoding(bytes.replace('_', ' '), '=');
        out += QString::fromUtf8(bytes);
        at = m.capturedEnd();
        last_was_word = true;
    }
    return out + text.mid(at);
}

struct mime_part {
    QHash<QByteArray, QByteArray> headers;   // names in lower case, folded lines joined
    QByteArray body;                         // decoded when base64
};

inline QHash<QByteArray, QByteArray> parse_headers(const QByteArray& block)
{
    QHash<QByteArray, QByteArray> h;
    QByteArray last;
    for (const QByteArray& line : block.split('\n')) {
        const QByteArray l = line.endsWith('\r') ? line.chopped(1) : line;
        if ((l.startsWith(' ') || l.startsWith('\t')) && !last.isEmpty()) {
            h[last] += l;
            continue;
        }
        const qsizetype colon = l.indexOf(':');
        if (colon <= 0)
            continue;
        last = l.left(colon).trimmed().toLower();
        h[last] = l.mid(colon + 1).trimmed();
    }
    return h;
}

inline mime_part parse_part(const QByteArray& raw)
{
    mime_part p;
    const qsizetype split = raw.indexOf("\r\n\r\n");
    p.headers = parse_headers(split < 0 ? raw : raw.left(split));
    p.body = split < 0 ? QByteArray() : raw.mid(split + 4);
    if (p.headers.value("content-transfer-encoding").toLower() == "base64")
        p.body = QByteArray::fromBase64(QByteArray(p.body).replace("\r\n", ""));
    return p;
}

struct parsed_mail {
    QHash<QByteArray, QByteArray> headers;
    std::vector<mime_part> parts;
};

// A multipart message split into its parts (the boundary from the head,
// quoted or not).
inline parsed_mail parse_mail(const QByteArray& data)
{
    parsed_mail m;
    const qsizetype split = data.indexOf("\r\n\r\n");
    m.headers = parse_headers(data.left(split));
    static const QRegularExpression b(QStringLiteral("boundary=(?:\"([^\"]+)\"|([^\";\\s]+))"));
    const QRegularExpressionMatch found = b.match(QString::fromLatin1(m.headers.value("content-type")));
    const QString boundary = found.captured(1).isEmpty() ? found.captured(2) : found.captured(1);
    if (boundary.isEmpty())
        return m;
    const QByteArray mark = "--" + boundary.toLatin1();
    const QList<QByteArray> pieces = data.mid(split + 4).split('\n');
    QByteArray current;
    bool inside = false;
    for (const QByteArray& line : pieces) {
        const QByteArray l = line.endsWith('\r') ? line.chopped(1) : line;
        if (l == mark || l == mark + "--") {
            if (inside)
                m.parts.push_back(parse_part(current.endsWith("\r\n") ? current.chopped(2) : current));
            current.clear();
            inside = l == mark;
            continue;
        }
        if (inside)
            current += l + "\r\n";
    }
    return m;
}

} // namespace kavon::test
