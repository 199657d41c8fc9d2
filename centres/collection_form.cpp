#include "centres/collection_form.h"

#include "centres/centre_kind.h"
#include "centres/shared_list.h"
#include "services/login_state.h"
#include "services/ui/show_form.h"

namespace kavon::centres {

namespace {

kit::collection_screen_decl screen_of(const centre_kind& kind)
{
    const collection_texts& t = texts_of_collections(kind);
    kit::collection_screen_decl d;
    d.screen = collection_form::declaration(kind);
    d.store = collection_decl_of(kind);
    d.code_heading = t.code_heading;
    d.name_heading = t.name_heading;
    d.fill_button = t.fill_button;
    d.idle_button = QStringLiteral("ذخيره صوت");
    // A centre's code is found by any part of it, a project's by its start.
    d.follow_typed = kind.use_column == QLatin1String("center") ? kit::collection_screen_decl::typed_match::contains
                                                                : kit::collection_screen_decl::typed_match::prefix;
    d.members = [&kind](connection& conn, login_state& state) {
        std::vector<kit::collection_member> out;
        for (const auto& [code, name] : shared_list(conn, state, kind))
            out.push_back({code, name, 0});
        return out;
    };
    return d;
}

} // namespace

record::record_screen_declaration collection_form::declaration(const centre_kind& kind)
{
    const collection_texts& t = texts_of_collections(kind);
    return kit::collection_screen_declaration(t.form_name, t.caption, QStringLiteral("MENU_AMKAN_UPDATEABLE"));
}

collection_form::collection_form(const centre_kind& kind, login_state& state, kit::screen_access access, QWidget* parent)
    : collection_screen(screen_of(kind), state, access, parent)
{
}

} // namespace kavon::centres
