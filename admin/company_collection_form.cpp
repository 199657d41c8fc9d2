/*
 * Assembles the declaration that drives the company collection screen and passes it to the generic
 * `collection_screen`, which does the rest. It joins the screen's own record declaration, the
 * storage declaration shared with `company_collections`, and a callback that offers the companies
 * as members.
 */
#include "admin/company_collection_form.h"

#include "admin/company_collections.h"
#include "admin/company_register.h"

namespace kavon::admin {

namespace {

kit::collection_screen_decl screen_decl()
{
    kit::collection_screen_decl d;
    d.screen = company_collection_form::declaration();
    d.store = companies::company_collection_decl();
    d.code_heading = QStringLiteral("كد شركت");
    d.name_heading = QStringLiteral("نام شركت");
    d.follow_typed = kit::collection_screen_decl::typed_match::exact;
    // Reads the companies afresh from the given connection each time it is called. A member's code
    // is text, so company 7 is offered as "7", with its name trimmed.
    d.members = [](connection& conn, login_state&) {
        std::vector<kit::collection_member> out;
        for (const companies::company_record& c : companies::company_register(conn).list())
            out.push_back({QString::number(c.serial), c.name.trimmed(), 0});
        return out;
    };
    return d;
}

} // namespace

record::record_screen_declaration company_collection_form::declaration()
{
    record::record_screen_declaration d = kit::collection_screen_declaration(
        QStringLiteral("company_collection"), QStringLiteral("تعريف مجموعه شركت & امكانات"),
        QStringLiteral("menu_amkan_company_collection"));
    // New, save and delete need the tools' change right as well.
    d.tools_right = true;
    return d;
}

company_collection_form::company_collection_form(login_state& state, kit::screen_access access, QWidget* parent)
    : collection_screen(screen_decl(), state, access, parent)
{
}

} // namespace kavon::admin
