#pragma once
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;

namespace kavon {
struct login_state;
}

namespace kavon::assets {

// The monthly run `amval_asset_calc` and the yearly run
// `amval_asset_calc_year`: the month (monthly only), the action, the asset
// account and the scrap box; `ok` asks, then books or takes back the
// depreciation with progress and a stop.
class depreciation_run_form : public QWidget {
    Q_OBJECT
public:
    depreciation_run_form(login_state& state, bool yearly, QWidget* parent = nullptr);

    static QString form_name(bool yearly);
    // Runs the action the lists say, as the `ok` button does.
    void press_ok();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void action_chosen();
    // The yearly run's month list: the month a progress step books.
    void show_booked_month(const QString& step);

    login_state& state_;
    bool yearly_;
    QComboBox* month_ = nullptr;
    QComboBox* action_ = nullptr;
    QComboBox* account_ = nullptr;
    QCheckBox* scrap_ = nullptr;
    QLabel* label_ = nullptr;
};

} // namespace kavon::assets
