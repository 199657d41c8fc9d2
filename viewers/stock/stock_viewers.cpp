#include "viewers/stock/stock_viewers.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <tuple>

#include "database/empty_date.h"
#include "kit/child_screen.h"
#include "kit/widgets/boxes.h"
#include "services/reports/number_format.h"
#include "services/ui/key_filters.h"
#include "viewers/frame/viewer_window.h"
#include "viewers/stock/stock_records.h"

namespace kavon::viewers::stock {

namespace {

QString text_of(const kit::field_row& row, const char* column)
{
    return row.value(QString::fromLatin1(column)).toString();
}

constexpr auto as_stored = &kit::stored_text;
QString text_value(const QVariant& v) { return v.toString(); }
constexpr auto trimmed_value = &kit::trimmed_text;

// A box of `column` shown in its way (none: as stored).
kit::field_decl shown(const char* box, const char* column, QString (*how)(const QVariant&) = as_stored)
{
    kit::field_decl d = kit::shown_field(QString::fromLatin1(box), QString(), QString::fromLatin1(column));
    d.format = how;
    return d;
}

// A caption (named `label` when the document sets it), its box and what
// follows them, flowing in their cells.
kit::shown_part pair(const QString& caption, kit::field_decl box, const QString& label = {}, const QString& after = {})
{
    box.caption = caption;
    return kit::captioned_part(std::move(box), label, after);
}

// The remarks `mattach` of `attach` on a tab of their own, trimmed or as stored.
kit::shown_part remarks_tab(const QString& caption, bool trim = true)
{
    return kit::column_part({kit::notes_part(QStringLiteral("mattach"), QStringLiteral("attach"), trim ? trimmed_value : as_stored)})
        .with_margins()
        .titled(caption);
}

// Whether the document is final, as a picture.
kit::shown_part final_mark() { return kit::mark_part(QStringLiteral("final"), QStringLiteral("قطعي نمودن")); }

// A typed cell that takes amounts only (digits, one point, grouping marks).
void takes_amounts(kit::shown_column& column)
{
    column.editor_filter = [](QLineEdit* editor) { attach_number_filter(editor); };
}

} // namespace

// ---------------------------------------------------------------------------

stock_panel::stock_panel(viewer_window& window, const QString& name) : viewer_part(name), window_(window)
{
    // The frame's link buttons stand where the viewer declares them.
    placed = [this](const QString& part) -> QWidget* { return window_.link_button(part); };
}

void stock_panel::declare(const kit::shown_part& top)
{
    build(top);
    final_ = button(QStringLiteral("final"));
    attach_ = notes(QStringLiteral("mattach"));
    if ((grid_ = grid(QStringLiteral("SSDBGrid1")))) {
        grid_->verticalHeader()->setDefaultSectionSize(22);
        window_.set_lines_grid(grid_);
    }
}

void stock_panel::set_final(bool shown, const QVariant& final)
{
    const bool is_final = shown && final.toString().trimmed() != QLatin1String("0") && !final.toString().trimmed().isEmpty();
    final_->setEnabled(shown);
    final_->setChecked(is_final);
    final_->setIcon(style()->standardIcon(is_final ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogCancelButton));
}

// ---------------------------------------------------------------------------

namespace {

const std::pair<const char*, const char*> delivery_fields[] = {
    {"mnum_distribute", "num_distribute"}, {"mnum_gomrok", "num_gomrok"},   {"mdate_distribute", "date_distribute"},
    {"mcar_driver", "car_driver"},         {"mnum_barnameh", "num_barnameh"}, {"mname_driver", "name_driver"},
    {"mno_car", "no_car"},                 {"mname_barnameh", "name_barnameh"}};

} // namespace

document_panel::document_panel(viewer_window& window, const stock_family& family)
    : stock_panel(window, QStringLiteral("stock_document_panel")), family_(family)
{
    std::vector<kit::shown_part> head{
        pair(family.serial_caption, shown("mserial", "serial")), pair(QStringLiteral("تاريخ سند"), shown("MDATE", "date")),
        pair(QStringLiteral("انبار كالا"), shown("stock_list", "stock_name", trimmed_value)),
        pair(QStringLiteral("ماهيت"), shown("min_out", "in_out", trimmed_value)),
        pair(QString(), shown("person_list", "person_name", trimmed_value), QStringLiteral("Label_person")),
        pair(QStringLiteral("ايستگاه"), shown("mstation", "station", trimmed_value)),
        pair(QStringLiteral("شماره برگه"), shown("mbarg", "barg", number_or_empty)),
        pair(QStringLiteral("سند عطف"), shown("mataf", "ataf", number_or_empty), {}, QStringLiteral("SSCommand8")),
        pair(QStringLiteral("کارت توليد"), shown("mtolid", "tolid", number_or_empty), {}, QStringLiteral("SSCommand4")),
        pair(QString(), shown("mkharid_forosh", "kharid_forosh", number_or_empty), QStringLiteral("Label_kharid_forosh"),
             QStringLiteral("SSCommand1"))};
    head.push_back(kit::row_part({kit::check_part(QStringLiteral("MASLAH"), QStringLiteral("اصلاحي"), QStringLiteral("aslah")),
                                  kit::check_part(QStringLiteral("mbatel"), QStringLiteral("باطل شده"), QStringLiteral("batel")),
                                  kit::check_part(QStringLiteral("mcontrol_green"), QString(), QStringLiteral("control_green")),
                                  kit::check_part(QStringLiteral("mcontrol_red"), QString(), QStringLiteral("control_red")), final_mark(),
                                  kit::stretch_part()})
                       .at(2, 6, 6));
    for (const kit::field_decl& hidden : {shown("mno_kharid_forosh", "no_kharid_forosh"), shown("mperson_code", "person"),
                                          shown("mno_person", "no_person"), shown("mstock_code", "stock")})
        head.push_back(kit::box_part(hidden).kept_hidden());
    std::vector<kit::shown_column> columns;
    for (const QString& c : line_columns(family))
        columns.push_back(kit::shown_text(c, QString()));
    if (family.scratch_grid) {
        takes_amounts(columns.at(5));
        takes_amounts(columns.at(15));
    }
    declare(kit::column_part({kit::cells_part(std::move(head), 4), kit::grid_part({QStringLiteral("SSDBGrid1"), std::move(columns)}).shares(1),
                              kit::row_part({kit::stretch_part(), kit::label_part({}, QStringLiteral("جمع")),
                                             kit::label_part(QStringLiteral("sum_quantity"), QStringLiteral("0"))})}));
    for (const char* link : {"SSCommand8", "SSCommand4", "SSCommand1"})
        if (QPushButton* b = window.link_button(QString::fromLatin1(link)))
            b->setMaximumWidth(36);
    total_ = label(QStringLiteral("sum_quantity"));
    total_->setMinimumWidth(90);
    if (family.scratch_grid) {
        grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                               | QAbstractItemView::AnyKeyPressed);
        grid_->installEventFilter(this);
        connect(grid_, &QTableWidget::cellChanged, this, &document_panel::scratch_edit);
        connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int col) {
            editing_ = row >= 0 && col == 5 && grid_->item(row, 5) ? grid_->item(row, 5)->text() : QString();
        });
    }

    // The remarks and the delivery fields on the viewer's own inner tabs.
    std::vector<kit::shown_part> tabs{remarks_tab(QStringLiteral("ملاحظات"), family.trim_remarks)};
    for (int page = 0; page < 2; ++page) {
        std::vector<kit::shown_part> cells;
        for (int n = page * 4; n < page * 4 + 4; ++n)
            cells.push_back(pair(QString(), shown(delivery_fields[n].first, delivery_fields[n].second, text_value),
                                 QStringLiteral("mtakmil%1").arg(n + 1)));
        kit::shown_part tab = kit::cells_part(std::move(cells), 2).two_columns().with_margins().titled(
            page == 0 ? QStringLiteral("تكميلي 1") : QStringLiteral("تكميلي 2"));
        tab.growing_row = 2;
        tabs.push_back(std::move(tab));
    }
    build_tabs(tabs, window_.inner_tabs(), window_.inner_tabs()->count());
    attach_ = notes(QStringLiteral("mattach"));
    // No document: serial, codes and kinds 0, the dates empty; the number,
    // the date, the delivery boxes and the marks closed.
    const QString zero = QStringLiteral("0");
    empty.texts = {{QStringLiteral("mserial"), zero},           {QStringLiteral("MDATE"), empty_date_text},
                   {QStringLiteral("mdate_distribute"), empty_date_text}, {QStringLiteral("mperson_code"), zero},
                   {QStringLiteral("mno_person"), zero},        {QStringLiteral("mstock_code"), zero},
                   {QStringLiteral("mno_kharid_forosh"), zero}};
    empty.checks_closed = true;
    empty.closed = {QStringLiteral("mserial"), QStringLiteral("MDATE")};
    for (const auto& [box, column] : delivery_fields)
        empty.closed << QString::fromLatin1(box);
    if (family.trim_remarks)
        empty.closed << QStringLiteral("mstation") << QStringLiteral("min_out");
}

