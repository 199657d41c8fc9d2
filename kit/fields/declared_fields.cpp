/*
 * Turns a list of field declarations into the widgets of a form's tab pages, and carries values
 * between those widgets and a row keyed by column name. build() makes the boxes of one tab and
 * files them under the index of their declaration, so nearly everything else walks the
 * declarations and the box vector side by side. Filling goes through set_value() and reading
 * through value_of(), and both pick the widget's class from the declared kind. Edits by the person
 * raise one shared changed mark, which is held down while a record is being filled in. A tab that
 * has not been built has null boxes, and those are passed over. spread_in_columns() works on a
 * finished page and rearranges its rows.
 */
#include "kit/fields/declared_fields.h"
#include "kit/fields/field_columns.h"

#include <QGroupBox>
#include <QHash>

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "database/db_error.h"
#include "database/store/typed_value.h"
#include "kit/session.h"
#include "kit/widgets/boxes.h"
#include "kit/widgets/shown_whole.h"
#include "services/data/persian_date.h"
#include "services/data/persian_date_edit.h"
#include "services/data/pick_lists.h"
#include "services/login_state.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"
#include "services/data/text_helpers.h"
#include "services/ui/key_filters.h"

namespace kavon::kit {

namespace {

// The rows an account or list box offers: its own, else the session's
// shared list. A failed read is reported and offers nothing.
std::vector<pick_box::choice> offered(const list_rows& own, std::optional<lookup_list> shared, const QStringList& columns,
                                     const std::function<QString(const QStringList&)>& more)
{
    // Declared outside the try so that a failed read still has a list to return: rows are appended
    // only after the read has succeeded, so the caller gets an empty one.
    std::vector<pick_box::choice> out;
    try {
        std::vector<QStringList> rows;
        if (own) {
            // The declaration's own rows win over a shared list; with neither, nothing is read and
            // the box offers nothing.
            rows = own();
        } else if (shared) {
            login_state& state = current_login();
            // With no columns declared the shared list is asked for number and name, the order the
            // loop below relies on: column 0 becomes the code and column 1 the name.
            rows = shared_columns(session_connection(state), state, *shared,
                                  columns.isEmpty() ? QStringList{QStringLiteral("number"), QStringLiteral("name")}
                                                    : columns);
        }
        // A row of "12 ", "Cash", "A", "B" gives code "12", name "Cash" and the further text "A
        // B", unless `more` words that text itself. value() yields an empty string for a missing
        // cell, so a row shorter than two columns does no harm.
        for (const QStringList& r : rows)
            out.push_back({r.value(0).trimmed(), r.value(1).trimmed(), more ? more(r) : r.mid(2).join(QStringLiteral("  ")),
                           r.mid(2)});
    } catch (const db_error& e) {
        report_db_error(e);
    }
    return out;
}

// The rows a box over a long shared list offers for a typed text: one page.
std::vector<pick_box::choice> page_offered(lookup_list shared, const QString& typed, const QStringList& columns,
                                          const std::function<QString(const QStringList&)>& more)
{
    std::vector<pick_box::choice> out;
    try {
        login_state& state = current_login();
        // Unlike offered(), this asks again for every typed text, since `typed` goes into the
        // query. The column defaults must stay the same as there, because the rows are taken apart
        // in the same way.
        const std::vector<QStringList> rows =
            shared_page_columns(session_connection(state), state, shared, typed,
                                columns.isEmpty() ? QStringList{QStringLiteral("number"), QStringLiteral("name")} : columns);
        for (const QStringList& r : rows)
            out.push_back({r.value(0).trimmed(), r.value(1).trimmed(), more ? more(r) : r.mid(2).join(QStringLiteral("  ")),
                           r.mid(2)});
    } catch (const db_error& e) {
        report_db_error(e);
    }
    return out;
}

} // namespace

// The three widget vectors run parallel to decls_ and start out null, so one index serves them
// all. They take their size from decls_ after it has been moved into, which requires decls_ to be
// declared ahead of them in the class.
declared_fields::declared_fields(std::vector<field_decl> decls, QObject* parent)
    : QObject(parent), decls_(std::move(decls)), boxes_(decls_.size(), nullptr), holders_(decls_.size(), nullptr),
      captions_(decls_.size(), nullptr)
{
}

// Box names are expected to be unique: with a duplicate, the first declaration is the one found,
// here and in index_of().
const field_decl* declared_fields::decl(const QString& box) const
{
    for (const field_decl& d : decls_)
        if (d.box == box)
            return &d;
    return nullptr;
}

int declared_fields::index_of(const QString& box) const
{
    for (size_t i = 0; i < decls_.size(); ++i)
        if (decls_[i].box == box)
            return int(i);
    return -1;
}

// Null has two meanings here: no field has that name, or its tab has not been built yet.
QWidget* declared_fields::box(const QString& name) const
{
    const int at = index_of(name);
    return at < 0 ? nullptr : boxes_[size_t(at)];
}

// A box name goes first and must match exactly; a column name is then compared without regard to
// case. When several fields show the same column, the first declared one answers, even if its box
// is still null.
QWidget* declared_fields::box_or_column(const QString& name) const
{
    if (QWidget* named = box(name))
        return named;
    for (size_t i = 0; i < decls_.size(); ++i)
        if (!decls_[i].column.isEmpty() && decls_[i].column.compare(name, Qt::CaseInsensitive) == 0)
            return boxes_[i];
    return nullptr;
}

// The outermost widget of the field, which is the box itself unless build() wrapped it with a
// companion, a name label or a button. Hiding or moving a whole field has to go through this one,
// since the box alone would leave its neighbours behind.
QWidget* declared_fields::holder(const QString& name) const
{
    const int at = index_of(name);
    return at < 0 ? nullptr : holders_[size_t(at)];
}

// Also null for a built field that has no separate label: a check box carries its own caption, and
// a field without a caption gets a row to itself.
QLabel* declared_fields::caption(const QString& name) const
{
    const int at = index_of(name);
    return at < 0 ? nullptr : captions_[size_t(at)];
}

// The kind decides the concrete widget class, and value_of(), set_value() and show_row() cast back
// by kind with static_cast. A new kind, or another class for an existing one, therefore has to be
// changed in those places together.
QWidget* declared_fields::make_box(const field_decl& d, QWidget* page)
{
    QWidget* box = nullptr;
    switch (d.kind) {
    case field_kind::line:
        box = text_box(page, d.box, d.longest);
        if (d.padded_width) {
            auto* line = static_cast<QLineEdit*>(box);
            const int width = d.padded_width();
            limit_typing(line, width);
            line->setAlignment(Qt::AlignCenter);
            attach_number_filter(line);
            // The padding waits for editingFinished, so it does not interfere while digits are
            // being typed. The lambda holds `width` by value and has `line` as its context object,
            // so the connection ends with the box.
            QObject::connect(line, &QLineEdit::editingFinished, line, [line, width] {
                if (line->isEnabled())
                    show_whole(line, zero_pad(trim_blanks(line->text()), width));
            });
        }
        break;
    case field_kind::notes:
        box = note_box(page, d.box, d.longest);
        static_cast<QPlainTextEdit*>(box)->setMinimumHeight(52);
        if (!d.caption.isEmpty())
            box->setToolTip(d.caption);
        break;
    case field_kind::code:
        box = code_box(page, d.longest, d.box);
        break;
    case field_kind::number:
        box = number_box(page, d.box, d.longest);
        break;
    case field_kind::amount: {
        auto* a = new amount_box(page);
        a->setObjectName(d.box);
        a->set_longest(d.longest);
        box = a;
        break;
    }
    case field_kind::date: {
        auto* date = new persian_date_edit(page);
        date->setObjectName(d.box);
        box = date;
        break;
    }
    case field_kind::pick:
    case field_kind::account:
    case field_kind::list: {
        auto* pick = new pick_box(page);
        pick->setObjectName(d.box);
        pick->set_caption(d.caption);
        // A box showing names takes a name of any length; its code is the
        // entry's.
        if (!d.by_name)
            limit_typing(pick->lineEdit(), d.longest);
        pick->show_names(d.by_name);
        pick->stored_name = d.stored_name;
        // Wide enough for a usual name while its list is still empty (the
        // list is read when it first drops down).
        pick->setMinimumContentsLength(std::clamp(d.longest > 0 && !d.by_name ? d.longest : 20, 4, 20));
        // This policy sizes the box by the minimum length set above and not by its entries, so a
        // long name in the list cannot widen the page. The length is held to 4 to 20 characters: a
        // `longest` of 2 gives 4, 12 gives 12 and 50 gives 20.
        pick->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        if (d.kind != field_kind::pick) {
            if (!d.headings.isEmpty())
                pick->set_headings(d.headings);
            pick->narrow_on_f9(d.f9_narrows);
            pick->narrow_by_words(d.f9_by_words);
            // Only a shared list that is not kept whole, on a field without rows of its own, is
            // searched page by page through `finder`. Every other case uses `source`, which reads
            // the full list. Both lambdas copy what they need from the declaration, so they do not
            // depend on where it is stored.
            if (!d.rows && d.shared && !lookup_lists::kept_whole(*d.shared))
                pick->finder = [shared = *d.shared, columns = d.shared_columns, more = d.more](const QString& typed) {
                    return page_offered(shared, typed, columns, more);
                };
            else
                pick->source = [rows = d.rows, shared = d.shared, columns = d.shared_columns, more = d.more] {
                    return offered(rows, shared, columns, more);
                };
            pick->keep_stored(true);
        }
        box = pick;
        break;
    }
    case field_kind::choice: {
        auto* combo = new QComboBox(page);
        combo->setObjectName(d.box);
        // The text is what the person sees and the value travels as item data, which value_of()
        // returns.
        for (const auto& [value, text] : d.items)
            combo->addItem(text, value);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        box = combo;
        break;
    }
    case field_kind::lines:
        box = new line_grid(d.box, d.grid, page);
        keep_rows_in_view(static_cast<line_grid*>(box), 3);
        break;
    case field_kind::check: {
        auto* check = new QCheckBox(d.caption, page);
        check->setObjectName(d.box);
        box = check;
        break;
    }
    case field_kind::combo: {
        // A declared `make` supplies the combo box together with its entries, so `choices` is
        // added only to a plain one. The line edit exists only for an editable combo box, hence
        // the test before its typing is limited.
        QComboBox* combo = d.make ? d.make(page) : new QComboBox(page);
        combo->setObjectName(d.box);
        if (!d.make)
            combo->addItems(d.choices);
        if (combo->isEditable())
            limit_typing(combo->lineEdit(), d.longest);
        // Wide enough for a usual entry even while its list is still empty.
        combo->setMinimumContentsLength(std::clamp(d.longest > 0 ? d.longest : 20, 4, 30));
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box = combo;
        break;
    }
    case field_kind::checks: {
        auto* holder = new QWidget(page);
        holder->setObjectName(d.box);
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        std::vector<QCheckBox*> checks;
        for (int i = 0; i < d.choices.size(); ++i) {
            auto* c = new QCheckBox(d.choices[i], holder);
            // Names count from 1, as the stored value does: the first box of "kind" is "kind1" and
            // stands for 1. value_of() and set_value() rely on the boxes being created in the
            // order of `choices`.
            c->setObjectName(d.box + QString::number(i + 1));
            column->addWidget(c);
            checks.push_back(c);
        }
        const bool one = d.one_ticked;
        // Makes the boxes exclusive. Ticking one unticks the others, and each of those raises this
        // handler again with `on` false; that inner call finds the new box ticked and stops, so
        // there is no endless round.
        for (size_t i = 0; i < checks.size(); ++i)
            connect(checks[i], &QCheckBox::toggled, holder, [checks, i, one](bool on) {
                if (on) {
                    for (size_t j = 0; j < checks.size(); ++j)
                        if (j != i)
                            checks[j]->setChecked(false);
                    return;
                }
                if (!one)
                    return;
                for (QCheckBox* c : checks)
                    if (c->isChecked())
                        return;
                // With one_ticked, unticking the last ticked box ticks the next one, wrapping
                // round: of three boxes, unticking the third (i = 2) ticks number (2 + 1) % 3 = 0,
                // the first.
                checks[(i + 1) % checks.size()]->setChecked(true);
            });
        box = holder;
        break;
    }
    case field_kind::option: {
        auto* group = new QGroupBox(page);
        group->setObjectName(d.box);
        auto* row = new QHBoxLayout(group);
        // The button group is a child of the group box, which is how watch(), value_of() and
        // set_value() find it again from the box alone.
        auto* buttons = new QButtonGroup(group);
        buttons->setObjectName(d.box + QStringLiteral("_options"));
        for (int i = 0; i < d.choices.size(); ++i) {
            auto* b = new QRadioButton(d.choices[i], group);
            b->setObjectName(d.box + QString::number(i + 1));
            // The id, and so the stored value, counts from 0, while the object name just above
            // counts from 1: the first button of "sort" is "sort1" with id 0.
            buttons->addButton(b, i);
            row->addWidget(b);
        }
        row->addStretch(1);
        box = group;
        break;
    }
    }
    // A short field gets a box about as wide as its longest entry; a long one
    // takes the row. Neither is squeezed below a usable width (a date, a
    // few words) when its page runs short of room. A declared width is kept.
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        const int average = line->fontMetrics().averageCharWidth();
        // With an average character of 7 pixels, a `longest` of 3 counts as 6 and gives 66 pixels
        // as both minimum and maximum; 15 gives at most 129 and at least 94; 50, or no limit at
        // all, gives at least 108 and no maximum.
        const bool short_field = d.longest > 0 && d.longest <= 20;
        if (d.width > 0)
            line->setFixedWidth(average * d.width + 24);
        else if (short_field)
            line->setMaximumWidth(average * std::max(d.longest, 6) + 24);
        if (d.width <= 0)
            line->setMinimumWidth(average * (short_field ? std::min(std::max(d.longest, 6), 10) : 12) + 24);
        if (!d.mask.isEmpty())
            line->setInputMask(d.mask);
        // Comes after the switch, so a declared alignment overrides the centring of a padded line;
        // without one, whatever the box was given stays.
        if (d.alignment)
            line->setAlignment(d.alignment);
    }
    // Looked at only while the box is being made, so a change to read_only_ after build() does not
    // reach boxes that already exist.
    if (read_only_) {
        // Shown only: nothing typed is taken, dates included; a check box
        // cannot be ticked nor take the focus.
        if (auto* line = qobject_cast<QLineEdit*>(box))
            line->setReadOnly(true);
        else if (auto* note = qobject_cast<QPlainTextEdit*>(box))
            note->setReadOnly(true);
        else if (auto* grid = qobject_cast<line_grid*>(box))
            grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        else if (qobject_cast<QCheckBox*>(box)) {
            // A check box has no read-only state. Turning the mouse and the focus away keeps it
            // from being changed by hand while it is still drawn as enabled.
            box->setAttribute(Qt::WA_TransparentForMouseEvents);
            box->setFocusPolicy(Qt::NoFocus);
        }
    }
    return box;
}

