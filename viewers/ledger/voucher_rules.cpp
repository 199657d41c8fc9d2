/*
 * Declares how a voucher is shown and works out what its boxes say. voucher_columns() and
 * voucher_layout() build their declarations once and hand out the same constant objects, the
 * layout taking its grid from the columns. The other functions keep no voucher state: they turn
 * lines, grid texts or settings into totals, labels and column widths, and leave it to the caller
 * to put these on the screen.
 */
#include "viewers/ledger/voucher_rules.h"

#include <tuple>

#include "kit/view/number_cells.h"
#include "kit/view/shown_document.h"
#include "kit/view/shown_boxes.h"
#include "services/data/decimal.h"
#include "services/reports/number_format.h"

namespace kavon::viewers::ledger {

namespace {

// Shared by the sums of totals_of(); recount_of() uses a pattern ending in 0 instead, which writes
// a zero sum as a digit.
const QString grouped = QStringLiteral("###,###");

// The detail account's code: "0" where the line has none.
QString detail_code(const QVariant& v) { return v.isNull() ? QStringLiteral("0") : v.toString().trimmed(); }

// The lines grid's columns in their order (voucher_column): the line's
// field, its caption and its display pattern (amounts grouped, none empty).
const std::vector<kit::shown_column_row> column_rows = {
    {"hasab_name", "نام معين"}, {"number3", "كد معين"}, {"TAF_name", "نام تفصيلي"},
    {"number5", "كد تفصيلي", "", false, "", "", detail_code}, {"center", "مركز"}, {"projeh", "پروژه"}, {"explain", "شرح"},
    {"debit", "بدهكار", "###,###"}, {"credit", "بستانكار", "###,###"}, {"number1", "number1"}, {"number2", "number2"},
    {"number3", "number3"}, {"number4", "number4"}, {"dollar", "ارز خارجي", "###,###.##"}, {"no_dollar", "نوع ارز"},
    {"dollar_change", "نرخ تبديل", "###,###"}, {"quantity", "تعداد", "###,###"},
    {"quantity_change", "نرخ تبديل", "###,###"}, {"c_quantity", "c_quantity"}, {"c_dollar", "c_dollar"},
    {"c_group_taf", "c_group_taf"}, {"c_control_save", "c_control_save"}, {"c_control_aghdam", "c_control_aghdam"},
    {"taf_ok", "taf_ok"}, {"kharid", "kharid"}, {"sale", "forosh"}, {"check_number", "تفصيلي 2"},
    {"gharar", "شماره قرارداد"}, {"nagad", "nagad"}, {"no_nagad", "no_nagad"}, {"anbar", "anbar"},
    {"no_anbar", "no_anbar"}, {"kavon", "kavon"}, {"no_kavon", "no_kavon"}};

} // namespace

// The rows are matched to voucher_column by position, so a column added or moved there has to be
// added or moved in the enum too. column_rows is a static object of this file: calling this while
// another file's statics are being initialised could read it before it is built.
const std::vector<kit::shown_column>& voucher_columns()
{
    static const std::vector<kit::shown_column> columns = [] {
        std::vector<kit::shown_column> out = kit::columns_of_rows(column_rows);
        // The subsidiary account's code: its general and subsidiary codes.
        out[col_account_code].text = [](const kit::field_row& line) {
            // The code is put together from two fields, each trimmed: "12 " and "305" give
            // "12/305". It replaces the plain number3 text for this column only; the later number3
            // and number4 columns still show their own fields.
            return line.value(QStringLiteral("number3")).toString().trimmed() + u'/'
                + line.value(QStringLiteral("number4")).toString().trimmed();
        };
        return out;
    }();
    return columns;
}

namespace {

// The texts of the sums and the side of the balance, in `format`.
voucher_totals worded(qint64 debit, qint64 credit, const QString& format)
{
    voucher_totals out;
    out.debit = debit;
    out.credit = credit;
    out.debit_text = format_value(debit, format);
    out.credit_text = format_value(credit, format);
    // The text holds the size of the balance and `side` its direction. Debit 500 and credit 800
    // leave -300, shown as 300 on the credit side. At zero no side is set.
    const qint64 remainder = debit - credit;
    if (remainder != 0)
        out.side = remainder > 0 ? voucher_texts::debit_side : voucher_texts::credit_side;
    out.remainder_text = format_value(remainder > 0 ? remainder : -remainder, format);
    return out;
}

// A grid cell's amount: its grouping dropped; empty or no number 0.
qint64 cell_amount(const QString& cell)
{
    // Undoes the display grouping: "1,250" becomes "1250" and counts as 1250. Text that yields no
    // whole amount adds 0 instead of failing the recount.
    QString digits = cell.trimmed();
    digits.remove(u',');
    return whole_amount(QVariant(digits)).value_or(0);
}

} // namespace

// Sums the stored fields of the lines, not what the grid shows. A missing or empty amount counts
// as 0.
voucher_totals totals_of(const std::vector<kit::field_row>& lines)
{
    qint64 debit = 0;
    qint64 credit = 0;
    for (const kit::field_row& l : lines) {
        debit += l.value(QStringLiteral("debit")).toLongLong();
        credit += l.value(QStringLiteral("credit")).toLongLong();
    }
    return worded(debit, credit, grouped);
}

// Sums the texts the grid shows, so it follows the cells rather than the stored lines. The two
// lists are added up separately and need not be of equal length.
voucher_totals recount_of(const QStringList& debit_cells, const QStringList& credit_cells)
{
    qint64 debit = 0;
    qint64 credit = 0;
    for (const QString& c : debit_cells)
        debit += cell_amount(c);
    for (const QString& c : credit_cells)
        credit += cell_amount(c);
    return worded(debit, credit, QStringLiteral("###,##0"));
}

// A missing or empty value reads as 0, which makes the line an ordinary one.
bool is_return(const kit::field_row& line)
{
    return line.value(QStringLiteral("kavon")).toInt() != 0;
}

// Gives the texts by label name for one line. The first two depend on is_return(), the other two
// on the line's stock and treasury kinds.
std::map<QString, QString> labels_of(const kit::field_row& line, const QString& previous_treasury)
{
    static const QString treasury[] = {QStringLiteral("دريافت نقدي"), QStringLiteral("پرداخت نقدي"),
                                       QStringLiteral("دريافت چک"), QStringLiteral("پرداخت چک")};
    // One flag turns both the purchase and the sale label to their return wording.
    const bool returned = is_return(line);
    const int stock = line.value(QStringLiteral("no_anbar")).toInt();
    const int kind = line.value(QStringLiteral("no_nagad")).toInt();
    // A stock kind other than 1, an empty one included, reads as an issue. Treasury kinds 1 to 4
    // pick entries 0 to 3, so kind 3 gives the third text; the range test also guards the array.
    // With any other kind the label keeps the text the caller passed in, so the caller has to hand
    // over what is shown now.
    return {{QStringLiteral("Label_kharid"), returned ? voucher_texts::purchase_return : voucher_texts::purchase},
            {QStringLiteral("Label_forosh"), returned ? voucher_texts::sale_return : voucher_texts::sale},
            {QStringLiteral("Label_anbar"), stock == 1 ? voucher_texts::receipt : voucher_texts::issue},
            {QStringLiteral("Label_nagad"), kind >= 1 && kind <= 4 ? treasury[kind - 1] : previous_treasury}};
}

// A column is in the result only if its switch is exactly 1. The caller has to treat an absent
// column as not switched on, since no entry with width 0 is made for it.
std::map<int, int> columns_shown_by(const store::declared_row& setup)
{
    // Each column with the settings' switch that shows it and its width as
    // the ledger gives it in twips, at 15 twips a pixel.
    static const std::tuple<const char*, int, int> switched[] = {
        {"gharar", col_gharar, 1350}, {"center", col_center, 700}, {"projeh", col_project, 700},
        {"control_check", col_check_number, 1440}};
    std::map<int, int> out;
    // Whole-number division drops the rest: 1350 gives 90 pixels, 1440 gives 96 and 700 gives 46.
    for (const auto& [name, column, twips] : switched)
        if (setup.value(QString::fromLatin1(name)).toInt() == 1)
            out[column] = twips / 15;
    return out;
}

namespace {

// A box of the current line: its column's value, trimmed.
kit::shown_box_row of_line(const char* name, const char* column) { return {"", name, column, &kit::trimmed_text}; }

// Captioned boxes one under the other, on a tab of their own.
kit::shown_part listed_boxes(const char* caption, const std::vector<kit::captioned_box_row>& boxes)
{
    return kit::cells_part(kit::captioned_boxes(boxes)).two_columns().with_margins().titled(QString::fromUtf8(caption));
}

// The voucher's header, three boxes to a row, the check marks below.
kit::shown_part header()
{
    // Paygir and radif_date go through blank_at_zero_text instead of the default text, as a stored
    // 0 there is to be shown as an empty box.
    std::vector<kit::shown_part> cells = kit::captioned_boxes(
        {{{"شماره سند", "mserial", "serial"}}, {{"تاريخ سند", "MDATE", "date"}},
         {{"شماره پيگيري", "mpaygir", "paygir", &kit::blank_at_zero_text}},
         {{"رديف تاريخ", "mradif_date", "radif_date", &kit::blank_at_zero_text}}, {{"نسخه", "mcopy", "copy"}},
         {{"نوع سند", "mstation", "station", &kit::trimmed_text}}});
    // Six boxes at three to a row take rows 0 and 1, so the marks go to row 2. One more box above
    // would start a row of its own there, and the marks would have to move down.
    for (const auto& [box, column, at] : {std::tuple{"mcontrol_green", "control_green", 1}, {"mcontrol_red", "control_red", 3}})
        cells.push_back(
            kit::check_part(QString::fromLatin1(box), QStringLiteral("كنترل شد"), QString::fromLatin1(column)).at(2, at));
    return kit::cells_part(std::move(cells), 3).two_columns();
}

// The line's sources, a row each: its label (named where the line says
// which document it is), the line's number and kind, and the link placed
// beside them or a button of its own (the treasury sources open nothing):
// the purchase, sale, stock and treasury documents behind it, the contract
// and the second detail account.
kit::shown_part sources()
{
    // An empty string stands for a piece the row does not have, so the texts are tested by their
    // first character and must not be null.
    struct source {
        const char* label;
        const char* text;
        kit::shown_box_row number;
        kit::shown_box_row kind;
        const char* link;
        const char* button;
    };
    const source rows[] = {
        {"Label_kharid", "", of_line("mkharid", "kharid"), {}, "SSCommand9", ""},
        {"Label_forosh", "", of_line("msale", "sale"), {}, "SSCommand3", ""},
        {"Label_anbar", "", of_line("MANBAR", "anbar"), of_line("MNO_ANBAR", "no_anbar"), "SSCommand12", ""},
        {"Label_nagad", "دريافت نقدي", of_line("MNAGAD", "nagad"), of_line("MNO_NAGAD", "no_nagad"), "", "SSCommand10"},
        {"", "قرارداد", of_line("mgharar", "gharar"), {}, "", ""},
        {"", "تفصيلي2", of_line("MCHECK", "check_number"), of_line("mno_kharid", "kavon"), "", "SSCommand11"}};
    std::vector<kit::shown_part> cells;
    // The index is also the grid row, so the order of the table is the order on the screen.
    // Columns 0 to 3 hold the label, number, kind and link or button; a piece left out leaves its
    // cell empty and the others in line.
    for (int r = 0; r < int(std::size(rows)); ++r) {
        const source& s = rows[r];
        cells.push_back(kit::label_part(QString::fromLatin1(s.label), QString::fromUtf8(s.text)).at(r, 0));
        cells.push_back(kit::box_part(kit::shown_box(s.number)).at(r, 1));
        // Reads the first character of the box name, so a source declared with {} relies on the
        // default name being an empty string, not null.
        if (*s.kind.box)
            cells.push_back(kit::box_part(kit::shown_box(s.kind)).at(r, 2));
        // A link wins over a button if a source names both. The contract row names neither, so its
        // last cell stays empty.
        if (*s.link)
            cells.push_back(kit::placed_part(QString::fromLatin1(s.link)).at(r, 3));
        else if (*s.button)
            cells.push_back(kit::button_part(QString::fromLatin1(s.button), QStringLiteral("...")).at(r, 3));
    }
    kit::shown_part tab = kit::cells_part(std::move(cells)).with_margins().titled(QStringLiteral("پيگيري"));
    // The six sources fill rows 0 to 5; row 6 is the empty one below them and takes the spare
    // height, which keeps the sources together at the top. Another source would need this number
    // raised.
    tab.growing_row = 6;
    return tab;
}

} // namespace

// Built at the first call and then shared by all callers as a constant, so nothing that belongs to
// a single voucher or window can be kept in it.
const std::vector<kit::shown_part>& voucher_layout()
{
    static const std::vector<kit::shown_part> layout = [] {
        kit::shown_grid lines{QStringLiteral("SSDBGrid1"), voucher_columns()};
        lines.whole_rows = true;
        std::vector<kit::shown_part> totals;
        // Only the balance's caption has a name, "Text4", and so can be found and reworded later;
        // the captions of the two sums are fixed.
        for (const auto& [label, box, caption] : {std::tuple{"", "sum_debit", "جمع بدهكار"},
                                                  {"", "sum_credit", "جمع بستانكار"}, {"Text4", "mandeh", "مانده"}}) {
            totals.push_back(kit::label_part(QString::fromLatin1(label), QString::fromUtf8(caption)));
            // These boxes name no column, as no field of the voucher holds a sum; their text has
            // to be set by name.
            totals.push_back(kit::box_part(kit::shown_box({"", box})));
        }
        totals.push_back(kit::box_part(kit::shown_box({"", "con_mandeh"})));
        totals.push_back(kit::stretch_part());
        kit::shown_part remarks = kit::notes_part(QStringLiteral("mattach"), QStringLiteral("attach"));
        remarks.plain = true;
        const kit::shown_part marks = kit::row_part(
            {kit::button_part(QStringLiteral("mcon_hasab"), voucher_texts::show_codes),
             kit::mark_part(QStringLiteral("final"), QStringLiteral("قطعي نمودن"), QStringLiteral("final")),
             kit::button_part(QStringLiteral("SSCommand2"), QStringLiteral("دفتر حسابداري")), kit::stretch_part()});
        // The first part, with header, marks, grid and totals, has no title; the four after it
        // carry one each. In the account names, the boxes without a column (colname, centername,
        // projehname) are not filled from the line's fields, unlike moeinname and tafname beside
        // them.
        return std::vector<kit::shown_part>{
            kit::column_part({header(), marks, kit::grid_part(std::move(lines)).shares(1), kit::row_part(std::move(totals))}),
            listed_boxes("نام حساب", {{{"کل", "colname"}}, {{"معين", "moeinname", "hasab_name", &kit::trimmed_text}},
                                       {{"تفصيلي", "tafname", "TAF_name", &kit::trimmed_text}}, {{"مرکز", "centername"}},
                                       {{"پروژه", "projehname"}}}),
            listed_boxes("عطف", {{{"شماره عطف", "mnumber_ataf", "number_ataf"}}, {{"تاريخ عطف", "mdate_ataf", "date_ataf"}},
                                  {{"شرح عطف", "mdesc_ataf", "desc_ataf", &kit::trimmed_text}}}),
            sources(), kit::column_part({remarks}).with_margins().titled(QStringLiteral("ملاحظات"))};
    }();
    return layout;
}

} // namespace kavon::viewers::ledger
