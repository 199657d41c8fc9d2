#pragma once
#include <functional>

#include "database/store/save_outcome.h"

class QCheckBox;

namespace kavon::record {

// A check box a record screen writes at once, apart from the save (a void
// or an archive mark): `write` stores the box's new state `on`; a refusal
// is said and the box goes back, as does a database fault (reported).
// True when written.
bool write_mark(QCheckBox* box, bool on, const std::function<store::save_outcome()>& write);

} // namespace kavon::record
