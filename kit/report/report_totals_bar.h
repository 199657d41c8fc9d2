#pragma once
// Total labels standing under the columns they sum: each label as wide as
// its column (and ten twips more), under the grid, following its column as
// it is widened, narrowed, moved or scrolled, and as rows are loaded.
#include <QString>
#include <QWidget>
#include <vector>

class QLabel;

namespace kavon::kit {

class data_grid;

class report_totals_bar : public QWidget {
    Q_OBJECT
public:
    report_totals_bar(data_grid* grid, QWidget* parent = nullptr);

    // A label named `box` under the grid column showing `field`.
    QLabel* add(const QString& box, const QString& field);
    QLabel* label(const QString& box) const;
    // Puts each label under its column as the grid stands now.
    void place();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct total {
        QLabel* label;
        QString field;
    };
    data_grid* grid_;
    std::vector<total> totals_;
};

} // namespace kavon::kit
