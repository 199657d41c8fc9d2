#pragma once
#include <QString>
#include <vector>

namespace kavon {

class connection;

// One row of a company's report titles: the report key, its default title,
// the title the user chose (empty: the default applies) and the heading of
// the module the report belongs to.
struct report_title_row {
    QString key;
    QString default_title;
    QString user_title;
    QString heading;
    bool operator==(const report_title_row&) const = default;
};

// The built-in catalogue of default titles, in the order the titles screen
// lists them (516 rows; two keys occur twice, as they always have).
const std::vector<report_title_row>& title_catalogue();

// The title a company gave a report key, else the key's default title; empty
// when the company keeps no row for the key. Keys match without regard to
// case or surrounding blanks.
QString report_title(connection* conn, short company, const QString& report_key);

// Whether the company keeps any title row (the print button opens the
// titles screen when it does not).
bool has_report_titles(connection& conn, short company);

// The company's rows in the screen's order.
std::vector<report_title_row> load_report_titles(connection& conn, short company);

// Replaces the company's rows by `rows` in one transaction, numbered from 0
// in the given order; texts trimmed, the default title cut to the column's
// 50 characters. Throws db_error and leaves the stored rows as they were
// when any row cannot be stored.
void save_report_titles(connection& conn, short company, const std::vector<report_title_row>& rows);

} // namespace kavon
