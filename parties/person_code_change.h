#pragma once

namespace kavon::kit {
struct code_change_declaration;
}

namespace kavon::parties {

// The person code and name change `file_unreal_rename_code` declared over
// the kit's change screen: one person of the company, natural or legal,
// gets a new code in every place that keeps a person's code, or a new
// name. It needs the party settings right when it opens and when it runs.
const kit::code_change_declaration& person_code_change();

} // namespace kavon::parties
