#include "admin/base_copy_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/base_group_picker.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "services/login_state.h"
#include "access/user_rights.h"
#include "services/ui/beep.h"
#include "services/ui/busy.h"
#include "services/ui/key_filters.h"
#include "services/ui/messages.h"
#include "services/ui/refilling_combo.h"

namespace kavon::admin {

namespace {

QLineEdit* shown_box(QWidget* parent, const char* name, const QString& text)
{
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

} // namespace

base_copy_form::base_copy_form(copy_kind kind, login_state& state, QWidget* parent)
    : QWidget(parent), kind_(kind), state_(state)
{
    setObjectName(copy_form_name(kind));
    setWindowTitle(copy_form_caption(kind));
    setLayoutDirection(Qt::RightToLeft);
    picker_ = new base_group_picker(kind, this);

    QString company_name;
    try {
        if (state_.shared_connection)
            company_name = state_.shared_connection
                               ->scalar(QStringLiteral("SELECT name FROM company WHERE serial = ?"),
                                        {int(state_.current_company)})
                               .toString()
                               .trimmed();
    } catch (const db_error& e) {
        report_db_error(e);
    }
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("كد شركت"),
                 shown_box(this, "mactive_company_code", QString::number(state_.current_company)));
    form->addRow(QStringLiteral("نام شركت جاري"), shown_box(this, "mactive_company_name", company_name));
    form->addRow(QStringLiteral("سال جاري"), shown_box(this, "mactive_year", state_.current_fiscal_year));
    form->addRow(QStringLiteral("نام سرور جاري"), shown_box(this, "mserver", state_.server_name));

    if (kind == copy_kind::server) {
        mnew_server = new QComboBox(this);
        mnew_server->setObjectName(QStringLiteral("mnew_server"));
        mnew_server->setEditable(true);
        const QStringList servers = offered_servers(state_);
        mnew_server->addItems(servers);
        mnew_server->setCurrentText(servers.value(0));
        form->addRow(QStringLiteral("سرور مورد نظر"), mnew_server);
        year_line_ = new QLineEdit(this);
        year_line_->setObjectName(QStringLiteral("mnew_year"));
        year_line_->setMaxLength(4);
        attach_number_filter(year_line_);
        form->addRow(QStringLiteral("سال مورد نظر"), year_line_);
    }
    if (kind == copy_kind::year) {
        year_combo_ = new QComboBox(this);
        year_combo_->setObjectName(QStringLiteral("mnew_year"));
        year_combo_->addItem(QString());
        try {
            year_combo_->addItems(copy_years(state_));
        } catch (const db_error& e) {
            report_db_error(e);
        }
        form->addRow(QStringLiteral("سال مالي مورد نظر"), year_combo_);
        form->addRow(shown_box(this, "mactive_company", QString::number(state_.current_company)));
        mall_company = new QCheckBox(QStringLiteral("اطلاعات کليه شرکتها منتقل گردد"), this);
        mall_company->setObjectName(QStringLiteral("mall_company"));
        form->addRow(QString(), mall_company);
    }
    if (kind != copy_kind::year) {
        auto* box = new refilling_combo(this);
        list_company = box;
        list_company->setObjectName(QStringLiteral("list_company"));
        if (kind == copy_kind::server)
            box->before_popup = [this] { list_companies(); };
        else
            list_companies();
        form->addRow(QStringLiteral("شركت مورد نظر"), list_company);
    }

    auto* note1 = new QLabel(QStringLiteral("توجه داشته باشيد فقط اطلاعات پايه شركت جاري ( فعال ) كپي ميگردد"), this);
    // Two lines, each starting at the right edge: the first line's trailing
    // blank is left out, since it would push the line past the edge.
    auto* note2 = new QLabel(QStringLiteral("توجه داشته باشيد در زمان استفاده از اين فرم بايستي كليه كاربران از سيستم")
                                 + QStringLiteral("\n") + QStringLiteral("خارج شده باشند"),
                             this);
    note1->setWordWrap(true);
    note2->setWordWrap(true);

    auto* ok = new QPushButton(QStringLiteral("تاييد"), this);
    ok->setObjectName(QStringLiteral("ok"));
    auto* cancel = new QPushButton(QStringLiteral("انصراف"), this);
    cancel->setObjectName(QStringLiteral("anseraf"));
    connect(ok, &QPushButton::clicked, this, &base_copy_form::confirm);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();

    auto* main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addWidget(note1);
    main->addWidget(note2);
    main->addWidget(picker_, 1);
    main->addLayout(buttons);
}

copy_input base_copy_form::input() const
{
    copy_input in;
    in.kind = kind_;
    if (mnew_server)
        in.target_server = mnew_server->currentText();
    if (year_combo_)
        in.target_year = year_combo_->currentText();
    if (year_line_)
        in.target_year = year_line_->text();
    if (list_company) {
        in.company_text = list_company->currentText();
        if (list_company->currentIndex() >= 0 && list_company->currentText() == list_company->itemText(list_company->currentIndex()))
            in.company_code = list_company->currentData().toString();
    }
    if (mall_company)
        in.all_companies = mall_company->isChecked();
    in.keys = picker_->keys();
    return in;
}

void base_copy_form::list_companies()
{
    if (!list_company)
        return;
    const copy_input in = input();
    if (kind_ == copy_kind::server) {
        // The target must be named before its companies can be listed.
        copy_input probe = in;
        probe.company_text = QStringLiteral("-");
        probe.company_code.clear();
        if (const auto refusal = check_target(state_, probe);
            refusal && refusal->focus != QLatin1String("list_company")) {
            msg_box(refusal->message, this);
            focus(refusal->focus);
            return;
        }
    }
    try {
        list_company->clear();
        for (const auto& [name, code] : target_companies(state_, in))
            list_company->addItem(name, QString::number(code));
        list_company->setCurrentIndex(-1);
    } catch (const db_error& e) {
        show_notice(QStringLiteral(" اشکالي وجود دارد .... امکان ارتباط با سرور مورد نظر وجود ندارد "));
    }
}

void base_copy_form::focus(const QString& name)
{
    if (name.isEmpty())
        return;
    if (QWidget* w = findChild<QWidget*>(name))
        w->setFocus();
}

void base_copy_form::confirm()
{
    // The menu's right is checked where the copy runs.
    if (!has_right(QStringLiteral("menu_amkan_new_year"))) {
        beep();
        return;
    }
    const copy_input in = input();
    try {
        if (const auto refusal = check_target(state_, in)) {
            msg_box(refusal->message, this);
            focus(refusal->focus);
            return;
        }
        // The company copy asks its first question before it looks at the groups.
        if (kind_ == copy_kind::company && !msg_yesno(copy_questions::first, this))
            return;
        if (const auto refusal = check_chosen(in)) {
            msg_box(refusal->message, this);
            return;
        }
        if (kind_ != copy_kind::company && !msg_yesno(copy_questions::first, this))
            return;
        if (!msg_yesno(copy_questions::second, this))
            return;
        copy_report report;
        {
            busy_guard busy;
            report = run_copy(state_, in);
        }
        if (report.failed.isEmpty())
            show_notice(copy_texts::done);
        else
            msg_box_big(copy_texts::some_failed + QStringLiteral("\n\n") + failure_text(report.failed), this);
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

} // namespace kavon::admin