// Connects whichever signal tells of an edit for the kind of widget. The order of the tests
// matters: the last two branches look for children, and are meant for the holders of option
// buttons and check boxes, which are no input widgets themselves.
void declared_fields::watch(QWidget* box)
{
    // textEdited comes only from typing, but textChanged, currentTextChanged and toggled also fire
    // when the program sets a value. Without the filling_ test, showing a record would mark it as
    // changed.
    auto mark = [this] {
        if (!filling_)
            changed_ = true;
    };
    if (auto* line = qobject_cast<QLineEdit*>(box))
        connect(line, &QLineEdit::textEdited, this, mark);
    else if (auto* note = qobject_cast<QPlainTextEdit*>(box))
        connect(note, &QPlainTextEdit::textChanged, this, mark);
    else if (auto* pick = qobject_cast<QComboBox*>(box))
        connect(pick, &QComboBox::currentTextChanged, this, mark);
    else if (auto* check = qobject_cast<QCheckBox*>(box))
        connect(check, &QCheckBox::toggled, this, mark);
    else if (qobject_cast<line_grid*>(box))
        return;   // a grid keeps its own changed mark
    else if (auto* group = box->findChild<QButtonGroup*>())
        connect(group, &QButtonGroup::idToggled, this, mark);
    else
        for (QCheckBox* c : box->findChildren<QCheckBox*>())
            connect(c, &QCheckBox::toggled, this, mark);
}

