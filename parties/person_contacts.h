#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace kavon {
class connection;
}

namespace kavon::parties {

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

} // namespace kavon::parties
