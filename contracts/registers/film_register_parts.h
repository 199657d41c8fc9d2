#pragma once
#include <QString>
#include <QStringList>

#include "contracts/registers/film_registers.h"
#include "kit/search/search_panel.h"

class QTableWidget;

// What the film registers' declarations share; each register's own file
// declares its table's fields, checks and search over these.
namespace kavon::contracts::film_parts {

struct register_names {
    QString table;
    QString caption;
    QString log_phrase;
};
const register_names& names_of(film_register which);

// The register: its table keyed by the typed serial within the company,
// `columns` read and owned, the right, the delete that closes the gap and
// the log rows of the contracts' activity log.
store::register_decl base_register(film_register which, QStringList columns);
// The screen: caption, serial box `mserial`, entry / search / list tabs,
// the delete question, the right.
record::record_screen_declaration base_screen(film_register which);

// A box of one line over its column, the box named `m` + column.
kit::field_decl text(const QString& column, const QString& caption, int longest = 100);
// A masked date box over its column.
kit::field_decl date(const QString& column, const QString& caption);
// The serial box.
kit::field_decl serial_box();

// The search tab's serial bounds `mserial1` .. `mserial2` with "تا", under `caption`.
kit::filter_decl serial_bounds(const QString& caption = QStringLiteral("كد سريال"));
// The column ends with the text typed (% and _ stay wildcards).
kit::filter_decl ends_with(const QString& box, const QString& caption, const QString& column);
kit::filter_decl holds(const QString& box, const QString& caption, const QString& column);
kit::filter_decl dates(const QString& box, const QString& to_box, const QString& copy_button, const QString& caption,
                       const QString& column);

// Every line of `lines` takes the leading number of its `columns`.
void lines_to_numbers(store::declared_record& record, const QString& lines, const QStringList& columns);

// The films of the company's film contracts, one row per contract whose
// film is named: number, film name, date, subject, by number; with
// `column` and `typed`, those whose `column` (number or film_name) holds
// the text typed, a page of them.
std::vector<QStringList> contract_films(const QString& column = {}, const QString& typed = {});
// The films register's films with their first producer, by film name; the
// same narrowing by `column` (film_name or tahiyeh).
std::vector<QStringList> register_films(const QString& column = {}, const QString& typed = {});
// The first box offers `rows` under `first_headings`; the second box the
// same rows with their first two texts swapped, under `second_headings`.
void pick_pair(kit::field_decl& first, const QStringList& first_headings, kit::field_decl& second,
               const QStringList& second_headings, kit::list_rows rows);

// The contract box `mgharar` and the film box `mfilm` of a register that
// names a film by its contract, both picking from contract_films().
std::pair<kit::field_decl, kit::field_decl> contract_film_boxes();

// The first column of the rows `read` reads, trimmed; nothing when the
// read fails (the failure is reported).
QStringList first_texts(const std::function<routines::record_set()>& read);

// The texts of a base list (74 sales places, 75 broadcast ranges, 73
// sections), trimmed, by text.
QStringList base_list_texts(int list);

// Two look-up boxes of one pick: picking a row in either fills both, and a
// typed text must be the one picked (or the record's own).
struct pair_pick {
    QString first;        // its box: the row's first text
    QString second;       // its box
    int second_column;    // the row's text the second box takes
};
std::optional<pair_pick> pair_of(film_register which);

// The festival names of the register's festivals holding `typed`, a page
// of them, by name (a foreign name stored twice is offered twice).
QStringList festival_names(bool domestic, const QString& typed);

// The archive's items grid `SSDBGrid1`: one fixed row per item, from the
// right its caption, its delivered mark and its note; filled from and read
// into the record's slot columns (tahvil i, attach i).
QTableWidget* archive_items_grid(QWidget* parent);
void show_archive_items(QTableWidget& grid, const kit::field_row& row);
void read_archive_items(const QTableWidget& grid, kit::field_row& row);

// Each register's own declarations.
store::register_decl films_register();
record::record_screen_declaration films_screen();
store::register_decl deliveries_register();
record::record_screen_declaration deliveries_screen();
store::register_decl festivals_out_register();
record::record_screen_declaration festivals_out_screen();
store::register_decl festivals_in_register();
record::record_screen_declaration festivals_in_screen();
store::register_decl entries_register(bool domestic);
record::record_screen_declaration entries_screen(bool domestic);
store::register_decl archive_register();
record::record_screen_declaration archive_screen();
store::register_decl sales_register(bool centre);
record::record_screen_declaration sales_screen(bool centre);

} // namespace kavon::contracts::film_parts
