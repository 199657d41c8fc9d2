#include "viewers/trade/trade_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "database/db_error.h"
#include "kit/child_screen.h"
#include "services/reports/number_format.h"
#include "viewers/frame/viewer_window.h"

namespace kavon::viewers::trade {

namespace {

const char* const addition_fields[] = {"amount", "name", "serial", "percent_add", "num_add", "no_add",
                                       "arzesh", "mabna", "mabna_takhfif", "takhfif"};

// The typing filter of the lines grid's number and discount columns.
class key_filter_delegate : public QStyledItemDelegate {
public:
    key_filter_delegate(const trade_layout& layout, QObject* parent) : QStyledItemDelegate(parent), layout_(layout) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        const QString field = QString::fromLatin1(layout_.columns[size_t(index.column())].field);
        // An approved quantity takes the keys of a quantity.
        editor->setProperty("trade_cell", int(field == QLatin1String("quantity_ok") ? line_cell::quantity
                                                                                    : cell_of_field(field)));
        editor->installEventFilter(const_cast<key_filter_delegate*>(this));
        return editor;
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            const auto cell = line_cell(watched->property("trade_cell").toInt());
            if (text.size() == 1 && text.at(0).isPrint() && !key_allowed(cell, text.at(0).unicode())) {
                QApplication::beep();
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    const trade_layout& layout_;
};

} // namespace

QString grid_cell(const grid_column& c, const kit::field_row& line)
{
    const QVariant v = line.value(QString::fromLatin1(c.field));
    if (c.blank_at_zero && cell_number(v).is_zero())
        return {};
    const QString format = QString::fromLatin1(c.format);
    const QString text = v.toString().trimmed();
    if (format.isEmpty() || text.isEmpty())
        return text;
    return format_value(QString(text).remove(u','), format);
}

line_cell cell_of_field(const QString& field)
{
    if (field == QLatin1String("quantity"))
        return line_cell::quantity;
    if (field == QLatin1String("carton"))
        return line_cell::carton;
    if (field == QLatin1String("fee"))
        return line_cell::fee;
    if (field == QLatin1String("amount"))
        return line_cell::amount;
    if (field == QLatin1String("takhfif_s"))
        return line_cell::takhfif_s;
    if (field == QLatin1String("takhfif"))
        return line_cell::takhfif;
    return line_cell::other;
}

trade_panel::trade_panel(viewer_window& window, const trade_layout& layout)
    : QWidget(nullptr), window_(window), layout_(layout)
{
    setObjectName(QStringLiteral("trade_panel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    auto* head = new QGridLayout;
    int at = 0;
    for (const header_box& b : layout_.header)
        place(head, at++, b, this);
    for (const QString& hidden : layout_.hidden_boxes)
        add_box(hidden, this, true);
    column->addLayout(head);
    auto* marks = new QHBoxLayout;
    for (const auto& [name, text] : layout_.marks)
        marks->addWidget(add_tick(QString::fromLatin1(name), QString::fromUtf8(text), this));
    final_ = kit::named_button(this, QStringLiteral("final"), QStringLiteral("قطعي نمودن"));
    final_->setCheckable(true);
    final_->setAttribute(Qt::WA_TransparentForMouseEvents);   // shows whether the document is final
    final_->setVisible(layout_.final_mark);
    marks->addWidget(final_);
    marks->addStretch(1);
    column->addLayout(marks);

    grid_ = new QTableWidget(0, int(layout_.columns.size()), this);
    grid_->setObjectName(QStringLiteral("SSDBGrid1"));
    QStringList captions;
    for (const grid_column& c : layout_.columns)
        captions << QString::fromUtf8(c.caption);
    grid_->setHorizontalHeaderLabels(captions);
    grid_->setItemDelegate(new key_filter_delegate(layout_, grid_));
    grid_->installEventFilter(this);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    column->addWidget(grid_, 1);
    connect(grid_, &QTableWidget::cellChanged, this, [this](int row, int col) {
        if (filling_ || !grid_->item(row, col))
            return;
        type_cell(row, col, grid_->item(row, col)->text());
    });
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row) { window_.set_current_line(row); });
    window_.set_lines_grid(grid_);
    window_.set_shown_lines(&lines_);

    auto* totals = new QHBoxLayout;
    for (const auto& [name, caption] : layout_.totals) {
        if (*caption)
            totals->addWidget(new QLabel(QString::fromUtf8(caption), this));
        totals->addWidget(add_label(QString::fromLatin1(name), QStringLiteral("0"), this));
    }
    totals->addStretch(1);
    column->addLayout(totals);

    QTabWidget* inner = window_.inner_tabs();
    for (const panel_page& p : layout_.pages) {
        auto* w = new QWidget;
        if (p.remarks || p.additions) {
            auto* box = new QVBoxLayout(w);
            if (p.remarks) {
                attach_ = new QPlainTextEdit(w);
                attach_->setObjectName(QStringLiteral("mattach"));
                attach_->setReadOnly(true);
                box->addWidget(attach_);
            } else {
                additions_ = new QTableWidget(0, int(std::size(addition_fields)), w);
                additions_->setObjectName(QStringLiteral("SSDBGrid3"));
                QStringList add_captions{QStringLiteral("مبلغ"), QStringLiteral("نام "), QStringLiteral("سريال")};
                for (size_t i = 3; i < std::size(addition_fields); ++i)
                    add_captions << QString::fromLatin1(addition_fields[i]);
                additions_->setHorizontalHeaderLabels(add_captions);
                for (int c = 3; c < int(std::size(addition_fields)); ++c)
                    additions_->setColumnHidden(c, true);
                additions_->setEditTriggers(QAbstractItemView::NoEditTriggers);
                additions_->installEventFilter(this);
                box->addWidget(additions_);
            }
        } else {
            auto* g = new QGridLayout(w);
            int n = 0;
            for (const header_box& b : p.boxes)
                place(g, n++, b, w);
            int c = 0;
            const int row = (n + 2) / 3 + 1;
            for (const auto& [name, text] : p.ticks)
                g->addWidget(add_tick(QString::fromLatin1(name), QString::fromUtf8(text), w), row, c++);
            for (const QString& f : p.flags)
                if (QCheckBox* box = window_.flag_box(f))
                    g->addWidget(box, row, c++);
            g->setRowStretch(row + 1, 1);
        }
        inner->addTab(w, p.title);
    }
    for (QCheckBox* c : ticks_)
        c->setAttribute(Qt::WA_TransparentForMouseEvents);   // shown, never changed here
}

void trade_panel::place(QGridLayout* grid, int at, const header_box& b, QWidget* parent)
{
    QLabel* l = new QLabel(QString::fromUtf8(b.caption), parent);
    if (*b.caption_name) {
        l->setObjectName(QString::fromLatin1(b.caption_name));
        labels_.push_back(l);
    }
    grid->addWidget(l, at / 3, (at % 3) * 3);
    QLineEdit* box = add_box(QString::fromLatin1(b.name), parent);
    if (*b.list) {
        box->setPlaceholderText(QString::fromUtf8(b.list));
        box->setToolTip(box->placeholderText());
    }
    grid->addWidget(box, at / 3, (at % 3) * 3 + 1);
    if (*b.link)
        if (QPushButton* button = window_.link_button(QString::fromLatin1(b.link)))
            grid->addWidget(button, at / 3, (at % 3) * 3 + 2);
}

QLineEdit* trade_panel::add_box(const QString& name, QWidget* parent, bool hidden)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    b->setReadOnly(true);
    if (hidden)
        b->hide();
    boxes_.push_back(b);
    return b;
}

QLabel* trade_panel::add_label(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    labels_.push_back(l);
    return l;
}

QCheckBox* trade_panel::add_tick(const QString& name, const QString& text, QWidget* parent)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    ticks_.push_back(c);
    return c;
}

