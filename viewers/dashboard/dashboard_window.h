#pragma once
// The financial dashboard "hasab_dashbord": a read-only child window of one
// company's figures on five tabs, a report screen without filters whose
// sheets each run fills from refresh_dashboard, run at opening. The window
// adds the company switch, the greeting, the trade totals, the production
// choices, the fixed rows, the captions and the enlarging of grids by
// double-click.
#include <QHash>
#include <QWidget>

#include "kit/report/report_screen.h"
#include "viewers/dashboard/dashboard_figures.h"
#include "viewers/dashboard/dashboard_rules.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTextEdit;

namespace kavon {
struct login_state;
}
namespace kavon::kit {
class shown_view;
}

namespace kavon::viewers::dashboard {

// The declaration the window stands on: its pages and sheets.
const kit::report_decl& dashboard_declaration();

class dashboard_window : public kit::report_screen {
    Q_OBJECT
public:
    explicit dashboard_window(login_state& state, QWidget* parent = nullptr);

    // The company whose figures are shown.
    short company() const { return company_; }
    // Chooses a company of the list by its entry, as picking it does.
    void choose_company(int entry);
    // Runs the refresh for the shown company; false when it was refused
    // or a step failed (reported).
    bool refresh() { return calculate(); }

    QComboBox* company_box() const { return list_company_; }
    QComboBox* product_box() const { return tolid_list_; }
    QLabel* greeting_label() const { return label7_; }
    kit::data_grid* grid(const QString& name) const;
    QLineEdit* total_box(const QString& name) const;
    // The figures of the last refresh.
    const dashboard_figures& figures() const { return figures_; }
    // Where a grid's panel stands (top and height) and where it was laid out.
    grid_place place_of(const QString& name) const;
    grid_place recorded_place(const QString& name) const;
    // Toggles a grid between its place and the enlarged one.
    void toggle_enlarged(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool run_sheets() override;

private:
    void lay_out_pages();
    // A window larger than the main area is made as large as the area and
    // moved wholly into it.
    void fit_in_area();
    void fill_grids();
    void fill_company_list();
    void set_greeting(const QString& company_name);

    login_state& state_;
    short company_ = 1;
    QString cut_off_;
    dashboard_figures figures_;

    QComboBox* list_company_ = nullptr;
    QComboBox* tolid_list_ = nullptr;
    QComboBox* mmonth_ = nullptr;
    QLabel* label7_ = nullptr;
    QLabel* label13_ = nullptr;
    QTextEdit* mhelp_ = nullptr;
    QWidget* pages_[5] = {};
    kit::shown_view* company_panel_ = nullptr;
    kit::shown_view* totals_panel_ = nullptr;
    kit::shown_view* production_panel_ = nullptr;
    QHash<QString, grid_place> recorded_;
};

} // namespace kavon::viewers::dashboard
