#pragma once
#include <QIcon>
#include <array>

#include "kit/record/record_screen.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QLineEdit;
class QStandardItemModel;

namespace kavon {
struct login_state;
namespace kit {
class barcode_view;
class line_grid;
}
} // namespace kavon

namespace kavon::assets {

// The asset card screen `AMVAL_CART` over the asset card register: label,
// previous plate, name and barcode above four inner tabs (details with the
// value rows, their sums and the book value, the description, the expense
// accounts and the history; placements; sale, scrapping, purchase and
// lending; attributes, vehicle and loss), the search tab's forty-three
// criteria and the list of the result with its seven column groups.
class asset_card_form : public record::record_screen {
    Q_OBJECT
public:
    explicit asset_card_form(login_state& state, kit::screen_access access = {}, QWidget* parent = nullptr);
    ~asset_card_form() override;

    static record::record_screen_declaration declaration();

    kit::line_grid* values() const;
    kit::line_grid* placements() const;
    kit::line_grid* attributes() const;
    QAbstractItemModel* history() const;
    kit::barcode_view* barcode() const { return barcode_; }
    // The sums under the value rows and the book value, as shown.
    QString added_sum() const;
    QString depreciation_sum() const;
    QString book_value_text() const;
    // The jump box `find_num` (a double click on the label): the card of
    // the typed label, or the notice that there is none and the card stays.
    void find_label(const QString& typed);
    // The column group `code1` .. `code7` of the result list ticked or
    // cleared: a ticked one clears the others.
    void tick_column_group(int group, bool on);
    QCheckBox* column_group(int group) const { return groups_.at(size_t(group - 1)); }
    // "پاك كن": every criterion emptied and the result dropped.
    void clear_search();
    bool search() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void after_show(const kit::field_row& row) override;
    void clear_fields() override;
    void prepare_new() override;
    void after_delete() override;
    void list_reloaded() override;
    QString delete_refusal(const QVariant& key) override;

private:
    void show_sums();
    void fill_history(const QString& label);
    void show_amounts(const kit::field_row& row);
    void fill_from_item();
    void open_finalise();
    // The `final` button's icon and tip: the card on show finalised or not.
    void show_final(bool finalised);
    login_state& state_;
    QPushButton* final_ = nullptr;
    std::array<QIcon, 2> final_faces_{};   // not finalised, finalised
    kit::barcode_view* barcode_ = nullptr;
    QStandardItemModel* history_ = nullptr;
    QLabel* sum_add_ = nullptr;
    QLabel* sum_asset_ = nullptr;
    QLabel* daftar_ = nullptr;
    QLineEdit* find_num_ = nullptr;
    std::array<QCheckBox*, 7> groups_{};
};

} // namespace kavon::assets
