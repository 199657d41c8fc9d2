#include "admin/update_database_form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "database/db_error.h"
#include "database/year_upgrade_run.h"
#include "services/login_state.h"
#include "services/ui/busy.h"
#include "services/ui/look.h"
#include "services/ui/messages.h"

namespace kavon::admin {

namespace {

QPushButton* button(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

update_database_form::update_database_form(login_state& state, QWidget* parent) : QDialog(parent), state_(state)
{
    setObjectName(QStringLiteral("update_database"));
    setWindowTitle(QStringLiteral("بروز آوري بانک اطلاعاتي"));
    auto* outer = new QVBoxLayout(this);
    label = new QLabel(QStringLiteral("\n\nبروز آوري کليه بانکهاي اطلاعاتي"), this);
    label->setObjectName(QStringLiteral("label"));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    set_background(label, Qt::white);
    outer->addWidget(label);

    SSDBGrid3 = new QTableWidget(0, 1, this);
    SSDBGrid3->setObjectName(QStringLiteral("SSDBGrid3"));
    SSDBGrid3->setHorizontalHeaderLabels({QStringLiteral("بانک اطلاعاتي")});
    SSDBGrid3->horizontalHeader()->setStretchLastSection(true);
    SSDBGrid3->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SSDBGrid3->setSelectionBehavior(QAbstractItemView::SelectRows);
    outer->addWidget(SSDBGrid3, 1);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setLayoutDirection(Qt::LeftToRight);
    Text1->hide();
    outer->addWidget(Text1);

    auto* buttons = new QHBoxLayout;
    ok = button(QStringLiteral("تاييد / قبول"), "ok", this);
    anseraf = button(QStringLiteral("انصراف / خروج"), "anseraf", this);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(anseraf);
    outer->addLayout(buttons);

    set_background(this, QColor(228, 238, 211));
    resize(420, 380);
    connect(ok, &QPushButton::clicked, this, &update_database_form::run);
    connect(anseraf, &QPushButton::clicked, this, &QDialog::reject);
    state_.dialog_answer = 0;
    load();
}

void update_database_form::load()
{
    QStringList names;
    try {
        names = server_year_databases(server_entry::parse(state_.server_name), state_.connect_timeout_text.toInt());
    } catch (const db_error& e) {
        report_db_error(e);
    }
    SSDBGrid3->setRowCount(int(names.size()));
    for (int i = 0; i < names.size(); ++i) {
        auto* item = new QTableWidgetItem(names[i]);
        item->setData(Qt::UserRole, QStringLiteral("col1"));
        SSDBGrid3->setItem(i, 0, item);
    }
}

void update_database_form::run()
{
    if (msg_yesno(QStringLiteral(" بروز آوري بانک اطلاعاتي \n\n ايا شما مطمئن هستيد ..... ادامه "), this) == 0)
        return;
    QStringList names;
    for (int i = 0; i < SSDBGrid3->rowCount(); ++i)
        names << SSDBGrid3->item(i, 0)->text().trimmed();
    upgrade_options options;
    options.company = state_.current_company;
    options.user_serial = state_.current_user_serial;
    options.user_name = state_.current_user_name;
    std::vector<year_upgrade_outcome> outcomes;
    {
        busy_guard busy;
        outcomes = upgrade_year_databases(server_entry::parse(state_.server_name), names,
                                          state_.connect_timeout_text.toInt(), options, [this](const QString& name) {
                                              Text1->setText(QStringLiteral(" Update ") + name);
                                              Text1->show();
                                              QApplication::processEvents();
                                          });
    }
    Text1->hide();
    QStringList failed;
    for (const year_upgrade_outcome& o : outcomes)
        if (!o.ok)
            failed << o.database + QStringLiteral(" : ") + o.error;
    if (!failed.isEmpty())
        msg_box(QStringLiteral("بروز آوري اين بانکها انجام نشد:\n") + failed.join(u'\n'), this);
    show_notice(QStringLiteral(" انجام گرديد "));
}

} // namespace kavon::admin
