/*
 * Builds the print forms of the two person cards: column lists, a description sheet, a phone sheet
 * and address labels. The column lists start as measured rows in a constant table, become
 * person_list values once, and then pass through an outline to register_layout, after which a few
 * fixed corrections are applied to the finished layout. The description and phone sheets take the
 * same road but have their columns put at explicit positions, while the labels are drawn control
 * by control. Corrections find bands by kind and controls by name or position, so they depend on
 * how register_layout names and orders them. The phone sheet's data is prepared separately, by
 * joining the card's rows with phone lines read from the database. Apart from the constant tables
 * and the lists built from them, nothing is kept between calls.
 */
#include "parties/person_lists.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QStandardItemModel>
#include <algorithm>

#include "database/store/declared_query.h"
#include "services/reports/report_rows.h"

namespace kavon::parties {

namespace {

const QString natural_title = QStringLiteral("ليست اشخاص حقيقي");
// The persons' table, whose declared columns the lists lay out whole.
const QString person_table = QStringLiteral("file_person");
const QString legal_title = QStringLiteral("ليست اشخاص حقوقي");

// The optional columns a list may print: field, caption, alignment of the
// value. `e_mial` is the e-mail column under that caption, as some lists
// head it.
enum class optional_field { tabag, shoghol, faliat, bakhsh, artabat, city, ostan, post_code, address, e_mail, e_mial, internet };
// The strings stay plain char pointers until optional_column converts them: captions as UTF-8,
// because they hold Persian text, and field names as Latin-1.
struct optional_entry {
    const char* field;
    const char* caption;
    text_align align;
};
// Indexed by the numeric value of optional_field, so the entries must stand in the enum's order
// and match it in number. An entry added or moved in one place alone would give the columns after
// it the wrong field and caption. The two e-mail entries share one field and differ in caption.
const optional_entry optional_catalogue[] = {
    {"tabag", "طبقه", text_align::right},       {"shoghol", "شغل", text_align::right},
    {"faliat", "فعاليت", text_align::right},    {"bakhsh", "بخش", text_align::right},
    {"artabat", "ارتباط", text_align::right},   {"city", "شهر", text_align::right},
    {"ostan", "استان", text_align::right},      {"post_code", "كد پستي", text_align::left},
    {"address", "آدرس", text_align::right},     {"e_mail", "e_mail", text_align::left},
    {"e_mail", "e_mial", text_align::left},     {"internet", "اينترنت", text_align::left},
};

// The width belongs to the list and not to the field, since lists give the same field different
// room: address is 3000 wide in natural list 2 and 5578 in natural list 4.
struct optional_width {
    optional_field field;
    int width;
};

// One list as written down: its card and number, print width, cell
// height, Text1's left and width, base widths (row number first), the
// optional columns right to left and the left edge.
struct list_row {
    // Selects the card the row belongs to, and with it the number of base widths expected and the
    // source of the header centre.
    bool natural;
    // Runs from 1 to 16 within a card. It goes into the form name and, for legal persons, indexes
    // legal_header_centres after subtracting one.
    int number;
    int print_width, cell_height, text1_left, text1_width;
    // Five widths for a natural person (row number, code, title, name, surname) and four for a
    // legal one, which has a single name column. base_columns reads them with at(), so a row that
    // is too short throws instead of shifting the columns.
    std::vector<int> base;
    std::vector<optional_width> optional;
    // Rows that leave out the last initializer keep 150; list 15 of both cards gives 200.
    int left_edge = 150;
};

constexpr bool real = true;     // the natural-person card, FILE_real
constexpr bool unreal = false;  // the legal-person card, FILE_unreal
using enum optional_field;

// The 32 column lists of the two cards.
const list_row list_table[] = {
    {real, 1, 7470, 350, 2565, 4695, {436, 945, 824, 1923, 2942}, {}},
    {real, 2, 22380, 500, 2565, 17235, {436, 945, 824, 1923, 2942},
     {{tabag, 1500}, {shoghol, 1490}, {artabat, 1500}, {city, 1500}, {ostan, 1500}, {post_code, 1500},
      {address, 3000}, {e_mial, 1500}, {internet, 1500}}},
    {real, 3, 10350, 500, 2580, 6810, {436, 945, 824, 1923, 2942}, {{e_mail, 1500}, {internet, 1515}}},
    {real, 4, 14400, 350, 3795, 6810, {436, 945, 824, 1923, 2942}, {{post_code, 1500}, {address, 5578}}},
    {real, 5, 10350, 350, 2580, 6810, {436, 945, 824, 1923, 2942}, {{city, 1500}, {ostan, 1515}}},
    {real, 6, 16380, 350, 6555, 9630, {436, 945, 824, 1923, 3060}, {{shoghol, 2942}, {tabag, 2942}, {artabat, 2942}}},
    {real, 7, 16350, 500, 2940, 10470, {436, 945, 824, 1923, 2942},
     {{post_code, 1500}, {address, 4470}, {e_mail, 1500}, {internet, 1515}}},
    {real, 8, 13350, 500, 3120, 7095, {436, 945, 824, 1923, 2942},
     {{city, 1500}, {ostan, 1515}, {e_mail, 1500}, {internet, 1515}}},
    {real, 9, 16320, 500, 2865, 12390, {436, 945, 824, 1923, 2942},
     {{city, 1500}, {ostan, 1500}, {post_code, 1500}, {address, 4350}}},
    {real, 10, 15090, 500, 2835, 9420, {436, 945, 824, 1800, 3264},
     {{tabag, 1500}, {shoghol, 1500}, {artabat, 1515}, {e_mail, 1500}, {internet, 1515}}},
    {real, 11, 16350, 350, 2955, 10440, {436, 945, 824, 1923, 2942},
     {{tabag, 1500}, {shoghol, 1500}, {artabat, 1500}, {post_code, 1500}, {address, 3000}}},
    {real, 12, 14865, 350, 2895, 9060, {436, 945, 824, 1923, 2942},
     {{tabag, 1500}, {shoghol, 1500}, {artabat, 1500}, {city, 1500}, {ostan, 1515}}},
    {real, 13, 17865, 500, 3195, 11460, {436, 945, 824, 1923, 2942},
     {{city, 1500}, {ostan, 1500}, {post_code, 1500}, {address, 3000}, {e_mial, 1500}, {internet, 1500}}},
    {real, 14, 19425, 500, 3135, 13140, {436, 945, 824, 1923, 2942},
     {{tabag, 1500}, {shoghol, 1500}, {artabat, 1505}, {post_code, 1545}, {address, 3000}, {e_mial, 1500},
      {internet, 1500}}},
    {real, 15, 19425, 350, 3495, 12435, {436, 945, 824, 1923, 2942},
     {{tabag, 1500}, {shoghol, 1490}, {artabat, 1500}, {city, 1500}, {ostan, 1500}, {post_code, 1500}, {address, 3000}}, 200},
    {real, 16, 17955, 500, 3105, 11730, {436, 945, 844, 1930, 2952},
     {{tabag, 1510}, {shoghol, 1520}, {artabat, 1510}, {city, 1510}, {ostan, 1500}, {e_mial, 1500}, {internet, 1500}}},
    {unreal, 1, 7500, 350, 2565, 4695, {436, 945, 824, 5010}, {}},
    {unreal, 2, 22290, 500, 2520, 17235, {436, 945, 824, 3264},
     {{tabag, 1500}, {faliat, 1500}, {bakhsh, 1500}, {artabat, 1500}, {city, 1500}, {ostan, 1500}, {post_code, 1500},
      {address, 2990}, {e_mial, 1500}, {internet, 1500}}},
    {unreal, 3, 8745, 500, 2460, 5685, {436, 945, 824, 3264}, {{e_mail, 1500}, {internet, 1515}}},
    {unreal, 4, 13050, 350, 2910, 7215, {436, 945, 824, 3535}, {{post_code, 1500}, {address, 5568}}},
    {unreal, 5, 8985, 350, 2520, 6105, {436, 945, 824, 3535}, {{city, 1500}, {ostan, 1515}}},
    {unreal, 6, 15825, 350, 7320, 8361, {436, 945, 824, 3285},
     {{tabag, 2500}, {faliat, 2500}, {bakhsh, 2500}, {artabat, 2500}}},
    {unreal, 7, 14730, 500, 3960, 6810, {436, 945, 824, 3254},
     {{post_code, 1500}, {address, 4503}, {e_mail, 1500}, {internet, 1515}}},
    {unreal, 8, 11745, 500, 2805, 6810, {436, 945, 824, 3254},
     {{city, 1500}, {ostan, 1515}, {e_mail, 1500}, {internet, 1515}}},
    {unreal, 9, 14550, 500, 3870, 6810, {436, 945, 824, 3264},
     {{city, 1500}, {ostan, 1500}, {post_code, 1500}, {address, 4362}}},
    {unreal, 10, 14745, 500, 3960, 6810, {436, 945, 824, 3234},
     {{tabag, 1500}, {faliat, 1500}, {bakhsh, 1500}, {artabat, 1515}, {e_mail, 1500}, {internet, 1515}}},
    {unreal, 11, 16350, 350, 4770, 6810, {436, 945, 824, 3374},
     {{tabag, 1500}, {faliat, 1500}, {bakhsh, 1500}, {artabat, 1500}, {post_code, 1500}, {address, 3000}}},
    {unreal, 12, 14865, 350, 4020, 6810, {436, 945, 824, 3354},
     {{tabag, 1500}, {faliat, 1500}, {bakhsh, 1500}, {artabat, 1500}, {city, 1500}, {ostan, 1515}}},
    {unreal, 13, 16245, 500, 2475, 12075, {436, 945, 824, 3264},
     {{city, 1500}, {ostan, 1500}, {post_code, 1500}, {address, 3000}, {e_mial, 1500}, {internet, 1500}}},
    {unreal, 14, 19425, 500, 3345, 12720, {436, 945, 824, 3374},
     {{tabag, 1500}, {faliat, 1500}, {bakhsh, 1500}, {artabat, 1505}, {post_code, 1545}, {address, 2990},
      {e_mial, 1500}, {internet, 1500}}},
    {unreal, 15, 19425, 350, 3495, 12435, {436, 945, 824, 3364},
     {{tabag, 1500}, {faliat, 1500}, {bakhsh, 1500}, {artabat, 1500}, {city, 1500}, {ostan, 1500}, {post_code, 1500},
      {address, 3000}}, 200},
    {unreal, 16, 17865, 500, 3105, 11730, {436, 945, 844, 3264},
     {{tabag, 1510}, {faliat, 1500}, {bakhsh, 1520}, {artabat, 1510}, {city, 1510}, {ostan, 1500}, {e_mial, 1500},
      {internet, 1500}}},
};

// Where the company lines and the title of the legal-person lists stand
// centred, by list number; the natural-person lists centre them on the
// print width, but for list 1.
const int legal_header_centres[16] = {4447, 11137, 4897, 6525, 4762, 7912, 7357, 6217,
                                      7267, 7372, 8167, 7432, 8122, 9712, 9712, 8977};
// The middle of list 1's print width would be 7470 / 2 = 3735, so this value sets the header 712
// further right, on the same centre as legal list 1.
constexpr int real1_header_centre = 4447;

// Resolves a table entry to a printable column by using the enum value as the catalogue index:
// {post_code, 1500} becomes the field post_code with its caption, width 1500 and left alignment.
register_column optional_column(const optional_width& o)
{
    const optional_entry& e = optional_catalogue[int(o.field)];
    return {QString::fromUtf8(e.caption), QString::fromLatin1(e.field), o.width, e.align};
}

// Turns a table row into the public form, resolving what depends on the card or the catalogue, so
// that later steps need neither table.
person_list make_list(const list_row& row)
{
    person_list l;
    l.natural = row.natural;
    l.number = row.number;
    l.print_width = row.print_width;
    l.cell_height = row.cell_height;
    l.text1_left = row.text1_left;
    l.text1_width = row.text1_width;
    l.left_edge = row.left_edge;
    l.base_widths = row.base;
    // Zero tells centre_header_on to leave the header where register_layout put it; that holds for
    // natural lists 2 to 16. Legal list 4 reads index 3 and gets 6525.
    l.header_centre = row.natural ? (row.number == 1 ? real1_header_centre : 0) : legal_header_centres[row.number - 1];
    for (const optional_width& o : row.optional)
        l.optional.push_back(optional_column(o));
    return l;
}

// The base columns after the row number: code, title, then the name(s).
std::vector<register_column> base_columns(bool natural, const std::vector<int>& widths)
{
    // The code is stored left-aligned; the report's preparation centres it.
    std::vector<register_column> c{{QStringLiteral("سريال"), QStringLiteral("serial"), widths.at(1), text_align::left},
                                   {QStringLiteral("عنوان"), QStringLiteral("laghab"), widths.at(2)}};
    // The field family serves both cards: it is the surname of a natural person, beside name, and
    // the whole name of a legal person, captioned accordingly.
    if (natural) {
        c.push_back({QStringLiteral("نام"), QStringLiteral("name"), widths.at(3)});
        c.push_back({QStringLiteral("نام خانوادگي"), QStringLiteral("family"), widths.at(4)});
    } else {
        c.push_back({QStringLiteral("نام"), QStringLiteral("family"), widths.at(3)});
    }
    return c;
}

// The lists differ in where this box stands and how wide it is; its top, height and right
// alignment are common to them.
header_field text1(int left, int width)
{
    return {QStringLiteral("Text1"), left, 1755, width, 630, text_align::right};
}

// A column of a model by its name (as the report rows name it), case ignored.
int column_of(const QAbstractItemModel& model, const QString& name)
{
    // Columns are the outer loop and roles the inner one, so the leftmost column that matches
    // under any of the three roles wins, even if a later column matches by its column_name_role.
    for (int c = 0; c < model.columnCount(); ++c)
        for (const int role : {int(column_name_role), int(Qt::UserRole), int(Qt::DisplayRole)})
            if (model.headerData(c, Qt::Horizontal, role).toString().compare(name, Qt::CaseInsensitive) == 0)
                return c;
    // Callers must be ready for -1 when the model has no such column; phone_list_rows turns it
    // into an empty text.
    return -1;
}

// The company lines and the title stand centred on `centre`; with
// `footer_too`, the page number and count as well.
void centre_header_on(report_layout& l, int centre, bool footer_too)
{
    // A centre of zero means that the list has no centre of its own, so neither header nor footer
    // moves.
    if (centre <= 0)
        return;
    // A missing band or label is passed over. The left is worked out from the control's present
    // width, so any change of width has to come before this call.
    if (report_band* header = l.band(band_kind::page_header))
        for (const char* name : {"company_name1", "company_name2", "company_name3", "Label11"})
            if (report_control* c = header->control(QLatin1String(name)))
                c->left = centre - c->width / 2;
    report_band* footer = footer_too ? l.band(band_kind::page_footer) : nullptr;
    if (!footer || footer->controls.empty())
        return;
    // The footer controls move as one block, keeping the distances between them. With controls
    // spanning 100 to 500 and 700 to 900, lo is 100 and hi is 900, the middle is 500, and a centre
    // of 4447 shifts both by 3947.
    int lo = footer->controls.front().left, hi = lo;
    for (const report_control& c : footer->controls) {
        lo = std::min(lo, c.left);
        hi = std::max(hi, c.left + c.width);
    }
    const int shift = centre - (lo + hi) / 2;
    for (report_control& c : footer->controls)
        c.left += shift;
}

// The columns at the Lefts given, right to left, the row number first:
// their caption cells and their detail cells.
// The columns stand where the sheet places them, as wide as it declares
// them (row number first): a figure or code wider prints smaller, a text
// longer runs onto more lines.
void place_columns(report_layout& l, const std::vector<int>& lefts, const register_outline& decl)
{
    // The layout must have both a page header and a detail band, as register_layout is expected to
    // give it, because both are used below without a test.
    report_band* header = l.band(band_kind::page_header);
    report_band* detail = l.band(band_kind::detail);
    // The row number is not among decl.columns, so its width is put in front. This makes index 0
    // the row number in the widths, as it is in the lefts.
    std::vector<int> widths{decl.row_number_width};
    for (const register_column& c : decl.columns)
        widths.push_back(c.width);
    for (std::size_t i = 0; i < lefts.size(); ++i) {
        // Captions are found by name, counted from 1 with the row number as caption1, while the
        // detail cells are found by position. Both rely on the column order of the outline from
        // which the layout was made.
        report_control* cap = header->control(QStringLiteral("caption%1").arg(i + 1));
        if (cap)
            cap->left = lefts[i];
        if (i < detail->controls.size())
            detail->controls[i].left = lefts[i];
        // A left without a matching width still moves its cell but keeps the width register_layout
        // gave.
        if (i < widths.size() && i < detail->controls.size()) {
            detail->controls[i].width = widths[i];
            if (cap)
                cap->width = widths[i];
        }
    }
}

// Takes left before top, then the width; the height is fixed at 345, the same as value_control
// uses, so a label and its value line up on one row.
report_control label_control(const QString& name, const QString& text, int left, int top, int width)
{
    report_control c = placed_text(control_kind::label, name, text, left, top, width, 345);
    c.font.size = 12;
    return c;
}

// The field name serves as the control's name and as its data source.
report_control value_control(const QString& field, int left, int top, int width, text_align align)
{
    report_control c = placed_text(control_kind::field, field, {}, left, top, width, 345, align);
    c.data_field = field;
    c.font.size = 8.5;
    c.border = border_all;
    // What the card holds: a longer value than the label has room for
    // prints smaller, whole.
    register_outline card;
    // An outline with nothing but the table set is enough for held_type to look up what the field
    // can hold in the persons' table.
    card.table = person_table;
    register_column column;
    column.field = field;
    c.holds = held_type(card, column);
    c.fit_width = true;
    return c;
}

// One address label per person in a framed box: "گيرنده" and the name on
// the first line, "آدرس" and the address on the second; no header, footer
// or row number.
report_layout label_sheet(bool natural)
{
    // The sheet is assembled by hand because it has no columns for register_layout to arrange. The
    // frame ends at 75 + 1020 = 1095, inside the detail height of 1125, so one record takes one
    // box.
    report_layout l;
    l.name = person_sheet_form_name(natural, person_sheet::labels);
    l.print_width = 5625;
    report_band header = band_of(band_kind::page_header, QStringLiteral("PageHeader"));
    report_band detail = band_of(band_kind::detail, QStringLiteral("Detail"), 1125);
    report_control frame;
    frame.kind = control_kind::box;
    frame.name = QStringLiteral("Shape1");
    frame.left = 60;
    frame.top = 75;
    frame.width = 5475;
    frame.height = 1020;
    detail.controls.push_back(frame);
    detail.controls.push_back(label_control(QStringLiteral("Label1"), QStringLiteral("گيرنده"), 4560, 200, 867));
    // The values end left of the label at 4560. For natural persons the surname runs from 150 to
    // 2622 and the name from 2680 to 4491; for legal persons the name ends at 3660 and the title
    // runs from 3677 to 4501.
    if (natural) {
        detail.controls.push_back(value_control(QStringLiteral("name"), 2680, 200, 1811, text_align::right));
        detail.controls.push_back(value_control(QStringLiteral("family"), 150, 200, 2472, text_align::right));
    } else {
        detail.controls.push_back(value_control(QStringLiteral("laghab"), 3677, 200, 824, text_align::center));
        detail.controls.push_back(value_control(QStringLiteral("family"), 150, 200, 3510, text_align::center));
    }
    detail.controls.push_back(label_control(QStringLiteral("Label2"), QStringLiteral("آدرس"), 4560, 625, 867));
    detail.controls.push_back(value_control(QStringLiteral("address"), 150, 625, 4345, text_align::right));
    // An address longer than its line runs onto more, the label growing.
    detail.controls.back().word_wrap = true;
    report_band footer = band_of(band_kind::page_footer, QStringLiteral("PageFooter"));
    // The bands are copied into the layout here, so controls added to the local variables after
    // this line would not be printed.
    l.bands = {header, detail, footer};
    return l;
}

} // namespace

// Both vectors are built on the first call and live until the program ends, so the returned
// reference stays valid. Index 0 is list 1 because the filter keeps the table's order, which means
// that the rows of a card must stay sorted by number.
const std::vector<person_list>& person_lists(bool natural)
{
    static const auto lists_of = [](bool card) {
        std::vector<person_list> v;
        for (const list_row& r : list_table)
            if (r.natural == card)
                v.push_back(make_list(r));
        return v;
    };
    static const std::vector<person_list> naturals = lists_of(true), legals = lists_of(false);
    return natural ? naturals : legals;
}

// The number is put into the name as given, without a range check.
QString person_list_form_name(bool natural, int number)
{
    return (natural ? QStringLiteral("file_real%1_REP") : QStringLiteral("file_unreal%1_REP")).arg(number);
}

// One field stands for each group, since the lists print a group's fields together: e_mail brings
// internet, post_code brings address, city brings ostan, and tabag brings the remaining fields of
// its card. Natural list 13 therefore gives memail, post, city. The result has this fixed order,
// whatever the order of the columns.
QStringList person_list_boxes(const person_list& list)
{
    QStringList boxes;
    auto has = [&list](const char* field) {
        for (const register_column& c : list.optional)
            if (c.field == QLatin1String(field))
                return true;
        return false;
    };
    // Catches the columns headed e_mial too, because both catalogue entries carry the field
    // e_mail.
    if (has("e_mail"))
        boxes << QStringLiteral("memail");
    if (has("post_code"))
        boxes << QStringLiteral("post");
    if (has("city"))
        boxes << QStringLiteral("city");
    if (has("tabag"))
        boxes << QStringLiteral("tabag");
    return boxes;
}

register_outline person_list_outline(const person_list& list)
{
    // The first base width goes to the row number and the others to columns, followed by the
    // optional ones. Natural list 5 thus gets four base columns and two optional ones, seven
    // printed cells with the row number.
    register_outline decl;
    decl.title = list.natural ? natural_title : legal_title;
    decl.row_number_width = list.base_widths.at(0);
    decl.columns = base_columns(list.natural, list.base_widths);
    decl.columns.insert(decl.columns.end(), list.optional.begin(), list.optional.end());
    decl.print_width = list.print_width;
    decl.left_edge = list.left_edge;
    decl.detail_height = list.cell_height;
    decl.header_fields = {text1(list.text1_left, list.text1_width)};
    decl.table = person_table;
    return decl;
}

report_layout person_list_layout(const person_list& list)
{
    report_layout l = register_layout(person_list_form_name(list.natural, list.number), person_list_outline(list));
    // The band heights of these lists have no place in person_list, so they are set on the
    // finished layout.
    if (list.natural && (list.number == 3 || list.number == 5))
        l.band(band_kind::page_header)->height = 2700;
    if (list.natural && list.number == 3)
        l.band(band_kind::page_footer)->height = 330;
    if (!list.natural && list.number == 4) {
        // This list's company lines and title are a little narrower.
        report_band* header = l.band(band_kind::page_header);
        for (const char* name : {"company_name1", "company_name2", "company_name3"})
            header->control(QLatin1String(name))->width = 5880;
        header->control(QStringLiteral("Label11"))->width = 2760;
    }
    // Must follow the narrowing above, because the lefts come from the widths: in legal list 4 a
    // company line of 5880 centred on 6525 starts at 3585, and the title of 2760 at 5145. Only the
    // legal lists move their footer along.
    centre_header_on(l, list.header_centre, !list.natural);
    return l;
}

print_form_def person_list_print_form(const person_list& list)
{
    print_form_def def;
    def.name = person_list_form_name(list.natural, list.number);
    // The list is captured by value, so the form can build its layout later even if the caller's
    // person_list is gone by then.
    def.layout = [list] { return person_list_layout(list); };
    return def;
}

QString person_sheet_form_name(bool natural, person_sheet sheet)
{
    const QString kind = natural ? QStringLiteral("file_real") : QStringLiteral("file_unreal");
    switch (sheet) {
    case person_sheet::description:
        return kind + QStringLiteral("_desc_REP");
    case person_sheet::phones:
        return kind + QStringLiteral("_tel_REP");
    case person_sheet::labels:
        // Labels leave the switch and take the return below it, which also gives the function a
        // result on every path.
        break;
    }
    return kind + QStringLiteral("_label_REP");
}

report_layout person_sheet_layout(bool natural, person_sheet sheet)
{
    const QString name = person_sheet_form_name(natural, sheet);
    // The label sheet returns before any outline is made, so the rest deals with the description
    // and phone sheets.
    if (sheet == person_sheet::labels)
        return label_sheet(natural);
    register_outline decl;
    decl.title = natural ? natural_title : legal_title;
    decl.left_edge = 150;
    decl.table = person_table;
    if (sheet == person_sheet::description) {
        // The name column holds the surname alone, on both cards.
        decl.columns = {{QStringLiteral("سريال"), QStringLiteral("serial"), 945, text_align::center},
                        {QStringLiteral("عنوان"), QStringLiteral("laghab"), 824, text_align::center},
                        {QStringLiteral("نام"), QStringLiteral("family"), 3264},
                        {QStringLiteral("توضيحات"), QStringLiteral("attach"), 8880}};
        decl.print_width = 14730;
        decl.detail_height = 600;
        decl.header_fields = {text1(3960, 6810)};
        report_layout l = register_layout(name, decl);
        l.band(band_kind::detail)->height = 555;   // the cells stand 600 high in it
        // Five lefts for the row number and four columns, from right to left. The code starts at
        // 13139 and, being 945 wide, ends at 14084, where the row number begins; the description
        // runs from 150 to 9030, just short of the name at 9040.
        place_columns(l, {14084, 13139, 12305, 9040, 150}, decl);
        centre_header_on(l, 7267, false);
        return l;
    }
    // These field names must agree with phone_list_columns, since fax and tel are composed by
    // phone_list_rows. The legal sheet has no name column, although the model still carries one.
    decl.columns = {{QStringLiteral("سريال"), QStringLiteral("serial"), 945, text_align::center},
                    {QStringLiteral("عنوان"), QStringLiteral("laghab"), 824, text_align::center}};
    if (natural) {
        decl.columns.push_back({QStringLiteral("نام"), QStringLiteral("name"), 1923});
        decl.columns.push_back({QStringLiteral("نام خانوادگي"), QStringLiteral("family"), 2942});
    } else {
        decl.columns.push_back({QStringLiteral("نام"), QStringLiteral("family"), 3264});
    }
    decl.columns.push_back({QStringLiteral("موبايل مستقيم"), QStringLiteral("mobile"), 1500});
    decl.columns.push_back({QStringLiteral("فاكس مستقيم"), QStringLiteral("fax"), 1500});
    decl.columns.push_back({QStringLiteral("تلفن"), QStringLiteral("tel"), 5850});
    decl.print_width = natural ? 16320 : 14550;
    decl.detail_height = 500;
    decl.header_fields = {natural ? text1(2865, 12390) : text1(3870, 6810)};
    report_layout l = register_layout(name, decl);
    // The number of lefts follows the columns chosen above: eight for natural persons, seven for
    // legal ones, the row number included. A column added to the outline needs its left here as
    // well.
    if (natural)
        place_columns(l, {15704, 14759, 13925, 11992, 9040, 7530, 6020, 150}, decl);
    else
        place_columns(l, {14084, 13139, 12305, 9040, 7530, 6020, 150}, decl);
    centre_header_on(l, natural ? 8092 : 7267, false);
    return l;
}

print_form_def person_sheet_print_form(bool natural, person_sheet sheet)
{
    print_form_def def;
    def.name = person_sheet_form_name(natural, sheet);
    // Both arguments are copied into the closure, and the layout is built when the form asks for
    // it.
    def.layout = [natural, sheet] { return person_sheet_layout(natural, sheet); };
    // A label sheet has no title to head its preview window with.
    if (sheet == person_sheet::labels)
        def.tag = natural ? QStringLiteral("ليبل اشخاص حقيقي") : QStringLiteral("ليبل اشخاص حقوقي");
    return def;
}

std::vector<QStringList> phone_list_rows(const QAbstractItemModel& rows, const report_context& context)
{
    const int count = rows.rowCount();
    // A column number of -1 gives an empty text, so a card without one of the fields still yields
    // rows of full length.
    auto text = [&rows](int r, int c) { return c < 0 ? QString() : rows.index(r, c).data().toString(); };
    const int serial = column_of(rows, QStringLiteral("serial"));
    const int fax1 = column_of(rows, QStringLiteral("fax1"));
    const int fax2 = column_of(rows, QStringLiteral("fax2"));
    const int fax3 = column_of(rows, QStringLiteral("fax3"));
    std::vector<QStringList> out;
    out.reserve(count);
    // Maps a trimmed code to the row numbers that carry it. A person who appears in several rows
    // gets the phone lines in each of them.
    QHash<QString, std::vector<int>> rows_of;
    for (int r = 0; r < count; ++r) {
        QStringList row;
        for (const QString& name : {QStringLiteral("serial"), QStringLiteral("laghab"), QStringLiteral("name"),
                                    QStringLiteral("family"), QStringLiteral("mobile")})
            row << text(r, column_of(rows, name));
        // Both separators stand whatever numbers are empty.
        row << text(r, fax1) + QStringLiteral(" - ") + text(r, fax2) + QStringLiteral(" , ") + text(r, fax3);
        // Keeps the place of the tel cell, index 6, which the query below fills; a person without
        // phone lines keeps it empty.
        row << QString();
        out.push_back(row);
        // The row number serves later as an index into out, which works because one row is pushed
        // for each model row, in order.
        rows_of[text(r, serial).trimmed()].push_back(r);
    }
    // Without a connection the rows are still returned, complete but for the phone lines.
    if (!context.conn || rows_of.isEmpty())
        return out;
    // Each person's phone lines as "label=number" in the order they were
    // entered, one pair from the next parted by " ، ".
    const QStringList codes = rows_of.keys();
    constexpr qsizetype chunk = 500;
    // Splits the codes so that the IN list stays at 500 values or fewer: 1200 codes make three
    // queries, of 500, 500 and 200.
    for (qsizetype start = 0; start < codes.size(); start += chunk) {
        QVariantList part;
        for (qsizetype i = start; i < std::min(codes.size(), start + chunk); ++i)
            part << codes[i];
        const routines::record_set lines = store::declared_query(*context.conn, QStringLiteral("file_person_tel"))
                                               .select({QStringLiteral("serial"), QStringLiteral("mahal"),
                                                        QStringLiteral("tel")})
                                               .equal(QStringLiteral("company"), context.company)
                                               .in_list(QStringLiteral("serial"), part)
                                               .order_by(QStringLiteral("serial"))
                                               .order_by(QStringLiteral("radif"))
                                               .rows();
        // The indexes follow the select order: serial, mahal, tel. The code read is trimmed like
        // the keys, so padding on either side does not prevent a match, and a code with no entry
        // gives an empty list.
        for (const QVariantList& l : lines.rows())
            for (const int r : rows_of.value(l[0].toString().trimmed())) {
                QString& cell = out[r][6];
                // The cell is empty only before the first pair, since a pair contains at least the
                // equals sign. The separator therefore stands between pairs and not at the ends,
                // as in "a=1 ، b=2".
                if (!cell.isEmpty())
                    cell += QStringLiteral(" ، ");
                cell += l[1].toString() + u'=' + l[2].toString();
            }
    }
    return out;
}

std::unique_ptr<QStandardItemModel> phone_list_model(const QAbstractItemModel& rows, const report_context& context)
{
    // The model is created with its columns in place, because QStandardItemModel refuses header
    // data for a section that does not exist. This also names the columns when there are no rows.
    auto phones = std::make_unique<QStandardItemModel>(0, int(phone_list_columns.size()));
    for (int c = 0; c < phone_list_columns.size(); ++c)
        phones->setHeaderData(c, Qt::Horizontal, phone_list_columns[c], column_name_role);
    for (const QStringList& row : phone_list_rows(rows, context)) {
        QList<QStandardItem*> items;
        for (const QString& v : row)
            items << new QStandardItem(v);
        // The model takes ownership of the items here, and the caller owns the model through the
        // returned pointer.
        phones->appendRow(items);
    }
    return phones;
}

} // namespace kavon::parties
