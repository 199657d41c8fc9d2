/*
 * Builds a dialog around one range panel and hands the database work to period_finalise. The
 * constructor decides which ends are fixed, lays out the panel and buttons, then fills in the
 * proposal. On ok, finalise() checks the typed ends and passes a new rules object to the panel,
 * which asks and runs. Database errors from either step are caught and reported here, so none
 * leaves the dialog.
 */
#include "kit/finalise/finalise_dialog.h"
#include "kit/child_screen.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "database/db_error.h"
#include "kit/finalise/period_finalise.h"
#include "kit/finalise/period_range_panel.h"
#include "kit/opener.h"
#include "kit/session.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "services/ui/look.h"
#include "services/ui/show_form.h"

namespace kavon::kit {

// The member and the login state are held by reference, as the button handlers read them later, so
// both must outlive the dialog.
finalise_dialog::finalise_dialog(const finalise_member& member, login_state& state, QWidget* parent,
                                 period_action action)
    : QDialog(parent), member_(member), state_(state), action_(action)
{
    setObjectName(member.form_name);
    setWindowTitle(member.caption);
    setLayoutDirection(Qt::RightToLeft);
    apply_form_look(this);
    set_background(this, Qt::white);

    // The start of the range is the proposed one: it takes no focus and no
    // key; so is the end when the member fixes it. Un-finalising fixes the
    // end and types the start.
    const bool reopening = action == period_action::unfinalise;
    // The member's own words win; an empty text falls back to the family's words for the action.
    const QString& own_tail = reopening ? member.unfinalise_to_tail : member.to_tail;
    const QString& tail = !own_tail.isEmpty() ? own_tail : reopening ? finalise_texts::reopen_to_tail : finalise_texts::to_tail;
    const bool start_fixed = !reopening || member.unfinalise_fixed_start;
    const bool end_fixed = reopening ? !member.unfinalise_fixed_start : member.fixed_end;
    // When un-finalising with unfinalise_fixed_start false, start_fixed is false and end_fixed
    // true; with it true, the two swap. Finalising always fixes the start.
    range_ = new period_range_panel(member.range, start_fixed, end_fixed, member.last_label, tail, this,
                                    member.from_label, member.to_label);

    const kit::dialog_buttons buttons = kit::ok_cancel_help(this, finalise_texts::ok_button, finalise_texts::cancel_button,
                                                            finalise_texts::help_button, member.help_caption,
                                                            member.help_key);
    connect(buttons.ok, &QPushButton::clicked, this, [this] { finalise(); });
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A member without a help topic has no help button.
    if (member.help_key.isEmpty())
        button(QStringLiteral("help"))->hide();
    auto* column = new QVBoxLayout(this);
    // The member's warning line, on its own colour.
    if (const QString& warning = reopening ? member.unfinalise_warning : member.warning; !warning.isEmpty()) {
        auto* line = new QLabel(warning, this);
        line->setObjectName(QStringLiteral("warning"));
        line->setAutoFillBackground(true);
        set_background(line, QColor(199, 223, 165));
        column->addWidget(line);
    }
    column->addWidget(range_);
    column->addLayout(buttons.row);

    keep_title_whole(this);
    adjustSize();
    place_dialog(this, 1.0 / 3.0);
    // Comes after the panel is built, since it writes through range_; a failed read still leaves a
    // constructed dialog.
    propose();
}

persian_date_edit* finalise_dialog::from() const { return qobject_cast<persian_date_edit*>(range_->from_box()); }
persian_date_edit* finalise_dialog::to() const { return qobject_cast<persian_date_edit*>(range_->to_box()); }
QLineEdit* finalise_dialog::last_final() const { return range_->last_box(); }
QLineEdit* finalise_dialog::from_box() const { return range_->from_box(); }
QLineEdit* finalise_dialog::to_box() const { return range_->to_box(); }

QPushButton* finalise_dialog::button(const QString& name) const
{
    // Looks up by object name and gives null when no child button bears it.
    return findChild<QPushButton*>(name);
}

void finalise_dialog::propose()
{
    try {
        range_->show_proposal(period_finalise(member_, store_login(state_), action_));
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

bool finalise_dialog::finalise()
{
    if (!range_->typed_ends_valid())
        return false;
    try {
        // Made anew for each press, so the login is taken from the state as it stands now, not as
        // it was at opening.
        period_finalise rules(member_, store_login(state_), action_);
        if (!range_->ask_and_run(rules))
            return false;
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    // Skipped for every action but finalise, whatever close_when_done says; the result is still
    // true.
    if (member_.close_when_done && action_ == period_action::finalise)
        accept();
    return true;
}

} // namespace kavon::kit
