/*
 * Turns a list of filter declarations into boxes on a form, and what the user puts in them back
 * into search conditions. The constructor lays the filters out by page and gives each widget the
 * name in its declaration; that name is the link afterwards, as the methods walk filters_ and find
 * the widgets through box(). check_boxes() has to pass before conditions() is read, since
 * conditions() takes the text as it stands. Choice and party boxes may also be checked as the user
 * leaves them, by watchers kept in leave_checks_.
 */
#include "kit/search/search_panel.h"
#include "kit/search/search_boxes.h"
#include <QPointer>
#include <QTableView>
#include <QStandardItemModel>
#include <QHeaderView>

#include <QCheckBox>
#include <algorithm>
#include <QComboBox>
#include <QKeyEvent>
#include <QFocusEvent>
#include <QTimer>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "database/connection.h"
#include "database/db_error.h"
#include "database/schema.h"
#include "database/store/typed_value.h"
#include "kit/opener.h"
#include "kit/widgets/boxes.h"
#include "services/ui/popup_place.h"
#include "services/login_state.h"
#include "services/data/persian_date.h"
#include "services/data/persian_date_edit.h"
#include "services/ui/key_filters.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon::kit {

namespace {

using search_boxes::party_combo;
using search_boxes::reread_combo;

const QString to_caption = QStringLiteral("تا");
// Panels with more filters than this stand in two columns.
constexpr size_t long_panel = 12;

// `date` settles the widget's class, and typed() casts by the same flag without asking. A caller
// has to pass both the same value for the same box.
QLineEdit* filter_box(QWidget* parent, const QString& name, const filter_decl& f, bool date)
{
    if (date) {
        auto* box = new persian_date_edit(parent);
        box->setObjectName(name);
        return box;
    }
    QLineEdit* box = f.number ? number_box(parent, name, 0) : text_box(parent, name, 0);
    if (f.number && f.digits_only)
        attach_digits_filter(box);
    return box;
}

// A number box's whole number; none for a text that is no whole number or
// one beyond 64 bits.
std::optional<qint64> whole_number(const QString& text)
{
    bool ok = false;
    const qint64 n = plain_number_text(text).toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// An invalid QVariant means the box is empty and sets no condition. The date cast is unchecked, so
// `date` must be true just for the boxes filter_box made as date boxes.
QVariant typed(const QLineEdit* box, const filter_decl& f, bool date)
{
    if (date) {
        const auto* d = static_cast<const persian_date_edit*>(box);
        return d->is_empty_date() ? QVariant() : QVariant(d->date_text());
    }
    const QString text = box->text().trimmed();
    if (text.isEmpty())
        return {};
    // A number typed grouped is that number; no number stays text, which a
    // number column matches with no row (never 0, which may be no bound).
    if (!f.number)
        return text;
    const std::optional<qint64> n = whole_number(text);
    return n ? QVariant(*n) : QVariant(text);
}

// A number range's bound of 0 is no bound when the filter says so.
QVariant bound_of(const QVariant& typed_bound, const filter_decl& f)
{
    // Only a value typed() read as a number can be the open 0; a text that is no number stays a
    // bound. With zero_open, "0" to "50" becomes a range with no lower bound and 50 as the upper
    // one.
    const bool zero = typed_bound.typeId() == QMetaType::LongLong && typed_bound.toLongLong() == 0;
    return f.zero_open && f.number && zero ? QVariant() : typed_bound;
}

// The condition a single ticked check box adds.
search_condition ticked_condition(const filter_decl& f)
{
    using k = filter_decl::kind;
    using c = search_condition::kind;
    // Without a first value of its own, a ticked box asks for 1 in the column.
    search_condition out{c::equal, f.column, f.first_value.isValid() ? f.first_value : QVariant(1), {}};
    if (f.what == k::ticked && f.condition) {
        out.what = c::custom;
        out.build = f.condition;
    }
    if (f.what == k::blank)
        out.what = c::blank;
    // Here the column is compared with another column, so the value set above is taken out again.
    if (f.what == k::columns) {
        out.what = c::compare;
        out.value = {};
        out.other = f.other_column;
        out.how = f.comparison;
    }
    return out;
}

// A choice box that takes its value from its list only: every typed
// character is dropped (a plain drop-down would jump to an entry by its
// first letter); arrow keys still step through the list.
class typing_dropped : public QObject {
public:
    using QObject::QObject;

protected:
    // True swallows the key. Arrow keys carry no text and pass; Enter, Tab and Escape carry
    // control characters, which are not printable, and pass as well. A space is printable and is
    // dropped.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            if (!text.isEmpty() && text.at(0).isPrint())
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Checks a choice or party box when the user leaves it. The focus is the
// box's own (its line edit passes it on to the box), so the box is watched,
// not its line edit.
class listed_only : public QObject {
public:
    // The panel is the parent, not the box, so the watcher lives until the panel deletes it.
    listed_only(search_panel* panel, QComboBox* box) : QObject(panel), panel_(panel), box_(box)
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A refusal shows a message and moves the focus, which can send the box another focus-out
        // while the first check still runs. checking_ keeps that one from starting a second
        // message.
        if (watched != box_ || event->type() != QEvent::FocusOut || checking_)
            return QObject::eventFilter(watched, event);
        // The box's own list dropping down, another window taking the focus
        // or a box no longer in use does not leave it.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // While dropped down, the list stands in a window of its own; a view in the panel's own
        // window is not a list that has dropped down.
        const QWidget* list = box_->view() ? box_->view()->window() : nullptr;
        const bool own_list = list && list != box_->window() && list->isVisible();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || own_list || !box_->isEnabled())
            return QObject::eventFilter(watched, event);
        // The message's event loop may take the panel with its screen.
        const QPointer<listed_only> self(this);
        const QString name = box_->objectName();
        checking_ = true;
        // Each check answers true for a box that is not of its kind, so the name alone picks the
        // one that applies, and a refusal by the first stops the second.
        panel_->check_listed(name) && panel_->check_party(name);
        if (self)
            checking_ = false;
        return false;
    }

private:
    search_panel* panel_;
    QComboBox* box_;
    bool checking_ = false;
};

// The pointer leads into `filters` and holds as long as that vector is not changed. The kind is
// compared too, so a box of another kind gives null, which the checks take as nothing to check.
const filter_decl* filter_of(const std::vector<filter_decl>& filters, const QString& name, filter_decl::kind what)
{
    for (const filter_decl& f : filters)
        if (f.what == what && f.box == name)
            return &f;
    return nullptr;
}

const filter_decl* choice_filter(const std::vector<filter_decl>& filters, const QString& name)
{
    return filter_of(filters, name, filter_decl::kind::choice);
}

} // namespace

