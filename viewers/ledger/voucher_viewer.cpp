/*
 * Builds the voucher panel from the declared layout, fills it from the window's document, and
 * describes the viewer to the frame: its loader, settings and links. show_document puts the
 * header, lines and totals on screen, then sets the account columns to names and selects the first
 * line. From then on a move of the grid's current cell runs show_line, which refreshes the details
 * and the columns that depend on the line. Totals come from the document at load and from the
 * grid's cells once the grid loses the focus, both shown by show_totals. The panel keeps no copy
 * of the voucher and reads it from the window each time.
 */
#include "viewers/ledger/voucher_viewer.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <tuple>

#include "database/db_error.h"
#include "database/empty_date.h"
#include "kit/view/shown_document.h"
#include "viewers/frame/viewer_window.h"
#include "viewers/ledger/voucher_rules.h"
#include "viewers/ledger/voucher_store.h"

namespace kavon::viewers::ledger {

voucher_panel::voucher_panel(viewer_window& window) : viewer_part(QStringLiteral("voucher_panel")), window_(window)
{
    // Answers a name with the frame's link button of that name. It is assigned ahead of build() so
    // that it is in place while the parts are laid out.
    placed = [this](const QString& name) -> QWidget* { return window_.link_button(name); };
    const std::vector<kit::shown_part>& layout = voucher_layout();
    build(layout.front());
    // The first part went to the panel itself. The others go to the frame's inner tabs, starting
    // at the current count, so they land after the tabs already there. The layout must hold at
    // least one part.
    build_tabs({layout.begin() + 1, layout.end()}, window_.inner_tabs(), window_.inner_tabs()->count());
    box(QStringLiteral("con_mandeh"))->setMaximumWidth(40);

    for (QCheckBox* c : {green(), red()})
        c->setFocusPolicy(Qt::StrongFocus);
    connect(codes_button(), &QPushButton::clicked, this, &voucher_panel::toggle_codes);
    // The grid exists by name only once build() has run, and the connection, the event filter and
    // the window below all need the pointer, so it is fetched here.
    grid_ = grid(QStringLiteral("SSDBGrid1"));
    grid_->setColumnWidth(col_explain, 220);
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row) { show_line(row); });
    grid_->installEventFilter(this);
    window_.set_lines_grid(grid_);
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
    // Rows go in before any column or cell work, because toggle_codes and the selection below act
    // on a filled grid. The totals are taken from the document's lines, not from the cells.
    const viewer_document& doc = window_.document();
    const store::declared_row setup = window_.rules().settings(QStringLiteral("hasab_setup"));
    show_found(doc.found, doc.header);
    show_rows(grid_->objectName(), doc.lines);
    show_totals(totals_of(doc.lines));

    // Columns: the four code parts and the working columns always hidden,
    // names shown at load, the settings' columns shown.
    for (int c = col_number1; c < voucher_column_count; ++c)
        if (c <= col_number4 || c > col_quantity_change)
            grid_->setColumnHidden(c, true);
    // This runs after the hiding loop because the settings may show a column which that loop
    // hides, such as col_gharar (27). Columns 13 to 17 are left out of the loop, as show_line
    // decides them.
    for (const auto& [column, width] : columns_shown_by(setup)) {
        grid_->setColumnHidden(column, false);
        grid_->setColumnWidth(column, width);
    }
    // toggle_codes flips the flag, so setting it to true first gives names mode whatever mode the
    // previous document was left in.
    codes_ = true;
    toggle_codes();   // names mode
    if (!doc.lines.empty()) {
        // The details do not hinge on currentCellChanged, which fires only when the current cell
        // moves: show_line is also called outright.
        grid_->setCurrentCell(0, col_explain);
        show_line(0);
    } else {
        show_line(-1);
    }
}

