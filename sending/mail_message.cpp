#include "sending/mail_message.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

namespace kavon::mail {

namespace {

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
    return h;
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

attached_file attach_file(const QString& path, const QString& file_name)
{
    attached_file f;
    f.path = path;
    QByteArray type = QMimeDatabase().mimeTypeForFile(file_name, QMimeDatabase::MatchExtension).name().toLatin1();
    if (type.isEmpty())
        type = "application/octet-stream";
    f.content_type = type + ";\r\n name=\"" + encode_header_text(file_name) + '"';
    const bool plain = printable_ascii(file_name) && !file_name.contains(QLatin1Char('"'))
                       && !file_name.contains(QLatin1Char('\\'));
    f.disposition = "Content-Disposition: attachment;\r\n ";
    if (plain)
        f.disposition += "filename=\"" + file_name.toLatin1() + '"';
    else
        f.disposition += "filename*=UTF-8''" + file_name.toUtf8().toPercentEncoding();
    return f;
}

// ---------------------------------------------------------------- message

built_message build_message(const mail_account& account, const mail_request& request, const addressing& a,
                            const QDateTime& stamp)
{
    built_message m;
    m.from = account.address.trimmed();
    m.recipients = envelope_recipients(a);

    QString domain = m.from.section(QLatin1Char('@'), 1);
    if (domain.isEmpty())
        domain = QStringLiteral("localhost");

    m.headers << "From: " + encode_mailbox({m.from, account.display_name});
    if (!a.to.empty())
        m.headers << address_header("To", a.to);
    if (!a.cc.empty())
        m.headers << address_header("Cc", a.cc);
    if (a.to.empty() && a.cc.empty())
        m.headers << "To: undisclosed-recipients:;";
    m.headers << "Subject: " + encode_header_text(request.subject.trimmed());
    m.headers << "Date: " + stamp.toString(Qt::RFC2822Date).toLatin1();
    m.headers << "Message-ID: <" + random_token().toLatin1() + '@' + domain.toUtf8() + '>';
    m.html = html_body(request.body, request.format).toUtf8();
    for (const attachment_slot& slot : request.attachments)
        if (slot.picked())
            m.files.push_back(attach_file(slot.path.trimmed(), slot.name.trimmed()));
    return m;
}

} // namespace kavon::mail
