#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace kavon {
class connection;
}

namespace kavon::gridtools {

// A person of the party register as the contact lists give it.
struct person_contact {
    QString name;      // title, first name and family name, trimmed
    QString e_mail;
    QString fax;       // fax1 followed by fax2
    QString mobile;
    QString serial;
};

// The persons named by `names` (family, first name and title joined by single
// blanks, trailing blanks ignored) among the persons of `company`: one entry
// per name that matches, in the order of `names`; the first person by code
// wins among namesakes; a name matching nobody adds nothing. The company and
// the names are bound values.
std::vector<person_contact> gather_persons(connection& conn, short company, const QStringList& names);

// The SMS list: one mobile number a line for every distinct pair of mobile
// number and name with a number; cp1256, CRLF.
QByteArray sms_list_bytes(const std::vector<person_contact>& persons);
// The e-mail list: the header "Name","E-mail", then name and address for
// every distinct pair with an address, quoted with inner quotes doubled;
// cp1256, CRLF.
QByteArray mail_list_bytes(const std::vector<person_contact>& persons);

// "<computer>_sms.txt" with the computer's name made one safe file-name
// component, and "<user serial>_mail.CSV".
QString sms_list_file_name(const QString& computer);
QString mail_list_file_name(int user_serial);

// Replaces the file as a whole; false when it cannot be written.
bool write_list_file(const QString& path, const QByteArray& bytes);

} // namespace kavon::gridtools
