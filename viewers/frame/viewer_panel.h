#pragma once
// The base of a viewer's own part: its read-only boxes, labels and check
// boxes made by name and found again by name, and boxes filled from the
// columns of a row.
#include <QString>
#include <QVariant>
#include <QWidget>
#include <initializer_list>
#include <vector>

#include "kit/fields/field_decl.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace kavon::viewers {

class viewer_window;

// How a box shows its column's value.
QString as_stored(const QVariant& value);       // the value's own text
QString trimmed_value(const QVariant& value);   // its text, trimmed

class viewer_panel : public QWidget {
    Q_OBJECT
public:
    viewer_panel(viewer_window& window, const QString& name);

    QLineEdit* box(const QString& name) const;
    QLabel* label(const QString& name) const;
    QCheckBox* check(const QString& name) const;

protected:
    // A read-only box.
    QLineEdit* add_box(const QString& name);
    QLabel* add_label(const QString& text, const QString& name = {});
    // A check box shown, never changed by the user.
    QCheckBox* add_check(const QString& name, const QString& caption);
    // Sets a box's text by name.
    void set(const char* name, const QString& text);
    struct box_column {
        const char* box;
        const char* column;
        QString (*how)(const QVariant&) = as_stored;
    };
    // Fills the boxes from their columns of `row`.
    void fill(const kit::field_row& row, std::initializer_list<box_column> boxes);

    viewer_window& window_;
    std::vector<QLineEdit*> boxes_;
    std::vector<QLabel*> labels_;
    std::vector<QCheckBox*> checks_;
};

} // namespace kavon::viewers
