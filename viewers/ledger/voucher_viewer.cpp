#include "viewers/ledger/voucher_viewer.h"

#include <QCheckBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

#include "database/db_error.h"
#include "database/empty_date.h"
#include "kit/child_screen.h"
#include "viewers/frame/viewer_window.h"
#include "viewers/ledger/voucher_rules.h"
#include "viewers/ledger/voucher_store.h"

namespace kavon::viewers::ledger {

namespace {

// A number shown empty when it is 0.
QString number_or_empty(const QVariant& v)
{
    const qint64 n = v.toLongLong();
    return n == 0 ? QString() : QString::number(n);
}

} // namespace

namespace {

QString text_value(const QVariant& v) { return v.toString(); }
QString trimmed_value(const QVariant& v) { return v.toString().trimmed(); }

kit::field_decl shown(const char* box, const char* column = "", QString (*how)(const QVariant&) = text_value)
{
    kit::field_decl d = kit::shown_field(QString::fromLatin1(box), QString(), QString::fromLatin1(column));
    d.format = how;
    return d;
}

// A box under its caption, flowing in its cells.
kit::shown_part captioned(const char* caption, kit::field_decl box)
{
    box.caption = QString::fromUtf8(caption);
    return kit::captioned_part(std::move(box));
}

// A box of a tab of the line's details: the header's `column` (none: the
// panel fills it), under its caption.
struct listed_box {
    const char* name;
    const char* caption;
    const char* column = "";
    QString (*how)(const QVariant&) = text_value;
};

// Captioned boxes one under the other, on a tab of their own.
kit::shown_part listed_boxes(const QString& caption, std::initializer_list<listed_box> boxes)
{
    std::vector<kit::shown_part> cells;
    for (const listed_box& b : boxes)
        cells.push_back(captioned(b.caption, shown(b.name, b.column, b.how)));
    return kit::cells_part(std::move(cells)).two_columns().with_margins().titled(caption);
}

// The voucher's header, three boxes to a row, the check marks below.
kit::shown_part header()
{
    return kit::cells_part({captioned("شماره سند", shown("mserial", "serial")), captioned("تاريخ سند", shown("MDATE", "date")),
                            captioned("شماره پيگيري", shown("mpaygir", "paygir", number_or_empty)),
                            captioned("رديف تاريخ", shown("mradif_date", "radif_date", number_or_empty)),
                            captioned("نسخه", shown("mcopy", "copy")),
                            captioned("نوع سند", shown("mstation", "station", trimmed_value)),
                            kit::check_part(QStringLiteral("mcontrol_green"), QStringLiteral("كنترل شد"),
                                            QStringLiteral("control_green"))
                                .at(2, 1),
                            kit::check_part(QStringLiteral("mcontrol_red"), QStringLiteral("كنترل شد"), QStringLiteral("control_red"))
                                .at(2, 3)},
                           3)
        .two_columns();
}

// The line's sources: the purchase, sale, stock and treasury documents
// behind it, the contract and the second detail account.
kit::shown_part sources()
{
    std::vector<kit::shown_part> cells;
    const auto source = [&](int row, const char* label, const char* number, const char* kind, kit::shown_part button) {
        cells.push_back(kit::label_part(QString::fromLatin1(label), QString()).at(row, 0));
        cells.push_back(kit::box_part(shown(number)).at(row, 1));
        if (kind)
            cells.push_back(kit::box_part(shown(kind)).at(row, 2));
        cells.push_back(button.at(row, 3));
    };
    source(0, "Label_kharid", "mkharid", nullptr, kit::placed_part(QStringLiteral("SSCommand9")));
    source(1, "Label_forosh", "msale", nullptr, kit::placed_part(QStringLiteral("SSCommand3")));
    source(2, "Label_anbar", "MANBAR", "MNO_ANBAR", kit::placed_part(QStringLiteral("SSCommand12")));
    // The treasury sources open nothing.
    source(3, "Label_nagad", "MNAGAD", "MNO_NAGAD", kit::button_part(QStringLiteral("SSCommand10"), QStringLiteral("...")));
    cells.push_back(kit::label_part({}, QStringLiteral("قرارداد")).at(4, 0));
    cells.push_back(kit::box_part(shown("mgharar")).at(4, 1));
    cells.push_back(kit::label_part({}, QStringLiteral("تفصيلي2")).at(5, 0));
    cells.push_back(kit::box_part(shown("MCHECK")).at(5, 1));
    cells.push_back(kit::box_part(shown("mno_kharid")).at(5, 2));
    cells.push_back(kit::button_part(QStringLiteral("SSCommand11"), QStringLiteral("...")).at(5, 3));
    kit::shown_part tab = kit::cells_part(std::move(cells)).with_margins().titled(QStringLiteral("پيگيري"));
    tab.growing_row = 6;
    return tab;
}

} // namespace

voucher_panel::voucher_panel(viewer_window& window) : viewer_part(QStringLiteral("voucher_panel")), window_(window)
{
    placed = [this](const QString& name) -> QWidget* { return window_.link_button(name); };
    kit::shown_grid lines{QStringLiteral("SSDBGrid1"), voucher_columns()};
    lines.whole_rows = true;
    std::vector<kit::shown_part> totals;
    for (const auto& [name, caption] : {std::pair{"sum_debit", "جمع بدهكار"}, std::pair{"sum_credit", "جمع بستانكار"},
                                        std::pair{"mandeh", "مانده"}}) {
        totals.push_back(kit::label_part(name == std::string_view("mandeh") ? QStringLiteral("Text4") : QString(),
                                         QString::fromUtf8(caption)));
        totals.push_back(kit::box_part(shown(name)));
    }
    totals.push_back(kit::box_part(shown("con_mandeh")));
    totals.push_back(kit::stretch_part());
    build(kit::column_part({header(),
                            kit::row_part({kit::button_part(QStringLiteral("mcon_hasab"), voucher_texts::show_codes),
                                           kit::mark_part(QStringLiteral("final"), QStringLiteral("قطعي نمودن"), QStringLiteral("final")),
                                           kit::button_part(QStringLiteral("SSCommand2"), QStringLiteral("دفتر حسابداري")),
                                           kit::stretch_part()}),
                            kit::grid_part(std::move(lines)).shares(1), kit::row_part(std::move(totals))}));
    kit::shown_part remarks = kit::notes_part(QStringLiteral("mattach"), QStringLiteral("attach"));
    remarks.plain = true;
    // The line's details on the viewer's own inner tabs.
    build_tabs({listed_boxes(QStringLiteral("نام حساب"), {{"colname", "کل"}, {"moeinname", "معين"}, {"tafname", "تفصيلي"},
                                                          {"centername", "مرکز"}, {"projehname", "پروژه"}}),
                listed_boxes(QStringLiteral("عطف"), {{"mnumber_ataf", "شماره عطف", "number_ataf"},
                                                     {"mdate_ataf", "تاريخ عطف", "date_ataf"},
                                                     {"mdesc_ataf", "شرح عطف", "desc_ataf", trimmed_value}}),
                sources(), kit::column_part({remarks}).with_margins().titled(QStringLiteral("ملاحظات"))},
               window_.inner_tabs(), window_.inner_tabs()->count());
    label(QStringLiteral("Label_nagad"))->setText(QStringLiteral("دريافت نقدي"));
    box(QStringLiteral("con_mandeh"))->setMaximumWidth(40);

    green_ = check(QStringLiteral("mcontrol_green"));
    red_ = check(QStringLiteral("mcontrol_red"));
    for (QCheckBox* c : {green_, red_})
        c->setFocusPolicy(Qt::StrongFocus);
    codes_button_ = button(QStringLiteral("mcon_hasab"));
    connect(codes_button_, &QPushButton::clicked, this, &voucher_panel::toggle_codes);
    final_ = button(QStringLiteral("final"));   // whether the voucher is final
    grid_ = grid(QStringLiteral("SSDBGrid1"));
    grid_->setColumnWidth(col_explain, 220);
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row) { show_line(row); });
    grid_->installEventFilter(this);
    window_.set_lines_grid(grid_);
    attach_ = notes(QStringLiteral("mattach"));
    // No voucher: the header cleared but its numbers, no message; the
    // marks, the buttons and the number boxes closed.
    const QString zero = QStringLiteral("0");
    empty.texts = {{QStringLiteral("mserial"), zero}, {QStringLiteral("MDATE"), empty_date_text}, {QStringLiteral("mcopy"), zero},
                   {QStringLiteral("MNO_NAGAD"), zero}, {QStringLiteral("MNO_ANBAR"), zero}};
    for (const char* name : {"final", "mcon_hasab", "mcontrol_green", "mcontrol_red", "MDATE", "mserial", "mpaygir", "mcopy",
                             "mkharid", "msale", "MANBAR", "MNO_ANBAR", "MNAGAD", "MNO_NAGAD", "mgharar", "MCHECK"})
        empty.closed << QString::fromLatin1(name);
}

