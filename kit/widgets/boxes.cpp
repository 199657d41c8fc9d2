#include "kit/widgets/boxes.h"
#include "kit/widgets/shown_whole.h"

#include <QEvent>
#include "kit/view/number_cells.h"
#include "kit/widgets/table_combo.h"

#include <QAbstractButton>
#include <algorithm>
#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QPersistentModelIndex>
#include <QStandardItemModel>
#include <QTimer>
#include <QTableView>
#include <QTimer>

#include "database/same_text.h"
#include "services/data/decimal.h"
#include "services/login_state.h"
#include "services/ui/key_filters.h"
#include "services/ui/look.h"
#include "services/ui/messages.h"
#include "services/ui/popup_place.h"

namespace kavon::kit {

QLabel* caption_label(QWidget* parent, const QString& text, const QString& name)
{
    auto* label = new QLabel(text, parent);
    if (!name.isEmpty())
        label->setObjectName(name);
    keep_caption_whole(label);
    label->setMinimumWidth(label->sizeHint().width());
    return label;
}

QLineEdit* text_box(QWidget* parent, const QString& name, int max_length)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    limit_typing(box, max_length);
    return box;
}

QPlainTextEdit* note_box(QWidget* parent, const QString& name, int max_length)
{
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setLayoutDirection(Qt::RightToLeft);
    QTextOption option = box->document()->defaultTextOption();
    option.setTextDirection(Qt::RightToLeft);
    option.setAlignment(Qt::AlignRight);
    box->document()->setDefaultTextOption(option);
    box->setTabChangesFocus(true);
    limit_typing(box, max_length);
    return box;
}

QLineEdit* code_box(QWidget* parent, int max_length, const QString& name)
{
    QLineEdit* box = text_box(parent, name, max_length);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignCenter);
    return box;
}

QPlainTextEdit* remarks_box(QWidget* parent, int max_length)
{
    QPlainTextEdit* box = note_box(parent, QStringLiteral("mattach"), max_length);
    box->setToolTip(QStringLiteral("ملاحظات"));
    return box;
}

QLineEdit* number_box(QWidget* parent, const QString& name, int max_length)
{
    QLineEdit* box = text_box(parent, name, max_length);
    attach_number_filter(box);
    return box;
}

// ------------------------------------------------------------------ amount

amount_box::amount_box(QWidget* parent) : QLineEdit(parent)
{
    attach_number_filter(this);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setLayoutDirection(Qt::LeftToRight);
}

QString amount_box::shown(qint64 value)
{
    return value == 0 ? QString() : format(value);
}

QString amount_box::format(qint64 value)
{
    const bool negative = value < 0;
    // The magnitude as text: the smallest value has no positive twin.
    QString digits = QString::number(value);
    if (negative)
        digits.remove(0, 1);
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits[i];
    }
    return negative ? QLatin1Char('-') + out : out;
}

