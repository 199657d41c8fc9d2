#pragma once
#include <QWidget>

#include "services/reports/layout_editor.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;

namespace kavon {

class designer_canvas;

// The screen `designer_report`: the layout file of a report window, its
// controls selected, moved and resized with the mouse, their text, column,
// format, font and alignment edited beside it; controls added and deleted;
// "ذخيره" writes the file, and open previews of that report re-read it.
class designer_report : public QWidget {
    Q_OBJECT
public:
    // Opens `<print_layout_folder>/<designer_file_name(window_name)>`.
    designer_report(const QString& print_layout_folder, const QString& window_name, QWidget* parent = nullptr);

    bool is_open() const { return open_; }
    const QString& path() const { return path_; }
    layout_editor& editor() { return editor_; }
    designer_canvas* canvas() const { return canvas_; }
    bool save();
    // The property boxes follow the selection.
    void selection_changed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void apply_properties();
    QString path_;
    bool open_ = false;
    layout_editor editor_;
    designer_canvas* canvas_ = nullptr;
    QLineEdit* text_ = nullptr;
    QLineEdit* field_ = nullptr;
    QLineEdit* format_ = nullptr;
    QComboBox* family_ = nullptr;
    QDoubleSpinBox* size_ = nullptr;
    QCheckBox* bold_ = nullptr;
    QComboBox* align_ = nullptr;
    bool filling_ = false;
};

// The drawing surface of the designer: one pixel is 15 twips.
class designer_canvas : public QWidget {
    Q_OBJECT
public:
    designer_canvas(layout_editor& editor, designer_report* owner);
    QSize sizeHint() const override;
    static constexpr int twips_per_px = 15;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    layout_editor& editor_;
    designer_report* owner_;
    enum class drag { none, move, resize } drag_ = drag::none;
    QPoint last_;   // twips
};

} // namespace kavon
