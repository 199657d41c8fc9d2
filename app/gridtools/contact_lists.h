#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "kit/owners/owner_hooks.h"

namespace kavon::gridtools {

using kit::person_contact;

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

// Replaces the file as a whole through the program's one file writer;
// false with the system's reason in `error` when it cannot be written, the
// old file then kept byte for byte.
bool write_list_file(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace kavon::gridtools
