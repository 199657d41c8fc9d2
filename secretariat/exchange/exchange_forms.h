#pragma once
#include <QWidget>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace kavon {
struct login_state;
class persian_date_edit;
}

namespace kavon::secretariat::exchange {

// The folder a screen writes into or reads from; tests set it instead of
// the folder dialog.
using folder_choice = std::function<QString(QWidget*)>;

// Writes the company's finalised letters of the ticked kinds and dates as
// the five exchange files into a chosen folder; the grid shows what the
// last compute selected.
class letter_export_form : public QWidget {
    Q_OBJECT
public:
    explicit letter_export_form(login_state& state, QWidget* parent = nullptr);

    bool compute();
    bool save();
    void set_folder_choice(folder_choice choose) { choose_ = std::move(choose); }

    persian_date_edit* from_box() const { return from_; }
    persian_date_edit* to_box() const { return to_; }
    QCheckBox* kind_box(int code) const;
    QTableView* grid() const { return grid_; }

private:
    void forget_computed();

    login_state& state_;
    persian_date_edit* from_ = nullptr;
    persian_date_edit* to_ = nullptr;
    QCheckBox* kinds_[3] = {};
    QStandardItemModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    folder_choice choose_;
    // What the last compute selected; a save writes that.
    bool computed_[3] = {};
    QString computed_from_, computed_to_;
};

// Reads the five exchange files of a folder into the current company: the
// compute shows the letter file, the save checks the codes and imports.
class letter_import_form : public QWidget {
    Q_OBJECT
public:
    explicit letter_import_form(login_state& state, QWidget* parent = nullptr);

    bool compute();
    bool save();
    void set_folder_choice(folder_choice choose) { choose_ = std::move(choose); }

    QLineEdit* path_box() const { return path_; }
    QTableView* grid() const { return grid_; }

private:
    login_state& state_;
    QLineEdit* path_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    folder_choice choose_;
};

// Registers both screens under their form names.
void register_exchange_forms();

} // namespace kavon::secretariat::exchange
