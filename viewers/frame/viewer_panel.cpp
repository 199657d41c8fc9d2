/*
 * Gives a viewer's part of the window its read-only boxes, labels and checks, and fills the boxes
 * from a record. The add methods make each widget a child of the panel, which Qt deletes with it,
 * and note it in a list of its kind. The lookups search these lists by object name, and fill works
 * through set and box, so boxes have to be added before a record is shown.
 */
#include "viewers/frame/viewer_panel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "services/reports/number_format.h"

namespace kavon::viewers {

QString as_stored(const QVariant& value) { return plain_text(value); }

QString trimmed_value(const QVariant& value) { return value.toString().trimmed(); }

viewer_panel::viewer_panel(viewer_window& window, const QString& name) : QWidget(nullptr), window_(window)
{
    setObjectName(name);
}

QLineEdit* viewer_panel::add_box(const QString& name)
{
    auto* b = new QLineEdit(this);
    b->setObjectName(name);
    b->setReadOnly(true);
    boxes_.push_back(b);
    return b;
}

QLabel* viewer_panel::add_label(const QString& text, const QString& name)
{
    auto* l = new QLabel(text, this);
    if (!name.isEmpty())
        l->setObjectName(name);
    labels_.push_back(l);
    return l;
}

QCheckBox* viewer_panel::add_check(const QString& name, const QString& caption)
{
    auto* c = new QCheckBox(caption, this);
    c->setObjectName(name);
    c->setAttribute(Qt::WA_TransparentForMouseEvents);   // shown, never changed here
    // Without focus the space key cannot tick it either.
    c->setFocusPolicy(Qt::NoFocus);
    checks_.push_back(c);
    return c;
}

// The first box added under a name wins; an unknown name gives null.
QLineEdit* viewer_panel::box(const QString& name) const
{
    for (QLineEdit* b : boxes_)
        if (b->objectName() == name)
            return b;
    return nullptr;
}

QLabel* viewer_panel::label(const QString& name) const
{
    for (QLabel* l : labels_)
        if (l->objectName() == name)
            return l;
    return nullptr;
}

QCheckBox* viewer_panel::check(const QString& name) const
{
    for (QCheckBox* c : checks_)
        if (c->objectName() == name)
            return c;
    return nullptr;
}

void viewer_panel::set(const char* name, const QString& text)
{
    box(QString::fromLatin1(name))->setText(text);
}

void viewer_panel::fill(const kit::field_row& row, std::initializer_list<box_column> boxes)
{
    // Each entry names its own conversion, such as as_stored or trimmed_value.
    for (const box_column& b : boxes)
        set(b.box, b.how(row.value(QString::fromLatin1(b.column))));
}

} // namespace kavon::viewers