check_pair_boxes add_check_pair(const filter_decl& pair, QWidget* parent, QBoxLayout* line)
{
    check_pair_boxes boxes;
    QCheckBox* first = boxes.first = new QCheckBox(pair.caption, parent);
    first->setObjectName(pair.box);
    QCheckBox* second = boxes.second = new QCheckBox(pair.second_caption, parent);
    second->setObjectName(pair.second_box);
    line->addWidget(first);
    line->addWidget(second);
    switch (pair.pairing) {
    case filter_decl::pair_kind::exclusive:
        // toggled is also sent when code ticks a box, so the pair stays exclusive then as well.
        // Only ticking acts on the other box: unticking leaves it alone, so both may be off and
        // the two connections cannot chase each other.
        QObject::connect(first, &QCheckBox::toggled, second, [second](bool on) { if (on) second->setChecked(false); });
        QObject::connect(second, &QCheckBox::toggled, first, [first](bool on) { if (on) first->setChecked(false); });
        break;
    case filter_decl::pair_kind::opposite:
        // One box is ticked from the start and a click on either turns the other. clicked comes
        // from the user and not from setChecked, so the two do not call each other, and a box set
        // by code, as in clear(), leaves its partner as it is.
        first->setChecked(true);
        QObject::connect(first, &QCheckBox::clicked, second,
                         [first, second] { second->setChecked(!first->isChecked()); });
        QObject::connect(second, &QCheckBox::clicked, first,
                         [first, second] { first->setChecked(!second->isChecked()); });
        break;
    case filter_decl::pair_kind::either:
    case filter_decl::pair_kind::independent: break;
    }
    return boxes;
}

