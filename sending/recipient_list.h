#pragma once
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariantList>
#include <optional>
#include <vector>

namespace kavon::sending {

// The three sending screens differ in the address they send to, the files
// they keep lists in, their settings row, their log and their right. One
// description per kind; the shared pieces (recipient grid, list files,
// settings row, log tab, rights, screen base) read it and nothing else.
enum class sending_kind { sms, email, fax };

struct sending_kind_decl {
    sending_kind kind;
    QString form;              // the screen's name: sms_form, email_form, fax_form
    QString caption;           // the screen's caption
    QString send_tab;          // caption of the tab that holds the list and the send
    QString send_caption;      // the send button's caption
    QString handover_address;  // the address's key in a handed-over recipient (see below)
    QString file_address;      // the address's column in a list file and the grid: tel, email, fax
    QString address_caption;   // the grid's address column caption
    bool has_text = false;     // each row carries the text it receives (SMS: `subject`)
    QString note;              // the note beside the grid: which persons are listed
    QString file_prefix;       // list file names: prefix + date + "_" + hour + "_" + minute + ".xml"
    QString empty_list;        // refusal of a send with no recipient
    QString right;             // the right that opens the screen and sends
    QString setup_table;       // the company's settings row
    QStringList secret_columns;// columns of the settings row that hold a sealed password
    QString log_table{};       // the per-send log (empty: the screen keeps its own)
};

const sending_kind_decl& kind_decl(sending_kind kind);

// Said when the session lacks the kind's right, at opening and at sending.
inline const QString no_access_notice = QStringLiteral(" امکان دسترسي نداريد ");

// One row of a sending screen's list.
struct recipient {
    QString address;   // mobile number, e-mail address or fax number
    QString name;
    QString text{};    // SMS: the text this recipient receives
    int radif = 0;     // running number of a handed-over row (0: none, as a loaded row)
    bool operator==(const recipient&) const = default;
};

// The hand-over: a screen that lists persons (the person cards and their
// search, the grid tools' contact lists) opens a sending screen with the
// argument "recipients", a QVariantList of QVariantMap, one map per person:
//   "serial"  the person's code (text),
//   "name"    title, first name and family name, each trimmed, joined by
//             single blanks,
//   "mobile"  for sms_form, "e_mail" for email_form, "fax" for fax_form
//             (the first and second fax fields, a comma and the third; it
//             may end in the comma),
//   "subject" optional: the SMS text of the row.
// A screen reads only its own address key. The list travels in memory; the
// screen takes it when it opens.
inline const QString recipients_arg = QStringLiteral("recipients");

// The argument with which the main window's toolbar opens a sending screen:
// the toolbar does not check the right (the send still does).
inline const QString opened_by_toolbar_arg = QStringLiteral("opened_by_toolbar");

// The screen's rows of a hand-over: each distinct (text, address, name) with
// a non-empty address once (a fax neither "," nor empty, without its final
// comma), ordered by name in Persian order, numbered from 1.
std::vector<recipient> recipients_from_handover(const sending_kind_decl& kind, const QVariantList& handed);

// One hand-over entry in the shape above.
QVariantMap handover_entry(const sending_kind_decl& kind, const QString& serial, const QString& name,
                           const QString& address);

// The list file's name: prefix, the server's Persian date without slashes
// (the stamp's first ten characters), "_", the client's hour and minute
// without leading zeros, ".xml" (SMS_file14020512_9_5.xml).
QString list_file_name(const sending_kind_decl& kind, const QString& server_stamp, const QTime& client_time);

// The list file's columns, in order: subject, person_name and the address.
// Every value is text of at most 200 characters.
QStringList list_file_columns(const sending_kind_decl& kind);
constexpr int list_value_width = 200;
// Why a list with a value longer than that is not written.
inline const QString list_value_too_long = QStringLiteral(" طول يکي از مقادير بيش از 200 حرف است ");

// Writes the rows as a persisted record set, whole or not at all (the old
// file kept on failure). `subject` is written only by a kind whose rows
// carry a text. False with the reason, in Persian: a value longer than 200
// characters, or the system's reason why the file could not be written (a
// full disk ...).
bool write_list_file(const sending_kind_decl& kind, const QString& path, const std::vector<recipient>& rows,
                     QString* error = nullptr);

// Reads a list file written by any of the screens, ordered by name: nullopt
// (with the reason) for a file that is missing, no record set, or lacks the
// kind's address or the name column; the caller then changes nothing. Rows
// have no running number.
std::optional<std::vector<recipient>> read_list_file(const sending_kind_decl& kind, const QString& path,
                                                     QString* error = nullptr);

// Orders rows by name in Persian order, keeping the order of equal names.
void order_by_name(std::vector<recipient>& rows);

} // namespace kavon::sending