std::optional<qint64> amount_box::parse(const QString& text)
{
    QString plain;
    for (QChar c : text) {
        if (c == QLatin1Char(',') || c == QLatin1Char(' '))
            continue;
        plain += to_ascii_digit(c);
    }
    if (plain.isEmpty())
        return qint64(0);
    bool ok = false;
    const qint64 v = plain.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

namespace {

// A plain number's text grouped by thousands, its decimals kept.
QString grouped(const QString& plain)
{
    const qsizetype point = plain.indexOf(u'.');
    const QString whole = point < 0 ? plain : plain.left(point);
    bool ok = false;
    const qint64 w = whole.toLongLong(&ok);
    QString out = ok ? amount_box::format(w) : whole;
    if (ok && w == 0 && whole.startsWith(u'-'))
        out.prepend(u'-');
    return point < 0 ? out : out + plain.mid(point);
}

} // namespace

void amount_box::set_decimals(int digits) { decimals_ = room_ = std::clamp(digits, 0, decimal::max_scale); }

std::optional<QString> amount_box::typed_plain(const QString& text) const
{
    QString plain;
    for (QChar c : text) {
        if (c == QLatin1Char(',') || c == QLatin1Char(' ') || c == QChar(0x066C))
            continue;
        plain += c == QChar(0x066B) ? QChar(u'.') : to_ascii_digit(c);
    }
    if (plain.isEmpty())
        return QStringLiteral("0");
    // Digits only, a sign in front and a point: no exponent, no letter.
    for (qsizetype i = 0; i < plain.size(); ++i)
        if (!plain[i].isDigit() && plain[i] != u'.' && !(i == 0 && plain[i] == u'-'))
            return std::nullopt;
    const std::optional<decimal> d = decimal::parse(plain);
    if (!d)
        return std::nullopt;
    // Zeros after the last decimal carry nothing.
    qint64 units = d->units();
    int scale = d->scale();
    while (scale > 0 && units % 10 == 0) {
        units /= 10;
        --scale;
    }
    if (scale > room_)
        return std::nullopt;
    const std::optional<decimal> kept = decimal::from_units(units, scale);
    return kept ? std::optional<QString>(kept->to_string()) : std::nullopt;
}

std::optional<QVariant> amount_box::exact_value() const
{
    if (room_ == 0) {
        if (const std::optional<qint64> v = parse(text()))
            return QVariant(qlonglong(*v));
        return std::nullopt;
    }
    const std::optional<QString> plain = typed_plain(text());
    if (!plain)
        return std::nullopt;
    if (!plain->contains(u'.'))
        return QVariant(qlonglong(plain->toLongLong()));
    return QVariant(*plain);
}

void amount_box::set_value(const QVariant& stored)
{
    room_ = decimals_;
    const std::optional<decimal> d = decimal::from_variant(stored);
    if (!d) {
        // No number: shown as it stands, for the save to refuse.
        show_whole(this, stored.toString().trimmed());
        return;
    }
    // The stored value's own decimals, zeros after the last left out.
    const QString plain = kit::exact_text(stored);
    if (const qsizetype point = plain.indexOf(u'.'); point >= 0)
        room_ = std::max(room_, int(plain.size() - point - 1));
    show_whole(this, hasFocus() ? plain : d->is_zero() ? QString() : grouped(plain));
}

qint64 amount_box::amount() const
{
    return parse(text()).value_or(0);
}

void amount_box::set_amount(qint64 value)
{
    room_ = decimals_;
    show_whole(this, hasFocus() ? QString::number(value) : shown(value));
}

void amount_box::set_longest(int digits)
{
    longest_ = std::max(digits, 0);
    limit_to(hasFocus());
}

void amount_box::limit_to(bool focused)
{
    if (longest_ > 0)
        limit_typing(this, focused ? longest_ : longest_ + (longest_ - 1) / 3 + 1);
}

void amount_box::focusInEvent(QFocusEvent* event)
{
    // Typed without separators; shown with them.
    limit_to(true);
    if (room_ > 0) {
        if (const auto v = typed_plain(text()))
            show_whole(this, text().trimmed().isEmpty() ? QString() : *v);
    } else if (const auto v = parse(text()))
        show_whole(this, *v == 0 && text().trimmed().isEmpty() ? QString() : QString::number(*v));
    QLineEdit::focusInEvent(event);
}

void amount_box::focusOutEvent(QFocusEvent* event)
{
    limit_to(false);
    if (room_ > 0) {
        if (const auto v = typed_plain(text()))
            show_whole(this, *v == QLatin1String("0") ? QString() : grouped(*v));
    } else if (const auto v = parse(text()))
        show_whole(this, shown(*v));
    QLineEdit::focusOutEvent(event);
}

namespace {

class focus_alignment : public QObject {
public:
    explicit focus_alignment(QLineEdit* box) : QObject(box), box_(box)
    {
        box->installEventFilter(this);
        follow(box->hasFocus());
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            follow(event->type() == QEvent::FocusIn);
        return false;
    }

private:
    void follow(bool focused)
    {
        box_->setAlignment((focused ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute | Qt::AlignVCenter);
    }
    QLineEdit* box_;
};

class digit_grouping : public QObject {
public:
    digit_grouping(QLineEdit* box, int typed_length, int shown_length)
        : QObject(box), box_(box), typed_(typed_length), shown_(shown_length)
    {
        box->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
            return false;
        const bool in = event->type() == QEvent::FocusIn;
        const QString text = box_->text();
        const std::optional<qint64> value = amount_box::parse(text);
        // A stored figure longer than either form stays whole.
        limit_typing(box_, in ? typed_ : shown_);
        if (!text.trimmed().isEmpty() && value)
            show_whole(box_, in ? QString::number(*value) : amount_box::format(*value));
        return false;
    }

private:
    QLineEdit* box_;
    int typed_, shown_;
};

} // namespace

void group_digits_when_left(QLineEdit* box, int typed_length, int shown_length)
{
    if (!box || box->property("digits_grouped").toBool())
        return;
    box->setProperty("digits_grouped", true);
    new digit_grouping(box, typed_length, shown_length);
}

void align_left_while_focused(QLineEdit* box)
{
    if (!box || box->property("focus_aligned").toBool())
        return;
    box->setProperty("focus_aligned", true);
    new focus_alignment(box);
}

// -------------------------------------------------------------------- pick

pick_box::pick_box(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::currentTextChanged, this, [this] { show_companion(); });
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        touched_ = true;
        if (narrows_by_words_)
            narrowed_ = false;
    });
    connect(this, qOverload<int>(&QComboBox::activated), this, [this] {
        touched_ = true;
        picked_ = code();
        picked_name_ = currentText().trimmed();
    });
}

