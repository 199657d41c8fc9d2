#include "admin/personal_settings_form.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "admin/personal_settings_rules.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "services/login_state.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon::admin {

namespace {

QLineEdit* password_box(const QString& name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setEchoMode(QLineEdit::Password);
    box->setMaxLength(50);
    return box;
}

} // namespace

personal_settings_form::personal_settings_form(login_state& state, QWidget* parent) : QDialog(parent), state_(state)
{
    setObjectName(QStringLiteral("information_riz"));
    setWindowTitle(QStringLiteral("تصحيح اطلاعات كاربري"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);

    password = password_box(QStringLiteral("password"), this);
    password1 = password_box(QStringLiteral("password1"), this);
    password2 = password_box(QStringLiteral("password2"), this);
    message_carbar = new QCheckBox(QStringLiteral("كاربر فعال پيغام پذير باشد"), this);
    message_carbar->setObjectName(QStringLiteral("message_carbar"));
    const QString captions[3] = {QStringLiteral("تصوير پشت زمينه براي كاربر فعال پاک گردد"),
                                 QStringLiteral("تصوير وکسيل به عنوان پشت زمينه كاربر فعال قرار گيرد"),
                                 QStringLiteral("تصوير پشت زمينه براي كاربر فعال ثابت بماند")};
    for (int i = 0; i < 3; ++i) {
        backgrounds_[i] = new QCheckBox(captions[i], this);
        backgrounds_[i]->setObjectName(QStringLiteral("mbackground%1").arg(i + 1));
        // Ticking one unticks the other two; unticking leaves none ticked.
        connect(backgrounds_[i], &QCheckBox::toggled, this, [this, i](bool on) {
            if (on)
                for (int j = 0; j < 3; ++j)
                    if (j != i)
                        backgrounds_[j]->setChecked(false);
        });
    }

    try {
        const personal_settings::settings s = personal_settings::load(*state_.shared_connection, state_);
        message_carbar->setChecked(s.message);
        if (s.background >= 1)
            backgrounds_[s.background - 1]->setChecked(true);
    } catch (const db_error& e) {
        report_db_error(e);
    }

    auto* heading = new QLabel(QStringLiteral("تغيير رمز عبور كاربر"), this);
    heading->setObjectName(QStringLiteral("Label4"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("رمز عبور قديمي"), password);
    form->addRow(QStringLiteral("رمز عبور جديد"), password1);
    form->addRow(QStringLiteral("تكرار رمز عبور جديد"), password2);
    auto* ok = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QString(), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setToolTip(QStringLiteral("تاييد / قبول"));
    auto* anseraf = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QString(), this);
    anseraf->setObjectName(QStringLiteral("anseraf"));
    anseraf->setToolTip(QStringLiteral("انصراف / خروج"));
    connect(ok, &QPushButton::clicked, this, &personal_settings_form::confirm);
    connect(anseraf, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(anseraf);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(form);
    layout->addWidget(message_carbar);
    for (QCheckBox* b : backgrounds_)
        layout->addWidget(b);
    layout->addLayout(buttons);
    setTabOrder(password, password1);
    setTabOrder(password1, password2);
    place_dialog(this, 0.2);
}

void personal_settings_form::confirm()
{
    personal_settings::change c;
    c.old_password = password->text();
    c.new_password = password1->text();
    c.new_password_again = password2->text();
    c.message = message_carbar->isChecked();
    for (int i = 0; i < 3; ++i)
        if (backgrounds_[i]->isChecked())
            c.background = i + 1;
    personal_settings::outcome out;
    try {
        out = personal_settings::save(*state_.shared_connection, state_, c);
    } catch (const db_error& e) {
        report_db_error(e);
        return;
    }
    if (!out.refusal.isEmpty()) {
        msg_box(out.refusal, this);
        if (out.focus == personal_settings::refusal_field::old_password)
            password->setFocus();
        return;
    }
    if (c.old_password.isEmpty()) {
        password1->clear();
        password2->clear();
    }
    show_notice(personal_settings::texts::saved);
    accept();
}

} // namespace kavon::admin