void voucher_panel::show_document()
{
    const viewer_document& doc = window_.document();
    const store::declared_row setup = window_.rules().settings(QStringLiteral("hasab_setup"));
    show_found(doc.found, doc.header);
    show_rows(grid_->objectName(), doc.lines);
    show_totals(totals_of(doc.lines));

    // Columns: the four code parts always hidden, names shown at load,
    // the settings' columns shown.
    for (int c = col_number1; c <= col_number4; ++c)
        grid_->setColumnHidden(c, true);
    for (int c = 18; c < voucher_column_count; ++c)
        if (c != col_check_number && c != col_gharar)
            grid_->setColumnHidden(c, true);
    grid_->setColumnHidden(col_gharar, true);
    grid_->setColumnHidden(col_check_number, true);
    for (const auto& [column, width] : columns_shown_by(setup)) {
        grid_->setColumnHidden(column, false);
        grid_->setColumnWidth(column, width);
    }
    codes_ = true;
    toggle_codes();   // names mode
    if (!doc.lines.empty()) {
        grid_->setCurrentCell(0, col_explain);
        show_line(0);
    } else {
        show_line(-1);
    }
}

void voucher_panel::show_line(int line)
{
    const viewer_document& doc = window_.document();
    window_.set_current_line(line);
    if (line < 0 || line >= int(doc.lines.size())) {
        for (int c : {int(col_dollar), int(col_no_dollar), int(col_dollar_change), int(col_quantity),
                      int(col_quantity_change)})
            grid_->setColumnHidden(c, true);
        return;
    }
    const kit::field_row& l = doc.lines[size_t(line)];
    const line_labels labels = labels_of(l, label(QStringLiteral("Label_nagad"))->text());
    label(QStringLiteral("Label_kharid"))->setText(labels.purchase);
    label(QStringLiteral("Label_forosh"))->setText(labels.sale);
    label(QStringLiteral("Label_anbar"))->setText(labels.stock);
    label(QStringLiteral("Label_nagad"))->setText(labels.treasury);
    // The line's sources and its second detail, trimmed.
    static const std::pair<QString, QString> sources[] = {
        {QStringLiteral("mkharid"), QStringLiteral("kharid")}, {QStringLiteral("msale"), QStringLiteral("sale")},
        {QStringLiteral("mno_kharid"), QStringLiteral("kavon")}, {QStringLiteral("MANBAR"), QStringLiteral("anbar")},
        {QStringLiteral("MNO_ANBAR"), QStringLiteral("no_anbar")}, {QStringLiteral("MNAGAD"), QStringLiteral("nagad")},
        {QStringLiteral("MNO_NAGAD"), QStringLiteral("no_nagad")}, {QStringLiteral("MCHECK"), QStringLiteral("check_number")},
        {QStringLiteral("mgharar"), QStringLiteral("gharar")}};
    for (const auto& [name, column] : sources)
        box(name)->setText(l.value(column).toString().trimmed());
    const bool dollar = l.value(QStringLiteral("c_dollar")).toString() == QLatin1String("1");
    const bool quantity = l.value(QStringLiteral("c_quantity")).toString() == QLatin1String("1");
    for (int c : {int(col_dollar), int(col_no_dollar), int(col_dollar_change)})
        grid_->setColumnHidden(c, !dollar);
    for (int c : {int(col_quantity), int(col_quantity_change)})
        grid_->setColumnHidden(c, !quantity);

    const short company = window_.rules().actor().company;
    connection& conn = window_.rules().conn();
    try {
        box(QStringLiteral("colname"))->setText(general_account_name(conn, company, l.value(QStringLiteral("number3")).toString()));
        box(QStringLiteral("centername"))->setText(centre_name(conn, company, l.value(QStringLiteral("center")).toString()));
        box(QStringLiteral("projehname"))->setText(project_name(conn, company, l.value(QStringLiteral("projeh")).toString()));
    } catch (const db_error& e) {
        report_db_error(e);
    }
    box(QStringLiteral("moeinname"))->setText(l.value(QStringLiteral("hasab_name")).toString().trimmed());
    box(QStringLiteral("tafname"))->setText(l.value(QStringLiteral("TAF_name")).toString().trimmed());
}

