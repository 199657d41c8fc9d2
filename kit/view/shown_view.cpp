#include "kit/view/shown_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "kit/grid/value_list.h"
#include "kit/widgets/boxes.h"
#include "services/reports/number_format.h"

namespace kavon::kit {

namespace {

// A typed cell's editor with its column's filter.
class filtered_cell_delegate : public QStyledItemDelegate {
public:
    filtered_cell_delegate(std::function<void(QLineEdit*)> filter, QObject* parent)
        : QStyledItemDelegate(parent), filter_(std::move(filter))
    {
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* edit = new QLineEdit(parent);
        filter_(edit);
        return edit;
    }

private:
    std::function<void(QLineEdit*)> filter_;
};

shown_part part_of(shown_part::kind what, QString name = {}, QString caption = {})
{
    shown_part p;
    p.what = what;
    p.name = std::move(name);
    p.caption = std::move(caption);
    return p;
}

// A widget that shows a state, never changed by the user.
void shown_only(QWidget* w)
{
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    w->setFocusPolicy(Qt::NoFocus);
}

template <typename T>
T* named(const std::vector<T*>& widgets, const QString& name)
{
    for (T* w : widgets)
        if (w->objectName() == name)
            return w;
    return nullptr;
}

// The number a cell starts with (blanks, a sign, digits with their
// grouping marks and one point) is 0, or the cell starts with none.
bool is_zero(const QVariant& v)
{
    const QString t = v.toString().trimmed();
    int i = t.startsWith(u'-') || t.startsWith(u'+') ? 1 : 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c >= u'1' && c <= u'9')
            return false;
        if (c == u'0' || (c == u',' && !point))
            continue;
        if (c == u'.' && !point)
            point = true;
        else
            break;
    }
    return true;
}

} // namespace

shown_part boxes_part(int per_row, std::vector<field_decl> fields, std::vector<shown_part> below)
{
    shown_part p = part_of(shown_part::kind::boxes);
    p.per_row = per_row;
    p.fields = std::move(fields);
    p.parts = std::move(below);
    return p;
}

shown_part grid_part(shown_grid grid)
{
    shown_part p = part_of(shown_part::kind::grid, grid.name);
    p.grid = std::move(grid);
    return p;
}

shown_part row_part(std::vector<shown_part> parts)
{
    shown_part p = part_of(shown_part::kind::row);
    p.parts = std::move(parts);
    return p;
}

shown_part column_part(std::vector<shown_part> parts)
{
    shown_part p = part_of(shown_part::kind::column);
    p.parts = std::move(parts);
    return p;
}

shown_part tabs_part(QString name, std::vector<shown_part> tabs)
{
    shown_part p = part_of(shown_part::kind::tabs, std::move(name));
    p.parts = std::move(tabs);
    return p;
}

shown_part button_part(QString name, QString caption, QString tip)
{
    shown_part p = part_of(shown_part::kind::button, std::move(name), std::move(caption));
    p.tip = std::move(tip);
    return p;
}

shown_part check_part(QString name, QString caption, QString column)
{
    shown_part p = part_of(shown_part::kind::check, name, std::move(caption));
    if (!column.isEmpty())
        p.fields.push_back(shown_field(std::move(name), {}, std::move(column)));
    return p;
}

shown_part mark_part(QString name, QString caption, QString column)
{
    shown_part p = check_part(std::move(name), std::move(caption), std::move(column));
    p.what = shown_part::kind::mark;
    return p;
}

shown_part choice_part(QString name, QStringList values)
{
    shown_part p = part_of(shown_part::kind::choice, std::move(name), {});
    p.values = std::move(values);
    return p;
}

shown_part label_part(QString name, QString text)
{
    return part_of(shown_part::kind::label, std::move(name), std::move(text));
}

shown_part placed_part(QString name) { return part_of(shown_part::kind::place, std::move(name)); }

shown_part stretch_part() { return part_of(shown_part::kind::stretch); }

shown_part box_part(field_decl field)
{
    shown_part p = part_of(shown_part::kind::box, field.box);
    p.fields.push_back(std::move(field));
    return p;
}

shown_part notes_part(QString name, QString column, std::function<QString(const QVariant& value)> how)
{
    shown_part p = part_of(shown_part::kind::notes, name);
    if (!column.isEmpty()) {
        p.fields.push_back(shown_field(std::move(name), {}, std::move(column)));
        p.fields.back().format = std::move(how);
    }
    return p;
}

