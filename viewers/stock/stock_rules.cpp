/*
 * Builds the widget-free declarations of the stock viewers and does the arithmetic behind their
 * totals. A stock_family holds what differs between receipt and issue; document_view and
 * document_lines read its flags to shape one shared layout, while request_view and card_view stand
 * alone. The declarations name boxes, labels and grid columns as text, and the panels find their
 * widgets again by those names. Totals are kept in whole hundredths, so the sum made at loading
 * and the steps made while typing follow the same rounding. Grid columns are also addressed by
 * position, so the order of the column lists matters.
 */
#include "viewers/stock/stock_rules.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "database/empty_date.h"
#include "services/reports/number_format.h"
#include "kit/report/report_frame.h"
#include "kit/view/number_cells.h"
#include "kit/view/shown_boxes.h"
#include "kit/view/shown_document.h"
#include "services/ui/key_filters.h"
#include "viewers/stock/stock_records.h"

namespace kavon::viewers::stock {

// The family is a function-local static, built on the first call and alive until the program ends,
// so references to it can be kept by long-lived callbacks such as the descriptor's `parts`.
const stock_family& receipt_family()
{
    // The initializers go by position. The three flags are part_first, trim_remarks and
    // scratch_grid: a receipt has no `part_first` column, keeps its remarks as stored and lets its
    // grid be typed into.
    static const stock_family f{QStringLiteral("stock_resid_view"), stock_texts::receipt_caption,
                                QStringLiteral("stock_receipt"), receipt_kind, QStringLiteral("stock_resid_view.grd"),
                                QStringLiteral("شماره"), QStringLiteral("نوع ظرف"), false, false, true,
                                {QStringLiteral("stock_setup")}};
    return f;
}

const stock_family& issue_family()
{
    // The flags are the receipt's reversed: the issue has the `part_first` column and trimmed
    // remarks, and its grid takes no typing. It also lists a second settings row, `sale_setup`.
    static const stock_family f{QStringLiteral("stock_haval_view"), stock_texts::issue_caption,
                                QStringLiteral("stock_issue"), issue_kind, QStringLiteral("stock_haval_view.grd"),
                                QStringLiteral("شماره سند"), QStringLiteral("ظرف"), true, true, false,
                                {QStringLiteral("stock_setup"), QStringLiteral("sale_setup")}};
    return f;
}

QString person_caption(const stock_family& f, const QString& in_out)
{
    // Only blanks at the ends are forgiven. The comparison below is letter for letter, so a nature
    // spelled with the Persian yeh instead of the Arabic one used here gets the general caption.
    const QString nature = in_out.trimmed();
    if (f.no_sanad == receipt_kind)
        return nature == QStringLiteral("خريدهاي داخلي") ? QStringLiteral("فروشنده") : QStringLiteral("تحويل دهنده");
    return nature == QStringLiteral("فروش") ? QStringLiteral("خريدار") : QStringLiteral("تحويل گيرنده");
}

QString trade_caption(const stock_family& f, qint64 no_kharid_forosh)
{
    // The same test on `no_kharid_forosh` chooses the link's target in by_return_mark, so the
    // caption and the document that the button opens change together.
    if (f.no_sanad == receipt_kind)
        return no_kharid_forosh != 0 ? QStringLiteral("مرجوعي فروش") : QStringLiteral("سريال خريد");
    return no_kharid_forosh != 0 ? QStringLiteral("مرجوعي خريد") : QStringLiteral("سريال فروش");
}

// A number's text, empty at 0.
constexpr auto number_or_empty = &kit::blank_at_zero_text;

namespace {

// A grid amount as "###,###.##", empty at 0.
QString grid_amount(const QVariant& value)
{
    // A null or a text that is no number converts to 0 as well, and so shows as an empty cell.
    if (value.toDouble() == 0)
        return {};
    // The decimals of the pattern are optional, which can leave a bare point behind a whole
    // number: 1200 comes out as "1,200." and is cut to "1,200".
    const QString t = format_value(value, QStringLiteral("###,###.##"));
    return t.endsWith(u'.') ? t.chopped(1) : t;
}

// A production card's cost as "###,###" (0 empty).
QString card_cost(const QVariant& value) { return kit::report_text(kit::report_shows::amount, value); }

constexpr auto trimmed_value = &kit::trimmed_text;
QString text_value(const QVariant& v) { return v.toString(); }

// The remarks `mattach` of `attach` on a tab of their own, trimmed or as stored.
kit::shown_part remarks_tab(const QString& caption, bool trim = true)
{
    // With `trim` false the blanks and line breaks around the remarks stay as they were stored.
    return kit::column_part({kit::notes_part(QStringLiteral("mattach"), QStringLiteral("attach"), trim ? trimmed_value : kit::stored_text)})
        .with_margins()
        .titled(caption);
}

// Whether the document is final, as a picture.
kit::shown_part final_mark()
{
    return kit::mark_part(QStringLiteral("final"), QStringLiteral("قطعي نمودن"), QStringLiteral("final"));
}

kit::shown_part check(const char* name, const QString& caption, const char* column)
{
    // The name and the column pass through Latin-1, so they must be plain ASCII identifiers; the
    // caption is a QString because it is Persian.
    return kit::check_part(QString::fromLatin1(name), caption, QString::fromLatin1(column));
}

// A typed cell that takes amounts only (digits, one point, grouping marks).
void takes_amounts(kit::shown_column& column)
{
    // Sets `typed` itself because the request grid calls this for a single column, with no loop
    // before it that opens the cells. The filter is attached to the editor handed in, not to the
    // cell's text.
    column.typed = true;
    column.editor_filter = [](QLineEdit* editor) { attach_number_filter(editor); };
}

// Unlike the visible quantity, which is empty at zero, this one always has text: a null reads "0".
QString first_quantity(const QVariant& v) { return v.isNull() ? QStringLiteral("0") : plain_text(v); }

// The order is part of the layout. Entries 0 to 3 go on the first delivery tab and 4 to 7 on the
// second, and entry n is captioned by the label `mtakmil` n + 1, which document_panel fills from
// the setting `takmil` n + 1. So `mnum_barnameh`, entry 4, opens the second tab under `mtakmil5`.
// Moving an entry puts it under another caption.
const std::pair<const char*, const char*> delivery_fields[] = {
    {"mnum_distribute", "num_distribute"}, {"mnum_gomrok", "num_gomrok"},   {"mdate_distribute", "date_distribute"},
    {"mcar_driver", "car_driver"},         {"mnum_barnameh", "num_barnameh"}, {"mname_driver", "name_driver"},
    {"mno_car", "no_car"},                 {"mname_barnameh", "name_barnameh"}};

} // namespace

// The positions in this list are used as numbers, here and in document_panel: 5 is `quantity`, 12
// `kavon`, 14 `dish` and 15 `dish_serial`. A column added before any of them shifts those numbers,
// so new columns belong at the end.
kit::shown_grid document_lines(const stock_family& f)
{
    // The columns by name, each trimmed or in its own way, shown by its
    // settings switch ("-": never).
    kit::shown_grid g{QStringLiteral("SSDBGrid1"),
                      kit::columns_of_rows({{"part", "كد كالا"}, {"part_name", "نام كالا"},
                                            {"center_name", "مركز", "", false, "center"}, {"projeh_name", "پروژه", "", false, "projeh"},
                                            {"request", "درخواست", "", false, "", "", number_or_empty, "request_number"},
                                            {"quantity", "تعداد", "", false, "", "", grid_amount},
                                            {"center_code", "", "", false, "-", "", nullptr, "center"},
                                            {"projeh_code", "", "", false, "-", "", nullptr, "projeh"},
                                            {"expire_date", "تاريخ اعتبار", "", false, "expire_date", "", text_value},
                                            {"tolid_date", "تاريخ توليد", "", false, "expire_date", "", text_value},
                                            {"lot_number", "سري ساخت", "", false, "expire_date"},
                                            {"gharar", "شماره قرارداد", "", false, "gharar"},
                                            {"kavon", "رديف انديكاتور", "", false, "kavon"}, {"no_kavon", "نوع نامه", "", false, "kavon"},
                                            {"dish", "", "", false, "dish", "dish_name"},
                                            {"dish_serial", "سريال ظرف", "", false, "dish", "dish_name2"},
                                            {"description", "توضيحات"},
                                            {"quantity_first", "", "", false, "-", "", first_quantity, "quantity"},
                                            {"dish_serial_first", "", "", false, "-", "", nullptr, "dish_serial"}})};
    // Column 14 is `dish`, which is declared without a caption because the two families word it
    // differently.
    g.columns[14].caption = f.dish_caption;
    // Appended after the 19 shared columns, so the numbered positions are the same in both
    // families. It takes position 19 in the issue, and the entry columns then start at 20 instead
    // of 19.
    if (f.part_first)
        g.columns.push_back(kit::column_of_row({"part_first", "", "", false, "-", "", nullptr, "part"}));
    // One hidden column for each serial entry field, in the order of entry_columns. The Latin-1
    // bytes behind constData() live only until the end of this statement.
    for (const QString& e : entry_columns)
        g.columns.push_back(kit::column_of_row({e.toLatin1().constData(), "", "", false, "-", "", text_value}));
    if (f.scratch_grid) {
        // The receipt's cells take typing, the amounts only amounts; an
        // indicator of 0 shows empty there.
        for (kit::shown_column& c : g.columns)
            c.typed = true;
        // Position 5 is `quantity` and 15 is `dish_serial`. document_panel exempts the same two
        // from its Enter key handling, so both places must change together.
        takes_amounts(g.columns[5]);
        takes_amounts(g.columns[15]);
        g.columns[12].how = number_or_empty;
    }
    return g;
}

stock_view document_view(const stock_family& f)
{
    // Each row gives a box with its caption, box name and column, then optionally the name of the
    // caption's label and of the button beside it. `Label_person` and `Label_kharid_forosh` start
    // without text, because document_panel words them for each document. The SSCommand names are
    // link buttons that the frame supplies through the panel's `placed` callback.
    std::vector<kit::shown_part> head = kit::captioned_boxes({{{"", "mserial", "serial"}},
                                                              {{"تاريخ سند", "MDATE", "date"}},
                                                              {{"انبار كالا", "stock_list", "stock_name", trimmed_value}},
                                                              {{"ماهيت", "min_out", "in_out", trimmed_value}},
                                                              {{"", "person_list", "person_name", trimmed_value}, "Label_person"},
                                                              {{"ايستگاه", "mstation", "station", trimmed_value}},
                                                              {{"شماره برگه", "mbarg", "barg", number_or_empty}},
                                                              {{"سند عطف", "mataf", "ataf", number_or_empty}, "", "SSCommand8"},
                                                              {{"کارت توليد", "mtolid", "tolid", number_or_empty}, "", "SSCommand4"},
                                                              {{"", "mkharid_forosh", "kharid_forosh", number_or_empty},
                                                               "Label_kharid_forosh",
                                                               "SSCommand1"}});
    // The number's caption is the family's.
    head.front().caption = head.front().fields.front().caption = f.serial_caption;
    // Ten boxes at four to a row leave two in row 2, so the marks start halfway along that row, at
    // column 6, and span the six columns left.
    head.push_back(
        kit::row_part({check("MASLAH", QStringLiteral("اصلاحي"), "aslah"), check("mbatel", QStringLiteral("باطل شده"), "batel"),
                       check("mcontrol_green", QString(), "control_green"), check("mcontrol_red", QString(), "control_red"),
                       final_mark(), kit::stretch_part()})
            .at(2, 6, 6));
    stock_view v;
    // No document: the serial and the hidden codes and kinds 0, the dates empty.
    v.empty.texts = {{QStringLiteral("mserial"), QStringLiteral("0")}, {QStringLiteral("MDATE"), empty_date_text},
                     {QStringLiteral("mdate_distribute"), empty_date_text}};
    // These codes and kinds are part of the form but not visible. Each is also given the text "0"
    // for the state without a document, so a code from an earlier document does not stay behind.
    for (const kit::field_decl& hidden : kit::shown_boxes({{"", "mno_kharid_forosh", "no_kharid_forosh"}, {"", "mperson_code", "person"},
                                                           {"", "mno_person", "no_person"}, {"", "mstock_code", "stock"}})) {
        head.push_back(kit::box_part(hidden).kept_hidden());
        v.empty.texts.emplace_back(hidden.box, QStringLiteral("0"));
    }
    // `head` is moved from here, so every header part has to be in it by now. The label
    // `sum_quantity` is looked up by that name in document_panel, which writes the running total
    // into it.
    v.top = kit::column_part({kit::cells_part(std::move(head), 4), kit::grid_part(document_lines(f)).shares(1),
                              kit::row_part({kit::stretch_part(), kit::label_part({}, QStringLiteral("جمع")),
                                             kit::label_part(QStringLiteral("sum_quantity"), QStringLiteral("0"))})});
    // The remarks and the delivery fields on the viewer's own inner tabs.
    v.tabs.push_back(remarks_tab(QStringLiteral("ملاحظات"), f.trim_remarks));
    for (int page = 0; page < 2; ++page) {
        std::vector<kit::shown_part> cells;
        // The page picks four consecutive entries: page 1 takes n = 4 to 7 and so the labels
        // `mtakmil5` to `mtakmil8`. The values are shown as plain text, untrimmed.
        for (int n = page * 4; n < page * 4 + 4; ++n)
            cells.push_back(kit::captioned_part(kit::shown_box({"", delivery_fields[n].first, delivery_fields[n].second, text_value}),
                                                QStringLiteral("mtakmil%1").arg(n + 1)));
        kit::shown_part tab = kit::cells_part(std::move(cells), 2).two_columns().with_margins().titled(
            page == 0 ? QStringLiteral("تكميلي 1") : QStringLiteral("تكميلي 2"));
        // Four boxes at two to a row fill rows 0 and 1. Letting the empty row 2 grow keeps them
        // together at the top of the tab.
        tab.growing_row = 2;
        v.tabs.push_back(std::move(tab));
    }
    // No document: the number, the date, the delivery boxes and the marks closed.
    v.empty.checks_closed = true;
    v.empty.closed = {QStringLiteral("mserial"), QStringLiteral("MDATE")};
    for (const auto& [box, column] : delivery_fields)
        v.empty.closed << QString::fromLatin1(box);
    // The flag does double duty: besides trimming the remarks it closes the station and the nature
    // when there is no document. Only the issue sets it, so on an empty receipt these two are not
    // in the closed list.
    if (f.trim_remarks)
        v.empty.closed << QStringLiteral("mstation") << QStringLiteral("min_out");
    return v;
}

stock_view request_view()
{
    std::vector<kit::shown_part> head = kit::captioned_boxes({{{"شماره", "mserial", "serial"}},
                                                              {{"تاريخ", "MDATE", "date"}},
                                                              {{"شخص درخواست كننده", "mname_person", "name_person", trimmed_value}},
                                                              {{"واحد درخواست كننده", "Mvahead", "vahead"}},
                                                              {{"تاييد کننده", "mname_person_ok", "name_person_ok", trimmed_value}},
                                                              {{"تاريخ تاييد", "mtayid_date", "tayid_date"}}});
    // The six boxes, three to a row, fill rows 0 and 1; the marks take the whole of row 2, six
    // columns at two for each box.
    head.push_back(kit::row_part({check("mbatel", QStringLiteral("باطل شده"), "batel"),
                                  check("mtayid", QStringLiteral("تاييد شد"), "tayid"), kit::stretch_part()})
                       .at(2, 0, 6));
    // Boxes without a caption that are part of the form but not shown. Unlike those of
    // document_view they get no text of their own for the state without a document.
    for (const kit::field_decl& hidden : kit::shown_boxes({{"", "mperson", "person", trimmed_value}, {"", "mserial_pish", "serial_pish"}}))
        head.push_back(kit::box_part(hidden).kept_hidden());
    kit::shown_grid lines{QStringLiteral("SSDBGrid1"),
                          kit::columns_of_rows({{"part", "كد كالا"}, {"part_name", "نام كالا"},
                                                {"quantity", "تعداد درخواست", "", false, "", "", grid_amount},
                                                {"quantity_ok", "تعداد تاييد شده", "", false, "", "", grid_amount}, {"center", "مرکز"},
                                                {"projeh", "پروژه"}, {"gharar", "قرارداد"}, {"description", "توضيحات"}})};
    // Position 3 is `quantity_ok`, the one column opened for typing. The requested quantity beside
    // it stays as read, and request_panel::shown_lines takes the approved amounts back from the
    // grid.
    takes_amounts(lines.columns[3]);
    stock_view v;
    v.top = kit::column_part({kit::cells_part(std::move(head), 3).two_columns(), kit::grid_part(std::move(lines)).shares(1),
                              kit::row_part({kit::stretch_part(), kit::label_part({}, QStringLiteral("جمع درخواست")),
                                             kit::label_part(QStringLiteral("sum_quantity"), QStringLiteral("0")),
                                             kit::label_part({}, QStringLiteral("جمع تاييد شده")),
                                             kit::label_part(QStringLiteral("sum_quantity_ok"), QStringLiteral("0"))})});
    v.tabs.push_back(remarks_tab(QStringLiteral("درخواست كننده")));
    // Both flags are false, so the boxes and marks are not closed as a whole; just the four named
    // in the last list are.
    v.empty = {{{QStringLiteral("MDATE"), empty_date_text}, {QStringLiteral("mserial"), QStringLiteral("0")}},
               false,
               false,
               {},
               {QStringLiteral("MDATE"), QStringLiteral("mserial"), QStringLiteral("mtayid_date"), QStringLiteral("mtayid")}};
    return v;
}

stock_view card_view()
{
    // Each box under its caption at its row and column, the remarks across the last row.
    const std::tuple<int, int, kit::shown_box_row> entries[] = {
        {0, 0, {"برگه توليد", "mtolid", "tolid"}},
        {0, 1, {"ميزان توليد", "mquantity", "quantity"}},
        {0, 2, {"پرت توليد", "mpert", "pert"}},
        {1, 0, {"تاريخ توليد", "MDATE", "date"}},
        {1, 1, {"نام محصول", "part_list", "part_name", trimmed_value}},
        {2, 0, {"انبار محصول", "stock_list", "stock_name", trimmed_value}},
        {2, 1, {"انبار پرت توليد", "stock_pert_list", "stock_pert_name", trimmed_value}},
        {3, 0, {"مركز توليد", "center_list", "center_name", trimmed_value}},
        {3, 1, {"پروژه", "projeh_list", "projeh_name", trimmed_value}},
        {4, 0, {" قرارداد", "gharar_list", "gharar"}},
        {4, 1, {"تاريخ اعتبار", "mexpire_date", "expire_date"}},
        {5, 0, {"نام دستگاه", "machine_list", "machine_name", trimmed_value}},
        {5, 1, {"سري ساخت", "mlot_number", "lot_number"}},
        {6, 0, {"توضيحات ", "mdescription", "description", trimmed_value}}};
    // An entry's column counts pairs of label and box, so pair c takes grid columns 2c and 2c + 1.
    // The lot number at {5, 1} has its label in column 2 and its box in column 3.
    std::vector<kit::shown_part> cells;
    for (const auto& [r, c, box] : entries) {
        // The caption a label of its own, the box without one.
        cells.push_back(kit::label_part({}, QString::fromUtf8(box.caption)).at(r, c * 2));
        // The caption is left empty because the label before it already carries it. In row 6 the
        // box spans five columns, 1 to 5, which reaches the end of the three pairs in row 0.
        cells.push_back(kit::box_part(kit::shown_box({"", box.box, box.column, box.format})).at(r, c * 2 + 1, r == 6 ? 5 : 1));
    }
    kit::shown_part note = kit::label_part(
        {}, QStringLiteral("در صورت نياز به محاسبه قيمت تمام شده بتفكيك پروژه بهنگام ورود اطلاعات بايد پروژه مشخص گردد"));
    // The sentence is long; without wrapping it would force the whole card to its width.
    note.wraps = true;
    stock_view v;
    // The card stands entirely in the top part and declares no inner tabs, so its remarks are
    // placed here, beside the two costs. `Text1` is bound to no column. The serial is kept as a
    // hidden box.
    v.top = kit::column_part(
        {kit::row_part({final_mark(), check("mcontrol_red", QStringLiteral("كنترل شد"), "control_red"),
                        check("mcontrol_green", QStringLiteral("كنترل شد"), "control_green"), kit::stretch_part(),
                        check("mbatel", QStringLiteral("باطل شده"), "batel")}),
         kit::cells_part(std::move(cells)),
         kit::row_part({kit::label_part({}, QStringLiteral(" در جريان ساخت ")), check("Check1", QStringLiteral("اول دوره"), "choice_first"),
                        check("Check2", QStringLiteral("پايان دوره"), "choice_last"), kit::label_part({}, QStringLiteral("در صد")),
                        kit::box_part(kit::shown_field(QStringLiteral("Text1"), QString())), kit::stretch_part()}),
         note,
         kit::row_part({kit::notes_part(QStringLiteral("mattach"), QStringLiteral("attach"), trimmed_value).shares(2),
                        kit::cells_part({kit::label_part({}, QStringLiteral("قيمت تمام شده استاندارد")).at(0, 0),
                                         kit::box_part(kit::shown_box({"", "mstandard", "standard", card_cost})).at(0, 1),
                                         kit::label_part({}, QStringLiteral("قيمت تمام شده واقعي")).at(1, 0),
                                         kit::box_part(kit::shown_box({"", "mtamam", "tamam", card_cost})).at(1, 1)})
                            .shares(1)})
             .shares(1),
         kit::box_part(kit::shown_box({"", "mserial", "serial"})).kept_hidden()});
    // No document: the dates empty, every box but the percentage closed
    // with the marks and the remarks.
    v.empty = {{{QStringLiteral("MDATE"), empty_date_text}, {QStringLiteral("mexpire_date"), empty_date_text}},
               true,
               true,
               {QStringLiteral("Text1")},
               {QStringLiteral("mattach")}};
    return v;
}

QStringList line_columns(const stock_family& f)
{
    // Taken from the same declaration as line_cells, so name i and cell i belong together whatever
    // the family adds.
    QStringList out;
    for (const kit::shown_column& c : document_lines(f).columns)
        out << c.field;
    return out;
}

QStringList line_cells(const stock_family& f, const kit::field_row& line)
{
    QStringList out;
    // Every column gives a cell, hidden ones included, each formatted by the column's own rule.
    // The declaration is built anew on each call.
    for (const kit::shown_column& c : document_lines(f).columns)
        out << kit::shown_cell(c, line);
    return out;
}

namespace {

// Hundredths of an amount, rounded half away from zero.
qint64 hundredths(double v) { return qint64(std::llround(v * 100)); }

// A total as "###,##0.0#".
QString total_text(qint64 h) { return kit::report_text(kit::report_shows::decimals, double(h) / 100.0); }

} // namespace

// Each line is rounded to hundredths before it is added, so the total agrees with amounts rounded
// to two decimals and no binary fraction builds up. Two lines of 1.125 count as 113 each and give
// 2.26, not 2.25. A value that does not convert to a number counts as 0.
QString quantity_total(const std::vector<kit::field_row>& lines, const QString& column)
{
    // No lines give a bare "0", the text the label also starts with, without passing through the
    // total's format.
    if (lines.empty())
        return QStringLiteral("0");
    qint64 sum = 0;
    for (const kit::field_row& l : lines)
        sum += hundredths(l.value(column).toDouble());
    return total_text(sum);
}

double cell_amount(const QString& text)
{
    // The leading number of the text, grouping marks left out.
    QString t;
    for (const QChar c : text.trimmed()) {
        const QChar d = to_ascii_digit(c);
        if (d == u',')
            continue;
        // A minus counts only as the first character and a point only once; anything else ends the
        // number. "1,234.5 kg" gives 1234.5, "1.2.3" gives 1.2 and "12-3" gives 12.
        if (d.isDigit() || (d == u'.' && !t.contains(u'.')) || (d == u'-' && t.isEmpty()))
            t += d;
        else
            break;
    }
    // A text without leading digits leaves `t` empty or a lone sign, which converts to 0.
    return double(hundredths(t.toDouble())) / 100.0;
}

// Reads the shown total back instead of summing the grid again, so `old_value` must be exactly
// what the total still contains for that line. A total of "10.5" with a line going from "2" to
// "3.25" is 1050 - 200 + 325 = 1175 hundredths, or 11.75. An empty old or new value counts as 0,
// which is how a deleted line leaves the total.
QString moved_total(const QString& total, const QString& old_value, const QString& new_value)
{
    const qint64 h = hundredths(cell_amount(total)) - hundredths(cell_amount(old_value)) + hundredths(cell_amount(new_value));
    return total_text(h);
}

QString typed_amount(const QString& text)
{
    // The box's plain number: digits and one point at most, nothing else.
    const QString t = plain_number_text(text);
    // The whole text must be a number here, where cell_amount takes a leading part. "1.2.3", a
    // lone point, an empty text and a text with a minus sign all give "0", while "5." and ".5"
    // pass as typed.
    const bool number = !t.isEmpty() && t != QLatin1String(".") && t.count(u'.') <= 1
                        && std::all_of(t.begin(), t.end(), [](QChar c) { return c == u'.' || (c >= u'0' && c <= u'9'); });
    return number ? t : QStringLiteral("0");
}

} // namespace kavon::viewers::stock