search_panel::search_panel(std::vector<filter_decl> filters, QWidget* parent)
    : QWidget(parent), filters_(std::move(filters))
{
    setLayoutDirection(Qt::RightToLeft);
    mark_zoom_container(this);   // the zoom enlarges its controls as a record screen's
    // The filters of no page stand above the pages' tabs, if any.
    std::vector<QString> pages;
    for (const filter_decl& f : filters_)
        if (!f.page.isEmpty() && std::find(pages.begin(), pages.end(), f.page) == pages.end())
            pages.push_back(f.page);
    // Without pages no outer layout is made, as lay_out then sets its own layout on the panel, and
    // a widget holds just one.
    auto* whole = pages.empty() ? nullptr : new QVBoxLayout(this);
    QTabWidget* tabs = nullptr;
    if (whole) {
        tabs = new QTabWidget(this);
        tabs->setObjectName(QStringLiteral("search_pages"));
    }
    // Pass -1 places the filters without a page and the later passes one page each: two pages give
    // -1, 0 and 1. The size is cast to int because -1 against an unsigned size would compare as a
    // huge number and end the loop at once.
    for (int page = -1; page < int(pages.size()); ++page) {
        std::vector<size_t> placed;
        for (size_t at = 0; at < filters_.size(); ++at)
            if (page < 0 ? filters_[at].page.isEmpty() : filters_[at].page == pages[size_t(page)])
                placed.push_back(at);
        QWidget* holder = this;
        if (page >= 0) {
            holder = new QWidget(tabs);
            tabs->addTab(holder, pages[size_t(page)]);
        }
        // No filter stands above the tabs, so they take the whole panel and no empty layout is
        // made.
        if (whole && page < 0 && placed.empty()) {
            whole->addWidget(tabs);
            continue;
        }
        lay_out(placed, holder, whole && page < 0 ? whole : nullptr);
        if (whole && page < 0)
            whole->addWidget(tabs, 1);
    }
    install_enter_as_tab(this);
}

search_panel::~search_panel()
{
    // The watchers go first, while filters_ still exists. QWidget's destructor deletes the child
    // boxes after the panel's members are gone, and a box losing its focus then would have its
    // watcher call into the panel. A deleted watcher also leaves its box's filters and the panel's
    // children, so nothing is deleted twice.
    for (QObject* check : leave_checks_)
        delete check;
}

void search_panel::lay_out(const std::vector<size_t>& placed, QWidget* holder, QVBoxLayout* above)
{
    // A long panel stands in two columns, the first half on the right.
    auto* columns = above ? new QHBoxLayout : new QHBoxLayout(holder);
    if (above)
        above->addLayout(columns);
    auto* first = new QFormLayout;
    // 12 filters stay in one column. 13 take two: half is (13 + 1) / 2 = 7, so seven stand in the
    // first and six in the second, the first column taking the odd one.
    auto* second = placed.size() > long_panel ? new QFormLayout : nullptr;
    for (QFormLayout* f : {first, second})
        if (f) {
            f->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
            columns->addLayout(f, 1);
        }
    const size_t half = (placed.size() + 1) / 2;
    for (size_t i = 0; i < placed.size(); ++i) {
        const filter_decl& f = filters_[placed[i]];
        QFormLayout* form = second && i >= half ? second : first;
        using k = filter_decl::kind;
        QWidget* row = nullptr;
        switch (f.what) {
        case k::equal:
        case k::contains:
        case k::begins_with:
        case k::custom:
            row = filter_box(holder, f.box, f, f.what == k::equal && f.date);
            break;
        case k::choice: {
            auto* reread = f.read_choices ? new reread_combo(f, holder) : nullptr;
            // A box made with the panel as its parent moves to the holder when its row is added to
            // the layout there.
            QComboBox* combo = reread ? reread : new QComboBox(this);
            combo->setObjectName(f.box);
            // The blank entry at index 0 stands for no choice; clear() goes back to it.
            combo->addItem(QString());
            combo->addItems(f.choices);
            combo->setEditable(f.typed);
            // Comes after setEditable, because reread() puts the shown text back as typed text in
            // an editable box and by looking up the entry in another. Without reading at opening,
            // the box shows the declared choices until its list first drops down.
            if (reread && f.read_at_opening)
                reread->reread();
            if (f.typed) {
                combo->setInsertPolicy(QComboBox::NoInsert);
                combo->setCurrentIndex(0);
                // A typed box with neither a message nor listed_only takes free text, so nothing
                // watches it.
                if (!f.not_listed.isEmpty() || f.listed_only)
                    leave_checks_.push_back(new listed_only(this, combo));
            } else {
                combo->installEventFilter(new typing_dropped(combo));
            }
            row = combo;
            break;
        }
        case k::party: {
            auto* combo = new party_combo(f.read_parties, f.party_headings, holder);
            combo->setObjectName(f.box);
            // A party box is watched whatever its filter says; check_party itself lets typed text
            // through where the filter searches by it.
            leave_checks_.push_back(new listed_only(this, combo));
            row = combo;
            break;
        }
        case k::ticked:
        case k::blank:
        case k::columns:
        case k::lines: {
            // The box carries its own caption, so it takes a whole row and skips the captioned row
            // added after the switch.
            auto* check = new QCheckBox(f.caption, holder);
            check->setObjectName(f.box);
            form->addRow(check);
            continue;
        }
        case k::range:
        case k::date_range: {
            const bool date = f.what == k::date_range;
            row = new QWidget(this);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->addWidget(filter_box(row, f.box, f, date));
            if (!f.copy_button.isEmpty()) {
                auto* copy = new QPushButton(to_caption, row);
                copy->setObjectName(f.copy_button);
                // Inside a dialog a push button is an auto default one, and Enter in a bound's box
                // could press it and overwrite the upper bound.
                copy->setAutoDefault(false);
                const QString from = f.box;
                // The button keeps the lower box's name, not a pointer to the filter; copy_range
                // finds the filter again by it.
                connect(copy, &QPushButton::clicked, this, [this, from] { copy_range(from); });
                line->addWidget(copy);
            } else {
                line->addWidget(caption_label(row, to_caption));
            }
            // An upper bound of its own caption ("تا کد ...").
            if (!f.second_caption.isEmpty())
                line->addWidget(caption_label(row, f.second_caption));
            line->addWidget(filter_box(row, f.to_box, f, date));
            line->addStretch(1);
            break;
        }
        case k::check_pair: {
            row = new QWidget(this);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            add_check_pair(f, row, line);
            line->addStretch(1);
            // Both check boxes show captions of their own, so the row is added without a label.
            form->addRow(row);
            continue;
        }
        }
        form->addRow(caption_label(holder, f.caption), row);
    }
}