shown_part cells_part(std::vector<shown_part> parts, int per_row)
{
    shown_part p = part_of(shown_part::kind::cells);
    p.parts = std::move(parts);
    p.per_row = per_row;
    return p;
}

shown_part captioned_part(field_decl box, QString label, QString after)
{
    shown_part p = part_of(shown_part::kind::captioned, std::move(label), box.caption);
    p.fields.push_back(std::move(box));
    p.after = std::move(after);
    return p;
}

QString stored_text(const QVariant& value) { return plain_text(value); }

QString trimmed_text(const QVariant& value) { return value.toString().trimmed(); }

shown_column shown_text(QString field, QString caption, bool trimmed)
{
    shown_column c{std::move(field), std::move(caption)};
    c.trimmed = trimmed;
    return c;
}

shown_column shown_computed(QString field, QString caption, std::function<QString(const field_row& row)> text)
{
    shown_column c{std::move(field), std::move(caption)};
    c.text = std::move(text);
    return c;
}

QString shown_cell(const shown_column& c, const field_row& row)
{
    if (c.text)
        return c.text(row);
    const QVariant v = row.value(c.source());
    if (c.how)
        return c.how(v);
    if (c.blank_at_zero && is_zero(v))
        return {};
    if (!c.format.isEmpty()) {
        const QString t = v.toString().trimmed();
        return t.isEmpty() ? t : format_value(QString(t).remove(u','), c.format);
    }
    return c.trimmed ? v.toString().trimmed() : plain_text(v);
}

bool column_shown(const shown_column& c, const setting_of& setting)
{
    return !c.out_of_sight && (c.shown_by.isEmpty() || setting(c.shown_by).toInt() != 0);
}

QString column_caption(const shown_column& c, const setting_of& setting)
{
    const QString t = c.caption_by.isEmpty() ? QString() : setting(c.caption_by).toString().trimmed();
    return t.isEmpty() ? c.caption : t;
}

void caption_column(QTableWidget* grid, int column, const QString& caption)
{
    QTableWidgetItem* header = grid->horizontalHeaderItem(column);
    if (header && header->text() != caption)
        header->setText(caption);
}

namespace {

void add_field(QStringList& out, const QString& field)
{
    if (!field.isEmpty() && !out.contains(field))
        out << field;
}

void add_fields(QStringList& out, const shown_part& part)
{
    for (const field_decl& f : part.fields)
        add_field(out, f.column);
    for (const shown_part& p : part.parts)
        add_fields(out, p);
}

} // namespace

QStringList shown_fields(const shown_part& part)
{
    QStringList out;
    add_fields(out, part);
    return out;
}

QStringList shown_fields(const shown_grid& grid)
{
    QStringList out;
    for (const shown_column& c : grid.columns)
        add_field(out, c.source());
    return out;
}

shown_view::shown_view(const QString& name, QWidget* parent) : QWidget(parent) { setObjectName(name); }

void shown_view::build(const shown_part& top)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (top.what == shown_part::kind::column) {
        // The top column's parts stand on the view itself.
        for (const shown_part& p : top.parts) {
            if (p.what == shown_part::kind::stretch)
                column->addStretch(1);
            else if (QWidget* made = make(p, this); made && !p.hidden)
                column->addWidget(made, p.share);
        }
    } else if (QWidget* made = make(top, this)) {
        column->addWidget(made);
    }
}

void shown_view::build_tabs(const std::vector<shown_part>& tabs, QTabWidget* into, int at)
{
    for (const shown_part& t : tabs)
        into->insertTab(at++, make_tab(t, nullptr), t.caption);
}

QWidget* shown_view::make_tab(const shown_part& part, QWidget* parent)
{
    // A grid on a tab of its own stands under the tab's caption alone.
    return part.what == shown_part::kind::grid ? make_grid(part.grid, {}, parent) : make(part, parent);
}

