#include "sending/mail_message.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <cstring>

namespace kavon::mail {

namespace {

// Raw bytes per base64 block of a file: 57 bytes make one 76-character
// line, so every block but the last ends on a whole line.
constexpr qint64 file_block = 57 * 1024;

QByteArray base64_lines(const QByteArray& raw)
{
    const QByteArray b64 = raw.toBase64();
    QByteArray out;
    out.reserve(b64.size() + b64.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < b64.size(); i += 76) {
        out.append(b64.constData() + i, std::min<qsizetype>(76, b64.size() - i));
        out += "\r\n";
    }
    return out;
}

bool printable_ascii(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

QString random_token()
{
    auto* rng = QRandomGenerator::system();
    return QStringLiteral("%1%2").arg(rng->generate64(), 16, 16, QLatin1Char('0')).arg(rng->generate64(), 16, 16, QLatin1Char('0'));
}

void add_unique(QSet<QString>& seen, const mailbox& m, QStringList& out)
{
    const QString key = m.address.trimmed().toLower();
    if (key.isEmpty() || seen.contains(key))
        return;
    seen.insert(key);
    out << m.address.trimmed();
}

QByteArray address_header(const char* name, const std::vector<mailbox>& boxes)
{
    QByteArray h = QByteArray(name) + ": ";
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (i > 0)
            h += ",\r\n ";
        h += encode_mailbox(boxes[i]);
    }
    return h + "\r\n";
}

} // namespace

std::vector<mailbox> typed_addresses(const QString& text)
{
    std::vector<mailbox> out;
    static const QRegularExpression separators(QStringLiteral("[;,]"));
    for (const QString& piece : text.split(separators, Qt::SkipEmptyParts)) {
        const QString a = piece.trimmed();
        if (!a.isEmpty())
            out.push_back({a, {}});
    }
    return out;
}

addressing address_message(const mail_request& request)
{
    std::vector<mailbox> list;
    for (const mailbox& m : request.list)
        if (!m.address.trimmed().isEmpty())
            list.push_back({m.address.trimmed(), m.name.trimmed()});
    addressing a;
    a.to = request.field == address_field::to ? list : typed_addresses(request.to_text);
    a.cc = request.field == address_field::cc ? list : typed_addresses(request.cc_text);
    a.bcc = request.field == address_field::bcc ? list : typed_addresses(request.bcc_text);
    return a;
}

QStringList envelope_recipients(const addressing& a)
{
    QStringList out;
    QSet<QString> seen;
    for (const auto* field : {&a.to, &a.cc, &a.bcc})
        for (const mailbox& m : *field)
            add_unique(seen, m, out);
    return out;
}

QString html_body(const QString& body, body_format format)
{
    if (format != body_format::text)
        return body.trimmed();
    QString html = QStringLiteral("<html><body>");
    if (!body.isEmpty()) {
        static const QRegularExpression line_break(QStringLiteral("\r\n|\r|\n"));
        for (QString line : body.split(line_break)) {
            line.replace(QLatin1Char('&'), QLatin1String("&amp;"))
                .replace(QLatin1Char('<'), QLatin1String("&lt;"))
                .replace(QLatin1Char('>'), QLatin1String("&gt;"));
            html += QStringLiteral("<p DIR=\"RTL\">") + line + QStringLiteral("</p>");
        }
    }
    html += QStringLiteral("</body></html>");
    return html.trimmed();
}

bool breaks_header(const QString& value)
{
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        if (u == u'\r' || u == u'\n' || u == 0x85 || u == 0x2028 || u == 0x2029)
            return true;
    }
    return false;
}

