/*
 * Builds the viewer panel of one treasury document and fills it from the window's current
 * document. The free functions describe the header, the tabs and the grids for a document kind as
 * kit parts; the constructor declares them once, then looks the grids up by name, so a grid
 * missing from a kind stays null or out of `invoices_`. After that `show_document` writes the
 * header, links and cheques, and moves on to `show_history`, which reads one cheque's states into
 * `history_rows_`. `open_voucher` answers a button press from those same rows. Names given in the
 * declaration are the keys for all later lookups, so both ends have to change together.
 */
#include <algorithm>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>

#include "documents/referral/referral_lines_grid.h"
#include "documents/widgets/choice_grid.h"
#include "kit/grid/column_groups.h"
#include "database/amount_range.h"
#include "services/data/decimal.h"
#include "services/data/persian_date.h"
#include "services/ui/look.h"
#include "viewers/frame/viewer_window.h"
#include "viewers/treasury/treasury_records.h"
#include "viewers/treasury/treasury_viewers.h"
#include "kit/view/number_cells.h"
#include "kit/view/shown_boxes.h"
#include "kit/view/shown_declaration.h"
#include "kit/view/shown_document.h"
#include "kit/view/shown_view.h"

namespace kavon::viewers::treasury {

namespace {

// A bare run of style properties without selector or braces: `restyle` wraps it in "QTableWidget {
// ... }" before setting it.
const QString light_blue = QStringLiteral("background-color: rgb(192, 192, 255); color: black;");

// These three are plain function pointers, named here so that the box tables below can say in one
// word how a stored value becomes text.
constexpr auto as_stored = &kit::stored_text;
constexpr auto trimmed_value = &kit::trimmed_text;
// The numbers shown empty at 0 are whole numbers, as the kit's blank-at-zero text reads them.
constexpr auto number_or_empty = &kit::blank_at_zero_text;

// The numbers centred, the paying-in form's number at the left.
constexpr Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;
// AlignAbsolute keeps the number at the left in a right-to-left layout too, where Qt would
// otherwise mirror AlignLeft to the right.
constexpr Qt::Alignment at_left = Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter;

const QString voucher_tip = QStringLiteral("شماره سند پيگيري");

// The header of each kind, in reading order, with the marks below it.
kit::shown_part header_of(int no_sanad)
{
    // Every kind carries the cancelled mark; the paid cheque adds its own after it. The third
    // argument is the header field that the mark shows.
    std::vector<kit::shown_part> marks{kit::check_part(QStringLiteral("mbatel"), QStringLiteral("باطل شده"), QStringLiteral("batel"))};
    // A row reads: caption, box name, header field, how the value becomes text, and the alignment
    // where it is not the default. These four open the header of every kind, and the rows of the
    // kind follow them.
    std::vector<kit::shown_box_row> boxes{{"شماره", "mserial", "serial", as_stored, centred},
                                          {"برگه", "mbarg", "barg", number_or_empty, centred},
                                          {"تاريخ", "MDATE", "date", as_stored},
                                          {"شخص", "person_list", "person_name", trimmed_value}};
    // Appends behind the shared four, so the order of the calls is the reading order on screen. It
    // holds `boxes` by reference and must run before `boxes` is handed to `shown_boxes`.
    const auto more = [&boxes](std::initializer_list<kit::shown_box_row> rest) { boxes.insert(boxes.end(), rest); };
    switch (no_sanad) {
    // The last row of this case has no field (nullptr), so the hand-over account box gets no value
    // from the header.
    case cheque_received_kind:
        more({{"بابت", "mbabat", "babat", trimmed_value},
              {"تشخيص حساب", "moein_list", "hasab_finding", trimmed_value},
              {"محل تحويل", "pos_list", "pos_text", as_stored},
              {"تشخيص حساب واگذاري ", "moein_list_vagozar", nullptr, as_stored}});
        break;
    // The paid cheque returns from inside the switch because it alone has the voucher box in its
    // header and needs a tip on it; the other kinds break out to the common return.
    case cheque_paid_kind:
        marks.push_back(kit::check_part(QStringLiteral("mhamel"), QStringLiteral("حامل"), QStringLiteral("hamel")));
        more({{"سررسيد", "mresead_date", "resead_date", as_stored},
              {"بابت", "mbabat", "babat", trimmed_value},
              {"ش چك ", "mnumber_check", "number_check", trimmed_value},
              {"مبلغ", "mmoney_pay", "money_pay", amount_text},
              {"محل پرداخت", "bank_list", "bank_text", as_stored},
              {"حسابداري", "list_hasab_sanad", "hasab", number_or_empty, centred}});
        return kit::boxes_part(3, kit::shown_boxes(boxes), std::move(marks)).tip_of(QStringLiteral("list_hasab_sanad"), voucher_tip);
    default: {
        // The cash documents: the amount received or paid, and where.
        const bool received = no_sanad == cash_receipt_kind;
        // One row serves both directions: a receipt shows `money_res` in the box "mmoney_res", a
        // payment `money_pay` in "mmoney_pay", and the caption of the place changes with them.
        more({{"بابت", "mbabat", "babat", trimmed_value},
              {"مبلغ", received ? "mmoney_res" : "mmoney_pay", received ? "money_res" : "money_pay", amount_text},
              {received ? "محل دريافت" : "محل پرداخت", "bank_list", "bank_text", as_stored}});
        break;
    }
    }
    return kit::boxes_part(3, kit::shown_boxes(boxes), std::move(marks));
}

// The currency box: the received cheques' and receipts' `dollar_res`, the
// payments' `dollar_pay`; the cash payment's kind as an amount when a number.
kit::shown_part currency_of(int no_sanad)
{
    // Payments are the paid cheque and the cash payment; the other two kinds fall to the received
    // side. The box name changes along with the field, so a lookup by name has to know the kind.
    const bool paying = no_sanad == cheque_paid_kind || no_sanad == cash_payment_kind;
    const char* amount = no_sanad == cheque_paid_kind ? "مبلغ ارز" : "ارز";
    return kit::boxes_part(1, kit::shown_boxes({{amount, paying ? "mdollar_pay" : "mdollar_res", paying ? "dollar_pay" : "dollar_res",
                                                 currency_text},
                                                {"نرخ تبديل", "mdollar_change", "dollar_change", amount_text},
                                                {"نوع ارز", "mNO_DOLLAR", "no_dollar",
                                                 no_sanad == cash_payment_kind ? currency_name_text : trimmed_value}}));
}

// A column of a field's text, trimmed or as stored; where `how` is given, made from the value by it.
kit::shown_column column(const char* field, const char* caption, bool trimmed = false, QString (*how)(const QVariant&) = nullptr)
{
    // Field names are plain ASCII, but captions are Persian text in narrow literals and have to be
    // read as UTF-8; as Latin-1 they would come out garbled.
    kit::shown_column c = kit::shown_text(QString::fromLatin1(field), QString::fromUtf8(caption), trimmed);
    // Since `how` is a bare function pointer, a lambda passed to `column` may not capture
    // anything.
    c.how = how;
    return c;
}

// The invoices of the links: a sales number to the sales grid, a purchase
// serial to the purchase grid (a link of both to both, of neither to none);
// the received cheques' by side, the giver's (`vagozar` 0) and the
// hand-over party's (1; -1: any side), each row under its cheque number.
kit::shown_part invoice_pair(bool cheques, int side, const char* sales, const char* purchases, bool purchases_first = false)
{
    std::vector<kit::shown_part> grids;
    // Only the order on screen depends on `purchases_first`. The paid cheque asks for it and gets
    // SSDBGrid5 before SSDBGrid4, yet SSDBGrid4 remains the sales grid for every kind.
    for (const char* name : purchases_first ? std::vector<const char*>{purchases, sales} : std::vector<const char*>{sales, purchases}) {
        // This compares pointers, not letters. It works because the loop walks copies of the very
        // two pointers passed in, which also means that the two names must be different.
        const bool selling = name == sales;
        const QString number = QString::fromLatin1(selling ? "forosh" : "kharid");
        kit::shown_grid g{QString::fromLatin1(name), {}};
        // Only the received cheques' grids open with the cheque number, because one such document
        // holds several cheques and a link belongs to one of them.
        if (cheques)
            g.columns.push_back(column("number_check", "شماره چک"));
        g.columns.push_back(kit::shown_text(number, QString::fromUtf8(selling ? "شماره فاکتور" : "سريال خريد")));
        // The amount kept as a number, shown grouped.
        g.columns.push_back(column("amount", "مبلغ", false, amount_text));
        // `columns.back()` is the amount column just pushed, so these two settings must come
        // before the next push.
        g.columns.back().keeps_value = true;
        g.columns.back().alignment = Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter;
        for (const auto& [field, caption] : {std::pair{"year", "سال قبل"}, {"no_kharid_forosh", "مرجوعي"}}) {
            g.columns.push_back(column(field, caption));
            g.columns.back().tick = true;
        }
        g.stretch = true;
        // Decides which links this grid shows. A link with `forosh` "1520", an empty `kharid` and
        // `vagozar` 0 enters the sales grid of side 0 and is refused by the purchase grid and by
        // both grids of side 1. With side -1 `vagozar` is not looked at. `number` and `side` are
        // captured by value because the rule lives on in the grid after this function returns.
        g.takes = [number, side](const kit::field_row& link) {
            return !link.value(number).toString().isEmpty() && (side < 0 || link.value(QStringLiteral("vagozar")).toInt() == side);
        };
        grids.push_back(kit::grid_part(std::move(g)).titled(selling ? treasury_texts::sales_list : treasury_texts::purchases_list));
    }
    return kit::row_part(std::move(grids)).with_margins();
}

// The check flags, corrected in place by their rights' holders (the cash
// payment's only shown, as the document holds them), then `more`.
kit::shown_part flags_row(std::vector<kit::shown_part> more)
{
    // The box names are the columns with an "m" in front, "mcontrol_green" and "mcontrol_red", and
    // the constructor looks them up by those names to colour them. `placed_or_check` takes the
    // frame's box where there is one and otherwise makes a check of its own, the same choice
    // `flag` makes later.
    std::vector<kit::shown_part> parts;
    for (const QString& column : {QStringLiteral("control_green"), QStringLiteral("control_red")})
        parts.push_back(kit::placed_or_check(u'm' + column, column));
    for (kit::shown_part& m : more)
        parts.push_back(std::move(m));
    // The closing stretch takes the spare width, so the marks and buttons stay together at the
    // start of the row.
    parts.push_back(kit::stretch_part());
    return kit::row_part(std::move(parts));
}

kit::shown_part final_button() { return kit::button_part(QStringLiteral("final"), QStringLiteral("قطعي نمودن")); }

// The first tab of the received cheques: the grid with one row for each cheque, the sum below it,
// then the flags beside the duplicates grid.
kit::shown_part cheque_page()
{
    // The groups at the end name their first and last column through the `col_` constants, so
    // inserting or moving a column here means changing those constants as well. The last group
    // covers the single column `col_daftar`. An amount that `whole_amount` cannot read is shown as
    // an amount of 0, which is also how `show_document` counts it in the sum. The state column
    // makes its text from the whole row instead of from one value.
    kit::shown_grid cheques{QStringLiteral("SSDBGrid1"),
                            {column("check_hasab", "شماره", true),
                             column("resead_date", "سررسيد"),
                             column("money_res", "مبلغ", false,
                                    [](const QVariant& v) { return amount_text(whole_amount(v).value_or(0)); }),
                             {QStringLiteral("situation"), QStringLiteral("وضعيت چك"), {}, false, false, false, state_captions(), false,
                              [](const kit::field_row& l) { return state_caption(l.value(QStringLiteral("situation"))); }},
                             column("situation_date", "تاريخ", true),
                             column("account", "نام حساب"),
                             {QStringLiteral("bank_hasab"), QStringLiteral("بانك"), {}, true, false, false, bank_names()},
                             column("shoab_hasab", "شعبه", true),
                             column("number_hasab", "شماره حساب", true),
                             {QStringLiteral("out_of_city"), QStringLiteral("شهرستان"), {}, false, false, true},
                             column("ruved_bank", "صورتحساب"),
                             column("attach", "توضيحات", true),
                             column("hasab", "سند مالي"),
                             column("person_trans_name", "شخص"),
                             column("babat_trans", "بابت", true),
                             column("daftar", "دفتر")},
                            {{QStringLiteral("اطلاعات چك"), treasury_panel::col_number, treasury_panel::col_money},
                             {QStringLiteral("اطلاعات واگذاري"), treasury_panel::col_state, treasury_panel::col_account},
                             {QStringLiteral("اطلاعات تكميلي چك"), treasury_panel::col_bank, treasury_panel::col_voucher},
                             {QStringLiteral("اطلاعات واگذاري به شخص"), treasury_panel::col_person, treasury_panel::col_babat},
                             {QStringLiteral("شماره"), treasury_panel::col_daftar, treasury_panel::col_daftar}}};
    cheques.whole_rows = true;
    // The duplicate cheque-number check stands as in the entry screen; this
    // viewer leaves it empty.
    kit::shown_grid duplicates{QStringLiteral("SSDBGrid6"), {column("CHECK_NUMBER", "CHECK_NUMBER")}};
    duplicates.stretch = true;
    duplicates.highest = 90;
    // The sum starts as "0" and is found again by the name "sum_money" when `show_document` writes
    // the total.
    return kit::column_part({kit::grid_part(std::move(cheques)).shares(1),
                             kit::row_part({kit::stretch_part(), kit::label_part({}, QStringLiteral("جمع")),
                                            kit::label_part(QStringLiteral("sum_money"), QStringLiteral("0"))}),
                             kit::row_part({flags_row({final_button()}).shares(1),
                                            kit::grid_part(std::move(duplicates)).titled(QStringLiteral("كنترل شماره چك تكراري"))})})
        .with_margins();
}

// The tab of one cheque's states, filled by `show_history`. Five columns show fields that
// `cheque_history` returns; the sixth, "sanad_click", has no field there and exists for its
// button. It must stay last: the button is set through `columns.back()` and the constructor
// narrows it as column 5.
kit::shown_part history_page()
{
    // The states come trimmed from their read, as the columns show them.
    kit::shown_grid g{QStringLiteral("SSDBGrid2"),
                      kit::columns_of_rows({{"situation_name", "وضعيت "}, {"date", "تاريخ واگذاري"}, {"account", "حساب"},
                                            {"ruved_bank", "صورتحساب بانك"}, {"hasab", "سند", "", false, "", "", number_or_empty},
                                            {"sanad_click", ""}})};
    g.columns.back().button = QStringLiteral("...");   // the state's voucher
    g.stretch = true;
    return kit::column_part({kit::grid_part(std::move(g))}).with_margins();
}

// `tabs_of` picks these by position: the received cheques take 0, 1, 2, 3 and the paid cheque 3,
// 0, 2, 1, so a new box belongs at the end. The cash documents declare their own boxes for the
// same fields with other captions, and a change here does not reach them.
const std::vector<kit::field_decl> contract_boxes = kit::shown_boxes({{"مركز", "center_list", "center_name", trimmed_value},
                                                                      {"پروژه", "projeh_list", "projeh_name", trimmed_value},
                                                                      {"ش قرارداد", "mgharar", "gharar", trimmed_value},
                                                                      {"صورت گردش", "ruved_list", "ruved", trimmed_value}});

// The viewer's part above the frame's tabs: the header, the paid cheque's
// collection beside it.
kit::shown_part top_of(int kind)
{
    // The shares only matter for the paid cheque, where header and collection stand side by side
    // at 3 to 1; for the other kinds the header is alone in the row. The marks "mvosol" and
    // "mreturn" are declared without a field, and `show_document` ticks them itself.
    std::vector<kit::shown_part> top{header_of(kind).shares(3)};
    if (kind == cheque_paid_kind)
        top.push_back(kit::boxes_part(1,
                                      kit::shown_boxes({{"تاريخ", "mvosol_date", "vosol_date", as_stored},
                                                        {"صورتحساب بانك", "msorat_bank", "ruved_bank", as_stored},
                                                        // The collection voucher shows a stored 0.
                                                        {"سند حسابداري", "list_hasab_sanad1", "vosol_hasab", as_stored}}),
                                      {kit::check_part(QStringLiteral("mvosol"), QStringLiteral("وصول شده")),
                                       kit::check_part(QStringLiteral("mreturn"), treasury_texts::returned)})
                          .tip_of(QStringLiteral("list_hasab_sanad1"), voucher_tip)
                          .shares(1));
    return kit::column_part({kit::row_part(std::move(top)), kit::stretch_part()});
}

// The viewer's own tabs, in their order, before the frame's.
std::vector<kit::shown_part> tabs_of(int kind)
{
    // The received cheques and the paid cheque have three tabs each, the cash documents two. The
    // first one listed is the one that opens. SSDBGrid4 and SSDBGrid5 exist for every kind, while
    // SSDBGrid1, SSDBGrid2, SSDBGrid7 and SSDBGrid8 exist for the received cheques only.
    const auto& c = contract_boxes;
    if (kind == cheque_received_kind)
        return {cheque_page().titled(QStringLiteral("اطلاعات چك")),
                kit::column_part({kit::row_part({kit::boxes_part(2, {c[0], c[1], c[2], c[3]}).shares(2), currency_of(kind).shares(1)}),
                                  kit::tabs_part(QStringLiteral("SSTab3"),
                                                 {invoice_pair(true, 0, "SSDBGrid4", "SSDBGrid5").titled(QStringLiteral("*فاکتورهاي خريد و فروش")),
                                                  invoice_pair(true, 1, "SSDBGrid7", "SSDBGrid8").titled(QStringLiteral(" شخص واگذار شده"))})
                                      .shares(1)})
                    .with_margins()
                    .titled(QStringLiteral("*فاکتورهاي خريد و فروش")),
                history_page().titled(QStringLiteral("سابقه ثبتي چك"))};
    // The two marks and the button go through `flags_row`, so they follow the check flags in the
    // same row.
    if (kind == cheque_paid_kind)
        return {kit::column_part({flags_row({kit::placed_part(QStringLiteral("mtahvil")),
                                             kit::check_part(QStringLiteral("mother"), QStringLiteral("حذف حامل")), final_button()}),
                                  kit::row_part({kit::boxes_part(1,
                                                                 kit::shown_boxes({{"شماره دفتر", "mdaftar", "daftar", number_or_empty, centred},
                                                                                   {"تشخيص حساب", "moein_list", "hasab_finding", trimmed_value},
                                                                                   {"ملاحظات", "mattach", "attach", trimmed_value}}),
                                                                 {kit::button_part(QStringLiteral("attach"), QStringLiteral("ملاحظات")),
                                                                  kit::button_part(QStringLiteral("image_nameh"), QStringLiteral("ذخيره صوت"))})
                                                     .shares(2),
                                                 currency_of(kind).shares(1)}),
                                  kit::stretch_part()})
                    .with_margins()
                    .titled(QStringLiteral("اطلاعات پايه")),
                kit::column_part({kit::boxes_part(2, {c[3], c[0], c[2], c[1]}), kit::stretch_part()})
                    .with_margins()
                    .titled(QStringLiteral("&صورت وضعيت و تنخواه")),
                invoice_pair(false, -1, "SSDBGrid4", "SSDBGrid5", true).titled(QStringLiteral("*فاکتورهاي خريد و فروش"))};
    // Both cash documents reach this return; what differs between receipt and payment in these
    // tabs is settled inside `currency_of`.
    return {kit::column_part({kit::boxes_part(3,
                                              kit::shown_boxes({{"مركز هزينه", "center_list", "center_name", trimmed_value},
                                                                {"پروژه", "projeh_list", "projeh_name", trimmed_value},
                                                                {"سند حسابداري", "list_hasab_sanad", "hasab", number_or_empty, centred},
                                                                {"ش فيش واريز", "mfish", "fish", trimmed_value, at_left},
                                                                {"دفتر", "mdaftar", "daftar", number_or_empty, centred},
                                                                {"تشخيص حساب", "moein_list", "hasab_finding", trimmed_value}}))
                                  .tip_of(QStringLiteral("list_hasab_sanad"), voucher_tip),
                              flags_row({final_button()}),
                              kit::row_part({currency_of(kind).shares(1),
                                             kit::boxes_part(1, kit::shown_boxes({{"", "mattach", "attach", trimmed_value}}),
                                                             {kit::button_part(QStringLiteral("attach"), QString(), QStringLiteral("ملاحظات")),
                                                              kit::button_part(QStringLiteral("image_nameh"), QStringLiteral("ذخيره صوت"))})
                                                 .tip_of(QStringLiteral("mattach"), QStringLiteral("ملاحظات"))
                                                 .shares(2)}),
                              kit::stretch_part()})
                .with_margins()
                .titled(QStringLiteral("اطلاعات پايه ")),
            kit::column_part({kit::boxes_part(2, kit::shown_boxes({{"شماره قرارداد", "mgharar", "gharar", trimmed_value},
                                                                   {"صورت گردش", "ruved_list", "ruved", trimmed_value}})),
                              invoice_pair(false, -1, "SSDBGrid4", "SSDBGrid5").shares(1)})
                .with_margins()
                .titled(QStringLiteral("فاکتورهاي خريد و فروش"))};
}

} // namespace

// Order matters here: the source of the placed boxes is set first, then the parts are declared,
// and only then can grids, boxes and flags be looked up by name. The grid names listed as closed
// cover all kinds, although a single kind may lack some of them.
treasury_panel::treasury_panel(viewer_window& window, const treasury_variant& variant)
    : viewer_part(QStringLiteral("treasury_panel")), window_(window), variant_(variant)
{
    const int kind = variant.no_sanad;
    // The check flags are the frame's corrected boxes, where it declares them
    // (not the cash payment's, which the view ticks itself).
    placed = [this](const QString& name) -> QWidget* { return window_.flag_box(name); };
    // The empty state: every box but the document's number closed, the
    // marks, the final mark and the grids too.
    kit::declare(*this,
                 {top_of(kind), tabs_of(kind),
                  {{{QStringLiteral("mserial"), QStringLiteral("0")}, {QStringLiteral("MDATE"), empty_date_text}},
                   true,
                   true,
                   {QStringLiteral("mserial")},
                   {QStringLiteral("final"), QStringLiteral("SSDBGrid1"), QStringLiteral("SSDBGrid4"), QStringLiteral("SSDBGrid5"),
                    QStringLiteral("SSDBGrid7"), QStringLiteral("SSDBGrid8")}}},
                 window.inner_tabs(), 0);
    // Qt keeps the current page in front when tabs are inserted before it, so the panel's first
    // tab is brought forward explicitly.
    window.inner_tabs()->setCurrentIndex(0);
    // Null results are left out, so `invoices_` holds four grids for the received cheques and two
    // for the other kinds, and its users need no null test.
    for (const char* name : {"SSDBGrid4", "SSDBGrid5", "SSDBGrid7", "SSDBGrid8"})
        if (QTableWidget* g = grid(QString::fromLatin1(name)))
            invoices_.push_back(g);
    // The assignment inside the condition is intended: `cheques_` stays null for a kind without
    // the cheque grid, and `show_document` takes that as the sign to stop after the links.
    if ((cheques_ = grid(QStringLiteral("SSDBGrid1")))) {
        window_.set_lines_grid(cheques_);
        connect(cheques_, &QTableWidget::currentCellChanged, this, [this](int row) { show_history(row); });
        // A single cheque's history is read again on a click.
        connect(cheques_, &QTableWidget::cellClicked, this, [this](int row) {
            // With a single row the current cell may already be the one clicked, and then
            // `currentCellChanged` stays silent. With several rows, going to another cheque raises
            // that signal, so nothing is needed here.
            if (cheques_->rowCount() == 1)
                show_history(row);
        });
    }
    if ((history_ = grid(QStringLiteral("SSDBGrid2")))) {
        // The columns share the width; the voucher button stays narrow.
        history_->horizontalHeader()->setSectionResizeMode(5, QHeaderView::Fixed);
        // Column 5 is the sixth one of `history_page`, the button. In Fixed mode neither the user
        // nor the sharing of the width changes these 40 pixels.
        history_->setColumnWidth(5, 40);
        window_.set_layout_grid(1, history_);
        // The signal names the grid whose button was pressed, so presses from any other grid are
        // dropped. The lambda's `grid` is that name and hides the method of the same name.
        connect(this, &kit::shown_view::cell_pressed, this, [this](const QString& grid, int row) {
            if (grid == history_->objectName())
                open_voucher(row);
        });
    }

    // The document's number and sheet on light cyan.
    for (const char* name : {"mserial", "mbarg"})
        box(QString::fromLatin1(name))->setStyleSheet(QStringLiteral("QLineEdit { background-color: rgb(192, 255, 255); }"));
    // `flag` is used instead of `check` because the visible box may belong to the frame. Each kind
    // places both flags on one of its tabs, so both lookups have a box to find.
    flag(QStringLiteral("mcontrol_green"))->setStyleSheet(QStringLiteral("QCheckBox { background-color: rgb(192, 255, 192); }"));
    flag(QStringLiteral("mcontrol_red"))->setStyleSheet(QStringLiteral("QCheckBox { background-color: rgb(255, 192, 192); }"));
}

// Answers only for the invoice grids: "SSDBGrid1" gives null even where that grid exists, and so
// does "SSDBGrid7" for a paid cheque. A null from `grid` is never found, since the constructor
// stores no nulls.
QTableWidget* treasury_panel::invoices(const QString& name) const
{
    QTableWidget* g = grid(name);
    return std::find(invoices_.begin(), invoices_.end(), g) != invoices_.end() ? g : nullptr;
}

// Sets row heights and colours on grids that already exist; it touches no data, so it can run
// again at any time after construction.
void treasury_panel::restyle()
{
    if (documents::referral_lines_grid* r = window_.referrals()) {
        r->grid()->setStyleSheet(QStringLiteral("QTableWidget { ") + light_blue + u'}');
        // A header holds its sections at or above its minimum, so the minimum is set first;
        // otherwise a default height below it would not take effect. 250 twips are 250/1440 inch,
        // about 17 pixels at 96 dpi.
        r->grid()->verticalHeader()->setMinimumSectionSize(twips(250));
        r->grid()->verticalHeader()->setDefaultSectionSize(twips(250));
    }
    for (QTableWidget* g : invoices_) {
        g->verticalHeader()->setDefaultSectionSize(twips(300));
        // The hand-over side's grids in the history grids' light blue.
        if (g->objectName() == QLatin1String("SSDBGrid7") || g->objectName() == QLatin1String("SSDBGrid8"))
            g->setStyleSheet(QStringLiteral("QTableWidget { ") + light_blue + u'}');
    }
}

// Runs for a found and for an empty document alike, so each step must also clear what the previous
// document left behind.
void treasury_panel::show_document()
{
    const viewer_document& doc = window_.document();
    // The buttons' pictures.
    for (const auto& [name, which] : {std::pair{"m_save", QStyle::SP_DialogSaveButton}, {"m_auto", QStyle::SP_DriveFDIcon},
                                      {"image_nameh", QStyle::SP_MediaVolume}, {"attach", QStyle::SP_FileDialogContentsView}})
        if (auto* b = window_.findChild<QPushButton*>(QString::fromLatin1(name)))
            b->setIcon(style()->standardIcon(which));

    const kit::field_row& h = doc.header;
    show_found(doc.found, h);
    if (doc.found && variant_.no_sanad == cheque_paid_kind) {
        // A returned cheque is not collected, whatever `vosol` holds.
        const bool returned = h.value(QStringLiteral("situation")).toInt() == 4;
        // With `situation` 4 and `vosol` 1 only the returned mark is ticked; with another state
        // and `vosol` 1 only the collected one; with another state and `vosol` 0 neither.
        check(QStringLiteral("mreturn"))->setChecked(returned);
        check(QStringLiteral("mvosol"))->setChecked(!returned && h.value(QStringLiteral("vosol")).toInt() == 1);
    }
    // The invoice links, none while no document shows (the frame's empty document holds none).
    const auto links = doc.rows.find(QStringLiteral("links"));
    // A lasting empty vector lets the choice below yield a reference in both cases, so the links
    // are not copied for each grid.
    static const std::vector<kit::field_row> none;
    // Each grid receives the whole list of links; the `takes` rule given in `invoice_pair` sorts
    // out which of them it shows.
    for (QTableWidget* g : invoices_)
        show_rows(g->objectName(), links != doc.rows.end() ? links->second : none);

    // The rest concerns the received cheques only. `history_` is not tested again because both
    // grids are declared for the same kind.
    if (!cheques_)
        return;
    // Emptied up front, because a document without lines does not reach the `show_history` call at
    // the end.
    history_->setRowCount(0);
    show_rows(cheques_->objectName(), doc.lines);
    // Each cheque's amount read exactly, added wide; a total past an
    // amount's range is said plainly.
    __int128 wide = 0;
    // The sum needs the wider type: two amounts of 5,000,000,000,000,000,000 make 10^19, past the
    // qint64 limit of about 9.22 x 10^18, but fit here. An amount that cannot be read adds 0.
    for (const kit::field_row& l : doc.lines)
        wide += whole_amount(l.value(QStringLiteral("money_res"))).value_or(0);
    const std::optional<qint64> total = amount_in_range(wide);
    // Three outcomes: no total when the sum is out of range, a written "0" for a sum of zero, and
    // otherwise the amount's usual text.
    label(QStringLiteral("sum_money"))
        ->setText(!total ? amount_range_text : *total == 0 ? QStringLiteral("0") : amount_text(*total));
    if (!doc.lines.empty()) {
        // `setCurrentCell` raises the signal only if the current cell really changes. When it
        // already stands at 0, 0 nothing would be read for the new document, hence the direct call
        // after it.
        cheques_->setCurrentCell(0, 0);
        show_history(0);
    }
}

// `row` is a position in the document's lines, so the cheque grid has to keep the order of
// `doc.lines`; sorting it on screen would show another cheque's history.
void treasury_panel::show_history(int row)
{
    if (!history_)
        return;
    // None for no cheque (the empty document has none).
    const viewer_document& doc = window_.document();
    // Cleared before the range test, so a row of -1, which Qt reports when no cell is current,
    // leaves both the list and the grid empty. The size is cast to int because -1 compared with an
    // unsigned size would count as a huge number.
    history_rows_.clear();
    if (row >= 0 && row < int(doc.lines.size()))
        history_rows_ = cheque_history(window_.rules().conn(), window_.rules().actor().company, doc.serial,
                                       doc.lines[size_t(row)].value(QStringLiteral("check_hasab")).toString());
    show_rows(history_->objectName(), history_rows_);
}

// Takes the state from `history_rows_`, not from the cells' text, so the link gets the full row,
// including fields the grid does not show. False for a row outside the list, otherwise what
// `follow` answers.
bool treasury_panel::open_voucher(int row)
{
    if (row < 0 || row >= int(history_rows_.size()))
        return false;
    return window_.follow(voucher_link(), history_rows_[size_t(row)]);
}

// The frame's box wins where it declares one; the panel's own check is the fallback, as for the
// cash payment.
QCheckBox* treasury_panel::flag(const QString& name) const
{
    QCheckBox* corrected = window_.flag_box(name);
    return corrected ? corrected : check(name);
}

} // namespace kavon::viewers::treasury
