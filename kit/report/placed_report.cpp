/*
 * Lays out a report screen whose pages carry a strip of panels, and optionally a note, beside the
 * sheets that take the rest of the room. The constructor builds the controls from the declaration
 * and makes the screen their event filter; placing them is left to lay_out_pages, run on a show, a
 * resize of the first page or a font change. That pass records where each sheet stands, and a
 * double click on a sheet compares its present place with the record to choose the next one. Focus
 * leaving a list of the strip checks the typed name and updates captions.
 */
#include "kit/report/placed_report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>

#include "kit/grid/data_grid.h"
#include "kit/view/pane_cell.h"
#include "services/login_state.h"
#include "services/ui/messages.h"

namespace kavon::kit {

namespace {

// A label of the page on a ground of `colour`.
QLabel* filled_label(const QString& name, QWidget* page, const QColor& colour)
{
    auto* label = new QLabel(page);
    label->setObjectName(name);
    // Without this the label would not paint the Window colour set below.
    label->setAutoFillBackground(true);
    QPalette ground = label->palette();
    ground.setColor(QPalette::Window, colour);
    label->setPalette(ground);
    return label;
}

// A panel's width on pages `room` wide.
int panel_width(const strip_panel& d, int room)
{
    // With a width of 300 and a most_share of 4, a room of 800 gives min(300, 200) = 200; a
    // most_share of 0 or less leaves the width unlimited.
    return d.most_share > 0 ? std::min(d.width, room / d.most_share) : d.width;
}

} // namespace

// Blank text passes; other text must equal the pointed entry, case included, apart from outer
// spaces. With no current entry the pointed name is empty, so whatever is typed is refused.
bool typed_name_passes(const QString& typed, const QString& pointed_name)
{
    const QString t = typed.trimmed();
    return t.isEmpty() || t == pointed_name.trimmed();
}

// Picks the other of two places, so repeated calls toggle. With recorded {200, 150} and frame {40,
// 500}, by_height turns {200, 150} into {40, 500} and back again, while height_only keeps the top
// at 200 and swaps only 150 and 500.
sheet_place enlarged_place(enlarging how, sheet_place now, sheet_place recorded, sheet_place frame)
{
    switch (how) {
    case enlarging::unless_frame_height: return now.height != frame.height ? frame : recorded;
    case enlarging::by_top: return now.top == recorded.top ? frame : recorded;
    case enlarging::height_only:
        return now.height == recorded.height ? sheet_place{now.top, frame.height} : sheet_place{now.top, recorded.height};
    case enlarging::by_height: break;
    }
    return now.height == recorded.height ? frame : recorded;
}

placed_report_screen::placed_report_screen(const report_decl& decl, const placed_report_decl& placed,
                                           login_state& state, QWidget* parent)
    : report_screen(decl, state, opened_later{}, parent), placed_(placed), state_(state)
{
    page(0)->installEventFilter(this);
    // Double clicks in a grid arrive at its viewport, so the filter sits there and not on the
    // grid.
    if (!placed_.enlarged.empty())
        for (const report_sheet& s : decl.sheets)
            sheet_grid(s.grid)->viewport()->installEventFilter(this);
    // panels_ keeps the order of placed_.panels: the layout pairs the two by index. The panels
    // must also exist before the lookups by name further down, which search them.
    for (const strip_panel& p : placed_.panels) {
        auto* view = new shown_view(p.name, page(p.page));
        view->build(p.top);
        panels_.push_back(view);
    }
    if (const auto& note = placed_.note) {
        // The shadow is created before the note so that the note is stacked above it.
        shadow_ = filled_label(note->shadow, page(note->page), page(note->page)->palette().color(QPalette::Shadow));
        note_ = filled_label(note->name, page(note->page), note->ground);
        note_->setAlignment(Qt::AlignCenter);
    }
    for (const page_text& t : placed_.texts) {
        auto* text = new QTextEdit(page(t.page));
        text->setObjectName(t.name);
        text->setPlainText(t.text);
        texts_.push_back(text);
    }
    for (const QString& list : placed_.named_lists)
        strip_choice(list)->installEventFilter(this);
    for (const caption_rule& rule : placed_.captions) {
        if (QCheckBox* check = strip_check(rule.control)) {
            // The handlers hold a reference to the rule inside placed_.captions, so that list must
            // not change while the screen lives.
            connect(check, &QCheckBox::clicked, this, [this, &rule](bool ticked) {
                sheet_caption(rule.sheet)->setText(rule.caption({}, ticked));
            });
            continue;
        }
        QComboBox* list = strip_choice(rule.control);
        connect(list, qOverload<int>(&QComboBox::activated), this, [this, &rule, list](int entry) {
            // The entry's text goes into the box first, because follow_caption reads the box's
            // current text.
            if (rule.shows_entry)
                list->setEditText(list->itemText(entry));
            follow_caption(rule);
        });
        // A list among named_lists already has the filter from the loop above.
        if (rule.on_leaving && !placed_.named_lists.contains(rule.control))
            list->installEventFilter(this);
    }
    for (const auto& [sheet, rows] : placed_.fixed_rows)
        set_sheet_rows(sheet, rows(state_));
}

void placed_report_screen::follow_caption(const caption_rule& rule)
{
    sheet_caption(rule.sheet)->setText(rule.caption(strip_choice(rule.control)->currentText(), false));
}

shown_view* placed_report_screen::strip(const QString& name) const
{
    for (shown_view* view : panels_)
        if (view->objectName() == name)
            return view;
    return nullptr;
}

QComboBox* placed_report_screen::strip_choice(const QString& name) const
{
    for (shown_view* view : panels_)
        if (QComboBox* list = view->choice(name))
            return list;
    return nullptr;
}

QCheckBox* placed_report_screen::strip_check(const QString& name) const
{
    for (shown_view* view : panels_)
        if (QCheckBox* check = view->check(name))
            return check;
    return nullptr;
}

sheet_place placed_report_screen::place_of(const QString& sheet) const
{
    const QWidget* p = sheet_panel(sheet);
    return p ? sheet_place{p->y(), p->height()} : sheet_place{};
}

sheet_place placed_report_screen::recorded_place(const QString& sheet) const { return recorded_.value(sheet); }

// Needs a declared note. The width follows the note's text but stops at what the panels of its
// page leave: with w 1000, panels of 300 and a gap of 10, at most 670. The inner max keeps the
// upper bound from falling below least_width, which std::clamp requires.
void placed_report_screen::place_note(QSize room, int strip)
{
    const int w = room.width(), gap = placed_.gap;
    int beside = 0;
    for (size_t p = 0; p < panels_.size(); ++p)
        if (placed_.panels[p].page == placed_.note->page)
            beside += panel_width(placed_.panels[p], w);
    const int least = placed_.note->least_width;
    const int width = std::clamp(note_->sizeHint().width() + 2 * gap, least, std::max(least, w - beside - 3 * gap));
    const QPoint off = placed_.note->shadow_offset;
    place_from_right(shadow_, w, {beside + gap + off.x(), off.y(), width, strip - 2 * gap});
    place_from_right(note_, w, {beside + gap, 0, width, strip - 2 * gap});
}

void placed_report_screen::lay_out_pages()
{
    // A page smaller than least_room is laid out as if it had that size.
    const QSize room = page(0)->size().expandedTo(placed_.least_room);
    const int w = room.width();
    // The strip holds the note whole at the font the zoom gave it; the
    // sheets take the rest.
    const int least = placed_.min_strip;
    // A note 50 high with a gap of 10 asks for 80; the strip grows to that, up to half the room,
    // but never below min_strip.
    const int strip = note_ ? std::clamp(note_->sizeHint().height() + 3 * placed_.gap, least, std::max(least, room.height() / 2))
                            : least;
    for (size_t p = 0; p < panels_.size(); ++p) {
        const strip_panel& d = placed_.panels[p];
        place_from_right(panels_[p], w, {0, 0, panel_width(d, w), strip - placed_.gap});
    }
    if (note_)
        place_note(room, strip);
    for (QTextEdit* text : texts_)
        text->setGeometry(0, 0, w, room.height());
    place_sheets(room, strip, placed_.gap);

    // Taken straight after the sheets are placed, so toggle_enlarged compares against the current
    // layout and not one of an earlier size.
    recorded_.clear();
    for (const report_sheet& s : declaration().sheets)
        recorded_.insert(s.grid, place_of(s.grid));
    // The frame sheet goes to the bottom of the stack, so it does not cover sheets that overlap
    // it.
    if (QWidget* frame = sheet_panel(placed_.frame_sheet))
        frame->lower();
}

void placed_report_screen::toggle_enlarged(const QString& sheet)
{
    QWidget* panel = sheet_panel(sheet);
    const auto how = std::find_if(placed_.enlarged.begin(), placed_.enlarged.end(),
                                  [&sheet](const auto& e) { return e.first == sheet; });
    if (!panel || how == placed_.enlarged.end())
        return;
    // Raised so that the sheet covers its neighbours when it takes the frame's place; its x and
    // width stay as they are.
    panel->raise();
    const sheet_place next = enlarged_place(how->second, place_of(sheet), recorded_.value(sheet),
                                            recorded_.value(placed_.frame_sheet));
    panel->setGeometry(panel->x(), next.top, panel->width(), next.height);
}

bool placed_report_screen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && !placed_.enlarged.empty()) {
        for (const report_sheet& s : declaration().sheets)
            if (sheet_grid(s.grid)->viewport() == watched) {
                toggle_enlarged(s.grid);
                // The double click ends here and does not reach the grid, even for a sheet without
                // an enlarging rule.
                return true;
            }
    }
    if (event->type() == QEvent::Resize && watched == page(0))
        lay_out_pages();
    if (event->type() == QEvent::FocusOut) {
        for (const QString& name : placed_.named_lists) {
            QComboBox* list = strip_choice(name);
            if (watched != list)
                continue;
            if (!typed_name_passes(list->currentText(), list->itemText(list->currentIndex()))) {
                refuse_in_box(list, state_.invalid_value_message, this);
                // A refused name stops the event: the caption rules below are not run and the list
                // does not receive its focus-out.
                return true;
            }
        }
        for (const caption_rule& rule : placed_.captions)
            if (rule.on_leaving && watched == strip_choice(rule.control))
                follow_caption(rule);
    }
    return report_screen::eventFilter(watched, event);
}

