#include "services/ui/look.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>

namespace kavon {

QFont persian_font(double point_size, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("Nazli"), QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(point_size);
    font.setBold(bold);
    return font;
}

void apply_application_look()
{
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QApplication::setFont(persian_font());
}

void apply_form_look(QWidget* form)
{
    form->setLayoutDirection(Qt::RightToLeft);
    form->setFont(persian_font());
}

void set_background(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void set_text_colour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

} // namespace kavon
