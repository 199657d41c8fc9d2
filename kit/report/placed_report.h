#pragma once
// A report screen whose pages place their parts themselves (a dashboard):
// over the pages a strip of declared panels, below it the sheets at their
// cells; fixed rows of sheets set once, sheet captions that follow a
// control of the strip, lists that refuse a typed name that is none of
// their entries, sheets enlarged by a double-click, and the window kept
// inside the main area once the zoom has enlarged it.
#include <QColor>
#include <QHash>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "kit/report/placed_rules.h"
#include "kit/report/report_screen.h"
#include "kit/view/shown_view.h"

class QComboBox;
class QLabel;
class QTextEdit;

namespace kavon::kit {

// A panel of the strip over page `page`, from the page's right edge: its
// parts `top`, `width` wide, at most the page's width / `most_share` when
// that is set.
struct strip_panel {
    QString name;
    int page = 0;
    shown_part top;
    int width = 0;
    int most_share = 0;
};

// A sheet's caption `caption` of the text of the strip's list or check box
// `control` (and whether the check box is ticked), set as the user picks an
// entry or ticks it, and when `on_leaving` as the focus leaves the list too.
// `shows_entry`: the list shows the picked entry's text first.
struct caption_rule {
    QString control;
    QString sheet;
    std::function<QString(const QString& text, bool ticked)> caption;
    bool on_leaving = false;
    bool shows_entry = false;
};

// A note of the strip on page `page` (a greeting): a label `name`, its
// text centred, on a ground of `ground` over a shadow `shadow` of the
// style's shadow colour moved by `shadow_offset`; beside the page's panels,
// as wide as its text and two gaps but at least `least_width` and at most
// the room left. The strip grows to hold its text, up to half the page.
struct strip_note {
    QString name;
    QString shadow;
    int page = 0;
    QColor ground;
    int least_width = 0;
    QPoint shadow_offset{};
};

// A page holding only a text `name` over the whole page, which the user may
// read and type into.
struct page_text {
    int page = 0;
    QString name;
    QString text;
};

struct placed_report_decl {
    std::vector<strip_panel> panels;
    std::optional<strip_note> note{};
    std::vector<page_text> texts{};
    int min_strip = 0;                 // the least height of the strip
    int gap = 6;
    QSize least_room{600, 400};        // pages are laid out at least this large
    // The sheet under all the others, whose place the enlarged ones take.
    QString frame_sheet{};
    // The sheets a double-click enlarges, each by its rule, and back to the
    // place recorded for it as the pages were laid out.
    std::vector<std::pair<QString, enlarging>> enlarged{};
    // Sheets' rows set once as the screen is made, by sheet.
    std::vector<std::pair<QString, std::function<std::vector<QVariantList>(const login_state& state)>>> fixed_rows{};
    std::vector<caption_rule> captions{};
    // The strip's lists that refuse, as the focus leaves them, a typed name
    // that is none of their entries (login_state::invalid_value_message);
    // the focus stays in the list.
    QStringList named_lists{};
};

class placed_report_screen : public report_screen {
    Q_OBJECT
public:
    // Built without its opening: the owner adds its own parts, then calls open().
    placed_report_screen(const report_decl& decl, const placed_report_decl& placed, login_state& state,
                         QWidget* parent = nullptr);

    shown_view* strip(const QString& name) const;
    // A list or check box of any panel of the strip.
    QComboBox* strip_choice(const QString& name) const;
    QCheckBox* strip_check(const QString& name) const;
    QLabel* strip_note() const { return note_; }
    // Where a sheet's panel stands and where the last lay-out put it.
    sheet_place place_of(const QString& sheet) const;
    sheet_place recorded_place(const QString& sheet) const;
    // Toggles an enlarging sheet between its place and the enlarged one.
    void toggle_enlarged(const QString& sheet);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void lay_out_pages();

private:
    // A window larger than the main area is made as large as the area and
    // moved wholly into it.
    void fit_in_area();
    void follow_caption(const caption_rule& rule);
    // The note and its shadow placed beside the panels of its page.
    void place_note(QSize room, int strip);

    const placed_report_decl& placed_;
    login_state& state_;
    std::vector<shown_view*> panels_;
    QLabel* note_ = nullptr;
    QLabel* shadow_ = nullptr;
    std::vector<QTextEdit*> texts_;
    QHash<QString, sheet_place> recorded_;
};

} // namespace kavon::kit
