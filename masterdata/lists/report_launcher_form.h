#pragma once
#include <QStringList>
#include <QWidget>
#include <vector>
#include <span>

#include "masterdata/lists/launcher_tree.h"

class QComboBox;
class QPushButton;
class QTabWidget;

namespace kavon {
struct login_state;
}

namespace kavon::masterdata {

// A report tree: the tab of every report (`TreeView1`, built from the
// declaration, collapsed) and the tab of the user's chosen reports
// (`TreeView2` under its one root, the report list `list_report` to add one
// from, and the buttons that store or delete them). A click on a report in
// either tree opens it when the tree's rule lets the user; additions live
// on the screen until they are stored.
class report_launcher_form : public QWidget {
    Q_OBJECT
public:
    report_launcher_form(const launcher_declaration& tree, login_state& state, QWidget* parent = nullptr);

    launcher_tree_view* report_tree() const { return reports_; }
    launcher_tree_view* chosen_tree() const { return chosen_; }
    QComboBox* report_list() const { return list_; }
    QPushButton* store_button() const { return store_; }
    QPushButton* delete_button() const { return delete_; }

    // The names under the chosen reports' root, in order.
    QStringList chosen_names() const;
    // Adds the entry at `row` of the report list under the chosen root.
    void choose(int row);
    // Stores the chosen reports; false when the store failed (reported).
    bool store_chosen();
    // After the question, deletes the stored chosen reports and empties the
    // tree; false when not confirmed or failed.
    bool delete_chosen();

    static QString chosen_root_text();

private:
    void load_chosen();
    void reset_chosen_root();

    const launcher_declaration& tree_;
    login_state& state_;
    QTabWidget* tabs_ = nullptr;
    launcher_tree_view* reports_ = nullptr;
    launcher_tree_view* chosen_ = nullptr;
    QComboBox* list_ = nullptr;
    QPushButton* store_ = nullptr;
    QPushButton* delete_ = nullptr;
};

// A module's report tree written as data: its groups in order, each with
// its reports' names (also their report rights' and chosen rows' names) and
// the screens they open.
struct report_entry {
    const char* text;
    const char* form;
};
struct report_group {
    const char* text;
    std::vector<report_entry> reports;
};
struct report_tree_text {
    QString form;          // the tree's screen
    QString caption;
    QString module_word;   // of the report rights ("kavon", "gharar")
    QString software;      // of the chosen reports ("KAVON", "GHARAR")
    bool expanded = true;
};
// The tree: its reports opened under the current user's report right of
// the module word, refused with the opener's notice; rows 20 pixels high.
launcher_declaration report_tree(const report_tree_text& text, std::span<const report_group> groups);
// Adds the tree to the launchers and its screen to the opener.
void register_report_tree(launcher_declaration tree);

} // namespace kavon::masterdata
