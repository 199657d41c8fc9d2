#pragma once
#include <QAbstractTableModel>
#include <vector>

#include "kit/list/range_list_screen.h"
#include "secretariat/reports/letter_statistics.h"

namespace kavon {
struct login_state;
}

namespace kavon::secretariat::reports {

// The rows of a statistic as its grid shows them, left to right:
// sum_nameh, int_nameh, out_nameh, in_nameh and the key. A count of zero
// shows as an empty cell; the edit role gives every count as a number (what
// the print adds up).
class statistic_model : public QAbstractTableModel {
    Q_OBJECT
public:
    statistic_model(const statistic_decl& decl, QObject* parent = nullptr);

    void set_rows(std::vector<statistic_row> rows);
    const std::vector<statistic_row>& statistic_rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The key at the right edge, then the four counts.
    static constexpr int key_column = 0;
    static constexpr int count_column_count = 4;

private:
    const statistic_decl& decl_;
    std::vector<statistic_row> rows_;
};

// A statistic screen, over the range list: registration dates `mdate1` .. `mdate2` ("تا" copies
// the first into the second), "محاسبه" counts the finalised letters into
// the grid `SSDBGrid1`. Nothing is written.
class statistics_screen : public kit::range_list_screen {
    Q_OBJECT
public:
    statistics_screen(const statistic_decl& decl, login_state& state, QWidget* parent = nullptr);

    const statistic_decl& declaration() const { return decl_; }
    statistic_model* rows() const { return model_; }

protected:
    // Counts the letters within the dates into the grid.
    bool list(const kit::range_list_bounds& bounds) override;

private:
    const statistic_decl& decl_;
    statistic_model* model_ = nullptr;
};

// Registers the five statistics with the opener under their names.
void register_statistics_screens();

} // namespace kavon::secretariat::reports