void document_panel::show_document()
{
    const viewer_document& doc = window_.document();
    const store::declared_row setup = window_.rules().settings(QStringLiteral("stock_setup"));
    for (int n = 1; n <= 8; ++n)
        label(QStringLiteral("mtakmil%1").arg(n))->setText(setup.text(QStringLiteral("takmil%1").arg(n)));

    const kit::field_row& h = doc.header;
    show_found(doc.found, h);
    label(QStringLiteral("Label_person"))->setText(person_caption(family_, text_of(h, "in_out")));
    label(QStringLiteral("Label_kharid_forosh"))->setText(trade_caption(family_, h.value(QStringLiteral("no_kharid_forosh")).toLongLong()));
    set_final(doc.found, h.value(QStringLiteral("final")));

    filling_ = true;
    grid_->setRowCount(0);
    grid_->setRowCount(int(doc.lines.size()));
    const int kavon = int(line_columns(family_).indexOf(QStringLiteral("kavon")));
    for (int r = 0; r < int(doc.lines.size()); ++r) {
        QStringList cells = line_cells(family_, doc.lines[size_t(r)]);
        if (family_.scratch_grid && cells[kavon] == QLatin1String("0"))
            cells[kavon].clear();
        for (int c = 0; c < cells.size(); ++c)
            grid_->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    filling_ = false;
    grid_->setHorizontalHeaderLabels(line_captions(family_, setup));
    const QStringList columns = line_columns(family_);
    for (int c = 0; c < columns.size(); ++c)
        grid_->setColumnHidden(c, !column_shown(columns[c], setup));
    total_->setText(quantity_total(doc.lines));
}

bool document_panel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int column = grid_->currentColumn();
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter moves on as Tab does; in an amount column it is refused.
            if (column == 5 || column == 15) {
                QApplication::beep();
                return true;
            }
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(grid_, &tab);
            return true;
        }
        if (key->key() == Qt::Key_Delete && grid_->currentRow() >= 0) {
            // A line is deleted unasked; its quantity leaves the total.
            const int row = grid_->currentRow();
            const QString old = grid_->item(row, 5) ? grid_->item(row, 5)->text() : QString();
            filling_ = true;
            grid_->removeRow(row);
            filling_ = false;
            total_->setText(moved_total(total_->text(), old, QString()));
            return true;
        }
        if ((column == 5 || column == 15) && !key->text().isEmpty() && key->text().at(0).isPrint()
            && !is_number_char(key->text().at(0), false)) {
            QApplication::beep();
            return true;
        }
    }
    return stock_panel::eventFilter(watched, event);
}

