#pragma once
#include <QStringList>
#include <QWidget>

#include "database/copy/base_copy.h"

class QPushButton;
class QTableWidget;

namespace kavon::admin {

// The group picker of the three copy screens: a grid of chosen groups
// (caption, key), whose caption cells open the screen's list of groups, a
// button that takes every group and one that removes the selected rows.
class base_group_picker : public QWidget {
    Q_OBJECT
public:
    explicit base_group_picker(copy_kind kind, QWidget* parent = nullptr);

    // Every group of the screen, in its order, replacing the rows.
    void select_all();
    // Removes the selected rows after the question; false when declined.
    bool delete_selected();
    // Puts a group into a row (the last, empty row adds one).
    void choose(int row, const QString& key);

    // The keys of the rows in order (rows without a key left out).
    QStringList keys() const;
    int row_count() const;
    QTableWidget* grid() const { return grid_; }

private:
    void ensure_empty_row();
    copy_kind kind_;
    QTableWidget* grid_ = nullptr;
};

} // namespace kavon::admin
