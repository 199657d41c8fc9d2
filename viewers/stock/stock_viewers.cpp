#include "viewers/stock/stock_viewers.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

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

QString trimmed(const kit::field_row& row, const char* column) { return text_of(row, column).trimmed(); }

bool ticked(const kit::field_row& row, const char* column)
{
    return row.value(QString::fromLatin1(column)).toInt() == 1;
}

// The remarks `mattach`, right to left, read only.
QPlainTextEdit* remarks_box(QWidget* parent)
{
    QPlainTextEdit* box = kit::note_box(parent, QStringLiteral("mattach"), 0);
    box->setReadOnly(true);
    return box;
}

// A cell editor that takes amounts only (digits, one point, grouping marks).
class amount_delegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* edit = new QLineEdit(parent);
        attach_number_filter(edit);
        return edit;
    }
};

} // namespace

// ---------------------------------------------------------------------------

QPushButton* stock_panel::add_final()
{
    final_ = kit::named_button(this, QStringLiteral("final"), QStringLiteral("قطعي نمودن"));
    final_->setCheckable(true);
    final_->setAttribute(Qt::WA_TransparentForMouseEvents);   // a picture only
    final_->setFocusPolicy(Qt::NoFocus);
    return final_;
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
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* head = new QGridLayout;
    const auto pair = [&](int row, int at, const QString& caption, const char* name, QWidget* after = nullptr,
                          const QString& label_name = {}) {
        head->addWidget(add_label(caption, label_name), row, at * 3);
        head->addWidget(add_box(QString::fromLatin1(name)), row, at * 3 + 1);
        if (after)
            head->addWidget(after, row, at * 3 + 2);
    };
    pair(0, 0, family.serial_caption, "mserial");
    pair(0, 1, QStringLiteral("تاريخ سند"), "MDATE");
    pair(0, 2, QStringLiteral("انبار كالا"), "stock_list");
    pair(0, 3, QStringLiteral("ماهيت"), "min_out");
    pair(1, 0, QString(), "person_list", nullptr, QStringLiteral("Label_person"));
    pair(1, 1, QStringLiteral("ايستگاه"), "mstation");
    pair(1, 2, QStringLiteral("شماره برگه"), "mbarg");
    pair(1, 3, QStringLiteral("سند عطف"), "mataf", window.link_button(QStringLiteral("SSCommand8")));
    pair(2, 0, QStringLiteral("کارت توليد"), "mtolid", window.link_button(QStringLiteral("SSCommand4")));
    pair(2, 1, QString(), "mkharid_forosh", window.link_button(QStringLiteral("SSCommand1")),
         QStringLiteral("Label_kharid_forosh"));
    auto* marks = new QHBoxLayout;
    marks->addWidget(add_check(QStringLiteral("MASLAH"), QStringLiteral("اصلاحي")));
    marks->addWidget(add_check(QStringLiteral("mbatel"), QStringLiteral("باطل شده")));
    marks->addWidget(add_check(QStringLiteral("mcontrol_green"), QString()));
    marks->addWidget(add_check(QStringLiteral("mcontrol_red"), QString()));
    marks->addWidget(add_final());
    marks->addStretch(1);
    head->addLayout(marks, 2, 6, 1, 6);
    for (const char* hidden : {"mno_kharid_forosh", "mperson_code", "mno_person", "mstock_code"})
        add_box(QString::fromLatin1(hidden))->hide();
    for (QPushButton* b : {window.link_button(QStringLiteral("SSCommand8")), window.link_button(QStringLiteral("SSCommand4")),
                           window.link_button(QStringLiteral("SSCommand1"))})
        if (b)
            b->setMaximumWidth(36);
    column->addLayout(head);

    const QStringList columns = line_columns(family);
    grid_ = new QTableWidget(0, int(columns.size()), this);
    grid_->setObjectName(QStringLiteral("SSDBGrid1"));
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->setDefaultSectionSize(22);
    if (family.scratch_grid) {
        grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                               | QAbstractItemView::AnyKeyPressed);
        grid_->setItemDelegateForColumn(5, new amount_delegate(grid_));
        grid_->setItemDelegateForColumn(15, new amount_delegate(grid_));
        grid_->installEventFilter(this);
        connect(grid_, &QTableWidget::cellChanged, this, &document_panel::scratch_edit);
        connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int col) {
            editing_ = row >= 0 && col == 5 && grid_->item(row, 5) ? grid_->item(row, 5)->text() : QString();
        });
    } else {
        grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    column->addWidget(grid_, 1);
    window_.set_lines_grid(grid_);
    auto* sum = new QHBoxLayout;
    sum->addStretch(1);
    sum->addWidget(add_label(QStringLiteral("جمع")));
    total_ = add_label(QStringLiteral("0"), QStringLiteral("sum_quantity"));
    total_->setMinimumWidth(90);
    sum->addWidget(total_);
    column->addLayout(sum);

    // The remarks and the delivery fields on the viewer's own inner tabs.
    QTabWidget* inner = window_.inner_tabs();
    auto* remarks = new QWidget;
    auto* r = new QVBoxLayout(remarks);
    attach_ = remarks_box(remarks);
    r->addWidget(attach_);
    inner->addTab(remarks, QStringLiteral("ملاحظات"));
    for (int page = 0; page < 2; ++page) {
        auto* w = new QWidget;
        auto* g = new QGridLayout(w);
        for (int i = 0; i < 4; ++i) {
            const int n = page * 4 + i;
            g->addWidget(add_label(QString(), QStringLiteral("mtakmil%1").arg(n + 1)), i / 2, (i % 2) * 2);
            auto* b = add_box(QString::fromLatin1(delivery_fields[n].first));
            b->setParent(w);
            g->addWidget(b, i / 2, (i % 2) * 2 + 1);
        }
        g->setRowStretch(2, 1);
        inner->addTab(w, page == 0 ? QStringLiteral("تكميلي 1") : QStringLiteral("تكميلي 2"));
    }
}

