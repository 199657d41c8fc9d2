#pragma once
#include <QByteArray>
#include <QString>

namespace kavon {

class db_error;

// The fixed Persian message of an unexpected error: the apology, the error
// number, then the source and the description on lines of their own.
QString error_message_text(long number, const QString& source, const QString& description);

// "Error.txt" as written: byte-order mark FF FE, then UTF-16LE text of three
// lines (number, source, description), each ended by CR LF.
QByteArray error_file_bytes(long number, const QString& source, const QString& description);
// Replaces the file as a whole; false with the system's reason when it
// cannot be written (the previous report then stays as it was).
bool write_error_file(const QString& path, long number, const QString& source, const QString& description,
                      QString* error = nullptr);

// The one error reporter every error path ends in: ends the busy pointer,
// writes "Error.txt" in the data root (it holds the last error only) and
// shows the message. An unwritable file never keeps the message from the
// user.
void report_error(long number, const QString& source, const QString& description);
// A lost server connection is told in plain words of its own.
void report_error(const db_error& error);
QString connection_lost_message();

// Makes report_error the reporter of database errors; called at start-up.
void install_error_reporter();

} // namespace kavon
