#pragma once
#include <QString>
#include <span>
#include <vector>

namespace kavon::masterdata {

// Where a base list's rows live.
// `outside`: the rows are kept in a table of another part of the system,
// read and written through the list_source registered under the form name.
enum class list_store { list_group, list_desc, stock_in_out, outside };

// How the editor orders a list when it loads it.
enum class load_order {
    explain,              // by name, Persian order
    number_then_explain,  // by code as text, then by name
    radif,                // by `radif` as text (the item classes' code)
    code_then_name        // the two stock natures, receipts first
};

// What the save writes into `radif`.
enum class radif_policy {
    position,            // the row's place in the grid, from 0 (blank rows count)
    position_plus_one,   // the same, from 1
    zero,
    one,
    code_column,         // the entry's own code (item classes)
    none                 // the store has no `radif`
};

// How the save looks for repeated entries. Texts compare exactly as typed,
// except under `same_text`; an empty name or code is never a repeat.
enum class duplicate_rule {
    names,             // names only
    name_then_code,    // row by row, the name before the code
    code_then_name,    // row by row, the code before the name (item classes)
    names_then_codes,  // all names of a row first, then its code; the repeated text is quoted
    none,              // nothing is saved from this list
    same_text,         // names only, compared as same_text does (blanks, case, the forms of kaf and yeh)
    kept               // saved as typed: a name or code may stand twice
};

enum class window_kind { child, dialog };

// The notice " ذخيره شد " after a save.
enum class save_notice { none, after_commit, after_close };

// Where a window's top edge is placed: at the top, or at a third or half of
// the free height.
enum class placement { top, third, half };

enum class list_extra {
    none,
    standard_units,       // a button that fills the grid with the built-in standard table
    zero_fill,            // a button that left-fills every code with zeros to the company's width
    personnel_transfer,   // a button that appends the company's active personnel
    personnel_drop_down,  // the column offers the company's final personnel names
    contract_drop_downs   // closing hands the grid's names to the open contract screen
};

struct list_definition {
    const char* form;
    list_store store;
    int code;                  // stock_in_out: 1, with 2 beside it
    const char* caption;
    window_kind window;
    const char* name_caption;
    const char* code_caption;  // nullptr: the grid has the name column only
    bool code_hidden;
    bool code_first;           // the code column stands before the name column
    int name_width;            // column widths in twips
    int code_width;
    int name_max;              // characters a name cell accepts
    load_order order;
    radif_policy radif;
    duplicate_rule duplicates;
    save_notice notice;
    placement top;
    list_extra extra;
    const char* width_setting; // zero fill: the `stock_setup` column holding the code width
    bool shows_row_position;   // the main window's row boxes follow the grid
    bool read_only;            // shown, never written
    // A third column, shown and never typed (a party's kind); nullptr: none.
    const char* kind_caption = nullptr;
    int kind_width = 0;
    // A save keeps the screen open with its rows (else it closes).
    bool stays_open = false;
    // Enter commits the cell and goes on to the next one, as Tab does (else
    // it is dropped; the item class editors always take it for Tab).
    bool enter_moves = false;
    // The third column is kept in the rows but not shown.
    bool kind_hidden = false;

    bool has_code() const { return code_caption != nullptr; }
    bool has_kind() const { return kind_caption != nullptr; }
    QString store_name() const;
};

// The 64 list screens.
std::span<const list_definition> list_definitions();
// The definition of a list screen by its form name; nullptr when unknown.
const list_definition* find_list(const QString& form);
// The definition that edits `code` of `store`; nullptr when none does.
const list_definition* find_list(list_store store, int code);

// An opener that checks a right before it shows a list screen: a node of a
// base-data tree, a button of a register, a menu item.
struct list_opener {
    const char* opener;      // the tree, screen or menu item
    const char* place;       // the node text or button name; empty for a menu item
    const char* form;        // the list screen it opens
    const char* right_key;   // the right it checks
};
std::span<const list_opener> list_openers();
std::vector<const list_opener*> openers_of(const QString& form);

// The refusal shown by an opener whose right the user lacks.
QString opener_refusal();
// The refusal of the personal cartable's opener.
QString cartable_opener_refusal();

// One row of a built-in standard table.
struct standard_entry {
    const char* name;
    const char* code;
};
// The standard table of a list with list_extra::standard_units (empty otherwise).
std::span<const standard_entry> standard_table(const list_definition& list);

// Texts of the editor.
QString saved_notice();                       // " ذخيره شد "
QString zero_fill_question();
QString transfer_clear_question();
QString transfer_confirm_question();
QString vahead_note();

} // namespace kavon::masterdata