QLineEdit* trade_panel::box(const QString& name) const
{
    for (QLineEdit* b : boxes_)
        if (b->objectName() == name)
            return b;
    return nullptr;
}

QLabel* trade_panel::label(const QString& name) const
{
    for (QLabel* l : labels_)
        if (l->objectName() == name)
            return l;
    return nullptr;
}

QCheckBox* trade_panel::tick(const QString& name) const
{
    for (QCheckBox* c : ticks_)
        if (c->objectName() == name)
            return c;
    return nullptr;
}

int trade_panel::column_of(const QString& field) const
{
    for (int c = 0; c < int(layout_.columns.size()); ++c)
        if (QString::fromLatin1(layout_.columns[size_t(c)].field) == field)
            return c;
    return -1;
}

void trade_panel::show_document()
{
    const viewer_document& doc = window_.document();
    display_ = layout_.display ? layout_.display(window_.rules(), doc) : trade_display{};
    for (const auto& [name, text] : display_.captions) {
        if (QLabel* l = label(name))
            l->setText(text);
        else if (QCheckBox* c = tick(name))
            c->setText(text);
    }
    std::map<QString, QString> texts;
    std::map<QString, bool> ticked;
    if (layout_.fill)
        layout_.fill(doc, texts, ticked);
    for (QLineEdit* b : boxes_) {
        const auto it = texts.find(b->objectName());
        b->setText(it == texts.end() ? QString() : it->second);
    }
    if (attach_)
        attach_->setPlainText(doc.found ? doc.header.value(QStringLiteral("attach")).toString().trimmed() : QString());
    for (QCheckBox* c : ticks_) {
        const auto it = ticked.find(c->objectName());
        c->setChecked(doc.found && it != ticked.end() && it->second);
    }
    for (const char* name : {"mcontrol_green", "mcontrol_red"})
        if (QCheckBox* c = tick(QString::fromLatin1(name)))
            c->setEnabled(doc.found);
    final_->setChecked(doc.found && doc.header.value(QStringLiteral("final")).toString().trimmed() != QLatin1String("0"));

    lines_.clear();
    for (kit::field_row line : doc.lines) {
        if (layout_.shown_line)
            layout_.shown_line(line);
        line.insert(QStringLiteral("quantity_first"), line.value(QStringLiteral("quantity")).toString().trimmed());
        line.insert(QStringLiteral("dish_serial_first"), line.value(QStringLiteral("dish_serial")).toString().trimmed());
        line.insert(QStringLiteral("part_first"), line.value(QStringLiteral("part")).toString().trimmed());
        line.insert(QStringLiteral("sample1"), QString());
        line.insert(QStringLiteral("sample2"), QString());
        lines_.push_back(line);
    }
    const auto it = doc.rows.find(QStringLiteral("additions"));
    additions_rows_ = it == doc.rows.end() ? std::vector<kit::field_row>{} : it->second;
    try {
        if (layout_.recalc == recalc_kind::purchase) {
            definitions_ = read_addition_definitions(window_.rules().conn(), window_.rules().actor().company);
            facts_ = read_item_facts(window_.rules().conn(), window_.rules().actor().company, lines_);
        }
    } catch (const db_error& e) {
        report_db_error(e);
    }

    for (int c = 0; c < int(layout_.columns.size()); ++c) {
        const QString field = QString::fromLatin1(layout_.columns[size_t(c)].field);
        grid_->setColumnHidden(c, display_.hidden.contains(field));
        const auto w = display_.widths.find(field);
        if (w != display_.widths.end())
            grid_->setColumnWidth(c, w->second);
        const auto cap = display_.column_captions.find(field);
        if (cap != display_.column_captions.end() && !cap->second.isEmpty())
            grid_->horizontalHeaderItem(c)->setText(cap->second);
    }
    recalculate();
}