void document_panel::show_document()
{
    const viewer_document& doc = window_.document();
    const store::declared_row setup = window_.rules().settings(QStringLiteral("stock_setup"));
    for (int n = 1; n <= 8; ++n)
        label(QStringLiteral("mtakmil%1").arg(n))->setText(setup.text(QStringLiteral("takmil%1").arg(n)));
    check(QStringLiteral("mcontrol_green"))->setText(setup.text(QStringLiteral("title_green")).trimmed());
    check(QStringLiteral("mcontrol_red"))->setText(setup.text(QStringLiteral("title_red")).trimmed());

    const kit::field_row& h = doc.header;
    if (doc.found) {
        fill(h, {{"mserial", "serial"},
                 {"MDATE", "date"},
                 {"stock_list", "stock_name", trimmed_value},
                 {"mstock_code", "stock"},
                 {"min_out", "in_out", trimmed_value},
                 {"person_list", "person_name", trimmed_value},
                 {"mperson_code", "person"},
                 {"mno_person", "no_person"},
                 {"mstation", "station", trimmed_value},
                 {"mbarg", "barg", number_or_empty},
                 {"mataf", "ataf", number_or_empty},
                 {"mtolid", "tolid", number_or_empty},
                 {"mkharid_forosh", "kharid_forosh", number_or_empty},
                 {"mno_kharid_forosh", "no_kharid_forosh"}});
        for (const auto& [name, column] : delivery_fields)
            set(name, text_of(h, column));
        check(QStringLiteral("MASLAH"))->setChecked(ticked(h, "aslah"));
        check(QStringLiteral("mbatel"))->setChecked(ticked(h, "batel"));
        check(QStringLiteral("mcontrol_green"))->setChecked(ticked(h, "control_green"));
        check(QStringLiteral("mcontrol_red"))->setChecked(ticked(h, "control_red"));
        attach_->setPlainText(family_.trim_remarks ? trimmed(h, "attach") : text_of(h, "attach"));
    } else {
        for (QLineEdit* b : boxes_)
            b->clear();
        set("mserial", QStringLiteral("0"));
        set("MDATE", empty_date_text);
        set("mdate_distribute", empty_date_text);
        for (const char* zero : {"mperson_code", "mno_person", "mstock_code", "mno_kharid_forosh"})
            set(zero, QStringLiteral("0"));
        for (QCheckBox* c : checks_)
            c->setChecked(false);
        attach_->clear();
    }
    for (const char* name : {"mserial", "MDATE", "mnum_distribute", "mdate_distribute", "mcar_driver", "mname_driver",
                             "mnum_gomrok", "mnum_barnameh", "mname_barnameh", "mno_car"})
        box(QString::fromLatin1(name))->setEnabled(doc.found);
    if (family_.trim_remarks) {
        box(QStringLiteral("mstation"))->setEnabled(doc.found);
        box(QStringLiteral("min_out"))->setEnabled(doc.found);
    }
    for (QCheckBox* c : checks_)
        c->setEnabled(doc.found);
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
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* head = new QGridLayout;
    const auto pair = [&](int row, int at, const char* caption, const char* name) {
        head->addWidget(add_label(QString::fromUtf8(caption)), row, at * 2);
        head->addWidget(add_box(QString::fromLatin1(name)), row, at * 2 + 1);
    };
    pair(0, 0, "شماره", "mserial");
    pair(0, 1, "تاريخ", "MDATE");
    pair(0, 2, "شخص درخواست كننده", "mname_person");
    pair(1, 0, "واحد درخواست كننده", "Mvahead");
    pair(1, 1, "تاييد کننده", "mname_person_ok");
    pair(1, 2, "تاريخ تاييد", "mtayid_date");
    auto* marks = new QHBoxLayout;
    marks->addWidget(add_check(QStringLiteral("mbatel"), QStringLiteral("باطل شده")));
    marks->addWidget(add_check(QStringLiteral("mtayid"), QStringLiteral("تاييد شد")));
    marks->addStretch(1);
    head->addLayout(marks, 2, 0, 1, 6);
    for (const char* hidden : {"mperson", "mserial_pish"})
        add_box(QString::fromLatin1(hidden))->hide();
    column->addLayout(head);

    grid_ = new QTableWidget(0, 8, this);
    grid_->setObjectName(QStringLiteral("SSDBGrid1"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("كد كالا"), QStringLiteral("نام كالا"), QStringLiteral("تعداد درخواست"),
                                      QStringLiteral("تعداد تاييد شده"), QStringLiteral("مرکز"), QStringLiteral("پروژه"),
                                      QStringLiteral("قرارداد"), QStringLiteral("توضيحات")});
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::AnyKeyPressed);
    grid_->setItemDelegateForColumn(approved_column, new amount_delegate(grid_));
    grid_->verticalHeader()->setDefaultSectionSize(22);
    grid_->horizontalHeader()->setStretchLastSection(true);
    column->addWidget(grid_, 1);
    window_.set_lines_grid(grid_);
    auto* sums = new QHBoxLayout;
    sums->addStretch(1);
    sums->addWidget(add_label(QStringLiteral("جمع درخواست")));
    total_ = add_label(QStringLiteral("0"), QStringLiteral("sum_quantity"));
    sums->addWidget(total_);
    sums->addWidget(add_label(QStringLiteral("جمع تاييد شده")));
    total_ok_ = add_label(QStringLiteral("0"), QStringLiteral("sum_quantity_ok"));
    sums->addWidget(total_ok_);
    column->addLayout(sums);

    auto* requester = new QWidget;
    auto* r = new QVBoxLayout(requester);
    attach_ = remarks_box(requester);
    r->addWidget(attach_);
    window_.inner_tabs()->insertTab(0, requester, QStringLiteral("درخواست كننده"));
}

