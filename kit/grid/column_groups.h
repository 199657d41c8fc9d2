#pragma once
// Captions over groups of a grid's columns: a strip drawn above the grid's
// own header, each group's caption across the columns it spans, following
// the columns as they are resized, moved, hidden and scrolled (right to left
// as the grid is).
#include <QStringList>
#include <QWidget>
#include <vector>

class QTableView;

namespace kavon::kit {

struct column_group {
    QString caption;
    int first = 0;   // the first and last logical columns of the group
    int last = 0;
};

class column_group_strip : public QWidget {
    Q_OBJECT
public:
    // Puts the strip above `grid` in the grid's layout (the grid must stand
    // in one) and returns it.
    static column_group_strip* over(QTableView* grid, std::vector<column_group> groups);

    const std::vector<column_group>& groups() const { return groups_; }
    QStringList captions() const;
    // Where group `index` is drawn, in the strip's coordinates (empty when
    // all its columns are hidden or scrolled away).
    QRect group_rect(int index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    column_group_strip(QTableView* grid, std::vector<column_group> groups, QWidget* parent);

    QTableView* grid_;
    std::vector<column_group> groups_;
};

} // namespace kavon::kit