QWidget* search_panel::box(const QString& name) const
{
    // Searches all levels below the panel, pages included, and gives the first match or null. Two
    // widgets with the same name would hide one another, so names must be unique across the whole
    // panel, not just within a page.
    return findChild<QWidget*>(name);
}

// A name without a date box is passed over, so a panel with one of the two bounds can be given
// both dates.
void search_panel::set_dates(const QString& from, const QString& to, const QString& from_box, const QString& to_box)
{
    if (auto* box = box_as<persian_date_edit>(from_box))
        box->show_given_date(from);
    if (auto* box = box_as<persian_date_edit>(to_box))
        box->show_given_date(to);
}

void search_panel::copy_range(const QString& from_box)
{
    for (const filter_decl& f : filters_) {
        if (f.box != from_box)
            continue;
        auto* from = box_as<QLineEdit>(f.box);
        auto* to = box_as<QLineEdit>(f.to_box);
        if (!from || !to)
            return;
        // The casts rest on lay_out, which makes both boxes of a date range as date boxes. The
        // date is handed over through the date box's own methods, not as plain line text.
        if (f.what == filter_decl::kind::date_range)
            static_cast<persian_date_edit*>(to)->set_date_text(static_cast<persian_date_edit*>(from)->date_text());
        else
            to->setText(from->text());
        return;
    }
}

