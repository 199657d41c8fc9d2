#pragma once
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QPushButton;

namespace kavon {
struct login_state;
namespace kit {
class data_grid;
}
}

namespace kavon::masterdata {

struct list_definition;
class list_editor;
class list_editor_model;

// The screen of one base list, built from its definition: the editing grid
// with the list's columns and widths, the save and close buttons below it
// (save at the right), and the list's extra button. The grid always ends
// in one blank row to type a new entry into; Enter never enters a cell and
// Ctrl+Delete removes the current row. Save tests and replaces the whole
// list and closes (or stays open, where the list says so); a refusal or a
// failed write leaves the grid as typed.
class list_form : public QWidget {
    Q_OBJECT
public:
    list_form(const list_definition& list, login_state& state, QWidget* parent = nullptr);
    ~list_form() override;

    const list_definition& definition() const { return list_; }
    list_editor& editor() { return *editor_; }
    kit::data_grid* grid() const { return grid_; }
    QPushButton* save_button() const { return save_; }
    QPushButton* extra_button() const { return extra_; }
    // The card button of a list whose source opens its entries' cards
    // (null otherwise).
    QPushButton* card_button() const { return card_; }
    // Opens the card of the current row's entry; nothing for a row without
    // a code.
    void open_card();

    // The save button: true when the list was saved (the screen then closes).
    bool save();
    // The extra button: the standard table, the zero fill or the personnel
    // transfer, each after the questions its list asks.
    void run_extra();

    // The film-contract lists hand their names to the open contract screen
    // whenever they close, saved or not. The contract screen installs the
    // receiver while it is open.
    using names_receiver = std::function<void(const list_definition& list, const QStringList& names)>;
    static void set_names_receiver(names_receiver receiver);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void load();
    void keep_blank_row_at_end();

    const list_definition& list_;
    login_state& state_;
    std::unique_ptr<list_editor> editor_;
    list_editor_model* model_ = nullptr;
    kit::data_grid* grid_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* close_ = nullptr;
    QPushButton* extra_ = nullptr;
    QPushButton* card_ = nullptr;
    bool handed_names_ = false;
};

// Opens the list screen `form` as `opener` does from `place` (a tree node's
// text or a button's name): when that opener checks a right, the user must
// hold it, or the opener's refusal is shown and nothing opens. Openers that
// check nothing open it at once. False when nothing opened.
bool open_list_from(const QString& opener, const QString& place, const QString& form);

} // namespace kavon::masterdata
