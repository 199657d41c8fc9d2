// The layout of one cardex row: the five columns every cardex layout begins
// with, the row's own columns, the date range at the right and the key in
// the middle. The header's places follow from the print width.
#include "secretariat/book_print/cardex_rows.h"

namespace kavon::secretariat::cardex_print {

QString incoming_marker()
{
    return QStringLiteral("فقط نامه هاي وارده");
}

QString outgoing_marker()
{
    return QStringLiteral("فقط نامه هاي صادره");
}

// Turns one row into a declaration whose columns have no left of their own. book_print_layout thus
// leaves the columns where register_layout packs them, and the header texts are placed here from
// the summed width instead.
book_print_decl cardex_layout(const cardex_row& row)
{
    book_print_decl d;
    d.form = row.form;
    d.title_key = row.title_key;
    d.title = row.title;
    d.marker = row.marker;
    d.detail_height = row.detail_height;
    d.columns = {{QStringLiteral("رديف دفتر"), QStringLiteral("daftar_num"), 800},
                 {QStringLiteral("شماره نامه"), QStringLiteral("nameh_num"), row.number_width},
                 {QStringLiteral("تاريخ نامه"), QStringLiteral("nameh_date"), 1000},
                 {QStringLiteral("پيوست"), QStringLiteral("peavast"), row.enclosure_width}};
    // The row's own columns must be in before the width is taken, because the date and key places
    // below depend on the total.
    d.columns.insert(d.columns.end(), row.columns.begin(), row.columns.end());
    const int width = book_print_width(d.columns);

    // The date range at the right, as typed on the screen.
    const QString from = row.short_date_labels ? QStringLiteral(": از تاريخ") : QStringLiteral(": از تاريخ ثبت");
    const QString to = row.short_date_labels ? QStringLiteral(": تا تاريخ") : QStringLiteral(": تا تاريخ ثبت");
    const int label_width = 1100, date_width = 1200;
    // Text and label together end at the right edge: for a width of 14000 the date starts at 11700
    // and its label fills 12900 to 14000.
    const int date_left = width - label_width - date_width;
    d.texts.push_back(box_header(QStringLiteral("mdate1"), from, date_left, book_first_line, date_width, label_width));
    d.texts.push_back(box_header(QStringLiteral("mdate2"), to, date_left, book_second_line, date_width, label_width));
    // The key in the middle, its code above its name.
    const int key_width = 2600, key_label_width = 1300;
    // Centres the text and its label as one block of 3900, so a width of 14000 puts the key at
    // 7000 - 1950 = 5050.
    const int key_left = width / 2 - (key_width + key_label_width) / 2;
    int top = row.keys_from_second_line ? book_second_line : book_first_line;
    for (const key_field& k : row.keys) {
        screen_text t;
        t.field = k.field;
        t.label = k.label;
        // A named combo takes precedence; without one the key comes from the key list, by column
        // name first and by position if that name is not found.
        t.from = k.combo.isEmpty() ? screen_text::source::key : screen_text::source::combo;
        t.control = k.combo.isEmpty() ? k.column : k.combo;
        t.key_position = k.position;
        t.left = key_left;
        t.top = top;
        t.width = key_width;
        t.label_width = key_label_width;
        d.texts.push_back(t);
        // Every key after the first goes on the second line, so two keys fill both lines. A row
        // that starts on the second line has room for one.
        top = book_second_line;
    }
    return d;
}

// The fixed columns take 7352, so a unit width of 1500 adds 8852 to the print. A caller that
// changes it also moves the dates and the key, which follow from the total.
std::vector<print_column> keyed_incoming(int unit_width)
{
    return {{QStringLiteral("فرستنده"), QStringLiteral("FARAS_name"), 2345},
            {QStringLiteral("گيرنده"), QStringLiteral("name_gir"), 2345},
            {QStringLiteral("واحد گيرنده"), QStringLiteral("vahead_GIR"), unit_width},
            {QStringLiteral("موضوع نامه"), QStringLiteral("mozoh"), 2662}};
}

// The sender's field is a parameter, while the other three columns have fixed fields; the
// receiver's width is the variable part of the total here.
std::vector<print_column> keyed_outgoing(const QString& sender_field, int receiver_width)
{
    return {{QStringLiteral("فرستنده"), sender_field, 2345},
            {QStringLiteral("واحد فرستنده"), QStringLiteral("vahead_FARAS"), 2345},
            {QStringLiteral("گيرنده"), QStringLiteral("GIR_NAME"), receiver_width},
            {QStringLiteral("موضوع نامه"), QStringLiteral("mozoh"), 2662}};
}

// Keeps the order of the rows, one layout for each, and gives an empty list for no rows.
std::vector<book_print_decl> cardex_layouts(const std::vector<cardex_row>& rows)
{
    std::vector<book_print_decl> out;
    for (const cardex_row& row : rows)
        out.push_back(cardex_layout(row));
    return out;
}

} // namespace kavon::secretariat::cardex_print
