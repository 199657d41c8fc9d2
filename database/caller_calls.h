#pragma once
#include <QString>

class QIODevice;

namespace kavon {

class connection;

// What a caller-identification import came to: the rows stored, or the
// first refused line (from 1) and why; a refused file stores nothing.
struct caller_import_outcome {
    bool ok = false;
    int rows = 0;
    int line = 0;
    QString error;
};

// Reads the calls a caller-identification device logged, one CSV line per
// call: line, date (yyyy/mm/dd), time (hh:mm or hh:mm:ss), number, IN or
// OUT, length in seconds, note, company. A field may be quoted with double
// quotes (a quote inside doubled). Every field is checked against the width
// and form of its column of `telephone`; all rows are stored in one
// transaction, or none. Empty lines are skipped.
caller_import_outcome import_caller_calls(connection& conn, QIODevice& csv);

} // namespace kavon
