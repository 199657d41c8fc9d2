#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace kavon {
class connection;
}

namespace kavon::items {

// The code-building settings of a company (`stock_setup`): the digits of
// the class and group numbers, of the serial, and the separator written
// after each classification number (blank: none).
struct code_settings {
    int tabag = 0, band = 0, band1 = 0, band2 = 0;
    int counter = 0;
    QString separator = QStringLiteral("_");
    // Any width set: codes are composed of classification numbers and a
    // serial; none: a plain serial.
    bool composed() const { return tabag + band + band1 + band2 != 0; }
};

// The company's settings; the defaults when it has no `stock_setup` row.
code_settings read_code_settings(connection& conn, short company);

// The part a classification number adds to a composed code: the number as
// stored and the separator when it reads as a number other than 0, else
// nothing.
QString code_part(const QString& list_number, const QString& separator);

// The serial after `highest` (the largest code of the scope, nullopt when
// there is none), left-padded with zeros to `counter` digits and never
// cut. Composed codes count on the last `counter` characters of the
// highest code, plain serials on the whole code; either reads its leading
// digits (none read as 0). Nullopt when the next number does not fit.
std::optional<QString> next_serial(const std::optional<QString>& highest, int counter, bool composed);

// The four classification texts of an item as picked: class, main group,
// sub-group 1, sub-group 2.
using classification = std::array<QString, 4>;

// The code the builder proposes for an item of `picked`: the numbers of the
// picked entries in their base lists (15, 16, 37, 38) and the serial after
// the largest code of the items of exactly that classification; a plain
// serial after the company's largest code when no width is set. Nullopt
// when the next serial cannot be made. Every value is bound.
std::optional<QString> build_code(connection& conn, short company, const code_settings& settings,
                                  const classification& picked);

// The name the name builder composes: class, main group, sub-group 1,
// sub-group 2 (untrimmed) and country, one blank between each.
QString build_name(const classification& picked, const QString& country);

} // namespace kavon::items
