#pragma once
#include <QByteArray>

namespace kavon {

class connection;

// The layout stamp of a year database: one row naming the program layout
// (its version and the digest of the declarations, conversions and repairs)
// that last left the database current. The login trusts a stamp that names
// this program's layout and skips the catalogue read and the repairs; any
// other stamp, or none, means the full check.
//
// Raise layout_version whenever the code that makes or repairs a database
// changes what it makes while the declaration files stay the same (a
// repair added or changed, a dialect's table statements changed).
constexpr int layout_version = 2;

// Digest of this program's layout: the declaration and conversion files and
// the names of the repairs, with layout_version.
QByteArray layout_digest();

// True when the database's stamp names this program's layout. A database
// without the stamp (made by an older program) or with another program's
// stamp gives false; so does one whose stamp cannot be read.
bool layout_stamped(connection& conn);

// Writes this program's stamp, replacing any other, in one transaction.
void write_layout_stamp(connection& conn);

} // namespace kavon
