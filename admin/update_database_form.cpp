#include "admin/update_database_form.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include "database/db_error.h"
#include "database/year_upgrade_run.h"
#include "kit/work/long_task.h"
#include "services/login_state.h"
#include "services/ui/look.h"
#include "services/ui/messages.h"

namespace kavon::admin {

namespace {

const QString question = QStringLiteral(" بروز آوري بانک اطلاعاتي \n\n ايا شما مطمئن هستيد ..... ادامه ");

} // namespace

kit::settings_page_decl update_database_form::declaration(update_database_form* form)
{
    kit::settings_page_decl d;
    d.form_name = QStringLiteral("update_database");
    d.caption = QStringLiteral("بروز آوري بانک اطلاعاتي");
    d.check = [](kit::settings_page& page, kit::field_row&) -> std::optional<store::save_outcome> {
        if (msg_yesno(question, &page) == 0)
            return store::save_outcome::refused({});
        return std::nullopt;
    };
    d.ok_caption = QStringLiteral("تاييد / قبول");
    d.cancel_caption = QStringLiteral("انصراف / خروج");
    d.done_notice = QStringLiteral(" انجام گرديد ");
    // The run is the upgrade of the listed databases.
    d.run = [form](kit::settings_page&, const kit::field_row&) { return form->upgrade(); };
    return d;
}

update_database_form::update_database_form(login_state& state, QWidget* parent)
    : kit::settings_dialog(declaration(this), state, {}, parent), state_(state)
{
    setModal(false);
    auto* label = new QLabel(QStringLiteral("\n\nبروز آوري کليه بانکهاي اطلاعاتي"), page());
    label->setObjectName(QStringLiteral("label"));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    set_background(label, Qt::white);

    SSDBGrid3 = new QTableWidget(0, 1, page());
    SSDBGrid3->setObjectName(QStringLiteral("SSDBGrid3"));
    SSDBGrid3->setHorizontalHeaderLabels({QStringLiteral("بانک اطلاعاتي")});
    SSDBGrid3->horizontalHeader()->setStretchLastSection(true);
    SSDBGrid3->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SSDBGrid3->setSelectionBehavior(QAbstractItemView::SelectRows);

    Text1 = new QLineEdit(page());
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setLayoutDirection(Qt::LeftToRight);
    Text1->hide();
    if (auto* outer = qobject_cast<QVBoxLayout*>(page()->layout())) {
        outer->insertWidget(0, label);
        outer->insertWidget(1, SSDBGrid3, 1);
        outer->insertWidget(2, Text1);
    }

    set_background(this, QColor(228, 238, 211));
    resize(420, 380);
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

void update_database_form::run() { page()->save(); }

store::save_outcome update_database_form::upgrade()
{
    QStringList names;
    for (int i = 0; i < SSDBGrid3->rowCount(); ++i)
        names << SSDBGrid3->item(i, 0)->text().trimmed();
    upgrade_options options;
    options.company = state_.current_company;
    options.user_serial = state_.current_user_serial;
    options.user_name = state_.current_user_name;
    // The databases go one after another beside the window; a stop is
    // heard between two of them (each one's upgrade is whole), so the
    // databases already brought current stay so and are named.
    std::vector<year_upgrade_outcome> outcomes;
    int started = 0;   // databases whose upgrade began; all but a stopped one's ended
    kit::long_task_options quiet;
    quiet.tell_stopped = false;
    const bool ended = kit::run_long_task(
        this, windowTitle(),
        [&](work_progress& progress) {
            progress.begin_step(QString(), names.size());
            outcomes = upgrade_year_databases(server_entry::parse(state_.server_name), names,
                                              state_.connect_timeout_text.toInt(), options,
                                              [&](const QString& name) {
                                                  progress.set_done(started);
                                                  progress.check_stop();
                                                  ++started;
                                                  progress.set_step_text(QStringLiteral(" Update ") + name);
                                              });
        },
        quiet);
    if (!ended) {
        const QStringList begun = names.mid(0, started);
        msg_box(QStringLiteral(" بروز آوري متوقف شد ")
                    + (begun.isEmpty() ? QString() : QStringLiteral("\nاين بانکها بروز شدند:\n") + begun.join(u'\n')),
                this);
        return store::save_outcome::done();
    }
    QStringList failed;
    for (const year_upgrade_outcome& o : outcomes)
        if (!o.ok)
            failed << o.database + QStringLiteral(" : ") + o.error;
    if (!failed.isEmpty())
        msg_box(QStringLiteral("بروز آوري اين بانکها انجام نشد:\n") + failed.join(u'\n'), this);
    return store::save_outcome::done();
}

} // namespace kavon::admin