namespace {

// Installs the layout on `page`, so the page must not have one yet. build() later reads the page
// back through parentWidget().
QFormLayout* new_form(QWidget* page)
{
    auto* form = new QFormLayout(page);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    // Rows close together: a laptop's screen keeps room for the grids below.
    form->setVerticalSpacing(2);
    return form;
}

} // namespace

// Call it once per tab, on a page without a layout. Fields of other tabs are skipped but keep
// their index, so pages may be built in any order or left out until they are needed.
void declared_fields::build(QWidget* tab_page, int tab)
{
    tab_page->setLayoutDirection(Qt::RightToLeft);
    pages_.insert(tab, tab_page);
    bool grouped = false;
    // One grouped field is enough to switch the whole page to group boxes; fields of that page
    // without a group then share a box named "fields".
    for (const field_decl& d : decls_)
        grouped = grouped || (d.tab == tab && !d.group.isEmpty());
    // Grouped fields: one titled-less group box per group, side by side.
    QHBoxLayout* groups = grouped ? new QHBoxLayout(tab_page) : nullptr;
    if (groups)
        groups->setContentsMargins(2, 2, 2, 2);
    QHash<QString, QFormLayout*> forms;
    // Makes a form the first time its group comes up, so groups stand in the order of their first
    // field, and a later field of the same group joins the existing form even when others were
    // declared in between.
    const auto form_of = [&](const QString& group) -> QFormLayout* {
        if (!groups)
            return forms.contains(QString()) ? forms[QString()] : (forms[QString()] = new_form(tab_page));
        if (QFormLayout* f = forms.value(group))
            return f;
        auto* frame = new QGroupBox(tab_page);
        frame->setObjectName(group.isEmpty() ? QStringLiteral("fields") : group);
        groups->addWidget(frame, 0, Qt::AlignTop);
        QFormLayout* form = new_form(frame);
        form->setContentsMargins(4, 4, 4, 4);
        return forms[group] = form;
    };
    QWidget* last = nullptr;
    for (size_t i = 0; i < decls_.size(); ++i) {
        const field_decl& d = decls_[i];
        if (d.tab != tab)
            continue;
        QFormLayout* form = form_of(d.group);
        // The tab page itself, or the group box on a grouped page. The widgets of the field are
        // created as its children.
        QWidget* page = form->parentWidget();
        QWidget* box = make_box(d, page);
        // The right-to-left direction set on the page would be inherited by an amount box; setting
        // it on the box itself keeps amounts left to right.
        box->setLayoutDirection(d.kind == field_kind::amount ? Qt::LeftToRight : Qt::RightToLeft);
        boxes_[i] = box;
        watch(box);
        QWidget* field = box;
        if (d.kind == field_kind::pick && !d.companion.isEmpty()) {
            // The pick box and its companion side by side, the code first.
            field = new QWidget(page);
            auto* row = new QHBoxLayout(field);
            row->setContentsMargins(0, 0, 0, 0);
            auto* companion = text_box(field, d.companion, 0);
            static_cast<pick_box*>(box)->set_companion(companion);
            box->setParent(field);
            row->addWidget(box);
            row->addWidget(companion, 1);
        } else if (d.kind == field_kind::account) {
            // The code, and its name beside it.
            field = new QWidget(page);
            auto* row = new QHBoxLayout(field);
            row->setContentsMargins(0, 0, 0, 0);
            auto* name = new QLabel(field);
            name->setObjectName(d.box + QStringLiteral("_name"));
            static_cast<pick_box*>(box)->set_name_label(name);
            box->setParent(field);
            row->addWidget(box);
            row->addWidget(name, 1);
        }
        if (!d.button.isEmpty()) {
            // The box and the button that opens what it is picked from.
            auto* holder = new QWidget(page);
            auto* row = new QHBoxLayout(holder);
            row->setContentsMargins(0, 0, 0, 0);
            // `field` may already be a wrapper around the box and its companion or name, so the
            // button goes round that wrapper and not round the bare box.
            field->setParent(holder);
            row->addWidget(field, 1);
            auto* open = new QPushButton(holder);
            open->setObjectName(d.button);
            open->setIcon(open->style()->standardIcon(QStyle::SP_FileDialogDetailedView));
            open->setToolTip(d.caption);
            row->addWidget(open);
            if (d.button_action)
                QObject::connect(open, &QPushButton::clicked, open, d.button_action);
            field = holder;
        }
        holders_[i] = field;
        // A check box shows its caption itself; a label as well would say it twice.
        if (d.kind == field_kind::check || d.caption.isEmpty()) {
            form->addRow(field);
        } else {
            auto* label = caption_label(page, d.caption, QStringLiteral("caption_") + d.box);
            label->setBuddy(box);
            captions_[i] = label;
            form->addRow(label, field);
        }
        // Chains the boxes in declaration order, which on a grouped page need not be the order of
        // creation within each group box. The chain starts afresh with each call and so stays
        // inside one tab.
        if (last)
            QWidget::setTabOrder(last, box);
        last = box;
    }
}

