#pragma once
// The contract picker "hasab_gharar": the final contracts of the company
// with their party, filtered and sorted in memory, one number handed back
// to the screen the user works in (the toolbar's contract button writes
// it into the box or grid cell that had the focus).
#include <QDialog>
#include <QString>
#include <vector>

class QLineEdit;
class QPushButton;
class QAbstractItemModel;

namespace kavon {
class connection;
struct login_state;
}

namespace kavon::kit {
class data_grid;
class report_memory_rows;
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

class contract_picker : public QDialog {
    Q_OBJECT
public:
    contract_picker(connection& conn, short company, QWidget* parent = nullptr);

    // The filter box of a column; typing into it filters by that column
    // alone (its text as a literal piece); emptied, every row shows again.
    QLineEdit* filter(picker_column column) const { return filters_[column]; }
    QLineEdit* number_box() const { return number_; }
    QPushButton* hand_back() const { return hand_back_; }
    kit::data_grid* grid() const { return grid_; }
    // The numbers the grid shows, in its order.
    QStringList shown_numbers() const;

    static const QString caption;
    static const QString picked_property;   // "picked_contract_number"

private:
    void filter_by(int column, const QString& typed);
    void follow_current();

    // The contracts, each column's texts held in one buffer: a filter tests
    // every row at each keystroke and reads them there in place.
    kit::report_memory_rows* model_ = nullptr;
    kit::data_grid* grid_ = nullptr;
    QLineEdit* filters_[pick_column_count] = {};
    QLineEdit* number_ = nullptr;
    QPushButton* hand_back_ = nullptr;
};

} // namespace kavon::viewers::ledger
