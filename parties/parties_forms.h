#pragma once

namespace kavon::parties {

// Adds the party screens to the opener: "FILE_real" and "FILE_unreal" (a key
// handed over opens the screen at that person), the person collections
// "file_collection" and the party settings "file_setup".
void register_party_forms();

} // namespace kavon::parties
