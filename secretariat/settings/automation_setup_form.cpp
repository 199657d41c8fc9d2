/*
 * Builds the settings screen of either edition from a declaration: fields, groups, tabs, doors to
 * other screens, the menu right and the row to edit. The declaration goes to the base settings
 * page, and the constructor then adjusts the finished widgets. Loading, checking and saving are
 * not coded here; they follow the row declaration shared with the settings store. Field names
 * therefore have to agree with the names that the row's check uses in its refusals.
 */
#include "secretariat/settings/automation_setup_form.h"

#include <QCheckBox>
#include <QLineEdit>

#include "database/store/settings_row.h"
#include "kit/widgets/boxes.h"
#include "services/login_state.h"
#include "services/ui/show_form.h"

namespace kavon::secretariat {

namespace {

kit::settings_page_decl declaration(settings_edition edition)
{
    const bool automation = edition == settings_edition::automation;
    // 18 digits is the longest run of nines that still fits a qint64; with 5 the highest number is
    // 99999.
    const int digits = automation ? 18 : 5;
    kit::settings_page_decl d;
    d.form_name = automation ? QStringLiteral("kavon_auto_setup") : QStringLiteral("kavon_setup");
    d.caption = automation ? QStringLiteral("تنظيمات اتوماسيون اداري") : QStringLiteral("تنظيمات کاونخانه");
    d.tabs = {QStringLiteral("صفحه اول"), QStringLiteral("صفحه دوم")};

    // First page: numbering of the registers, reports, outgoing letters.
    kit::field_decl modes = kit::field(QStringLiteral("check_no_daftar"), {}, QStringLiteral("check_no_daftar"), 0,
                                       kit::field_kind::checks);
    // The order matters, because the position of the ticked box is the stored mode: the first
    // three are modes 1 to 3 and the two added for the secretariat are 4 and 5. A further choice
    // would also need a wider range in secretariat_mode_to_store().
    modes.choices = {QStringLiteral("كليه دفاتر از هم جدا ميباشند"), QStringLiteral("فقط دفتر نامه هاي داخلي جدا ميباشد"),
                     QStringLiteral("دفاتر از هم جدا نميباشند")};
    if (!automation)
        modes.choices << QStringLiteral(
            "دفاتر از هم جدا نميباشند و امكان وارد نمودن شماره رديف نامه صادره به دلخواه وجود دارد")
                      << QStringLiteral("دفاتر از هم جدا ميباشند و امكان وارد نمودن شماره رديف نامه به دلخواه وجود دارد");
    modes.group = QStringLiteral("modes");
    kit::field_decl reports = kit::field(QStringLiteral("date_report"), {}, QStringLiteral("check_date_report"), 0,
                                         kit::field_kind::checks);
    reports.choices = {QStringLiteral("در گزارشات تاريخ اولين و آخرين سند آورده شود"),
                       QStringLiteral("در گزارشات تاريخ  آخرين سند آورده شود")};
    // Set here but not for the register modes, which may be left with none ticked; the mode rules
    // of the row's check deal with that case.
    reports.one_ticked = true;
    reports.group = QStringLiteral("modes");
    kit::field_decl arja = kit::check_field("delete_arja",
                                            QStringLiteral("بعد از ثبت ارجاع و رونوشت براي اسناد امکان حذف اسناد و تغيير در فايل ضمائم وجود نداشته باشد"), "delete_arja").on_tab(1);
    // Matches the row declaration, whose owned list lacks `delete_arja` in both editions.
    arja.owned = false;
    // The box name differs from its column, and the check's refusal names the box, so `mTABLO`
    // must stay the same in both places. The 100 is the length limit of that check.
    kit::field_decl tablo = kit::field(QStringLiteral("mTABLO"), QStringLiteral(" تابلوي اعلانات "),
                                       QStringLiteral("tablo"), 100, kit::field_kind::line, 1);
    // The three first-number boxes carry their column's name because refuse_first_numbers() gives
    // the column as the box at fault. The notice board must stay last: the automation's extra
    // fields are inserted just before the final entry.
    d.fields = {modes,
                reports,
                kit::check_field("check_clear_screen",
                                 QStringLiteral("به هنگام ورود اطلاعات جديد در نامه هاي صادره صفحه پاك نگردد"), "check_clear_screen").in_group("modes"),
                kit::check_field("check_radif_nameh",
                                 QStringLiteral("شماره رديف دفتر با شماره نامه در نامه هاي صادره برابر ميباشد"), "check_radif_nameh").in_group("modes"),
                kit::check_field("CONTROL_DATE", QStringLiteral("كنترل ترتيب تاريخ"), "control_date").in_group("modes"),
                kit::number_field("first_in", QStringLiteral("شماره رديف اولين نامه وارده"), "first_in",
                                  digits).in_group(QStringLiteral("numbering")),
                kit::number_field("first_out", QStringLiteral("شماره رديف اولين نامه صادره"), "first_out",
                                  digits).in_group(QStringLiteral("numbering")),
                kit::number_field("first_int", QStringLiteral("شماره رديف اولين نامه داخلي"), "first_int",
                                  digits).in_group(QStringLiteral("numbering")),
                tablo};
    // The typed number switches and the referral lock are the automation's.
    if (automation)
        d.fields.insert(d.fields.end() - 1,
                        {kit::check_field("in_nameh_in",
                                          QStringLiteral(" امكان وارد نمودن شماره رديف نامه وارده وجود داشته باشد"), "in_nameh_in").in_group("numbering"),
                         kit::check_field("in_nameh_out",
                                          QStringLiteral(" امكان وارد نمودن شماره رديف نامه صادره وجود داشته باشد"), "in_nameh_out").in_group("numbering"),
                         kit::check_field("in_nameh_int",
                                          QStringLiteral(" امكان وارد نمودن شماره رديف نامه داخلي وجود داشته باشد"), "in_nameh_int").in_group("numbering"),
                         arja});
    // The page edits the row under the same owned columns and check as automation_settings_store,
    // so both ways of saving follow one set of rules.
    d.row = settings_row_of(edition);
    d.right = automation ? automation_setup_right : secretariat_setup_right;

    // Describes a button that leads to another screen. The tab also picks the group: tab 0 puts it
    // among the "doors", any other tab in "final_door".
    const auto door = [](const char* button, const QString& caption, const char* form, int tab) {
        kit::page_action a;
        a.button = QLatin1String(button);
        a.caption = caption;
        a.group = tab == 0 ? QStringLiteral("doors") : QStringLiteral("final_door");
        a.form = QLatin1String(form);
        a.tab = tab;
        return a;
    };
    // This assignment replaces the whole list, so it has to come before the push_back calls that
    // add the shared doors.
    if (automation)
        d.actions = {door("SSCommand1", QStringLiteral("چارت سازماني"), "kavon_auto_chart", 0),
                     door("SSCommand3", QStringLiteral("ليست کاربران اتوماسيون"), "kavon_auto_adari", 0)};
    d.actions.push_back(door("SSCommand4", QStringLiteral("انتقال اسناد"), "kavon_sanad_export", 0));
    d.actions.push_back(door("SSCommand5", QStringLiteral("دريافت اسناد"), "kavon_sanad_import", 0));
    // The automation shows this door on its second page, next to the referral lock; the
    // secretariat has it on the first page with the other doors.
    d.actions.push_back(door("SSCommand6", QStringLiteral("قطعي نهايي"), "kavon_final_final", automation ? 1 : 0));
    d.ok_button = QStringLiteral("Command1");
    d.cancel_button = QStringLiteral("Command2");
    d.cancel_caption = QStringLiteral("خروج");
    return d;
}

} // namespace

// The base class receives the complete declaration, so the widgets looked up in the body below
// already exist.
setup_form::setup_form(login_state& state, settings_edition edition, kit::screen_access access, QWidget* parent)
    : kit::settings_page(declaration(edition), state, access, parent)
{
    set_child_form(this);
    // The referral lock is shown, never changed here.
    if (QCheckBox* arja = check(QStringLiteral("delete_arja")))
        arja->setEnabled(false);
    kit::install_enter_as_tab(this);
}

// Returns null when the page has no check box of that name, as with `delete_arja` on the
// secretariat's page, so the result must be tested before use.
QCheckBox* setup_form::check(const QString& name) const { return findChild<QCheckBox*>(name); }

// The type has to match as well as the name: asking here for a check box gives null.
QLineEdit* setup_form::box(const QString& name) const { return findChild<QLineEdit*>(name); }

} // namespace kavon::secretariat
