#include "kit/widgets/log_filter_bar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

#include "access/user_repository.h"
#include "database/db_error.h"
#include "services/data/persian_date.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon::kit {

log_filter_bar::log_filter_bar(login_state& state, QWidget* between, QWidget* parent) : QWidget(parent)
{
    mark_zoom_container(this);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    mdate1 = new persian_date_edit(this);
    mdate1->setObjectName(QStringLiteral("mdate1"));
    mdate2 = new persian_date_edit(this);
    mdate2->setObjectName(QStringLiteral("mdate2"));
    list_carbar = new QComboBox(this);
    list_carbar->setObjectName(QStringLiteral("list_carbar"));
    list_carbar->setMinimumWidth(160);
    auto* label13 = new QLabel(QStringLiteral("از تاريخ"), this);
    label13->setObjectName(QStringLiteral("Label13"));
    auto* label4 = new QLabel(QStringLiteral("نام كاربر"), this);
    label4->setObjectName(QStringLiteral("Label4"));
    row_->addWidget(label13);
    row_->addWidget(mdate1);
    row_->addWidget(between ? between : new QLabel(QStringLiteral("تا"), this));
    row_->addWidget(mdate2);
    row_->addSpacing(12);
    row_->addWidget(label4);
    row_->addWidget(list_carbar);
    row_->addStretch(1);

    mdate1->set_date_text(state.today_persian);
    mdate2->set_date_text(state.today_persian);
    const message_hook show = [](const QString& text) { show_message(text); };
    mdate1->set_message_hook(show);
    mdate2->set_message_hook(show);

    // One line per user of the current company; the blank one: every user.
    list_carbar->addItem(QString(), QVariant());
    if (state.shared_connection) {
        try {
            for (const user_entry& u : user_repository(*state.shared_connection).list_users(state.current_company))
                list_carbar->addItem(u.name.trimmed(), u.serial);
        } catch (const db_error& e) {
            report_db_error(e);
        }
    }
}

bool log_filter_bar::check_dates()
{
    for (persian_date_edit* box : {mdate1, mdate2}) {
        const QString problem = box->date_problem();
        if (!problem.isEmpty()) {
            show_message(problem);
            box->setFocus();
            return false;
        }
    }
    return true;
}

QString log_filter_bar::from() const { return mdate1->is_empty_date() ? QString() : mdate1->date_text(); }

QString log_filter_bar::to() const { return mdate2->is_empty_date() ? QString() : mdate2->date_text(); }

std::optional<int> log_filter_bar::user_serial() const
{
    const QVariant chosen = list_carbar->currentData();
    if (!chosen.isValid() || list_carbar->currentText().trimmed().isEmpty())
        return std::nullopt;
    return chosen.toInt();
}

} // namespace kavon::kit
