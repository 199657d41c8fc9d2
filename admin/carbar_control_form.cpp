#include "admin/carbar_control_form.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "access/user_repository.h"
#include "kit/session.h"
#include "admin/system_log_query.h"
#include "database/connection.h"
#include "database/store/query_model.h"
#include "kit/grid/data_grid.h"
#include "services/data/persian_date.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "services/ui/busy.h"
#include "services/ui/grid_layout.h"
#include "kit/record/record_prompts.h"
#include "services/ui/show_form.h"

namespace kavon::admin {

namespace {

// The grid's captions in the order of log_columns(); `serial` is hidden.
const QStringList column_captions{QStringLiteral("فارسي ساز"), QStringLiteral("توضيح"), QStringLiteral("نوع عمل"),
                                  QStringLiteral("serial"), QStringLiteral("نام كاربر"),
                                  QStringLiteral("تاريخ / ساعت"), QStringLiteral("نام کامپيوتر"),
                                  QStringLiteral("آي پي کامپيوتر")};

} // namespace

carbar_control_form::carbar_control_form(login_state& state, QWidget* parent) : QWidget(parent), state_(state)
{
    setObjectName(QStringLiteral("carbar_control"));
    setWindowTitle(QStringLiteral("كنترل كاربران & امكانات"));
    set_child_form(this);

    auto* outer = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    mdate1 = new persian_date_edit(this);
    mdate1->setObjectName(QStringLiteral("mdate1"));
    mdate2 = new persian_date_edit(this);
    mdate2->setObjectName(QStringLiteral("mdate2"));
    SSCommand1 = new QPushButton(this);
    SSCommand1->setObjectName(QStringLiteral("SSCommand1"));
    SSCommand1->setFixedWidth(24);
    list_carbar = new QComboBox(this);
    list_carbar->setObjectName(QStringLiteral("list_carbar"));
    list_carbar->setMinimumWidth(160);
    m_calc = new QPushButton(QStringLiteral("محاسبه"), this);
    m_calc->setObjectName(QStringLiteral("m_calc"));
    mm_delete = new QPushButton(QStringLiteral("حذف اطلاعات"), this);
    mm_delete->setObjectName(QStringLiteral("mm_delete"));
    auto* label13 = new QLabel(QStringLiteral("از تاريخ"), this);
    label13->setObjectName(QStringLiteral("Label13"));
    auto* label4 = new QLabel(QStringLiteral("نام كاربر"), this);
    label4->setObjectName(QStringLiteral("Label4"));
    bar->addWidget(label13);
    bar->addWidget(mdate1);
    bar->addWidget(SSCommand1);
    bar->addWidget(mdate2);
    bar->addSpacing(12);
    bar->addWidget(label4);
    bar->addWidget(list_carbar);
    bar->addStretch(1);
    bar->addWidget(m_calc);
    bar->addWidget(mm_delete);
    outer->addLayout(bar);

    SSDBGrid1 = new kit::data_grid(QStringLiteral("SSDBGrid1"), this);
    SSDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    SSDBGrid1->horizontalHeader()->setStretchLastSection(true);
    outer->addWidget(SSDBGrid1, 1);
    connect(SSDBGrid1, &kit::data_grid::position_changed, this,
            [this](int row, int count) { emit list_position_changed(row + 1, count); });

    if (!load_saved_grid_layout(SSDBGrid1)) {
        const QString path = grid_layout_path(SSDBGrid1);
        if (!path.isEmpty())
            save_grid_layout(SSDBGrid1, path);
    }
    mdate1->set_date_text(state_.today_persian);
    mdate2->set_date_text(state_.today_persian);
    const message_hook show = [](const QString& text) { record::show_message(text); };
    mdate1->set_message_hook(show);
    mdate2->set_message_hook(show);

    // One line per user of the current company; empty: every user.
    list_carbar->addItem(QString(), QVariant());
    if (state_.shared_connection)
        for (const user_entry& u : user_repository(*state_.shared_connection).list_users(state_.current_company))
            list_carbar->addItem(u.name.trimmed(), u.serial);

    connect(SSCommand1, &QPushButton::clicked, this, &carbar_control_form::copy_date);
    connect(m_calc, &QPushButton::clicked, this, [this] { calculate(); });
    // "حذف اطلاعات" deletes nothing: the log is only read here.
    resize(860, 480);
}

void carbar_control_form::copy_date()
{
    mdate2->set_date_text(mdate1->date_text());
}

bool carbar_control_form::calculate()
{
    for (persian_date_edit* box : {mdate1, mdate2}) {
        const QString problem = date_text_problem(box->date_text());
        if (!problem.isEmpty()) {
            record::show_message(problem);
            box->setFocus();
            return false;
        }
    }
    busy_guard busy;
    log_filter filter;
    filter.from = mdate1->is_empty_date() ? QString() : mdate1->date_text();
    filter.to = mdate2->is_empty_date() ? QString() : mdate2->date_text();
    const QVariant chosen = list_carbar->currentData();
    if (chosen.isValid())
        filter.serial = chosen.toInt();
    try {
        store::declared_query query = system_log_query(kit::session_connection(state_), filter);
        if (!model_) {
            model_ = new store::query_model(query, this);
            model_->set_trimmed(true);
            model_->set_headers(column_captions);
            SSDBGrid1->set_source(model_);
            SSDBGrid1->setColumnHidden(3, true);
        } else {
            model_->set_query(query);
        }
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    load_saved_grid_layout(SSDBGrid1);
    return true;
}

} // namespace kavon::admin
