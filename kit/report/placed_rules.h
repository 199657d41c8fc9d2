#pragma once
// The rules of a placed report screen (placed_report.h) free of widgets:
// where a sheet's panel stands and the check of a name typed into a list.
#include <QString>

namespace kavon::kit {

// Top and height of a sheet's panel.
struct sheet_place {
    int top = 0;
    int height = 0;
    bool operator==(const sheet_place&) const = default;
};

// How a double-click toggles a sheet between the place recorded for it and
// the frame sheet's place: to the frame's place unless it stands at the
// frame's height; to the frame's place while it stands at its recorded top;
// its height alone, between its recorded height and the frame's; to the
// frame's place while it stands at its recorded height.
enum class enlarging { unless_frame_height, by_top, height_only, by_height };

// Where the toggle puts a sheet standing at `now`.
sheet_place enlarged_place(enlarging how, sheet_place now, sheet_place recorded, sheet_place frame);

// A typed name passes when it is empty after trimming or the trimmed name
// of the entry the list points at.
bool typed_name_passes(const QString& typed, const QString& pointed_name);

} // namespace kavon::kit
