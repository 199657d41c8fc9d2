#pragma once
#include "statements/statement_frame.h"

namespace kavon::statements {

// The statement of a centre (`center_amal`), of a project (`projeh_amal`)
// and of a person (`file_amal`).
const statement_decl& centre_statement();
const statement_decl& project_statement();
const statement_decl& person_statement();

} // namespace kavon::statements
