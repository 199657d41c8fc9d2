/*
 * Declares a book of asset cards whose second grid shows the placements of the current card, and
 * prints those placements. `make_book` describes filters, columns and the fixed condition;
 * `placement_rows` supplies what a description cannot: the conditions on the card's item, the
 * opening dates and the lines of one card. The print takes its rows from the lines grid and its
 * heading from the current row of the card grid, so it reads the screen and runs no query of its
 * own here. The heading texts are matched by name with the fields laid out in `print_outline`.
 */
#include "assets/books/placement_history.h"

#include "assets/asset_card_lists.h"
#include "assets/asset_setup.h"
#include "assets/books/card_source.h"
#include "database/empty_date.h"
#include "database/store/declared_query.h"
#include "database/store/settings_row.h"
#include "kit/grid/data_grid.h"
#include "services/reports/print_form.h"
#include "services/reports/print_registry.h"
#include "services/reports/register_layout.h"
#include "services/reports/report_windows.h"
#include "services/ui/show_form.h"

namespace kavon::assets {

namespace {

// For captions, whose source text is UTF-8 Persian. Passing them through `n` would turn each byte
// into a character of its own.
QString t(const char* text) { return QString::fromUtf8(text); }
// For table, column and control names, which are plain ASCII.
QString n(const char* text) { return QString::fromLatin1(text); }

const QString print_name = QStringLiteral("amval_place_Part_REP");

// The columns of the lines grid in their order on screen. The print has an order and widths of its
// own and leaves out `attach`, so a column added here does not appear on paper by itself.
const std::vector<std::pair<const char*, const char*>>& placement_columns()
{
    static const std::vector<std::pair<const char*, const char*>> columns{
        {"shoab", "شعبه"},     {"adareh", "اداره"},  {"moavan", "معاونت"}, {"person", "نام پرسنل"},
        {"date", "تاريخ"},     {"attach", "توضيحات"}, {"building", "ساختمان"}, {"room", "اتاق"},
        {"projeh", "پروژه"},   {"center", "مركز"},   {"stock", "انبار"}};
    return columns;
}

class placement_rows : public card_source {
public:
    using card_source::card_source;

    // The class and group are those of the card's item: a card without an
    // item is left out once either is asked for.
    void bind_filters(std::vector<kit::filter_decl>& filters) const override
    {
        // Company and column are copied into the condition, as it runs after this loop and must
        // not refer to `f`.
        const short company = who().company;
        for (kit::filter_decl& f : filters)
            if (f.box == QLatin1String("mtabag") || f.box == QLatin1String("mgroup")) {
                const QString column = f.column;
                f.condition = [company, column](store::declared_query& q, const QVariant& text) {
                    store::declared_query items(q.conn(), n("stock_part"));
                    // Restricts the items to the company as well, so an item of another company
                    // with the same number does not match.
                    items.equal(n("company"), company).equal(column, text);
                    q.has_line(items, std::vector<std::pair<QString, QString>>{{n("part"), n("number")}});
                };
            }
    }

    // The range of the dates of use of the company's cards, finalised or
    // not: from the smallest (or, with check_date_report 0, the largest) to
    // the largest. The settings row is read as it stands, never made.
    void fill_boxes(kit::search_panel& panel) const override
    {
        // A settings row or value that is absent reads as 0, which puts the largest date in both
        // boxes.
        const store::declared_row setup = store::settings_row(asset_setup_row(), who()).peek();
        const bool whole_range = setup.value(n("check_date_report")).toInt() != 0;
        // Reads one end of the range by sorting on the date and taking one row, descending for the
        // last. A company without cards gives an empty text.
        const auto end = [this](bool last) {
            store::declared_query q(who().db(), n("amval_sanad"));
            q.select({n("date")}).equal(n("company"), who().company).order_by(n("date"), last).limit(1);
            const routines::record_set rows = q.rows();
            return rows.rows().empty() ? QString() : rows.rows().front().value(0).toString();
        };
        const QString last = end(true);
        // With the setting other than 0 a second query finds the smallest date; otherwise both
        // boxes get the same day and that query is spared.
        const QString first = whole_range ? end(false) : last;
        // The stored form of an empty date is shown as an empty box, at either end.
        panel.set_dates(first == empty_date_text ? QString() : first, last == empty_date_text ? QString() : last);
    }

