#include "secretariat/settings/automation_setup_form.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "database/db_error.h"
#include "kit/child_screen.h"
#include "kit/opener.h"
#include "kit/widgets/boxes.h"
#include "services/login_state.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon::secretariat {

namespace {

QCheckBox* make_check(QWidget* parent, const char* name, const QString& caption)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

QPushButton* make_button(QWidget* parent, const char* name, const QString& caption)
{
    return kit::named_button(parent, QLatin1String(name), caption);
}

} // namespace

automation_setup_form::automation_setup_form(login_state& state, kit::screen_access access, QWidget* parent)
    : QWidget(parent), state_(state), access_(access)
{
    QVBoxLayout* outer = kit::begin_child_screen(this, QStringLiteral("kavon_auto_setup"),
                                                 QStringLiteral("تنظيمات اتوماسيون اداري"));
    tabs_ = new QTabWidget(this);
    outer->addWidget(tabs_);

    // First page: numbering of the registers, reports, outgoing letters.
    auto* first = new QWidget;
    auto* page1_rows = new QVBoxLayout(first);
    auto* columns = new QHBoxLayout;
    auto* page1 = new QVBoxLayout;      // right: modes, reports, outgoing letters
    auto* numbering = new QVBoxLayout;  // left: first numbers, typed numbers
    columns->addLayout(page1);
    columns->addLayout(numbering);
    page1_rows->addLayout(columns);
    QCheckBox* mode1 = make_check(first, "check_no_daftar1", QStringLiteral("كليه دفاتر از هم جدا ميباشند"));
    QCheckBox* mode2 = make_check(first, "check_no_daftar2", QStringLiteral("فقط دفتر نامه هاي داخلي جدا ميباشد"));
    QCheckBox* mode3 = make_check(first, "check_no_daftar3", QStringLiteral("دفاتر از هم جدا نميباشند"));
    for (QCheckBox* m : {mode1, mode2, mode3}) {
        page1->addWidget(m);
        // Ticking one clears the others; unticking leaves none ticked.
        connect(m, &QCheckBox::toggled, this, [m, mode1, mode2, mode3](bool on) {
            if (!on)
                return;
            for (QCheckBox* other : {mode1, mode2, mode3})
                if (other != m)
                    other->setChecked(false);
        });
    }
    QCheckBox* report1 = make_check(first, "date_report1", QStringLiteral("در گزارشات تاريخ اولين و آخرين سند آورده شود"));
    QCheckBox* report2 = make_check(first, "date_report2", QStringLiteral("در گزارشات تاريخ  آخرين سند آورده شود"));
    connect(report1, &QCheckBox::toggled, report2, [report2](bool on) { report2->setChecked(!on); });
    connect(report2, &QCheckBox::toggled, report1, [report1](bool on) { report1->setChecked(!on); });
    page1->addWidget(report1);
    page1->addWidget(report2);
    page1->addWidget(make_check(first, "check_clear_screen",
                                QStringLiteral("به هنگام ورود اطلاعات جديد در نامه هاي صادره صفحه پاك نگردد")));
    page1->addWidget(make_check(first, "check_radif_nameh",
                                QStringLiteral("شماره رديف دفتر با شماره نامه در نامه هاي صادره برابر ميباشد")));
    page1->addWidget(make_check(first, "CONTROL_DATE", QStringLiteral("كنترل ترتيب تاريخ")));
    auto* numbers = new QFormLayout;
    numbers->addRow(QStringLiteral("شماره رديف اولين نامه وارده"), kit::number_box(first, QStringLiteral("first_in"), 18));
    numbers->addRow(QStringLiteral("شماره رديف اولين نامه صادره"), kit::number_box(first, QStringLiteral("first_out"), 18));
    numbers->addRow(QStringLiteral("شماره رديف اولين نامه داخلي"), kit::number_box(first, QStringLiteral("first_int"), 18));
    numbering->addLayout(numbers);
    numbering->addWidget(make_check(first, "in_nameh_in", QStringLiteral(" امكان وارد نمودن شماره رديف نامه وارده وجود داشته باشد")));
    numbering->addWidget(make_check(first, "in_nameh_out", QStringLiteral(" امكان وارد نمودن شماره رديف نامه صادره وجود داشته باشد")));
    numbering->addWidget(make_check(first, "in_nameh_int", QStringLiteral(" امكان وارد نمودن شماره رديف نامه داخلي وجود داشته باشد")));
    auto* doors = new QGridLayout;
    doors->addWidget(make_button(first, "SSCommand1", QStringLiteral("چارت سازماني")), 0, 0);
    doors->addWidget(make_button(first, "SSCommand3", QStringLiteral("ليست کاربران اتوماسيون")), 0, 1);
    doors->addWidget(make_button(first, "SSCommand4", QStringLiteral("انتقال اسناد")), 1, 0);
    doors->addWidget(make_button(first, "SSCommand5", QStringLiteral("دريافت اسناد")), 1, 1);
    numbering->addStretch();
    page1->addStretch();
    page1_rows->addLayout(doors);
    page1_rows->addStretch();
    tabs_->addTab(first, QStringLiteral("صفحه اول"));

    // Second page: the referral lock (shown only) and the notice board.
    auto* second = new QWidget;
    auto* page2 = new QVBoxLayout(second);
    QCheckBox* arja = make_check(second, "delete_arja",
                                 QStringLiteral("بعد از ثبت ارجاع و رونوشت براي اسناد امکان حذف اسناد و تغيير در فايل ضمائم وجود نداشته باشد"));
    arja->setEnabled(false);
    page2->addWidget(arja);
    auto* board = new QGroupBox(QStringLiteral(" تابلوي اعلانات "), second);
    auto* board_layout = new QVBoxLayout(board);
    board_layout->addWidget(kit::text_box(board, QStringLiteral("mTABLO"), 100));
    page2->addWidget(board);
    page2->addWidget(make_button(second, "SSCommand6", QStringLiteral("قطعي نهايي")));
    page2->addStretch();
    tabs_->addTab(second, QStringLiteral("صفحه دوم"));

    auto* buttons = new QHBoxLayout;
    QPushButton* save_button = make_button(this, "Command1", QStringLiteral("ذخيره"));
    QPushButton* close_button = make_button(this, "Command2", QStringLiteral("خروج"));
    buttons->addWidget(save_button);
    buttons->addWidget(close_button);
    buttons->addStretch();
    outer->addLayout(buttons);

    connect(save_button, &QPushButton::clicked, this, [this] { save(); });
    connect(close_button, &QPushButton::clicked, this, [this] { close_form(this); });
    const std::pair<const char*, const char*> opens[] = {{"SSCommand1", "kavon_auto_chart"},
                                                         {"SSCommand3", "kavon_auto_adari"},
                                                         {"SSCommand4", "kavon_sanad_export"},
                                                         {"SSCommand5", "kavon_sanad_import"},
                                                         {"SSCommand6", "kavon_final_final"}};
    for (const auto& [name, form] : opens) {
        QPushButton* b = button(QLatin1String(name));
        const QString target = QLatin1String(form);
        // A door whose screen is not there yet stays shut.
        b->setEnabled(form_registry::instance().contains(target));
        connect(b, &QPushButton::clicked, this, [target] { open_form(target); });
    }
    kit::install_enter_as_tab(this);
    load();
}

