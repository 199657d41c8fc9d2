#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "database/store/declared_query.h"

namespace kavon {
class connection;
}

namespace kavon::documents {

// The four lists of the personal cartable, by the tab they stand on.
enum class cartable_list { received = 0, answered = 1, sent = 2, substitute = 3 };

// The text a list shows for a kind code: the kind's cartable text of the
// document-kind registry. Code 8 and codes of no kind show their digits;
// contracts (30) have their text in the received list only.
QString kind_text(const QString& code, cartable_list list);
// The kinds the filters of the answered and sent lists offer, in their
// order (every kind 0 to 29 but 8).
const QStringList& filter_kind_texts();
// The code of a filter's kind text: blank for a blank text, "0" for a text
// that is none of them.
QString filter_kind_code(const QString& text);

// One item of the received or the substitute list.
struct cartable_row {
    qint64 serial = 0;
    QString no;          // the kind code as stored, trimmed
    QString zaman_arja;  // shown as the sending date
    QString olaviat;
    QString faras;
    QString aghdam;
    QString mozoh;
    int radif = 0;
    qint64 sanad = 0;
    QString pasokh;      // trimmed; blank while unanswered
    QString status;      // trimmed
    QString pasokh2;     // trimmed
    bool answered() const { return !pasokh.isEmpty(); }
};

// The post the user stands in for: of the posts naming him substitute, the
// first by name; blank when none does.
QString stood_in_for(connection& conn, short company, const QString& user);

// The user's unanswered items, by date and serial.
std::vector<cartable_row> received_items(connection& conn, short company, const QString& user);
// The unanswered items of the post stood in for, by date and serial; pay
// slips never enter. Empty for a blank post.
std::vector<cartable_row> substitute_items(connection& conn, short company, const QString& post);

// The columns the answered (`sent` false) and the sent list read, the
// shown ones first (their captions: history_captions), then those the
// opener reads.
QStringList history_columns(bool sent);
QStringList history_captions(bool sent);
// The answer's voice column of both lists, "صوت پاسخ": no column of the
// row fills it, it stands after the answer's time and is kept hidden.
inline const QString sound_column = QStringLiteral("sound");
inline const QString sound_caption = QStringLiteral("صوت پاسخ");
inline constexpr int sound_position = 8;

// The answered list before its filter: the user's answered or seen items,
// by date and serial.
store::declared_query answered_query(connection& conn, short company, const QString& user);
// The sent list before its filter: every item the user sent, by date and
// serial.
store::declared_query sent_query(connection& conn, short company, const QString& user);

} // namespace kavon::documents
