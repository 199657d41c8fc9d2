/*
 * Offers a list of period kinds and runs the chosen one over the range shown in a
 * period_range_panel. Picking an entry goes through choose to propose, which refills the range,
 * while `ok` goes through unfinalise to the panel's ask_and_run. Each of these builds its own
 * period_finalise from the current choice, so no rules object is kept between them. The list's
 * entries stand in the order of decl_.members, and that shared order is what turns an index into a
 * kind.
 */
#include "kit/finalise/unfinalise_screen.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "database/db_error.h"
#include "kit/child_screen.h"
#include "kit/finalise/period_finalise.h"
#include "kit/finalise/period_range_panel.h"
#include "kit/session.h"
#include "services/login_state.h"
#include "services/ui/look.h"
#include "services/ui/show_form.h"

namespace kavon::kit {

namespace {

const QColor note_background(199, 223, 165);

} // namespace

// The declaration and the login state are kept as references, so both must outlive the window.
unfinalise_screen::unfinalise_screen(const unfinalise_screen_decl& decl, login_state& state, QWidget* parent)
    : QWidget(parent), decl_(decl), state_(state)
{
    QVBoxLayout* column = begin_child_screen(this, decl.form_name, decl.caption);
    apply_form_look(this);
    set_background(this, Qt::white);

    kinds_ = new QComboBox(this);
    kinds_->setObjectName(QStringLiteral("Combo1"));
    kinds_->setEditable(false);
    for (const finalise_member* m : decl.members)
        kinds_->addItem(m->unfinalise_entry);
    // The list's text is always one of its entries: typed keys are dropped.
    kinds_->installEventFilter(this);
    // `activated` comes from a user's pick and not from setCurrentIndex, so choose can set the
    // index without being called again. It also comes when the same entry is picked again, which
    // refreshes the proposal.
    connect(kinds_, &QComboBox::activated, this, [this](int index) { choose(index); });
    column->addWidget(kinds_);

    // Every kind of one list runs over the same kind of range.
    const finalise_range_kind range = decl.members.empty() ? finalise_range_kind::date : decl.members.front()->range;
    // This one flag fixes exactly one end: the start when final-finalising, otherwise the end.
    const bool ultimate = decl.action == period_action::final_finalise;
    range_ = new period_range_panel(range, ultimate, !ultimate, decl.last_label,
                                    ultimate ? finalise_texts::ultimate_to_tail : finalise_texts::reopen_to_tail, this);
    column->addWidget(range_);

    auto* note = new QLabel(decl.note, this);
    note->setObjectName(QStringLiteral("Label5"));
    note->setWordWrap(true);
    set_background(note, note_background);
    column->addWidget(note);
    if (!decl.note2.isEmpty()) {
        auto* second = new QLabel(decl.note2, this);
        second->setObjectName(QStringLiteral("Label6"));
        second->setWordWrap(true);
        set_background(second, note_background);
        column->addWidget(second);
    }

    ok_cancel_foot(this, column, QStringLiteral("ok"), finalise_texts::ok_button, QStringLiteral("ansaraf"),
                   finalise_texts::cancel_button, [this] { unfinalise(); });

    // Comes last because it reads kinds_ and fills range_, which must both exist by now.
    propose();
}

QPushButton* unfinalise_screen::button(const QString& name) const
{
    return findChild<QPushButton*>(name);
}

// With no current entry the index is -1 and is raised to 0, the first member. On an empty list
// at() throws, so propose and unfinalise return before they come here.
const finalise_member& unfinalise_screen::chosen() const
{
    return *decl_.members.at(size_t(std::max(0, kinds_->currentIndex())));
}

bool unfinalise_screen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == kinds_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Tab, Backtab and Escape pass, so the focus can still move on and Escape keeps its usual
        // effect. Arrow keys are dropped along with the letters.
        if (key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_Escape)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void unfinalise_screen::choose(int index)
{
    if (index < 0 || index >= kinds_->count())
        return;
    // Needed when code calls choose directly. After a user's pick the index is already set and
    // this changes nothing.
    kinds_->setCurrentIndex(index);
    propose();
}

void unfinalise_screen::propose()
{
    if (decl_.members.empty())
        return;
    try {
        range_->show_proposal(period_finalise(chosen(), store_login(state_), decl_.action));
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

bool unfinalise_screen::unfinalise()
{
    // The emptiness test comes first, since chosen() needs a member. The typed date is checked
    // before any rules are built, so a bad one ends here.
    if (decl_.members.empty() || !range_->typed_ends_valid())
        return false;
    try {
        period_finalise rules(chosen(), store_login(state_), decl_.action);
        // An empty right_ leaves the rules with the right they already have.
        if (!right_.isEmpty())
            rules.require_right(right_);
        return range_->ask_and_run(rules);
    } catch (const db_error& e) {
        // No connection to run on.
        report_db_error(e);
        return false;
    }
}

} // namespace kavon::kit
