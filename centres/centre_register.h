#pragma once
#include <memory>

#include "database/store/register_store.h"

namespace kavon {
class connection;
}

namespace kavon::centres {

struct centre_kind;

// The centre register and the project register, each declared once over
// its table: the register's own columns (the balances and flags other
// modules keep in the row stay as stored), the code and the name unique
// within the company, the use check that keeps a used record's code and
// name after asking, the change stamp of the shared lists and the log
// texts. Its own check comes first: an account pair whose subsidiary
// account takes no details, the code padded to the company's width and
// required, the name required.
std::shared_ptr<const store::register_decl> centre_register(const centre_kind& kind);

// 3 when the company has no codes or its largest code has three
// characters, else 5.
int code_width(connection& conn, const centre_kind& kind, int company);

} // namespace kavon::centres