QWidget* shown_view::make(const shown_part& part, QWidget* parent)
{
    using kind = shown_part::kind;
    switch (part.what) {
    case kind::boxes:
        return make_boxes(part, parent);
    case kind::grid:
        return make_grid(part.grid, part.caption, parent);
    case kind::row:
    case kind::column: {
        auto* w = new QWidget(parent);
        QBoxLayout* l = part.what == kind::row ? static_cast<QBoxLayout*>(new QHBoxLayout(w)) : new QVBoxLayout(w);
        if (!part.spaced)
            l->setContentsMargins(0, 0, 0, 0);
        for (const shown_part& p : part.parts) {
            if (p.what == kind::stretch)
                l->addStretch(1);
            else if (QWidget* made = make(p, w); made && !p.hidden)
                l->addWidget(made, p.share);
        }
        return w;
    }
    case kind::tabs: {
        auto* t = new QTabWidget(parent);
        t->setObjectName(part.name);
        tab_sets_.push_back(t);
        for (const shown_part& p : part.parts)
            if (QWidget* made = make_tab(p, t))
                t->addTab(made, p.caption);
        return t;
    }
    case kind::button:
    case kind::mark: {
        auto* b = new QPushButton(part.caption, parent ? parent : this);
        b->setObjectName(part.name);
        b->setToolTip(part.tip);
        b->setAutoDefault(false);
        buttons_.push_back(b);
        if (part.what == kind::mark) {
            b->setCheckable(true);
            shown_only(b);
            if (!part.fields.empty())
                mark_columns_.emplace_back(b, part.fields.front().column);
        }
        return b;
    }
    case kind::choice: {
        auto* c = new QComboBox(parent ? parent : this);
        c->setObjectName(part.name);
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);   // a typed name is checked by the owner, never added
        c->addItems(part.values);
        c->setCurrentIndex(-1);
        choices_.push_back(c);
        return c;
    }
    case kind::check: {
        auto* c = new QCheckBox(part.caption, parent ? parent : this);
        c->setObjectName(part.name);
        c->setToolTip(part.tip);
        if (!part.typed)
            shown_only(c);
        checks_.push_back(c);
        if (!part.fields.empty())
            check_columns_.emplace_back(c, part.fields.front().column);
        return c;
    }
    case kind::label: {
        auto* l = new QLabel(part.caption, parent ? parent : this);
        l->setObjectName(part.name);
        l->setWordWrap(part.wraps);
        labels_.push_back(l);
        return l;
    }
    case kind::place:
        if (QWidget* w = placed ? placed(part.name) : nullptr)
            return w;
        return part.or_check ? make(check_part(part.name, part.caption, part.fields.empty() ? QString() : part.fields.front().column), parent)
                             : nullptr;
    case kind::box: {
        QLineEdit* b = make_box(part.fields.front(), parent ? parent : this);
        b->setToolTip(part.tip);
        if (part.hidden)
            b->hide();
        return b;
    }
    case kind::notes: {
        QPlainTextEdit* n = part.plain ? new QPlainTextEdit(parent ? parent : this)
                                       : note_box(parent ? parent : this, part.name, part.longest);
        n->setObjectName(part.name);
        n->setReadOnly(!part.typed);
        notes_.push_back(n);
        if (!part.fields.empty())
            note_fields_.emplace_back(n, part.fields.front());
        return n;
    }
    case kind::cells: {
        auto* w = new QWidget(parent);
        auto* g = new QGridLayout(w);
        if (!part.spaced)
            g->setContentsMargins(0, 0, 0, 0);
        const int per_row = std::max(1, part.per_row);
        int flowed = 0;
        for (const shown_part& p : part.parts) {
            if (p.what == kind::captioned) {
                // A caption, its box and what follows it, in their columns.
                const int row = flowed / per_row;
                const int column = (flowed % per_row) * part.caption_span;
                ++flowed;
                auto* caption = new QLabel(p.caption, w);
                caption->setObjectName(p.name);
                labels_.push_back(caption);
                g->addWidget(caption, row, column);
                QLineEdit* b = make_box(p.fields.front(), w);
                if (!p.placeholder.isEmpty()) {
                    b->setPlaceholderText(p.placeholder);
                    b->setToolTip(p.placeholder);
                }
                g->addWidget(b, row, column + 1);
                if (QWidget* after = p.after.isEmpty() || !placed ? nullptr : placed(p.after))
                    g->addWidget(after, row, column + 2);
                continue;
            }
            QWidget* made = make(p, w);
            if (made && !p.hidden)
                g->addWidget(made, p.row, p.column, 1, p.columns);
        }
        if (part.growing_row >= 0)
            g->setRowStretch(part.growing_row, 1);
        return w;
    }
    case kind::captioned:
        return make(cells_part({part}), parent);
    case kind::stretch:
        break;
    }
    return new QWidget(parent);
}

QLineEdit* shown_view::make_box(const field_decl& f, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(f.box);
    box->setReadOnly(true);
    if (!f.mask.isEmpty())
        box->setInputMask(f.mask);
    if (f.alignment)
        box->setAlignment(f.alignment);
    boxes_.push_back(box);
    fields_.push_back(f);
    return box;
}

