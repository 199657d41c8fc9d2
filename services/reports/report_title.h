#pragma once
#include <QString>

namespace kavon {

class connection;

// The title a company gave a report key, else the key's default title; empty
// while the company keeps no titles.
QString report_title(connection* conn, short company, const QString& report_key);

} // namespace kavon
