/*
 * Registers the centre, project and person statements with the opener, then declares their print
 * forms, all in one call.
 */
#include "statements/statements_forms.h"

#include "statements/statement_declarations.h"
#include "statements/statement_prints.h"

namespace kavon::statements {

void register_statements_forms()
{
    register_statement(centre_statement());
    register_statement(project_statement());
    register_statement(person_statement());
    declare_statement_prints();
}

} // namespace kavon::statements
