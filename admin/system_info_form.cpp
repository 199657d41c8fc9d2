#include "admin/system_info_form.h"
#include "admin/admin_forms.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include "services/files/file_dialogs.h"
#include "services/ui/look.h"
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include "access/user_rights.h"
#include "admin/system_info_rules.h"
#include "database/connection.h"
#include "database/data_root.h"
#include "database/db_error.h"
#include "kit/work/long_task.h"
#include "database/maintenance/report_views.h"
#include "database/maintenance/year_maintenance.h"
#include "database/schema_builder.h"
#include "services/login_state.h"
#include "services/ui/busy.h"
#include "services/ui/messages.h"
#include "kit/opener.h"
#include "kit/settings/settings_page.h"

namespace kavon::admin {

namespace {

std::function<void()>& service_mode_entry()
{
    static std::function<void()> entry;
    return entry;
}

const QString gap = QStringLiteral("\r\r");
const QString warning = QStringLiteral(" لطفا از اين كليد بدون هماهنگي با شركت تيروان استفاده نكنيد ");

companies::log_actor actor(const login_state& s)
{
    return {s.current_user_serial, s.current_user_name, s.current_company};
}

} // namespace

void set_service_mode_entry(std::function<void()> entry)
{
    service_mode_entry() = std::move(entry);
}

namespace {

// The screen over the installation's settings row: the first day of the
// year is its one stored column; the other boxes show the session.
kit::settings_page_decl declaration()
{
    kit::settings_page_decl d;
    d.form_name = QStringLiteral("information");
    d.caption = QStringLiteral("اطلاعات سيستمي");
    d.tabs = {QStringLiteral("ارتباط با ما"), QStringLiteral("مسيرهاي پيش فرض"), QStringLiteral("اطلاعات شركتي"),
              QStringLiteral("اطلاعات كاربري")};
    const auto shown_box = [](const char* box, const char* caption, int tab) {
        return kit::field(QString::fromLatin1(box), QString::fromUtf8(caption), QString(), 0, kit::field_kind::line, tab)
            .shown_only();
    };
    kit::field_decl zoom = kit::field(QStringLiteral("mzarib_resize"), QStringLiteral("بزرگنمايي"), QString(), 0,
                                      kit::field_kind::combo, 1);
    zoom.make = [](QWidget* parent) {
        auto* box = new QComboBox(parent);
        box->addItems(system_info::zoom_rows());
        // A zoom the list does not offer (0) is shown as it is.
        box->setEditable(true);
        box->lineEdit()->setReadOnly(true);
        return box;
    };
    std::vector<std::pair<QVariant, QString>> days;
    for (int i = 0; i < system_info::week_days().size(); ++i)
        days.emplace_back(i + 1, system_info::week_days().at(i));
    kit::field_decl week = kit::choice_field(QStringLiteral("mweek"), QStringLiteral("اولين روز سال"),
                                             QStringLiteral("first_day_year"), std::move(days));
    week.tab = 3;
    d.fields = {shown_box("mtoday", "تاريخ سرور/روز", 1), zoom, shown_box("mlayout_report", "Layout Report", 1),
                shown_box("mlayout_print", "Layout Print", 1), shown_box("mbackup_place", "Backup Place", 1),
                shown_box("mexport_place", "Export Place", 1), shown_box("mserver", "نام سرور", 3),
                shown_box("mdatabase", "نام بانك اطلاعاتي", 3), shown_box("mcompany", "شركت فعال", 3),
                shown_box("mcompany_code", " كد شركت فعال", 3), shown_box("mcarbar", "كاربر فعال", 3),
                shown_box("mtimeout", "زمان انتظار اتصال", 3), shown_box("mversion", "شماره نسخه", 3), week};
    store::settings_decl row;
    row.table = QStringLiteral("main_setup");
    row.company_column.clear();
    row.columns = {QStringLiteral("first_day_year")};
    d.row = row;
    const auto run = [](void (system_info_form::*step)()) {
        return [step](kit::settings_page& page) { (static_cast<system_info_form&>(page).*step)(); };
    };
    const QString tools = QStringLiteral("company_tools");
    d.actions = {
        {QStringLiteral("SSDBCommand11"), QString(), QStringLiteral("layout_tools"), run(&system_info_form::delete_layouts), {}, 1},
        {QStringLiteral("SSDBCommand2"), QStringLiteral("رمز عبور شركت"), tools, run(&system_info_form::show_code_box), {}, 2},
        {QStringLiteral("SSDBCommand5"), QStringLiteral("نصب راهنماي سيستم"), tools, run(&system_info_form::install_help), {}, 2},
        {QStringLiteral("SSDBCommand10"), QStringLiteral("Download 'Any Desk' Softtware"), tools,
         run(&system_info_form::open_remote_support), {}, 2},
        {QStringLiteral("SSDBCommand12"), QStringLiteral("بروز رساني بانک اطلاعاتي"), tools, run(&system_info_form::update_year), {}, 2},
        {QStringLiteral("SSDBCommand1"), QStringLiteral("اطلاعات كاربري"), QStringLiteral("user_tools"),
         [](kit::settings_page& page) {
             if (page.state().edition_code != QLatin1String("RUVED"))
                 open_form(QStringLiteral("information_riz"));
         },
         {}, 3}};
    // Only the close button: the first day is stored as its list is left,
    // the zoom as the screen closes.
    d.cancel_button = QStringLiteral("ansaraf");
    d.cancel_caption.clear();
    d.done_notice.clear();
    return d;
}

} // namespace

QPushButton* system_info_form::button(const QString& name, const QString& caption, void (system_info_form::*run)())
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    connect(b, &QPushButton::clicked, this, [this, run] { (this->*run)(); });
    return b;
}

