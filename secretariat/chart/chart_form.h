#pragma once
#include <QWidget>

#include "kit/session.h"
#include "documents/chart/chart_tree.h"

class QComboBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kavon {
struct login_state;
}

namespace kavon::secretariat {

// The organisation chart `kavon_auto_chart`: the company's units as a tree,
// edited in memory and stored as a whole by Save.
class chart_form : public QWidget {
    Q_OBJECT
public:
    explicit chart_form(login_state& state, kit::screen_access access = {}, QWidget* parent = nullptr);

    // The operations of the buttons (each asks and tells as a click does).
    void insert_unit();
    void delete_unit();
    bool save();

    const documents::org_chart& chart() const { return chart_; }
    QTreeWidget* tree() const { return tree_; }
    QComboBox* unit_box() const { return unit_; }
    // Selects the node of `text` in the tree.
    void select(const QString& text);

    // The unit box as leaving it checks it: blank, the unit last picked or
    // a unit of the list; any other text is refused (the message shown,
    // the focus kept in the box).
    bool check_unit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refill_units();
    void rebuild();

    login_state& state_;
    kit::screen_access access_;
    documents::org_chart chart_;
    QTreeWidget* tree_ = nullptr;
    QComboBox* unit_ = nullptr;
    QString picked_;
};

} // namespace kavon::secretariat
