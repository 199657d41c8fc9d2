#include "secretariat/item_views/item_view_decls.h"

namespace kavon::secretariat {

void register_item_views()
{
    for (auto part : {letter_view_decls, workflow_view_decls, fax_email_view_decls, archive_view_decls,
                      pay_slip_view_decls})
        documents::add_item_views(part());
}

} // namespace kavon::secretariat
