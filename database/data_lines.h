#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace kavon {

// Walks the lines of a tab-separated data file compiled into the program
// (schema, rights, menus): CR LF or LF line ends, empty lines and lines
// starting with '#' skipped. Fields keep their blanks, since captions end in
// blanks on purpose. `line_number` counts from 1 for error messages.
void for_each_data_line(const QString& text,
                        const std::function<void(int line_number, const QStringList& fields)>& visit);

} // namespace kavon
