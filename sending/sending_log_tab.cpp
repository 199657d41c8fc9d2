#include "sending/sending_log_tab.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

#include "database/db_error.h"
#include "database/store/query_model.h"
#include "kit/session.h"
#include "kit/widgets/log_filter_bar.h"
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
    bar_ = new kit::log_filter_bar(state_, nullptr, this);
    m_calc1 = new QPushButton(QStringLiteral("محاسبه"), this);
    m_calc1->setObjectName(QStringLiteral("m_calc1"));
    m_delete = new QPushButton(QStringLiteral("حذف اطلاعات"), this);
    m_delete->setObjectName(QStringLiteral("m_delete"));
    bar_->row()->addWidget(m_calc1);
    bar_->row()->addWidget(m_delete);
    outer->addWidget(bar_);

    SSDBGrid2 = new kit::data_grid(QStringLiteral("SSDBGrid2"), this);
    SSDBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    SSDBGrid2->horizontalHeader()->setStretchLastSection(true);
    outer->addWidget(SSDBGrid2, 1);

    connect(m_calc1, &QPushButton::clicked, this, [this] { calculate(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { purge(); });
}

persian_date_edit* sending_log_tab::from_box() const { return bar_->from_box(); }
persian_date_edit* sending_log_tab::to_box() const { return bar_->to_box(); }
QComboBox* sending_log_tab::user_list() const { return bar_->user_list(); }

log_filter sending_log_tab::filter() const { return {bar_->from(), bar_->to(), bar_->user_serial()}; }

bool sending_log_tab::calculate()
{
    if (!bar_->check_dates())
        return false;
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
    SSDBGrid2->fit_columns_unless_saved();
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
