#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace kavon {

// One grantable right: its caption (trailing blanks kept as written) and,
// in menu grids, its key.
struct right_row {
    QString caption;
    QString key;   // empty in report grids
};

enum class right_grid_kind { menu, report };

// One grid of the user screen: a tab of menu rights or of report rights.
struct right_grid {
    right_grid_kind kind = right_grid_kind::menu;
    int tab = 0;
    QString name;          // SSDBGrid_hasab, SSDBGrid_hasab1 ...
    QString tab_caption;
    QString key_prefix;    // menu grids: every key of the grid begins with it
    QString module_word;   // report grids: stored in carbar_report.name_latin
    std::vector<right_row> rows;
};

// The fixed list of every right the user screen can grant, read from the
// compiled-in declaration. Every edition and installation gets the same rows.
class rights_catalogue {
public:
    static const rights_catalogue& get();
    // Parses declaration text; throws std::runtime_error naming the line.
    static rights_catalogue parse(const QString& text);

    const std::vector<right_grid>& menu_grids() const { return menu_; }
    // Report grids that have rows, in tab order (the empty last tab is only
    // in report_tab_captions()).
    const std::vector<right_grid>& report_grids() const { return report_; }
    const QStringList& report_tab_captions() const { return report_tabs_; }

    int menu_row_count() const;
    int report_row_count() const;

    const right_grid* menu_grid(const QString& name) const;
    const right_grid* report_grid_for_word(const QString& module_word) const;
    // Distinct keys of all menu grids.
    QStringList menu_keys() const;

private:
    std::vector<right_grid> menu_;
    std::vector<right_grid> report_;
    QStringList report_tabs_;
};

// Captions of rights and report titles were typed with either kaf letter;
// they match once both kafs are removed and the ends trimmed.
QString without_kaf(const QString& text);
bool same_caption(const QString& a, const QString& b);

} // namespace kavon