void pick_box::show_names(bool on)
{
    names_ = on;
    if (table_)
        setModelColumn(on ? 1 : 0);
}

QString pick_box::code() const
{
    const QString text = currentText().trimmed();
    if (!names_ || text.isEmpty())
        return text;
    const int at = currentIndex();
    if (at >= 0 && size_t(at) < choices_.size() && choices_[size_t(at)].name.trimmed() == text)
        return choices_[size_t(at)].code.trimmed();
    if (text == picked_name_)
        return picked_;
    if (const int found = choice_of(text); found >= 0)
        return choices_[size_t(found)].code.trimmed();
    // A code of the list typed as it stands there.
    const int coded = coded_choice(text);
    return coded >= 0 ? choices_[size_t(coded)].code.trimmed() : QString();
}

int pick_box::coded_choice(const QString& text) const
{
    const QString t = text.trimmed();
    for (size_t i = 0; i < choices_.size() && !t.isEmpty(); ++i)
        if (choices_[i].code.trimmed() == t)
            return int(i);
    return -1;
}

void pick_box::set_name_label(QLabel* label)
{
    name_label_ = label;
    show_companion();
}

void pick_box::refill()
{
    if (finder) {
        // Text typed narrows the list; a value shown untouched opens it
        // from its start, the value's own row added.
        const QString text = currentText();
        std::vector<choice> found = finder(touched_ ? text : QString());
        if (!touched_ && !trim_blanks(text).isEmpty()) {
            std::vector<QStringList> codes;
            for (const choice& c : found)
                codes.push_back({shown_of(c)});
            if (row_showing(codes, 0, text) < 0)
                for (choice& c : finder(text))
                    if (std::none_of(found.begin(), found.end(), [&](const choice& f) { return f.code == c.code; }))
                        found.push_back(std::move(c));
        }
        set_choices(std::move(found));
    } else if (source)
        set_choices(source());
}

int pick_box::choice_of(const QString& text) const
{
    std::vector<QStringList> codes;
    codes.reserve(choices_.size());
    for (const choice& c : choices_)
        codes.push_back({shown_of(c)});
    return row_showing(codes, 0, text);
}

void pick_box::set_choices(std::vector<choice> choices)
{
    const QString typed = currentText();
    choices_ = std::move(choices);
    const QSignalBlocker block(this);
    clear();
    for (const choice& c : choices_) {
        if (!table_) {
            addItem(shown_of(c));
            continue;
        }
        QList<QStandardItem*> row{new QStandardItem(c.code), new QStandardItem(c.name)};
        if (table_->columnCount() == 3)
            row << new QStandardItem(c.more);
        else
            for (int at = 2; at < table_->columnCount(); ++at)
                row << new QStandardItem(c.further.value(at - 2));
        table_->appendRow(row);
    }
    setCurrentIndex(-1);
    setEditText(typed);
    show_companion();
}

void pick_box::set_headings(const QStringList& headings)
{
    table_ = new QStandardItemModel(0, int(headings.size()), this);
    table_->setHorizontalHeaderLabels(headings);
    auto* view = new QTableView(this);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    view->setMinimumWidth(360);
    setModel(table_);
    setView(view);
    setModelColumn(names_ ? 1 : 0);
    set_choices(std::move(choices_));
}

void pick_box::set_companion(QLineEdit* companion)
{
    companion_ = companion;
    if (companion_) {
        companion_->setReadOnly(true);
        companion_->setFocusPolicy(Qt::NoFocus);
    }
    show_companion();
}

