#include "secretariat/workflow/report_send_screen.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "database/db_error.h"
#include "kit/fields/declared_fields.h"
#include "kit/fields/field_layout.h"
#include "kit/session.h"
#include "masterdata/lists/base_list_field.h"
#include "documents/kinds/document_kinds.h"
#include "documents/referral/referral_lines_grid.h"
#include "documents/widgets/choice_grid.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "services/ui/busy.h"
#include "services/ui/grid_layout.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon::secretariat {

using namespace kavon::documents;

namespace {

std::vector<kit::field_decl> report_fields()
{
    using kit::field;
    using kit::field_kind;
    return {field(QStringLiteral("mdate"), QStringLiteral("تاريخ"), QStringLiteral("date"), 10, field_kind::date),
            field(QStringLiteral("mserial"), QStringLiteral("شماره"), QStringLiteral("serial"), 10, field_kind::code),
            masterdata::base_list_field(QStringLiteral("mmozoh"), QStringLiteral("موضوع"), QStringLiteral("mozoh"), 40,
                                        masterdata::list_store::list_desc, 2),
            field(QStringLiteral("mattach"), QStringLiteral("درخواست"), QStringLiteral("attach"), 500,
                  field_kind::notes)};
}

referral_actor actor_of(const login_state& login)
{
    return {login.current_company, login.current_user_serial, login.current_user_name, login.today_persian};
}

} // namespace

report_send_screen::report_send_screen(login_state& login, const QString& caption, const QString& folder,
                                       QWidget* parent)
    : QWidget(parent), login_(login), caption_(caption), folder_(folder), page_files_(report_pages::files(folder)),
      sender_(kit::session_connection(login), actor_of(login)), fields_(std::make_unique<kit::declared_fields>(report_fields()))
{
    setObjectName(QStringLiteral("kavon_auto_car_report"));
    setWindowTitle(report_send_texts::caption);
    setLayoutDirection(Qt::RightToLeft);

    // One page on a tab control whose one tab has no caption.
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    auto* page = new QWidget(tabs);
    tabs->addTab(page, QString());
    fields_->build(page, 0);
    // The date is today's and is not typed.
    auto* date = fields_->box_as<persian_date_edit>(QStringLiteral("mdate"));
    date->set_date_text(login.today_persian);
    date->setReadOnly(true);

    lines_ = new referral_lines_grid(kit::session_connection(login), actor_of(login),
                                     document_kinds::registry().kind(QStringLiteral("workflow")), {}, page);
    lines_->grid()->setObjectName(QStringLiteral("SSDBGrid1"));
    lines_->setFocusProxy(lines_->grid());
    // Every post in use that the user's units allow, whatever kinds it takes.
    lines_->set_recipient_kind_text(QString());
    // Priority, recipient and action: nothing of a sent line is shown.
    for (int c = 0; c < referral_lines_grid::column_count; ++c)
        if (c != referral_lines_grid::priority && c != referral_lines_grid::recipient && c != referral_lines_grid::action)
            lines_->grid()->setColumnHidden(c, true);
    lines_->picker_button()->setText(QStringLiteral("انتقال ليست گيرندگان به رديف ارجاعات"));
    // The user's layout file of the lines is written from the design layout
    // when he has none; this screen never reads it back.
    if (const QString path = grid_layout_path(lines_->grid()); !path.isEmpty() && !QFile::exists(path))
        save_grid_layout(lines_->grid(), path);

    pages_ = new QListWidget(page);
    pages_->setObjectName(QStringLiteral("File1"));
    for (const QString& f : page_files_)
        pages_->addItem(QFileInfo(f).fileName());
    pages_->setMaximumHeight(90);

    kit::lay_out(*fields_, 0,
                 kit::column({kit::row({kit::box(QStringLiteral("mdate")), kit::box(QStringLiteral("mserial")), kit::stretch()}),
                              kit::box(QStringLiteral("mmozoh")), kit::box(QStringLiteral("mattach")), kit::own(lines_),
                              kit::own(pages_)}));

    ok_ = new QPushButton(QStringLiteral("تاييد / قبول"), this);
    ok_->setObjectName(QStringLiteral("ok"));
    leave_ = new QPushButton(QStringLiteral("انصراف / خروج"), this);
    leave_->setObjectName(QStringLiteral("anseraf"));
    connect(ok_, &QPushButton::clicked, this, [this] { send(); });
    connect(leave_, &QPushButton::clicked, this, [this] { close_form(this); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok_);
    buttons->addWidget(leave_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);
    resize(620, 560);
}

report_send_screen::~report_send_screen() { drop_pages(); }

void report_send_screen::drop_pages()
{
    // The pages live only as long as the screen; once sent they are rows.
    if (!folder_.isEmpty())
        report_pages::remove_folder(folder_);
    folder_.clear();
}

void report_send_screen::closeEvent(QCloseEvent* event)
{
    drop_pages();
    QWidget::closeEvent(event);
}

QWidget* report_send_screen::box(const QString& name) const { return fields_->box(name); }

report_send_form report_send_screen::form() const
{
    report_send_form f;
    f.date = fields_->box_as<persian_date_edit>(QStringLiteral("mdate"))->date_text();
    const kit::field_row row = fields_->read_row();
    f.subject = row.value(QStringLiteral("mozoh")).toString();
    f.text = row.value(QStringLiteral("attach")).toString();
    f.caption = caption_;
    const std::vector<QStringList> rows = lines_->grid()->rows();
    for (size_t r = 0; r < rows.size(); ++r) {
        const QStringList& cells = rows[r];
        const QString recipient = cells.value(referral_lines_grid::recipient).trimmed();
        const QString action = cells.value(referral_lines_grid::action).trimmed();
        const QString priority = cells.value(referral_lines_grid::priority).trimmed();
        if (recipient.isEmpty() && action.isEmpty() && priority.isEmpty())
            continue;
        referral_line l;
        l.radif = int(r);
        l.recipient = recipient;
        l.action = action;
        l.priority = priority;
        f.lines.push_back(l);
    }
    f.pages = page_files_;
    return f;
}

void report_send_screen::focus_refusal(const report_send_refusal& r)
{
    if (r.focus == QLatin1String("SSDBGrid1")) {
        choice_grid* grid = lines_->grid();
        grid->setFocus();
        if (r.row >= 0)
            grid->setCurrentCell(r.row, referral_lines_grid::recipient);
        return;
    }
    if (QWidget* b = fields_->box(r.focus))
        b->setFocus();
}

bool report_send_screen::send()
{
    const report_send_form f = form();
    if (const auto refused = report_sender::check(f)) {
        msg_box(refused->message, this);
        focus_refusal(*refused);
        return false;
    }
    lines_->grid()->setCurrentCell(0, referral_lines_grid::recipient);
    // A subject typed instead of chosen from its list.
    if (const auto refused = fields_->refused()) {
        msg_box(refused->message, this);
        focus_refusal({refused->message, refused->box});
        return false;
    }
    send_outcome out;
    try {
        busy_guard busy;
        out = sender_.send(f);
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    if (!out.done) {
        msg_box(out.refusal, this);
        focus_refusal({out.refusal, QStringLiteral("SSDBGrid1")});
        return false;
    }
    fields_->box_as<QLineEdit>(QStringLiteral("mserial"))->setText(QString::number(out.number));
    show_notice(report_send_texts::sent);
    close_form(this);
    return true;
}

} // namespace kavon::secretariat