// An empty value does not mean blank for every kind: an option goes back to button 0, a combo box
// that cannot be edited to its first entry, and check boxes with one_ticked to their last box.
void declared_fields::clear()
{
    filling_ = true;
    for (size_t i = 0; i < decls_.size(); ++i)
        if (boxes_[i])
            set_value(decls_[i], boxes_[i], QVariant());
    filling_ = false;
    // Must come after the fill, because it also resets the marks of the grids, which filling_ does
    // not hold down.
    set_changed(false);
}

// Joins the shared mark with those the grids keep for themselves. Null boxes need no test of their
// own, since qobject_cast gives null for null.
bool declared_fields::changed() const
{
    if (changed_)
        return true;
    for (QWidget* box : boxes_)
        if (auto* grid = qobject_cast<line_grid*>(box); grid && grid->changed())
            return true;
    return false;
}

void declared_fields::set_changed(bool on)
{
    // Raising the mark touches only the shared flag; lowering it has to reach into the grids too,
    // or changed() would go on answering true.
    changed_ = on;
    if (!on)
        for (QWidget* box : boxes_)
            if (auto* grid = qobject_cast<line_grid*>(box))
                grid->set_changed(false);
}

void declared_fields::set_enabled(bool on)
{
    for (QWidget* box : boxes_)
        if (box)
            box->setEnabled(on);
}