bool plain_address(const QString& address)
{
    static const QRegularExpression shape(QStringLiteral("^[^\\s@<>(),;:\"\\[\\]\\\\]+@[^\\s@<>(),;:\"\\[\\]\\\\]+$"));
    if (!shape.match(address).hasMatch())
        return false;
    for (const QChar c : address)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

QByteArray encode_header_text(const QString& text)
{
    if (printable_ascii(text) && !text.contains(QLatin1String("=?")))
        return text.toLatin1();
    // Each word at most 75 characters: "=?UTF-8?B?" + 60 of base64 + "?=",
    // that is 45 bytes of UTF-8, never splitting a character.
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    qsizetype i = 0;
    while (i < utf8.size()) {
        qsizetype end = std::min<qsizetype>(i + 45, utf8.size());
        while (end < utf8.size() && end > i && (uchar(utf8[end]) & 0xC0) == 0x80)
            --end;
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + utf8.mid(i, end - i).toBase64() + "?=";
        i = end;
    }
    return out;
}

QByteArray encode_mailbox(const mailbox& box)
{
    const QByteArray address = box.address.trimmed().toUtf8();
    const QString name = box.name.trimmed();
    if (name.isEmpty())
        return address;
    if (printable_ascii(name) && !name.contains(QLatin1String("=?"))) {
        QByteArray quoted = name.toLatin1();
        quoted.replace('\\', "\\\\").replace('"', "\\\"");
        return '"' + quoted + "\" <" + address + '>';
    }
    return encode_header_text(name) + " <" + address + '>';
}

QByteArray attachment_headers(const QString& file_name)
{
    const QByteArray encoded_name = encode_header_text(file_name);
    QByteArray type = QMimeDatabase().mimeTypeForFile(file_name, QMimeDatabase::MatchExtension).name().toLatin1();
    if (type.isEmpty())
        type = "application/octet-stream";
    const bool plain = printable_ascii(file_name) && !file_name.contains(QLatin1Char('"'))
                       && !file_name.contains(QLatin1Char('\\'));
    QByteArray h = "Content-Type: " + type + ";\r\n name=\"" + encoded_name + "\"\r\n";
    h += "Content-Disposition: attachment;\r\n ";
    if (plain)
        h += "filename=\"" + file_name.toLatin1() + "\"\r\n";
    else
        h += "filename*=UTF-8''" + file_name.toUtf8().toPercentEncoding() + "\r\n";
    h += "Content-Transfer-Encoding: base64\r\n";
    return h;
}

// ---------------------------------------------------------------- stream

void message_stream::add_text(const QByteArray& text)
{
    if (!segments_.empty() && segments_.back().file.isEmpty())
        segments_.back().text += text;
    else
        segments_.push_back({text, {}});
}

void message_stream::add_file_base64(const QString& path)
{
    segments_.push_back({{}, path});
}

bool message_stream::refill()
{
    pending_.clear();
    pending_pos_ = 0;
    while (pending_.isEmpty()) {
        if (file_) {
            const QByteArray raw = file_->read(file_block);
            if (raw.isEmpty()) {
                const bool failed = file_->error() != QFileDevice::NoError || !file_->atEnd();
                if (failed) {
                    error_ = file_->fileName() + QStringLiteral(": ") + file_->errorString();
                    return false;
                }
                file_.reset();
                continue;
            }
            pending_ = base64_lines(raw);
            return true;
        }
        if (segments_.empty())
            return true;
        segment s = std::move(segments_.front());
        segments_.pop_front();
        if (s.file.isEmpty()) {
            pending_ = std::move(s.text);
        } else {
            file_ = std::make_unique<QFile>(s.file);
            if (!file_->open(QIODevice::ReadOnly)) {
                error_ = s.file + QStringLiteral(": ") + file_->errorString();
                return false;
            }
        }
    }
    return true;
}

qint64 message_stream::read(char* out, qint64 max)
{
    qint64 done = 0;
    while (done < max) {
        if (pending_pos_ >= pending_.size()) {
            if (!refill())
                return -1;
            if (pending_.isEmpty())
                break;
        }
        const qint64 n = std::min<qint64>(max - done, pending_.size() - pending_pos_);
        std::memcpy(out + done, pending_.constData() + pending_pos_, size_t(n));
        pending_pos_ += n;
        done += n;
    }
    produced_ += done;
    return done;
}

// ---------------------------------------------------------------- message

built_message build_message(const mail_account& account, const mail_request& request, const addressing& a,
                            const QDateTime& stamp)
{
    built_message m;
    m.from = account.address.trimmed();
    m.recipients = envelope_recipients(a);

    const QString boundary = QStringLiteral("=_kavon_") + random_token();
    QString domain = m.from.section(QLatin1Char('@'), 1);
    if (domain.isEmpty())
        domain = QStringLiteral("localhost");

    QByteArray head;
    head += "From: " + encode_mailbox({m.from, account.display_name}) + "\r\n";
    if (!a.to.empty())
        head += address_header("To", a.to);
    if (!a.cc.empty())
        head += address_header("Cc", a.cc);
    if (a.to.empty() && a.cc.empty())
        head += "To: undisclosed-recipients:;\r\n";
    head += "Subject: " + encode_header_text(request.subject.trimmed()) + "\r\n";
    head += "Date: " + stamp.toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    head += "Message-ID: <" + random_token().toLatin1() + '@' + domain.toUtf8() + ">\r\n";
    head += "MIME-Version: 1.0\r\n";
    head += "Content-Type: multipart/mixed;\r\n boundary=\"" + boundary.toLatin1() + "\"\r\n";
    head += "\r\n";

    const QByteArray open = "--" + boundary.toLatin1() + "\r\n";
    head += open;
    head += "Content-Type: text/html; charset=UTF-8\r\n";
    head += "Content-Transfer-Encoding: base64\r\n\r\n";
    head += base64_lines(html_body(request.body, request.format).toUtf8());

    m.stream = std::make_unique<message_stream>();
    m.stream->add_text(head);
    for (const attachment_slot& slot : request.attachments) {
        if (!slot.picked())
            continue;
        m.stream->add_text(open + attachment_headers(slot.name.trimmed()) + "\r\n");
        m.stream->add_file_base64(slot.path.trimmed());
    }
    m.stream->add_text("--" + boundary.toLatin1() + "--\r\n");
    return m;
}

} // namespace kavon::mail
