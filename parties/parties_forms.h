#pragma once

namespace kavon::parties {

// Adds the party screens to the opener: "FILE_real" and "FILE_unreal" (a key
// handed over opens the screen at that person), the person collections
// "file_collection" and the party settings "file_setup"; installs the
// reader of the shell's contact lists.
void register_party_forms();
// Registers the 38 print forms of the two person cards (person_lists.h);
// called by register_party_forms().
void register_party_prints();

} // namespace kavon::parties
