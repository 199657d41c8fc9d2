/*
 * Lets the logged-in user change the password, the message setting and the background choice in
 * one dialog. The declaration lists the boxes and a `run` callback, which gathers their values
 * into a `change`, passes it to `personal_settings::save` and turns the result into a save
 * outcome. The constructor then masks the password boxes, adds a heading and fills in the stored
 * settings. The page's login state and shared connection serve both loading and saving.
 */
#include "admin/personal_settings_form.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "admin/personal_settings_rules.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "kit/fields/declared_fields.h"
#include "services/login_state.h"
#include "services/ui/show_form.h"

namespace kavon::admin {

namespace {

// Returns the text exactly as typed, without trimming, so spaces in a password count.
QString raw_text(kit::settings_page& page, const char* box)
{
    return page.box_as<QLineEdit>(QLatin1String(box))->text();
}

kit::settings_page_decl declaration()
{
    kit::settings_page_decl d;
    d.form_name = QStringLiteral("information_riz");
    d.caption = QStringLiteral("تصحيح اطلاعات كاربري");
    // The password boxes are read as typed, not through the stored columns.
    kit::field_decl background = kit::field(QStringLiteral("mbackground"), {}, QStringLiteral("background"), 0,
                                            kit::field_kind::checks);
    background.choices = {QStringLiteral("تصوير پشت زمينه براي كاربر فعال پاک گردد"),
                          QStringLiteral("تصوير وکسيل به عنوان پشت زمينه كاربر فعال قرار گيرد"),
                          QStringLiteral("تصوير پشت زمينه براي كاربر فعال ثابت بماند")};
    d.fields = {kit::field(QStringLiteral("password"), QStringLiteral("رمز عبور قديمي"), {}, 50),
                kit::field(QStringLiteral("password1"), QStringLiteral("رمز عبور جديد"), {}, 50),
                kit::field(QStringLiteral("password2"), QStringLiteral("تكرار رمز عبور جديد"), {}, 50),
                kit::field(QStringLiteral("message_carbar"), QStringLiteral("كاربر فعال پيغام پذير باشد"),
                           QStringLiteral("message"), 0, kit::field_kind::check),
                background};
    d.run = [](kit::settings_page& page, const kit::field_row& values) {
        personal_settings::change c;
        c.old_password = raw_text(page, "password");
        c.new_password = raw_text(page, "password1");
        c.new_password_again = raw_text(page, "password2");
        // A check box travels as a number: any value but 0 means on, matching the 1 or 0 the
        // constructor puts in.
        c.message = values.value(QStringLiteral("message")).toInt() != 0;
        c.background = values.value(QStringLiteral("background")).toInt();
        // Needs a login state whose shared connection is set, as it is dereferenced here and in
        // the constructor.
        const personal_settings::outcome out =
            personal_settings::save(*page.state().shared_connection, page.state(), c);
        // A non-empty refusal text is the sign of failure. Only a refusal about the old password
        // names a box to focus; the others pass an empty name.
        if (!out.refusal.isEmpty())
            return store::save_outcome::refused(
                out.refusal, out.focus == personal_settings::refusal_field::old_password ? QStringLiteral("password")
                                                                                         : QString());
        // Reached only after an accepted save. With the old password left blank, both new password
        // boxes are emptied so their text does not linger.
        if (c.old_password.isEmpty()) {
            page.box_as<QLineEdit>(QStringLiteral("password1"))->clear();
            page.box_as<QLineEdit>(QStringLiteral("password2"))->clear();
        }
        return store::save_outcome::done();
    };
    d.done_notice = personal_settings::texts::saved;
    d.close_when_done = true;
    d.ok_caption = QStringLiteral("تاييد / قبول");
    d.cancel_caption = QStringLiteral("انصراف / خروج");
    return d;
}

} // namespace

personal_settings_form::personal_settings_form(login_state& state, QWidget* parent)
    : kit::settings_dialog(declaration(), state, {}, parent)
{
    // The boxes are declared as ordinary text fields, so hiding what is typed is set here, once
    // the base constructor has built the page.
    for (const char* name : {"password", "password1", "password2"})
        page()->box_as<QLineEdit>(QLatin1String(name))->setEchoMode(QLineEdit::Password);
    auto* heading = new QLabel(QStringLiteral("تغيير رمز عبور كاربر"), page());
    heading->setObjectName(QStringLiteral("Label4"));
    // Index 0 puts the heading above the fields. This works only for a vertical box layout; with
    // another layout the label stays a child of the page but is not placed.
    if (auto* column = qobject_cast<QVBoxLayout*>(page()->layout()))
        column->insertWidget(0, heading);
    // A database error while loading is reported and ends here, so the dialog is still
    // constructed, without the stored values filled in.
    try {
        const personal_settings::settings s = personal_settings::load(*state.shared_connection, state);
        // The keys are the column names from the declaration, not the box names: `message` fills
        // the box `message_carbar`.
        page()->fields()->show_row({{QStringLiteral("message"), s.message ? 1 : 0},
                                    {QStringLiteral("background"), s.background}});
    } catch (const db_error& e) {
        report_db_error(e);
    }
    place_dialog(this, 0.2);
}

// Goes through the page's save rather than calling `personal_settings::save` directly, so the
// declared steps and notice apply.
void personal_settings_form::confirm() { page()->save(); }

QLineEdit* personal_settings_form::old_box() const { return page()->box_as<QLineEdit>(QStringLiteral("password")); }
QLineEdit* personal_settings_form::new_box() const { return page()->box_as<QLineEdit>(QStringLiteral("password1")); }
QLineEdit* personal_settings_form::again_box() const { return page()->box_as<QLineEdit>(QStringLiteral("password2")); }
QCheckBox* personal_settings_form::message_box() const
{
    return page()->box_as<QCheckBox>(QStringLiteral("message_carbar"));
}
QCheckBox* personal_settings_form::background_box(int i) const
{
    // The number becomes part of the object name: 2 looks for `mbackground2`. A number with no
    // such box gives null, so callers must pass one that exists.
    return page()->findChild<QCheckBox*>(QStringLiteral("mbackground%1").arg(i));
}

} // namespace kavon::admin