// Conditions come out in the order the filters were declared, and a filter left empty normally
// adds none. Nothing is refused or shown here.
std::vector<search_condition> search_panel::conditions() const
{
    std::vector<search_condition> out;
    using k = filter_decl::kind;
    for (const filter_decl& f : filters_) {
        switch (f.what) {
        case k::equal:
        case k::contains:
        case k::begins_with: {
            // The same test for a date as in lay_out: f.date counts for an equal filter alone, so
            // a contains filter with it set still has a plain box and is read as one.
            const QVariant v = typed(box_as<QLineEdit>(f.box), f, f.what == k::equal && f.date);
            const search_condition::kind what = f.what == k::equal      ? search_condition::kind::equal
                                                : f.what == k::contains ? search_condition::kind::contains
                                                                        : search_condition::kind::begins_with;
            if (v.isValid())
                out.push_back({what, f.column, v, {}});
            break;
        }
        case k::ticked:
        case k::blank:
        case k::columns:
            if (box_as<QCheckBox>(f.box)->isChecked())
                out.push_back(ticked_condition(f));
            break;
        case k::lines:
            if (box_as<QCheckBox>(f.box)->isChecked()) {
                search_condition c{search_condition::kind::lines, f.column, {}, {}};
                c.line_table = f.line_table;
                // Lines that name no key of their own are tied by a column of the same name as the
                // main one.
                c.line_key = f.line_key.isEmpty() ? f.column : f.line_key;
                c.line_shared = f.line_shared;
                c.line_blank = f.line_blank;
                out.push_back(c);
            }
            break;
        case k::party:
            // A chosen row still shown in the box searches by its code. Suppose "Steel" with code
            // 12 was chosen: the column must equal 12. Once the text is edited to "Stee" there is
            // no code, and the filter looks for "Stee" inside the typed_contains column if it
            // names one, or adds nothing.
            if (const QString code = party_code(f.box); !code.isEmpty()) {
                if (f.condition)
                    out.push_back({search_condition::kind::custom, f.column, code, {}, f.condition});
                else
                    out.push_back({search_condition::kind::equal, f.column, code, {}});
            } else if (const auto* party = dynamic_cast<const party_combo*>(box(f.box));
                       party && !f.typed_contains.isEmpty() && !party->currentText().trimmed().isEmpty()) {
                out.push_back({search_condition::kind::contains, f.typed_contains, party->currentText().trimmed(), {}});
            }
            break;
        case k::choice:
            if (const QString v = choice_text(f.box); !v.isEmpty()) {
                if (f.condition)
                    out.push_back({search_condition::kind::custom, f.column, v, {}, f.condition});
                else
                    out.push_back({search_condition::kind::equal, f.column, v, {}});
            }
            break;
        case k::custom:
            // With blanks_filled, a box holding nothing but spaces counts as filled in: three
            // spaces call the condition with an empty text, while a wholly empty box adds nothing.
            // The untrimmed text is tested here because typed() trims and could not tell the two
            // apart.
            if (const QLineEdit* line = box_as<QLineEdit>(f.box);
                f.blanks_filled && f.condition && !line->text().isEmpty() && line->text().trimmed().isEmpty())
                out.push_back({search_condition::kind::custom, f.column, QString(), {}, f.condition});
            else if (const QVariant v = typed(line, f, false); v.isValid() && f.condition)
                out.push_back({search_condition::kind::custom, f.column, v, {}, f.condition});
            break;
        case k::range:
        case k::date_range: {
            const bool date = f.what == k::date_range;
            QVariant from = bound_of(typed(box_as<QLineEdit>(f.box), f, date), f);
            QVariant to = bound_of(typed(box_as<QLineEdit>(f.to_box), f, date), f);
            // Runs after bound_of, so a side still open here is an empty date box. It takes
            // empty_date_text as its bound, and the range is added even when both boxes are empty.
            if (date && f.empty_date_bounds) {
                if (!from.isValid())
                    from = empty_date_text;
                if (!to.isValid())
                    to = empty_date_text;
            }
            if (from.isValid() || to.isValid())
                out.push_back({search_condition::kind::range, f.column, from, to});
            break;
        }
        case k::check_pair: {
            const bool first = box_as<QCheckBox>(f.box)->isChecked();
            const bool second = box_as<QCheckBox>(f.second_box)->isChecked();
            // Independent boxes each add a condition, so both ticked add two, the second on its
            // own column if it has one. In the other pairings the two stand for two values of one
            // column: both or neither ticked means no choice between them and adds nothing.
            if (f.pairing == filter_decl::pair_kind::independent) {
                if (first)
                    out.push_back({search_condition::kind::equal, f.column, f.first_value, {}});
                if (second)
                    out.push_back({search_condition::kind::equal, f.second_column.isEmpty() ? f.column : f.second_column,
                                   f.second_value, {}});
            } else if (first != second) {
                out.push_back({f.condition ? search_condition::kind::custom : search_condition::kind::equal, f.column,
                               first ? f.first_value : f.second_value, {}, f.condition});
            }
            break;
        }
        }
    }
    return out;
}

