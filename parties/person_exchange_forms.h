#pragma once
#include <QWidget>
#include <functional>
#include <memory>

#include "parties/person_exchange.h"

class QLineEdit;
class QRadioButton;

namespace kavon {
struct login_state;
}

namespace kavon::kit {
class data_grid;
class report_memory_rows;
}

namespace kavon::parties {

// The folder a screen writes into or reads from; tests set it instead of
// the folder dialog.
using folder_choice = std::function<QString(QWidget*)>;

// `file_person_export`: the persons of a code range with their child rows
// written as the five exchange files into a chosen folder; the grid shows
// what the last compute selected, and a save writes that range.
class person_export_form : public QWidget {
    Q_OBJECT
public:
    explicit person_export_form(login_state& state, QWidget* parent = nullptr);

    bool compute();
    bool save();
    void set_folder_choice(folder_choice choose) { choose_ = std::move(choose); }

    QLineEdit* from_box() const { return from_; }
    QLineEdit* to_box() const { return to_; }
    kit::data_grid* grid() const { return grid_; }

private:
    login_state& state_;
    QLineEdit* from_ = nullptr;
    QLineEdit* to_ = nullptr;
    kit::report_memory_rows* model_ = nullptr;
    kit::data_grid* grid_ = nullptr;
    folder_choice choose_;
    code_range computed_;
};

// `file_person_import`: a set of the five files read from a folder, shown,
// and written into the current company adding new persons only or
// replacing every person.
class person_import_form : public QWidget {
    Q_OBJECT
public:
    explicit person_import_form(login_state& state, QWidget* parent = nullptr);

    bool compute();
    bool save();
    void set_folder_choice(folder_choice choose) { choose_ = std::move(choose); }

    QLineEdit* path_box() const { return path_; }
    QRadioButton* add_new_box() const { return add_new_; }
    QRadioButton* replace_all_box() const { return replace_all_; }
    kit::data_grid* grid() const { return grid_; }

private:
    login_state& state_;
    QLineEdit* path_ = nullptr;
    QRadioButton* add_new_ = nullptr;
    QRadioButton* replace_all_ = nullptr;
    kit::report_memory_rows* model_ = nullptr;
    kit::data_grid* grid_ = nullptr;
    folder_choice choose_;
    // The set the last compute loaded; an import writes these rows.
    std::shared_ptr<const person_set> loaded_;
};

// Registers both screens under their form names.
void register_person_exchange_forms();

} // namespace kavon::parties
