#include "kit/child_screen.h"

#include <QPushButton>
#include <QVBoxLayout>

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

} // namespace kavon::kit
