#pragma once
#include <QString>
#include <vector>

#include "access/rights_catalogue.h"
#include "access/user_repository.h"

namespace kavon::admin {

// The ticks of the user screen's thirty right grids, free of widgets: one
// tick per catalogue row, menu grids in tab order, then report grids in tab
// order. A tick becomes a granted right only when the user is saved.
class rights_ticks {
public:
    explicit rights_ticks(const rights_catalogue& catalogue = rights_catalogue::get());

    const rights_catalogue& catalogue() const { return catalogue_; }
    int menu_grid_count() const { return int(menu_.size()); }
    int report_grid_count() const { return int(report_.size()); }

    bool menu_tick(int grid, int row) const { return menu_[size_t(grid)][size_t(row)]; }
    bool report_tick(int grid, int row) const { return report_[size_t(grid)][size_t(row)]; }
    void set_menu_tick(int grid, int row, bool on) { menu_[size_t(grid)][size_t(row)] = on; }
    void set_report_tick(int grid, int row, bool on) { report_[size_t(grid)][size_t(row)] = on; }

    // Whole grids, as the tick and clear buttons set them.
    void set_menu_grid(int grid, bool on);
    void set_report_grid(int grid, bool on);
    void set_all(bool on);

    // The ticks of a stored user: every grid cleared first; a stored menu key,
    // trimmed, ticks every row that holds exactly that key in each grid whose
    // prefix it begins with; a report right ticks the rows of its module
    // word's grid whose caption matches with both kafs removed.
    void load(const user_record& user);

    // The ticked rights in the order the user's rows are stored: module by
    // module, menu grid then report grid (a menu right's position in this
    // list is its stored line number).
    std::vector<user_menu_right> ticked_menu_rights() const;
    std::vector<user_report_right> ticked_report_rights() const;

    // Base-data rows of eight menu grids are drawn in blue.
    static bool highlights(const right_grid& grid, const right_row& row);

private:
    const rights_catalogue& catalogue_;
    std::vector<std::vector<bool>> menu_;
    std::vector<std::vector<bool>> report_;
};

} // namespace kavon::admin