system_info_form::system_info_form(login_state& state, QWidget* parent)
    : kit::settings_page(declaration(), state, {}, parent), state_(state)
{
    button(decl().ok_button)->hide();
    const std::pair<const char*, QString> shown_values[] = {
        {"mtoday", state_.today_persian},
        {"mlayout_report", state_.grid_layout_folder},
        {"mlayout_print", state_.print_layout_folder},
        {"mbackup_place", state_.backup_folder},
        {"mexport_place", state_.file_transfer_folder},
        {"mserver", state_.login_server_text},
        {"mdatabase", QStringLiteral(" ACCOUNT") + state_.current_fiscal_year},
        {"mcompany", state_.current_company_name},
        {"mcompany_code", QString::number(state_.current_company)},
        {"mcarbar", state_.current_user_name},
        {"mtimeout", state_.login_timeout_text},
        {"mversion", QStringLiteral("2312")}};
    for (const auto& [name, text] : shown_values)
        if (auto* b = box_as<QLineEdit>(QLatin1String(name))) {
            b->setText(text);
            b->setReadOnly(true);
            // The folders shown read left to right.
            if (QByteArray(name).endsWith("_place") || QByteArray(name).startsWith("mlayout_"))
                show_as_path(b);
        }
    SSTab1 = findChild<QTabWidget*>();
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    mzarib_resize = box_as<QComboBox>(QStringLiteral("mzarib_resize"));
    mzarib_resize->setCurrentText(QString::number(state_.zoom_percent));
    mweek = box_as<QComboBox>(QStringLiteral("mweek"));
    if (mweek->currentIndex() < 0)
        mweek->setCurrentIndex(0);
    mweek->installEventFilter(this);
    QPushButton* layouts = button(QStringLiteral("SSDBCommand11"));
    layouts->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    layouts->setToolTip(QStringLiteral("حذف تمامي الگوهاي گزارشات و فرمهاي ورود اطلاعات روي صفحه  "));

    auto* contact = findChild<QWidget*>(QStringLiteral("page0"));
    auto* image = new QPushButton(contact);
    image->setObjectName(QStringLiteral("image_nameh5"));
    image->setFlat(true);
    static_cast<QVBoxLayout*>(contact->layout())->insertWidget(0, image);

    // The service mode's commands, behind the service code.
    auto* company = findChild<QWidget*>(QStringLiteral("page2"));
    auto* service = new QWidget(company);
    auto* grid = new QGridLayout(service);
    grid->setContentsMargins(0, 0, 0, 0);
    mpassword = new QLineEdit(service);
    mpassword->setObjectName(QStringLiteral("mpassword"));
    mpassword->setEchoMode(QLineEdit::Password);
    mpassword->setMaxLength(50);
    mpassword->hide();
    mpassword->installEventFilter(this);
    grid->addWidget(mpassword, 0, 0, 1, 2);
    const std::vector<std::tuple<QString, QString, void (system_info_form::*)()>> service_buttons = {
        {QStringLiteral("SSDBCommand6"), QStringLiteral("حذف تاثير فارسي ساز ويندوز "), nullptr},
        {QStringLiteral("SSDBCommand7"), QStringLiteral("اعمال تاثير فارسي ساز ويندوز"), nullptr},
        {QStringLiteral("SSDBCommand8"), QStringLiteral("نصب فارسي ساز"), &system_info_form::test_keyboard},
        {QStringLiteral("build_rowguid"), QStringLiteral("Build Row Guid"), &system_info_form::build_rowguid},
        {QStringLiteral("delete_rowguid"), QStringLiteral("Delete Row Guid"), &system_info_form::delete_rowguid},
        {QStringLiteral("sale_move"), QStringLiteral("انتقال اطلاعات فروش"), &system_info_form::move_sales},
        {QStringLiteral("SSDBCommand9"), QStringLiteral("Create View"), &system_info_form::create_views},
        {QStringLiteral("SSDBCommand13"), QStringLiteral("Delete TAB"), &system_info_form::remove_tabs},
    };
    int at = 2;
    for (const auto& [name, caption, run] : service_buttons) {
        QPushButton* b = run ? button(name, caption, run) : new QPushButton(caption, service);
        b->setParent(service);
        b->setObjectName(name);
        if (!run)
            connect(b, &QPushButton::clicked, this,
                    [this, to_persian = name == QLatin1String("SSDBCommand6")] { convert_letters(to_persian); });
        grid->addWidget(b, at / 2, at % 2);
        ++at;
        service_controls_ << b;
    }
    text_sql = new QPlainTextEdit(service);
    text_sql->setObjectName(QStringLiteral("text_sql"));
    text_sql->setLayoutDirection(Qt::LeftToRight);
    grid->addWidget(text_sql, at / 2 + 1, 0, 1, 2);
    QPushButton* send = button(QStringLiteral("SSCommand1"), QStringLiteral("ارسال"), &system_info_form::run_statement);
    send->setParent(service);
    grid->addWidget(send, at / 2 + 2, 0);
    service_controls_ << text_sql << send;
    for (QWidget* w : service_controls_)
        w->hide();
    auto* company_column = static_cast<QVBoxLayout*>(company->layout());
    company_column->insertWidget(company_column->count() - 1, service);

    auto* line = new QLabel(QStringLiteral(" مکن به چشم حقارت نگاه در من مست      که نيست معصيت و زهد بي مشيت او"), this);
    line->setObjectName(QStringLiteral("Label8"));
    QFont bold = line->font();
    bold.setBold(true);
    line->setFont(bold);
    farsi_saz = new QLineEdit(this);
    farsi_saz->setObjectName(QStringLiteral("farsi_saz"));
    farsi_saz->setMaximumWidth(60);
    auto* outer = static_cast<QVBoxLayout*>(layout());
    outer->insertWidget(1, line);
    // The close button first, the keyboard test's box at the far end.
    if (auto* buttons = qobject_cast<QHBoxLayout*>(outer->itemAt(outer->count() - 1)->layout())) {
        QPushButton* close = button(decl().cancel_button);
        buttons->removeWidget(close);
        buttons->insertWidget(0, close);
        buttons->addWidget(farsi_saz);
    }
}

