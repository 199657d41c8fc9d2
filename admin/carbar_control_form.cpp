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
#include "kit/widgets/log_filter_bar.h"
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
    SSCommand1 = new QPushButton(this);
    SSCommand1->setObjectName(QStringLiteral("SSCommand1"));
    SSCommand1->setFixedWidth(24);
    bar_ = new kit::log_filter_bar(state_, SSCommand1, this);
    m_calc = new QPushButton(QStringLiteral("محاسبه"), this);
    m_calc->setObjectName(QStringLiteral("m_calc"));
    mm_delete = new QPushButton(QStringLiteral("حذف اطلاعات"), this);
    mm_delete->setObjectName(QStringLiteral("mm_delete"));
    bar_->row()->addWidget(m_calc);
    bar_->row()->addWidget(mm_delete);
    outer->addWidget(bar_);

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
    connect(SSCommand1, &QPushButton::clicked, this, &carbar_control_form::copy_date);
    connect(m_calc, &QPushButton::clicked, this, [this] { calculate(); });
    // "حذف اطلاعات" deletes nothing: the log is only read here.
    resize(860, 480);
}

persian_date_edit* carbar_control_form::from_box() const { return bar_->from_box(); }
persian_date_edit* carbar_control_form::to_box() const { return bar_->to_box(); }
QComboBox* carbar_control_form::user_list() const { return bar_->user_list(); }

void carbar_control_form::copy_date()
{
    bar_->to_box()->set_date_text(bar_->from_box()->date_text());
}

bool carbar_control_form::calculate()
{
    if (!bar_->check_dates())
        return false;
    busy_guard busy;
    log_filter filter{bar_->from(), bar_->to(), bar_->user_serial()};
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
