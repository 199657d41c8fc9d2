/*
 * Shows the company's mail log in a grid and empties it on request. The constructor builds three
 * view ticks, two buttons and a model with fixed columns but no rows. `refresh` turns the ticked
 * view into a query and refills the model, while `purge` asks, deletes and then calls `refresh`,
 * so the grid shows what the table holds afterwards.
 */
#include <algorithm>

#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "database/db_error.h"
#include "kit/grid/data_grid.h"
#include "kit/session.h"
#include "sending/mail_form.h"
#include "sending/mail_log.h"
#include "services/data/persian_date.h"
#include "services/login_state.h"
#include "services/ui/error_report.h"
#include "services/ui/messages.h"

namespace kavon::mail {

namespace {

// Column order of the grid. `refresh` lists its values in this same order, so a field added or
// moved here has to be added or moved there too.
const QStringList log_fields{QStringLiteral("send_request_date"),
                             QStringLiteral("sent_date"),
                             QStringLiteral("sent_status"),
                             QStringLiteral("recipients"),
                             QStringLiteral("copy_recipients"),
                             QStringLiteral("blind_copy_recipients"),
                             QStringLiteral("subject"),
                             QStringLiteral("body"),
                             QStringLiteral("body_format"),
                             QStringLiteral("file_attachments")};

// The server's time as the screens show a stamp: the Persian date and the
// time.
QString shown_stamp(const QString& server_time)
{
    // When the conversion gives nothing, the stamp is shown as it came, so the cell does not turn
    // blank.
    const QString persian = persian_stamp(server_time);
    return persian.isEmpty() ? server_time : persian.trimmed();
}

} // namespace

mail_log_tab::mail_log_tab(login_state& state, QWidget* parent) : QWidget(parent), state_(state)
{
    auto* layout = new QVBoxLayout(this);
    auto* ticks = new QHBoxLayout;
    std::vector<QCheckBox*> boxes;
    const std::pair<const char*, QString> views[3] = {{"moutbox", QStringLiteral("OUT BOX")},
                                                      {"msent", QStringLiteral("ارسال شده")},
                                                      {"munsent", QStringLiteral("ارسال نشده")}};
    // The position in this array is the view's index in `refresh`: 0 out box, 1 sent, 2 not sent.
    for (const auto& [name, caption] : views) {
        auto* box = new QCheckBox(caption, this);
        box->setObjectName(QString::fromLatin1(name));
        ticks->addWidget(box);
        boxes.push_back(box);
    }
    ticks->addStretch();
    auto* calc = new QPushButton(QStringLiteral("محاسبه"), this);
    calc->setObjectName(QStringLiteral("m_calc1"));
    auto* purge_button = new QPushButton(QStringLiteral("حذف اطلاعات"), this);
    purge_button->setObjectName(QStringLiteral("m_delete"));
    ticks->addWidget(calc);
    ticks->addWidget(purge_button);
    layout->addLayout(ticks);
    views_ = new one_ticked(boxes, this);
    // Ticking another view later does not reload the grid; the rows change when `refresh` runs.
    views_->tick(0);

    rows_ = new QStandardItemModel(0, int(log_fields.size()), this);
    for (int c = 0; c < log_fields.size(); ++c) {
        rows_->setHeaderData(c, Qt::Horizontal, log_fields[c]);
        // The field name is also kept under `UserRole`, where it stays readable if the shown
        // heading is changed.
        rows_->setHeaderData(c, Qt::Horizontal, log_fields[c], Qt::UserRole);
    }
    grid_ = new kit::data_grid(QStringLiteral("SSDBGrid2"), this);
    grid_->set_source(rows_);
    layout->addWidget(grid_, 1);
    grid_->fit_columns_unless_saved();

    connect(calc, &QPushButton::clicked, this, &mail_log_tab::refresh);
    connect(purge_button, &QPushButton::clicked, this, &mail_log_tab::purge);
}

void mail_log_tab::refresh()
{
    // Index 1 asks for sent and 2 for unsent; 0, and also -1 for nothing ticked, falls to the out
    // box.
    const int view = views_->ticked();
    // Every send hands its message to the mail server before it returns, so
    // nothing waits to go: the out box lists no row.
    const mail_log_view which = view == 1 ? mail_log_view::sent : view == 2 ? mail_log_view::unsent : mail_log_view::outbox;
    try {
        // Queried before the model is touched: if the database fails, the rows already on screen
        // stay.
        const std::vector<mail_log_row> rows = list_mail_log(kit::session_connection(state_), state_.current_company, which);
        // Removing the rows keeps the column headings, which `clear` would drop as well.
        rows_->removeRows(0, rows_->rowCount());
        for (const mail_log_row& r : rows) {
            QList<QStandardItem*> items;
            for (const QString& value : {shown_stamp(r.send_request_date), shown_stamp(r.sent_date), r.sent_status,
                                         r.recipients, r.copy_recipients, r.blind_copy_recipients, r.subject, r.body,
                                         r.body_format, r.file_attachments}) {
                auto* item = new QStandardItem(value);
                // Standard items are editable by default, and an edit here would change only the
                // screen, not the log. The model owns the items once the row is appended.
                item->setEditable(false);
                items << item;
            }
            rows_->appendRow(items);
        }
        grid_->fit_columns_unless_saved();
    } catch (const db_error& e) {
        report_error(e);
    }
}

void mail_log_tab::purge()
{
    // The deletion covers the company's whole log, sent and failed alike, whichever view is
    // ticked.
    if (msg_yesno(purge_question, this) != 1)
        return;
    try {
        purge_mail_log(kit::store_login(state_));
        show_notice(purged_notice);
    } catch (const db_error& e) {
        report_error(e);
        // After a failed deletion the list is left as it stands and no second query is made.
        return;
    }
    refresh();
}

} // namespace kavon::mail
