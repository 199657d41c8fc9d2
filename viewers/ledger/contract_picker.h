#pragma once
// The contract picker "hasab_gharar": the final contracts of the company
// with their party, filtered and sorted in memory, one number handed back
// to the screen the user works in (the toolbar's contract button writes
// it into the box or grid cell that had the focus).
#include <QString>
#include <vector>

#include "kit/list/picking_list.h"

namespace kavon {
class connection;
}

namespace kavon::viewers::ledger {

// A final contract as the picker lists it.
struct picked_contract {
    QString number;
    QString date;
    QString person_name;   // family, name and title of the party, single blanks between
    QString mozoh;
};

// The final contracts of `company` whose party is in the register, ordered
// by number (bytewise).
std::vector<picked_contract> final_contracts(connection& conn, short company);

// The picker's columns, in reading order from the right.
enum picker_column { pick_number, pick_date, pick_person, pick_mozoh, pick_column_count };

// The picker, declared over the kit's picking list.
class contract_picker : public kit::picking_list {
    Q_OBJECT
public:
    contract_picker(connection& conn, short company, QWidget* parent = nullptr);

    QLineEdit* number_box() const { return key_box(); }
    // The numbers the grid shows, in its order.
    QStringList shown_numbers() const { return shown_keys(); }

    static const QString caption;
    static const QString picked_property;   // "picked_contract_number"
};

} // namespace kavon::viewers::ledger
