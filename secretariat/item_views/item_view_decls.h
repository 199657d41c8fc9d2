#pragma once
#include <vector>

#include "documents/item_views/item_view.h"

namespace kavon::secretariat {

// The declarations of the automation's item views, each in its own file.
std::vector<documents::item_view_decl> letter_view_decls();      // four letter views
std::vector<documents::item_view_decl> workflow_view_decls();    // workflow request, drafted letter
std::vector<documents::item_view_decl> fax_email_view_decls();   // fax, e-mail
std::vector<documents::item_view_decl> archive_view_decls();     // archive document
std::vector<documents::item_view_decl> pay_slip_view_decls();    // pay slip

// Adds them to the item views of the document core (each then opens by its
// form name); again, it replaces them.
void register_item_views();

} // namespace kavon::secretariat
