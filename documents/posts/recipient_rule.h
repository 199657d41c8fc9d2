#pragma once
#include <QString>
#include <vector>

namespace kavon {
class connection;
}

namespace kavon::documents {

// A post offered as a recipient.
struct recipient_post {
    QString name;
    QString person_add;   // the substitute
};

// The recipient rule every sender applies: the posts of the company in use
// (`active` 0); when the sending user's post has units, only posts whose
// unit is one of them; and only posts whose kind list holds `kind_text` or
// is empty. Ordered by name. An empty `kind_text` skips the kind test.
std::vector<recipient_post> selectable_recipients(connection& conn, short company, const QString& user_name,
                                                  const QString& kind_text);

// Whether `recipient` is among the selectable recipients.
bool may_receive(connection& conn, short company, const QString& user_name, const QString& kind_text,
                 const QString& recipient);

// The units of the user's post (empty when it has none), ordered.
QStringList user_units(connection& conn, short company, const QString& user_name);

// A post's name keys the cartable and the user's personal rows: while the
// name has cartable rows (as recipient or sender), is some post's
// substitute, or owns phone-book entries, notes or personal files, a rename
// is refused with this text.
inline const QString rename_refused_text =
    QStringLiteral(" نام کاربر داراي سابقه ارجاع ميباشد امکان تغيير نام کاربر وجود ندارد ");
bool name_has_cartable_rows(connection& conn, short company, const QString& name);

} // namespace kavon::documents