void pick_box::set_code(const QString& code)
{
    stored_ = code.trimmed();
    picked_ = stored_;
    touched_ = false;
    if (finder) {
        // Only the stored value's own row, for its name.
        const QSignalBlocker block(this);
        setEditText(code);
        set_choices(finder(code));
    }
    if (names_) {
        // The stored code's name; a code no entry has any more as it is,
        // or by the name `stored_name` gives it.
        picked_name_ = stored_;
        const int at = coded_choice(stored_);
        if (at >= 0)
            picked_name_ = choices_[size_t(at)].name.trimmed();
        else if (stored_name && !stored_.isEmpty())
            picked_name_ = stored_name(stored_).trimmed();
        {
            const QSignalBlocker block(this);
            setCurrentIndex(at);
            setEditText(picked_name_);
        }
        show_companion();
        return;
    }
    const int at = findText(code.trimmed());
    if (at >= 0)
        setCurrentIndex(at);
    else
        setEditText(code);
    show_companion();
}

bool pick_box::value_valid() const
{
    if (names_) {
        // By name: a blank box, the stored party left as it is, or a name
        // standing for an entry of the list (the one picked, else the
        // first of that name).
        const QString typed = code();
        if (currentText().trimmed().isEmpty() || (keep_stored_ && !touched_ && typed == stored_))
            return true;
        if (typed.isEmpty() || (picked_only_ && typed != picked_))
            return false;
        return std::any_of(choices_.begin(), choices_.end(), [&typed](const choice& c) { return c.code.trimmed() == typed; });
    }
    const QString typed = code();
    if (typed.isEmpty() || (keep_stored_ && !touched_ && typed == stored_))
        return true;
    if (picked_only_)
        return typed == picked_;
    return choice_of(typed) >= 0;
}

bool pick_box::check_value()
{
    refill();
    if (value_valid()) {
        // The list's own spelling of a value typed with the other kaf or yeh;
        // by name, a code typed shows its entry's name.
        const QString shown = currentText().trimmed();
        const int at = shown.isEmpty() ? -1 : choice_of(shown);
        if (at >= 0 && shown_of(choices_[size_t(at)]).trimmed() != shown)
            setEditText(shown_of(choices_[size_t(at)]).trimmed());
        else if (at < 0 && names_ && !shown.isEmpty() && shown != picked_name_)
            if (const int coded = coded_choice(shown); coded >= 0)
                setCurrentIndex(coded);
        return true;
    }
    msg_box(invalid_message_.isEmpty() ? naming_box(current_login().invalid_value_message, caption_) : invalid_message_);
    return false;
}

void pick_box::show_companion()
{
    if (!companion_ && !name_label_)
        return;
    const QString typed = code();
    QString name = names_ ? typed : QString();
    for (const choice& c : choices_)
        if (!names_ && c.code.trimmed() == typed) {
            name = c.name;
            break;
        }
    if (companion_)
        companion_->setText(name);
    if (name_label_)
        name_label_->setText(name);
}

void pick_box::narrow_by_name(const QString& text)
{
    narrowed_ = false;
    const QString wanted = text.trimmed();
    if (wanted.isEmpty()) {
        refill();
        return;
    }
    std::vector<choice> read = finder ? finder(wanted) : source ? source() : choices_;
    QStringList words{wanted};
    if (narrows_by_words_)
        words = wanted.split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(0, 3);
    std::vector<choice> kept;
    for (choice& c : read)
        if (std::all_of(words.cbegin(), words.cend(),
                        [&c](const QString& w) { return c.name.contains(w, Qt::CaseInsensitive); }))
            kept.push_back(std::move(c));
    set_choices(std::move(kept));
    narrowed_ = true;
}

