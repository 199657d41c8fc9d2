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
    for (QPushButton* button : {b.ok, b.cancel, topic})
        button->setAutoDefault(false);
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

} // namespace kavon::kit
