#pragma once
#include <QWidget>
#include <vector>

#include "services/reports/report_title.h"

class QLabel;
class QPushButton;
class QStandardItemModel;

namespace kavon {
struct login_state;
}
namespace kavon::kit {
class data_grid;
}

namespace kavon::printing {

// The report titles of the current company: the list in one grid (the
// user's title, the default title, the heading, the report key), the
// built-in catalogue on a button, and a save that replaces the company's
// rows by the list as it stands. Only the user's title can be typed. A row
// that holds no title at all (a report of the sibling programs, whose
// titles the catalogue does not keep) is saved in its place but not
// listed: nothing on it would tell the user which report it is.
class tittle_report_form : public QWidget {
    Q_OBJECT
public:
    explicit tittle_report_form(const login_state& state, QWidget* parent = nullptr);

    kit::data_grid* grid() const { return grid_; }
    // The grid's rows in the order it shows them.
    std::vector<report_title_row> grid_rows() const;
    // What a save stores: every row of the list in its order, the listed
    // ones as the grid shows them.
    std::vector<report_title_row> saved_rows() const;
    void load_report_titles();
    void fill_default_titles();
    // True when the rows were stored; an error is reported and the stored
    // rows stay as they were.
    bool save_report_titles();

private:
    void set_rows(const std::vector<report_title_row>& rows);

    const login_state& state_;
    std::vector<report_title_row> rows_;   // the whole list, listed or not
    QLabel* Text1 = nullptr;
    kit::data_grid* grid_ = nullptr;
    QStandardItemModel* model_ = nullptr;
};

} // namespace kavon::printing
