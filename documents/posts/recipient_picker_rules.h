#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "documents/chart/org_chart.h"
#include "documents/posts/recipient_rule.h"

namespace kavon {
class connection;
}

namespace kavon::documents {

// What the recipient picker offers a user when it opens.
struct picker_lists {
    QStringList units;                      // the user's post's units, else the organisational unit list
    bool user_has_units = false;
    std::vector<recipient_post> posts;      // the selectable posts, by name
    std::vector<chart_row> chart;           // the stored chart in its order
};

picker_lists load_picker_lists(connection& conn, short company, const QString& user_name);

// The names of the posts in use whose unit is one of `units` (blank units
// ignored), each once, by name.
QStringList posts_of_units(connection& conn, short company, const QStringList& units);

// What the picker hands back from its recipients grid: every non-blank
// name, trimmed, in grid order, each once.
QStringList chosen_names(const QStringList& grid_rows);

} // namespace kavon::documents