// Fills the built boxes and leaves the form unchanged in the sense of changed(). A field with
// neither a column nor a text of its own has no source in the row, so it keeps what it shows.
void declared_fields::show_row(const field_row& row)
{
    filling_ = true;
    for (size_t i = 0; i < decls_.size(); ++i) {
        const field_decl& d = decls_[i];
        if (!boxes_[i] || (d.column.isEmpty() && !d.text))
            continue;
        if (read_only_) {
            show_read_only(d, boxes_[i], row);
        } else if (d.kind == field_kind::date) {
            // The record's date is the program's until the person edits it.
            const QVariant v = row.value(d.column);
            static_cast<persian_date_edit*>(boxes_[i])->show_given_date(v.isNull() ? QString() : v.toString());
        } else {
            set_value(d, boxes_[i], row.value(d.column));
        }
    }
    filling_ = false;
    set_changed(false);
}

// The text comes from the first of these that is declared: `text`, worked out from the whole row;
// `format`, applied to the stored value, null included; and then the stored value as it is.
void declared_fields::show_read_only(const field_decl& d, QWidget* box, const field_row& row)
{
    const QVariant stored = d.column.isEmpty() ? QVariant() : row.value(d.column);
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        // As read: the blanks of a fixed-width column are kept.
        show_whole(line, d.text ? d.text(row) : d.format ? d.format(stored) : stored.isNull() ? QString() : stored.toString());
        // Setting a text leaves the cursor at its end, and a text longer than the box would then
        // show its tail.
        line->setCursorPosition(0);
        return;
    }
    if (auto* check = qobject_cast<QCheckBox*>(box)) {
        // Compared as text, so a number 1 and a padded "1 " both tick the box; null and anything
        // else leave it clear.
        check->setChecked(stored.toString().trimmed() == QLatin1String("1"));
        return;
    }
    set_value(d, box, d.text ? QVariant(d.text(row)) : d.format ? QVariant(d.format(stored)) : stored);
}