bool system_info_form::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == mweek)
            store_first_day();
        else if (watched == mpassword && !mpassword->isHidden())
            QMetaObject::invokeMethod(this, [this] { try_service_code(); }, Qt::QueuedConnection);
    }
    return kit::settings_page::eventFilter(watched, event);
}

void system_info_form::closeEvent(QCloseEvent* event)
{
    try {
        system_info::store_zoom(*state_.shared_connection, state_, mzarib_resize->currentText());
    } catch (const db_error& e) {
        report_db_error(e);
    }
    kit::settings_page::closeEvent(event);
}

bool system_info_form::confirmed(const QString& question)
{
    return msg_yesno(question, this) != 0;
}

void system_info_form::store_first_day()
{
    save();
}

void system_info_form::show_code_box()
{
    mpassword->clear();
    mpassword->show();
    mpassword->setFocus();
}

void system_info_form::try_service_code()
{
    const QString typed = mpassword->text();
    mpassword->clear();
    mpassword->hide();
    if (service_mode_ || !system_info::service_code_matches(typed))
        return;
    service_mode_ = true;
    for (QWidget* w : service_controls_)
        w->show();
    if (service_mode_entry())
        service_mode_entry()();
}

void system_info_form::run_statement()
{
    if (!service_mode_ || text_sql->toPlainText().trimmed().isEmpty())
        return;
    const bool administrator = has_right(QStringLiteral("menu_amkan_carbar"));
    if (administrator && !confirmed(system_info::texts::sure))
        return;
    const QString error = system_info::run_statement(*state_.shared_connection, actor(state_), administrator,
                                                     text_sql->toPlainText());
    if (!error.isEmpty())
        msg_box(error, this);
}

