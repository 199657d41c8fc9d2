/*
 * Builds the copy screen in one of three variants and takes a copy from its boxes to the database
 * work. The declaration picks the boxes by copy kind and hands the page two callbacks, check() for
 * the tests and questions and copy() for the work; confirm() goes through save(). Listing
 * companies, checking and copying read the boxes through input(), so they see the form by the same
 * rules.
 */
#include "admin/base_copy_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "access/user_rights.h"
#include "admin/base_group_picker.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "services/login_state.h"
#include "services/ui/beep.h"
#include "kit/work/long_task.h"
#include "services/ui/messages.h"
#include "services/ui/refilling_combo.h"

namespace kavon::admin {

namespace {

// The constructor fills these boxes by name and takes them out of the focus order, so a box added
// with this helper stays blank until shown_values there has an entry for it.
kit::field_decl shown(const char* box, const QString& caption)
{
    return kit::field(QLatin1String(box), caption, {}, 0, kit::field_kind::code);
}

kit::field_decl combo(const char* box, const QString& caption, std::function<QComboBox*(QWidget*)> make)
{
    kit::field_decl d = kit::field(QLatin1String(box), caption, {}, 0, kit::field_kind::combo);
    d.make = std::move(make);
    return d;
}

} // namespace

// Runs while the base page is still being constructed: form may be stored in the callbacks but not
// used yet, and the variant has to come in as kind because kind_ has no value at this point.
kit::settings_page_decl base_copy_form::declaration(copy_kind kind, login_state& state, base_copy_form* form)
{
    kit::settings_page_decl d;
    d.form_name = copy_form_name(kind);
    d.caption = copy_form_caption(kind);
    d.fields = {shown("mactive_company_code", QStringLiteral("كد شركت")),
                shown("mactive_company_name", QStringLiteral("نام شركت جاري")),
                shown("mactive_year", QStringLiteral("سال جاري")), shown("mserver", QStringLiteral("نام سرور جاري"))};
    // The year is typed here, while the year copy offers a combo box under the same name
    // mnew_year; year_line() and year_box() go by kind_ to tell the two apart.
    if (kind == copy_kind::server) {
        d.fields.push_back(combo("mnew_server", QStringLiteral("سرور مورد نظر"), [&state](QWidget* parent) {
            auto* box = new QComboBox(parent);
            box->setEditable(true);
            const QStringList servers = offered_servers(state);
            box->addItems(servers);
            box->setCurrentText(servers.value(0));
            return box;
        }));
        d.fields.push_back(kit::field(QStringLiteral("mnew_year"), QStringLiteral("سال مورد نظر"), {}, 4,
                                      kit::field_kind::number));
    }
    if (kind == copy_kind::year) {
        d.fields.push_back(combo("mnew_year", QStringLiteral("سال مالي مورد نظر"), [&state](QWidget* parent) {
            auto* box = new QComboBox(parent);
            box->addItem(QString());
            try {
                box->addItems(copy_years(state));
            } catch (const db_error& e) {
                report_db_error(e);
            }
            return box;
        }));
        kit::field_decl company = shown("mactive_company", {});
        d.fields.push_back(company);
        d.fields.push_back(kit::field(QStringLiteral("mall_company"), QStringLiteral("اطلاعات کليه شرکتها منتقل گردد"),
                                      {}, 0, kit::field_kind::check));
    }
    if (kind != copy_kind::year)
        d.fields.push_back(combo("list_company", QStringLiteral("شركت مورد نظر"),
                                 [](QWidget* parent) { return new refilling_combo(parent); }));
    d.check = [form](kit::settings_page&, kit::field_row&) { return form->check(); };
    d.run = [form](kit::settings_page&, const kit::field_row&) { return form->copy(); };
    d.done_notice = copy_texts::done;
    d.ok_caption = QStringLiteral("تاييد");
    return d;
}

base_copy_form::base_copy_form(copy_kind kind, login_state& state, QWidget* parent)
    : kit::settings_page(declaration(kind, state, this), state, {}, parent), kind_(kind)
{
    QString company_name;
    try {
        if (state.shared_connection)
            company_name = state.shared_connection
                               ->scalar(QStringLiteral("SELECT name FROM company WHERE serial = ?"),
                                        {int(state.current_company)})
                               .toString()
                               .trimmed();
    } catch (const db_error& e) {
        report_db_error(e);
    }
    // One list serves all variants: a box the variant didn't declare is passed over by the null
    // test, as mactive_company is outside the year copy.
    const std::pair<const char*, QString> shown_values[] = {
        {"mactive_company_code", QString::number(state.current_company)},
        {"mactive_company_name", company_name},
        {"mactive_year", state.current_fiscal_year},
        {"mserver", state.server_name},
        {"mactive_company", QString::number(state.current_company)}};
    for (const auto& [name, text] : shown_values)
        if (auto* box = box_as<QLineEdit>(QLatin1String(name))) {
            box->setText(text);
            box->setFocusPolicy(Qt::NoFocus);
        }
    // The company copy can list at once from the session's own database; the server copy has to
    // wait until a server and year are entered, so its listing is tied to the popup. picker_ is
    // still null here, which input() allows for.
    if (auto* companies = dynamic_cast<refilling_combo*>(company_box())) {
        if (kind == copy_kind::server)
            companies->before_popup = [this] { list_companies(); };
        else
            list_companies();
    }

    picker_ = new base_group_picker(kind, this);
    auto* note1 = new QLabel(QStringLiteral("توجه داشته باشيد فقط اطلاعات پايه شركت جاري ( فعال ) كپي ميگردد"), this);
    // Two lines, each starting at the right edge: the first line's trailing
    // blank is left out, since it would push the line past the edge.
    auto* note2 = new QLabel(QStringLiteral("توجه داشته باشيد در زمان استفاده از اين فرم بايستي كليه كاربران از سيستم")
                                 + QStringLiteral("\n") + QStringLiteral("خارج شده باشند"),
                             this);
    note1->setWordWrap(true);
    note2->setWordWrap(true);
    if (auto* outer = qobject_cast<QVBoxLayout*>(layout())) {
        outer->insertWidget(1, note1);
        outer->insertWidget(2, note2);
        outer->insertWidget(3, picker_, 1);
    }
}

QComboBox* base_copy_form::year_box() const
{
    return kind_ == copy_kind::year ? box_as<QComboBox>(QStringLiteral("mnew_year")) : nullptr;
}
QLineEdit* base_copy_form::year_line() const
{
    return kind_ == copy_kind::server ? box_as<QLineEdit>(QStringLiteral("mnew_year")) : nullptr;
}
QComboBox* base_copy_form::server_box() const { return box_as<QComboBox>(QStringLiteral("mnew_server")); }
QComboBox* base_copy_form::company_box() const { return box_as<QComboBox>(QStringLiteral("list_company")); }
QCheckBox* base_copy_form::all_companies_box() const { return box_as<QCheckBox>(QStringLiteral("mall_company")); }

copy_input base_copy_form::input() const
{
    copy_input in;
    in.kind = kind_;
    if (QComboBox* server = server_box())
        in.target_server = server->currentText();
    if (QComboBox* year = year_box())
        in.target_year = year->currentText();
    if (QLineEdit* year = year_line())
        in.target_year = year->text();
    if (QComboBox* list_company = company_box()) {
        in.company_text = list_company->currentText();
        // The code counts only while the text still equals the selected item's. If item "A" with
        // code 3 is selected but the text reads "B", the code stays empty and the company copy is
        // refused instead of going to company 3.
        if (list_company->currentIndex() >= 0 && list_company->currentText() == list_company->itemText(list_company->currentIndex()))
            in.company_code = list_company->currentData().toString();
    }
    if (QCheckBox* all = all_companies_box())
        in.all_companies = all->isChecked();
    if (picker_)
        in.keys = picker_->keys();
    return in;
}

void base_copy_form::list_companies()
{
    QComboBox* list_company = company_box();
    if (!list_company)
        return;
    const copy_input in = input();
    if (kind_ == copy_kind::server) {
        // The target must be named before its companies can be listed.
        copy_input probe = in;
        // check_target() tests server, year and company in that order, so the dash gets past its
        // test for a missing company text and the cleared code makes the company lookup use 0. A
        // refusal pointing at list_company therefore means the server and year were accepted; any
        // other one ends the listing.
        probe.company_text = QStringLiteral("-");
        probe.company_code.clear();
        if (const auto refusal = check_target(state(), probe);
            refusal && refusal->focus != QLatin1String("list_company")) {
            msg_box(refusal->message, this);
            focus(refusal->focus);
            return;
        }
    }
    try {
        // Emptied before the query, so reopening adds no duplicates and a failed connection leaves
        // no companies of an earlier target to choose.
        list_company->clear();
        for (const auto& [name, code] : target_companies(state(), in))
            list_company->addItem(name, QString::number(code));
        // Adding to an empty combo box selects its first item; the reset makes the user choose the
        // company.
        list_company->setCurrentIndex(-1);
    } catch (const db_error& e) {
        show_notice(QStringLiteral(" اشکالي وجود دارد .... امکان ارتباط با سرور مورد نظر وجود ندارد "));
    }
}

void base_copy_form::focus(const QString& name)
{
    // A refusal may name no box, as the one for a failed connection does, and findChild() with a
    // null name would return some arbitrary child.
    if (name.isEmpty())
        return;
    if (QWidget* w = findChild<QWidget*>(name))
        w->setFocus();
}

void base_copy_form::confirm() { save(); }

// An empty result lets the copy go ahead; an outcome returned here stops it. Refusals without a
// text are those where the user lacked the right or answered no.
std::optional<store::save_outcome> base_copy_form::check()
{
    // The menu's right is checked where the copy runs.
    if (!has_right(QStringLiteral("menu_amkan_new_year"))) {
        beep();
        return store::save_outcome::refused({});
    }
    const copy_input in = input();
    if (const auto refusal = check_target(state(), in))
        return store::save_outcome::refused(refusal->message, refusal->focus);
    // The company copy asks its first question before it looks at the groups.
    if (kind_ == copy_kind::company && !msg_yesno(copy_questions::first, this))
        return store::save_outcome::refused({});
    if (const auto refusal = check_chosen(in))
        return store::save_outcome::refused(refusal->message);
    if (kind_ != copy_kind::company && !msg_yesno(copy_questions::first, this))
        return store::save_outcome::refused({});
    if (!msg_yesno(copy_questions::second, this))
        return store::save_outcome::refused({});
    return std::nullopt;
}

store::save_outcome base_copy_form::copy()
{
    const copy_input in = input();
    login_state& s = state();
    // Filled by the work and read by at_end, which is handed only a widget and can't see the
    // report. Both hold it by reference, so it must outlive the run.
    QStringList failed;
    kit::long_task_options options;
    // The failure list comes up in front of the progress window.
    options.at_end = [&failed](QWidget* over) {
        if (!failed.isEmpty())
            msg_box_big(copy_texts::some_failed + QStringLiteral("\n\n") + failure_text(failed), over);
    };
    const std::optional<copy_report> run = kit::run_long_on<copy_report>(
        this, copy_form_caption(kind_), s.shared_connection->params(),
        [&](connection& source, work_progress& progress) {
            copy_report report = run_copy(s, in, source, progress);
            failed = report.failed;
            return report;
        },
        options);
    // A run without a report and one with failures end alike, with no further text: the done
    // notice is kept for a copy in which nothing failed.
    if (!run || !run->failed.isEmpty())
        return store::save_outcome::refused({});
    return store::save_outcome::done();
}

} // namespace kavon::admin