// Holds only columns whose box has been built. A column that is missing from the result is thus
// different from one that is present with an empty value.
field_row declared_fields::read_row() const
{
    field_row row;
    for (size_t i = 0; i < decls_.size(); ++i)
        if (boxes_[i] && !decls_[i].column.isEmpty())
            row.insert(decls_[i].column, value_of(decls_[i], boxes_[i]));
    return row;
}

// Copies a column only if the row contains it, so that a column absent from `row` does not turn up
// in the result as a null.
field_row declared_fields::owned_part(const field_row& row) const
{
    field_row out;
    for (const QString& c : owned_columns())
        if (row.contains(c))
            out.insert(c, row.value(c));
    return out;
}

// Code fields are left out even when they are declared as owned.
QStringList declared_fields::owned_columns() const
{
    QStringList out;
    for (const field_decl& d : decls_)
        if (d.owned && !d.column.isEmpty() && d.kind != field_kind::code)
            out << d.column;
    return out;
}

namespace {

std::vector<const field_decl*> listed_fields(const std::vector<field_decl>& decls)
{
    std::vector<const field_decl*> out;
    for (const field_decl& d : decls)
        if (d.listed > 0)
            out.push_back(&d);
    // `listed` is a position and 0 means not listed. Fields declared with 2, 0, 1, 1 come out as
    // the third, the fourth and then the first: equal positions keep the order of declaration.
    std::stable_sort(out.begin(), out.end(),
                     [](const field_decl* a, const field_decl* b) { return a->listed < b->listed; });
    return out;
}

} // namespace

// Shares listed_fields() with listed_captions(), so entry n of one belongs to entry n of the
// other. A listed field without a column still takes its place, which keeps the two in step.
QStringList declared_fields::listed_columns() const
{
    QStringList out;
    for (const field_decl* d : listed_fields(decls_))
        out << d->column;
    return out;
}

QStringList declared_fields::listed_captions() const
{
    QStringList out;
    for (const field_decl* d : listed_fields(decls_))
        out << d->caption;
    return out;
}

