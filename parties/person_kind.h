#pragma once
#include <QString>

namespace kavon::parties {

// The two kinds of person the register keeps, and the codes each kind
// owns in the shared stores (the same codes the document-kind registry
// declares for "person_natural" and "person_legal").
enum class person_kind { natural = 1, legal = 2 };

struct person_kind_codes {
    int no_person;          // file_person.no_person
    int signatures;         // pictures.no_sanad, radif 1 and 2
    int scans;              // pictures.no_sanad, radif the page number
    int files;              // data_public.no_sanad, radif the grid row from 0
    int history;            // file_sanad_save.no_sanad
    QString log_text;       // carbar_control.attach before the code
    QString usage_domain;   // the use check's domain
};

inline person_kind_codes codes_of(person_kind kind)
{
    if (kind == person_kind::natural)
        return {1, 6, 70, 13, 13, QStringLiteral(" اشخاص حقيقي به شماره "), QStringLiteral("person")};
    return {2, 7, 71, 12, 14, QStringLiteral(" اشخاص حقوقي به شماره "), QStringLiteral("person_legal")};
}

} // namespace kavon::parties
