#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "kit/owners/owner_hooks.h"

namespace kavon {
class connection;
}

namespace kavon::parties {

// A person of the party register as the contact lists give it.
using person_contact = kit::person_contact;

// The persons named by `names` (family, first name and title joined by single
// blanks, trailing blanks ignored) among the persons of `company`: one entry
// per name that matches, in the order of `names`; the first person by code
// wins among namesakes; a name matching nobody adds nothing. The company and
// the names are bound values.
std::vector<person_contact> gather_persons(connection& conn, short company, const QStringList& names);

// Installs gather_persons as the reader of the shell's contact lists;
// called by register_party_forms() and by the tests.
void register_contact_reader();

} // namespace kavon::parties
