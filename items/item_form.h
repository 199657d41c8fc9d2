#pragma once
#include <QHash>
#include <QStringList>
#include <memory>

#include "items/code_builder.h"
#include "kit/record/record_screen.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTabWidget;

namespace kavon {
struct login_state;
enum class lookup_list;
namespace masterdata {
class base_lists;
}
namespace kit {
class data_grid;
class line_grid;
class page_set_view;
class pick_box;
class barcode_view;
}
}

namespace kavon::record {
class declared_rules;
}

namespace kavon::items {

struct item_filter;

// The item screen `stock_part` over the declared item register: one item
// with its classification picked from base lists, its code built from
// them, prices, stock levels, flags, the places, substitutes and attributes
// grids (the record's lines); the search tab, the result list with its
// print boxes and the item-set button, and the picture tab. Its pages are
// built in item_page_*.cpp; the entry tab scrolls above its buttons.
class item_form : public record::record_screen {
    Q_OBJECT
public:
    explicit item_form(login_state& state, kit::screen_access access = {}, QWidget* parent = nullptr);
    ~item_form() override;

    static record::record_screen_declaration declaration();

    QLineEdit* box(const QString& name) const;
    QComboBox* pick(const QString& name) const;
    kit::line_grid* places_grid() const { return places_; }
    kit::line_grid* substitutes_grid() const { return substitutes_; }
    kit::line_grid* attributes_grid() const { return attributes_; }
    kit::data_grid* result_grid() const { return result_; }
    kit::page_set_view* pictures() const { return pictures_; }
    kit::barcode_view* barcode() const { return barcode_; }
    QCheckBox* print_box(const QString& name) const;
    QLineEdit* search_box(const QString& name) const;
    int search_tab_index() const { return search_index_; }
    int result_tab_index() const { return result_index_; }
    int picture_tab_index() const { return picture_index_; }

    // The code builder ("build"): the proposed code into the code box; a
    // notice when none can be made.
    void build_code();
    // The name builder: class, groups and country into the name box.
    void build_name();
    // The search tab's search and clear.
    void run_search();
    void clear_search();
    // Stores the search result as an item set, after the question.
    void make_set();
    // Quick find over one column (number, number_latin, iran_code,
    // barcode): shows the highest code holding the text, or the notice.
    void quick_find(const QString& column, const QString& text);

protected:
    record::record_rules& rules() override;
    void after_show(const kit::field_row& row) override;
    void clear_fields() override;
    void set_fields_enabled(bool on) override;
    void prepare_new() override;
    bool before_save(kit::field_row& row, bool adding) override;
    store::save_outcome save_record(bool adding) override;
    QString delete_refusal(const QVariant& key) override;
    record::record_rights rights_now() override;
    void state_changed() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // item_page_entry.cpp: the classification, the builders, the inner tabs.
    void build_entry();
    // item_page_sides.cpp: the three side grids and their lines.
    void build_sides();
    void show_lines(const kit::field_row& row);
    void put_lines(kit::field_row& row) const;
    std::vector<QStringList> shared_rows(lookup_list list, const QString& code_column);
    // item_page_search.cpp: the search and result tabs.
    void build_search();
    void build_result();
    item_filter filter() const;
    // item_form.cpp
    void fit_to_work_area();
    void on_tab(int index);
    connection& conn();

    login_state& state_;
    std::unique_ptr<record::declared_rules> rules_;
    code_settings settings_;
    std::vector<std::pair<kit::pick_box*, int>> picks_;
    // What a new item takes from the shown one (boxes, list boxes), taken
    // as "new" empties the boxes.
    QHash<QString, QString> kept_boxes_;
    QHash<QString, QString> kept_picks_;
    kit::line_grid* places_ = nullptr;
    kit::line_grid* substitutes_ = nullptr;
    kit::line_grid* attributes_ = nullptr;
    QTabWidget* outer_ = nullptr;
    QTabWidget* inner_ = nullptr;
    QPushButton* build_ = nullptr;
    QPushButton* name_builder_ = nullptr;
    kit::data_grid* result_ = nullptr;
    QStandardItemModel* result_model_ = nullptr;
    kit::page_set_view* pictures_ = nullptr;
    kit::barcode_view* barcode_ = nullptr;
    QLineEdit* comment_ = nullptr;
    QLineEdit* quick_ = nullptr;
    QString quick_column_;
    QWidget* search_page_ = nullptr;
    QWidget* result_page_ = nullptr;
    int search_index_ = -1;
    int result_index_ = -1;
    int picture_index_ = -1;
};

} // namespace kavon::items
