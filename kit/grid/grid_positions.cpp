#include "kit/grid/grid_positions.h"

namespace kavon::kit {

grid_positions& grid_positions::instance()
{
    static grid_positions hub;
    return hub;
}

} // namespace kavon::kit
