#pragma once
#include <QString>
#include <QWidget>
#include <vector>

class QPushButton;
class QStandardItemModel;

namespace kavon {
class connection;
struct login_state;
struct report_context;
}

namespace kavon::kit {
struct report_decl;
class data_grid;
}

namespace kavon::contracts {

// The receipts and payments running contracts expect: the schedule rows
// of a period split by the contract's kind ("خريد", "خريد خدمات" paid;
// "فروش", "فروش خدمات", "ساخت و توليد" received; any other neither) with
// both totals.
const kit::report_decl& probable_receipts_report();   // "gharar_pay_res"

// One month of the comparison: what running contracts expect to receive
// and to pay in it, and the balance.
struct month_figures {
    QString month;
    qint64 received = 0;
    qint64 paid = 0;
    qint64 balance() const { return received - paid; }
};
// The schedule rows of the company's running contracts dated in fiscal
// year `year`, by the month of their date (characters 6-7), with the final
// total as a thirteenth row; empty when there is no such row. Two grouped
// statements, one per side, for each range of the contracts' serials, the
// ranges and sides read side by side on connections of their own.
std::vector<month_figures> monthly_comparison(connection& conn, short company, const QString& year);

// The monthly comparison `gharar_scale_final`: thirteen rows computed at
// opening and on "محاسبه", a balance above 0 blue, else red, zero amounts
// empty.
class monthly_comparison_screen : public QWidget {
    Q_OBJECT
public:
    explicit monthly_comparison_screen(login_state& state, QWidget* parent = nullptr);

    kit::data_grid* grid() const { return grid_; }
    void calculate();

private:
    login_state& state_;
    kit::data_grid* grid_ = nullptr;
    QStandardItemModel* rows_ = nullptr;
};

// The fixed form `GHARAR_SCALE_FINAL_REP`: the 39 fields MONTH1C0 ..
// MONTH13C2 (balance, payments, receipts of each row) filled from the
// screen's grid "###,###"; null while the grid is empty.
QWidget* show_monthly_print(const monthly_comparison_screen& screen, const report_context& context);

void register_schedule_reports();

} // namespace kavon::contracts