void trade_panel::fill_line(int row)
{
    const kit::field_row& line = lines_[size_t(row)];
    for (int c = 0; c < int(layout_.columns.size()); ++c) {
        const grid_column& col = layout_.columns[size_t(c)];
        auto* item = new QTableWidgetItem(grid_cell(col, line));
        const QString field = QString::fromLatin1(col.field);
        if (!layout_.editable.contains(field) || display_.locked.contains(field))
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        grid_->setItem(row, c, item);
    }
}

void trade_panel::fill_lines()
{
    filling_ = true;
    const int current = grid_->currentRow();
    grid_->setRowCount(int(lines_.size()));
    for (int r = 0; r < int(lines_.size()); ++r)
        fill_line(r);
    if (current >= 0 && current < grid_->rowCount())
        grid_->setCurrentCell(current, grid_->currentColumn());
    filling_ = false;
}

void trade_panel::fill_additions()
{
    if (!additions_)
        return;
    additions_->setRowCount(int(additions_rows_.size()));
    for (int r = 0; r < int(additions_rows_.size()); ++r)
        for (int c = 0; c < int(std::size(addition_fields)); ++c) {
            const QVariant v = additions_rows_[size_t(r)].value(QString::fromLatin1(addition_fields[c]));
            additions_->setItem(r, c, new QTableWidgetItem(c == 0 ? format_value(v, QStringLiteral("###,###,###"))
                                                                  : v.toString().trimmed()));
        }
}

