/*
 * Declares the settings page `gharar_setup` and runs its two buttons, the carry-over of contracts
 * into the next fiscal year and the wipe of that year. Both runs take the same path: check the
 * right, ask the user, work inside a try block that reports database errors, then show the
 * result's notice. The carry-over goes through a long task that hands it a connection, while the
 * wipe uses the page's own login under a busy guard.
 */
#include "contracts/contract_setup_form.h"

#include <QComboBox>

#include "contracts/contract_carry.h"
#include "contracts/contract_register.h"
#include "database/db_error.h"
#include "database/year_store.h"
#include "kit/finalise/period_finalise.h"
#include "kit/work/long_task.h"
#include "services/login_state.h"
#include "services/ui/busy.h"
#include "services/ui/messages.h"

namespace kavon::contracts {

namespace {

// The right, read where the action runs.
bool allowed(kit::settings_page& page)
{
    if (kit::store_login(page.state()).allowed(contract_setup_rights::setup))
        return true;
    // The refusal is told here, so callers just return false without a message of their own.
    show_message(kit::finalise_texts::no_right);
    return false;
}

} // namespace

kit::settings_page_decl contract_setup_page()
{
    kit::settings_page_decl d;
    d.form_name = QStringLiteral("gharar_setup");
    d.caption = QStringLiteral("تنظيمات قراردادها");
    kit::field_decl situation = kit::text_choice_field(QStringLiteral("msituation"), QStringLiteral("وضعيت قراردادها"),
                                                       QStringLiteral("situation"), contract_situations());
    // This choice is an input of the carry-over, which reads it from the box when its button is
    // pressed.
    situation.shown_only();
    situation.group = QStringLiteral("carry");
    d.fields = {kit::check_field("CONTROL_DATE", QStringLiteral("كنترل ترتيب تاريخ"), "control_date"), situation};
    d.row = contract_setup_page_row();
    d.right = contract_setup_rights::setup;
    d.ok_caption = QStringLiteral("تاييد");
    d.ok_button = QStringLiteral("Command1");
    d.cancel_button = QStringLiteral("Command2");
    kit::page_action carry;
    carry.button = QStringLiteral("SSCommand1");
    carry.caption = QStringLiteral("انتقال اطلاعات قراردادها به سال بعد");
    carry.group = QStringLiteral("carry");
    carry.run = [](kit::settings_page& page) { run_carry_over(page); };
    kit::page_action wipe;
    wipe.button = QStringLiteral("SSCommand2");
    wipe.caption = QStringLiteral(" قبل از انتقال - کليه اطلاعات قراردادها در سال بعد حذف گردد");
    wipe.group = QStringLiteral("carry");
    wipe.run = [](kit::settings_page& page) { run_wipe(page); };
    d.actions = {carry, wipe};
    return d;
}

bool run_carry_over(kit::settings_page& page)
{
    if (!allowed(page))
        return false;
    // A missing box gives an empty situation, so it ends in the same notice as a box left blank,
    // before any question is asked.
    auto* box = page.box_as<QComboBox>(QStringLiteral("msituation"));
    const QString situation = box ? box->currentText().trimmed() : QString();
    if (situation.isEmpty()) {
        show_notice_text(contract_carry_texts::no_situation);
        return false;
    }
    if (!ask_question(contract_carry_texts::long_question))
        return false;
    carry_result r;
    try {
        // The run goes step by step beside the window; a stop is heard
        // between two steps, and what was carried stays and is said.
        const store::login who = kit::store_login(page.state());
        const QString next = year_store::next_year(page.state().current_fiscal_year);
        kit::long_task_options at_steps;
        // The stop is told by the result's own notice in the switch below, so the task is kept
        // from telling it too.
        at_steps.tell_stopped = false;
        at_steps.cut_statements = false;
        const std::optional<carry_result> ran = kit::run_long_on<carry_result>(
            &page, page.windowTitle(), who.db().params(),
            [&](connection& conn, work_progress& progress) {
                // The login is copied and pointed at the task's connection, so the steps don't run
                // on the page's connection. The copy must not outlive this call, because it holds
                // the address of `conn`.
                store::login on = who;
                on.conn = &conn;
                return carry_contracts(on, situation, next, {}, carry_chunk, progress);
            },
            at_steps);
        if (!ran)
            return false;
        r = *ran;
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    // Refusals show their notice and end here. A stop shows its notice before the skipped
    // contracts; the other outcomes show theirs after them.
    switch (r.outcome) {
    case carry_outcome::no_situation:
    case carry_outcome::no_year:
    case carry_outcome::none_of_situation:
        show_notice_text(r.notice);
        return false;
    case carry_outcome::stopped:
        show_message(r.notice);
        break;
    case carry_outcome::halted:
    case carry_outcome::carried:
    case carry_outcome::nothing_carried:
        break;
    }
    if (!r.skipped.isEmpty())
        show_message(contract_carry_texts::skipped + r.skipped.join(QStringLiteral(" ، ")));
    if (r.outcome != carry_outcome::stopped)
        show_notice_text(r.notice);
    // True for halted, carried and nothing_carried alike, so it does not prove that a contract was
    // carried.
    return r.outcome != carry_outcome::stopped;
}

bool run_wipe(kit::settings_page& page)
{
    if (!allowed(page))
        return false;
    // The second question comes up only after a yes to the first; a no to either ends the run.
    if (!ask_question(contract_carry_texts::wipe_question) || !ask_question(contract_carry_texts::wipe_again))
        return false;
    wipe_result r;
    try {
        // The guard ends with the try block, so it is gone before a notice or an error is shown.
        busy_guard busy;
        r = wipe_next_year(kit::store_login(page.state()), year_store::next_year(page.state().current_fiscal_year));
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    show_notice_text(r.notice);
    return r.done;
}

} // namespace kavon::contracts
