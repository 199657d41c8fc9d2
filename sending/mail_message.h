#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace kavon::mail {

// Which of the three address fields receives the list's addresses; the two
// others take what the user typed.
enum class address_field { none, to, cc, bcc };
// How the typed body is read: plain text made into paragraphs, or HTML as
// typed. The message always goes as HTML.
enum class body_format { none, text, html };

// One address with the name shown beside it (may be empty).
struct mailbox {
    QString address;
    QString name;
};

// An attachment slot: the path in its box and the file name remembered
// when the user picked the file. A slot without a picked name is not
// attached, whatever its box shows.
struct attachment_slot {
    QString path;
    QString name;
    bool picked() const { return !name.trimmed().isEmpty(); }
};

// What the sending screen hands over for one message.
struct mail_request {
    std::vector<mailbox> list;             // the recipients grid, in its order
    address_field field = address_field::to;
    QString to_text, cc_text, bcc_text;    // addresses typed into the other fields
    QString subject;
    QString body;
    body_format format = body_format::text;
    std::array<attachment_slot, 3> attachments;
};

// The sender's account as the send uses it (the password open, in memory
// only).
struct mail_account {
    QString display_name;
    QString address;
    QString user_name;
    QString password;
    QString server;
    QString port;
    bool ssl = false;
};

// The message's three address fields after the list went into the ticked
// one.
struct addressing {
    std::vector<mailbox> to, cc, bcc;
};

// Addresses typed into a box: separated by ";" or ",", blanks trimmed,
// empty pieces dropped.
std::vector<mailbox> typed_addresses(const QString& text);
addressing address_message(const mail_request& request);
// Every address the server is asked to deliver to (the envelope), in the
// order To, Cc, Bcc, each once.
QStringList envelope_recipients(const addressing& a);

// The body as sent. Text: &, < and > escaped, every line (split at CR LF,
// CR or LF) a right-to-left paragraph, all of it one HTML document; HTML:
// as typed. Trimmed either way.
QString html_body(const QString& body, body_format format);

// True when a header value would carry a line break (a second header
// smuggled into the message).
bool breaks_header(const QString& value);
// A plausible address: one "@" with text on both sides, no blanks,
// control characters or the characters that separate or quote addresses.
bool plain_address(const QString& address);

// The header encoder: Persian names, subjects and file names go into the
// headers as UTF-8 encoded words (base64), folded between words; printable
// ASCII without "=?" stays as it is.
QByteArray encode_header_text(const QString& text);
// "name <address>" with the name encoded or quoted as it needs.
QByteArray encode_mailbox(const mailbox& box);

// One attached file as the message carries it: its path, its type with an
// encoded-word `name`, and its disposition with the name plain when it is
// plain ASCII, else as an extended `filename*` (UTF-8, percent-encoded).
struct attached_file {
    QString path;
    QByteArray content_type;
    QByteArray disposition;   // the whole "Content-Disposition: ..." header
};
attached_file attach_file(const QString& path, const QString& file_name);

// A message ready for the transport: the envelope, the headers of its own
// (From, To, Cc, Subject, Date, Message-ID; never Bcc), the HTML body and
// the attached files. The transport puts them together as MIME (curl_mime),
// each file read from disk as it is sent, never held whole in memory.
struct built_message {
    QString from;
    QStringList recipients;
    QList<QByteArray> headers;
    QByteArray html;   // UTF-8
    std::vector<attached_file> files;
};

// Builds the message of the request; `stamp` dates it.
built_message build_message(const mail_account& account, const mail_request& request, const addressing& a,
                            const QDateTime& stamp = QDateTime::currentDateTime());

} // namespace kavon::mail
