#pragma once

namespace kavon::viewers {

// Adds the viewers of the sibling programs' documents to the opener and
// tells the cartable which of them its business kinds open in.
void register_viewer_forms();

} // namespace kavon::viewers