void request_panel::show_document()
{
    const viewer_document& doc = window_.document();
    const kit::field_row& h = doc.header;
    if (doc.found) {
        fill(h, {{"mserial", "serial"},
                 {"MDATE", "date"},
                 {"mperson", "person", trimmed_value},
                 {"mserial_pish", "serial_pish"},
                 {"mname_person", "name_person", trimmed_value},
                 {"mname_person_ok", "name_person_ok", trimmed_value},
                 {"mtayid_date", "tayid_date"},
                 {"Mvahead", "vahead"}});
        check(QStringLiteral("mtayid"))->setChecked(ticked(h, "tayid"));
        check(QStringLiteral("mbatel"))->setChecked(ticked(h, "batel"));
        attach_->setPlainText(trimmed(h, "attach"));
    } else {
        for (QLineEdit* b : boxes_)
            b->clear();
        set("MDATE", empty_date_text);
        set("mserial", QStringLiteral("0"));
        for (QCheckBox* c : checks_)
            c->setChecked(false);
        attach_->clear();
    }
    for (const char* name : {"MDATE", "mserial", "mtayid_date"})
        box(QString::fromLatin1(name))->setEnabled(doc.found);
    check(QStringLiteral("mtayid"))->setEnabled(doc.found);

    grid_->setRowCount(0);
    grid_->setRowCount(int(doc.lines.size()));
    for (int r = 0; r < int(doc.lines.size()); ++r) {
        const kit::field_row& l = doc.lines[size_t(r)];
        const QStringList cells = {trimmed(l, "part"),   trimmed(l, "part_name"),
                                   grid_amount(l.value(QStringLiteral("quantity"))),
                                   grid_amount(l.value(QStringLiteral("quantity_ok"))),
                                   trimmed(l, "center"), trimmed(l, "projeh"),
                                   trimmed(l, "gharar"), trimmed(l, "description")};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c != approved_column)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grid_->setItem(r, c, item);
        }
    }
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
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    top->addWidget(add_final());
    top->addWidget(add_check(QStringLiteral("mcontrol_red"), QStringLiteral("كنترل شد")));
    top->addWidget(add_check(QStringLiteral("mcontrol_green"), QStringLiteral("كنترل شد")));
    top->addStretch(1);
    top->addWidget(add_check(QStringLiteral("mbatel"), QStringLiteral("باطل شده")));
    column->addLayout(top);
    auto* g = new QGridLayout;
    const std::pair<const char*, const char*> rows[][3] = {
        {{"mtolid", "برگه توليد"}, {"mquantity", "ميزان توليد"}, {"mpert", "پرت توليد"}},
        {{"MDATE", "تاريخ توليد"}, {"part_list", "نام محصول"}, {nullptr, nullptr}},
        {{"stock_list", "انبار محصول"}, {"stock_pert_list", "انبار پرت توليد"}, {nullptr, nullptr}},
        {{"center_list", "مركز توليد"}, {"projeh_list", "پروژه"}, {nullptr, nullptr}},
        {{"gharar_list", " قرارداد"}, {"mexpire_date", "تاريخ اعتبار"}, {nullptr, nullptr}},
        {{"machine_list", "نام دستگاه"}, {"mlot_number", "سري ساخت"}, {nullptr, nullptr}},
        {{"mdescription", "توضيحات "}, {nullptr, nullptr}, {nullptr, nullptr}}};
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 3; ++c)
            if (rows[r][c].first) {
                g->addWidget(add_label(QString::fromUtf8(rows[r][c].second)), r, c * 2);
                g->addWidget(add_box(QString::fromLatin1(rows[r][c].first)), r, c * 2 + 1, 1, r == 6 ? 5 : 1);
            }
    column->addLayout(g);
    auto* progress = new QHBoxLayout;
    progress->addWidget(add_label(QStringLiteral(" در جريان ساخت ")));
    progress->addWidget(add_check(QStringLiteral("Check1"), QStringLiteral("اول دوره")));
    progress->addWidget(add_check(QStringLiteral("Check2"), QStringLiteral("پايان دوره")));
    progress->addWidget(add_label(QStringLiteral("در صد")));
    progress->addWidget(add_box(QStringLiteral("Text1")));
    progress->addStretch(1);
    column->addLayout(progress);
    auto* note = add_label(QStringLiteral("در صورت نياز به محاسبه قيمت تمام شده بتفكيك پروژه بهنگام ورود اطلاعات بايد پروژه مشخص گردد"));
    note->setWordWrap(true);
    column->addWidget(note);
    auto* bottom = new QHBoxLayout;
    attach_ = remarks_box(this);
    bottom->addWidget(attach_, 2);
    auto* costs = new QGridLayout;
    costs->addWidget(add_label(QStringLiteral("قيمت تمام شده استاندارد")), 0, 0);
    costs->addWidget(add_box(QStringLiteral("mstandard")), 0, 1);
    costs->addWidget(add_label(QStringLiteral("قيمت تمام شده واقعي")), 1, 0);
    costs->addWidget(add_box(QStringLiteral("mtamam")), 1, 1);
    bottom->addLayout(costs, 1);
    column->addLayout(bottom, 1);
    add_box(QStringLiteral("mserial"))->hide();
}

