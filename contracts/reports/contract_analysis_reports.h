#pragma once
#include <QString>
#include <QVariantList>
#include <vector>

namespace kavon {
class connection;
}

namespace kavon::kit {
struct report_decl;
struct report_request;
class report_years;
}

namespace kavon::contracts {

// Contracts seen by goods item and by subject: the items of the contract
// lines (narrowed by item class and group) or the contract subjects, and
// for the current one the final contracts of the period that carry it,
// from the current fiscal year or from every listed year by date, with
// their total; and the subjects compared by the number and amount of
// their contracts in a period.
const kit::report_decl& goods_analysis_report();       // "gharar_part_tahlil"
const kit::report_decl& subject_analysis_report();     // "gharar_mozoh_tahlil"
const kit::report_decl& subject_comparison_report();   // "gharar_scale_mozoh"

// What an analysis lists for one item (`part`) or subject (`mozoh`):
// the final contracts of the company the boxes of `run` select (period,
// kind, situation), from `current` when the box "فقط سال جاري" is ticked,
// else from every year of `years` ordered by date (a contract carried
// into two years twice). Each row: number, date, no, fee (the line's price;
// the contract amount for a subject), person_name, situation, mozoh,
// serial, money, person, no_person, year, and the serial the contract
// button opens (none for another year's contract); texts trimmed. A year
// that fails is named in `years` and left out. A subject's contracts carry
// their `amount` column (the contract's money unless said) as fee and money.
std::vector<QVariantList> item_contracts(connection& current, kit::report_years& years, short company,
                                         const QString& part, const kit::report_request& run);
std::vector<QVariantList> subject_contracts(connection& current, kit::report_years& years, short company,
                                            const QString& mozoh, const kit::report_request& run,
                                            const QString& amount = QStringLiteral("money"));

void register_analysis_reports();

} // namespace kavon::contracts
