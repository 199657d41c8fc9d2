/*
 * Holds the table of printed statement forms and opens a preview of one over a tab's computed
 * rows. Column builders feed layout(), which works out the page width and places the header's
 * filter values; make_layouts() gathers the results into one list, kept in a function static. The
 * registry and the preview both reach an entry through statement_print_def(), which hands out
 * callbacks pointing into that list, so the list must stay in place once built.
 * declare_statement_prints() offers the forms to the print registry, while show_statement_print()
 * looks a form up by name, fills in its header and binds the rows.
 */
#include "statements/statement_prints.h"

#include "services/reports/print_registry.h"

#include <memory>

#include "services/reports/print_form.h"
#include "services/reports/report_windows.h"
#include "services/ui/show_form.h"
#include "statements/statement_frame.h"

namespace kavon::statements {

namespace {

// One-letter names keep the column tables readable; where a table gives no alignment, col() falls
// back to R.
constexpr text_align L = text_align::left, R = text_align::right, C = text_align::center;
const QString whole = QStringLiteral("###,###");
const QString decimals = QStringLiteral("###,###.###");

// A column given only caption, field and width has no format, sits at the right and is not
// totalled. Captions come in as UTF-16 because they are Persian; field names are read as Latin-1,
// so they must stay plain ASCII.
register_column col(const char16_t* caption, const char* field, int width, const QString& format = {}, text_align align = R,
                    bool total = false)
{
    register_column c;
    c.caption = QString::fromUtf16(caption);
    c.field = QString::fromLatin1(field);
    c.width = width;
    c.format = format;
    c.align = align;
    c.total = total;
    return c;
}

// Same as col() but with the total switched on. The format has no default here, so a totalled
// column can't be declared without choosing one.
register_column sum(const char16_t* caption, const char* field, int width, const QString& format, text_align align = R)
{
    return col(caption, field, width, format, align, true);
}

// Which of the two ledgers is being built; ledger_columns() uses it to show the opposite dimension
// as a column.
enum class twin { centre, project };

// The ledger of a centre names the project of a row, and that of a project names the centre, since
// the form's own subject already stands in the header. Both variants have the same width, 470, so
// the choice doesn't move the columns after it.
std::vector<register_column> ledger_columns(twin t)
{
    return {col(u"سند", "SERIAL", 633, whole),      col(u"تاريخ", "DATE", 1000),
            col(u"كد حساب ", "hasab", 1500),        col(u"نام حساب ", "hasab_name", 2220),
            col(u"كد تفصيلي", "number5", 1500),     col(u"نام تفصيلي", "taf_name", 2200),
            t == twin::centre ? col(u"پروژه", "projeh", 470) : col(u"مركز", "center", 470),
            col(u"شرح", "EXPLAIN", 2950, whole),   sum(u"بدهكار", "Debit", 1360, whole),
            sum(u"بستانكار", "Credit", 1360, whole)};
}

// The direction changes only the last column: receipts total money_res, payments total money_pay.
// The rows must carry whichever of the two fields the form asks for.
std::vector<register_column> cheque_columns(bool receipts)
{
    return {col(u"سند", "SERIAL", 633, whole),  col(u"نوع", "NO", 540),          col(u"تاريخ", "DATE", 1000),
            col(u"سررسيد", "resead_date", 1000), col(u"وصول", "vosol_date", 1000), col(u"شخص", "person_name", 2000),
            col(u"بابت", "babat", 2700),        col(u"وضعيت چك", "situation_name", 1500, whole),
            receipts ? sum(u"مبلغ دريافت", "money_res", 1500, whole) : sum(u"مبلغ پرداخت", "money_pay", 1500, whole)};
}

// Serves both the incoming and the outgoing stock forms; the in_out column is part of both. Unlike
// person_stock(), it needs the person's code and name, because rows of a centre or project can
// belong to different people.
std::vector<register_column> stock_columns()
{
    return {col(u"سند", "SERIAL", 633, whole),       col(u"تاريخ", "DATE", 1000),          col(u"كد كالا", "part", 1300),
            col(u"نام كالا", "part_name", 2000),      col(u"انبار", "stock_name", 1500),    col(u"كد شخص", "person_code", 1018),
            col(u"نام شخص", "person_name", 2282),     col(u"ماهيت", "in_out", 1500),        sum(u"تعداد", "quantity", 1250, decimals),
            sum(u"في", "fee", 1250, decimals),        sum(u"مبلغ ", "amount", 1500, whole)};
}

// part_width differs from form to form (1540, 1530, 1950 and 1668 in the table below). These forms
// give no page width, so a wider item column widens the page as well: with purchases and 1540 the
// columns add up to 14000.
std::vector<register_column> invoice_columns(bool purchases, int part_width)
{
    return {col(u"فاكتور", "factor", 1000),
            col(u"تاريخ", "DATE", 1000),
            col(u"كد كالا", "part", part_width),
            col(u"نام كالا", "part_name", purchases ? 2460 : 2470),
            col(u"انبار", "stock_name", 2000),
            col(purchases ? u"نام فروشنده" : u"نام خريدار", "person_name", 2000),
            sum(u"تعداد", "quantity", 1250, decimals),
            sum(u"في", "fee", 1250, decimals),
            sum(u"مبلغ", "amount", 1500, whole)};
}

// The columns every letter layout opens with.
std::vector<register_column> letter_head()
{
    return {col(u"رديف دفتر", "daftar_num", 800), col(u"شماره نامه", "nameh_num", 1500), col(u"تاريخ نامه", "nameh_date", 1000),
            col(u"پيوست", "peavast", 1500)};
}

// The other party comes first: the sender on incoming letters, the recipient on outgoing ones,
// followed by the own side's name and unit. The field names differ in letter case between the two
// branches, so copy them exactly when moving a column.
std::vector<register_column> letter_columns(bool incoming)
{
    std::vector<register_column> c = letter_head();
    if (incoming) {
        c.push_back(col(u"فرستنده", "FARAS_name", 2328));
        c.push_back(col(u"گيرنده", "GIR_name", 2345));
        c.push_back(col(u"واحد گيرنده", "vahead_GIR", 1500));
    } else {
        c.push_back(col(u"گيرنده", "gir_name", 2328));
        c.push_back(col(u"فرستنده", "FARAS_name", 2345));
        c.push_back(col(u"واحد فرستنده", "vahead_faras", 1500));
    }
    c.push_back(col(u"موضوع نامه", "mozoh", 2700));
    return c;
}

// The average price is a plain col() and gets no total, while quantity, purchase value and
// finished cost are summed.
std::vector<register_column> asset_columns()
{
    return {col(u"كد كالا", "part", 1349),          col(u"نام كالا", "name", 2204),
            col(u"واحد", "unit", 1500),             sum(u"تعداد", "quantity", 1200, whole),
            col(u"في متوسط", "FEE", 1500, whole),   sum(u"قيمت خريد", "KHARID", 1500, whole),
            sum(u"قيمت تمام شده", "TAMAM", 1500, whole)};
}

// The person's forms, right to left as their tables give them.
std::vector<register_column> person_ledger()
{
    // No person columns here, as the form is about one person named in the header. Project and
    // centre both appear, where ledger_columns() shows one of them.
    return {col(u"سند", "SERIAL", 633, whole, R),  col(u"تاريخ", "DATE", 1000, {}, C),  col(u"كد حساب ", "hasab", 1500, {}, L),
            col(u"نام حساب ", "hasab_name", 2210), col(u"پروژه", "projeh", 470, {}, L), col(u"مركز", "center", 470, {}, L),
            col(u"شرح", "EXPLAIN", 3630),         sum(u"بدهكار", "Debit", 1360, whole), sum(u"بستانكار", "Credit", 1360, whole)};
}

// The place of the person in cheque_columns() is taken by the account, read from bank_name. The
// direction again picks just the closing money column.
std::vector<register_column> person_cheques(bool receipts)
{
    return {col(u"سند", "SERIAL", 633, whole, L),  col(u"نوع", "NO", 540),           col(u"تاريخ", "DATE", 1000, {}, C),
            col(u"سررسيد", "resead_date", 1000),   col(u"وصول", "vosol_date", 1000),  col(u"حساب", "bank_name", 2945),
            col(u"بابت", "babat", 3365),           col(u"وضعيت چك", "situation_name", 1500, whole),
            receipts ? sum(u"مبلغ دريافت", "money_res", 1500, whole) : sum(u"مبلغ پرداخت", "money_pay", 1500, whole)};
}

// Centre and project are both listed, since neither is fixed by the form's subject; the person's
// code and name are left out.
std::vector<register_column> person_stock()
{
    return {col(u"سند", "SERIAL", 633, whole, L), col(u"تاريخ", "DATE", 1000, {}, C),   col(u"كد كالا", "part", 1441, {}, L),
            col(u"نام كالا", "part_name", 2715),  col(u"انبار", "stock_name", 1570),    col(u"ماهيت", "in_out", 1510),
            col(u"مركز", "center", 670, {}, L),   col(u"پروژه", "PROJEH", 650, {}, L),  sum(u"تعداد", "quantity", 1250, decimals),
            sum(u"في", "fee", 1250, decimals),    sum(u"مبلغ ", "amount", 1500, whole)};
}

// A proforma takes its number from SERIAL instead of factor and has no warehouse column, which
// gives eight columns against nine. `agent` is only the caption: purchases and sales both read
// person_sale_name, so the rows must offer that field in either case.
std::vector<register_column> person_invoices(const char16_t* agent, bool proforma)
{
    std::vector<register_column> c;
    c.push_back(proforma ? col(u"فاكتور", "SERIAL", 1000, {}, C) : col(u"فاكتور", "factor", 1000, {}, L));
    c.push_back(col(u"تاريخ", "DATE", 1000, {}, C));
    c.push_back(col(u"كد كالا", "part", 1690));
    c.push_back(col(u"نام كالا", "part_name", 2730));
    if (!proforma)
        c.push_back(col(u"انبار", "stock_name", 2000));
    c.push_back(col(agent, "person_sale_name", 2000));
    c.push_back(sum(u"تعداد", "quantity", 1250, decimals));
    c.push_back(sum(u"في", "fee", 1250, decimals));
    c.push_back(sum(u"مبلغ", "amount", 1500, whole));
    return c;
}

// One column shorter than letter_columns(): four from the head, two for the parties and the
// subject make seven. On incoming letters the recipient caption stands over the unit field
// vahead_gir, and on outgoing ones only the sender's unit is shown.
std::vector<register_column> person_letters(bool incoming)
{
    std::vector<register_column> c = letter_head();
    if (incoming) {
        c.push_back(col(u"فرستنده", "FARAS_name", 2328));
        c.push_back(col(u"گيرنده", "vahead_gir", 2345));
    } else {
        c.push_back(col(u"گيرنده", "gir_name", 2328));
        c.push_back(col(u"واحد فرستنده", "vahead_faras", 1560));
    }
    c.push_back(col(u"موضوع نامه", "mozoh", 2700));
    return c;
}

// Shared by the phone call and appointment forms, which differ in title and name but not in
// columns. Nothing is totalled.
std::vector<register_column> person_desk()
{
    return {col(u"تاريخ", "DATE", 1000, {}, C), col(u"ساعت", "TIME", 777), col(u"نوع عمل", "situation", 1371, {}, C),
            col(u"نام شخص", "person_NAME", 2204), col(u"توضيح", "ATTACH", 4823)};
}

std::vector<register_column> person_items()
{
    return {col(u"كد كالا", "part", 1471, {}, L), col(u"نام كالا", "part_name", 2715), col(u"واحد", "unit", 1300),
            sum(u"تعداد", "quantity", 1391, decimals), sum(u"في متوسط", "fee", 1391, decimals),
            sum(u"مبلغ ", "amount", 1500, whole)};
}

// Quantity is the only total; the notes column follows it and closes the row.
std::vector<register_column> person_requests()
{
    return {col(u"سريال", "SERIAL", 633, whole, L), col(u"تاريخ", "DATE", 1000, {}, C), col(u"كد كالا", "part", 1441, {}, L),
            col(u"نام كالا", "part_name", 2715), sum(u"تعداد", "quantity", 1250, decimals), col(u"توضيحات", "attach", 2769)};
}

// The three fields carry the names of merged_line's members, in the reverse of the order
// merged_lines::rows() gives them. Renaming one side means renaming the other.
std::vector<register_column> person_merged()
{
    return {col(u"تاريخ", "date", 915, {}, L), col(u"نوع سند", "no_sanad", 1441, {}, C), col(u"شرح", "attach", 8278)};
}

// The header's rows of each arrangement: the from-date line, the to-date
// line and the caption row.
struct arrangement {
    // Tops are measured within the header, so both lines must fit inside `height`: in
    // documents_header the to-date line starts at 1995 of 2565, leaving 570 below it. The
    // constants are filled by position, so new members belong at the end with a default.
    int height, from_top, to_top;
    int date_width = 1000, name_width = 3577, label_width = 855;
};
constexpr arrangement documents_header{2565, 1710, 1995};
constexpr arrangement letters_header{2715, 1845, 2130};
constexpr arrangement assets_header{2835, 1980, 2265};
// The person's per-item forms and its desk forms.
constexpr arrangement items_header{2565, 1725, 1995, 1000, 3295};
// Overrides all three widths: wider date and name fields and a slightly narrower label.
constexpr arrangement desk_header{2715, 1815, 2100, 1141, 4380, 840};

// A print_width of 0 means the width is worked out from the columns. The field names given here
// are also the ones show_statement_print() writes to, so header and preview can't drift apart.
statement_layout layout(const char* form, const char* file, const char16_t* title, std::vector<register_column> columns,
                        const char* name_field, const char16_t* name_label, arrangement a, int print_width = 0,
                        const char* from_field = "MDATE1", const char* to_field = "MDATE2")
{
    statement_layout l;
    l.form = QString::fromLatin1(form);
    l.layout_file = QString::fromLatin1(file);
    l.header.name_field = QString::fromLatin1(name_field);
    l.header.name_label = QString::fromUtf16(name_label);
    l.header.from_field = QString::fromLatin1(from_field);
    l.header.to_field = QString::fromLatin1(to_field);
    register_outline& o = l.outline;
    o.title = QString::fromUtf16(title);
    // `columns` is empty after this move; the width loop further down therefore reads o.columns.
    o.columns = std::move(columns);
    o.left_edge = 140;
    o.header_height = a.height;
    o.report_totals_every_page = true;
    // Adds the left edge, the row number and each column with a gap of 10. For the asset form that
    // is 140 + 10753 + 7 × 10 = 10963, plus the row number's width.
    int wide = o.left_edge + o.row_number_width;
    for (const register_column& c : o.columns)
        wide += c.width + 10;
    // A width from the caller is used as given, without a look at the column sum, so it has to be
    // raised by hand when columns grow. A computed width never goes below 10500.
    o.print_width = print_width > 0 ? print_width : std::max(wide, 10500);
    // The filter values at the right end: each label with its value to its
    // left; the subject's name on the to-date line nearer the middle.
    const int right = o.print_width;
    // Works from the right edge towards the left. With items_header and a width of 10545 the date
    // label starts at 9690, the date at 8680, the name label at 7345 and the name at 4027. The
    // offset of 1335 covers the name label's 1200 and a gap of 135.
    const int date_left = right - a.label_width - a.date_width - 10;
    const int name_label_left = date_left - 1335;
    // Entries read as name, left, top, width. The Label_ names must match those
    // show_statement_print() sets, as the captions are filled in there and not here.
    o.header_fields = {{QStringLiteral("Label_from"), right - a.label_width, a.from_top, a.label_width},
                       {l.header.from_field, date_left, a.from_top, a.date_width},
                       {QStringLiteral("Label_to"), right - a.label_width, a.to_top, a.label_width},
                       {l.header.to_field, date_left, a.to_top, a.date_width},
                       {QStringLiteral("Label_name"), name_label_left, a.to_top, 1200},
                       {l.header.name_field, name_label_left - a.name_width - 23, a.to_top, a.name_width}};
    return l;
}

// Ten centre forms, ten project forms, then sixteen for a person. The first argument is the lookup
// key and is matched without regard to case, so two forms may not differ in case alone: the
// earlier would hide the later. Centre and project forms leave the page width to layout(), the
// person's forms state theirs.
std::vector<statement_layout> make_layouts()
{
    const arrangement D = documents_header, T = letters_header, A = assets_header;
    return {
        layout("center_amal_hasab_REP", "center_amal_HASAB_rep", u"ليست اسناد حسابداري مراکز", ledger_columns(twin::centre), "MCENTER", u": مركز", D),
        layout("center_amal_DAR_REP", "center_amal_dar_rep", u"ليست اسناد دريافتي از مراکز", cheque_columns(true), "MCENTER", u": مركز", D),
        layout("center_amal_PAR_REP", "center_amal_par_rep", u"ليست اسناد پرداختي به مراکز", cheque_columns(false), "MCENTER", u": مركز", D),
        layout("center_amal_RES_REP", "center_amal_res_rep", u"ليست اسناد وارده از مراکز", stock_columns(), "MCENTER", u": مركز", D),
        layout("center_amal_haval_REP", "center_amal_HAVAL_rep", u" ليست اسناد صادره انبار براي مراکز", stock_columns(), "MCENTER", u": مركز", D),
        layout("center_amal_KHARID_REP", "center_amal_kharid_rep", u" ليست فاکتورهاي خريد براي مراکز", invoice_columns(true, 1540), "MCENTER", u": مركز", D),
        layout("center_amal_FOROSH_REP", "center_amal_forosh_rep", u"ليست فاکتورهاي فروش مراکز فروش", invoice_columns(false, 1530), "mcenter", u": مركز", D),
        layout("center_amal_nameh_in_rep", "center_amal_nameh_IN_REP", u"ليست نامه هاي رسيده براي مراکز", letter_columns(true), "MCENTER", u": مركز", T),
        layout("center_amal_nameh_out_rep", "center_amal_nameh_out_REP", u"ليست نامه هاي صادره از مراکز", letter_columns(false), "MCENTER", u": مركز", T),
        layout("center_amal_amval_REP", "center_AMAL_amval_rep", u"گزارش اموال موجود در مراکز", asset_columns(), "MCENTER", u": مركز", A),
        layout("projeh_amal_hasab_REP", "PROJEH_amal_HASAB_rep", u"ليست اسناد حسابداري پروژه ها", ledger_columns(twin::project), "mprojeh", u": پروژه", D),
        layout("PROJEH_amal_DAR_REP", "projeh_amal_dar_rep", u"ليست اسناد دريافتي براي پروژه ها", cheque_columns(true), "mprojeh", u": پروژه", D),
        layout("projeh_amal_PAR_REP", "PROJEH_amal_par_rep", u"ليست اسناد پرداختي براي پروژه ها", cheque_columns(false), "mprojeh", u": پروژه", D),
        layout("projeh_amal_RES_REP", "PROJEH_amal_res_rep", u" ليست اسناد وارده انبارداري به پروژه ها", stock_columns(), "mprojeh", u": پروژه", D),
        layout("projeh_amal_haval_REP", "PROJEH_amal_HAVAL_rep", u" ليست اسناد صادره انبارداري به پروژه ها", stock_columns(), "mprojeh", u": پروژه", D),
        layout("projeh_amal_KHARID_REP", "PROJEH_amal_kharid_rep", u"ليست فاکتورهاي خريد براي پروژه ها", invoice_columns(true, 1950), "mprojeh", u": پروژه", D),
        layout("projeh_amal_FOROSH_REP", "PROJEH_amal_forosh_rep", u"ليست فاکتورهاي فروش کالاهاي موجود در پروژه ها", invoice_columns(false, 1668), "mprojeh", u": پروژه", D),
        layout("projeh_amal_nameh_in_rep", "PROJEH_amal_nameh_IN_REP", u"ليست نامه هاي وارده براي پروژه ها ", letter_columns(true), "mprojeh", u": پروژه", T),
        layout("projeh_amal_nameh_out_rep", "PROJEH_amal_nameh_out_REP", u"ليست نامه هاي صادره براي پروژه ها", letter_columns(false), "mprojeh", u": پروژه", T),
        layout("projeh_amal_amval_REP", "PROJEH_AMAL_amval_rep", u"اموال موجود در پروژه ها", asset_columns(), "mPROJEH", u": پروژه", A),
        layout("file_amal_col_REP", "file_amal_col_rep", u"مجموع عمليات", person_merged(), "Mperson_list", u":نام شخص", D, 11325),
        layout("file_amal_hasab_REP", "file_amal_HASAB_rep", u"ليست اسناد حسابداري", person_ledger(), "mperson_list", u": شخص", D, 13365),
        layout("file_amal_DAR_REP", "FILE_amal_dar_rep", u"اسناد دريافت", person_cheques(true), "mperson_list", u": شخص پرداخت كننده", D, 14205),
        layout("file_amal_PAR_REP", "FILE_amal_par_rep", u" ليست اسناد پرداخت", person_cheques(false), "mperson_list", u": شخص دريافت كننده", D, 14175),
        layout("file_amal_RES_REP", "FILE_amal_res_rep", u" ليست اسناد وارده انبار", person_stock(), "Mperson_list", u": تحويل دهنده", D, 14940),
        layout("file_amal_haval_REP", "FILE_amal_HAVAL_rep", u" ليست اسناد صادره انبار", person_stock(), "Mperson_list", u": تحويل گيرنده", D, 14970),
        layout("FILE_amal_KHARID_REP", "FILE_amal_kharid_rep", u" ليست فاكتورهاي خريد", person_invoices(u"نماينده خريد", false), "MPERSON_LIST", u": شخص فروشنده", D, 15120),
        layout("file_amal_FOROSH_REP", "FILE_amal_forosh_rep", u"ليست فاکتورهاي فروش", person_invoices(u"نماينده فروش", false), "mperson_list", u": شخص خريدار", D, 15120),
        // The person is the letter's sender on incoming letters, its
        // recipient on outgoing ones.
        layout("file_amal_nameh_in_rep", "FILE_amal_nameh_IN_REP", u"ليست نامه هاي وارده ", person_letters(true), "mperson_list", u": فرستنده", T, 12885),
        layout("file_amal_nameh_out_rep", "FILE_amal_nameh_out_REP", u"ليست نامه هاي صادره ", person_letters(false), "mperson_list", u": گيرنده", T, 12090),
        layout("file_amal_PISH_REP", "file_amal_PISH_REP", u"ليست پيش فاکتورهاي فروش", person_invoices(u"نماينده فروش", true), "mperson_list", u": شخص خريدار", D, 13170),
        layout("FILE_AMAL_TEL_rep", "FILE_AMAL_TEL_REP", u"تماسهاي تلفني", person_desk(), "Mperson_list", u": نام شخص", desk_header, 10950, "mdate1", "mdate2"),
        layout("FILE_AMAL_GHARAR_rep", "FILE_AMAL_GHARAR_rep", u"مراجعات و قرارهاي ملاقات", person_desk(), "Mperson_list", u": نام شخص", desk_header, 10950, "mdate1", "mdate2"),
        layout("file_amal_kharid_part_REP", "file_amal_kharid_part_REP", u"ليست كالاهاي خريداري شده", person_items(), "Mperson_list", u": تحويل گيرنده", items_header, 10545),
        layout("file_amal_forosh_part_REP", "file_amal_forosh_part_rep", u"ليست كالاهاي فروخته شده", person_items(), "Mperson_list", u": تحويل گيرنده", items_header, 10545),
        layout("file_amal_request_REP", "file_amal_request_rep", u"درخواستهاي خريد مشتري", person_requests(), "Mperson_list", u": تحويل دهنده", D, 10575),
    };
}

// The comparison is case-sensitive, unlike statement_layout_of(), so these names must be spelled
// exactly as in the table; a changed spelling there would quietly lose the centring. The list is
// taken by value and edited before it becomes the shared constant one.
std::vector<statement_layout> with_centred_previews(std::vector<statement_layout> all)
{
    // Three of the project's previews open centred, every other at the
    // left edge.
    for (statement_layout& l : all)
        l.centred = l.form == QLatin1String("projeh_amal_PAR_REP") || l.form == QLatin1String("projeh_amal_RES_REP")
                    || l.form == QLatin1String("projeh_amal_nameh_out_rep");
    return all;
}

} // namespace

// Built on the first call and kept until the program ends, so pointers and references to its
// entries stay valid. It copies the format strings at the top, which are initialised at start-up;
// don't call it from another file's static initialiser, which may run before them.
const std::vector<statement_layout>& statement_layouts()
{
    static const std::vector<statement_layout> all = with_centred_previews(make_layouts());
    return all;
}

// Returns a pointer into the shared list, not to be deleted, or null when no form has that name.
// An empty name finds nothing, since no entry's name is empty.
const statement_layout* statement_layout_of(const QString& form)
{
    for (const statement_layout& l : statement_layouts())
        if (l.form.compare(form, Qt::CaseInsensitive) == 0)
            return &l;
    return nullptr;
}

// Pass an entry of statement_layouts(), not a temporary or a local copy: the definition keeps a
// pointer to the layout and reads it whenever its callback runs.
print_form_def statement_print_def(const statement_layout& layout)
{
    print_form_def def;
    def.name = layout.form;
    def.layout_file = layout.layout_file;
    // Captures the address by value, so the callback doesn't depend on the `layout` parameter
    // itself. The register layout is built anew on each call instead of being stored in the
    // definition.
    def.layout = [l = &layout] { return register_layout(l->form, l->outline); };
    def.centred = layout.centred;
    return def;
}

void declare_statement_prints()
{
    // The lambda's reference is to the list entry, not to a loop copy, so it still holds after the
    // loop ends. Writing `auto l` or `statement_layout l` here would leave the registry with
    // dangling references.
    for (const statement_layout& l : statement_layouts())
        print_form_registry::instance().add_declared(l.form, [&l] { return statement_print_def(l); });
}

// Returns null, with nothing opened, when the tab's print form is unknown or there are no rows;
// callers must expect that. Otherwise the preview is already shown when it is returned.
QWidget* show_statement_print(const statement_decl& decl, const statement_tab& tab, const tab_result& result,
                              QAbstractItemModel& rows, const report_context& context)
{
    const statement_layout* l = statement_layout_of(tab.print_form);
    // Tested before the form is built, so neither case leaves anything to undo.
    if (!l || rows.rowCount() == 0)
        return nullptr;
    // Held by the unique_ptr while it is filled, so an early exit would free it; the preview takes
    // it over below.
    auto form = std::make_unique<print_form>(statement_print_def(*l), context);
    form->set_text(QStringLiteral("Label_from"), QStringLiteral(": از تاريخ"));
    form->set_text(QStringLiteral("Label_to"), QStringLiteral(": تا تاريخ"));
    form->set_text(QStringLiteral("Label_name"), l->header.name_label);
    // The header shows what the rows were computed with.
    form->set_text(l->header.from_field, result.used.from);
    form->set_text(l->header.to_field, result.used.to);
    // A subject name that is empty or only spaces means no single subject was chosen, and the
    // statement's wording for all subjects is printed. Trimming serves the test only; a real name
    // is printed as it came.
    form->set_text(l->header.name_field,
                   result.subject_name.trimmed().isEmpty() ? decl.all_subjects : result.subject_name);
    // Asks the model for its EditRole values instead of the display text the grid shows. The model
    // is passed by reference and still belongs to the caller.
    form->bind_rows(rows, Qt::EditRole);
    // `form` is null from here on, so texts and rows must be set before this line.
    auto* preview = new report_preview(std::move(form));
    show_form(preview);
    return preview;
}

} // namespace kavon::statements
