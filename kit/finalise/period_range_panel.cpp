/*
 * Lays out the boxes of a period's range and carries one range from proposal to run. Values flow
 * in through show_range, filled from the rules' proposal, and out through value_of, so date boxes
 * and plain boxes look alike to the callers. ask_and_run is a chain of gates in which the first
 * one that fails ends it with false. It doesn't check the typed dates itself: typed_ends_valid is
 * a separate call, made before it.
 */
#include "kit/finalise/period_range_panel.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

#include "database/db_error.h"
#include "kit/work/long_task.h"
#include "services/data/persian_date_edit.h"
#include "services/ui/messages.h"
#include "services/ui/key_filters.h"

namespace kavon::kit {

namespace {

// The step of the first opening over a kind made final past the runs.
const QString marking_step = QStringLiteral(" در حال خواندن اسناد قطعي شده .... ");

} // namespace

period_range_panel::period_range_panel(finalise_range_kind range, bool fixed_start, bool fixed_end,
                                       const QString& last_label, const QString& to_tail, QWidget* parent,
                                       const QString& from_label, const QString& to_label)
    : QWidget(parent)
{
    last_ = new QLineEdit(this);
    last_->setObjectName(QStringLiteral("Text1"));
    last_->setReadOnly(true);
    last_->setFocusPolicy(Qt::NoFocus);
    from_ = range_box(range, "text2", fixed_start);
    to_ = range_box(range, "text3", fixed_end);
    auto* lock = new QLabel(this);
    lock->setObjectName(QStringLiteral("image_lock"));
    lock->setPixmap(QIcon::fromTheme(QStringLiteral("object-locked"), style()->standardIcon(QStyle::SP_DialogNoButton))
                        .pixmap(16, 16));
    last_caption_ = new QLabel(last_label, this);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(last_caption_, 0, 0);
    grid->addWidget(last_, 0, 1);
    grid->addWidget(new QLabel(from_label.isEmpty() ? finalise_texts::from_label : from_label, this), 1, 0);
    grid->addWidget(from_, 1, 1);
    grid->addWidget(new QLabel(to_label.isEmpty() ? finalise_texts::to_label : to_label, this), 2, 0);
    grid->addWidget(to_, 2, 1);
    grid->addWidget(new QLabel(to_tail, this), 2, 2);
    // The lock goes to the end's row only when the end alone is fixed. It then stands in column 3,
    // because to_tail already fills column 2 of that row. With both ends fixed it stands beside
    // the start.
    if (fixed_start || !fixed_end)
        grid->addWidget(lock, 1, 2);
    else
        grid->addWidget(lock, 2, 3);
}

// The box is stored as a plain QLineEdit whatever its kind, so the methods that need the date
// behaviour find it again with qobject_cast. The panel is its parent and owns it.
QLineEdit* period_range_panel::range_box(finalise_range_kind range, const char* name, bool fixed)
{
    QLineEdit* box = nullptr;
    if (range == finalise_range_kind::date) {
        box = new persian_date_edit(this);
    } else {
        box = new QLineEdit(this);
        if (range == finalise_range_kind::code)
            attach_number_filter(box);
    }
    box->setObjectName(QLatin1String(name));
    if (fixed) {
        // Read-only is also the mark by which typed_ends_valid knows a fixed end and passes over
        // it.
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
    }
    return box;
}

// A date box answers through date_text. Any other box gives its text without outer spaces, so " 12
// " is read as "12".
QString period_range_panel::value_of(QLineEdit* box)
{
    if (auto* date = qobject_cast<persian_date_edit*>(box))
        return date->date_text();
    return box->text().trimmed();
}

void period_range_panel::show_range(const finalise_range& r)
{
    last_->setText(r.last_final);
    for (auto [box, value] : {std::pair{from_, r.from}, std::pair{to_, r.to}}) {
        if (auto* date = qobject_cast<persian_date_edit*>(box))
            date->set_date_text(value);
        else
            box->setText(value);
    }
}

void period_range_panel::show_proposal(const period_finalise& rules)
{
    // A marking that fails (the kind's lock held too long at another
    // station) leaves the proposal to read the records, as a stop does.
    try {
        // The marking writes through `conn`, the connection handed to the task, not through the
        // one behind rules.who(). It is skipped when the spans already stand.
        if (!rules.spans_stand())
            run_long_task_on(this, window()->windowTitle(), rules.who().db().params(),
                             [&](connection& conn, work_progress& progress) {
                                 progress.begin_step(marking_step);
                                 rules.keep_spans_on(conn);
                             });
    } catch (const db_error&) {
    }
    // Outside the try on purpose of scope: a db_error met while reading the proposal goes on to
    // the caller, and the boxes keep what they showed, since proposal() is evaluated before
    // show_range touches them.
    show_range(rules.proposal());
}

bool period_range_panel::ask_and_run(period_finalise& rules)
{
    try {
        // Both ends are read once. The same pair is checked by refusal and then handed to run_on,
        // so what was checked is what is run.
        const QString from = from_value(), to = to_value();
        // An empty text from refusal means that the range is accepted.
        if (const QString why = rules.refusal(from, to); !why.isEmpty()) {
            show_message(why);
            return false;
        }
        // A member with `ask` off goes straight to the run without a question.
        if (rules.member().ask && !ask_question(finalise_texts::question))
            return false;
        // A year's documents are a long run: beside the window, on a
        // connection of its own; a stop leaves every record as it was.
        const std::optional<store::save_outcome> ran = run_long_on<store::save_outcome>(
            this, window()->windowTitle(), rules.who().db().params(),
            [&](connection& conn, work_progress&) { return rules.run_on(conn, from, to); });
        // No value means that the run ended without an outcome, as after a stop, and nothing is
        // said. An outcome that came back but is not ok is a different case: its message is shown
        // below.
        if (!ran)
            return false;
        const store::save_outcome& outcome = *ran;
        if (!outcome.ok()) {
            show_message(outcome.message);
            return false;
        }
        // The information box tells what is final now; the range typed
        // stays as it was.
        last_->setText(rules.proposal().last_final);
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    // Final-finalising says nothing when done.
    if (rules.action() != period_action::final_finalise) {
        const finalise_member& m = rules.member();
        const bool finalised = rules.action() == period_action::finalise;
        // The member's own text wins, and the shared one stands in when it is empty. An
        // un-finalise with an empty unfinalise_done_text, for example, shows reopen_done.
        const QString& own = finalised ? m.done_text : m.unfinalise_done_text;
        show_notice_text(!own.isEmpty() ? own : finalised ? finalise_texts::done : finalise_texts::reopen_done);
    }
    return true;
}

bool period_range_panel::typed_ends_valid()
{
    // The start is checked before the end and the first failure returns, so one call shows the
    // message of one box at most. Plain boxes fail the cast and count as valid.
    for (QLineEdit* box : {from_, to_})
        if (auto* date = qobject_cast<persian_date_edit*>(box); date && !box->isReadOnly() && !date->validate())
            return false;
    return true;
}

} // namespace kavon::kit