void search_panel::clear()
{
    QStringList kept;
    for (const filter_decl& f : filters_)
        if (f.kept_on_clear)
            kept << f.box << f.to_box << f.second_box;
    // The parents are climbed because findChildren also finds the line edit inside a combo box,
    // which is kept when its combo is. Unnamed widgets are stepped over: `kept` holds empty names
    // from filters without a second box, and an unnamed widget would match those.
    const auto is_kept = [&kept](const QWidget* w) {
        for (const QWidget* p = w; p; p = p->parentWidget())
            if (!p->objectName().isEmpty() && kept.contains(p->objectName()))
                return true;
        return false;
    };
    for (QLineEdit* line : findChildren<QLineEdit*>()) {
        if (is_kept(line))
            continue;
        if (auto* date = qobject_cast<persian_date_edit*>(line))
            date->set_date_text(QString());
        else
            line->clear();
    }
    for (QCheckBox* check : findChildren<QCheckBox*>())
        if (!is_kept(check))
            check->setChecked(false);
    for (QComboBox* combo : findChildren<QComboBox*>()) {
        if (is_kept(combo))
            continue;
        // A party box has no blank entry, so index 0 would choose its first row. The text is
        // emptied before forget(), which refills the list and puts back whatever text the box
        // shows. party_combo has no Q_OBJECT, so it is told by dynamic_cast.
        if (auto* party = dynamic_cast<party_combo*>(combo)) {
            party->setEditText(QString());
            party->forget();
            continue;
        }
        combo->setCurrentIndex(0);
        // If index 0 is current already, setting it again changes nothing and a typed text would
        // stay, so the text is emptied as well.
        if (combo->isEditable())
            combo->setEditText(QString());
    }
}

QString search_panel::choice_text(const QString& name) const
{
    const auto* combo = box_as<QComboBox>(name);
    return combo ? combo->currentText().trimmed() : QString();
}

// True means there is nothing to refuse: the box is not a choice box, its filter sets no limit, or
// it is blank. Otherwise the trimmed text must equal an entry whole, with upper and lower case
// told apart.
bool search_panel::check_listed(const QString& name)
{
    const filter_decl* f = choice_filter(filters_, name);
    auto* combo = box_as<QComboBox>(name);
    if (!f || !combo || (f->not_listed.isEmpty() && !f->listed_only))
        return true;
    const QString text = combo->currentText().trimmed();
    if (text.isEmpty())
        return true;
    QStringList entries;
    // With checked_as_shown the entries in the box decide, without a new read. Otherwise the list
    // is read anew, so an entry added since the last drop-down is accepted.
    if (f->read_choices && f->checked_as_shown)
        for (int at = 0; at < combo->count(); ++at)
            entries << combo->itemText(at);
    else
        entries = f->read_choices ? f->read_choices() : f->choices;
    for (const QString& c : entries)
        if (c.trimmed() == text)
            return true;
    return refuse(combo, *f, f->not_listed);
}

// Returns false in all cases, so that a check can end with it in one line. A filter without a text
// of its own gets the general message with the box's caption in it; any other text is shown as
// given. Without a widget there is nothing to point at, and the message stands alone.
bool search_panel::refuse(QWidget* box, const filter_decl& f, const QString& text)
{
    // The box a refusal names: a range's upper box by its own caption when
    // it has one.
    const QString& invalid = current_login().invalid_value_message;
    const QString caption = box && box->objectName() == f.to_box && !f.second_caption.isEmpty() ? f.second_caption
                                                                                                 : f.caption;
    const QString said = text.isEmpty() || text == invalid ? naming_box(invalid, caption) : text;
    if (box)
        refuse_in_box(box, said, this);
    else
        msg_box(said, this);
    return false;
}

QString search_panel::party_code(const QString& name) const
{
    const auto* party = dynamic_cast<const party_combo*>(box(name));
    if (!party || party->currentText().trimmed().isEmpty())
        return {};
    // The code holds only while the box still shows the name it was chosen with. Editing the text
    // gives up the code without clearing it, and bringing the same name back makes it count again.
    // Where rows share a name, the row last chosen gives the code.
    return party->currentText().trimmed() == party->chosen_name.trimmed() ? party->chosen_code.trimmed() : QString();
}

bool search_panel::check_party(const QString& name)
{
    const filter_decl* f = filter_of(filters_, name, filter_decl::kind::party);
    auto* party = dynamic_cast<party_combo*>(box(name));
    if (!f || !party)
        return true;
    const QString text = party->currentText().trimmed();
    // With typed_contains any text will do, as conditions() then searches by the text itself.
    if (text.isEmpty() || text == party->chosen_name.trimmed() || !f->typed_contains.isEmpty())
        return true;
    return refuse(party, *f, f->not_listed);
}

