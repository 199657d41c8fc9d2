/*
 * Sets up a child screen and builds the button rows that dialogs and screens share.
 * begin_child_screen comes first, and once per screen, because it installs the outer layout that
 * ok_cancel_foot later adds its row to. ok_cancel_help leaves its row in no layout, so the caller
 * has to place it.
 */
#include "kit/child_screen.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "kit/opener.h"
#include "services/ui/show_form.h"

namespace kavon::kit {

QVBoxLayout* begin_child_screen(QWidget* screen, const QString& name, const QString& caption)
{
    screen->setObjectName(name);
    screen->setWindowTitle(caption);
    screen->setLayoutDirection(Qt::RightToLeft);
    set_child_form(screen);
    return new QVBoxLayout(screen);
}

QPushButton* named_button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

dialog_buttons ok_cancel_help(QWidget* parent, const QString& ok, const QString& cancel, const QString& help,
                              const QString& help_caption, const QString& help_key)
{
    dialog_buttons b;
    b.ok = named_button(parent, QStringLiteral("ok"), ok);
    b.cancel = named_button(parent, QStringLiteral("ansaraf"), cancel);
    QPushButton* topic = named_button(parent, QStringLiteral("help"), help);
    // A push button inside a QDialog is auto-default unless told otherwise, and Enter would then
    // press it.
    for (QPushButton* button : {b.ok, b.cancel, topic})
        button->setAutoDefault(false);
    // The caption and key are captured by copy, since the click comes long after the caller's
    // strings may be gone. With `parent` as context the connection ends when it is destroyed.
    QObject::connect(topic, &QPushButton::clicked, parent, [help_caption, help_key] {
        open_form(QStringLiteral("help_system"),
                  {{QStringLiteral("help_form_caption"), help_caption}, {QStringLiteral("help_form_name"), help_key}});
    });
    b.row = new QHBoxLayout;
    b.row->addWidget(b.ok);
    b.row->addWidget(b.cancel);
    b.row->addStretch(1);
    b.row->addWidget(topic);
    return b;
}

dialog_buttons ok_cancel_foot(QWidget* screen, QVBoxLayout* column, const QString& ok_name, const QString& ok,
                              const QString& cancel_name, const QString& cancel, std::function<void()> on_ok)
{
    dialog_buttons b;
    b.ok = named_button(screen, ok_name, ok);
    b.cancel = named_button(screen, cancel_name, cancel);
    QObject::connect(b.ok, &QPushButton::clicked, screen, std::move(on_ok));
    QObject::connect(b.cancel, &QPushButton::clicked, screen, [screen] { close_form(screen); });
    b.row = new QHBoxLayout;
    b.row->addWidget(b.ok);
    b.row->addWidget(b.cancel);
    b.row->addStretch(1);
    // The row goes in before the stretch, which then takes the space left below it.
    column->addLayout(b.row);
    column->addStretch(1);
    return b;
}

} // namespace kavon::kit
