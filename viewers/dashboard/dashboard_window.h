#pragma once
// The financial dashboard "hasab_dashbord": a read-only child window of one
// company's figures on five tabs, a report screen without filters whose
// sheets each run fills from refresh_dashboard, run at opening. Its pages,
// sheets, strip panels, fixed rows, captions and enlarging grids are
// declared; the window adds the company switch, the greeting and the
// figures' rows.
#include <QWidget>

#include "kit/report/placed_report.h"
#include "viewers/dashboard/dashboard_figures.h"
#include "viewers/dashboard/dashboard_rules.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace kavon {
struct login_state;
}

namespace kavon::viewers::dashboard {

class dashboard_window : public kit::placed_report_screen {
    Q_OBJECT
public:
    explicit dashboard_window(login_state& state, QWidget* parent = nullptr);

    // The company whose figures are shown.
    short company() const { return company_; }
    // Chooses a company of the list by its entry, as picking it does, and
    // shows its figures.
    void choose_company(int entry);

    QComboBox* company_box() const { return list_company_; }
    QComboBox* product_box() const { return tolid_list_; }
    QLabel* greeting_label() const { return strip_note(); }
    kit::data_grid* grid(const QString& name) const { return sheet_grid(name); }
    QLineEdit* total_box(const QString& name) const { return strip(QStringLiteral("SSPanel1"))->box(name); }

protected:
    bool run_sheets() override;

private:
    void fill_grids(const dashboard_figures& f);
    void fill_company_list();
    void set_greeting(const QString& company_name);

    login_state& state_;
    short company_ = 1;
    QString cut_off_;

    QComboBox* list_company_ = nullptr;
    QComboBox* tolid_list_ = nullptr;
};

} // namespace kavon::viewers::dashboard