void search_panel::narrow_party(const QString& name, const QString& text)
{
    if (auto* party = dynamic_cast<party_combo*>(box(name)))
        party->narrow(text);
}

// Goes through the filters in the order declared and stops at the first fault, so the user gets
// one message at a time. For each filter the text is tested first, then the date or number, and
// last whether a choice or party is one of its list.
bool search_panel::check_boxes()
{
    using k = filter_decl::kind;
    // Without a table name the texts are not held against a column; the other tests still run.
    const table_def* table = table_.isEmpty() ? nullptr : schema::year().find(table_);
    for (const filter_decl& f : filters_) {
        QStringList names{f.box};
        if (!f.to_box.isEmpty())
            names << f.to_box;
        // The column a typed text is compared with, when it is the table's.
        const column_def* column = nullptr;
        if (table && (f.what == k::equal || f.what == k::contains || f.what == k::begins_with || f.what == k::range
                      || f.what == k::choice))
            column = table->column(f.column);
        for (const QString& n : names) {
            QWidget* w = box(n);
            QString text;
            // Date boxes are left out here, as date_problem() judges them below. A combo box that
            // cannot be typed in leaves the text empty and passes.
            if (auto* line = qobject_cast<QLineEdit*>(w); line && !qobject_cast<persian_date_edit*>(w))
                text = line->text();
            else if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->isEditable())
                text = combo->currentText();
            if (store::holds_control_character(text)
                || (column && store::fault_of(*column, text.trimmed()) != store::text_fault::none))
                return refuse(w, f);
            if (auto* date = qobject_cast<persian_date_edit*>(w)) {
                // The date service's reason, in the panel's message form.
                if (const QString problem = date->date_problem(); !problem.isEmpty()) {
                    msg_box(problem, this);
                    // Set after the message, so the user comes back to the date that has to be
                    // corrected.
                    date->setFocus(Qt::OtherFocusReason);
                    return false;
                }
            } else if (auto* line = qobject_cast<QLineEdit*>(w); line && f.number) {
                // A number that is none, or beyond 64 bits, is refused, never read as 0.
                const QString typed = line->text().trimmed();
                // An empty text counts as all digits and passes as no value. With digits_only a
                // minus sign is refused even before a whole number. Without it the text must fit
                // 64 bits: 9223372036854775807 passes and one more is refused.
                const bool digits = std::all_of(typed.begin(), typed.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
                if ((f.digits_only && !digits) || (!typed.isEmpty() && !whole_number(typed)))
                    return refuse(line, f);
            }
        }
        if (f.what == k::choice && !check_listed(f.box))
            return false;
        if (f.what == k::party && !check_party(f.box))
            return false;
    }
    return true;
}

// Writes out what an open number bound means. conditions() reads the 0 shown here as no bound
// again, through bound_of, so showing it does not change the search.
void search_panel::show_open_bounds()
{
    for (const filter_decl& f : filters_)
        if (f.what == filter_decl::kind::range && f.number && f.zero_open)
            for (const QString& n : {f.box, f.to_box})
                if (auto* line = box_as<QLineEdit>(n)) {
                    // Empty shows 0; a grouped number shows as the number it is.
                    const QString text = line->text().trimmed();
                    // A text that is no whole number is left as typed, for check_boxes() to
                    // refuse. "0050" becomes "50"; "50" already reads so and is not set again.
                    const std::optional<qint64> number = whole_number(text);
                    if (text.isEmpty())
                        line->setText(QStringLiteral("0"));
                    else if (number && QString::number(*number) != text)
                        line->setText(QString::number(*number));
                }
}

// The query over the lines' own table. With line_blank set it takes just the lines where that
// column is blank.
store::declared_query line_query(connection& conn, const search_condition& c)
{
    store::declared_query lines(conn, c.line_table);
    if (!c.line_blank.isEmpty())
        lines.blank(c.line_blank);
    return lines;
}

std::vector<std::pair<QString, QString>> line_link(const search_condition& c)
{
    // Each pair holds the main table's column first and the lines' column second. A condition on
    // "no" with the key "doc_no" and the shared column "year" gives {no, doc_no} and {year, year}.
    // The key falls back to the column here too, for a condition that was not made by
    // conditions().
    std::vector<std::pair<QString, QString>> link{{c.column, c.line_key.isEmpty() ? c.column : c.line_key}};
    for (const QString& shared : c.line_shared)
        link.emplace_back(shared, shared);
    return link;
}

} // namespace kavon::kit