QWidget* shown_view::make_boxes(const shown_part& part, QWidget* parent)
{
    auto* g = new QGroupBox(parent ? parent : this);
    auto* grid = new QGridLayout(g);
    const int per_row = std::max(1, part.per_row);
    int at = 0;
    for (const field_decl& f : part.fields) {
        QLineEdit* box = make_box(f, g);
        for (const auto& [name, tip] : part.tips)
            if (name == f.box)
                box->setToolTip(tip);
        if (!f.caption.isEmpty()) {
            auto* caption = new QLabel(f.caption, g);
            labels_.push_back(caption);
            grid->addWidget(caption, at / per_row, (at % per_row) * 2);
        }
        grid->addWidget(box, at / per_row, (at % per_row) * 2 + 1);
        ++at;
    }
    if (!part.parts.empty()) {
        auto* row = new QHBoxLayout;
        for (const shown_part& p : part.parts)
            if (QWidget* made = make(p, g))
                row->addWidget(made);
        row->addStretch(1);
        grid->addLayout(row, (at + per_row - 1) / per_row, 0, 1, per_row * 2);
    }
    return g;
}

QWidget* shown_view::make_grid(const shown_grid& decl, const QString& title, QWidget* parent)
{
    // A grid under no caption nor groups stands by itself.
    const bool alone = title.isEmpty() && decl.groups.empty();
    QWidget* holder = alone ? nullptr : new QWidget(parent);
    QVBoxLayout* v = alone ? nullptr : new QVBoxLayout(holder);
    if (v)
        v->setContentsMargins(0, 0, 0, 0);
    if (!title.isEmpty())
        v->addWidget(new QLabel(title, holder));
    auto* g = new QTableWidget(0, int(decl.columns.size()), alone ? parent : holder);
    g->setObjectName(decl.name);
    QStringList captions;
    for (const shown_column& c : decl.columns)
        captions << c.caption;
    g->setHorizontalHeaderLabels(captions);
    for (int c = 0; c < int(decl.columns.size()); ++c)
        g->setColumnHidden(c, decl.columns[size_t(c)].out_of_sight);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    if (decl.whole_rows)
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
    if (decl.stretch)
        g->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    if (decl.highest > 0)
        g->setMaximumHeight(decl.highest);
    bool listed = false;
    for (int c = 0; c < int(decl.columns.size()); ++c)
        if (decl.columns[size_t(c)].editor_filter)
            g->setItemDelegateForColumn(c, new filtered_cell_delegate(decl.columns[size_t(c)].editor_filter, g));
    for (int c = 0; c < int(decl.columns.size()); ++c)
        if (!decl.columns[size_t(c)].values.isEmpty()) {
            // What is chosen changes the screen only.
            g->setItemDelegateForColumn(c, new value_list_delegate(decl.columns[size_t(c)].values, g));
            listed = true;
        }
    if (listed)
        g->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                           | QAbstractItemView::EditKeyPressed);
    grids_.push_back(g);
    grid_decls_.push_back(decl);
    if (alone)
        return g;
    v->addWidget(g, 1);
    if (!decl.groups.empty())
        column_group_strip::over(g, decl.groups);
    return holder;
}

QLineEdit* shown_view::box(const QString& name) const { return named(boxes_, name); }
QLabel* shown_view::label(const QString& name) const { return named(labels_, name); }
QCheckBox* shown_view::check(const QString& name) const { return named(checks_, name); }
QTableWidget* shown_view::grid(const QString& name) const { return named(grids_, name); }
QPushButton* shown_view::button(const QString& name) const { return named(buttons_, name); }
QTabWidget* shown_view::tab_set(const QString& name) const { return named(tab_sets_, name); }
QComboBox* shown_view::choice(const QString& name) const { return named(choices_, name); }
QPlainTextEdit* shown_view::notes(const QString& name) const { return named(notes_, name); }

const field_decl* shown_view::field(const QString& box) const
{
    for (const field_decl& f : fields_)
        if (f.box == box)
            return &f;
    return nullptr;
}

const shown_grid* shown_view::grid_decl(const QString& name) const
{
    for (const shown_grid& g : grid_decls_)
        if (g.name == name)
            return &g;
    return nullptr;
}

QStringList shown_view::box_names() const
{
    QStringList names;
    for (const field_decl& f : fields_)
        names << f.box;
    return names;
}

void shown_view::clear()
{
    for (QLineEdit* b : boxes_)
        b->clear();
    for (QCheckBox* c : checks_)
        c->setChecked(false);
    for (const auto& [b, column] : mark_columns_)
        b->setChecked(false);
    for (const auto& [n, f] : note_fields_)
        n->clear();
}