void pick_box::keyPressEvent(QKeyEvent* event)
{
    if (narrows_on_f9_ && event->key() == Qt::Key_F9) {
        narrow_by_name(currentText());
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void pick_box::showPopup()
{
    // A narrowed list drops down as it stands.
    if (!narrowed_)
        refill();
    if (before_popup)
        before_popup();
    widen_popup_to_columns(this);
    QComboBox::showPopup();
    align_popup_to_box(this);
}

void pick_box::hidePopup()
{
    QComboBox::hidePopup();
    narrowed_ = false;
    // The list closes before the row picked in it is taken: what follows
    // the closing (a list filled afresh) waits until the pick is in the box.
    if (after_popup)
        QTimer::singleShot(0, this, [this] {
            if (after_popup)
                after_popup();
        });
}

void pick_box::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    // A popup of the box itself takes the focus without leaving it; another
    // window taking the focus, or the screen closing (its parts may already
    // be gone when the window closes in its destructor), leaves the box alone.
    const Qt::FocusReason reason = event->reason();
    if (checking_ || reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || !isEnabled())
        return;
    // The box's own list dropping down under the mouse takes the focus with
    // another reason; it still does not leave the box.
    if (QWidget* list = view() ? view()->window() : nullptr; list && list != window() && list->isVisible())
        return;
    // The message's event loop may take the box with its screen: nothing
    // touches it once gone.
    const QPointer<pick_box> self(this);
    checking_ = true;
    const bool ok = check_value();
    if (!self)
        return;
    if (!ok)
        setFocus(Qt::OtherFocusReason);
    checking_ = false;
}

// ----------------------------------------------------------- enter as tab

namespace {

// Moves the focus on as Tab (or Shift+Tab) from `from` does.
void move_focus(QWidget* from, bool forward)
{
    QKeyEvent tab(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                  forward ? Qt::NoModifier : Qt::ShiftModifier);
    QCoreApplication::sendEvent(from, &tab);
}

class enter_as_tab : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w)
            return false;
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
                || key->modifiers() & ~Qt::KeypadModifier)
                return false;
            if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QAbstractButton*>(w))
                return false;
            if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
                // In a grid, the next cell of the row, then the next row.
                const QModelIndex at = view->currentIndex();
                if (!at.isValid())
                    return false;
                const int columns = view->model()->columnCount();
                int row = at.row(), column = at.column() + 1;
                if (column >= columns) {
                    column = 0;
                    ++row;
                }
                if (row >= view->model()->rowCount())
                    return true;
                const QPersistentModelIndex next = view->model()->index(row, column);
                // Pressed in the cell's open editor: its delegate has already
                // asked to take the value and close the editor once this key
                // is handled. Moving now would close the editor first, and
                // the delegate would then hand the view an editor it no
                // longer holds; the move waits its turn behind the delegate's.
                if (view->indexWidget(at)) {
                    QMetaObject::invokeMethod(
                        view,
                        [view, next] {
                            if (next.isValid())
                                view->setCurrentIndex(next);
                        },
                        Qt::QueuedConnection);
                    return true;
                }
                view->setCurrentIndex(next);
                return true;
            }
            if (auto* combo = qobject_cast<QComboBox*>(w->parentWidget()); combo && combo->view()->isVisible())
                return false;
            move_focus(w, true);
            return true;
        }
        if (event->type() == QEvent::FocusIn) {
            auto* focus = static_cast<QFocusEvent*>(event);
            auto* line = qobject_cast<QLineEdit*>(w);
            const bool passing = focus->reason() == Qt::TabFocusReason || focus->reason() == Qt::BacktabFocusReason;
            if (line && line->isReadOnly() && passing) {
                const bool forward = focus->reason() == Qt::TabFocusReason;
                QTimer::singleShot(0, line, [line, forward] {
                    if (line->hasFocus())
                        move_focus(line, forward);
                });
            }
        }
        return false;
    }
};

void watch(QWidget* w, QObject* filter)
{
    w->installEventFilter(filter);
}

} // namespace

void install_enter_as_tab(QWidget* screen)
{
    const QString name = QStringLiteral("kit_enter_as_tab");
    QObject* filter = screen->findChild<QObject*>(name, Qt::FindDirectChildrenOnly);
    if (!filter) {
        filter = new enter_as_tab(screen);
        filter->setObjectName(name);
    }
    for (QWidget* w : screen->findChildren<QWidget*>())
        if (w->focusPolicy() & Qt::TabFocus)
            watch(w, filter);
}

void chain_tab_order(QWidget* screen, const QStringList& names)
{
    QWidget* last = nullptr;
    for (const QString& name : names) {
        QWidget* w = screen->findChild<QWidget*>(name);
        if (!w)
            continue;
        // A box shown through a proxy (an editable drop-down's line) is
        // reached through it.
        QWidget* taker = w;
        while (taker->focusProxy())
            taker = taker->focusProxy();
        if (!(taker->focusPolicy() & Qt::TabFocus))
            continue;
        if (last)
            QWidget::setTabOrder(last, w);
        last = w;
    }
}

} // namespace kavon::kit
