#include "admin/system_info_form.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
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
#include "database/maintenance/report_views.h"
#include "database/maintenance/year_maintenance.h"
#include "database/schema_builder.h"
#include "services/login_state.h"
#include "services/ui/busy.h"
#include "services/ui/messages.h"
#include "kit/opener.h"

namespace kavon::admin {

namespace {

std::function<void()>& service_mode_entry()
{
    static std::function<void()> entry;
    return entry;
}

const QString gap = QStringLiteral("\r\r");
const QString warning = QStringLiteral(" لطفا از اين كليد بدون هماهنگي با شركت تيروان استفاده نكنيد ");

QLineEdit* shown(const QString& name, const QString& text, QWidget* parent)
{
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    // The folders shown read left to right.
    if (name != QLatin1String("mtoday"))
        show_as_path(box);
    return box;
}

companies::log_actor actor(const login_state& s)
{
    return {s.current_user_serial, s.current_user_name, s.current_company};
}

} // namespace

void set_service_mode_entry(std::function<void()> entry)
{
    service_mode_entry() = std::move(entry);
}

QPushButton* system_info_form::button(const QString& name, const QString& caption, void (system_info_form::*run)())
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    connect(b, &QPushButton::clicked, this, [this, run] { (this->*run)(); });
    return b;
}

