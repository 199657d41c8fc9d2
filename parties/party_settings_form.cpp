#include "parties/party_settings_form.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "database/connection.h"
#include "database/db_error.h"
#include "kit/opener.h"
#include "kit/record/record_prompts.h"
#include "kit/session.h"
#include "parties/party_settings.h"
#include "services/login_state.h"
#include "services/ui/key_filters.h"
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
} // namespace

party_settings_form::party_settings_form(login_state& state, QWidget* parent) : QWidget(parent), state_(state)
{
    setObjectName(QStringLiteral("file_setup"));
    setWindowTitle(QStringLiteral("تنظيمات اشخاص تجاري"));
    setLayoutDirection(Qt::RightToLeft);
    auto* layout = new QVBoxLayout(this);

    auto* frame1 = new QGroupBox(this);
    frame1->setObjectName(QStringLiteral("SSFrame1"));
    auto* f1 = new QVBoxLayout(frame1);
    active_ = new QCheckBox(QStringLiteral("اشخاص غير فعال از ليست انتخاب در کليه اسناد حذف گردند"), frame1);
    active_->setObjectName(QStringLiteral("mactive"));
    f1->addWidget(active_);
    layout->addWidget(frame1);

    auto* frame2 = new QGroupBox(this);
    frame2->setObjectName(QStringLiteral("SSFrame2"));
    auto* f2 = new QVBoxLayout(frame2);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("طول رشته سريال اشخاص"), frame2);
    label->setObjectName(QStringLiteral("Label7"));
    width_ = new QLineEdit(frame2);
    width_->setObjectName(QStringLiteral("mserial_width"));
    width_->setMaximumWidth(80);
    attach_number_filter(width_);
    width_->installEventFilter(this);
    row->addWidget(label);
    row->addWidget(width_);
    row->addStretch(1);
    f2->addLayout(row);
    auto* notice = new QLabel(QStringLiteral("در صورتي كه قبلا شخص تجاري تعريف شده باشد تغيير در طول رشته سريال انجام "
                                             "نميگيرد و مقادير قبلي جايگزين ميگردد"),
                              frame2);
    notice->setObjectName(QStringLiteral("Label9"));
    notice->setWordWrap(true);
    f2->addWidget(notice);
    auto* rename = new QPushButton(QStringLiteral("تغيير كد و نام اشخاص تجاري"), frame2);
    rename->setObjectName(QStringLiteral("SSCommand1"));
    connect(rename, &QPushButton::clicked, this, [] { open_form(QStringLiteral("file_unreal_rename_code")); });
    f2->addWidget(rename);
    layout->addWidget(frame2);

    auto* frame3 = new QGroupBox(this);
    frame3->setObjectName(QStringLiteral("SSFrame3"));
    auto* f3 = new QHBoxLayout(frame3);
    auto* import = new QPushButton(QStringLiteral("دريافت اطلاعات اشخاص"), frame3);
    import->setObjectName(QStringLiteral("SSCommand11"));
    connect(import, &QPushButton::clicked, this, [] { open_form(QStringLiteral("file_person_import")); });
    auto* export_ = new QPushButton(QStringLiteral("انتقال اطلاعات اشخاص"), frame3);
    export_->setObjectName(QStringLiteral("SSCommand10"));
    connect(export_, &QPushButton::clicked, this, [] { open_form(QStringLiteral("file_person_export")); });
    f3->addWidget(import);
    f3->addWidget(export_);
    layout->addWidget(frame3);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QString(), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setToolTip(QStringLiteral("تاييد"));
    connect(ok, &QPushButton::clicked, this, [this] { save(); });
    auto* cancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QString(), this);
    cancel->setObjectName(QStringLiteral("anseraf"));
    cancel->setToolTip(QStringLiteral("انصراف"));
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    try {
        const party_settings s = open_party_settings(kit::session_connection(state_), state_.current_company);
        loaded_width_ = s.serial_width;
        width_->setText(QString::number(s.serial_width));
        active_->setChecked(s.active_only);
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

void party_settings_form::apply_width_rule()
{
    try {
        const int typed = leading_whole(width_->text());
        const int kept = allowed_width(kit::session_connection(state_), state_.current_company, loaded_width_, typed);
        if (kept != typed)
            width_->setText(QString::number(kept));
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

bool party_settings_form::save()
{
    apply_width_rule();
    const int width = leading_whole(width_->text());
    // Codes are at most ten characters and never empty.
    if (width < 1 || width > 10) {
        record::show_message(width_refused);
        width_->setFocus();
        return false;
    }
    try {
        save_party_settings(kit::session_connection(state_), state_.current_company, {width, active_->isChecked()});
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    record::show_notice_text(record::texts::saved);
    return true;
}

bool party_settings_form::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == width_ && event->type() == QEvent::FocusOut)
        apply_width_rule();
    return QWidget::eventFilter(watched, event);
}

} // namespace kavon::parties
