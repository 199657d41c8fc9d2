#include "secretariat/item_views/item_view.h"

namespace kavon::secretariat {

const std::vector<item_view_decl>& item_view_decls()
{
    static const std::vector<item_view_decl> all = [] {
        std::vector<item_view_decl> out;
        for (auto part : {letter_view_decls, workflow_view_decls, fax_email_view_decls, archive_view_decls,
                          pay_slip_view_decls})
            for (item_view_decl& d : part())
                out.push_back(std::move(d));
        return out;
    }();
    return all;
}

const item_view_decl* item_view_decl_of(const QString& form)
{
    for (const item_view_decl& d : item_view_decls())
        if (d.form == form)
            return &d;
    return nullptr;
}

} // namespace kavon::secretariat
