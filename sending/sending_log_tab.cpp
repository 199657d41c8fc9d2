#include "sending/sending_log_tab.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "access/user_repository.h"
#include "database/db_error.h"
#include "database/store/query_model.h"
#include "kit/session.h"
#include "services/data/persian_date.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "services/ui/busy.h"
#include "services/ui/grid_layout.h"
#include "services/ui/messages.h"

namespace kavon::sending {

namespace {

const QString purge_question = QStringLiteral(" اسناد بطور كامل حذف ميگردند ..... ادامه");
const QString purged_notice = QStringLiteral(" اسناد حذف شدند ");

} // namespace

sending_log_tab::sending_log_tab(QString table, std::vector<log_column> columns, login_state& state, QWidget* parent)
    : QWidget(parent), table_(std::move(table)), columns_(std::move(columns)), state_(state)
{
    auto* outer = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    mdate1 = new persian_date_edit(this);
    mdate1->setObjectName(QStringLiteral("mdate1"));
    mdate2 = new persian_date_edit(this);
    mdate2->setObjectName(QStringLiteral("mdate2"));
    list_carbar = new QComboBox(this);
    list_carbar->setObjectName(QStringLiteral("list_carbar"));
    list_carbar->setMinimumWidth(160);
    m_calc1 = new QPushButton(QStringLiteral("محاسبه"), this);
    m_calc1->setObjectName(QStringLiteral("m_calc1"));
    m_delete = new QPushButton(QStringLiteral("حذف اطلاعات"), this);
    m_delete->setObjectName(QStringLiteral("m_delete"));
    bar->addWidget(new QLabel(QStringLiteral("از تاريخ"), this));
    bar->addWidget(mdate1);
    bar->addWidget(new QLabel(QStringLiteral("تا"), this));
    bar->addWidget(mdate2);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(QStringLiteral("نام كاربر"), this));
    bar->addWidget(list_carbar);
    bar->addStretch(1);
    bar->addWidget(m_calc1);
    bar->addWidget(m_delete);
    outer->addLayout(bar);

    SSDBGrid2 = new kit::data_grid(QStringLiteral("SSDBGrid2"), this);
    SSDBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    SSDBGrid2->horizontalHeader()->setStretchLastSection(true);
    outer->addWidget(SSDBGrid2, 1);

    mdate1->set_date_text(state_.today_persian);
    mdate2->set_date_text(state_.today_persian);
    const message_hook show = [](const QString& text) { show_message(text); };
    mdate1->set_message_hook(show);
    mdate2->set_message_hook(show);

    // One line per user of the company; the blank line: every user.
    list_carbar->addItem(QString(), QVariant());
    if (state_.shared_connection) {
        try {
            for (const user_entry& u : user_repository(*state_.shared_connection).list_users(state_.current_company))
                list_carbar->addItem(u.name.trimmed(), u.serial);
        } catch (const db_error& e) {
            report_db_error(e);
        }
    }
    connect(m_calc1, &QPushButton::clicked, this, [this] { calculate(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { purge(); });
}

log_filter sending_log_tab::filter() const
{
    log_filter f;
    f.from = mdate1->is_empty_date() ? QString() : mdate1->date_text();
    f.to = mdate2->is_empty_date() ? QString() : mdate2->date_text();
    const QVariant chosen = list_carbar->currentData();
    if (chosen.isValid() && !list_carbar->currentText().trimmed().isEmpty())
        f.serial = chosen.toInt();
    return f;
}

bool sending_log_tab::calculate()
{
    for (persian_date_edit* box : {mdate1, mdate2}) {
        const QString problem = date_text_problem(box->date_text());
        if (!problem.isEmpty()) {
            show_message(problem);
            box->setFocus();
            return false;
        }
    }
    busy_guard busy;
    QStringList fields, captions;
    for (const log_column& c : columns_) {
        fields << c.field;
        captions << c.caption;
    }
    try {
        store::declared_query query =
            sending_log_query(kit::session_connection(state_), table_, state_.current_company, fields, filter());
        if (!model_) {
            model_ = new store::query_model(query, this);
            model_->set_trimmed(true);
            model_->set_headers(captions);
            SSDBGrid2->set_source(model_);
        } else {
            model_->set_query(query);
        }
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    load_saved_grid_layout(SSDBGrid2);
    return true;
}

bool sending_log_tab::purge()
{
    if (!msg_yesno(purge_question, this))
        return false;
    try {
        purge_sending_log(kit::store_login(state_), table_);
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    calculate();
    show_notice(purged_notice);
    return true;
}

} // namespace kavon::sending
