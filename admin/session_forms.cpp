/*
 * Runs the two dialogs that move the session to another company or fiscal year, and refreshes the
 * program afterwards. Each form checks its menu right and collects company, user and password; the
 * session functions do the change with the hooks from hooks_for_change, and finish shows the
 * result. On success show_new_session updates the main window and closes the other screens. A
 * form's constructor must call add_company_and_user_rows before list_session_companies, because
 * the first creates the combo that the second fills.
 */
#include "admin/session_forms.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include "access/user_rights.h"
#include "kit/opener.h"
#include "kit/shell_hooks.h"
#include "kit/widgets/boxes.h"
#include "database/connection.h"
#include "database/year_store.h"
#include "services/login_state.h"
#include "services/ui/beep.h"
#include "services/ui/form_host.h"
#include "services/ui/look.h"
#include "kit/record/record_prompts.h"

namespace kavon::admin {

namespace {

// A function-local static is built on first use, so installing hooks does not depend on the order
// in which globals are initialised.
session::switch_hooks& installed_hooks()
{
    static session::switch_hooks hooks;
    return hooks;
}

// The hooks of a change: the installed ones, and the main window's rights.
session::switch_hooks hooks_for_change()
{
    // A copy is changed, so the installed hooks do not gain another wrapper with each change. The
    // installed rights hook is captured by value before it is replaced; the wrapper runs the main
    // window's hook first, then that one.
    session::switch_hooks hooks = installed_hooks();
    const auto installed_rights = hooks.apply_rights_to_window;
    hooks.apply_rights_to_window = [installed_rights](const rights_result& rights) {
        // Either hook may be empty, and calling an empty std::function throws, hence the two
        // tests.
        if (const auto& apply = kit::installed_shell_hooks().apply_rights)
            apply(rights);
        if (installed_rights)
            installed_rights(rights);
    };
    return hooks;
}

// Shows a change's refusal the way its text is meant: the missing company
// and the disabled user in the message form, the rest as a notice.
void show_refusal(const session::switch_result& r)
{
    using o = session::switch_result::outcome;
    // A database failure arrives without a message because it was reported where it was caught;
    // nothing more is shown for it.
    if (r.message.isEmpty())
        return;
    if (r.result == o::no_company || r.result == o::disabled)
        record::show_message(r.message);
    else
        record::show_notice_text(r.message);
}

void next_on_enter(QLineEdit* box, QWidget* next)
{
    // next is also the context object, so the connection ends when next is destroyed.
    QObject::connect(box, &QLineEdit::returnPressed, next, [next] {
        if (next->isVisible())
            next->setFocus();
    });
}

QPushButton* plain_button(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Enter moves between the boxes; it never presses a button.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

void fill_company_combo(QComboBox* combo, const std::vector<session::company_choice>& companies, short current)
{
    combo->clear();
    for (const session::company_choice& c : companies)
        combo->addItem(c.name.trimmed(), int(c.serial));
    // findData gives -1 when no entry has this serial, and index -1 leaves the combo with nothing
    // chosen rather than with the first company.
    const int at = combo->findData(int(current));
    combo->setCurrentIndex(at);
}

} // namespace

void set_session_hooks(session::switch_hooks hooks)
{
    // Replaces the whole set; hooks installed earlier are not merged in.
    installed_hooks() = std::move(hooks);
}

session::switch_hooks session_hooks()
{
    return installed_hooks();
}

void show_new_session(login_state& state)
{
    if (const auto& show = kit::installed_shell_hooks().show_session)
        show(state);
    // Keys remembered for menu openings belong to the session left.
    forget_form_keys();
    // Every screen closes but the main forms; each reads the new session
    // when it opens again.
    if (QMdiArea* area = form_host())
        for (QMdiSubWindow* w : area->subWindowList()) {
            // The name of the contained screen counts, and the frame's own name only where it
            // holds no widget. "main_x" and "Main" both stay open, as case is ignored.
            // subWindowList returns a list by value, so closing windows does not disturb the loop.
            const QString name = w->widget() ? w->widget()->objectName() : w->objectName();
            if (!name.startsWith(QLatin1String("main"), Qt::CaseInsensitive))
                w->close();
        }
}

// ---------------------------------------------------------------- shared

session_change_form::session_change_form(login_state& state, QWidget* parent) : QDialog(parent), state_(state) {}

void session_change_form::add_company_and_user_rows(QVBoxLayout* outer, QFormLayout* form)
{
    list_company = new QComboBox(this);
    list_company->setObjectName(QStringLiteral("list_company"));
    muser_name = kit::text_box(this, QStringLiteral("muser_name"), 50);
    mpassword = kit::text_box(this, QStringLiteral("mpassword"), 20);
    mpassword->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("شركت مورد نظر"), list_company);
    form->addRow(QStringLiteral("نام کاربر"), muser_name);
    form->addRow(QStringLiteral("رمز عبور"), mpassword);
    outer->addLayout(form);
    auto* buttons = new QHBoxLayout;
    ok = plain_button(QStringLiteral("تاييد"), "ok", this);
    anseraf = plain_button(QStringLiteral("انصراف"), "anseraf", this);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(anseraf);
    outer->addLayout(buttons);
    set_background(this, colours::dialog_background());
    next_on_enter(muser_name, mpassword);
    next_on_enter(mpassword, ok);
    // change is virtual, so the click reaches the version of the form at hand. Its result is not
    // needed here, since finish closes the dialog itself.
    connect(ok, &QPushButton::clicked, this, [this] { change(); });
    connect(anseraf, &QPushButton::clicked, this, &QDialog::reject);
}

void session_change_form::list_session_companies()
{
    // Without a connection, or after a reported read error, the dialog still opens, with an empty
    // company list.
    if (!state_.shared_connection)
        return;
    try {
        fill_company_combo(list_company, session::companies(*state_.shared_connection), state_.current_company);
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

bool session_change_form::finish(const session::switch_result& r)
{
    if (r.result != session::switch_result::outcome::switched) {
        // Nothing is cleared on a refusal, so the user can correct one box and press ok again.
        show_refusal(r);
        if (r.result == session::switch_result::outcome::no_company)
            list_company->setFocus();
        return false;
    }
    mpassword->clear();
    // state_ already holds the new session here, so the main window shows it by the time the
    // notice appears.
    show_new_session(state_);
    record::show_notice_text(r.message);
    accept();
    return true;
}

// ---------------------------------------------------------------- company

company_change_form::company_change_form(login_state& state, QWidget* parent) : session_change_form(state, parent)
{
    setObjectName(QStringLiteral("company_change"));
    setWindowTitle(QStringLiteral(" تغيير شركت فعال & امكانات"));
    auto* outer = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    mcompany_old = kit::text_box(this, QStringLiteral("mcompany_old"), 50);
    mcompany_old->setReadOnly(true);
    form->addRow(QStringLiteral("شركت جاري"), mcompany_old);
    add_company_and_user_rows(outer, form);

    mcompany_old->setText(state_.current_company_name);
    list_session_companies();
}

bool company_change_form::change()
{
    if (!has_right(QStringLiteral("menu_amkan_company_change"))) {
        beep();
        return false;
    }
    // Tested before the data is read: at index -1 currentData is invalid and would turn into
    // company 0.
    if (list_company->currentIndex() < 0 || list_company->currentText().trimmed().isEmpty()) {
        record::show_message(session::texts::no_company);
        list_company->setFocus();
        return false;
    }
    // fill_company_combo stored the serial as an int; it goes back to the short the session uses.
    const short company = short(list_company->currentData().toInt());
    return finish(session::change_company(state_, company, muser_name->text(), mpassword->text(), hooks_for_change()));
}

// ---------------------------------------------------------------- year

new_daftar_form::new_daftar_form(login_state& state, QWidget* parent) : session_change_form(state, parent)
{
    setObjectName(QStringLiteral("new_daftar"));
    setWindowTitle(QStringLiteral("فرم تغيير سال مالي & امكانات"));
    auto* outer = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    mactive_year = kit::text_box(this, QStringLiteral("mactive_year"), 4);
    mactive_year->setReadOnly(true);
    mactive_company_name = kit::text_box(this, QStringLiteral("mactive_company_name"), 50);
    mactive_company_name->setReadOnly(true);
    mnew_year = new QComboBox(this);
    mnew_year->setObjectName(QStringLiteral("mnew_year"));
    form->addRow(QStringLiteral("سال مالي جاري"), mactive_year);
    form->addRow(QStringLiteral("شركت جاري"), mactive_company_name);
    form->addRow(QStringLiteral("سال مورد نظر"), mnew_year);
    add_company_and_user_rows(outer, form);

    mactive_year->setText(state_.current_fiscal_year);
    mactive_company_name->setText(state_.current_company_name);
    // Only a listed year can be chosen: the list is not editable.
    mnew_year->addItem(QString());
    mnew_year->addItems(session::year_list(state_));
    list_session_companies();
    // Connected after the list is filled, so only a later choice calls fill_companies. Until then
    // the companies of the session's own year are offered.
    connect(mnew_year, &QComboBox::currentTextChanged, this, [this] { fill_companies(); });
}

void new_daftar_form::fill_companies()
{
    const QString year = mnew_year->currentText().trimmed();
    // The blank first entry leaves the company list as it is.
    if (year.isEmpty() || !state_.shared_connection)
        return;
    // Cleared before the read, so a year that cannot be opened shows no companies instead of those
    // of the year chosen before.
    list_company->clear();
    try {
        // The companies of the chosen year, read on a connection of its own.
        auto other = year_store::open_other_year(*state_.shared_connection, year);
        // 0 is passed as the current serial because the session's serial belongs to another
        // database; the next line then chooses the first entry, or none in an empty list.
        fill_company_combo(list_company, session::companies(*other), 0);
        list_company->setCurrentIndex(list_company->count() > 0 ? 0 : -1);
    } catch (const db_error&) {
        // A year whose database went away offers no company.
    }
}

bool new_daftar_form::change()
{
    if (!has_right(QStringLiteral("menu_amkan_new_daftar"))) {
        beep();
        return false;
    }
    // No chosen company becomes 0, which change_fiscal_year answers with no_company unless it
    // refuses the year first.
    const short company = list_company->currentIndex() < 0 ? short(0) : short(list_company->currentData().toInt());
    const session::switch_result r = session::change_fiscal_year(state_, mnew_year->currentText(), company,
                                                                 muser_name->text(), mpassword->text(),
                                                                 hooks_for_change());
    if (r.result == session::switch_result::outcome::switched) {
        // The former year's connection stays open until the next change, so
        // a screen that has not closed yet never holds a closed connection.
        static std::shared_ptr<connection> retired;
        // r holds the old connection only until this method returns; the static keeps it longer.
        // The assignment also lets go of the connection retired by the previous change.
        retired = r.retired_connection;
    }
    return finish(r);
}

} // namespace kavon::admin
