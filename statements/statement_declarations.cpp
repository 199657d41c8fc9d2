// The three statements: a centre's, a project's and a person's, each a
// declaration of its tabs over the statement frame.
#include "statements/statement_declarations.h"

#include "services/data/pick_lists.h"

namespace kavon::statements {

namespace {

using kit::report_column;
using kit::report_shows;
// Short aliases so the column lists below read as tables. The bare word amount is this display
// kind, while "amount" in quotes is a column name.
constexpr report_shows text = report_shows::text, amount = report_shows::amount, decimals = report_shows::decimals;

// Builds a visible column. The name goes through fromLatin1, so it must stay within Latin-1, while
// the caption is UTF-16 and may be Persian. A width of 0 twips is the default; in this file the
// person's merged tab is the one place that passes widths.
report_column shown(const char* name, const char16_t* caption, report_shows shows = text, int twips = 0)
{
    return {QString::fromLatin1(name), QString::fromUtf16(caption), shows, twips, false};
}

// The counterpart of shown(): the column is still declared, with its caption and display kind, but
// its last field marks it hidden. It takes no width and passes 0.
report_column hidden(const char* name, const char16_t* caption, report_shows shows = text)
{
    return {QString::fromLatin1(name), QString::fromUtf16(caption), shows, 0, true};
}

// The columns of each kind, from the right edge.
std::vector<report_column> ledger(side who)
{
    // A centre's or a project's grid shows the account's and the detail
    // account's names; a person's shows the account's code and name. The
    // code button shows the codes or the names of both in their places.
    std::vector<report_column> c = {shown("serial", u"سند"), shown("date", u"تاريخ")};
    // Both branches add the same four columns and differ in order and in which two are hidden, so
    // either pair can be brought up later. Dropping a hidden one would leave the code button
    // nothing to switch to.
    if (who == side::person)
        c.insert(c.end(), {shown("hasab", u"كد حساب"), shown("hasab_name", u"نام حساب"), hidden("number5", u"كد تفصيلي"),
                           hidden("taf_name", u"نام تفصيلي")});
    else
        c.insert(c.end(), {shown("hasab_name", u"نام حساب"), shown("taf_name", u"نام تفصيلي"), hidden("hasab", u"كد حساب"),
                           hidden("number5", u"كد تفصيلي")});
    // The subject of the statement is not repeated as a column: a centre's ledger shows the
    // project, a project's shows the centre, and a person's shows both. That gives 10 columns for
    // a centre or project and 11 for a person.
    if (who == side::centre)
        c.push_back(shown("projeh", u"پروژه"));
    else if (who == side::project)
        c.push_back(shown("center", u"مركز"));
    else {
        c.push_back(shown("projeh", u"پروژه"));
        c.push_back(shown("center", u"مركز"));
    }
    c.push_back(shown("explain", u"شرح"));
    c.push_back(shown("debit", u"بدهكار", amount));
    c.push_back(shown("credit", u"بستانكار", amount));
    return c;
}

// Serves both the receipts and the payments tab. The flag receipts decides nothing but the last
// column, money_res or money_pay; the rest depends on who. A person's list has 14 columns, the
// others 16.
std::vector<report_column> treasury(bool receipts, side who)
{
    // A person's grid has no kind column.
    std::vector<report_column> c = {shown("serial", u"سند")};
    if (who != side::person)
        c.push_back(shown("no", u"نوع"));
    c.insert(c.end(), {shown("date", u"تاريخ"), shown("resead_date", u"سررسيد"), shown("vosol_date", u"وصول")});
    // The place of the other party: a person's grid shows the bank account here, since the person
    // is already the subject, while the other two show the person's name.
    if (who == side::person)
        c.push_back(shown("bank_name", u"حساب"));
    else
        c.push_back(shown("person_name", u"شخص"));
    c.push_back(shown("babat", u"بابت"));
    c.push_back(shown("situation_name", u"وضعيت چك"));
    // The bank account was already added for a person above, so it is added here for the others
    // alone, hidden. Each list thus holds bank_name exactly once.
    if (who != side::person)
        c.push_back(hidden("bank_name", u"حساب"));
    c.push_back(hidden("center", u"مركز"));
    c.push_back(hidden("projeh", u"پروژه"));
    // Four columns bound to nothing, kept hidden.
    c.push_back(hidden("none_bank", u"بانك"));
    c.push_back(hidden("none_branch", u"شعبه"));
    c.push_back(hidden("none_cheque", u"شماره چك"));
    c.push_back(hidden("none_account", u"شماره حساب"));
    // The totals declared for these tabs use the key "money", not money_res or money_pay, so a
    // total's key need not equal a column name.
    c.push_back(receipts ? shown("money_res", u"مبلغ دريافت", amount) : shown("money_pay", u"مبلغ پرداخت", amount));
    return c;
}

// One list for goods coming in and going out; the direction makes no difference to the columns. A
// centre and a project also share one list, so a change to the second return affects both
// statements.
std::vector<report_column> stock(side who)
{
    // A person's grid has 11 columns, none hidden, with the item code and the centre and project
    // columns in view.
    if (who == side::person)
        return {shown("serial", u"سند"), shown("date", u"تاريخ"), shown("part", u"كد كالا"), shown("part_name", u"نام كالا"),
                shown("stock_name", u"انبار"), shown("in_out", u"ماهيت"), shown("center", u"مركز"), shown("projeh", u"پروژه"),
                shown("quantity", u"تعداد", decimals), shown("fee", u"في", decimals), shown("amount", u"مبلغ", amount)};
    // 15 columns, of which 6 are hidden: the codes of the item, person, centre and project, and
    // the names of the centre and project. The person's name is shown because the subject here is
    // not a person.
    return {shown("serial", u"سند"),          shown("date", u"تاريخ"),         hidden("part", u"كد كالا"),
            shown("part_name", u"نام كالا"),  shown("stock_name", u"انبار"),    hidden("person_code", u"شخص"),
            shown("person_name", u"نام شخص"), shown("in_out", u"ماهيت"),       hidden("center", u"مركز"),
            hidden("center_name", u"نام مركز"), hidden("projeh", u"پروژه"),     hidden("projeh_name", u"نام پروژه"),
            shown("quantity", u"تعداد", decimals), shown("fee", u"في", decimals), shown("amount", u"مبلغ", amount)};
}

// Covers purchases, sales and proforma invoices. The proforma flag changes just the number column
// at both ends of the list; its one caller is the person's statement, which passes purchases as
// false.
std::vector<report_column> invoices(bool purchases, side who, bool proforma = false)
{
    std::vector<report_column> c;
    // A proforma is numbered by serial, the others by factor. The ordinary invoices get serial as
    // a hidden column at the end, so each list contains serial once.
    if (proforma)
        c.push_back(shown("serial", u"فاكتور"));
    else
        c.push_back(shown("factor", u"فاكتور"));
    c.push_back(shown("date", u"تاريخ"));
    c.push_back(shown("part", u"كد كالا"));
    c.push_back(shown("part_name", u"نام كالا"));
    c.push_back(shown("stock_name", u"انبار"));
    c.push_back(hidden("station", u"ايستگاه"));
    // For a person the other party's name is left out and the representative is shown, captioned
    // for buying or selling. The hidden seller code is added for purchases alone, so a person's
    // purchases have 16 columns and sales 15.
    if (who == side::person) {
        if (purchases)
            c.push_back(hidden("person", u"كد فروشنده"));
        c.push_back(shown("person_sale_name", purchases ? u"نماينده خريد" : u"نماينده فروش"));
    } else {
        // One column name serves both directions and the caption tells them apart: person is the
        // seller on a purchase and the buyer on a sale. The code is hidden and the name shown.
        c.push_back(hidden("person", purchases ? u"كد فروشنده" : u"كد خريدار"));
        c.push_back(shown("person_name", purchases ? u"نام فروشنده" : u"نام خريدار"));
        c.push_back(hidden("person_sale_name", u"نماينده فروش"));
    }
    c.push_back(hidden("center", u"مركز"));
    c.push_back(hidden("center_name", u"نام مركز"));
    c.push_back(hidden("carton", u"كارتن"));
    c.push_back(shown("quantity", u"تعداد", decimals));
    c.push_back(shown("fee", u"في", decimals));
    c.push_back(hidden("takhfif", u"تخفيف", amount));
    c.push_back(shown("amount", u"مبلغ", amount));
    // Keeps the document's serial in the list although the grid shows factor. It is also the name
    // subject_tabs gives as the shading key for the two invoice tabs, so it should not be removed
    // as unused.
    if (!proforma)
        c.push_back(hidden("serial", u"serial_number"));
    return c;
}

// The other side comes first: the sender of an incoming letter, the receiver of an outgoing one.
// After it come the own side's name, unless the subject is a person, and the own side's unit.
std::vector<report_column> letter_list(bool incoming, side who)
{
    std::vector<report_column> c = {shown("daftar_num", u"رديف دفتر"), shown("nameh_num", u"شماره نامه"),
                                    shown("nameh_date", u"تاريخ نامه"), shown("peavast", u"پيوست")};
    // A person's letters leave out the person's own side's name.
    const bool person = who == side::person;
    // The two branches are not mirror images. Incoming letters also carry the sender's unit as a
    // hidden column, while outgoing ones have no column for the receiver's unit, so a person gets
    // 8 columns here and 7 there.
    if (incoming) {
        c.push_back(shown("faras_name", u"فرستنده"));
        c.push_back(hidden("vahead_faras", u"واحد فرستنده"));
        if (!person)
            c.push_back(shown("gir_name", u"گيرنده"));
        c.push_back(shown("vahead_gir", u"واحد گيرنده"));
    } else {
        c.push_back(shown("gir_name", u"گيرنده"));
        if (!person)
            c.push_back(shown("faras_name", u"فرستنده"));
        c.push_back(shown("vahead_faras", u"واحد فرستنده"));
    }
    c.push_back(shown("mozoh", u"موضوع نامه"));
    return c;
}

// Used by the centre's and project's statements; the person's statement has no such tab.
std::vector<report_column> personnel()
{
    return {shown("person", u"شماره پرسنلي"), shown("name", u"نام "), shown("family", u"نام خانوادگي"),
            shown("cart", u"شماره كارت"), shown("father", u"نام پدر"), shown("number_id", u"شماره شناسنامه")};
}

// The quantity is shown here with the amount kind, unlike the decimals kind of the stock and
// invoice lists. Its total is declared in subject_tabs under the key "count".
std::vector<report_column> assets()
{
    return {shown("part", u"كد كالا"), shown("name", u"نام كالا"), shown("unit", u"واحد"), shown("quantity", u"تعداد", amount),
            shown("fee", u"في متوسط", amount), shown("kharid", u"قيمت خريد", amount), shown("tamam", u"قيمت تمام شده", amount)};
}

// Pairs three total boxes with the fixed keys quantity, fee and amount. The box names are
// parameters because they differ from tab to tab, for instance sum_i_fee, sum_fee and sum_fee1;
// the order of the arguments decides which total a box gets.
std::vector<tab_total> goods_totals(const char* q, const char* f, const char* a)
{
    return {{QString::fromLatin1(q), QStringLiteral("quantity"), decimals},
            {QString::fromLatin1(f), QStringLiteral("fee"), decimals},
            {QString::fromLatin1(a), QStringLiteral("amount"), amount}};
}

// Grids count from 1 and tabs from 0, so grid(3) gives "SSDBGrid3", normally for tab 2. Under the
// layout file rule in zoom_rules.h that name yields the suffix 2 and "SSDBGrid10" yields 9, so
// renumbering a grid also changes the file name the rule gives.
QString grid(int n) { return QStringLiteral("SSDBGrid%1").arg(n); }

// A centre's or a project's eleven tabs; the project twin's personnel and
// asset grids swap their names.
std::vector<statement_tab> subject_tabs(side who, const QStringList& forms)
{
    // Tested as centre or not, so a caller must pass centre or project; a person would be handled
    // as a project here.
    const bool centre = who == side::centre;
    // Each entry is filled by position: caption, grid, kind, columns, totals. Tabs without totals,
    // such as letters and personnel, stop after the columns. Print forms are added in the loop
    // below, and the order here is what its index refers to.
    std::vector<statement_tab> t = {
        {QStringLiteral("اسناد حسابداري "), grid(1), tab_kind::ledger, ledger(who),
         {{QStringLiteral("sum_debit"), QStringLiteral("debit")}, {QStringLiteral("sum_credit"), QStringLiteral("credit")}}},
        {QStringLiteral("اسناد دريافت "), grid(2), tab_kind::receipts, treasury(true, who), {{QStringLiteral("sum_sum_res"), QStringLiteral("money")}}},
        {QStringLiteral("اسناد پرداخت "), grid(3), tab_kind::payments, treasury(false, who), {{QStringLiteral("sum_sum_pay"), QStringLiteral("money")}}},
        {QStringLiteral("اسناد وارده انبار "), grid(4), tab_kind::stock_in, stock(who), goods_totals("sum_i_quantity", "sum_i_fee", "sum_i_amount")},
        {QStringLiteral("اسناد صادره انبار "), grid(5), tab_kind::stock_out, stock(who), goods_totals("sum_0_quantity", "sum_o_fee", "sum_o_amount")},
        {QStringLiteral("فاكتورهاي خريد "), grid(6), tab_kind::purchases, invoices(true, who), goods_totals("sum_quantity", "sum_fee", "sum_amount")},
        {QStringLiteral("فاكتورهاي فروش "), grid(7), tab_kind::sales, invoices(false, who), goods_totals("sum_quantity1", "sum_fee1", "sum_amount1")},
        {QStringLiteral("نامه هاي وارده "), grid(8), tab_kind::letters_in, letter_list(true, who)},
        {QStringLiteral("نامه هاي صادره "), grid(9), tab_kind::letters_out, letter_list(false, who)},
        {QStringLiteral("ليست پرسنل"), grid(centre ? 10 : 11), tab_kind::personnel, personnel()},
        {QStringLiteral("اموال و دارايي"), grid(centre ? 11 : 10), tab_kind::assets, assets(),
         {{QStringLiteral("sum_quantity_amval"), QStringLiteral("count")}, {QStringLiteral("sum_kharid_amval"), QStringLiteral("kharid")},
          {QStringLiteral("sum_tamam_amval"), QStringLiteral("tamam")}}},
    };
    // forms is matched by position, so its entry 9, for personnel, must keep its place or the
    // asset form at 10 would move. value() gives a default string past the end instead of failing.
    // Inserting a tab before index 7 would also shift which tabs get the serial shading; the
    // position rule goes by kind instead, and in both statements lands on SSDBGrid11.
    for (size_t i = 0; i < t.size(); ++i) {
        t[i].print_form = forms.value(int(i));
        // The document number shades the lines of tabs 0 to 6.
        if (i <= 6)
            t[i].shade_even = QStringLiteral("serial");
        // On the centre's screen the asset grid shows no row position, on
        // the project's the personnel grid.
        if ((centre && t[i].kind == tab_kind::assets) || (!centre && t[i].kind == tab_kind::personnel))
            t[i].reports_position = false;
    }
    return t;
}

// The header of a statement: its screen, caption and subject box.
struct subject_names {
    // The three make functions fill this struct by position. The four captions share one type, as
    // do the narrow strings, so swapping two of them still compiles. The pointers refer to string
    // literals and are copied into QStrings by subject_statement.
    side who;
    const char* form;
    const char16_t *caption, *label, *no_subject, *all;
    const char *box, *column;
    lookup_list list;
};

// The common last step of all three statements: it turns the raw names into a full declaration and
// attaches the finished tabs.
statement_decl subject_statement(const subject_names& n, const std::vector<statement_tab>& tabs)
{
    statement_decl d;
    d.who = n.who;
    d.form_name = QString::fromLatin1(n.form);
    d.caption = QString::fromUtf16(n.caption);
    d.subject_box = QString::fromLatin1(n.box);
    d.subject_label = QString::fromUtf16(n.label);
    d.subject_column = QString::fromLatin1(n.column);
    d.no_subject = QString::fromUtf16(n.no_subject);
    d.all_subjects = QString::fromUtf16(n.all);
    d.list = n.list;
    d.tabs = tabs;
    // Called after the names and tabs are set, because it works on the declaration as a whole; a
    // field assigned later would not be there for it to see.
    make_frame(d);
    return d;
}

statement_decl make_centre()
{
    // The eleven print forms follow the tab order of subject_tabs: ledger, receipts, payments,
    // stock in, stock out, purchases, sales, letters in, letters out, personnel, assets.
    return subject_statement({side::centre, "center_amal", u"مجموع عمليات مراكز & امكانات", u"نام مركز", u" مركز مشخص نشده است .... ",
                              u"كليه مراكز", "center_list", "center", lookup_list::center},
                             subject_tabs(side::centre, {"center_amal_hasab_REP", "center_amal_DAR_REP", "center_amal_PAR_REP",
                                                         "center_amal_RES_REP", "center_amal_haval_REP", "center_amal_KHARID_REP",
                                                         "center_amal_FOROSH_REP", "center_amal_nameh_in_rep",
                                                         "center_amal_nameh_out_rep", "", "center_amal_amval_REP"}));
}

statement_decl make_project()
{
    // The same form order as the centre's. Assets still come last here although their grid is
    // SSDBGrid10, because the list follows tab positions and not grid numbers.
    return subject_statement({side::project, "projeh_amal", u"مجموع عمليات پروژه ها & امكانات", u"نام پروژه",
                              u" پروژه مشخص نشده است .... ", u"كليه پروژه ها", "projeh_list", "projeh", lookup_list::projeh},
                             subject_tabs(side::project, {"projeh_amal_hasab_REP", "PROJEH_amal_DAR_REP", "projeh_amal_PAR_REP",
                                                          "projeh_amal_RES_REP", "projeh_amal_haval_REP", "projeh_amal_KHARID_REP",
                                                          "projeh_amal_FOROSH_REP", "projeh_amal_nameh_in_rep",
                                                          "projeh_amal_nameh_out_rep", "", "projeh_amal_amval_REP"}));
}

// Sixteen tabs built without subject_tabs, so nothing set in its loop applies here and each tab
// names its own print form. The merged tab comes first and pushes the shared kinds one grid on:
// the ledger is SSDBGrid2 here and SSDBGrid1 for a centre.
statement_decl make_person()
{
    const side p = side::person;
    // The merged tab's widths are in twips, 1440 to the inch, so 915 is 61 pixels at 96 dots per
    // inch. The proforma tab reuses the sales columns through the third argument of invoices(),
    // with its own total boxes ending in 10.
    const std::vector<statement_tab> tabs = {
        {QStringLiteral("مجموع عمليات"), grid(1), tab_kind::merged,
         {shown("date", u"تاريخ", text, 915), shown("no_sanad", u"نوع سند", text, 1441), shown("attach", u"شرح", text, 8278)}, {}, QStringLiteral("file_amal_col_REP"), false},
        {QStringLiteral("اسناد حسابداري "), grid(2), tab_kind::ledger, ledger(p),
         {{QStringLiteral("sum_debit"), QStringLiteral("debit")}, {QStringLiteral("sum_credit"), QStringLiteral("credit")}}, QStringLiteral("file_amal_hasab_REP")},
        {QStringLiteral("اسناد دريافت "), grid(3), tab_kind::receipts, treasury(true, p), {{QStringLiteral("sum_sum_res"), QStringLiteral("money")}}, QStringLiteral("file_amal_DAR_REP")},
        {QStringLiteral("اسناد پرداخت "), grid(4), tab_kind::payments, treasury(false, p), {{QStringLiteral("sum_sum_pay"), QStringLiteral("money")}}, QStringLiteral("file_amal_PAR_REP")},
        {QStringLiteral("اسناد وارده انبار "), grid(5), tab_kind::stock_in, stock(p), goods_totals("sum_i_quantity", "sum_i_fee", "sum_i_amount"), QStringLiteral("file_amal_RES_REP")},
        {QStringLiteral("اسناد صادره انبار "), grid(6), tab_kind::stock_out, stock(p), goods_totals("sum_0_quantity", "sum_o_fee", "sum_o_amount"), QStringLiteral("file_amal_haval_REP")},
        {QStringLiteral("فاكتورهاي خريد "), grid(7), tab_kind::purchases, invoices(true, p), goods_totals("sum_quantity", "sum_fee", "sum_amount"), QStringLiteral("FILE_amal_KHARID_REP")},
        {QStringLiteral("فاكتورهاي فروش "), grid(8), tab_kind::sales, invoices(false, p), goods_totals("sum_quantity1", "sum_fee1", "sum_amount1"), QStringLiteral("file_amal_FOROSH_REP")},
        {QStringLiteral("نامه هاي وارده "), grid(9), tab_kind::letters_in, letter_list(true, p), {}, QStringLiteral("file_amal_nameh_in_rep")},
        {QStringLiteral("نامه هاي صادره "), grid(10), tab_kind::letters_out, letter_list(false, p), {}, QStringLiteral("file_amal_nameh_out_rep")},
        {QStringLiteral("پيش فاكتور"), grid(11), tab_kind::proforma, invoices(false, p, true), goods_totals("sum_quantity10", "sum_fee10", "sum_amount10"),
         QStringLiteral("file_amal_PISH_REP"), false},
        {QStringLiteral("تماسهاي تلفني"), grid(12), tab_kind::calls, {shown("date", u"تاريخ"), shown("time", u"ساعت"), hidden("situation", u"نوع"), shown("attach", u"توضيح")},
         {}, QStringLiteral("FILE_AMAL_TEL_rep"), false},
        {QStringLiteral("مراجعات و ملاقات"), grid(13), tab_kind::meetings,
         {shown("date", u"تاريخ"), shown("time", u"ساعت"), shown("situation", u"وضعيت"), shown("attach", u"توضيح")}, {}, QStringLiteral("FILE_AMAL_GHARAR_rep"), false},
        {QStringLiteral("كالاهاي خريداري شده"), grid(14), tab_kind::bought,
         {shown("part", u"كد كالا"), shown("part_name", u"نام كالا"), shown("unit", u"واحد"), shown("quantity", u"تعداد", decimals),
          shown("fee", u"في متوسط", amount), shown("amount", u"مبلغ", amount)}, {}, QStringLiteral("file_amal_kharid_part_REP"), false},
        {QStringLiteral("كالاهاي فروخته شده"), grid(15), tab_kind::sold,
         {shown("part", u"كد كالا"), shown("part_name", u"نام كالا"), shown("unit", u"واحد"), shown("quantity", u"تعداد", decimals),
          shown("fee", u"في متوسط", amount), shown("amount", u"مبلغ", amount)}, {}, QStringLiteral("file_amal_forosh_part_REP"), false},
        {QStringLiteral("درخواست خريدهاي مشتري"), grid(16), tab_kind::requests,
         {shown("serial", u"سريال"), shown("date", u"تاريخ"), shown("part", u"كد كالا"), shown("part_name", u"نام كالا"),
          shown("quantity", u"تعداد"), shown("attach", u"توضيحات")}, {}, QStringLiteral("file_amal_request_REP"), false},
    };
    return subject_statement({side::person, "file_amal", u"مجموع عمليات اشخاص & اشخاص تجاري", u"نام شخص", u" شخص مشخص نشده است .... ",
                              u"كليه اشخاص", "person_list", "person", lookup_list::file_person},
                             tabs);
}

} // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference. C++
// guarantees that a local static is initialised once even when threads call together.
const statement_decl& centre_statement()
{
    static const statement_decl d = make_centre();
    return d;
}

const statement_decl& project_statement()
{
    // Separate from the centre's object, although both come from subject_tabs; each statement is
    // built when it is first asked for.
    static const statement_decl d = make_project();
    return d;
}

const statement_decl& person_statement()
{
    // The returned declaration is const and shared by all callers; one that needs a variation must
    // change a copy.
    static const statement_decl d = make_person();
    return d;
}

} // namespace kavon::statements