void voucher_panel::show_totals(const voucher_totals& totals)
{
    box(QStringLiteral("sum_debit"))->setText(totals.debit_text);
    box(QStringLiteral("sum_credit"))->setText(totals.credit_text);
    box(QStringLiteral("mandeh"))->setText(totals.remainder_text);
    box(QStringLiteral("con_mandeh"))->setText(totals.side);
}

void voucher_panel::recount()
{
    QStringList debits;
    QStringList credits;
    for (int r = 0; r < grid_->rowCount(); ++r) {
        const QTableWidgetItem* d = grid_->item(r, col_debit);
        const QTableWidgetItem* c = grid_->item(r, col_credit);
        debits << (d ? d->text() : QString());
        credits << (c ? c->text() : QString());
    }
    show_totals(recount_of(debits, credits));
}

bool voucher_panel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && event->type() == QEvent::FocusOut)
        recount();
    return kit::shown_view::eventFilter(watched, event);
}

void voucher_panel::toggle_codes()
{
    codes_ = !codes_;
    grid_->setColumnHidden(col_account_name, codes_);
    grid_->setColumnHidden(col_detail_name, codes_);
    grid_->setColumnHidden(col_account_code, !codes_);
    grid_->setColumnHidden(col_detail_code, !codes_);
    codes_button_->setText(codes_ ? voucher_texts::show_names : voucher_texts::show_codes);
    if (grid_->rowCount() > 0)
        grid_->setCurrentCell(0, codes_ ? int(col_account_code) : int(col_account_name));
}

