#include "admin/backup_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

#include "database/backup/year_backup.h"
#include "database/connection.h"
#include "database/data_root.h"
#include "database/db_error.h"
#include "services/data/persian_date.h"
#include "services/login_state.h"
#include "access/user_rights.h"
#include "services/ui/beep.h"
#include "services/ui/busy.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon::admin {

namespace {

const QString caption = QStringLiteral("پشتيباني اطلاعات & امكانات");
const QString path_question = QStringLiteral(
    " مسير انتخاب شده بايد بر روي سرور مركزي وجود داشته باشد امكان چک نمودن مسير با نرم افزار وجود ندارد ..... "
    "ادامه ");
const QString slow_question =
    QStringLiteral(" انجام عمل پپشتيباني ممكن است وقت گير باشد آيا شما مطمئن هستيد ..... ادامه ");
const QString purge_question =
    QStringLiteral("کليه رديفهاي مربوط به اطلاعات ثبت در کليه سيستمها حسابداري مالي ، انبارداري و فروش ..... و در "
                   "کليه شرکتهاي موجود در سال مالي جاري حذف ميگردند ")
    + QStringLiteral("\n\n") + QStringLiteral("حتما قبل از تاييد عمل حذف فايل پشتيبان تهيه نماييد ")
    + QStringLiteral("\n\n") + QStringLiteral("آيا شما مطمئن هستيد ");

companies::log_actor actor(const login_state& s)
{
    return {s.current_user_serial, s.current_user_name, s.current_company};
}

} // namespace