// Accepts any row number: -1 or one past the lines counts as no line. The window is still told of
// it, and the dollar and quantity columns are hidden, since an empty row has neither flag.
void voucher_panel::show_line(int line)
{
    const viewer_document& doc = window_.document();
    window_.set_current_line(line);
    const bool shown = line >= 0 && line < int(doc.lines.size());
    const kit::field_row none;
    const kit::field_row& l = shown ? doc.lines[size_t(line)] : none;
    const bool dollar = l.value(QStringLiteral("c_dollar")).toString() == QLatin1String("1");
    const bool quantity = l.value(QStringLiteral("c_quantity")).toString() == QLatin1String("1");
    // Columns 13 to 15 follow the dollar flag and 16 and 17 the quantity flag of the current
    // line's account, for the whole grid. With c_dollar "1" and c_quantity "0", the first three
    // show and the last two hide.
    for (int c = col_dollar; c <= col_quantity_change; ++c)
        grid_->setColumnHidden(c, !(c < col_quantity ? dollar : quantity));
    if (!shown)
        return;
    // The label's present text is handed back in as the fallback, so a line whose treasury kind is
    // outside 1 to 4 keeps the label shown before it.
    kit::show_captions(*this, labels_of(l, label(QStringLiteral("Label_nagad"))->text()));
    // The line's sources, its second detail and its accounts' names; the
    // names of its general account, centre and project looked up by code.
    show_held(l);
    try {
        // A blank code gives an empty name, so the box is cleared rather than left with the
        // previous line's name.
        for (const auto& [name, what, column] : {std::tuple{"colname", coded_name::general_account, "number3"},
                                                 {"centername", coded_name::centre, "center"},
                                                 {"projehname", coded_name::project, "projeh"}})
            box(QString::fromLatin1(name))
                ->setText(name_of(window_.rules().conn(), window_.rules().actor().company, what,
                                  l.value(QString::fromLatin1(column)).toString()));
    } catch (const db_error& e) {
        // show_line runs as a Qt slot, which an exception must not leave, so a failed lookup is
        // reported here.
        report_db_error(e);
    }
}

void voucher_panel::show_totals(const voucher_totals& totals)
{
    kit::show_texts(*this, {{QStringLiteral("sum_debit"), totals.debit_text}, {QStringLiteral("sum_credit"), totals.credit_text},
                            {QStringLiteral("mandeh"), totals.remainder_text}, {QStringLiteral("con_mandeh"), totals.side}},
                    {}, true);
}

void voucher_panel::recount()
{
    // Both lists get one entry per row, empty where the cell has no item, so they stay equally
    // long. Debits "3,500" and "1,500" against a credit of "4,000" leave a remainder of 1,000 on
    // the debit side.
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
    // The event is not consumed: after the recount it still goes to the base class and on to the
    // grid.
    if (watched == grid_ && event->type() == QEvent::FocusOut)
        recount();
    return kit::shown_view::eventFilter(watched, event);
}

void voucher_panel::toggle_codes()
{
    codes_ = !codes_;
    // Codes mode hides the names, names mode the codes.
    for (int c = col_account_name; c <= col_detail_code; ++c)
        grid_->setColumnHidden(c, codes_ == (c == col_account_name || c == col_detail_name));
    codes_button()->setText(codes_ ? voucher_texts::show_names : voucher_texts::show_codes);
    // The current cell moves to the first row, in a column the new mode shows. That also makes the
    // first line the current one, whichever was selected before.
    if (grid_->rowCount() > 0)
        grid_->setCurrentCell(0, codes_ ? int(col_account_code) : int(col_account_name));
}

voucher_panel* panel_of(viewer_window& window)
{
    // The name must stay the same as the one the constructor passes to viewer_part.
    return window.findChild<voucher_panel*>(QStringLiteral("voucher_panel"));
}

namespace {

// The purchase and sale sources name a return when the line marks one.
int by_return_mark(const kit::field_row& row)
{
    // The number is the place of the target in the link's list: 0 the plain document, 1 the
    // return. The order of the two targets in voucher_viewer must keep to this.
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
    // show_document asks the window for these settings by the same name. marks_setup copies the
    // first entry, so the list has to be filled before it.
    d.settings = {QStringLiteral("hasab_setup")};
    d.marks_setup = d.settings.front();
    d.history_store = QStringLiteral("hasab_sanad_save");
    d.layout_files = {QStringLiteral("hasab_sanad_view.grd")};
    const QString sale_book = QStringLiteral("sale_book");
    const QString stock_book = QStringLiteral("stock_book");
    const QString serial = QStringLiteral("serial");
    // Each link pairs its two targets with the message for a number that does not exist. A sale
    // line with a `kavon` of 3 gives 1, so it leads to sale_return_view with no_sale_return.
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
    d.history_tab = 1;   // after the names
    return d;
}

} // namespace kavon::viewers::ledger
