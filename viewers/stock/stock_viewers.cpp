/*
 * Turns the stock declarations into live panels and describes each viewer to the frame. A
 * descriptor supplies the loader, the links and a factory for the panel; the panel's constructor
 * declares its view and picks out the widgets it needs by name. show_document then fills those
 * widgets from the window's current document, so it relies on the constructor having run. Receipt
 * and issue share document_panel and document_viewer and differ through their family. Edits in the
 * receipt grid change just the grid and its total, while the request panel hands its typed
 * quantities back through shown_lines.
 */
#include "viewers/stock/stock_viewers.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>

#include "kit/view/grid_keys.h"
#include "kit/view/typed_cells.h"
#include "viewers/frame/viewer_window.h"
#include "viewers/stock/stock_records.h"

namespace kavon::viewers::stock {

// `placed` is set in the base constructor because the derived constructors call declare, which has
// to find the frame's buttons by then.
stock_panel::stock_panel(viewer_window& window, const QString& name) : viewer_part(name), window_(window)
{
    // The frame's link buttons stand where the viewer declares them.
    placed = [this](const QString& part) -> QWidget* { return window_.link_button(part); };
}

// `tabs_at` is passed on as the place of the view's own tabs among the window's inner tabs.
void stock_panel::declare(const stock_view& view, int tabs_at)
{
    kit::declare(*this, view, window_.inner_tabs(), tabs_at);
    final_ = button(QStringLiteral("final"));
    // The assignment inside the condition is meant. The card declares no grid by this name, so
    // code shared by all the panels must not count on grid_.
    if ((grid_ = grid(QStringLiteral("SSDBGrid1")))) {
        grid_->verticalHeader()->setDefaultSectionSize(22);
        window_.set_lines_grid(grid_);
    }
}

// Reads the button's checked state, so it must run after show_found has put the document's value
// there; called earlier it would picture the previous document.
void stock_panel::set_final(bool shown)
{
    // The mark is pressed as the document is shown; its picture says so.
    final_->setEnabled(shown);
    final_->setIcon(style()->standardIcon(final_->isChecked() ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogCancelButton));
}

// ---------------------------------------------------------------------------

document_panel::document_panel(viewer_window& window, const stock_family& family)
    : stock_panel(window, QStringLiteral("stock_document_panel")), family_(family)
{
    declare(document_view(family));
    // A link button the window does not have is passed over.
    for (const char* link : {"SSCommand8", "SSCommand4", "SSCommand1"})
        if (QPushButton* b = window.link_button(QString::fromLatin1(link)))
            b->setMaximumWidth(36);
    total_ = label(QStringLiteral("sum_quantity"));
    total_->setMinimumWidth(90);
    if (family.scratch_grid) {
        // filling_ is shared by address with the typing and key handlers. It is raised while the
        // panel itself writes cells, so that those writes are not taken for typing.
        kit::take_typing(grid_, &filling_, [this](int row, int column, const QString&) { scratch_edit(row, column); });
        // Enter moves on as Tab does but in the amount columns, which take
        // amounts only; a line is deleted unasked, its quantity leaving the total.
        kit::take_keys(grid_, {true, {5, 15}, true, [this](int row) {
                                   // Column 5 is `quantity`. A cell without an item counts as
                                   // empty, so the total does not change for it.
                                   const QString old = grid_->item(row, 5) ? grid_->item(row, 5)->text() : QString();
                                   total_->setText(moved_total(total_->text(), old, QString()));
                               },
                               &filling_});
        // Remembers the quantity as it stood when its cell was entered, because the total can only
        // be moved if the old value is known once the new one is in the cell. In other columns it
        // is empty.
        connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int col) {
            editing_ = row >= 0 && col == 5 && grid_->item(row, 5) ? grid_->item(row, 5)->text() : QString();
        });
    }
}

