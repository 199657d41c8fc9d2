#include "secretariat/item_views/fax_header.h"

namespace kavon::secretariat {

std::vector<kit::field_decl> header_fields(const std::vector<header_field>& fields)
{
    std::vector<kit::field_decl> out;
    for (const header_field& f : fields)
        out.push_back(kit::shown_field(f.name, f.caption, f.column));
    out.push_back(kit::shown_check(QStringLiteral("mbatel"), QStringLiteral("باطل شده"), QStringLiteral("batel")));
    return out;
}

} // namespace kavon::secretariat
