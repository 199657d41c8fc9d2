/*
 * Turns a mask of the five print boxes into a printable item list. The mask picks one line of a
 * fixed table, and the boxes on that line decide which catalogue columns appear. The report
 * builder then gives each column its caption, width and format and hands the result to the common
 * register layout. The catalogue is the shared key: column order, captions and default widths come
 * from it, so a field missing there never prints. The finished layouts are built once and then
 * shared by reference.
 */
#include "items/item_list_layouts.h"

#include <QHash>
#include <type_traits>

#include "services/reports/register_layout.h"

namespace kavon::items {

namespace {

// The field name is the key by which the column groups, the own widths and the final column list
// find an entry. Text columns have an empty format; the number columns carry a thousands pattern.
struct catalogue_entry {
    const char* field;
    const char* caption;
    int width;
    const char* format;
};

// Every column a list can print, in printing order from the right.
const catalogue_entry catalogue[] = {
    {"number", "كد كالا", 1500, ""},
    {"name", "نام كالا", 3653, ""},
    {"unit", "واحد كالا", 1218, ""},
    {"tabag", "طبقه كالا", 1500, ""},
    {"band", "گروه كالا", 1500, ""},
    {"country", "كشور سازنده", 1200, ""},
    {"barcode", "باركد", 1200, ""},
    {"name_latin", "نام لاتين", 2505, ""},
    {"fanni", "مشخصات فني", 2505, ""},
    {"standard", "قيمت استاندارد", 1200, "###,###"},
    {"price", "قيمت فروش", 1200, "###,###"},
    {"min_inv", "حداقل موجودي", 1325, "###,###"},
    {"max_inv", "حد اكثر موجودي", 1482, "###,###"},
    {"limit_inv", "نقطه سفارش", 1200, "###,###"},
    {"order_inv", "ميزان سفارش", 1200, "###,###"},
};

// The column groups the boxes bring.
const QStringList tadorok{QStringLiteral("min_inv"), QStringLiteral("max_inv"), QStringLiteral("limit_inv"),
                          QStringLiteral("order_inv")};
const QStringList latin{QStringLiteral("name_latin"), QStringLiteral("fanni")};
const QStringList prices{QStringLiteral("standard"), QStringLiteral("price")};
const QStringList tabag{QStringLiteral("unit"), QStringLiteral("tabag"), QStringLiteral("band"), QStringLiteral("country")};

// Layout number, boxes, print width, centred: the table of the 32 lists.
struct layout_line {
    int number;
    int boxes;
    int print_width;
    bool centred;
};
// Each mask from 0 to 31 stands here exactly once, which is what lets any set of ticks find its
// layout. Keep the lines in number order: index 0 has to be layout 1, and the fallback of
// item_list_layout_for takes the first line.
const layout_line lines[] = {
    {1, 0, 7440, true},
    {2, box_tadorok | box_latin | box_barcode | box_price | box_tabag, 24300, false},
    {3, box_tadorok, 12270, false},
    {4, box_latin, 12030, false},
    {5, box_barcode, 9520, false},
    {6, box_price, 9420, false},
    {7, box_tabag, 11310, false},
    {8, box_tadorok | box_latin, 16605, false},
    {9, box_tadorok | box_barcode, 13500, false},
    {10, box_tadorok | box_price, 14670, true},
    {11, box_tadorok | box_tabag, 16680, true},
    {12, box_latin | box_barcode, 13230, true},
    {13, box_latin | box_price, 14445, true},
    {14, box_latin | box_tabag, 16275, true},
    {15, box_barcode | box_price, 10650, true},
    {16, box_barcode | box_tabag, 12535, false},
    {17, box_price | box_tabag, 13680, false},
    {18, box_tadorok | box_latin | box_barcode, 18540, false},
    {19, box_tadorok | box_latin | box_price, 19695, false},
    {20, box_tadorok | box_latin | box_tabag, 21525, false},
    {21, box_tadorok | box_barcode | box_price, 15870, false},
    {22, box_tadorok | box_barcode | box_tabag, 17700, true},
    {23, box_latin | box_barcode | box_price, 15660, false},
    {24, box_latin | box_barcode | box_tabag, 17445, false},
    {25, box_latin | box_price | box_tabag, 18660, false},
    {26, box_barcode | box_price | box_tabag, 14865, false},
    {27, box_tadorok | box_latin | box_barcode | box_price, 20925, false},
    {28, box_tadorok | box_latin | box_barcode | box_tabag, 22740, false},
    {29, box_tadorok | box_barcode | box_price | box_tabag, 20160, false},
    {30, box_tadorok | box_latin | box_price | box_tabag, 23955, false},
    {31, box_latin | box_barcode | box_price | box_tabag, 19875, false},
    {32, box_tadorok | box_price | box_tabag, 18945, false},
};

// The columns the boxes bring, in catalogue order. Without the class
// group the country stands where the unit would, except in the lists of no
// box and of the stock levels alone, which print the unit.
QStringList columns_of(int boxes)
{
    QStringList wanted;
    if (boxes & box_tabag)
        wanted += tabag;
    else if (boxes == 0 || boxes == box_tadorok)
        wanted << QStringLiteral("unit");
    else
        wanted << QStringLiteral("country");
    if (boxes & box_barcode)
        wanted << QStringLiteral("barcode");
    if (boxes & box_latin)
        wanted += latin;
    if (boxes & box_price)
        wanted += prices;
    if (boxes & box_tadorok)
        wanted += tadorok;
    // Walking the catalogue fixes the printing order, whatever order the groups were gathered in.
    // Mask 12 (barcode and price) gives country, barcode, standard, price.
    QStringList out;
    for (const catalogue_entry& e : catalogue)
        if (wanted.contains(QLatin1String(e.field)))
            out << QString::fromLatin1(e.field);
    return out;
}

// Columns a few layouts draw at a width of their own.
int own_width(int layout, const QString& field)
{
    static const QHash<QString, int> widths{
        {QStringLiteral("1:number"), 1641}, {QStringLiteral("1:unit"), 1341},     {QStringLiteral("2:name"), 2807},
        {QStringLiteral("5:name"), 4900},   {QStringLiteral("8:number"), 1359},   {QStringLiteral("8:name"), 3371},
        {QStringLiteral("8:name_latin"), 2364}, {QStringLiteral("8:fanni"), 2369}, {QStringLiteral("11:number"), 1782},
        {QStringLiteral("11:unit"), 1369},  {QStringLiteral("11:tabag"), 1369},   {QStringLiteral("11:band"), 1369}};
    // Zero means no width of its own. Layout 8 with field name makes the key 8:name and gives
    // 3371; 9:name is not listed and gives 0.
    return widths.value(QStringLiteral("%1:%2").arg(layout).arg(field), 0);
}

// The declaration the register layout's generator takes.
template <typename F>
struct second_parameter;
// Reads the declaration type off the signature of register_layout, so the type need not be named
// here. It matches a plain function of two parameters; for other signatures the primary template
// has no definition and the build stops. Const and reference are stripped because item_list_report
// needs a local object it can fill.
template <typename R, typename A, typename B>
struct second_parameter<R (*)(A, B)> {
    using type = std::remove_cvref_t<B>;
};
using register_declaration = second_parameter<decltype(&register_layout)>::type;

} // namespace

const std::vector<item_list_layout>& item_list_layouts()
{
    // Built at the first call and kept until the program ends, so references into it stay valid.
    static const std::vector<item_list_layout> all = [] {
        std::vector<item_list_layout> out;
        // The bars flag is an exact match on mask 12. Barcode and price with one more box ticked
        // print the barcode as text.
        for (const layout_line& l : lines)
            out.push_back({l.number, l.boxes, columns_of(l.boxes), l.print_width, l.centred,
                           l.boxes == (box_barcode | box_price)});
        return out;
    }();
    return all;
}

const item_list_layout& item_list_layout_for(int boxes)
{
    // Bits above the five boxes are dropped: 44 is 32 + 8 + 4, and 44 & 31 is 12, which finds
    // layout 15.
    for (const item_list_layout& l : item_list_layouts())
        if (l.boxes == (boxes & 31))
            return l;
    // Not reached while the table covers all 32 masks, but the function must return a valid
    // reference.
    return item_list_layouts().front();
}

QString item_list_form_name(int number) { return QStringLiteral("STOCK_PART%1_REP").arg(number); }

std::vector<item_list_column> item_list_columns(const item_list_layout& layout)
{
    std::vector<item_list_column> out;
    // Code and name belong to every list without a box asking for them, so they are not in
    // layout.columns and are added here.
    QStringList fields{QStringLiteral("number"), QStringLiteral("name")};
    fields += layout.columns;
    for (const catalogue_entry& e : catalogue) {
        const QString field = QString::fromLatin1(e.field);
        if (!fields.contains(field))
            continue;
        item_list_column c{field, QString::fromUtf8(e.caption), e.width, QString::fromLatin1(e.format)};
        // A zero counts as false and leaves the catalogue width. In layout 1 code, name and unit
        // come out at 1641, 3653 and 1341, together 6635 of its 7440.
        if (const int w = own_width(layout.number, field))
            c.width = w;
        // Differs from the catalogue caption in the letter kaf alone.
        if (layout.number == 1 && field == QLatin1String("unit"))
            c.caption = QStringLiteral("واحد کالا");
        out.push_back(c);
    }
    return out;
}

report_layout item_list_report(const item_list_layout& layout)
{
    // The common register layout, declared for this list.
    register_declaration decl;
    decl.title = QStringLiteral("ليست كالاها");
    for (const item_list_column& c : item_list_columns(layout)) {
        register_column col;
        col.caption = c.caption;
        col.field = c.field;
        col.width = c.width;
        col.format = c.format;
        decl.columns.push_back(col);
    }
    decl.print_width = layout.print_width;
    decl.detail_height = layout.number == 1 ? 480 : layout.number == 8 ? 780 : 350;
    // The comment: a wide field right of the fiscal year.
    const int comment_left = 600 + 1280 + 120;
    // The width is what remains right of 2000, less 150: 5290 for layout 1 with its 7440. The
    // floor of 1500 takes over only below a print width of 3650.
    decl.header_fields.push_back({QStringLiteral("Text1"), comment_left, layout.number == 1 ? 1791 : 1755,
                                  std::max(layout.print_width - comment_left - 150, 1500),
                                  layout.number == 1 ? 600 : 630, text_align::right});
    decl.page_totals = decl.report_totals = false;
    report_layout out = register_layout(item_list_form_name(layout.number), decl);
    // The control is fetched under its field name before it gets the new one. If the band or the
    // control is not found, the layout is returned unchanged.
    if (layout.barcode_bars)
        if (report_band* detail = out.band(band_kind::detail))
            if (report_control* bars = detail->control(QStringLiteral("barcode"))) {
                bars->kind = control_kind::barcode;
                bars->name = QStringLiteral("Barcode1");
                bars->border = 0;
            }
    return out;
}

print_form_def item_list_print_form(const item_list_layout& layout)
{
    print_form_def def;
    def.name = item_list_form_name(layout.number);
    // Captured by value, so the form may outlive the reference passed in. Each call builds the
    // report anew.
    def.layout = [layout] { return item_list_report(layout); };
    return def;
}

} // namespace kavon::items