void card_panel::show_document()
{
    const viewer_document& doc = window_.document();
    const kit::field_row& h = doc.header;
    for (QLineEdit* b : boxes_)
        b->clear();
    for (QCheckBox* c : checks_)
        c->setChecked(false);
    attach_->clear();
    if (doc.found) {
        fill(h, {{"mserial", "serial"},
                 {"mtolid", "tolid"},
                 {"MDATE", "date"},
                 {"mquantity", "quantity"},
                 {"mpert", "pert"},
                 {"mexpire_date", "expire_date"},
                 {"mlot_number", "lot_number"},
                 {"gharar_list", "gharar"},
                 {"mdescription", "description", trimmed_value},
                 {"part_list", "part_name", trimmed_value},
                 {"stock_list", "stock_name", trimmed_value},
                 {"stock_pert_list", "stock_pert_name", trimmed_value},
                 {"center_list", "center_name", trimmed_value},
                 {"projeh_list", "projeh_name", trimmed_value},
                 {"machine_list", "machine_name", trimmed_value}});
        set("mtamam", card_cost(h.value(QStringLiteral("tamam"))));
        set("mstandard", card_cost(h.value(QStringLiteral("standard"))));
        attach_->setPlainText(trimmed(h, "attach"));
        check(QStringLiteral("mcontrol_green"))->setChecked(ticked(h, "control_green"));
        check(QStringLiteral("mcontrol_red"))->setChecked(ticked(h, "control_red"));
        check(QStringLiteral("mbatel"))->setChecked(ticked(h, "batel"));
        const auto [first, last] = card_choice(h.value(QStringLiteral("choice")));
        check(QStringLiteral("Check1"))->setChecked(first);
        check(QStringLiteral("Check2"))->setChecked(last);
    } else {
        set("MDATE", empty_date_text);
        set("mexpire_date", empty_date_text);
    }
    for (QLineEdit* b : boxes_)
        b->setEnabled(doc.found || b->objectName() == QLatin1String("Text1"));
    for (QCheckBox* c : checks_)
        c->setEnabled(doc.found);
    attach_->setEnabled(doc.found);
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
    d.parts = [&f](viewer_window& window, QVBoxLayout* area) { area->addWidget(new document_panel(window, f), 3); };
    d.show = [](viewer_window& window) {
        if (document_panel* p = document_panel_of(window))
            p->show_document();
        place_history(window);
    };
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
    a.line_columns = {QStringLiteral("quantity"), QStringLiteral("quantity_ok"), QStringLiteral("center"),
                      QStringLiteral("projeh"), QStringLiteral("gharar"), QStringLiteral("description")};
    a.amounts = {QStringLiteral("quantity"), QStringLiteral("quantity_ok")};
    a.round = rounding::half_away_from_zero;   // as "#########.##" rounds
    a.history_on_rejection = true;
    a.history_kind = 10;
    a.family_log = QStringLiteral("stock_carbar_control");
    d.approval = a;
    d.shown_lines = [](viewer_window& window) {
        request_panel* p = request_panel_of(window);
        return p ? p->shown_lines() : window.document().lines;
    };
    d.parts = [](viewer_window& window, QVBoxLayout* area) { area->addWidget(new request_panel(window), 3); };
    d.show = [](viewer_window& window) {
        if (request_panel* p = request_panel_of(window))
            p->show_document();
        window.inner_tabs()->setCurrentIndex(0);
    };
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
    d.parts = [](viewer_window& window, QVBoxLayout* area) { area->addWidget(new card_panel(window), 3); };
    d.show = [](viewer_window& window) {
        if (card_panel* p = card_panel_of(window))
            p->show_document();
        window.inner_tabs()->hide();
    };
    return d;
}

} // namespace kavon::viewers::stock
