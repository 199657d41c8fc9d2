#pragma once
#include <QPoint>
#include <QRect>
#include <QString>

#include "services/reports/report_layout.h"

namespace kavon {

// The layout file the designer opens for a window: the window's name with
// ".rpx" when it is a report window (its name ends in "REP", in any case),
// else the name with "_rep.rpx".
QString designer_file_name(const QString& window_name);

// Editing a layout without widgets: the designer's canvas and tests drive
// it. Bands are shown one under the other, each below a strip that names
// it; design coordinates are twips from the top left of the first strip.
class layout_editor {
public:
    static constexpr int band_strip = 240;
    static constexpr int min_size = 60;

    explicit layout_editor(report_layout layout = {});

    const report_layout& layout() const { return layout_; }
    bool modified() const { return modified_; }

    int band_top(int band) const;       // where the band's own area begins
    int design_height() const;
    int design_width() const;
    QRect control_rect(int band, int control) const;   // design coordinates
    int band_at(int y) const;            // the band whose area or strip holds y; -1 below all

    struct selection {
        int band = -1;
        int control = -1;
        bool valid() const { return band >= 0 && control >= 0; }
    };
    const selection& selected() const { return selection_; }
    const report_control* current() const;
    bool select_at(const QPoint& design_point);   // the topmost control there; none clears
    bool select(const QString& control_name);
    void clear_selection() { selection_ = {}; }

    void move_selected(int dx, int dy);
    void resize_selected(int width, int height);
    void set_text(const QString& text);
    void set_field(const QString& field);
    void set_format(const QString& format);
    void set_font(const font_choice& font);
    void set_align(text_align align);
    // A new control in `band`, at a design point; it becomes the selection.
    void add_control(int band, control_kind kind, const QPoint& design_point);
    bool delete_selected();

    bool save(const QString& path, QString* error = nullptr);

private:
    report_control* current_mutable();
    // Changes the selected control through `change` and marks the layout
    // modified; nothing without a selection.
    template <typename Change>
    void edit_selected(Change change)
    {
        if (report_control* c = current_mutable()) {
            change(*c);
            modified_ = true;
        }
    }
    QString unique_name(const QString& stem) const;
    report_layout layout_;
    selection selection_;
    bool modified_ = false;
};

} // namespace kavon
