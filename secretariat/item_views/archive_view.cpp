#include "secretariat/item_views/item_view.h"

namespace kavon::secretariat {

std::vector<item_view_decl> archive_view_decls()
{
    return {};
}

} // namespace kavon::secretariat