    std::vector<QVariantList> lines(const QVariant& key, const QStringList& fields) const override
    {
        // `key` is compared with the label, so it must be the label of the current card. The
        // values of each line come back in the order of `fields`, sorted by `radif`.
        store::declared_query q(who().db(), n("amval_situation"));
        q.select(fields).equal(n("company"), who().company).equal(n("label"), key).order_by(n("radif"));
        return q.rows().rows();
    }
};

kit::book_decl make_book()
{
    kit::book_decl d;
    d.form_name = n("amval_place_part");
    d.caption = t("گزارش سابقه استقرار اموال & اموال ");
    d.filters.push_back(kit::date_range_filter(n("mdate1"), n("mdate2"), n("SSCommand1"), t("از تاريخ بهره برداري"), n("date")));
    kit::filter_decl classes = card_lists::listed("mtabag", "طبقه كالا", "tabag", 15);
    kit::filter_decl groups = card_lists::listed("mgroup", "گروه كالا", "band", 16);
    d.filters.push_back(classes);
    d.filters.push_back(groups);
    d.filters.push_back(card_lists::account_coded("moein_list", "معين اموال", "moein"));
    d.columns = {kit::book_column_of(n("label_name"), t("نام دارايي"), 4000), kit::book_column_of(n("label"), t("پلاك دارايي"), 1931)};
    kit::book_lines placements;
    for (const auto& [name, caption] : placement_columns()) {
        // The `string_view` makes this a comparison of text; two `const char*` would be compared
        // by address.
        kit::book_column c = kit::book_column_of(n(name), t(caption), name == std::string_view("attach") ? 2500 : 1200);
        placements.columns.push_back(c);
    }
    d.lines = placements;
    d.opening_group = 0;
    d.calculate_reloads_layout = true;
    d.calculate_at_opening = true;
    d.open = {n("m_sanad"), t("كارت دارايي"), n("AMVAL_CART"), n("label"), n("MENU_AMVAL_CART")};
    d.source = [](const store::login& who) { return placement_history_source(who); };
    // Only finalised cards are listed, although the opening dates above are taken from all the
    // company's cards.
    d.fixed = {{kit::search_condition::kind::equal, n("final"), QStringLiteral("1"), {}}};
    return d;
}

register_outline print_outline()
{
    register_outline o;
    o.title = t("گزارش سابقه اسقرار اموال");
    o.columns = {{t("معاونت"), n("MOAVAN"), 1200},  {t("اتاق"), n("ROOM"), 1200},       {t("شعبه"), n("SHOAB"), 1200},
                 {t("اداره"), n("ADAREH"), 1200},   {t("ساختمان"), n("BUILDING"), 1200}, {t("تاريخ"), n("DATE"), 1000},
                 {t("انبار"), n("STOCK"), 900},     {t("مرکز "), n("CENTER"), 900},      {t("نام پرسنل"), n("PERSON"), 2000},
                 {t("پروژه"), n("PROJEH"), 900}};
    // The ten columns add up to 11700. With the row number column this gives the right edge, from
    // which the heading is measured, so a changed column width moves the heading along.
    int width = o.row_number_width;
    for (const register_column& c : o.columns)
        width += c.width;
    const int right = o.left_edge + width;
    const int top = o.header_height - 285 - 330;
    // Placed from the right edge leftwards: the first caption takes the last 1000, the code runs
    // from 2700 to 1050 before the edge, the second caption from 3800 to 2800, and the name fills
    // what remains down to the left edge.
    o.header_fields = {header_field{n("Label1"), right - 1000, top, 1000}, header_field{n("AMVAL_CODE"), right - 2700, top, 1650},
                       header_field{n("Label2"), right - 3800, top, 1000}, header_field{n("AMVAL_NAME"), o.left_edge, top, right - 3850 - o.left_edge}};
    return o;
}

} // namespace

std::unique_ptr<kit::book_source> placement_history_source(const store::login& who)
{
    return std::make_unique<placement_rows>(who);
}

const kit::book_decl& placement_history()
{
    // Built at the first call and kept for the life of the program, so the returned reference
    // stays valid for the registration.
    static const kit::book_decl d = make_book();
    return d;
}

namespace {

print_form_def placement_print()
{
    print_form_def def;
    def.name = print_name;
    def.layout = [] { return register_layout(print_name, print_outline()); };
    def.title_key = QStringLiteral("amval_place_Part");
    def.layout_file = QStringLiteral("amval_PLACE_PART_rep");
    return def;
}

} // namespace

QWidget* show_placement_print(const kit::book_screen& screen, const report_context& context)
{
    kit::data_grid* lines = screen.lines_grid();
    kit::data_grid* cards = screen.grid();
    // The lines grid and its model may be absent, and a current card is needed for the heading.
    // These tests must come before the row is used below.
    if (!lines || !lines->model() || lines->row_count() == 0 || cards->current_row() < 0)
        return nullptr;
    auto form = std::make_unique<print_form>(placement_print(), context);
    const int row = cards->current_row();
    // These four names must be those of the header fields in `print_outline`.
    form->set_text(n("Label1"), t(": کد اموال"));
    form->set_text(n("Label2"), t(": نام اموال"));
    form->set_text(n("AMVAL_CODE"), cards->model()->index(row, cards->column_of_field(n("label"))).data().toString().trimmed());
    form->set_text(n("AMVAL_NAME"), cards->model()->index(row, cards->column_of_field(n("label_name"))).data().toString().trimmed());
    // Binds the model behind the lines grid, reading its edit role and not the display text.
    form->bind_rows(*lines->model(), Qt::EditRole);
    auto* preview = new report_preview(std::move(form));
    show_form(preview);
    return preview;
}

void register_placement_history()
{
    // The book and the print registry share `print_name`, so both lead to the same print
    // definition.
    kit::register_book(placement_history(), print_name, show_placement_print);
    print_form_registry::instance().add_declared(print_name, placement_print);
}

} // namespace kavon::assets