void document_panel::show_document()
{
    const viewer_document& doc = window_.document();
    const store::declared_row setup = window_.rules().settings(QStringLiteral("stock_setup"));
    // These labels caption the eight delivery boxes on the two inner tabs; their wording comes
    // from the settings, not from the document.
    for (int n = 1; n <= 8; ++n)
        label(QStringLiteral("mtakmil%1").arg(n))->setText(setup.text(QStringLiteral("takmil%1").arg(n)));

    const kit::field_row& h = doc.header;
    show_found(doc.found, h);
    label(QStringLiteral("Label_person"))->setText(person_caption(family_, h.value(QStringLiteral("in_out")).toString()));
    label(QStringLiteral("Label_kharid_forosh"))->setText(trade_caption(family_, h.value(QStringLiteral("no_kharid_forosh")).toLongLong()));
    set_final(doc.found);

    // Without the flag, filling the rows would run scratch_edit on the cells and move the total
    // for changes nobody typed.
    filling_ = true;
    show_rows(grid_->objectName(), doc.lines);
    filling_ = false;
    show_settings(grid_->objectName(), [&setup](const QString& column) { return setup.value(column); });
    // Summed afresh from the document's lines, which drops whatever scratch edits had done to the
    // previous total.
    total_->setText(quantity_total(doc.lines));
}