// The counterpart of set_value(). `box` must be the widget make_box() made for `d`, since the
// casts go by the kind and are not checked.
QVariant declared_fields::value_of(const field_decl& d, QWidget* box)
{
    switch (d.kind) {
    case field_kind::line:
    case field_kind::code: {
        const QString t = static_cast<QLineEdit*>(box)->text();
        return d.as_typed ? t : t.trimmed();
    }
    case field_kind::notes: {
        const QString t = static_cast<QPlainTextEdit*>(box)->toPlainText();
        return d.as_typed ? t : t.trimmed();
    }
    case field_kind::number: {
        const QString t = static_cast<QLineEdit*>(box)->text().trimmed();
        // An empty number box reads as 0 and not as null.
        return t.isEmpty() ? QVariant(qlonglong(0)) : QVariant(t.toLongLong());
    }
    case field_kind::amount: {
        // A text no amount of the box stands for goes as it stands, for
        // the save to refuse (never as 0).
        auto* amount = static_cast<amount_box*>(box);
        return amount->exact_value().value_or(QVariant(amount->text().trimmed()));
    }
    case field_kind::date:
        return static_cast<persian_date_edit*>(box)->date_text();
    case field_kind::pick:
    case field_kind::account:
    case field_kind::list:
        return static_cast<pick_box*>(box)->code();
    case field_kind::choice: {
        auto* combo = static_cast<QComboBox*>(box);
        // Nothing chosen gives a null value, which set_value() turns back into no choice.
        return combo->currentIndex() < 0 ? QVariant() : combo->currentData();
    }
    case field_kind::lines: {
        const auto* grid = static_cast<line_grid*>(box);
        QVariantList lines;
        for (const QStringList& cells : grid->lines()) {
            QVariantMap line;
            // Cells the grid looks up for display are left out of the value. The others go in
            // under their field names, so a stored line does not depend on the order of the
            // columns.
            for (size_t c = 0; c < d.grid.size(); ++c)
                if (!d.grid[c].looked_up)
                    line.insert(d.grid[c].field, cells.value(int(c)));
            lines << line;
        }
        return lines;
    }
    case field_kind::check:
        return static_cast<QCheckBox*>(box)->isChecked() ? 1 : 0;
    case field_kind::checks: {
        const QList<QCheckBox*> checks = box->findChildren<QCheckBox*>();
        // The value is the position of the ticked box counted from 1, and 0 means none: with the
        // second of three ticked it is 2.
        for (int i = 0; i < checks.size(); ++i)
            if (checks[i]->isChecked())
                return i + 1;
        return 0;
    }
    case field_kind::option: {
        auto* group = box->findChild<QButtonGroup*>();
        return group ? std::max(group->checkedId(), 0) : 0;
    }
    case field_kind::combo: {
        auto* combo = static_cast<QComboBox*>(box);
        if (combo->isEditable())
            return combo->currentText().trimmed();
        // An entry without data, such as those added from `choices`, is known by its text.
        const QVariant data = combo->currentData();
        return data.isValid() ? data : QVariant(combo->currentText().trimmed());
    }
    }
    return {};
}