system_info_form::system_info_form(login_state& state, QWidget* parent) : QWidget(parent), state_(state)
{
    setObjectName(QStringLiteral("information"));
    setWindowTitle(QStringLiteral("اطلاعات سيستمي"));
    setLayoutDirection(Qt::RightToLeft);
    connection& conn = *state_.shared_connection;

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));

    auto* contact = new QWidget(SSTab1);
    auto* image = new QPushButton(contact);
    image->setObjectName(QStringLiteral("image_nameh5"));
    image->setFlat(true);
    (new QVBoxLayout(contact))->addWidget(image);
    SSTab1->addTab(contact, QStringLiteral("ارتباط با ما"));

    auto* paths = new QWidget(SSTab1);
    auto* paths_form = new QFormLayout(paths);
    paths_form->addRow(QStringLiteral("تاريخ سرور/روز"), shown(QStringLiteral("mtoday"), state_.today_persian, paths));
    mzarib_resize = new QComboBox(paths);
    mzarib_resize->setObjectName(QStringLiteral("mzarib_resize"));
    mzarib_resize->addItems(system_info::zoom_rows());
    // A zoom the list does not offer (0) is shown as it is.
    mzarib_resize->setEditable(true);
    mzarib_resize->lineEdit()->setReadOnly(true);
    mzarib_resize->setCurrentText(QString::number(state_.zoom_percent));
    paths_form->addRow(QStringLiteral("بزرگنمايي"), mzarib_resize);
    paths_form->addRow(QStringLiteral("Layout Report"),
                       shown(QStringLiteral("mlayout_report"), state_.grid_layout_folder, paths));
    paths_form->addRow(QStringLiteral("Layout Print"),
                       shown(QStringLiteral("mlayout_print"), state_.print_layout_folder, paths));
    paths_form->addRow(QStringLiteral("Backup Place"), shown(QStringLiteral("mbackup_place"), state_.backup_folder, paths));
    paths_form->addRow(QStringLiteral("Export Place"),
                       shown(QStringLiteral("mexport_place"), state_.file_transfer_folder, paths));
    QPushButton* layouts = button(QStringLiteral("SSDBCommand11"), QString(), &system_info_form::delete_layouts);
    layouts->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    layouts->setToolTip(QStringLiteral("حذف تمامي الگوهاي گزارشات و فرمهاي ورود اطلاعات روي صفحه  "));
    paths_form->addRow(QString(), layouts);
    SSTab1->addTab(paths, QStringLiteral("مسيرهاي پيش فرض"));

    auto* company = new QWidget(SSTab1);
    auto* grid = new QGridLayout(company);
    grid->addWidget(button(QStringLiteral("SSDBCommand2"), QStringLiteral("رمز عبور شركت"), &system_info_form::show_code_box), 0, 0);
    grid->addWidget(button(QStringLiteral("SSDBCommand5"), QStringLiteral("نصب راهنماي سيستم"), &system_info_form::install_help), 0, 1);
    grid->addWidget(button(QStringLiteral("SSDBCommand10"), QStringLiteral("Download 'Any Desk' Softtware"),
                           &system_info_form::open_remote_support), 1, 0);
    grid->addWidget(button(QStringLiteral("SSDBCommand12"), QStringLiteral("بروز رساني بانک اطلاعاتي"),
                           &system_info_form::update_year), 1, 1);
    mpassword = new QLineEdit(company);
    mpassword->setObjectName(QStringLiteral("mpassword"));
    mpassword->setEchoMode(QLineEdit::Password);
    mpassword->setMaxLength(50);
    mpassword->hide();
    mpassword->installEventFilter(this);
    grid->addWidget(mpassword, 2, 0, 1, 2);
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
    int at = 6;
    for (const auto& [name, caption, run] : service_buttons) {
        QPushButton* b = run ? button(name, caption, run) : new QPushButton(caption, company);
        b->setObjectName(name);
        if (!run)
            connect(b, &QPushButton::clicked, this,
                    [this, to_persian = name == QLatin1String("SSDBCommand6")] { convert_letters(to_persian); });
        grid->addWidget(b, at / 2, at % 2);
        ++at;
        service_controls_ << b;
    }
    text_sql = new QPlainTextEdit(company);
    text_sql->setObjectName(QStringLiteral("text_sql"));
    text_sql->setLayoutDirection(Qt::LeftToRight);
    grid->addWidget(text_sql, at / 2 + 1, 0, 1, 2);
    QPushButton* send = button(QStringLiteral("SSCommand1"), QStringLiteral("ارسال"), &system_info_form::run_statement);
    grid->addWidget(send, at / 2 + 2, 0);
    grid->setRowStretch(at / 2 + 3, 1);
    service_controls_ << text_sql << send;
    for (QWidget* w : service_controls_)
        w->hide();
    SSTab1->addTab(company, QStringLiteral("اطلاعات شركتي"));

    auto* user = new QWidget(SSTab1);
    auto* user_form = new QFormLayout(user);
    user_form->addRow(QStringLiteral("نام سرور"), shown(QStringLiteral("mserver"), state_.login_server_text, user));
    user_form->addRow(QStringLiteral("نام بانك اطلاعاتي"),
                      shown(QStringLiteral("mdatabase"), QStringLiteral(" ACCOUNT") + state_.current_fiscal_year, user));
    user_form->addRow(QStringLiteral("شركت فعال"), shown(QStringLiteral("mcompany"), state_.current_company_name, user));
    user_form->addRow(QStringLiteral(" كد شركت فعال"),
                      shown(QStringLiteral("mcompany_code"), QString::number(state_.current_company), user));
    user_form->addRow(QStringLiteral("كاربر فعال"), shown(QStringLiteral("mcarbar"), state_.current_user_name, user));
    user_form->addRow(QStringLiteral("زمان انتظار اتصال"), shown(QStringLiteral("mtimeout"), state_.login_timeout_text, user));
    user_form->addRow(QStringLiteral("شماره نسخه"), shown(QStringLiteral("mversion"), QStringLiteral("2312"), user));
    mweek = new QComboBox(user);
    mweek->setObjectName(QStringLiteral("mweek"));
    mweek->addItems(system_info::week_days());
    mweek->setCurrentText(system_info::week_day_text(system_info::first_day_of_year(conn)));
    mweek->installEventFilter(this);
    user_form->addRow(QStringLiteral("اولين روز سال"), mweek);
    auto* personal = new QPushButton(QStringLiteral("اطلاعات كاربري"), user);
    personal->setObjectName(QStringLiteral("SSDBCommand1"));
    connect(personal, &QPushButton::clicked, this, [this] {
        if (state_.edition_code != QLatin1String("RUVED"))
            open_form(QStringLiteral("information_riz"));
    });
    user_form->addRow(personal);
    SSTab1->addTab(user, QStringLiteral("اطلاعات كاربري"));

    auto* close = new QPushButton(this);
    close->setObjectName(QStringLiteral("ansaraf"));
    close->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* line = new QLabel(QStringLiteral(" مکن به چشم حقارت نگاه در من مست      که نيست معصيت و زهد بي مشيت او"), this);
    line->setObjectName(QStringLiteral("Label8"));
    QFont bold = line->font();
    bold.setBold(true);
    line->setFont(bold);

    farsi_saz = new QLineEdit(this);
    farsi_saz->setObjectName(QStringLiteral("farsi_saz"));
    farsi_saz->setMaximumWidth(60);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addWidget(line);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(close);
    bottom->addStretch(1);
    bottom->addWidget(farsi_saz);
    layout->addLayout(bottom);
}