backup_form::backup_form(login_state& state, QWidget* parent) : QWidget(parent), state_(state)
{
    setObjectName(QStringLiteral("BACKUP_system"));
    setWindowTitle(caption);
    setLayoutDirection(Qt::RightToLeft);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaxLength(50);
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setMaxLength(50);
    // The two lists take no typing: only their entries can be chosen.
    mnumber = new QComboBox(this);
    mnumber->setObjectName(QStringLiteral("mnumber"));
    mnumber->addItem(QString());
    for (int i = 1; i <= 10; ++i)
        mnumber->addItem(QString::number(i));
    with_compress = new QCheckBox(QStringLiteral("فشرده سازي"), this);
    with_compress->setObjectName(QStringLiteral("with_compress"));
    with_compress->setChecked(true);
    mclock = new QComboBox(this);
    mclock->setObjectName(QStringLiteral("mclock"));
    mclock->addItem(QString());
    for (int i = 1; i <= 23; ++i)
        mclock->addItem(QString::number(i));
    mclock->addItem(QStringLiteral("0"));
    mclock->installEventFilter(this);

    auto* label7 = new QLabel(QStringLiteral("قطعه بندي فايل پشتيبان براي سهولت در ارسال از طريق ميل استفاده "
                                             "ميگردد در صورت نياز ، تعداد قطعه را مشخص نماييد تا فايل پشتيبان بصورت "
                                             "خودکار قطعه بندي گردد  "),
                              this);
    label7->setWordWrap(true);
    auto* label4 = new QLabel(
        QStringLiteral("در صورتي كه مايليد اين فرم راس ساعت مشخصي روي صفحه ظاهر گردد  ساعت آن را مشخص نماييد "), this);
    label4->setWordWrap(true);
    Label5 = new QLabel(QStringLiteral("حتما Backup بگيريد"), this);
    Label5->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    Label1 = new QLabel(this);
    Label1->setWordWrap(true);
    Label1->setStyleSheet(QStringLiteral("background: rgb(199, 223, 165)"));

    Command1 = new QPushButton(QStringLiteral("تاييد"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("انصراف"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    MDELETE = new QPushButton(QStringLiteral("حذف اطلاعات ثبت اسناد"), this);
    MDELETE->setObjectName(QStringLiteral("MDELETE"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("مسير"), Text1);
    form->addRow(QStringLiteral("نام فايل"), Text2);
    form->addRow(QStringLiteral("تعداد قطعه"), mnumber);
    form->addRow(QString(), label7);
    form->addRow(QString(), with_compress);
    form->addRow(QStringLiteral("ساعت يادآوري"), mclock);
    form->addRow(QString(), label4);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addStretch();
    buttons->addWidget(MDELETE);
    auto* main = new QVBoxLayout(this);
    main->addWidget(Label5);
    main->addLayout(form);
    main->addWidget(Label1);
    main->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, &backup_form::back_up);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    connect(MDELETE, &QPushButton::clicked, this, &backup_form::purge);

    // Loading: the stored hour, the reminder mark, the folder and the name.
    QString persian_date;
    try {
        if (state_.shared_connection) {
            connection& conn = *state_.shared_connection;
            mclock->setCurrentText(backup_hour(conn));
            persian_date = server_date_time(conn).left(10);
        }
    } catch (const db_error& e) {
        report_db_error(e);
    }
    const QTime now = QTime::currentTime();
    // The mark shows when the form opens at the full reminder hour.
    const QString hour = mclock->currentText().trimmed();
    Label5->setVisible(!hour.isEmpty() && now.minute() == 0 && now.hour() == hour.toInt());
    Text1->setText(state_.backup_folder.trimmed().isEmpty() ? data_root::file(QStringLiteral("backup_place"))
                                                            : state_.backup_folder);
    Text2->setText(default_backup_name(QString(), state_.current_fiscal_year, persian_date, now));
    Label1->setText(QStringLiteral(" توجه داشته باشيد فقط اطلاعات سال مالي ") + state_.current_fiscal_year.trimmed()
                    + QStringLiteral(" با تمامي اطلاعات شركتهايي كه در آن تعريف شده كپي برداري ميگردد "));
    // A modal form: centred on the screen, not at its corner.
    place_dialog(this, 0.5);
}

bool backup_form::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mclock && event->type() == QEvent::FocusOut)
        store_hour();
    return QWidget::eventFilter(watched, event);
}

void backup_form::store_hour()
{
    if (!state_.shared_connection)
        return;
    try {
        const QString stored = store_backup_hour(*state_.shared_connection, mclock->currentText());
        mclock->setCurrentText(stored);
        state_.backup_hour = stored;
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

namespace {
// The screen's right, checked where its actions run.
bool may_back_up()
{
    if (has_right(QStringLiteral("menu_amkan_backup")))
        return true;
    beep();
    return false;
}
} // namespace

void backup_form::back_up()
{
    if (!may_back_up())
        return;
    if (Text1->text().trimmed().isEmpty()) {
        show_notice(backup_texts::folder_missing);
        Text1->setFocus();
        return;
    }
    if (Text2->text().trimmed().isEmpty()) {
        show_notice(backup_texts::name_missing);
        Text2->setFocus();
        return;
    }
    if (!msg_yesno(path_question, this) || !msg_yesno(slow_question, this) || !state_.shared_connection)
        return;
    backup_outcome out;
    {
        busy_guard busy;
        out = back_up_year(*state_.shared_connection,
                           {Text1->text(), Text2->text(), mnumber->currentText().toInt(), with_compress->isChecked()},
                           actor(state_));
    }
    if (!out.ok) {
        msg_box_big(backup_texts::failed + QStringLiteral("\n") + out.error, this);
        return;
    }
    show_notice(backup_texts::done);
}

void backup_form::purge()
{
    if (!may_back_up())
        return;
    if (!msg_yesno(purge_question, this) || !state_.shared_connection)
        return;
    try {
        busy_guard busy;
        purge_save_logs(*state_.shared_connection, actor(state_));
    } catch (const db_error& e) {
        report_db_error(e);
        return;
    }
    show_notice(QStringLiteral(" حذف اطلاعات انجام گرديد "));
}

} // namespace kavon::admin
