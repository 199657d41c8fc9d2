#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

#include "database/store/register_store.h"

class QWidget;

namespace kavon {
class report_rows;
struct print_form_def;
struct report_context;
struct report_layout;
namespace kit {
class book_screen;
}
} // namespace kavon

namespace kavon::assets {

// One printed row of a label sheet: four labels, the first at the left
// edge; the last row of a sheet padded with empty slots.
using label_row = std::array<QString, 4>;

// The labels in the order given, four to a row.
std::vector<label_row> label_sheet_rows(const QStringList& labels);

// The four styles of a sheet: 1 the label, 2 its Code 39 bars, 3 the label
// with the card's name, 4 a framed box with bars and name.
QString label_sheet_form(int style);
report_layout label_sheet_layout(int style);
print_form_def label_sheet_print(int style);
// What a sheet prints in a style: for each slot its text (`labelN`; in the
// styles with bars the label between the start and stop characters, "**"
// for an empty slot), a label Code 39 cannot encode as plain text
// (`labelN_plain`) beside empty bars, and in style 4 the card's name
// (`labelN_name`); the names read in one query.
std::shared_ptr<report_rows> label_sheet_print_rows(const store::login& who, const std::vector<label_row>& sheet,
                                                    int style);

// The asset book's sheet: built from its list in the grid's order when
// `code8` is ticked, emptied when it is cleared.
void build_label_sheet(kit::book_screen& screen, bool ticked);
// The sheet the book holds now.
std::vector<label_row> book_label_sheet(const kit::book_screen& screen);
QWidget* show_label_sheet(const kit::book_screen& screen, int style, const report_context& context);

void register_label_sheets();

} // namespace kavon::assets
