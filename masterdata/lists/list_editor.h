#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "masterdata/lists/list_repository.h"

namespace kavon {
class connection;
}

namespace kavon::masterdata {

struct list_definition;

// The refusal of the duplicate test for `rows` under the list's rule, the
// empty text when they pass. Names are the same when their texts are equal
// (under duplicate_rule::same_text: when same_text says so), codes when
// their texts are equal (trimmed in the item classes); an empty name or code
// is never a repeat, nor, under same_text, a blank one. The first row, in grid order, that has a repeat decides
// the message; within it, the repeat met first in the rule's order.
QString duplicate_refusal(const list_definition& list, const std::vector<list_entry>& rows);

// The outcome of a save.
struct list_save_result {
    enum kind { saved, refused, failed };
    kind outcome = failed;
    QString message;   // refused: the refusal for msg_box
    QString notice;    // saved: the notice to show, empty when the list has none
};

// The editor of one list screen without its widgets: loads the company's
// list into rows, lets them be edited, tests and saves them. Nothing reaches
// the store before save().
class list_editor {
public:
    list_editor(const list_definition& list, connection& conn, int company);

    const list_definition& definition() const { return list_; }
    int company() const { return company_; }

    // Reads the stored list in its load order. The item classes also read
    // the company's code width (a company without stock settings is given
    // its row here, with every setting at its default).
    void load();

    const std::vector<list_entry>& rows() const { return rows_; }
    int row_count() const { return int(rows_.size()); }
    void set_name(int row, const QString& text);
    void set_code(int row, const QString& text);
    void append_row(const list_entry& entry = {});
    void insert_row(int row, const list_entry& entry = {});
    void remove_row(int row);
    void replace_rows(std::vector<list_entry> rows);
    bool edited() const { return edited_; }

    // The width read at load for the zero fill; 0 means none.
    int code_width() const { return code_width_; }

    // Tests the rows and replaces the stored list with them in one
    // transaction. A refusal writes nothing; a database error rolls back, is
    // reported through the error reporter and leaves the rows as they are.
    list_save_result save();

    // Extras (the question before each is the screen's).
    // Left-fills every code with zeros to the width read at load; a longer
    // code keeps its digits, an empty one becomes all zeros.
    void zero_fill();
    // Replaces the rows by the list's built-in standard table.
    void fill_standard();
    // Appends the company's active personnel ("name family"), after
    // removing every row first when `clear_first`.
    void transfer_personnel(bool clear_first);
    // The company's final personnel names offered in the grid's column,
    // trimmed, ordered by name and then family.
    QStringList personnel_names() const;
    // The trimmed non-empty names in grid order: what the open contract
    // screen offers after the editor closes, saved or not.
    QStringList offered_names() const;

private:
    const list_definition& list_;
    connection& conn_;
    int company_;
    std::vector<list_entry> rows_;
    int code_width_ = 0;
    bool edited_ = false;
};

} // namespace kavon::masterdata