bool system_info_form::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == mweek)
            store_first_day();
        else if (watched == mpassword && !mpassword->isHidden())
            QMetaObject::invokeMethod(this, [this] { try_service_code(); }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void system_info_form::closeEvent(QCloseEvent* event)
{
    try {
        system_info::store_zoom(*state_.shared_connection, state_, mzarib_resize->currentText());
    } catch (const db_error& e) {
        report_db_error(e);
    }
    QWidget::closeEvent(event);
}

bool system_info_form::confirmed(const QString& question)
{
    return msg_yesno(question, this) != 0;
}

void system_info_form::store_first_day()
{
    try {
        system_info::store_first_day_of_year(*state_.shared_connection, mweek->currentText());
    } catch (const db_error& e) {
        report_db_error(e);
    }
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

void system_info_form::run_service_step(const QString& question, const std::function<QString()>& work)
{
    if (!service_mode_ || !confirmed(question))
        return;
    QString notice;
    try {
        busy_guard busy;
        notice = work();
    } catch (const db_error& e) {
        report_db_error(e);
        return;
    }
    show_notice(notice);
}

void system_info_form::convert_letters(bool to_persian)
{
    run_service_step(warning + gap + system_info::texts::sure, [this, to_persian] {
        maintenance::convert_letters(*state_.shared_connection, to_persian, state_.current_company);
        return system_info::texts::converted;
    });
}

void system_info_form::remove_tabs()
{
    run_service_step(warning + gap + system_info::texts::sure, [this] {
        maintenance::remove_tabs(*state_.shared_connection);
        return system_info::texts::converted;
    });
}

void system_info_form::build_rowguid()
{
    run_service_step(QStringLiteral(" فقط براي آنهايي که ستون روگايد را ندارند و پريمري کي هم ندارند رو گايد با پريمري کي "
                                    "ايجاد ميگردد ")
                         + gap + QStringLiteral(" ايا شما مطمئن هستيد ..... ادامه "),
                     [this] {
                         return maintenance::build_rowguids(*state_.shared_connection).supported
                                    ? QStringLiteral(" ايجاد گرديد ")
                                    : system_info::texts::no_row_identifiers;
                     });
}

void system_info_form::delete_rowguid()
{
    run_service_step(QStringLiteral("\r ايا شما مطمئن هستيد ..... ادامه "), [this] {
        return maintenance::delete_rowguids(*state_.shared_connection).supported ? QStringLiteral(" حذف گرديد ")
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
    try {
        busy_guard busy;
        upgrade_schema(*state_.shared_connection, options);
    } catch (const db_error& e) {
        report_db_error(e);
        return;
    }
    show_notice(system_info::texts::done);
}

} // namespace kavon::admin