void shown_view::show_row(const field_row& row)
{
    for (size_t i = 0; i < fields_.size(); ++i) {
        const field_decl& f = fields_[i];
        if (f.text)
            boxes_[i]->setText(f.text(row));
        else if (!f.column.isEmpty()) {
            const QVariant v = row.value(f.column);
            boxes_[i]->setText(f.format ? f.format(v) : plain_text(v));
        }
    }
    for (const auto& [c, column] : check_columns_)
        c->setChecked(row.value(column).toInt() == 1);
    for (const auto& [b, column] : mark_columns_) {
        const QString t = row.value(column).toString().trimmed();
        b->setChecked(!t.isEmpty() && t != QLatin1String("0"));
    }
    for (const auto& [n, f] : note_fields_) {
        const QVariant v = row.value(f.column);
        n->setPlainText(f.format ? f.format(v) : plain_text(v));
    }
}

void shown_view::show_held(const field_row& row)
{
    for (size_t i = 0; i < fields_.size(); ++i)
        if (const field_decl& f = fields_[i]; !f.column.isEmpty() && row.contains(f.column)) {
            const QVariant v = row.value(f.column);
            boxes_[i]->setText(f.format ? f.format(v) : plain_text(v));
        }
}

void shown_view::show_found(bool found, const field_row& row)
{
    clear();
    if (found)
        show_row(row);
    else
        for (const auto& [name, text] : empty.texts)
            if (QLineEdit* b = box(name))
                b->setText(text);
    if (empty.boxes_closed)
        for (QLineEdit* b : boxes_)
            b->setEnabled(found || empty.kept_open.contains(b->objectName()));
    if (empty.checks_closed)
        for (QCheckBox* c : checks_)
            c->setEnabled(found || empty.kept_open.contains(c->objectName()));
    for (const QString& name : empty.closed) {
        QWidget* w = box(name);
        for (QWidget* other : std::initializer_list<QWidget*>{check(name), notes(name), button(name), grid(name)})
            w = w ? w : other;
        if (!w)
            w = findChild<QWidget*>(name);
        if (w)
            w->setEnabled(found);
    }
}

QTableWidgetItem* shown_view::cell(const shown_column& column, const field_row& row)
{
    auto* item = new QTableWidgetItem;
    if (column.tick) {
        item->setFlags(Qt::ItemIsEnabled);
        item->setCheckState(is_zero(row.value(column.source())) ? Qt::Unchecked : Qt::Checked);
        return item;
    }
    item->setText(shown_cell(column, row));
    if (column.keeps_value)
        item->setData(Qt::UserRole, row.value(column.source()));
    if (column.alignment)
        item->setTextAlignment(column.alignment);
    if (column.values.isEmpty() && !column.typed)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

void shown_view::show_rows(const QString& name, const std::vector<field_row>& rows)
{
    QTableWidget* g = grid(name);
    const shown_grid* decl = grid_decl(name);
    if (!g || !decl)
        return;
    std::vector<field_row> taken;
    if (decl->takes)
        std::copy_if(rows.begin(), rows.end(), std::back_inserter(taken), decl->takes);
    const std::vector<field_row>& shown = decl->takes ? taken : rows;
    g->setRowCount(0);
    g->setRowCount(int(shown.size()));
    for (int r = 0; r < int(shown.size()); ++r)
        for (int c = 0; c < int(decl->columns.size()); ++c) {
            const shown_column& column = decl->columns[size_t(c)];
            g->setItem(r, c, cell(column, shown[size_t(r)]));
            if (column.button.isEmpty())
                continue;
            auto* b = new QPushButton(column.button, g);
            b->setObjectName(column.field);
            b->setAutoDefault(false);
            connect(b, &QPushButton::clicked, this, [this, name, r] { emit cell_pressed(name, r); });
            g->setCellWidget(r, c, b);
        }
}

void shown_view::show_settings(const QString& name, const setting_of& setting)
{
    show_settings(name, setting, setting);
}

void shown_view::show_settings(const QString& name, const setting_of& switches, const setting_of& captions,
                               const QStringList& hidden)
{
    QTableWidget* g = grid(name);
    const shown_grid* decl = grid_decl(name);
    if (!g || !decl)
        return;
    for (int c = 0; c < int(decl->columns.size()); ++c) {
        const shown_column& column = decl->columns[size_t(c)];
        g->setColumnHidden(c, hidden.contains(column.field) || !column_shown(column, switches));
        caption_column(g, c, column_caption(column, captions));
    }
}

} // namespace kavon::kit
