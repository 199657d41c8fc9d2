#pragma once
// What both editions' letter books are declared from: the filters
// and columns every book has, the party boxes and columns by kind, the
// column groups and the source over the letter query.
#include <QString>
#include <vector>

#include "kit/book/book_screen.h"
#include "secretariat/letters/letter_store.h"

namespace kavon::secretariat::books::parts {

using fk = kit::filter_decl::kind;

// The register-row range (digits only, 0 or blank no bound), the register
// dates, the letter number (contained), the letter dates and the
// enclosures: what every book's panel begins with.
std::vector<kit::filter_decl> opening_filters(letters::letter_kind kind);
// The outside party by its code and the internal correspondent and unit
// by their texts, as the incoming and outgoing books name them.
std::vector<kit::filter_decl> party_filters(letters::letter_kind kind);
// The subject, the reference and follow-up numbers and dates and the four
// classification lists.
std::vector<kit::filter_decl> list_filters();
// The centre and the project by their codes.
std::vector<kit::filter_decl> place_filters();
// The archive dates.
kit::filter_decl archive_dates();

kit::book_column col(const char* name, const QString& caption, int twips, bool centred = false, bool hidden = false,
                     const char* field = nullptr);
// The result grid in reading order from the right edge: 19 columns, 20 in
// the internal book.
std::vector<kit::book_column> book_columns(letters::letter_kind kind);
// The three column groups; `widened_archive`: ticking the archive group
// also widens the remarks and centres a narrower archive date.
std::vector<kit::book_group> book_groups(letters::letter_kind kind, bool widened_archive);

} // namespace kavon::secretariat::books::parts
