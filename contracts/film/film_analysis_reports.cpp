#include "contracts/film/film_analysis_reports.h"

#include "contracts/field_names.h"
#include "contracts/reports/contract_analysis_reports.h"
#include "kit/report/report_screen.h"

namespace kavon::contracts {

namespace {

kit::report_decl make_film_subjects()
{
    kit::report_decl d = subject_analysis_report();
    d.form_name = latin_name("gharar_film_tahlil");
    d.caption = persian_text("گزارش تحليلي قراردادهاي فيلم بتفكيك موضوع & قراردادها ");
    // The centre share is the amount listed and summed.
    d.details[0].run_rows = [](connection& current, kit::report_years& years, short company, const QVariantMap& row,
                               const kit::report_request& run) {
        return subject_contracts(current, years, company, row.value(latin_name("explain")).toString().trimmed(), run,
                                 latin_name("center_money"));
    };
    // The period is the contracts' first date to their last, whatever the
    // settings say; no contract is opened from here.
    d.setup_table.clear();
    d.period_rule = 1;
    d.row_form.clear();
    kit::report_print& print = d.prints[0];
    print.form = latin_name("gharar_film_tahlil_rep");
    print.title_key = latin_name("gharar_mozoh_tahlil");
    return d;
}

} // namespace

const kit::report_decl& film_subject_report()
{
    static const kit::report_decl d = make_film_subjects();
    return d;
}

void register_film_analysis_reports()
{
    kit::register_report(film_subject_report());
}

} // namespace kavon::contracts