voucher_panel* panel_of(viewer_window& window)
{
    return window.findChild<voucher_panel*>(QStringLiteral("voucher_panel"));
}

namespace {

// The purchase and sale sources name a return when the line marks one.
int by_return_mark(const kit::field_row& row)
{
    return is_return(row) ? 1 : 0;
}

} // namespace

viewer_descriptor voucher_viewer()
{
    viewer_descriptor d;
    d.form = QStringLiteral("hasab_sanad_view");
    d.caption = voucher_texts::caption;
    d.kind = QStringLiteral("voucher");
    d.key_name = QStringLiteral("paygir");
    d.load = voucher_by_tracking;
    d.settings = {QStringLiteral("hasab_setup")};
    d.marks_setup = d.settings.front();
    d.history_store = QStringLiteral("hasab_sanad_save");
    d.layout_files = {QStringLiteral("hasab_sanad_view.grd")};
    const QString sale_book = QStringLiteral("sale_book");
    const QString stock_book = QStringLiteral("stock_book");
    const QString serial = QStringLiteral("serial");
    d.links = {
        {QStringLiteral("SSCommand3"), QStringLiteral("..."), QStringLiteral("sale"),
         {{QStringLiteral("sale_sanad_view"), sale_book, serial, {1}, voucher_texts::no_sale},
          {QStringLiteral("sale_return_view"), sale_book, serial, {5, 7}, voucher_texts::no_sale_return}},
         by_return_mark, link_order::right_then_exists_silent},
        {QStringLiteral("SSCommand9"), QStringLiteral("..."), QStringLiteral("kharid"),
         {{QStringLiteral("kharid_sanad_view"), sale_book, serial, {2}, voucher_texts::no_purchase},
          {QStringLiteral("kharid_return_view"), sale_book, serial, {6, 8}, voucher_texts::no_purchase_return}},
         by_return_mark, link_order::right_then_exists_silent},
        {QStringLiteral("SSCommand12"), QStringLiteral("..."), QStringLiteral("anbar"),
         {{QStringLiteral("stock_resid_view"), stock_book, serial, {1}, voucher_texts::no_receipt},
          {QStringLiteral("stock_haval_view"), stock_book, serial, {2}, voucher_texts::no_issue}},
         [](const kit::field_row& row) { return row.value(QStringLiteral("no_anbar")).toInt() == 1 ? 0 : 1; },
         link_order::right_then_exists_silent},
    };
    d.parts = [](viewer_window& window) -> viewer_part* { return new voucher_panel(window); };
    d.show = [](viewer_window& window) {
        // The change history second among the inner tabs, after the names.
        QTabWidget* inner = window.inner_tabs();
        const int history = window.history() ? inner->indexOf(window.history()) : -1;
        if (history > 1)
            inner->tabBar()->moveTab(history, 1);
    };
    return d;
}

} // namespace kavon::viewers::ledger