void trade_panel::show_totals()
{
    const auto set = [this](const char* name, const QString& text, std::optional<bool> red = std::nullopt) {
        QLabel* l = label(QString::fromLatin1(name));
        if (!l)
            return;
        l->setText(text);
        if (red)
            l->setStyleSheet(*red ? QStringLiteral("color: rgb(255, 0, 0)") : QStringLiteral("color: rgb(0, 0, 255)"));
    };
    set("sum_quantity", totals_.quantity);
    set("sum_quantity_ok", totals_.approved);
    set("sum_amount", totals_.amount);
    set("sum_takhfif", totals_.takhfif);
    set("sum_takhfif_s", totals_.takhfif_s);
    set("sum_sayer", totals_.sayer, totals_.sayer_red);
    set("sum_arzesh", totals_.tax);
    set("sum_amount_f", totals_.final_amount, totals_.final_red);
    set("sum_final", totals_.final_amount,
        totals_.coloured || layout_.variant == sales_variant::customer_request ? std::optional<bool>(totals_.final_red)
                                                                               : std::nullopt);
}

sales_header trade_panel::header_of() const
{
    const auto text = [this](const char* name) {
        QLineEdit* b = box(QString::fromLatin1(name));
        return b ? b->text() : QString();
    };
    return {text("mperson_code_sale"), text("mperson_code"), text("MDATE")};
}

void trade_panel::recalculate()
{
    try {
        if (layout_.recalc == recalc_kind::quantities)
            totals_ = quantity_totals(lines_);
        else if (layout_.recalc == recalc_kind::purchase)
            totals_ = purchase_recalc(facts_, lines_, additions_rows_, definitions_);
        else
            totals_ = sales_recalc(window_.rules().conn(), window_.rules().actor().company, layout_.variant, header_of(),
                                   lines_, additions_rows_);
    } catch (const db_error& e) {
        report_db_error(e);
    }
    fill_lines();
    fill_additions();
    show_totals();
}

void trade_panel::type_cell(int row, int column, const QString& text)
{
    if (row < 0 || row >= int(lines_.size()) || column < 0 || column >= int(layout_.columns.size()))
        return;
    kit::field_row& line = lines_[size_t(row)];
    const QString field = QString::fromLatin1(layout_.columns[size_t(column)].field);
    line.insert(field, text);
    if (layout_.recalc == recalc_kind::quantities) {
        // An approved quantity is kept as typed; the totals follow.
        totals_ = quantity_totals(lines_);
        show_totals();
        return;
    }
    line_edit_context c;
    c.company = window_.rules().actor().company;
    c.header = header_of();
    c.locked_fee = display_.locked.contains(QStringLiteral("fee"));
    c.look_up_price = layout_.look_up_price;
    try {
        edit_line(window_.rules().conn(), c, line, cell_of_field(field));
    } catch (const db_error& e) {
        report_db_error(e);
    }
    filling_ = true;
    fill_line(row);
    filling_ = false;
}

bool trade_panel::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == grid_ || watched == additions_) && event->type() == QEvent::FocusOut) {
        // The focus left the grid itself, not for its own cell editor; the
        // customer request recalculates on its lines alone.
        QWidget* now = QApplication::focusWidget();
        auto* grid = static_cast<QWidget*>(watched);
        if (!now || (now != grid && !grid->isAncestorOf(now)))
            recalculate();
    }
    return QWidget::eventFilter(watched, event);
}

trade_panel* trade_panel_of(viewer_window& window)
{
    return window.findChild<trade_panel*>(QStringLiteral("trade_panel"));
}

} // namespace kavon::viewers::trade
