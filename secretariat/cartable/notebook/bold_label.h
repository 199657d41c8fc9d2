#pragma once
#include <QLabel>

namespace kavon::secretariat {

// A label in bold: the headings of the notebook's pages and the calendar's
// month.
inline QLabel* bold_label(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

} // namespace kavon::secretariat
