// A sheet of a report screen read a page at a time: its query's model in
// place of the rows in memory.
#include "database/store/query_model.h"
#include "kit/grid/data_grid.h"
#include "kit/report/report_memory_rows.h"
#include "kit/report/report_screen.h"

namespace kavon::kit {

void report_screen::set_sheet_query(const QString& name, std::unique_ptr<store::query_model> rows)
{
    const auto it = sheets_.find(name);
    if (it == sheets_.end())
        return;
    sheet_view& v = it->second;
    std::shared_ptr<store::query_model> before = std::move(v.paged);
    v.kept = nullptr;
    if (rows) {
        v.paged = std::shared_ptr<store::query_model>(rows.release());
        v.shown->setSourceModel(v.paged.get());
    } else {
        v.rows->set_rows({});
        v.shown->setSourceModel(v.rows);
    }
    // The grid lets go of the old rows before they go.
    before.reset();
}

void report_screen::set_sheet_model(const QString& name, QAbstractItemModel* rows)
{
    const auto it = sheets_.find(name);
    if (it == sheets_.end())
        return;
    sheet_view& v = it->second;
    std::shared_ptr<store::query_model> before = std::move(v.paged);
    v.kept = rows;
    if (!rows)
        v.rows->set_rows({});
    v.shown->setSourceModel(rows ? rows : v.rows);
    before.reset();
}

store::query_model* report_screen::sheet_query(const QString& name) const
{
    const auto it = sheets_.find(name);
    return it == sheets_.end() ? nullptr : it->second.paged.get();
}

QAbstractItemModel* report_screen::sheet_source(const QString& name) const
{
    const auto it = sheets_.find(name);
    if (it == sheets_.end())
        return nullptr;
    if (it->second.paged)
        return it->second.paged.get();
    return it->second.kept ? it->second.kept : it->second.rows;
}

} // namespace kavon::kit