// Takes a null or invalid value as the empty state of the box. It does not touch filling_ itself,
// so a caller that must not mark the form as changed has to set it, as clear() and show_row() do.
void declared_fields::set_value(const field_decl& d, QWidget* box, const QVariant& value)
{
    const QString text = value.isNull() ? QString() : value.toString();
    switch (d.kind) {
    case field_kind::line:
    case field_kind::code:
        // A plain line loses its outer blanks unless it is declared as_typed; a code is shown with
        // whatever blanks it was stored with.
        show_whole(static_cast<QLineEdit*>(box), d.kind == field_kind::line && !d.as_typed ? text.trimmed() : text);
        break;
    case field_kind::number:
        show_whole(static_cast<QLineEdit*>(box), d.format ? d.format(value) : text);
        break;
    case field_kind::notes:
        show_whole(static_cast<QPlainTextEdit*>(box), d.as_typed ? text : text.trimmed());
        break;
    case field_kind::amount:
        static_cast<amount_box*>(box)->set_value(value);
        break;
    case field_kind::date:
        static_cast<persian_date_edit*>(box)->set_date_text(text);
        break;
    case field_kind::pick:
    case field_kind::account:
    case field_kind::list: {
        auto* pick = static_cast<pick_box*>(box);
        // An account's name shows with the record, before the list opens.
        if (d.kind == field_kind::account && !text.trimmed().isEmpty())
            pick->refill();
        // A stored code is shown whole (a name shown for it has no limit).
        make_room(pick->lineEdit(), int(text.size()));
        pick->set_code(text);
        break;
    }
    case field_kind::choice: {
        // A stored value no item carries (any longer) is shown as it is and
        // kept, so saving the record untouched does not change it.
        auto* combo = static_cast<QComboBox*>(box);
        int at = value.isNull() ? -1 : combo->findData(value);
        // A second search by text, for a value whose type differs from the item's: a stored "2"
        // finds an item holding the number 2. The loop is skipped when findData() has already
        // found one.
        for (int i = 0; at < 0 && !value.isNull() && i < combo->count(); ++i)
            if (combo->itemData(i).toString() == text)
                at = i;
        if (at < 0 && !value.isNull() && !text.isEmpty()) {
            // The added item stays in the list for the records shown after this one.
            combo->addItem(text, value);
            at = combo->count() - 1;
        }
        combo->setCurrentIndex(at);
        break;
    }
    case field_kind::lines: {
        std::vector<QStringList> lines;
        for (const QVariant& line : value.toList()) {
            const QVariantMap cells = line.toMap();
            QStringList row;
            // Cells are put in the grid's column order by field name; one the line does not hold,
            // such as a looked-up one, goes in empty so that the later cells do not shift.
            for (const line_grid::column& c : d.grid) {
                const QVariant cell = cells.value(c.field);
                row << (cell.isNull() ? QString() : cell.toString().trimmed());
            }
            lines.push_back(row);
        }
        static_cast<line_grid*>(box)->set_lines(lines);
        break;
    }
    case field_kind::check:
        static_cast<QCheckBox*>(box)->setChecked(value.toInt() == 1);
        break;
    case field_kind::combo: {
        auto* combo = static_cast<QComboBox*>(box);
        if (combo->isEditable()) {
            // setEditText() does not move the current index, so without this the index would go on
            // pointing at the entry of the record shown before.
            combo->setCurrentIndex(-1);
            make_room(combo->lineEdit(), int(text.trimmed().size()));
            combo->setEditText(text.trimmed());
            break;
        }
        // Looks by data first and then by text, the same two ways value_of() reads an entry. Null
        // or a value found by neither selects the first entry, or none when the list is empty.
        int at = value.isNull() ? -1 : combo->findData(value);
        if (at < 0 && !value.isNull())
            at = combo->findText(text.trimmed());
        combo->setCurrentIndex(at < 0 && combo->count() > 0 ? 0 : at);
        break;
    }
    case field_kind::checks: {
        const QList<QCheckBox*> checks = box->findChildren<QCheckBox*>();
        const int count = int(checks.size());
        int chosen = value.isValid() ? value.toInt() : 0;
        // An out-of-range value, such as 0 or 5 with three boxes, ticks the third under one_ticked
        // and otherwise none.
        if (chosen < 1 || chosen > count)
            chosen = d.one_ticked ? count : 0;
        if (chosen > 0)
            checks[chosen - 1]->setChecked(true);
        else
            for (QCheckBox* c : checks)
                c->setChecked(false);
        break;
    }
    case field_kind::option:
        if (auto* group = box->findChild<QButtonGroup*>()) {
            QAbstractButton* b = group->button(value.isValid() ? value.toInt() : 0);
            if (b)
                b->setChecked(true);
        }
        break;
    }
}

// Call it after build(), on a page whose fields are not grouped: any layout other than a form
// layout is left alone, as is a request for fewer than two columns.
void spread_in_columns(QWidget* page, int columns)
{
    auto* form = qobject_cast<QFormLayout*>(page ? page->layout() : nullptr);
    if (!form || columns < 2)
        return;
    std::vector<std::pair<QLayoutItem*, QLayoutItem*>> rows;
    while (form->rowCount() > 0) {
        // takeRow() hands back the row's items without deleting their widgets, so boxes, labels
        // and their connections survive the move. Row 0 is taken each time because the remaining
        // rows move up.
        const QFormLayout::TakeRowResult r = form->takeRow(0);
        rows.emplace_back(r.labelItem, r.fieldItem);
    }
    // A widget can have only one layout, so the old one must be gone before the grid is installed
    // on the page.
    delete form;
    auto* grid = new QGridLayout(page);
    // Rounded up, and filled downwards: seven rows in three columns give (7 + 2) / 3 = 3 per
    // column, and row 6 lands at the top of the third pair, in grid column 4. With no rows this is
    // 0, but the loop that divides by it does not run.
    const int per_column = int((rows.size() + size_t(columns) - 1) / size_t(columns));
    for (int i = 0; i < int(rows.size()); ++i) {
        const int column = (i / per_column) * 2;
        const int row = i % per_column;
        auto [label, field] = rows[size_t(i)];
        if (label && label->widget())
            grid->addWidget(label->widget(), row, column, Qt::AlignRight | Qt::AlignVCenter);
        delete label;
        if (field && field->widget()) {
            grid->addWidget(field->widget(), row, column + 1);
            delete field;   // the wrapper only; the box moved
        } else if (field && field->layout()) {
            grid->addLayout(field->layout(), row, column + 1);
        }
    }
    // Each pair takes two grid columns, label and field; only the field columns, 1, 3 and so on,
    // take up spare width.
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c * 2 + 1, 1);
}

} // namespace kavon::kit