// Runs after an edit in any column and rewrites the row's quantity in its short form, but moves
// the total only when the quantity itself was edited.
void document_panel::scratch_edit(int row, int column)
{
    QTableWidgetItem* quantity = grid_->item(row, 5);
    if (!quantity)
        return;
    filling_ = true;
    const QString typed = quantity->text();
    const double amount = cell_amount(typed);
    // With two decimals always written, the pattern cuts zeros only behind the point: "12.50"
    // becomes "12.5" and "100.00" becomes "100". An amount of 0 leaves the cell empty.
    quantity->setText(amount == 0 ? QString() : QString::number(amount, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$"))));
    filling_ = false;
    if (column == 5) {
        total_->setText(moved_total(total_->text(), editing_, typed));
        // The new text becomes the old value for the next edit in the same cell. Going from 5 to 7
        // and then to 9 without leaving it takes off 5 and adds 7, then takes off 7 and adds 9.
        editing_ = typed;
    }
}

// ---------------------------------------------------------------------------

request_panel::request_panel(viewer_window& window) : stock_panel(window, QStringLiteral("stock_request_panel"))
{
    // The remarks tab goes in at position 0, which request_viewer selects when the viewer is
    // shown.
    declare(request_view(), 0);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::AnyKeyPressed);
    grid_->horizontalHeader()->setStretchLastSection(true);
    total_ = label(QStringLiteral("sum_quantity"));
    total_ok_ = label(QStringLiteral("sum_quantity_ok"));
}

void request_panel::show_document()
{
    const viewer_document& doc = window_.document();
    show_found(doc.found, doc.header);
    show_rows(grid_->objectName(), doc.lines);
    // The totals as read; typing does not move them.
    total_->setText(quantity_total(doc.lines, QStringLiteral("quantity")));
    total_ok_->setText(quantity_total(doc.lines, QStringLiteral("quantity_ok")));
}

std::vector<kit::field_row> request_panel::shown_lines() const
{
    // Works on a copy, so the window's document keeps the quantities as read.
    std::vector<kit::field_row> out = window_.document().lines;
    // Grid row r is taken to be line r, so the grid must keep the document's order. Lines beyond
    // the grid's rows keep their loaded quantity. A missing or emptied cell, or one that holds no
    // number, becomes "0".
    for (int r = 0; r < int(out.size()) && r < grid_->rowCount(); ++r) {
        QTableWidgetItem* cell = grid_->item(r, approved_column);
        out[size_t(r)].insert(QStringLiteral("quantity_ok"), typed_amount(cell ? cell->text() : QString()));
    }
    return out;
}

// ---------------------------------------------------------------------------

card_panel::card_panel(viewer_window& window) : stock_panel(window, QStringLiteral("stock_card_panel"))
{
    declare(card_view());
}

void card_panel::show_document()
{
    show_found(window_.document().found, window_.document().header);
    set_final(true);
}

// ---------------------------------------------------------------------------

namespace {

// The receipt's trade document is a purchase invoice, a return a sales
// return; the issue's a sales invoice, a return a purchase return.
int by_return_mark(const kit::field_row& row)
{
    // The result is a position in the link's `targets`: 0 for the invoice viewer, 1 for the return
    // viewer. The lists in document_viewer must keep that order.
    return row.value(QStringLiteral("no_kharid_forosh")).toLongLong() != 0 ? 1 : 0;
}

viewer_descriptor document_viewer(const stock_family& f)
{
    viewer_descriptor d;
    d.form = f.form;
    d.caption = f.caption;
    d.kind = f.kind;
    d.key_name = QStringLiteral("serial");
    // The kind is copied into the loader, while `parts` below keeps a reference to `f`. The family
    // passed in must therefore outlive the descriptor, as the static ones do.
    d.load = [no_sanad = f.no_sanad](connection& conn, short company, qint64 key) {
        return stock_document(conn, company, no_sanad, key);
    };
    d.settings = f.settings;
    d.marks_setup = QStringLiteral("stock_setup");
    d.missing_message = true;
    d.history_store = QStringLiteral("stock_sanad_save");
    // The history tab second, under its own name.
    d.history_tab = 1;
    d.history_caption = QStringLiteral("اطلاعات ثبت");
    d.layout_files = {f.layout_file};
    const QString sale_book = QStringLiteral("sale_book");
    const QString serial = QStringLiteral("serial");
    const bool receipt = f.no_sanad == receipt_kind;
    viewer_link trade{QStringLiteral("SSCommand1"), QStringLiteral("..."), QStringLiteral("kharid_forosh"), {},
                      by_return_mark, link_order::exists_then_right};
    if (receipt)
        trade.targets = {{QStringLiteral("kharid_sanad_view"), sale_book, serial, {2}, {}},
                         {QStringLiteral("sale_return_view"), sale_book, serial, {5, 7}, {}}};
    else
        trade.targets = {{QStringLiteral("sale_sanad_view"), sale_book, serial, {1}, {}},
                         {QStringLiteral("kharid_return_view"), sale_book, serial, {6, 8}, {}}};
    // A receipt's counterpart is an issue and the reverse, so both the form and the kind are the
    // opposite ones. The target forms are matched by name, so they must equal the `form` of the
    // descriptors that open them.
    const viewer_link counterpart{QStringLiteral("SSCommand8"), QStringLiteral("..."), QStringLiteral("ataf"),
                                  {{receipt ? QStringLiteral("stock_haval_view") : QStringLiteral("stock_resid_view"),
                                    QStringLiteral("stock_book"), serial, {receipt ? issue_kind : receipt_kind}, {}}},
                                  {}, link_order::zero_then_exists_then_right};
    const viewer_link card{QStringLiteral("SSCommand4"), QStringLiteral("..."), QStringLiteral("tolid"),
                           {{QStringLiteral("tolid_generate_view"), QStringLiteral("tolid_generate"), serial, {},
                             viewer_texts::card_missing}},
                           {}, link_order::zero_then_exists_then_right};
    d.links = {trade, counterpart, card};
    d.parts = [&f](viewer_window& window) -> viewer_part* { return new document_panel(window, f); };
    return d;
}

} // namespace

viewer_descriptor receipt_viewer() { return document_viewer(receipt_family()); }
viewer_descriptor issue_viewer() { return document_viewer(issue_family()); }

viewer_descriptor request_viewer()
{
    viewer_descriptor d;
    d.form = QStringLiteral("stock_request_view");
    d.caption = stock_texts::request_caption;
    d.kind = QStringLiteral("goods_request");
    d.key_name = QStringLiteral("serial");
    d.load = goods_request;
    d.paged = false;
    d.layout_files = {QStringLiteral("stock_request_view.grd")};
    d.role = viewer_role::request_approver;
    request_approval a = goods_request_approval(QStringLiteral("stock_request"), QStringLiteral("stock_request_radif"));
    a.round = rounding::half_away_from_zero;   // as "#########.##" rounds
    a.history_on_rejection = true;
    a.history_kind = 10;
    a.family_log = QStringLiteral("stock_carbar_control");
    d.approval = a;
    // Gives the lines with the approved quantities as typed. A window without a request panel
    // falls back to the lines as loaded.
    d.shown_lines = [](viewer_window& window) {
        request_panel* p = request_panel_of(window);
        return p ? p->shown_lines() : window.document().lines;
    };
    d.parts = [](viewer_window& window) -> viewer_part* { return new request_panel(window); };
    d.show = [](viewer_window& window) { window.inner_tabs()->setCurrentIndex(0); };
    return d;
}

viewer_descriptor card_viewer()
{
    viewer_descriptor d;
    d.form = QStringLiteral("tolid_generate_view");
    d.caption = stock_texts::card_caption;
    d.key_name = QStringLiteral("serial");
    d.load = production_card;
    d.pictures = false;
    d.paged = false;
    d.role = viewer_role::display_only;
    d.parts = [](viewer_window& window) -> viewer_part* { return new card_panel(window); };
    // The card declares no inner tabs, its remarks being in the top part, so the tab area is
    // hidden.
    d.show = [](viewer_window& window) { window.inner_tabs()->hide(); };
    return d;
}

} // namespace kavon::viewers::stock
