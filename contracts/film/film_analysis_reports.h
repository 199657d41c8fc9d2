#pragma once

namespace kavon::kit {
struct report_decl;
}

namespace kavon::contracts {

// The film contracts by subject `gharar_film_tahlil`: the subject analysis
// with the centre share as the contracts' amount, printed as
// `gharar_film_tahlil_rep`; no contract is opened from it.
const kit::report_decl& film_subject_report();

void register_film_analysis_reports();

} // namespace kavon::contracts
