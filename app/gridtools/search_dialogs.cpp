/*
 * Shows one modal phrase dialog in two forms, find and filter, on top of a shared `search_state`.
 * The constructor builds the widgets and fills them from the state; after that the state is
 * written only when a button closes the dialog. The find form alone has the start-position boxes
 * and the slow-search note, so their pointers stay null in the filter form and are tested before
 * use.
 */
#include "app/gridtools/search_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/gridtools/grid_search.h"
#include "services/ui/show_form.h"

namespace kavon::gridtools {

namespace {

QCheckBox* check(const char* name, const QString& caption, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

} // namespace

// `state` is kept by reference and written on closing, so it must outlive the dialog.
search_dialog::search_dialog(kind what, search_state& state, QWidget* parent)
    : QDialog(parent), kind_(what), state_(state)
{
    setObjectName(what == kind::find ? QStringLiteral("find_string") : QStringLiteral("filter_string"));
    setWindowTitle(what == kind::find ? QStringLiteral("جستجوي عبارت") : QStringLiteral("فيلتر نمودن گزارش"));
    setLayoutDirection(Qt::RightToLeft);

    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("Text1"));
    text_->setMinimumWidth(320);
    auto* box = new QVBoxLayout(this);
    box->addWidget(text_);

    if (what == kind::find) {
        auto* start = new QGroupBox(this);
        start->setObjectName(QStringLiteral("picture1"));
        from_current_ = check("SSCheck1", QStringLiteral("از محل جاري"), start);
        from_first_ = check("SSCheck2", QStringLiteral("از ابتدا"), start);
        auto* row = new QHBoxLayout(start);
        row->addWidget(from_current_);
        row->addWidget(from_first_);
        box->addWidget(start);
        // `clicked` comes after the box has toggled and only from the user, not from `setChecked`.
        // Setting the partner to the opposite therefore keeps exactly one box ticked without the
        // two handlers calling each other: unticking one ticks the other.
        connect(from_current_, &QCheckBox::clicked, this, [this] { from_first_->setChecked(!from_current_->isChecked()); });
        connect(from_first_, &QCheckBox::clicked, this, [this] { from_current_->setChecked(!from_first_->isChecked()); });
    }

    auto* words = new QGroupBox(this);
    words->setObjectName(QStringLiteral("SSFrame1"));
    combined_ = check("TARKIB", QStringLiteral("ترکيبي"), words);
    and_ = check("AND1", QStringLiteral("AND"), words);
    or_ = check("OR1", QStringLiteral("OR"), words);
    auto* word_row = new QHBoxLayout(words);
    word_row->addWidget(combined_);
    word_row->addWidget(and_);
    word_row->addWidget(or_);
    box->addWidget(words);
    connect(combined_, &QCheckBox::clicked, this, &search_dialog::combined_clicked);
    connect(and_, &QCheckBox::clicked, this, [this] { or_->setChecked(!and_->isChecked()); });
    connect(or_, &QCheckBox::clicked, this, [this] { and_->setChecked(!or_->isChecked()); });

    if (what == kind::find) {
        slow_note_ = new QLabel(QStringLiteral("جستجو در اين حالت ممکن است وقتگير باشد"), this);
        slow_note_->setObjectName(QStringLiteral("Label1"));
        box->addWidget(slow_note_);
    }

    auto* ok = new QPushButton(QStringLiteral("تاييد"), this);
    ok->setObjectName(QStringLiteral("ok"));
    // Enter in the phrase box presses this button.
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("انصراف"), this);
    cancel->setObjectName(QStringLiteral("anseraf"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    box->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &search_dialog::take_ok);
    connect(cancel, &QPushButton::clicked, this, &search_dialog::take_cancel);

    // From the state.
    combined_->setChecked(state_.combined);
    or_->setChecked(!state_.all_words);
    and_->setChecked(state_.all_words);
    // Filling the boxes above emits no `clicked`, so `combined_clicked` has not run and the
    // dependent widgets are set here by hand.
    and_->setEnabled(state_.combined);
    or_->setEnabled(state_.combined);
    if (slow_note_)
        slow_note_->setVisible(state_.combined);
    text_->setText(state_.phrase);
    if (from_current_) {
        // 1 starts at the current place; any other stored value, an unset one included, shows as
        // from the beginning.
        from_current_->setChecked(state_.start == 1);
        from_first_->setChecked(state_.start != 1);
    }
    adjustSize();
    // Both coordinates at 0 count as no remembered position.
    if (state_.left != 0 || state_.top != 0)
        move(state_.left, state_.top);
    else
        place_dialog(this, 0.25);
}

// Searches nested children too, since the boxes sit inside group boxes. Null when this form lacks
// the box, as with "SSCheck1" in the filter form.
QCheckBox* search_dialog::box(const char* name) const
{
    return findChild<QCheckBox*>(QLatin1String(name));
}

void search_dialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    text_->setFocus();
}

// Switching on always begins with AND; switching off clears both boxes, so an earlier OR choice is
// not kept.
void search_dialog::combined_clicked()
{
    const bool on = combined_->isChecked();
    and_->setEnabled(on);
    or_->setEnabled(on);
    and_->setChecked(on);
    or_->setChecked(false);
    if (slow_note_)
        slow_note_->setVisible(on);
}

void search_dialog::take_ok()
{
    state_.answer = 1;
    state_.phrase = text_->text();
    // The filter form leaves the stored start as it was.
    if (from_current_)
        state_.start = from_current_->isChecked() ? 1 : 2;
    state_.left = x();
    state_.top = y();
    state_.combined = combined_->isChecked();
    // Tested through OR because both boxes are clear when combining is off: that case then stores
    // true, and the next dialog opens with AND ticked.
    state_.all_words = !or_->isChecked();
    accept();
}

void search_dialog::take_cancel()
{
    // The position is remembered here as well, while phrase and options keep their stored values.
    state_.answer = 0;
    state_.left = x();
    state_.top = y();
    reject();
}

// Covers both forms, as they share this class; a dialog built but not yet visible does not count.
bool search_dialog::any_open()
{
    // A modal dialog is a window of its own: not in the document area.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<search_dialog*>(w) && w->isVisible())
            return true;
    return false;
}

bool search_dialog::ask(kind what, search_state& state, QWidget* parent)
{
    search_dialog dialog(what, state, parent);
    show_form(&dialog);
    // The result stays `Rejected` unless `take_ok` accepted, so every other way of closing gives
    // false.
    return dialog.result() == QDialog::Accepted;
}

} // namespace kavon::gridtools
