/*
 * Gives widgets their shared font, colours, reading direction and room for text. The functions
 * work on the widget they are given and remember nothing, so sizes measured from a font or a text
 * hold only until that font or text changes.
 */
#include "services/ui/look.h"
#include <QTextOption>
#include <QTextDocument>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QComboBox>
#include <QProxyStyle>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QStringList>
#include <QStyle>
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

// Read from the palette at each call, so a later change of the application's palette is followed.
QColor colours::button_face()
{
    return QApplication::palette().color(QPalette::Button);
}

// Starts from the widget's own palette to keep its other colours. Without autofill a child widget
// would go on showing its parent's background.
void set_background(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// Labels draw with WindowText and edit boxes with Text; setting both serves either kind.
void set_text_colour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

} // namespace kavon

namespace kavon {

void keep_caption_whole(QLabel* label)
{
    const QString text = label->text();
    if (text.isEmpty() || label->textFormat() == Qt::RichText)
        return;
    const QFontMetrics metrics(label->font());
    int spill = 1;   // hinting and anti-aliasing bleed a pixel beyond the ink
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // The font metrics treat a line break as an ordinary character, so each line is measured
        // alone and the largest overhang wins. With an advance of 50 and ink from -2 to 52, the
        // left needs 3 and the right 52 + 1 - 50 + 1 = 4, so spill is 4.
        const QRect ink = metrics.boundingRect(line);
        spill = std::max({spill, -ink.left() + 1, ink.right() + 1 - metrics.horizontalAdvance(line) + 1});
    }
    const QMargins margins = label->contentsMargins();
    // Both sides get the same margin, which keeps a centred caption centred; top and bottom stay
    // as they were.
    if (margins.left() != spill || margins.right() != spill)
        label->setContentsMargins(spill, margins.top(), spill, margins.bottom());
}

void keep_title_whole(QWidget* form)
{
    const QFontMetrics metrics(form->font());
    // Room for the icon and the bar's three buttons, each as wide as the bar
    // is high, and the bar's margins.
    const int bar = 4 * form->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, form) + 24;
    // With a title bar 30 high, bar is 144, and a title 200 wide asks for 344. A larger minimum
    // set earlier is kept, so a later, shorter title does not narrow the form.
    form->setMinimumWidth(std::max(form->minimumWidth(), metrics.horizontalAdvance(form->windowTitle()) + bar));
}

namespace {

// A combo box paints its text in the application's direction whatever its
// own: this style makes its texts run left to right.
class left_to_right_texts : public QProxyStyle {
public:
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole role) const override
    {
        QProxyStyle::drawItemText(painter, rect, flags | Qt::TextForceLeftToRight, palette, enabled, text, role);
    }
};

} // namespace

void show_as_path(QWidget* box)
{
    if (!box)
        return;
    // Needed for the alignments below as well: in a right-to-left widget Qt mirrors AlignLeft to
    // the right.
    box->setLayoutDirection(Qt::LeftToRight);
    if (auto* combo = qobject_cast<QComboBox*>(box); combo && !combo->findChild<left_to_right_texts*>()) {
        auto* style = new left_to_right_texts;
        // setStyle takes no ownership, so the parent frees the style with the combo. It also lets
        // the findChild test find it, and a second call adds no second style.
        style->setParent(combo);
        combo->setStyle(style);
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) {
        // Changes a copy of the present option, so wrapping and tab settings survive.
        QTextOption option = plain->document()->defaultTextOption();
        option.setTextDirection(Qt::LeftToRight);
        option.setAlignment(Qt::AlignLeft);
        plain->document()->setDefaultTextOption(option);
    } else if (auto* label = qobject_cast<QLabel*>(box)) {
        // Replaces only the horizontal part; the vertical alignment is kept.
        label->setAlignment((label->alignment() & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft);
    } else if (auto* line = qobject_cast<QLineEdit*>(box)) {
        line->setAlignment((line->alignment() & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft);
    }
}

} // namespace kavon