void system_info_form::delete_layouts()
{
    if (msg_yesno_big(QStringLiteral(" توجه داشته باشيد با تاييد اين فرم تمامي الگوهاي گزارشات و الگوهاي فرمهاي ورود "
                                     "اطلاعات روي صفحه حذف ميگردند")
                          + gap + QStringLiteral(" حتما قبل از تاييد با شركت تيروان هماهنگي هاي لازم را انجام دهيد ")
                          + QStringLiteral("\r\r\r") + system_info::texts::sure,
                      this)
        == 0)
        return;
    if (!confirmed(QStringLiteral(" ممكن است اين مسير ، مسير عمومي بوده و چندين كاربر از آن استفاده نمايند اين مسئله را "
                                  "بررسي نماييد ")
                   + gap + system_info::texts::sure))
        return;
    show_notice(system_info::delete_grid_layouts(state_.grid_layout_folder) > 0 ? system_info::texts::layouts_deleted
                                                                                 : system_info::texts::no_layouts);
}

void system_info_form::run_service_step(const QString& question, const std::function<QString(connection&)>& work)
{
    if (!service_mode_ || !confirmed(question) || !state_.shared_connection)
        return;
    std::optional<QString> notice;
    try {
        notice = kit::run_long_on<QString>(this, windowTitle(), state_.shared_connection->params(),
                                           [&](connection& conn, work_progress&) { return work(conn); });
    } catch (const db_error& e) {
        report_db_error(e);
        return;
    }
    if (notice)
        show_notice(*notice);
}

void system_info_form::convert_letters(bool to_persian)
{
    run_service_step(warning + gap + system_info::texts::sure, [this, to_persian](connection& conn) {
        maintenance::convert_letters(conn, to_persian, state_.current_company);
        return system_info::texts::converted;
    });
}

void system_info_form::remove_tabs()
{
    run_service_step(warning + gap + system_info::texts::sure, [](connection& conn) {
        maintenance::remove_tabs(conn);
        return system_info::texts::converted;
    });
}