void placed_report_screen::showEvent(QShowEvent* event)
{
    report_screen::showEvent(event);
    lay_out_pages();
    // The zoom enlarges the window, its fonts and its controls' places just
    // after it shows: once that is done, the window is brought inside the
    // main area and the pages are laid out again at their final size.
    QTimer::singleShot(0, this, [this] {
        fit_in_area();
        lay_out_pages();
    });
}

void placed_report_screen::changeEvent(QEvent* event)
{
    // The note's size hint depends on the font, and the strip's height on that hint. A hidden
    // screen needs no pass here, as showEvent makes one.
    report_screen::changeEvent(event);
    if (event->type() == QEvent::FontChange && isVisible())
        lay_out_pages();
}

// Does nothing unless the screen sits directly in a subwindow of an area and is not maximized.
void placed_report_screen::fit_in_area()
{
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (!area || sub->isMaximized())
        return;
    const QRect room = area->viewport()->rect();
    QRect frame = sub->geometry();
    // Shrinking comes before moving: a frame no larger than the room keeps each upper bound below
    // at or above its lower one.
    frame.setSize(frame.size().boundedTo(room.size()));
    // QRect's right() is left + width - 1, hence the + 1. In a room 1000 wide, a frame 400 wide at
    // x 800 moves to 600.
    frame.moveTo(std::clamp(frame.x(), room.left(), room.right() + 1 - frame.width()),
                 std::clamp(frame.y(), room.top(), room.bottom() + 1 - frame.height()));
    if (frame != sub->geometry())
        sub->setGeometry(frame);
}

} // namespace kavon::kit
