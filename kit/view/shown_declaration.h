#pragma once
// A read-only view declared whole: its part over its window, the inner
// tabs of its own in their order, how it stands with no document, and the
// fields it shows (those a loader reads, kit::table_fields).
#include <QStringList>
#include <vector>

#include "kit/view/shown_view.h"

class QTabWidget;

namespace kavon::kit {

struct shown_declaration {
    shown_part top;
    std::vector<shown_part> tabs{};
    shown_empty empty{};

    // The header's fields its boxes, marks and tabs show, and the lines'
    // that its first grid over the window shows.
    QStringList header_fields() const;
    QStringList line_fields() const;
};

// `view` built as `d` declares, its tabs on `into` from `at` on (-1: after
// those it holds).
void declare(shown_view& view, const shown_declaration& d, QTabWidget* into, int at = -1);

} // namespace kavon::kit
