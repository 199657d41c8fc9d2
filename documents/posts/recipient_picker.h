#pragma once
#include <QDialog>
#include <QStringList>

#include "documents/posts/recipient_picker_rules.h"

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kavon {
class connection;
}

namespace kavon::documents {

class choice_grid;

// The recipient picker `kavon_auto_list_arja`: units grid, recipients grid
// and the chart tree side by side; OK hands back the recipients' names.
class recipient_picker : public QDialog {
    Q_OBJECT
public:
    recipient_picker(connection& conn, short company, const QString& user_name, QWidget* parent = nullptr);

    // Opens the picker modally; the names chosen, empty after cancel.
    static QStringList pick(connection& conn, short company, const QString& user_name, QWidget* parent = nullptr);

    // Every non-blank name of the recipients grid, each once (set by OK).
    const QStringList& chosen() const { return chosen_; }

    // What leaving the units grid does: with rows, the recipients grid is
    // replaced by the posts in use of the listed units.
    void fill_from_units();
    // The all-recipients button.
    void fill_all();
    // A click on a chart node.
    void open_node(QTreeWidgetItem* node);

    choice_grid* units_grid() const { return units_; }
    choice_grid* recipients_grid() const { return recipients_; }
    QTreeWidget* tree() const { return tree_; }
    const picker_lists& lists() const { return lists_; }

private:
    connection& conn_;
    short company_;
    picker_lists lists_;
    QStringList chosen_;
    choice_grid* units_ = nullptr;
    choice_grid* recipients_ = nullptr;
    QTreeWidget* tree_ = nullptr;
};

} // namespace kavon::documents
