#pragma once
// The keys of a grid whose cells the user types into, declared rather than
// filtered by each owner: Enter moves on as Tab does, and is refused (a
// beep) in the number columns; a key that cannot be part of a number is
// refused there too; Delete removes the current row unasked.
#include <functional>
#include <vector>

class QTableWidget;

namespace kavon::kit {

struct grid_keys {
    bool enter_moves_on = false;
    std::vector<int> number_columns{};
    bool delete_removes = false;
    // Told of the row Delete is about to remove, while it still stands.
    std::function<void(int row)> removing{};
    // Held while the row is removed (the owner's flag of cells it fills).
    bool* filling = nullptr;
};

// `grid` takes its keys as `keys` declares, before its own handling.
void take_keys(QTableWidget* grid, grid_keys keys);

} // namespace kavon::kit