QCheckBox* automation_setup_form::check(const QString& name) const
{
    return findChild<QCheckBox*>(name);
}

QLineEdit* automation_setup_form::box(const QString& name) const
{
    return findChild<QLineEdit*>(name);
}

QPushButton* automation_setup_form::button(const QString& name) const
{
    return findChild<QPushButton*>(name);
}

void automation_setup_form::load()
{
    try {
        loaded_ = automation_settings_store(kit::session_connection(state_), state_.current_company).load();
        show_settings(loaded_);
    } catch (const db_error& e) {
        report_db_error(e);
    }
    button(QStringLiteral("Command1"))->setEnabled(kit::may(access_, automation_setup_right));
}

void automation_setup_form::show_settings(const automation_settings& s)
{
    for (int mode = 1; mode <= 3; ++mode)
        check(QStringLiteral("check_no_daftar%1").arg(mode))->setChecked(s.check_no_daftar == mode);
    box(QStringLiteral("first_in"))->setText(QString::number(s.first_in));
    box(QStringLiteral("first_out"))->setText(QString::number(s.first_out));
    box(QStringLiteral("first_int"))->setText(QString::number(s.first_int));
    check(QStringLiteral("in_nameh_in"))->setChecked(s.in_nameh_in);
    check(QStringLiteral("in_nameh_out"))->setChecked(s.in_nameh_out);
    check(QStringLiteral("in_nameh_int"))->setChecked(s.in_nameh_int);
    check(QStringLiteral("CONTROL_DATE"))->setChecked(s.control_date);
    check(QStringLiteral("date_report1"))->setChecked(s.check_date_report == 1);
    check(QStringLiteral("date_report2"))->setChecked(s.check_date_report != 1);
    check(QStringLiteral("check_clear_screen"))->setChecked(s.check_clear_screen);
    check(QStringLiteral("check_radif_nameh"))->setChecked(s.check_radif_nameh);
    check(QStringLiteral("delete_arja"))->setChecked(s.delete_arja);
    box(QStringLiteral("mTABLO"))->setText(s.tablo);
}

automation_settings automation_setup_form::shown() const
{
    automation_settings s = loaded_;
    s.check_no_daftar = 0;
    for (int mode = 1; mode <= 3; ++mode)
        if (check(QStringLiteral("check_no_daftar%1").arg(mode))->isChecked())
            s.check_no_daftar = mode;
    s.first_in = box(QStringLiteral("first_in"))->text().trimmed().toLongLong();
    s.first_out = box(QStringLiteral("first_out"))->text().trimmed().toLongLong();
    s.first_int = box(QStringLiteral("first_int"))->text().trimmed().toLongLong();
    s.in_nameh_in = check(QStringLiteral("in_nameh_in"))->isChecked();
    s.in_nameh_out = check(QStringLiteral("in_nameh_out"))->isChecked();
    s.in_nameh_int = check(QStringLiteral("in_nameh_int"))->isChecked();
    s.control_date = check(QStringLiteral("CONTROL_DATE"))->isChecked();
    s.check_date_report = check(QStringLiteral("date_report1"))->isChecked() ? 1 : 2;
    s.check_clear_screen = check(QStringLiteral("check_clear_screen"))->isChecked();
    s.check_radif_nameh = check(QStringLiteral("check_radif_nameh"))->isChecked();
    s.tablo = box(QStringLiteral("mTABLO"))->text();
    return s;
}

bool automation_setup_form::save()
{
    // The right is checked where the save runs, not only by the button.
    if (!kit::may(access_, automation_setup_right))
        return false;
    try {
        const QString refusal = automation_settings_store(kit::session_connection(state_), state_.current_company)
                                    .save(shown(), kit::actor_of(state_));
        if (!refusal.isEmpty()) {
            msg_box(refusal);
            return false;
        }
        loaded_ = automation_settings_store(kit::session_connection(state_), state_.current_company).load();
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    show_notice(QStringLiteral(" ذخيره شد "));
    return true;
}

} // namespace kavon::secretariat
