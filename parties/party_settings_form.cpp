#include "parties/party_settings_form.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "database/db_error.h"
#include "kit/opener.h"
#include "kit/session.h"
#include "parties/party_settings.h"
#include "services/login_state.h"
#include "services/ui/show_form.h"

namespace kavon::parties {

const QString party_settings_form::width_refused =
    QStringLiteral(" طول رشته سريال اشخاص بايد بين 1 تا 10 باشد ");

namespace {

// The whole part of the number the text starts with; a comma ends it.
int leading_whole(const QString& text)
{
    int value = 0;
    for (QChar c : text.trimmed()) {
        if (!c.isDigit())
            break;
        value = value * 10 + c.digitValue();
        if (value > 1000)
            break;
    }
    return value;
}

kit::settings_page_decl declaration()
{
    kit::settings_page_decl d;
    d.form_name = QStringLiteral("file_setup");
    d.caption = QStringLiteral("تنظيمات اشخاص تجاري");
    kit::field_decl active = kit::field(QStringLiteral("mactive"),
                                        QStringLiteral("اشخاص غير فعال از ليست انتخاب در کليه اسناد حذف گردند"),
                                        QStringLiteral("active"), 0, kit::field_kind::check);
    active.group = QStringLiteral("SSFrame1");
    kit::field_decl width = kit::field(QStringLiteral("mserial_width"), QStringLiteral("طول رشته سريال اشخاص"),
                                       QStringLiteral("serial_width"), 4, kit::field_kind::number);
    width.group = QStringLiteral("SSFrame2");
    d.fields = {active, width};
    d.row = party_settings_row();
    d.check = [](kit::settings_page& page, kit::field_row& values) -> std::optional<store::save_outcome> {
        auto& form = static_cast<party_settings_form&>(page);
        form.apply_width_rule();
        const int width = leading_whole(form.width_box()->text());
        // Codes are at most ten characters and never empty.
        if (width < 1 || width > 10)
            return store::save_outcome::refused(party_settings_form::width_refused, QStringLiteral("mserial_width"));
        values.insert(QStringLiteral("serial_width"), qint64(width));
        return std::nullopt;
    };
    const auto opener = [](const char* name) {
        return [form = QString::fromLatin1(name)](kit::settings_page&) { open_form(form); };
    };
    d.actions = {{QStringLiteral("SSCommand1"), QStringLiteral("تغيير كد و نام اشخاص تجاري"), QStringLiteral("SSFrame2"),
                  opener("file_unreal_rename_code")},
                 {QStringLiteral("SSCommand11"), QStringLiteral("دريافت اطلاعات اشخاص"), QStringLiteral("SSFrame3"),
                  opener("file_person_import")},
                 {QStringLiteral("SSCommand10"), QStringLiteral("انتقال اطلاعات اشخاص"), QStringLiteral("SSFrame3"),
                  opener("file_person_export")}};
    d.ok_caption = QStringLiteral("تاييد");
    return d;
}

} // namespace

party_settings_form::party_settings_form(login_state& state, QWidget* parent)
    : kit::settings_page(declaration(), state, {}, parent)
{
    width_box()->setMaximumWidth(80);
    width_box()->installEventFilter(this);
    if (auto* frame = findChild<QGroupBox*>(QStringLiteral("SSFrame2")))
        if (auto* form = qobject_cast<QFormLayout*>(frame->layout())) {
            auto* notice = new QLabel(QStringLiteral("در صورتي كه قبلا شخص تجاري تعريف شده باشد تغيير در طول رشته سريال "
                                                     "انجام نميگيرد و مقادير قبلي جايگزين ميگردد"),
                                      frame);
            notice->setObjectName(QStringLiteral("Label9"));
            notice->setWordWrap(true);
            form->insertRow(1, notice);
        }
}

QLineEdit* party_settings_form::width_box() const { return box_as<QLineEdit>(QStringLiteral("mserial_width")); }

QCheckBox* party_settings_form::active_box() const { return box_as<QCheckBox>(QStringLiteral("mactive")); }

int party_settings_form::loaded_width() const
{
    return int(loaded().value(QStringLiteral("serial_width"), 5).toLongLong());
}

void party_settings_form::apply_width_rule()
{
    try {
        const int typed = leading_whole(width_box()->text());
        const int kept = allowed_width(kit::session_connection(state()), state().current_company, loaded_width(), typed);
        if (kept != typed)
            width_box()->setText(QString::number(kept));
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

bool party_settings_form::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == width_box() && event->type() == QEvent::FocusOut)
        apply_width_rule();
    return kit::settings_page::eventFilter(watched, event);
}

} // namespace kavon::parties
