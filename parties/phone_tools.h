#pragma once
#include <QByteArray>
#include <QString>
#include <QTime>
#include <optional>
#include <vector>


namespace kavon {
class connection;
struct login_state;
}

namespace kavon::parties {

// A phones-grid line: the number and its place.
struct person_phone {
    QString tel;
    QString mahal;
};

// The maintenance tools of the legal-person screen work only while the
// marker file exists in the data root, and only for an administrator.
bool maintenance_tools_offered(const QString& data_root, const login_state& state);

// "tel.txt": one phone line per text line in the system code page, the
// number, then optionally a tab and the place. nullopt when the file is
// missing or unreadable.
std::optional<std::vector<person_phone>> read_phone_list(const QString& path);

// Deletes a number from the phone lines of every person of the company in
// one transaction with its system-log row; the count of lines removed.
// nullopt (nothing done) for an empty number or a user without the
// administrator right.
std::optional<int> delete_phone_everywhere(connection& conn, const login_state& state, const QString& number);

// The fax-list file's name: "fax_file", the server's Persian date as
// yyyymmdd, "_", the hour, "_", the minute (both without leading zeros),
// ".xml".
QString fax_list_name(const QString& persian_date, const QTime& local);

// The fax-list file: a persisted record set of `subject`, `person_name` and
// `fax` (text of 200), one row per distinct number of the work list
// (trimmed; first come first), subject and name empty.
QByteArray fax_list_bytes(const std::vector<person_phone>& work_list);

// The work list for the outside fax program: the distinct pairs of number
// and place (trimmed; first come first) whose number fewer than two phone
// lines of the company carry.
std::vector<person_phone> winfax_list(connection& conn, short company, const std::vector<person_phone>& work_list);

// "input_fax.txt": one line per pair, the place, a comma and the number,
// each ended by CR LF, in the system code page.
QByteArray winfax_bytes(const std::vector<person_phone>& pairs);

} // namespace kavon::parties
