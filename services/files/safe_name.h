#pragma once
#include <QString>

namespace kavon {

// Makes any text typed by a user or read from the database a single safe
// file-name component: no path separator, no NUL or control character, no
// "..", no leading '-' or '.', never empty, and at most `max_bytes` bytes of
// UTF-8 (cut on a character boundary) so that a suffix still fits.
QString safe_file_name_component(const QString& text, int max_bytes = 200);

} // namespace kavon
