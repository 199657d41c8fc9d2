/*
 * Turns a designed size, font or control name, together with the user's zoom, into the value a
 * control is to be given. The functions compute and return; no widget is touched here, and the
 * only state kept between calls is constant tables. Sizes run through the factor functions and a
 * common rounding step, while fonts and colours are picked from tables by zoom or by name. The
 * rules for lists are gathered per column from several name tests that add to one another. The end
 * of the file derives the name under which a grid's layout is stored.
 */
#include "services/ui/zoom_rules.h"

#include <QDir>
#include <cmath>

#include "services/files/safe_name.h"
#include "services/ui/look.h"

namespace kavon {
namespace zoom {

// The zoom is a step, not a free percentage: 0 is the designed size and four enlargements follow.
// Another value, such as 30, makes the size factors fall back to 1.0 instead of scaling by it.
bool is_valid(int zoom_percent)
{
    return zoom_percent == 0 || zoom_percent == 12 || zoom_percent == 25
        || zoom_percent == 50 || zoom_percent == 75;
}

// Steps down 75, 50, 25, 12 and then stays: 12, 0 and unknown values come back unchanged. The loop
// in zoom_to_fit ends on that unchanged value, so a step that led back up would keep it running.
int smaller_zoom(int zoom_percent)
{
    switch (zoom_percent) {
    case 75: return 50;
    case 50: return 25;
    case 25: return 12;
    default: return zoom_percent;
    }
}

double factor(int zoom_percent)
{
    return is_valid(zoom_percent) ? (100.0 + zoom_percent) / 100.0 : 1.0;
}

// Forms grow a little less in height than in width: 25 gives 1.23 beside a width factor of 1.25,
// and 75 gives 1.73 beside 1.75. Step 12 stands apart because the formula would give 1.10 for it,
// not 1.11.
double form_height_factor(int zoom_percent)
{
    if (!is_valid(zoom_percent) || zoom_percent == 0)
        return 1.0;
    if (zoom_percent == 12)
        return 1.11;
    return (zoom_percent + 98.0) / 100.0;
}

// Only step 12 differs from the form's height factor: a button then grows by the full 1.12 while
// its form grows by 1.11.
double button_height_factor(int zoom_percent)
{
    if (zoom_percent == 12)
        return 1.12;
    return form_height_factor(zoom_percent);
}

int scaled(double designed, double factor)
{
    // Rounds to the nearest pixel, halves away from zero: 10 at 1.25 is 12.5 and becomes 13, and
    // -10 becomes -13. A plain cast would cut both towards zero.
    return static_cast<int>(std::lround(designed * factor));
}

QRect scaled_rect(const QRect& designed, int zoom_percent)
{
    const double f = factor(zoom_percent);
    // Position and size are rounded separately, so a far edge can land a pixel away from where
    // scaling that edge would put it. With x 1 and width 1 at zoom 50, both become 2 and the edge
    // falls at 4, while the designed edge 2 scales to 3.
    return QRect(scaled(designed.x(), f), scaled(designed.y(), f),
                 scaled(designed.width(), f), scaled(designed.height(), f));
}

QSize scaled_form_size(const QSize& designed, int zoom_percent)
{
    // Width and height take different factors, so the proportions shift slightly: 400 x 300 at
    // zoom 50 becomes 600 x 444, not 600 x 450.
    return QSize(scaled(designed.width(), factor(zoom_percent)),
                 scaled(designed.height(), form_height_factor(zoom_percent)));
}

QRect scaled_button_rect(const QRect& designed, int zoom_percent)
{
    const double f = factor(zoom_percent);
    // Only the height departs from scaled_rect. A button 30 high at zoom 25 becomes 37 (36.9
    // rounded), where scaled_rect would make it 38 (37.5 rounded).
    return QRect(scaled(designed.x(), f), scaled(designed.y(), f),
                 scaled(designed.width(), f),
                 scaled(designed.height(), button_height_factor(zoom_percent)));
}

// Expects the form's size before enlarging; half of the coming growth in width is taken off the
// left. On a screen 1000 wide, a form of 400 at zoom 50 starts at 300 - 100 = 200, and once 600
// wide it has 200 free on both sides. The growth in height is not counted in the top.
QPoint dialog_position(const QRect& screen, const QSize& form, int zoom_percent, double top_share)
{
    const int zoom = is_valid(zoom_percent) ? zoom_percent : 0;
    const double left = (screen.width() - form.width()) / 2.0 - form.width() * zoom / 200.0;
    const double top = (screen.height() - form.height()) * top_share;
    // The screen's own origin is added last, so the result also holds on a monitor that does not
    // start at 0,0. The top is kept from rising above the screen; the left may go negative when
    // the enlarged form is wider than the screen.
    return QPoint(screen.x() + static_cast<int>(std::lround(left)),
                  screen.y() + static_cast<int>(std::lround(std::max(0.0, top))));
}

double general_font_size(double designed, int zoom_percent, bool is_check_or_option)
{
    // Check boxes and option buttons get a fixed size here whatever they were designed with; other
    // controls go up one from their own. Steps 12 and 25 change neither.
    if (zoom_percent == 50)
        return is_check_or_option ? 8 : designed + 1;
    if (zoom_percent == 75)
        return is_check_or_option ? 9 : designed + 1;
    return designed;
}

double tree_font_size(double designed, int zoom_percent)
{
    return zoom_percent == 75 ? designed + 1 : designed;
}

double button_font_size(double designed, int zoom_percent)
{
    return (zoom_percent == 50 || zoom_percent == 75) ? designed + 1 : designed;
}

label_font label_font_for(double designed, bool designed_bold, int zoom_percent, bool window_coloured)
{
    // A window-coloured label keeps its designed weight up to zoom 50. The others lose it at 25
    // and 50: a bold 8 label at 25 becomes a plain 9, while a window-coloured one stays a bold 8.
    // At 75 both kinds are bold.
    if (window_coloured) {
        if (zoom_percent == 50)
            return {designed + 1, designed_bold};
        if (zoom_percent == 75)
            return {designed + 1, true};
        return {designed, designed_bold};
    }
    switch (zoom_percent) {
    case 25: return {9, false};
    case 50: return {designed + 1, false};
    case 75: return {designed + 1, true};
    default: return {designed, designed_bold};
    }
}

grid_fonts grid_fonts_for(int zoom_percent)
{
    // Outside the four enlarged steps the numbers are all 0, which is no usable font size, so a
    // caller has to test for it before applying them.
    switch (zoom_percent) {
    case 12: return {8, false, 8, twips(330)};
    case 25: return {9, false, 8, twips(360)};
    case 50: return {8, false, 8, twips(400)};
    case 75: return {8, true, 8, twips(400)};
    default: return {0, false, 0, 0};
    }
}

double last_column_extra(int zoom_percent, int column_count)
{
    // A lone column gets a smaller extra than the last of several, except at step 12, where the
    // count makes no difference.
    const bool one = column_count == 1;
    switch (zoom_percent) {
    case 12: return twips_f(50);
    case 25: return twips_f(one ? 80 : 100);
    case 50: return twips_f(one ? 150 : 180);
    case 75: return twips_f(one ? 200 : 280);
    default: return 0;
    }
}

QColor grid_odd_row_colour(const QString& grid_name, int column_count)
{
    // This test comes before the names: a grid of one or two columns gets this colour whatever it
    // is called.
    if (column_count < 3)
        return QColor(220, 255, 217);
    const QString name = grid_name.toUpper();
    // Rows with fewer than six names are filled up with null pointers, which the loop below skips.
    // The names must be in capitals, since the grid's name is raised to capitals before comparing.
    static const struct { const char* names[6]; QColor colour; } table[] = {
        {{"SSDBGRID1", "SSDBGRID5", "SSDBGRID9", "SSDBGRID10", "SSDBGRID11", "SSDBGRID15"}, QColor(240, 240, 224)},
        {{"SSDBGRID2", "SSDBGRID6", "SSDBGRID12"}, QColor(255, 240, 240)},
        {{"SSDBGRID3", "SSDBGRID7", "SSDBGRID13"}, QColor(227, 255, 254)},
        {{"SSDBGRID4", "SSDBGRID14"}, QColor(255, 254, 217)},
        {{"SSDBGRID8"}, QColor(220, 255, 217)},
    };
    for (const auto& row : table)
        for (const char* candidate : row.names)
            if (candidate && name == QLatin1String(candidate))
                return row.colour;
    return QColor();   // invalid: keep the grid's own alternate colour
}

// Returns what to add to the first column so that the columns fill the grid, or 0 when they
// already do.
int fit_first_column_change(int grid_width, int columns_total, bool record_selectors)
{
    if (record_selectors) {
        const int room = grid_width - twips(600);
        return columns_total < room ? room - columns_total : 0;
    }
    const double room = grid_width - twips_f(300);
    // The columns may exceed the room by a little and still be adjusted, so the change can be
    // negative: columns wider than the room by twips_f(40) are narrowed by about twips_f(30).
    if (columns_total - twips_f(50) < room)
        return static_cast<int>(std::lround(room - columns_total + twips_f(10)));
    return 0;
}

namespace {

// Compares exactly, case included. Callers that want to ignore case pass the name in capitals
// along with candidates in capitals.
bool one_of(const QString& name, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (name == QLatin1String(n))
            return true;
    return false;
}

// `base` followed by nothing or by one of `suffixes`.
bool base_with(const QString& name, const char* base, std::initializer_list<const char*> suffixes)
{
    // The rest must equal a suffix as a whole: with base "mfind" and suffixes 1 and 2, "mfind" and
    // "mfind2" match, but "mfind12" and "mfinder" do not.
    if (!name.startsWith(QLatin1String(base)))
        return false;
    const QStringView rest = QStringView(name).mid(int(qstrlen(base)));
    if (rest.isEmpty())
        return true;
    for (const char* s : suffixes)
        if (rest == QLatin1String(s))
            return true;
    return false;
}

} // namespace

button_look button_look_for(const QString& name, const QString& caption, int designed_style,
                            int designed_bevel, int zoom_percent, int width, int height)
{
    // The blocks below run in order and a later one overwrites what an earlier one set, so moving
    // one can change the look of a button that matches several.
    button_look look;
    if (designed_style == 2)
        look.bevel_width = zoom_percent == 75 ? 4 : zoom_percent == 12 ? designed_bevel : 3;
    else
        look.bevel_width = 2;
    look.style = 2;

    if (base_with(name, "image_nameh", {"1", "2", "3", "4", "5", "6", "7", "8", "9"})) {
        look.style = 4;
        look.bevel_width = 1;
    }
    for (const char* base : {"mfind", "mview", "mscanner", "mclear", "mzoom", "mprint"})
        if (base_with(name, base, {"1", "2"})) {
            look.bevel_width = 0;
            look.background = Qt::white;
        }
    for (const char* base : {"picture_save", "picture_delete", "picture_pre", "picture_next"})
        if (base_with(name, base, {"1", "2", "3"})) {
            look.bevel_width = 0;
            look.background = Qt::white;
        }
    if (name == QLatin1String("help")) {
        if (zoom_percent == 12)
            look.extra_height = twips(25);
        look.transparent = true;
        look.background = QColor(192, 192, 192);
    }
    if (caption == QStringLiteral("تا")) {
        look.background = QColor(64, 64, 64);
        look.text = Qt::white;
    }
    for (const char* base : {"m_first", "m_pre", "m_next", "m_last", "m_delete", "m_cancel", "m_update",
                             "m_append", "m_exit"})
        if (base_with(name, base, {"1"})) {
            look.bevel_width = 0;
            look.background = colours::button_face();
        }
    // Has to stay after the loop above, which sets this button's bevel to 0. The bevel returns
    // only when both width and height exceed the limits for the zoom; steps 0 and 12 have no entry
    // and stay at 0.
    if (name == QLatin1String("m_update")) {
        const struct { int zoom, width, height; } large[] = {{25, 765, 755}, {50, 920, 900}, {75, 1075, 1060}};
        for (const auto& l : large)
            if (l.zoom == zoom_percent && width > twips(l.width) && height > twips(l.height))
                look.bevel_width = 2;
    }
    return look;
}

double tab_height_factor(int zoom_percent)
{
    return zoom_percent == 50 ? 1.25 : zoom_percent == 75 ? 4.0 / 3.0 : 1.0;
}

double tab_font_size(double designed, int zoom_percent)
{
    // Steps 50 and 75 give fixed sizes that ignore the designed one, unlike the button and tree
    // fonts, which go up by one.
    return zoom_percent == 50 ? 8 : zoom_percent == 75 ? 9 : designed;
}

QColor tab_background(const QString& tab_name)
{
    if (tab_name == QLatin1String("SSTab1"))
        return QColor(224, 224, 224);
    if (tab_name == QLatin1String("SSTab2"))
        return colours::button_face();
    // An invalid colour stands for a tab with no rule of its own.
    return QColor();
}

bool wants_two_header_lines(const QString& form_name, const QString& grid_name)
{
    if (grid_name.toUpper() != QLatin1String("SSDBGRID1"))
        return false;
    // The form's name is lowered before the lookup, so an entry with a capital letter would never
    // match.
    static const QStringList letter_forms{
        QStringLiteral("kavon_auto_nameh_in"), QStringLiteral("kavon_auto_nameh_out"),
        QStringLiteral("kavon_auto_nameh_internal"), QStringLiteral("kavon_auto_baygan"),
        QStringLiteral("kavon_auto_car"), QStringLiteral("kavon_auto_fax"), QStringLiteral("kavon_auto_email"),
        QStringLiteral("kavon_auto_payam"), QStringLiteral("kavon_auto_nameh")};
    return !letter_forms.contains(form_name.toLower());
}

list_fonts combo_fonts_for(int zoom_percent, bool data_bound)
{
    switch (zoom_percent) {
    // Only at this step does data binding matter: an unbound combo gets 0 for the third value, a
    // bound one 8.
    case 25: return {8, true, data_bound ? 8.0 : 0.0, twips(330)};
    case 50: return {9, true, 9, twips(400)};
    case 75: return {9, true, 9, twips(450)};
    default: return {0, false, 0, twips(330)};
    }
}

list_fonts drop_down_fonts_for(int zoom_percent)
{
    // The values equal those of a data-bound combo at the same zoom.
    switch (zoom_percent) {
    case 25: return {8, true, 8, twips(330)};
    case 50: return {9, true, 9, twips(400)};
    case 75: return {9, true, 9, twips(450)};
    default: return {0, false, 0, twips(330)};
    }
}

double combo_column_factor(int zoom_percent)
{
    if (!is_valid(zoom_percent) || zoom_percent == 0 || zoom_percent == 25)
        return 1.0;
    // Columns grow less than the form: 50 gives 1.25 and 75 gives 1.5, while 12 gives 0.87,
    // narrower than designed. Step 25 would come to 1.0 here as well.
    return (zoom_percent + 75.0) / 100.0;
}

QString with_filter_hint(const QString& caption)
{
    // A 9 anywhere in the caption counts as the hint being there already, so a second call does
    // not add it twice.
    if (caption.contains(QLatin1Char('9')))
        return caption;
    return QStringLiteral(" ( f9 key for Filtering ) ") + caption;
}

namespace {

// Finds the column's rule or appends an empty one, so separate blocks can each set a part of the
// same rule. Use the returned reference at once: a later call may append and move the elements.
column_rule& rule_of(list_rules& rules, int column)
{
    for (column_rule& r : rules.columns)
        if (r.column == column)
            return r;
    rules.columns.push_back(column_rule{column});
    return rules.columns.back();
}

} // namespace

list_rules combo_rules_for(const QString& name, const QStringList& fields, const QList<bool>& hidden,
                           const QStringList& captions)
{
    // The tests below are not exclusive; a name can match several and collects the settings of
    // each. "mah" with one column, for instance, is filled by the first two name tests and centred
    // by the second.
    list_rules rules;
    const int columns = int(fields.size());
    const QString upper = name.toUpper();
    auto centre = [&](int c) { rule_of(rules, c).centred = true; };
    auto fill = [&](int c) { rule_of(rules, c).fill = true; };

    // Any combo: a lone column, or the one shown of two, takes its width.
    if (columns == 1)
        fill(0);
    else if (columns == 2 && hidden.size() == 2 && hidden[0] != hidden[1])
        fill(hidden[0] ? 1 : 0);

    if (one_of(name, {"mtabag", "mgroup", "MIN_OUT", "MIN_OUT1", "mstation", "mah", "mah1", "mah2", "min_out1"})) {
        if (columns == 1)
            fill(0);
        if (name == QLatin1String("mtabag") || name == QLatin1String("mgroup")) {
            rules.header_caption = name == QLatin1String("mtabag") ? QStringLiteral("طبقه کالا")
                                                                   : QStringLiteral("گروه کالا");
            centre(0);
        }
    }
    if (one_of(name, {"mmah", "mah", "mah1", "mah2", "mmah1", "mmah2"})) {
        fill(0);
        centre(0);
    }
    if (name == QLatin1String("list_carbar"))
        fill(1);
    // Both spellings are listed because the name is compared with its case; a mixed spelling gets
    // no rule here.
    if (one_of(name, {"mno_dollar", "mNO_DOLLAR"})) {
        centre(0);
        fill(0);
    }
    if (one_of(name, {"part_mix_list", "part_mix_list1", "part_mix_list2"})) {
        centre(0);
        // The first column is given a fixed width and the second takes what is left.
        rule_of(rules, 0).width = twips(600);
        fill(1);
    }
    if (one_of(name, {"stock_list", "stock_list1", "stock_pert_list", "stock_pert_list1"})
        || one_of(upper, {"BANK_LIST", "BANK_LIST1", "BANK_LIST2"})) {
        centre(0);
        if (columns == 2)
            fill(1);
    }
    if (one_of(upper, {"CENTER_LIST", "CENTER_LIST1", "CENTER_LIST2"})
        || one_of(name, {"projeh_list", "projeh_list1"})) {
        centre(0);
        fill(1);
    }
    if (one_of(name, {"person_list", "person_list1", "person_list2", "person_list3"})) {
        // The name normally stands in the second column, but in the third when the second field
        // holds NO_PERSON.
        const int name_column = columns > 1 && fields[1].toUpper() == QLatin1String("NO_PERSON") ? 2 : 1;
        // The range test keeps the hint off a column the list lacks. A column without a caption
        // reads as an empty text and so does get the hint.
        if (name_column < columns && !captions.value(name_column).contains(QLatin1Char('9')))
            rule_of(rules, name_column).filter_hint = true;
        centre(0);
        if (columns == 3)
            fill(2);
    }
    if (one_of(name, {"person_sale_list", "person_sale_list1", "person_sale_list2", "person_sale_list3",
                      "person_sale_list4", "person_sale_list21", "person_sale_list31", "person_sale_list41",
                      "person_list_sale", "person_list_sale1"})) {
        centre(0);
        if (columns == 3)
            fill(2);
    }
    for (const char* base : {"moein_list", "taf_list"})
        if (base_with(name, base, {"1", "2", "3"}))
            centre(0);
    if (name == QLatin1String("stock_code"))
        rules.text_centred = true;
    if (one_of(name, {"part_list", "part_list1", "part_mavad_list"})) {
        if (columns > 1 && !captions.value(1).contains(QLatin1Char('9')))
            rule_of(rules, 1).filter_hint = true;
        rules.added.push_back({2, QStringLiteral("unit"), QStringLiteral("واحد کالا"), twips(1500)});
    }
    if (one_of(upper, {"MGHARAR", "MGHARAR1", "GHARAR_LIST", "GHARAR_LIST1"})) {
        rules.added.push_back({0, QStringLiteral("payman"), QStringLiteral("پيمان"), twips(2000)});
        centre(3);
    }
    // A rule for a column the list does not have is left out.
    std::erase_if(rules.columns, [&](const column_rule& r) {
        // Runs last because added columns count too: a rule for column 3 stays on a list of three
        // fields with one added, and goes on a list of two. Likewise fill(1) on a list of a single
        // column leaves no rule behind.
        return r.column >= columns + int(rules.added.size());
    });
    return rules;
}

list_rules drop_down_rules_for(const QString& name, const QStringList& fields, const QList<bool>& hidden)
{
    // No clean-up of missing columns follows here as it does for combos, so each block makes sure
    // of its column before it asks for a rule.
    list_rules rules;
    const int columns = int(fields.size());
    const QString upper = name.toUpper();
    for (int c = 0; c < columns; ++c)
        if (one_of(fields[c].toUpper(), {"QUANTITY", "F_QUANTITY", "LAST_KHARID", "MAX_KHARID", "LAST_SALE",
                                         "MAX_SALE"}))
            rule_of(rules, c).centred = true;
    if (columns > 0) {
        if (base_with(upper, "MOEIN_DROPDOWN", {"1", "2", "3", "4"}) || base_with(upper, "TAF_DROPDOWN", {"1", "2", "3", "4"})
            || one_of(upper, {"MOEIN_NAME", "TAF_NAME"})) {
            rule_of(rules, 0).centred = true;
            rule_of(rules, 0).width = twips(1200);
        }
        // The name alone does not settle it: the first field must also be one of the two codes,
        // spelled in small letters.
        if (one_of(upper, {"CENTER_DROPDOWN", "PROJEH_DROPDOWN", "SSDBDROPDOWN3", "SSDBDROPDOWN4", "MOEIN_DROPDOWN",
                           "TAF_DROPDOWN"})
            && (fields[0] == QLatin1String("center_code") || fields[0] == QLatin1String("projeh_code")))
            rule_of(rules, 0).centred = true;
    }
    if (columns > 4 && fields[4].toUpper() == QLatin1String("UNIT")) {
        const int unit = int(fields.indexOf(QStringLiteral("unit")));
        // A flag missing from the hidden list reads as not hidden, so the extra column is added
        // only when the unit column is expressly hidden.
        if (unit >= 0 && hidden.value(unit))
            rules.added.push_back({4, QStringLiteral("unit"), QStringLiteral("واحد کالا"), twips(1500)});
    }
    if (upper == QLatin1String("GHARAR_DROPDOWN"))
        rules.added.push_back({0, QStringLiteral("payman"), QStringLiteral("پيمان"), twips(2000)});
    return rules;
}

} // namespace zoom

namespace {
// The numeric value of a text read from the left as far as it is digits.
int leading_number(const QString& text)
{
    // Text that does not start with a digit from 0 to 9 gives 0. The caller passes at most two
    // characters, so the value cannot overflow.
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}
}

QString grid_layout_suffix(const QString& grid_name)
{
    // A name of nine characters ends in one digit, a longer one may end in two: SSDBGRID1 gives 1
    // and SSDBGRID12 gives 12. One is then taken off, so the first grid has no suffix, SSDBGRID2
    // gets "1" and SSDBGRID12 gets "11". A tail that does not start with a digit gives "-1".
    const QString tail = grid_name.size() < 10 ? grid_name.right(1) : grid_name.right(2);
    const int number = leading_number(tail) - 1;
    return number == 0 ? QString() : QString::number(number);
}

QString grid_layout_file_name(const QString& form_name, const QString& grid_name)
{
    // Only the form's name needs cleaning for use in a file name; the suffix is empty or a plain
    // number. Changing how either is formed would leave layouts already stored under the old name
    // unfound.
    return safe_file_name_component(form_name) + grid_layout_suffix(grid_name) + QStringLiteral(".grd");
}

QString grid_layout_file(const QString& folder, const QString& form_name, const QString& grid_name)
{
    // Only joins the path; the folder is neither checked nor created.
    return QDir(folder).filePath(grid_layout_file_name(form_name, grid_name));
}

} // namespace kavon
