#pragma once
#include <optional>
#include <functional>
#include <memory>

#include "database/store/member_collections.h"
#include "kit/record/record_screen.h"

class QHBoxLayout;
class QLineEdit;
class QTableWidget;

namespace kavon {
struct login_state;
}

namespace kavon::kit {

// The screens name a collection's values and texts as the kit's; they are
// stored by store::member_collections.
using store::collection_decl;
using store::collection_delete_rows_question;
using store::collection_entry;
using store::collection_member;
using store::collection_name_missing;
using store::collection_name_taken;
using store::member_collection;
using store::member_collections;

class collection_rules;

// What one kind of collection screen declares: its record screen (made by
// collection_screen_declaration), how the collections are stored, the
// grid's headings, an optional button taking the whole shared list, whether
// removing grid lines asks first, and the shared list members are picked
// from (code, name, kind, in the list's order).
struct collection_screen_decl {
    record::record_screen_declaration screen;
    collection_decl store;
    QString code_heading;
    QString name_heading;
    QString fill_button;
    // The caption of a button that stands among the tools without an
    // action (object name image_nameh); empty: none.
    QString idle_button;
    bool ask_before_removing_lines = true;
    // How the code cell's drop-down follows what is typed: its current row
    // moves to the first code holding the text, beginning with it, or equal
    // to it.
    enum class typed_match { none, contains, prefix, exact };
    typed_match follow_typed = typed_match::none;
    std::function<std::vector<collection_member>(connection&, login_state&)> members;
    // A list too long to hold is read as the user types instead of
    // `members`: `listed_near` gives the drop-down's rows for the typed text
    // (a page, the first row the one it is positioned on), `listed_member`
    // the listed member of a code typed (an indexed read; nullopt: not
    // listed), `name_of` the name a loaded line shows (empty when its code
    // names nothing now).
    std::function<std::vector<collection_member>(connection&, login_state&, const QString& typed)> listed_near{};
    std::function<std::optional<collection_member>(connection&, login_state&, const QString& code)> listed_member{};
    std::function<QString(connection&, login_state&, const QString& code)> name_of{};
};

// The record screen of a collection: the number "كد مجموعه" (given by the
// save), the name "نام مجموعه" and the remarks; the declared fields of one
// collection's screen.
record::record_screen_declaration collection_screen_declaration(const QString& form_name, const QString& caption,
                                                                const QString& right_key);

// A collection register: one collection with its grid of members on the
// entry tab (a code typed or picked from the shared list names its member),
// every collection of the company on the list tab.
class collection_screen : public record::record_screen {
    Q_OBJECT
public:
    collection_screen(collection_screen_decl decl, login_state& state, screen_access access = {},
                      QWidget* parent = nullptr);
    ~collection_screen() override;

    QLineEdit* name_box() const;
    QTableWidget* lines() const { return grid_; }
    // The member on grid line `line` (empty past the last).
    collection_member line(int line) const;
    // Puts a code typed or picked in the code cell of `line`: the shared
    // list must hold it exactly; otherwise the invalid-value message, the
    // cell keeps what it had and false. A blank code empties the line.
    bool set_line(int line, const QString& code);
    // The listed member of a typed code (its blanks trimmed); the
    // invalid-value message and nothing when the shared list lacks it.
    std::optional<collection_member> member_of(const QString& code);
    // The fill button: one line per entry of the shared list, in its order.
    void fill_all();
    // Removes the selected lines (after the question when declared).
    void delete_selected_lines();

protected:
    login_state& state() const { return state_; }
    // The row of buttons below the grid, for a register's own.
    QHBoxLayout* tools_row() const { return tools_; }
    record::record_rules& rules() override;
    void after_show(const kit::field_row& row) override;
    void clear_fields() override;
    void set_fields_enabled(bool on) override;
    bool before_save(kit::field_row& row, bool adding) override;
    bool own_input_changed() const override { return lines_typed_; }

private:
    std::vector<collection_member> members() const;
    std::vector<collection_member> typed_lines() const;
    void ensure_empty_last_line();
    void put(int line, const collection_member& m);

    collection_screen_decl decl_;
    login_state& state_;
    std::unique_ptr<collection_rules> rules_;
    QTableWidget* grid_ = nullptr;
    QHBoxLayout* tools_ = nullptr;
    bool lines_typed_ = false;
};

} // namespace kavon::kit
