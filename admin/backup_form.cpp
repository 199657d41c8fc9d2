#include "admin/backup_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTime>
#include <QVBoxLayout>

#include "access/user_rights.h"
#include "database/backup/year_backup.h"
#include "database/connection.h"
#include "database/data_root.h"
#include "database/db_error.h"
#include "kit/work/long_task.h"
#include "services/data/persian_date.h"
#include "services/login_state.h"
#include "services/ui/beep.h"
#include "services/ui/busy.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"
#include "services/ui/look.h"

namespace kavon::admin {

namespace {

const QString caption = QStringLiteral("پشتيباني اطلاعات & امكانات");
const QString path_question = QStringLiteral(
    " مسير انتخاب شده بايد بر روي سرور مركزي وجود داشته باشد امكان چک نمودن مسير با نرم افزار وجود ندارد ..... "
    "ادامه ");
const QString slow_question =
    QStringLiteral(" انجام عمل پپشتيباني ممكن است وقت گير باشد آيا شما مطمئن هستيد ..... ادامه ");
// The purge touches the save logs of the current company only (the
// contracts' log stays): the question names that company.
QString purge_question(const login_state& state)
{
    const QString company = state.current_company_name.trimmed().isEmpty()
                                ? QString::number(state.current_company)
                                : state.current_company_name.trimmed();
    return QStringLiteral("کليه رديفهاي مربوط به اطلاعات ثبت در سيستمهاي حسابداري مالي ، انبارداري و فروش ..... "
                          "فقط در شرکت جاري ( ")
           + company + QStringLiteral(" ) در سال مالي جاري حذف ميگردند ؛ اطلاعات ساير شرکتها و ثبت قراردادها باقي ميماند ")
           + QStringLiteral("\n\n") + QStringLiteral("حتما قبل از تاييد عمل حذف فايل پشتيبان تهيه نماييد ")
           + QStringLiteral("\n\n") + QStringLiteral("آيا شما مطمئن هستيد ");
}

// The screen's right, checked where its actions run.
bool may_back_up()
{
    if (has_right(QStringLiteral("menu_amkan_backup")))
        return true;
    beep();
    return false;
}

QString raw_text(kit::settings_page& page, const char* box)
{
    return page.box_as<QLineEdit>(QLatin1String(box))->text();
}

kit::settings_page_decl declaration()
{
    kit::settings_page_decl d;
    d.form_name = QStringLiteral("BACKUP_system");
    d.caption = caption;
    kit::field_decl parts = kit::field(QStringLiteral("mnumber"), QStringLiteral("تعداد قطعه"), {}, 0,
                                       kit::field_kind::combo);
    parts.choices << QString();
    for (int i = 1; i <= 10; ++i)
        parts.choices << QString::number(i);
    kit::field_decl hour = kit::field(QStringLiteral("mclock"), QStringLiteral("ساعت يادآوري"), {}, 0,
                                      kit::field_kind::combo);
    hour.choices << QString();
    for (int i = 1; i <= 23; ++i)
        hour.choices << QString::number(i);
    hour.choices << QStringLiteral("0");
    d.fields = {kit::field(QStringLiteral("Text1"), QStringLiteral("مسير"), {}, 50),
                kit::field(QStringLiteral("Text2"), QStringLiteral("نام فايل"), {}, 50), parts,
                kit::field(QStringLiteral("with_compress"), QStringLiteral("فشرده سازي"), {}, 0, kit::field_kind::check),
                hour};
    // The one check pass: the right, the folder and the name (a notice,
    // then the box), the two questions.
    d.check = [](kit::settings_page& page, kit::field_row&) -> std::optional<store::save_outcome> {
        if (!may_back_up())
            return store::save_outcome::refused({});
        for (const auto& [box, missing] : {std::pair{"Text1", backup_texts::folder_missing},
                                           std::pair{"Text2", backup_texts::name_missing}})
            if (raw_text(page, box).trimmed().isEmpty()) {
                show_notice(missing);
                return store::save_outcome::refused({}, QLatin1String(box));
            }
        if (!msg_yesno(path_question, &page) || !msg_yesno(slow_question, &page) || !page.state().shared_connection)
            return store::save_outcome::refused({});
        return std::nullopt;
    };
    d.run = [](kit::settings_page& page, const kit::field_row&) {
        auto& form = static_cast<backup_form&>(page);
        const backup_request request{raw_text(page, "Text1"), raw_text(page, "Text2"),
                                     form.parts_box()->currentText().toInt(), form.compress_box()->isChecked()};
        const companies::log_actor actor = kit::actor_of(page.state());
        // The copy runs on a connection of its own while the window stays
        // live; a stop leaves the earlier files and the log as they were.
        const std::optional<backup_outcome> run = kit::run_long_on<backup_outcome>(
            &page, caption, page.state().shared_connection->params(),
            [&](connection& conn, work_progress& progress) { return back_up_year(conn, request, actor, progress); });
        if (!run)
            return store::save_outcome::refused({});
        const backup_outcome& out = *run;
        if (!out.ok) {
            msg_box_big(backup_texts::failed + QStringLiteral("\n") + out.error, &page);
            return store::save_outcome::refused({});
        }
        return store::save_outcome::done();
    };
    d.done_notice = backup_texts::done;
    d.actions = {{QStringLiteral("MDELETE"), QStringLiteral("حذف اطلاعات ثبت اسناد"), {},
                  [](kit::settings_page& page) { static_cast<backup_form&>(page).purge(); }}};
    d.ok_button = QStringLiteral("Command1");
    d.ok_caption = QStringLiteral("تاييد");
    d.cancel_button = QStringLiteral("Command2");
    return d;
}

} // namespace

backup_form::backup_form(login_state& state, QWidget* parent) : kit::settings_page(declaration(), state, {}, parent)
{
    compress_box()->setChecked(true);
    hour_box()->installEventFilter(this);

    // The notes between the boxes, the reminder mark above them and the
    // year's note under them.
    auto* label7 = new QLabel(QStringLiteral("قطعه بندي فايل پشتيبان براي سهولت در ارسال از طريق ميل استفاده "
                                             "ميگردد در صورت نياز ، تعداد قطعه را مشخص نماييد تا فايل پشتيبان بصورت "
                                             "خودکار قطعه بندي گردد  "),
                              this);
    label7->setWordWrap(true);
    auto* label4 = new QLabel(
        QStringLiteral("در صورتي كه مايليد اين فرم راس ساعت مشخصي روي صفحه ظاهر گردد  ساعت آن را مشخص نماييد "), this);
    label4->setWordWrap(true);
    if (auto* form = qobject_cast<QFormLayout*>(folder_box()->parentWidget()->layout())) {
        form->insertRow(3, label7);
        form->insertRow(6, label4);
    }
    Label5 = new QLabel(QStringLiteral("حتما Backup بگيريد"), this);
    Label5->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    auto* Label1 = new QLabel(this);
    Label1->setWordWrap(true);
    Label1->setStyleSheet(QStringLiteral("background: rgb(199, 223, 165)"));
    if (auto* outer = qobject_cast<QVBoxLayout*>(layout())) {
        outer->insertWidget(0, Label5);
        outer->insertWidget(2, Label1);
    }
    // A margin inside each note: the letters that reach past their advance
    // (a line's first at the right, its last at the left, the descents of
    // the last line) stay inside the label instead of clipped at its edges.
    // Laid out as a text document (the notes' text may be selected): a
    // right-to-left line that breaks at a run of blanks then keeps them
    // past its left end, where the label's plain drawing pushed the line's
    // last word over its left edge.
    for (QLabel* note : {label7, label4, Label1}) {
        note->setMargin(4);
        note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }

    // Loading: the stored hour, the reminder mark, the folder and the name.
    QString persian_date;
    try {
        if (state.shared_connection) {
            connection& conn = *state.shared_connection;
            hour_box()->setCurrentText(backup_hour(conn));
            persian_date = server_date_time(conn).left(10);
        }
    } catch (const db_error& e) {
        report_db_error(e);
    }
    const QTime now = QTime::currentTime();
    // The mark shows when the form opens at the full reminder hour.
    const QString hour = hour_box()->currentText().trimmed();
    Label5->setVisible(!hour.isEmpty() && now.minute() == 0 && now.hour() == hour.toInt());
    show_as_path(folder_box());
    folder_box()->setText(state.backup_folder.trimmed().isEmpty() ? data_root::file(QStringLiteral("backup_place"))
                                                                 : state.backup_folder);
    name_box()->setText(default_backup_name(QString(), state.current_fiscal_year, persian_date, now));
    Label1->setText(QStringLiteral(" توجه داشته باشيد فقط اطلاعات سال مالي ") + state.current_fiscal_year.trimmed()
                    + QStringLiteral(" با تمامي اطلاعات شركتهايي كه در آن تعريف شده كپي برداري ميگردد "));
    // A modal form: centred on the screen, not at its corner.
    place_dialog(this, 0.5);
}

QLineEdit* backup_form::folder_box() const { return box_as<QLineEdit>(QStringLiteral("Text1")); }
QLineEdit* backup_form::name_box() const { return box_as<QLineEdit>(QStringLiteral("Text2")); }
QComboBox* backup_form::parts_box() const { return box_as<QComboBox>(QStringLiteral("mnumber")); }
QComboBox* backup_form::hour_box() const { return box_as<QComboBox>(QStringLiteral("mclock")); }
QCheckBox* backup_form::compress_box() const { return box_as<QCheckBox>(QStringLiteral("with_compress")); }

bool backup_form::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == hour_box() && event->type() == QEvent::FocusOut)
        store_hour();
    return kit::settings_page::eventFilter(watched, event);
}

void backup_form::store_hour()
{
    if (!state().shared_connection)
        return;
    try {
        const QString stored = store_backup_hour(*state().shared_connection, hour_box()->currentText());
        hour_box()->setCurrentText(stored);
        state().backup_hour = stored;
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

void backup_form::back_up() { save(); }

void backup_form::purge()
{
    if (!may_back_up())
        return;
    if (!msg_yesno(purge_question(state()), this) || !state().shared_connection)
        return;
    try {
        busy_guard busy;
        purge_save_logs(*state().shared_connection, kit::actor_of(state()));
    } catch (const db_error& e) {
        report_db_error(e);
        return;
    }
    show_notice(QStringLiteral(" حذف اطلاعات انجام گرديد "));
}

} // namespace kavon::admin
