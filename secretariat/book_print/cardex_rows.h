#pragma once
// One cardex layout as a row of a table: its title, its marker (incoming or
// outgoing letters), the key's texts in the header and the columns after the
// five every cardex layout begins with. The automation's and the
// secretariat's cardex tables are lists of these rows.
#include "secretariat/book_print/book_print.h"

namespace kavon::secretariat::cardex_print {

// A key text of the header: the field, its label and where the screen holds
// it (a column of the key list, else the action combo).
struct key_field {
    QString field, label;
    QString column;       // the key list's column; empty with `combo`
    int position = 0;     // the column's place when the key list does not name it
    QString combo{};
};

struct cardex_row {
    QString form, title_key, title, marker;
    std::vector<key_field> keys;        // from the top: code above name
    std::vector<print_column> columns;  // after "پيوست"
    int number_width = 1600, enclosure_width = 1600;
    bool short_date_labels = false;     // ": از تاريخ" instead of ": از تاريخ ثبت"
    bool keys_from_second_line = false; // a single key beside the "to" date
    int detail_height = 350;
};

QString incoming_marker();
QString outgoing_marker();

book_print_decl cardex_layout(const cardex_row& row);
// The layouts of a table's rows, in their order.
std::vector<book_print_decl> cardex_layouts(const std::vector<cardex_row>& rows);

// The party columns of the layouts keyed by a code (project, centre,
// contract, work file), by the state they print.
std::vector<print_column> keyed_incoming(int unit_width);
std::vector<print_column> keyed_outgoing(const QString& sender_field, int receiver_width = 2345);

} // namespace kavon::secretariat::cardex_print
