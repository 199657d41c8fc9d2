#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>
#include <array>
#include <deque>
#include <memory>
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

// A header value as UTF-8 encoded words (base64), folded between words;
// printable ASCII without "=?" stays as it is.
QByteArray encode_header_text(const QString& text);
// "name <address>" with the name encoded or quoted as it needs.
QByteArray encode_mailbox(const mailbox& box);
// The attachment's name parameters: an encoded-word `name` and an
// extended `filename*` (UTF-8, percent-encoded).
QByteArray attachment_headers(const QString& file_name);

// The message produced piece by piece: fixed texts and files, each file
// read and turned into base64 lines a block at a time, so a large file is
// never held whole (let alone encoded) in memory.
class message_stream {
public:
    void add_text(const QByteArray& text);
    void add_file_base64(const QString& path);

    // Fills up to `max` bytes; 0 at the end; -1 when a file cannot be read
    // (error() says which).
    qint64 read(char* out, qint64 max);
    const QString& error() const { return error_; }
    // Bytes handed out so far.
    qint64 produced() const { return produced_; }

private:
    struct segment {
        QByteArray text;
        QString file;     // set: base64 of the file's bytes
    };
    bool refill();

    std::deque<segment> segments_;
    std::unique_ptr<QFile> file_;
    QByteArray pending_;
    qsizetype pending_pos_ = 0;
    QString error_;
    qint64 produced_ = 0;
};

// A message ready for the transport: the envelope and the stream of its
// text.
struct built_message {
    QString from;
    QStringList recipients;
    std::unique_ptr<message_stream> stream;
};

// Builds the headers (From, To, Cc; never Bcc), the HTML body and one part
// per attached slot. `stamp` dates the message.
built_message build_message(const mail_account& account, const mail_request& request, const addressing& a,
                            const QDateTime& stamp = QDateTime::currentDateTime());

} // namespace kavon::mail
