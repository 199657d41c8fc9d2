#include "centres/setup_form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "centres/centre_kind.h"
#include "centres/centre_setup.h"
#include "centres/code_change_form.h"
#include "database/db_error.h"
#include "kit/opener.h"
#include "kit/session.h"
#include "services/login_state.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon::centres {

namespace {
bool is_centre(const centre_kind& kind) { return kind.use_column == QLatin1String("center"); }
QString change_form_of(const centre_kind& kind)
{
    return is_centre(kind) ? QStringLiteral("center_rename_code") : QStringLiteral("projeh_rename_code");
}
}

setup_form::setup_form(const centre_kind& kind, login_state& state, QWidget* parent)
    : QWidget(parent), kind_(kind), state_(state)
{
    const bool c = is_centre(kind);
    setObjectName(c ? QStringLiteral("center_setup") : QStringLiteral("projeh_setup"));
    setWindowTitle(c ? QStringLiteral("تنظيمات مراكز") : QStringLiteral("تنظيمات پروژه ها"));
    setLayoutDirection(Qt::RightToLeft);
    set_child_form(this);

    auto* frame1 = new QGroupBox(this);
    frame1->setObjectName(QStringLiteral("SSFrame1"));
    active_ = new QCheckBox(c ? QStringLiteral("مراکز غير فعال از ليست انتخاب حذف گردند")
                              : QStringLiteral("پروژه هاي غير فعال از ليست انتخاب حذف گردند"),
                            frame1);
    active_->setObjectName(QStringLiteral("mactive"));
    (new QVBoxLayout(frame1))->addWidget(active_);
    auto* frame2 = new QGroupBox(this);
    frame2->setObjectName(QStringLiteral("SSFrame2"));
    auto* change = new QPushButton(c ? QStringLiteral("تغيير كد و نام مراكز") : QStringLiteral("تغيير كد و نام پروژه ها"),
                                   frame2);
    change->setObjectName(QStringLiteral("SSCommand1"));
    connect(change, &QPushButton::clicked, this, &setup_form::open_code_change);
    (new QVBoxLayout(frame2))->addWidget(change);

    auto* ok = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("ذخيره"), this);
    ok->setObjectName(QStringLiteral("ok"));
    connect(ok, &QPushButton::clicked, this, [this] { save(); });
    auto* close = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("انصراف"), this);
    close->setObjectName(QStringLiteral("anseraf"));
    connect(close, &QPushButton::clicked, this, [this] { close_form(this); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(close);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(frame1);
    outer->addWidget(frame2);
    outer->addStretch(1);
    outer->addLayout(buttons);
    load();
}

void setup_form::load()
{
    try {
        active_->setChecked(centre_setup(kit::session_connection(state_), kind_, state_.current_company).active_only());
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

bool setup_form::save()
{
    try {
        centre_setup(kit::session_connection(state_), kind_, state_.current_company).set_active_only(active_->isChecked());
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    show_notice(QStringLiteral(" ذخيره شد "));
    return true;
}

void setup_form::open_code_change() { open_form(change_form_of(kind_)); }

} // namespace kavon::centres