void system_info_form::build_rowguid()
{
    run_service_step(QStringLiteral(" فقط براي آنهايي که ستون روگايد را ندارند و پريمري کي هم ندارند رو گايد با پريمري کي "
                                    "ايجاد ميگردد ")
                         + gap + QStringLiteral(" ايا شما مطمئن هستيد ..... ادامه "),
                     [](connection& conn) {
                         return maintenance::build_rowguids(conn).supported
                                    ? QStringLiteral(" ايجاد گرديد ")
                                    : system_info::texts::no_row_identifiers;
                     });
}

void system_info_form::delete_rowguid()
{
    run_service_step(QStringLiteral("\r ايا شما مطمئن هستيد ..... ادامه "), [](connection& conn) {
        return maintenance::delete_rowguids(conn).supported ? QStringLiteral(" حذف گرديد ")
                                                                                 : system_info::texts::no_row_identifiers;
    });
}

void system_info_form::move_sales()
{
    if (!service_mode_ || !confirmed(QStringLiteral(" انتقال بدون بازگشت ميباشد ") + gap + system_info::texts::sure))
        return;
    maintenance::sale_move_outcome out;
    try {
        out = maintenance::move_sales(*state_.shared_connection, state_.current_company,
                                      [this](qint64 serial) { msg_box(QString::number(serial), this); });
    } catch (const db_error& e) {
        report_db_error(e);
        return;
    }
    if (!out.failed.isEmpty())
        msg_box(out.failed.join(u'\r'), this);
    show_notice(QStringLiteral(" انجام شد "));
}

void system_info_form::test_keyboard()
{
    if (!service_mode_)
        return;
    // The box receives what the ";" key gives under the Persian layout:
    // here the client's keyboard probe.
    farsi_saz->clear();
    farsi_saz->setFocus();
    farsi_saz->setText(system_info::keyboard_probe());
    const QString message = system_info::keyboard_test_message(farsi_saz->text());
    if (!message.isEmpty())
        msg_box(message, this);
}

void system_info_form::create_views()
{
    if (!service_mode_ || !confirmed(system_info::texts::sure))
        return;
    try {
        const auto out = maintenance::create_report_views(
            *state_.shared_connection, installation_settings::value(QStringLiteral("report_login"), QStringLiteral("user_view")),
            installation_settings::value(QStringLiteral("report_password")), state_.current_fiscal_year,
            QFile::exists(data_root::file(QStringLiteral("view_dulmar.txt"))));
        for (const QString& note : out.notes)
            msg_box(note, this);
        if (out.ok)
            show_notice(out.message);
        else
            msg_box(out.message, this);
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

void system_info_form::install_help()
{
    connection& conn = *state_.shared_connection;
    if (system_info::help_database_installed(conn)) {
        msg_box(system_info::texts::help_installed, this);
        return;
    }
    const QString folder = browse_for_folder(this, QString(), QStringLiteral("لطفا محل را مشخص نماييد")).trimmed();
    if (folder.isEmpty())
        return;
    const QString error = system_info::install_help_database(conn, folder);
    if (!error.isEmpty())
        msg_box(error, this);
}

void system_info_form::open_remote_support()
{
    const QUrl url = system_info::remote_support_address();
    if (url.isEmpty()) {
        msg_box(system_info::texts::bad_address, this);
        return;
    }
    QDesktopServices::openUrl(url);
}

void system_info_form::update_year()
{
    if (!confirmed(QStringLiteral("\r ايا شما مطمئن هستيد ..... ادامه ")))
        return;
    upgrade_options options;
    options.company = state_.current_company;
    options.user_serial = state_.current_user_serial;
    options.user_name = state_.current_user_name;
    if (!state_.shared_connection)
        return;
    try {
        // Each table is brought current whole on its own: a stop takes
        // effect after the table under way, and the next run goes on from
        // there.
        if (!kit::run_long_task_on(this, windowTitle(), state_.shared_connection->params(),
                                   [&](connection& conn, work_progress&) { upgrade_schema(conn, options); }))
            return;
    } catch (const db_error& e) {
        report_db_error(e);
        return;
    }
    show_notice(system_info::texts::done);
}

} // namespace kavon::admin
