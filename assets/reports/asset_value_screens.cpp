// The asset value screens: the accumulated depreciation of each centre,
// project and warehouse with its assets, the accounts' roll-forward and
// the results of the cards sold or scrapped in a range.
#include "assets/reports/asset_report_screens.h"

#include <map>

#include "assets/depreciation/depreciation_run.h"
#include "assets/reports/asset_report_rows.h"
#include "database/connection.h"
#include "kit/opener.h"
#include "database/empty_date.h"
#include "services/login_state.h"
#include "services/reports/report_layout.h"
#include <limits>

namespace kavon::assets {

namespace {

using kit::report_column;
using kit::report_shows;

// Captions are UTF-8 literals in Persian, so they must go through fromUtf8; fromLatin1 would turn
// each byte into a character of its own. Form, grid and column names are plain ASCII and take
// fromLatin1 instead.
QString t(const char* text) { return QString::fromUtf8(text); }

// These two names tie a declaration together: grids, triggers, computed rows and pages, card and
// prints refer to a grid by this text, so a grid is renamed here and nowhere else.
const QString summary_grid = QStringLiteral("SSDBGrid1");
const QString detail_grid = QStringLiteral("SSDBGrid2");

// A null value becomes an empty text, which the row functions read as no restriction for the
// account and as no month for the month box.
QString text_of(const kit::report_inputs& in, const char* name) { return in.value(QString::fromLatin1(name)).toString(); }

// The period end of the month box, for the session's fiscal year.
QString end_of(const store::login& who, const kit::report_inputs& in)
{
    // Dates are compared as text. Without a recognised month the end is the year followed by
    // /00/00, which sorts before every day of that year, so only rows of earlier years would fall
    // on or before it.
    return month_end(who.db(), who.company, text_of(in, "mah"), text_of(in, "current_fiscal_year").toInt());
}

// What differs between the three depreciation screens. The table below fills it by position, so a
// field added or moved here must be added or moved in every row there.
struct depreciation_variant {
    const char* form;
    const char* caption;
    depreciation_part part;
    // Names of the grid's columns, not of the part table's: the stock row shows `stock` and
    // `stock_name` while the query reads `serial` and `name`. The code's name is also the input
    // under which the detail page finds the chosen part.
    const char* code;          // the summary's columns
    const char* name;
    const char* name_caption;
    const char* code_caption;
    // For example amval_ASSET_CENTER gives amval_ASSET_CENTER_REP for the summary and
    // amval_ASSET_CENTER_RIZ_REP for the detail.
    const char* print_form;    // the summary's; the detail's adds _RIZ
    const char* title_key;
    const char* title;
    const char* print_code_caption;
    const char* print_name_caption;
    bool names_part;           // the detail's print names the part
};

// The form name becomes the key of depreciation_report's map. It must be spelled as in
// asset_report_forms and register_asset_reports, because the lookup throws on an unknown key.
const depreciation_variant depreciation_variants[] = {
    {"amval_asset_center", "گزارش استهلاك انباشته در مراكز & اموال ", depreciation_part::center, "center",
     "center_name", "نام مركز", "كد مركز", "amval_ASSET_CENTER", "AMVAL_ASSET_CENTER", "گزارش استهلاک انباشته در مراکز",
     "كد مرکز", "نام مرکز", true},
    {"amval_asset_projeh", "گزارش استهلاك انباشته در پروژه ها & اموال ", depreciation_part::projeh, "projeh",
     "projeh_name", "نام پروژه", "كد پروژه", "amval_ASSET_PROJEH", "AMVAL_ASSET_PROJEH",
     "گزارش استهلاک انباشته در پروژه ها", "كد پروژه", "نام پروژه", false},
    {"amval_asset_stock", "گزارش استهلاك انباشته در انبارها & اموال ", depreciation_part::stock, "stock",
     "stock_name", "نام انبار", "كد انبار", "amval_ASSET_STOCK", "AMVAL_ASSET_STOCK",
     "گزارش استهلاک انباشته در انبار ها", "كد انبار", "نام انبار", false},
};

// The year's figure stands before the month's. Both grids begin with these two columns, and the
// rows pushed in make_depreciation rely on that order.
std::vector<report_column> amounts()
{
    return {{QStringLiteral("asset_col"), t("استهلاك سال تا بحال"), report_shows::amount, 3519},
            {QStringLiteral("asset_month"), t("استهلاك ماه"), report_shows::amount, 3519}};
}

// The print puts the month first, the reverse of amounts(). No row is pushed in this order; the
// column names carry the link.
std::vector<report_column> printed_amounts()
{
    return {{QStringLiteral("asset_month"), t("استهلاک ماه"), report_shows::amount, 1550},
            {QStringLiteral("asset_col"), t("استهلاک سال تا به حال"), report_shows::amount, 2040}};
}

// Builds one screen of two pages. The summary is computed whole, a row per part; the detail is
// computed when its tab is entered, for the part chosen in the summary, and read a page at a time.
// Both take the same period end and account, so the detail breaks down the figures above it.
kit::computed_report_decl make_depreciation(const depreciation_variant& v)
{
    kit::computed_report_decl d;
    d.form_name = QString::fromLatin1(v.form);
    d.caption = t(v.caption);
    // The month is read back as `mah`. The account box is named `moein_list`: the print echoes
    // that name, while the computations read its code as `moein_list_code`.
    d.inputs = {month_box(), account_box()};
    d.pages = {t("گزارش كلي"), t("ريز اموال ")};
    const QString code = QString::fromLatin1(v.code), name = QString::fromLatin1(v.name);
    // Column order is year, month, name, code, and each summary row below is pushed in exactly
    // that order.
    std::vector<report_column> summary = amounts();
    summary.push_back({name, t(v.name_caption), report_shows::text, 7488});
    summary.push_back({code, t(v.code_caption), report_shows::text, 3519});
    std::vector<report_column> detail = amounts();
    detail.push_back({QStringLiteral("label_name"), t("نام دارايي"), report_shows::text, 7488});
    detail.push_back({QStringLiteral("label"), t("پلاك"), report_shows::text, 3519});
    // The totals are named here and filled by the same names in the summary's computation; a name
    // changed on one side only would leave its total unfilled. The detail grid declares no totals.
    d.grids = {{summary_grid, summary,
                {{QStringLiteral("sum_asset_col"), QStringLiteral("asset_col")},
                 {QStringLiteral("sum_asset_month"), QStringLiteral("asset_month")}},
                {}, 0},
               {detail_grid, detail, {}, {}, 1}};
    kit::computed_trigger calc;
    // The declaration is built once and kept for the life of the program, so the closure holds
    // only the part. Connection and company come from `who` at each run and follow the login in
    // force.
    calc.compute = [part = v.part](const store::login& who, const kit::report_inputs& in) {
        kit::computed_rows out;
        std::vector<QVariantList>& rows = out.rows[summary_grid];
        qint64 month = 0, year = 0;
        // The totals are added up from the very rows shown: two centres with 500 and 300 for the
        // year and 40 and 25 for the month give 800 and 65. A part whose rows are all dated after
        // the end is still listed, with zeros.
        for (const part_depreciation& p :
             depreciation_by_part(who.db(), who.company, part, end_of(who, in), text_of(in, "moein_list_code"))) {
            rows.push_back({p.year, p.month, p.name, p.code});
            month += p.month;
            year += p.year;
        }
        out.totals = {{QStringLiteral("sum_asset_col"), year}, {QStringLiteral("sum_asset_month"), month}};
        return out;
    };
    // Runs on entering the second page (pages count from 0) and depends on the summary's row, so
    // the detail is not computed before it is asked for.
    kit::computed_trigger entering;
    entering.when = kit::computed_trigger::kind::tab_entered;
    entering.page = 1;
    entering.follows = summary_grid;
    entering.fills = {detail_grid};
    // The part's assets a page at a time, each page's sums read with it.
    entering.compute = [part = v.part, code](const store::login& who, const kit::report_inputs& in) {
        kit::computed_rows out;
        // The chosen part's code arrives under the summary's code column name, such as `center`.
        const QString of = in.value(code).toString(), end = end_of(who, in), account = text_of(in, "moein_list_code");
        kit::computed_pages& pages = out.pages[detail_grid];
        pages.query = assets_of_part(who.db(), who.company, part, of, end, account);
        // These columns are not in the query, which selects only the label and its name. Their
        // order is the order of the values in each row that `fill` returns.
        pages.computed = {QStringLiteral("asset_col"), QStringLiteral("asset_month")};
        // `fill` is kept in the pages and outlives this call, so part, end and account are copied:
        // each page is then summed under the conditions that chose its cards, even if the boxes
        // change meanwhile. The connection is held by reference and must live as long as the pages
        // do.
        pages.fill = [&conn = who.db(), company = who.company, part, of, end, account](const routines::record_set& page) {
            QStringList labels;
            const int label = page.column(QStringLiteral("label"));
            for (const QVariantList& r : page.rows())
                labels << r.value(label).toString();
            // depreciation_of_assets returns one entry per label, in the order given, also for a
            // label without rows, so the values line up with the page's cards by position. A
            // missing month stays an empty value, not 0: a card with 900 booked in earlier months
            // and nothing in this one gives 900 and a blank. An empty page runs no statement.
            std::vector<QVariantList> rows;
            for (const asset_depreciation& a : depreciation_of_assets(conn, company, part, of, end, account, labels))
                rows.push_back({a.year, a.month ? QVariant(*a.month) : QVariant()});
            return rows;
        };
        return out;
    };
    d.triggers = {calc, entering};
    // Opens on the first month, so the first computation has a real period end and not the /00/00
    // one.
    d.opening = [](const store::login&) {
        return std::map<QString, QString>{{QStringLiteral("mah"), month_names().front()}};
    };
    d.card_form = QStringLiteral("AMVAL_CART");
    d.card_right = QStringLiteral("MENU_AMVAL_CART");
    d.card_key = QStringLiteral("label");
    // The card opens from the detail, since the summary's rows are parts and have no `label`.
    d.card_grid = detail_grid;
    d.card_caption = t("كارت دارايي");
    const std::vector<kit::computed_echo> echoes = {{QStringLiteral("mDATE"), t(": تا تاريخ "), QStringLiteral("mah")},
                                                    {QStringLiteral("mMOEIN"), t(": معين اموال"), QStringLiteral("moein_list")}};
    kit::computed_print whole;
    whole.grid = summary_grid;
    whole.form = QString::fromLatin1(v.print_form) + QStringLiteral("_REP");
    whole.title_key = QString::fromLatin1(v.title_key);
    whole.title = t(v.title);
    whole.echoes = echoes;
    whole.columns = {{code, t(v.print_code_caption), report_shows::text, 1529},
                     {name, t(v.print_name_caption), report_shows::text, 2870}};
    for (const report_column& c : printed_amounts())
        whole.columns.push_back(c);
    // Copied once title and echoes are set, so both prints share them. Grid, form and columns must
    // then be replaced, and an echo meant for the detail alone must be added after the copy.
    kit::computed_print parts = whole;
    parts.grid = detail_grid;
    parts.form = QString::fromLatin1(v.print_form) + QStringLiteral("_RIZ_REP");
    parts.columns = {{QStringLiteral("label"), t("پلاك دارايي"), report_shows::text, 1529},
                     {QStringLiteral("label_name"), t("نام دارايي"), report_shows::text, 2870}};
    for (const report_column& c : printed_amounts())
        parts.columns.push_back(c);
    // The centre the detail was built for.
    if (v.names_part)
        parts.echoes.push_back({QStringLiteral("CENTER_NAME"), t(": مركز"), name});
    d.prints = {whole, parts};
    return d;
}

// The roll-forward's columns in reading order from the right.
std::vector<report_column> rollforward_columns()
{
    const auto amount = [](const char* name, const char* caption) {
        return report_column{QString::fromLatin1(name), t(caption), report_shows::amount, 2646};
    };
    // The order must match the values pushed in make_rollforward. Here `asset_sale` stands before
    // `asset_dor`, unlike the fields of account_rollforward; following the struct's order would
    // swap two amounts without any error.
    return {{QStringLiteral("moein"), t("کد معين"), report_shows::text, 1773},
            {QStringLiteral("moein_name"), t("معين اموال"), report_shows::text, 3519},
            amount("tamam_first", "قيمت تمام شده اموال اول دوره و اموال بهره برداري شده طي دوره"),
            amount("tamam_kharid", "قيمت تمام شده اموال خريد شده طي دوره"),
            amount("asset_add", "ارزش افزوده اموال طي دوره"),
            amount("tamam_sale", "قيمت تمام شده اموال فروش رفته و اسقاط شده طي دوره"),
            amount("tamam_end", "قيمت تمام شده پايان دوره اموال موجود"),
            amount("asset_first", " استهلاک انباشته اول دوره"),
            amount("asset_sale", "استهلاك اموال فروش رفته و اسقاط شده طي دوره"),
            amount("asset_dor", "استهلاک طي دوره منهاي فروش رفته و اسقاط شده"),
            amount("asset_end", "استهلاک پايان دوره اموال موجود"),
            amount("daftar", "ارزش دفتري پايان دوره اموال موجود")};
}

// The print's columns: the account's name and nine amounts, the account
// number and the disposed depreciation left out; captions of the second
// header row.
std::vector<report_column> printed_rollforward()
{
    const auto amount = [](const char* name, const char* caption, int width) {
        return report_column{QString::fromLatin1(name), t(caption), report_shows::amount, width};
    };
    // Three captions are the same words for the period's end and are told apart only by the group
    // header above them. The caption of `moein_name` also serves group_captions as the mark of the
    // caption row: if it changes here alone, the group header no longer appears.
    return {{QStringLiteral("moein_name"), t("نام معين"), report_shows::text, 2730},
            amount("tamam_first", "اول دوره و طي دوره", 1430),
            amount("tamam_kharid", "خريد طي دوره", 1410),
            amount("asset_add", "ارزش افزوده طي دوره", 1430),
            amount("tamam_sale", "فروش و اسقاط", 1410),
            amount("tamam_end", "پايان دوره", 1410),
            amount("asset_first", "اول دوره", 1400),
            amount("asset_dor", "طي دوره منهاي فروش و اسقاط", 1420),
            amount("asset_end", "پايان دوره", 1410),
            amount("daftar", "پايان دوره", 1500)};
}

// The grouped header over the column captions: cost, depreciation and book
// value, each over its columns.
void group_captions(report_layout& layout)
{
    // Both bands and the caption row are looked up before anything is moved, so a layout that
    // lacks one of them is left as it was.
    report_band* header = layout.band(band_kind::page_header);
    if (!header)
        return;
    struct group {
        const char* name;
        const char* caption;
        QStringList over;
    };
    const group groups[] = {
        {"Group1", "قيمت تمام شده", {QStringLiteral("tamam_first"), QStringLiteral("tamam_kharid"), QStringLiteral("asset_add"),
                                    QStringLiteral("tamam_sale"), QStringLiteral("tamam_end")}},
        {"Group2", "استهلاك", {QStringLiteral("asset_first"), QStringLiteral("asset_dor"), QStringLiteral("asset_end")}},
        {"Group3", "ارزش دفتري", {QStringLiteral("daftar")}},
    };
    // The detail fields give each group's span.
    const report_band* detail = layout.band(band_kind::detail);
    if (!detail)
        return;
    // The row is found by the text of the account name's caption; -1 means not found, as 0 is a
    // valid top.
    int caption_top = -1;
    for (const report_control& c : header->controls)
        if (c.kind == control_kind::label && c.text == t("نام معين"))
            caption_top = c.top;
    if (caption_top < 0)
        return;
    // Makes room for a second row: captions at top 1200 move to 1500, the header grows by 300, and
    // the group labels take 1200 to 1500.
    const int height = 300;
    // Only labels at exactly that top move; titles and echoes placed elsewhere in the header keep
    // their position.
    for (report_control& c : header->controls)
        if (c.kind == control_kind::label && c.top == caption_top)
            c.top += height;
    header->height += height;
    for (const group& g : groups) {
        // The starting values form an empty span, so a group with none of its fields in the detail
        // band ends with right <= left and is skipped.
        int left = std::numeric_limits<int>::max(), right = 0;
        for (const report_control& c : detail->controls)
            if (g.over.contains(c.data_field, Qt::CaseInsensitive)) {
                // The span runs from the leftmost edge to the rightmost, whatever the order of the
                // fields. Fields at 4000 and 5430 with widths 1430 and 1410 give 4000 to 6840, a
                // label 2840 wide.
                left = std::min(left, c.left);
                right = std::max(right, c.left + c.width);
            }
        if (right <= left)
            continue;
        header->controls.push_back(placed_text(control_kind::label, QString::fromLatin1(g.name), t(g.caption), left,
                                               caption_top, right - left, height, text_align::center));
    }
}

// A single page computed whole, with the month as its only input: every account is a row already,
// so there is no account box. It declares no totals and no card.
kit::computed_report_decl make_rollforward()
{
    kit::computed_report_decl d;
    d.form_name = QStringLiteral("amval_moein_tafsili");
    d.caption = t("گزارش تفصيلي معين اموال & اموال ");
    d.inputs = {month_box()};
    d.pages = {t("گزارش كلي")};
    d.grids = {{summary_grid, rollforward_columns(), {}, {}, 0}};
    kit::computed_trigger calc;
    calc.compute = [](const store::login& who, const kit::report_inputs& in) {
        kit::computed_rows out;
        std::vector<QVariantList>& rows = out.rows[summary_grid];
        // The values go by position into rollforward_columns: texts first, then cost, depreciation
        // and book value.
        for (const account_rollforward& a : account_rollforwards(who.db(), who.company, end_of(who, in)))
            rows.push_back({a.moein, a.moein_name, a.tamam_first, a.tamam_kharid, a.asset_add, a.tamam_sale, a.tamam_end,
                            a.asset_first, a.asset_sale, a.asset_dor, a.asset_end, a.daftar});
        return out;
    };
    d.triggers = {calc};
    d.opening = [](const store::login&) {
        return std::map<QString, QString>{{QStringLiteral("mah"), month_names().front()}};
    };
    kit::computed_print p;
    p.grid = summary_grid;
    p.form = QStringLiteral("amval_moein_tafsili_rep");
    p.title_key = QStringLiteral("amval_moein_tafsili");
    p.title = t("گزارش تفصيلي معين اموال");
    p.echoes = {{QStringLiteral("Mmah"), t(": گزارش تا ماه"), QStringLiteral("mah")}};
    p.columns = printed_rollforward();
    // Runs on the print's layout and depends on the captions and field names of
    // printed_rollforward, so the two are changed together.
    p.adjust = group_captions;
    d.prints = {p};
    return d;
}

// What differs between the sale and the scrap screen, again filled by position.
struct disposal_variant {
    const char* form;
    const char* caption;
    disposal kind;
    const char* date_caption;
    // For sales `sale` names a computed column. For scrap `asghat_money` is a column the query
    // itself returns, and that decides below whether the amount has to be worked out.
    const char* amount;           // the amount column and its total
    const char* amount_caption;
    const char* result_caption;
    const char* amount_box;
    const char* title;
    const char* printed_amount;
    const char* printed_result;
};

const disposal_variant disposal_variants[] = {
    {"amval_sood_sale", "گزارش سود و زيان حاصل از فروش اموال & اموال ", disposal::sale, "از تاريخ فروش", "sale",
     "قيمت تمام فروش", "سود و زيان", "sum_sale", "گزارش سود و زيان فروش اموال", "قيمت تمام شده فروش", "سود و زيان"},
    {"amval_sood_asghat", "گزارش زيان حاصل از اسقاط اموال & اموال ", disposal::scrap, "از تاريخ اسقاط ", "asghat_money",
     "هزينه اسقاط", "زيان", "sum_asghat", "گزارش زيان اسقاط اموال", "هزينه اسقاط", " زيان"},
};

// Builds one screen whose cards are read a page at a time while its totals come from a separate
// statement over the whole range.
kit::computed_report_decl make_disposal(const disposal_variant& v)
{
    kit::computed_report_decl d;
    d.form_name = QString::fromLatin1(v.form);
    d.caption = t(v.caption);
    d.inputs = {kit::date_range_filter(QStringLiteral("mdate1"), QStringLiteral("mdate2"), QStringLiteral("SSCommand12"),
                                       t(v.date_caption), QStringLiteral("date"))};
    const QString amount = QString::fromLatin1(v.amount);
    d.grids = {{summary_grid,
                {{QStringLiteral("part"), t("كد كالا"), report_shows::text, 1500},
                 {QStringLiteral("label"), t("پلاك دارايي"), report_shows::text, 1200},
                 {QStringLiteral("label_name"), t("نام دارايي"), report_shows::text, 3000},
                 {QStringLiteral("tamam"), t("قيمت تمام شده"), report_shows::amount, 1700},
                 {QStringLiteral("daftar"), t("ارزش دفتري"), report_shows::amount, 1700},
                 {amount, t(v.amount_caption), report_shows::amount, 1700},
                 {QStringLiteral("sood"), t(v.result_caption), report_shows::amount, 1700}},
                {{QStringLiteral("sum_tamam"), QStringLiteral("tamam")},
                 {QStringLiteral("sum_daftar"), QStringLiteral("daftar")},
                 {QString::fromLatin1(v.amount_box), amount},
                 {QStringLiteral("sum_sood"), QStringLiteral("sood"), true}},
                QStringLiteral("sood")}};
    kit::computed_trigger calc;
    calc.compute = [kind = v.kind, box = QString::fromLatin1(v.amount_box), amount](const store::login& who,
                                                                                    const kit::report_inputs& in) {
        // The texts are passed on as typed; the row functions turn a blank box into the stored
        // empty date, for the cards and the totals alike.
        const QString from = text_of(in, "mdate1"), to = text_of(in, "mdate2");
        kit::computed_rows out;
        // The cards a page at a time; the scrapping cost is a column of
        // the card, the net proceeds and the result are worked out.
        kit::computed_pages& pages = out.pages[summary_grid];
        pages.query = disposed_cards(who.db(), who.company, kind, from, to);
        // The order added here, amount and then result, is the order of the values `fill` returns.
        // For scrap only the result is added, so its rows hold one value.
        if (kind == disposal::sale)
            pages.computed << amount;
        pages.computed << QStringLiteral("sood");
        pages.fill = [kind](const routines::record_set& page) {
            std::vector<QVariantList> rows;
            rows.reserve(page.rows().size());
            // One map serves all rows. The same four keys are overwritten for each card, so
            // nothing is carried over from the card before.
            QVariantMap card;
            for (const QVariantList& c : page.rows()) {
                // Just the columns that disposal_amount and disposal_result read; a column added
                // to either must be added here and to the query of disposed_cards.
                for (const char* column : {"daftar", "sale_price", "sale_money", "asghat_money"})
                    card.insert(QString::fromLatin1(column), c.value(page.column(QString::fromLatin1(column))));
                // A sale at 1000 with 50 of costs and a book value of 700 gives 950 and 250. A
                // card scrapped at a cost of 50 with the same book value gives 750, so a loss on
                // scrap is a positive number.
                if (kind == disposal::sale)
                    rows.push_back({disposal_amount(kind, card), disposal_result(kind, card)});
                else
                    rows.push_back({disposal_result(kind, card)});
            }
            return rows;
        };
        // A page holds only some of the cards, so the totals cannot be added up from it. The
        // statement repeats the query's conditions and the same arithmetic; a change to one must
        // be made in the other.
        const disposal_totals sums = disposal_sums(who.db(), who.company, kind, from, to);
        out.totals = {{QStringLiteral("sum_tamam"), sums.tamam},
                      {QStringLiteral("sum_daftar"), sums.daftar},
                      {box, sums.amount},
                      {QStringLiteral("sum_sood"), sums.result}};
        return out;
    };
    d.triggers = {calc};
    d.first_list_row_at_opening = false;
    // The range is read from the database at each opening, not when the declaration is built. With
    // no date to find, both boxes take the empty mask.
    d.opening = [kind = v.kind](const store::login& who) {
        const auto span = disposal_span(who.db(), who.company, kind);
        const QString from = span ? span->first : empty_date_text, to = span ? span->second : empty_date_text;
        return std::map<QString, QString>{{QStringLiteral("mdate1"), from}, {QStringLiteral("mdate2"), to}};
    };
    d.card_form = QStringLiteral("AMVAL_CART");
    d.card_right = QStringLiteral("MENU_AMVAL_CART");
    d.card_key = QStringLiteral("label");
    d.card_grid = summary_grid;
    d.card_caption = t("كارت دارايي");
    kit::computed_print p;
    p.grid = summary_grid;
    // The form name is the print's title key as well, so amval_sood_sale prints as
    // amval_sood_sale_REP.
    p.form = d.form_name + QStringLiteral("_REP");
    p.title_key = d.form_name;
    p.title = t(v.title);
    p.echoes = {{QStringLiteral("mdate1"), t(": از تاريخ"), QStringLiteral("mdate1")},
                {QStringLiteral("mdate2"), t(": تا تاريخ"), QStringLiteral("mdate2")}};
    // The item code of the grid, `part`, is not printed.
    p.columns = {{QStringLiteral("label"), t("پلاك دارايي"), report_shows::text, 1200},
                 {QStringLiteral("label_name"), t("نام دارايي"), report_shows::text, 3000},
                 {QStringLiteral("tamam"), t("قيمت تمام شده"), report_shows::amount, 1500},
                 {QStringLiteral("daftar"), t("ارزش دفتري"), report_shows::amount, 1500},
                 {amount, t(v.printed_amount), report_shows::amount, 1500},
                 {QStringLiteral("sood"), t(v.printed_result), report_shows::amount, 1500}};
    d.prints = {p};
    return d;
}

} // namespace

// The box name `mah` is what end_of and the print echoes read. The choices come from month_names,
// as does the opening value, so the opening value is one of them.
kit::filter_decl month_box()
{
    kit::filter_decl f;
    f.what = kit::filter_decl::kind::choice;
    f.box = QStringLiteral("mah");
    f.caption = t("محاسبه تا ماه");
    f.column = QStringLiteral("mah");
    f.choices = month_names();
    return f;
}

kit::filter_decl account_box()
{
    kit::filter_decl f;
    f.what = kit::filter_decl::kind::party;
    f.box = QStringLiteral("moein_list");
    f.caption = t("معين اموال");
    f.column = QStringLiteral("moein");
    f.party_headings = {t("معين"), t("نام حساب")};
    // Called when the list is needed, so it reads the login of that moment. It dereferences the
    // shared connection and therefore requires a session that has one. The argument is ignored and
    // the company's whole list is returned, by number.
    f.read_parties = [](const QString&) {
        std::vector<kit::filter_decl::named_code> out;
        login_state& state = current_login();
        connection& conn = *state.shared_connection;
        for (const QVariantList& r : conn.rows(QStringLiteral("SELECT number, name FROM amval_moein WHERE company = ? "
                                                              "ORDER BY number"),
                                               {int(state.current_company)}))
            out.push_back({r.value(0).toString().trimmed(), r.value(1).toString().trimmed()});
        return out;
    };
    return f;
}

// The declarations are built on the first call and live until the program ends, so the reference
// stays valid. An unknown form name throws std::out_of_range.
const kit::computed_report_decl& depreciation_report(const QString& form)
{
    static const std::map<QString, kit::computed_report_decl> decls = [] {
        std::map<QString, kit::computed_report_decl> out;
        for (const depreciation_variant& v : depreciation_variants)
            out.emplace(QString::fromLatin1(v.form), make_depreciation(v));
        return out;
    }();
    return decls.at(form);
}

const kit::computed_report_decl& rollforward_report()
{
    static const kit::computed_report_decl d = make_rollforward();
    return d;
}

// Built once and looked up as in depreciation_report, with the same exception for an unknown form.
const kit::computed_report_decl& disposal_report(const QString& form)
{
    static const std::map<QString, kit::computed_report_decl> decls = [] {
        std::map<QString, kit::computed_report_decl> out;
        for (const disposal_variant& v : disposal_variants)
            out.emplace(QString::fromLatin1(v.form), make_disposal(v));
        return out;
    }();
    return decls.at(form);
}

// This list is kept apart from the registration below: a new screen has to be entered in both, and
// in the table its declaration is built from.
const std::vector<QString>& asset_report_forms()
{
    static const std::vector<QString> forms = {
        QStringLiteral("amval_cardex_center"), QStringLiteral("amval_cardex_projeh"), QStringLiteral("amval_cardex_stock"),
        QStringLiteral("amval_cardex_mahal"),  QStringLiteral("amval_asset_center"),  QStringLiteral("amval_asset_projeh"),
        QStringLiteral("amval_asset_stock"),   QStringLiteral("amval_moein_tafsili"), QStringLiteral("amval_sood_sale"),
        QStringLiteral("amval_sood_asghat")};
    return forms;
}

// Each group of names goes to the function that knows it; a name in the wrong group would throw
// here, at registration. The declarations are built in this call, while the report rows are read
// later, inside their closures.
void register_asset_reports()
{
    for (const QString& form : {QStringLiteral("amval_cardex_center"), QStringLiteral("amval_cardex_projeh"),
                                QStringLiteral("amval_cardex_stock"), QStringLiteral("amval_cardex_mahal")})
        kit::register_computed_report(holdings_report(form));
    for (const QString& form :
         {QStringLiteral("amval_asset_center"), QStringLiteral("amval_asset_projeh"), QStringLiteral("amval_asset_stock")})
        kit::register_computed_report(depreciation_report(form));
    kit::register_computed_report(rollforward_report());
    for (const QString& form : {QStringLiteral("amval_sood_sale"), QStringLiteral("amval_sood_asghat")})
        kit::register_computed_report(disposal_report(form));
}

} // namespace kavon::assets
