#pragma once
// Total labels standing under the columns they sum: each label as wide as
// its column (and ten twips more), under the grid, following its column as
// it is widened, narrowed, moved or scrolled, and as rows are loaded. A
// label stays within the part of the grid in view and keeps its figure
// whole: a column narrower than its total's figure is widened to it, and
// the window grows (as far as its room goes) until its grid shows every
// column, and past its room the columns without a total narrow.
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
    // Widens each column narrower than its total's figure, grows the
    // window to show its grid whole as far as its room allows, and places
    // the labels.
    void fit();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct total {
        QLabel* label;
        QString field;
    };
    // The width a label needs to show its text whole.
    static int whole_width(const QLabel* label);
    void fit_window();
    // Narrows the columns without a total by `lacking` pixels at most.
    void narrow_to(int lacking);
    data_grid* grid_;
    std::vector<total> totals_;
    bool fitted_ = false;
};

// A child screen's window, once its size changed: centred across the main
// window's area again when it opens centred, and wholly inside the area.
void keep_centred_in_area(QWidget* form);

} // namespace kavon::kit
