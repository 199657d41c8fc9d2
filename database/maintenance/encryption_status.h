#pragma once
#include <QString>

namespace kavon {

class connection;

namespace maintenance {

// Whether the server keeps the year databases encrypted at rest under a
// certificate of its own, and how many year databases are not. The program
// carries no certificate and no key: neither engine has transparent
// encryption, so the status tells the truth (no certificate) and the
// README recommends the operating system's volume encryption for the data
// root and the server's data folder.
struct encryption_status {
    bool certificate = false;
    int unprotected_years = 0;
};

encryption_status read_encryption_status(connection& conn);

// The report of the toolbar's certificate button: its texts joined by two
// line breaks.
QString encryption_report(const encryption_status& status);

} // namespace maintenance
} // namespace kavon