void document_panel::scratch_edit(int row, int column)
{
    if (filling_)
        return;
    QTableWidgetItem* quantity = grid_->item(row, 5);
    if (!quantity)
        return;
    filling_ = true;
    const QString typed = quantity->text();
    const double amount = cell_amount(typed);
    quantity->setText(amount == 0 ? QString() : QString::number(amount, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$"))));
    filling_ = false;
    if (column == 5) {
        total_->setText(moved_total(total_->text(), editing_, typed));
        editing_ = typed;
    }
}

// ---------------------------------------------------------------------------

request_panel::request_panel(viewer_window& window) : stock_panel(window, QStringLiteral("stock_request_panel"))
{
    std::vector<kit::shown_part> head{pair(QStringLiteral("شماره"), shown("mserial", "serial")),
                                      pair(QStringLiteral("تاريخ"), shown("MDATE", "date")),
                                      pair(QStringLiteral("شخص درخواست كننده"), shown("mname_person", "name_person", trimmed_value)),
                                      pair(QStringLiteral("واحد درخواست كننده"), shown("Mvahead", "vahead")),
                                      pair(QStringLiteral("تاييد کننده"), shown("mname_person_ok", "name_person_ok", trimmed_value)),
                                      pair(QStringLiteral("تاريخ تاييد"), shown("mtayid_date", "tayid_date"))};
    head.push_back(kit::row_part({kit::check_part(QStringLiteral("mbatel"), QStringLiteral("باطل شده"), QStringLiteral("batel")),
                                  kit::check_part(QStringLiteral("mtayid"), QStringLiteral("تاييد شد"), QStringLiteral("tayid")), kit::stretch_part()})
                       .at(2, 0, 6));
    head.push_back(kit::box_part(shown("mperson", "person", trimmed_value)).kept_hidden());
    head.push_back(kit::box_part(shown("mserial_pish", "serial_pish")).kept_hidden());
    const auto amount = [](const char* field, const char* caption) {
        return kit::shown_computed(QString::fromLatin1(field), QString::fromUtf8(caption),
                                   [f = QString::fromLatin1(field)](const kit::field_row& l) { return grid_amount(l.value(f)); });
    };
    kit::shown_grid lines{QStringLiteral("SSDBGrid1"),
                          {kit::shown_text(QStringLiteral("part"), QStringLiteral("كد كالا"), true),
                           kit::shown_text(QStringLiteral("part_name"), QStringLiteral("نام كالا"), true),
                           amount("quantity", "تعداد درخواست"), amount("quantity_ok", "تعداد تاييد شده"),
                           kit::shown_text(QStringLiteral("center"), QStringLiteral("مرکز"), true),
                           kit::shown_text(QStringLiteral("projeh"), QStringLiteral("پروژه"), true),
                           kit::shown_text(QStringLiteral("gharar"), QStringLiteral("قرارداد"), true),
                           kit::shown_text(QStringLiteral("description"), QStringLiteral("توضيحات"), true)}};
    lines.columns[approved_column].typed = true;
    takes_amounts(lines.columns[approved_column]);
    declare(kit::column_part({kit::cells_part(std::move(head), 3).two_columns(), kit::grid_part(std::move(lines)).shares(1),
                              kit::row_part({kit::stretch_part(), kit::label_part({}, QStringLiteral("جمع درخواست")),
                                             kit::label_part(QStringLiteral("sum_quantity"), QStringLiteral("0")),
                                             kit::label_part({}, QStringLiteral("جمع تاييد شده")),
                                             kit::label_part(QStringLiteral("sum_quantity_ok"), QStringLiteral("0"))})}));
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::AnyKeyPressed);
    grid_->horizontalHeader()->setStretchLastSection(true);
    total_ = label(QStringLiteral("sum_quantity"));
    total_ok_ = label(QStringLiteral("sum_quantity_ok"));
    build_tabs({remarks_tab(QStringLiteral("درخواست كننده"))}, window_.inner_tabs());
    attach_ = notes(QStringLiteral("mattach"));
    empty = {{{QStringLiteral("MDATE"), empty_date_text}, {QStringLiteral("mserial"), QStringLiteral("0")}},
             false,
             false,
             {},
             {QStringLiteral("MDATE"), QStringLiteral("mserial"), QStringLiteral("mtayid_date"), QStringLiteral("mtayid")}};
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
    std::vector<kit::field_row> out = window_.document().lines;
    for (int r = 0; r < int(out.size()) && r < grid_->rowCount(); ++r) {
        QTableWidgetItem* cell = grid_->item(r, approved_column);
        out[size_t(r)].insert(QStringLiteral("quantity_ok"), typed_amount(cell ? cell->text() : QString()));
    }
    return out;
}

// ---------------------------------------------------------------------------

card_panel::card_panel(viewer_window& window) : stock_panel(window, QStringLiteral("stock_card_panel"))
{
    // Each box under its caption at its row and column, the remarks across the last row.
    const std::tuple<int, int, const char*, kit::field_decl> entries[] = {
        {0, 0, "برگه توليد", shown("mtolid", "tolid")},
        {0, 1, "ميزان توليد", shown("mquantity", "quantity")},
        {0, 2, "پرت توليد", shown("mpert", "pert")},
        {1, 0, "تاريخ توليد", shown("MDATE", "date")},
        {1, 1, "نام محصول", shown("part_list", "part_name", trimmed_value)},
        {2, 0, "انبار محصول", shown("stock_list", "stock_name", trimmed_value)},
        {2, 1, "انبار پرت توليد", shown("stock_pert_list", "stock_pert_name", trimmed_value)},
        {3, 0, "مركز توليد", shown("center_list", "center_name", trimmed_value)},
        {3, 1, "پروژه", shown("projeh_list", "projeh_name", trimmed_value)},
        {4, 0, " قرارداد", shown("gharar_list", "gharar")},
        {4, 1, "تاريخ اعتبار", shown("mexpire_date", "expire_date")},
        {5, 0, "نام دستگاه", shown("machine_list", "machine_name", trimmed_value)},
        {5, 1, "سري ساخت", shown("mlot_number", "lot_number")},
        {6, 0, "توضيحات ", shown("mdescription", "description", trimmed_value)}};
    std::vector<kit::shown_part> cells;
    for (const auto& [r, c, caption, box] : entries) {
        cells.push_back(kit::label_part({}, QString::fromUtf8(caption)).at(r, c * 2));
        cells.push_back(kit::box_part(box).at(r, c * 2 + 1, r == 6 ? 5 : 1));
    }
    kit::shown_part note = kit::label_part(
        {}, QStringLiteral("در صورت نياز به محاسبه قيمت تمام شده بتفكيك پروژه بهنگام ورود اطلاعات بايد پروژه مشخص گردد"));
    note.wraps = true;
    declare(kit::column_part(
        {kit::row_part({final_mark(), kit::check_part(QStringLiteral("mcontrol_red"), QStringLiteral("كنترل شد"), QStringLiteral("control_red")),
                        kit::check_part(QStringLiteral("mcontrol_green"), QStringLiteral("كنترل شد"), QStringLiteral("control_green")), kit::stretch_part(),
                        kit::check_part(QStringLiteral("mbatel"), QStringLiteral("باطل شده"), QStringLiteral("batel"))}),
         kit::cells_part(std::move(cells)),
         kit::row_part({kit::label_part({}, QStringLiteral(" در جريان ساخت ")), kit::check_part(QStringLiteral("Check1"), QStringLiteral("اول دوره")),
                        kit::check_part(QStringLiteral("Check2"), QStringLiteral("پايان دوره")), kit::label_part({}, QStringLiteral("در صد")),
                        kit::box_part(kit::shown_field(QStringLiteral("Text1"), QString())), kit::stretch_part()}),
         note,
         kit::row_part({kit::notes_part(QStringLiteral("mattach"), QStringLiteral("attach"), trimmed_value).shares(2),
                        kit::cells_part({kit::label_part({}, QStringLiteral("قيمت تمام شده استاندارد")).at(0, 0),
                                         kit::box_part(shown("mstandard", "standard", card_cost)).at(0, 1),
                                         kit::label_part({}, QStringLiteral("قيمت تمام شده واقعي")).at(1, 0),
                                         kit::box_part(shown("mtamam", "tamam", card_cost)).at(1, 1)})
                            .shares(1)})
             .shares(1),
         kit::box_part(shown("mserial", "serial")).kept_hidden()}));
    // No document: the dates empty, every box but the percentage closed
    // with the marks and the remarks.
    empty = {{{QStringLiteral("MDATE"), empty_date_text}, {QStringLiteral("mexpire_date"), empty_date_text}},
             true,
             true,
             {QStringLiteral("Text1")},
             {QStringLiteral("mattach")}};
}

void card_panel::show_document()
{
    const viewer_document& doc = window_.document();
    const kit::field_row& h = doc.header;
    show_found(doc.found, h);
    if (doc.found) {
        const auto [first, last] = card_choice(h.value(QStringLiteral("choice")));
        check(QStringLiteral("Check1"))->setChecked(first);
        check(QStringLiteral("Check2"))->setChecked(last);
    }
    set_final(true, doc.found ? h.value(QStringLiteral("final")) : QVariant(0));
}

// ---------------------------------------------------------------------------

document_panel* document_panel_of(viewer_window& window)
{
    return window.findChild<document_panel*>(QStringLiteral("stock_document_panel"));
}

request_panel* request_panel_of(viewer_window& window)
{
    return window.findChild<request_panel*>(QStringLiteral("stock_request_panel"));
}

card_panel* card_panel_of(viewer_window& window)
{
    return window.findChild<card_panel*>(QStringLiteral("stock_card_panel"));
}

namespace {

// The receipt's trade document is a purchase invoice, a return a sales
// return; the issue's a sales invoice, a return a purchase return.
int by_return_mark(const kit::field_row& row)
{
    return row.value(QStringLiteral("no_kharid_forosh")).toLongLong() != 0 ? 1 : 0;
}

// The history tab second, under its own name.
void place_history(viewer_window& window)
{
    QTabWidget* inner = window.inner_tabs();
    const int at = inner->indexOf(window.history());
    if (at < 0)
        return;
    inner->setTabText(at, QStringLiteral("اطلاعات ثبت"));
    if (at != 1)
        inner->tabBar()->moveTab(at, 1);
}

viewer_descriptor document_viewer(const stock_family& f)
{
    viewer_descriptor d;
    d.form = f.form;
    d.caption = f.caption;
    d.kind = f.kind;
    d.key_name = QStringLiteral("serial");
    d.load = [no_sanad = f.no_sanad](connection& conn, short company, qint64 key) {
        return stock_document(conn, company, no_sanad, key);
    };
    d.settings = f.settings;
    d.marks_setup = QStringLiteral("stock_setup");
    d.missing_message = true;
    d.history_store = QStringLiteral("stock_sanad_save");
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
    d.show = place_history;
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
    request_approval a;
    a.table = QStringLiteral("stock_request");
    a.lines_table = QStringLiteral("stock_request_radif");
    a.round = rounding::half_away_from_zero;   // as "#########.##" rounds
    a.history_on_rejection = true;
    a.history_kind = 10;
    a.family_log = QStringLiteral("stock_carbar_control");
    d.approval = a;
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
    d.show = [](viewer_window& window) { window.inner_tabs()->hide(); };
    return d;
}

} // namespace kavon::viewers::stock
