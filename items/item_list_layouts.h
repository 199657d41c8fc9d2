#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "services/reports/print_form.h"
#include "services/reports/report_layout.h"

namespace kavon::items {

// The five print boxes of the item list tab, as bits of a mask.
enum print_box : int { box_tadorok = 1, box_latin = 2, box_barcode = 4, box_price = 8, box_tabag = 16 };

// One of the 32 item-list layouts: the boxes that choose it, its columns
// after the row number, code and name (in catalogue order), its print
// width and whether its window stands centred. Layout 15 draws the barcode
// as Code 39 bars instead of its text.
struct item_list_layout {
    int number = 0;
    int boxes = 0;
    QStringList columns;
    int print_width = 0;
    bool centred = false;
    bool barcode_bars = false;
};

// The 32 layouts, by number (index 0 is layout 1).
const std::vector<item_list_layout>& item_list_layouts();
// The layout the ticked boxes choose; every mask has exactly one.
const item_list_layout& item_list_layout_for(int boxes);
// "STOCK_PART7_REP"; its layout file is "stock_part7_rep.rpx".
QString item_list_form_name(int number);

// One printed column: the item column, caption, width and format.
struct item_list_column {
    QString field;
    QString caption;
    int width = 0;
    QString format;
};
// The columns a layout prints after the row number, right to left.
std::vector<item_list_column> item_list_columns(const item_list_layout& layout);

// The built-in layout: company lines, the title "ليست كالاها", logo, year,
// print time and the comment field `Text1` over the column captions; one
// numbered row per item.
report_layout item_list_report(const item_list_layout& layout);
print_form_def item_list_print_form(const item_list_layout& layout);

} // namespace kavon::items
