#pragma once
#include <QWidget>
#include <functional>

class QCheckBox;
class QLineEdit;
class QStandardItemModel;

namespace kavon {
struct login_state;
class persian_date_edit;
namespace kit {
class data_grid;
}
} // namespace kavon

namespace kavon::assets {

// The folder a screen writes into or reads from; tests set it instead of
// the folder dialog.
using asset_folder_choice = std::function<QString(QWidget*)>;

// Selects finalised cards by label range, dates and kinds, and writes them
// with their rows as the four exchange files into a chosen folder.
class asset_export_form : public QWidget {
    Q_OBJECT
public:
    explicit asset_export_form(login_state& state, QWidget* parent = nullptr);

    bool compute();
    bool save();
    void set_folder_choice(asset_folder_choice choose) { choose_ = std::move(choose); }

    QLineEdit* label_box(int which) const { return which == 0 ? from_label_ : to_label_; }
    persian_date_edit* date_box(int which) const { return which == 0 ? from_date_ : to_date_; }
    QCheckBox* tick(const QString& name) const;
    kit::data_grid* grid() const { return grid_; }

private:
    login_state& state_;
    QLineEdit* from_label_ = nullptr;
    QLineEdit* to_label_ = nullptr;
    persian_date_edit* from_date_ = nullptr;
    persian_date_edit* to_date_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    kit::data_grid* grid_ = nullptr;
    asset_folder_choice choose_;
    struct filter_state;
    std::shared_ptr<filter_state> computed_;   // what the last compute selected; a save writes that
};

// Reads the four exchange files of a folder for the grid and writes their
// cards into the current company.
class asset_import_form : public QWidget {
    Q_OBJECT
public:
    explicit asset_import_form(login_state& state, QWidget* parent = nullptr);
    ~asset_import_form() override;

    bool compute();
    bool save();
    void set_folder_choice(asset_folder_choice choose) { choose_ = std::move(choose); }

    QLineEdit* path_box() const { return path_; }
    kit::data_grid* grid() const { return grid_; }

private:
    login_state& state_;
    QLineEdit* path_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    kit::data_grid* grid_ = nullptr;
    asset_folder_choice choose_;
    QString read_folder_;   // the staged copy the grid was read from; a save writes that
};

// Registers both screens under their form names.
void register_asset_exchange_forms();

} // namespace kavon::assets
