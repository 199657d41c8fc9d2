#pragma once
// A report's sheets and their columns declared as rows of tables (texts in
// UTF-8), read by one loop: a column's name and caption, the way it shows
// its value and whether it is hidden; a sheet's grid, page, caption,
// columns and place on a placed page.
#include <vector>

#include "kit/fields/field_order.h"
#include "kit/report/report_screen.h"

namespace kavon::kit {

struct report_column_row {
    const char* name;
    const char* caption;
    report_shows shows = report_shows::text;
    bool hidden = false;
};

struct report_sheet_row {
    const char* grid;
    int page = 0;
    const char* caption = "";
    std::vector<report_column_row> columns{};
    pane_cell place{};
};

inline std::vector<report_sheet> report_sheets(const std::vector<report_sheet_row>& rows)
{
    return made_of(rows, [](const report_sheet_row& r) {
        report_sheet s{QString::fromLatin1(r.grid), r.page, QString::fromUtf8(r.caption), {}};
        s.columns = made_of(r.columns, [](const report_column_row& c) {
            return report_column{QString::fromLatin1(c.name), QString::fromUtf8(c.caption), c.shows, 0, c.hidden};
        });
        s.place = r.place;
        return s;
    });
}

} // namespace kavon::kit
