#pragma once
#include <QString>
#include <QStringList>

namespace kavon {

// "SERVER.txt": line 1 servers, line 2 fiscal years, line 3 time-out.
struct server_file {
    bool present = false;
    QStringList servers;        // up to five, blanks skipped
    QStringList years;          // only entries of exactly four characters
    QString year_list_line;     // line 2 as read
    QString timeout_text;       // line 3 as read
    // Seconds for connection and commands; 0 keeps the driver's defaults
    // (line empty or not a number). A number is bounded to 1 ..
    // max_timeout_seconds; 0 (no limit) becomes the bound.
    int timeout_seconds() const;
};

// Up to five entries separated by ';': the fifth keeps the rest of the line,
// further ';' included.
QStringList split_five(const QString& line);
server_file parse_server_file(const QString& text);
// Reads at most the first max_server_file_bytes of the file.
server_file read_server_file(const QString& path);
constexpr qint64 max_server_file_bytes = 64 * 1024;

} // namespace kavon
