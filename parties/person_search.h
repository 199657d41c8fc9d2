#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

#include "database/routines/routine.h"
#include "kit/search/search_panel.h"
#include "parties/person_kind.h"

namespace kavon {
class connection;
}

namespace kavon::parties {

// One criterion on a person's index values: the index name and the bounds
// of its value (compared as text). Equal bounds ask for that value; only a
// lower or only an upper bound keeps the values on that side.
struct index_criterion {
    QString name;
    QString low;
    QString high;
};

// The search panel as typed. Empty texts add no condition; equal and
// contains name `file_person` columns (an undeclared column is refused).
struct person_filter {
    std::vector<std::pair<QString, QString>> equal;      // column equals the trimmed text
    std::vector<std::pair<QString, QString>> contains;   // column holds the trimmed text
    QString part;          // the person is linked to this item code
    std::optional<int> collection;   // the person is a member of this collection
    QString agent;         // person_sale is this agent's code
    QString date_from;     // creation date not before (the empty mask adds nothing)
    QString date_to;
    index_criterion index1;
    index_criterion index2;
    // Conditions of the search panel's own filters (phone line, staff
    // name, fax / mail / mobile present).
    std::vector<kit::search_condition> more;
};

// The search tab's filters that test no column of the person row as typed:
// one of the person's phone lines is the number; a staff member's name or
// family holds the text; a column is filled (value 1) or empty (value 0).
void has_phone(store::declared_query& persons, const QVariant& number);
void has_member_named(store::declared_query& persons, const QVariant& text);
kit::condition_builder filled(const QString& column);

// The persons of a kind in a company that meet every filled field, in code
// order, with every column the card reads and the computed columns `fax`
// (fax1-fax2-fax3), `tel` (phone lines 0 to 4, one per line) and
// `shakhes1` .. `shakhes30` (the value of the index named by `index_names`
// at that position; null when the person has none). Every value is bound.
routines::record_set search_persons(connection& conn, short company, person_kind kind, const person_filter& filter,
                                    const QStringList& index_names = {});

// The position a record button moves to in a result list of codes (code
// order): the row `from` and its followers (next) or predecessors (previous)
// are searched for the first code after / before `loaded`; at the end the
// last (first) row. -1 for an empty list.
int step_in_list(const QStringList& codes, int from, const QString& loaded, bool forward);

} // namespace kavon::parties
