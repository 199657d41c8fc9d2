#pragma once
#include <QHash>
#include <QString>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class QComboBox;
class QLineEdit;

namespace kavon {

enum class toolbar_control_kind { button, text_box, list };

// One control of the strip as designed: position and size in twips.
struct toolbar_control_design {
    QString name;
    toolbar_control_kind kind;
    int left = 0, width = 0;
    QString tool_tip;
};
const std::vector<toolbar_control_design>& toolbar_controls();

// Geometry of the strip in twips: the design, or the enlarged layout used at
// zoom 50 and 75.
struct toolbar_geometry {
    QString name;
    int left = 0, top = 0, width = 0, height = 0;
    int font_delta = 0;   // points added to the control's font
};
struct toolbar_layout {
    int panel_height = 0;
    std::vector<toolbar_geometry> controls;
};
toolbar_layout toolbar_layout_for_zoom(int zoom_percent);

// The strip along the top of the main window. Every control carries its
// designed name; commands are attached by name, so a module that brings a
// command later (grid tools, print, export) replaces the empty one.
class main_toolbar : public QWidget {
    Q_OBJECT
public:
    explicit main_toolbar(QWidget* parent = nullptr);

    QWidget* control(const QString& name) const;
    QComboBox* report_export() const;
    QComboBox* list_form() const;

    void set_handler(const QString& name, std::function<void()> handler);
    bool has_handler(const QString& name) const;
    // Runs the control's command as a click would.
    void trigger(const QString& name);

    // The three boxes; the user cannot type into them.
    void set_active_year(const QString& text);
    void set_rec_count(const QString& text);
    void set_rec_no(const QString& text);
    QString rec_count() const;
    QString rec_no() const;

    // While a modal screen runs: only the commands that act on the active
    // screen stay usable (print, page settings, designer, export, the grid
    // tools); the others are disabled and given back as they were after.
    void hold_for_modal_screen(bool held);

    // The enlarged layout at zoom 50 and 75; the design at any other zoom.
    void layout_toolbar_for_zoom(int zoom_percent);

    // Window list: filled when opened, a chosen row brings its form forward.
    std::function<std::vector<std::pair<QString, QString>>()> window_rows;
    std::function<void(const QString&)> choose_window;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // As wide as the designed layout, which a narrower window narrows.
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void apply_layout(const toolbar_layout& layout);
    // Places the controls: at their designed places when the strip is wide
    // enough, else with the spaces between them narrowed, never the
    // controls themselves.
    void place_controls();

    toolbar_layout layout_;
    int designed_width_ = 0;

    QHash<QString, QWidget*> controls_;
    QHash<QString, std::function<void()>> handlers_;
    QHash<QString, int> base_font_;
    QList<QPointer<QWidget>> held_off_;
};

} // namespace kavon
