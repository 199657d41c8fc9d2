#pragma once
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtCore/qnamespace.h>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "kit/grid/line_grid.h"

class QComboBox;
class QWidget;

namespace kavon {
enum class lookup_list;
}

namespace kavon::kit {

// The kinds of box a record screen declares.
enum class field_kind {
    line,     // one line of text
    notes,    // several lines, right to left; Tab leaves it
    code,     // the record's code: shown, never typed
    number,   // digits only, stored as a whole number
    amount,   // whole rials (64-bit), shown with separators
    date,     // masked Persian date "yyyy/mm/dd"
    pick,     // pick box with its companion box
    check,    // check box, stored 1 / 0
    option,   // option group, stored as the index of the option chosen
    combo,    // drop-down: the item's data when its items carry data, else
              // its text; an editable one takes any text typed
    account,  // a code picked from a shared list (`shared`, or `rows`), the
              // code's name shown beside it; stored as the code
    choice,   // drop-down of stored values (`items`: code -> shown text),
              // stored as the code
    list,     // a text picked from a list read each time it opens (`rows`)
    lines,    // a grid of the child lines travelling under `column`, one
              // grid column per child column (`grid`)
    checks    // check boxes of which at most one is ticked (ticking one
              // clears the others), stored as the ticked one's place from
              // 1, 0 when none; with `one_ticked` one always is
};

// A record as the fields see it: column -> value.
using field_row = QMap<QString, QVariant>;

// The rows an account or list box offers: its shown and stored text first,
// then the name shown beside it and any further column of its list.
using list_rows = std::function<std::vector<QStringList>()>;

// One field of a record screen: the box as the register names it, its
// caption, the column it stands for and its longest entry. The kit builds
// the box, lays it out, fills, reads, clears and enables it.
struct field_decl {
    QString box;              // object name of the box
    QString caption;          // caption beside it (empty: none)
    QString column;           // stored column; empty: not stored by the kit
    int longest = 0;          // longest entry in characters (0: no limit)
    field_kind kind = field_kind::line;
    int tab = 0;              // 0: the entry tab; n: the screen's n-th own tab
    bool required = false;    // refused when blank (`required_message`)
    bool owned = true;        // saved by this screen (else shown only)
    // line, notes: read and shown as typed, surrounding blanks kept;
    // otherwise trimmed both ways.
    bool as_typed = false;
    int listed = 0;           // position (from 1) among the list tab's columns; 0: not listed
    QString required_message;
    QStringList choices;      // option and check-box captions
    bool one_ticked = false;  // checks: unticking one ticks the next
    QString companion;        // pick: name of the companion box
    // combo: makes the box, whose list the screen fills; none: a plain
    // drop-down of `choices`.
    std::function<QComboBox*(QWidget* parent)> make;
    // The group box the field stands in (its object name); the groups of a
    // tab stand side by side right to left in the order they first appear,
    // fields without a group in the first. Empty everywhere: one form.
    QString group;

    // choice: the stored value of each item and its text, in list order.
    std::vector<std::pair<QVariant, QString>> items;
    // account, list: the rows offered, read each time the list opens and
    // before a typed value is checked. An account box without them reads
    // the session's shared list `shared` (`shared_columns`, by default the
    // code and the name).
    list_rows rows;
    std::optional<lookup_list> shared;
    QStringList shared_columns;
    // account, list: the drop-down's third column from a row as read (a
    // flag shown as "بله" / "خير" ...); none: the row's further columns.
    std::function<QString(const QStringList& row)> more;
    QStringList headings;     // account, list: the list's column headings
    // account: the box shows the chosen entry's name, its code beside it
    // (pick_box::show_names); stored as the code all the same.
    bool by_name = false;
    // account by name: the name a stored code shows when the list does not
    // hold it (pick_box::stored_name); none: the code as it is.
    std::function<QString(const QString& code)> stored_name;
    // account, list: F9 narrows the list to the names holding the typed
    // text (pick_box::narrow_on_f9).
    bool f9_narrows = false;
    // ... to the names holding each of its first three words.
    bool f9_by_words = false;
    // lines: the grid's columns, each named by a child column.
    std::vector<line_grid::column> grid;
    // line: digits only, centred, at most this many characters (read when
    // the box is made) and left-filled with zeros to it when the box is
    // left; none: a plain line.
    std::function<int()> padded_width;
    // A picture button of this object name beside the box (its tool tip the
    // field's caption) that runs `button_action`; empty: none.
    QString button;
    std::function<void()> button_action;

    // Shown only: what a read-only field (declared_fields::set_read_only, a
    // document's viewer) adds to the box. The stored value is shown as it is
    // read, without trimming, unless `format` or `text` says otherwise.
    QString mask;                  // line: the box's input mask; empty: none
    Qt::Alignment alignment{};     // line: the text's alignment; none: the box's own
    int width = 0;                 // line: the box's width in characters; 0: from `longest`
    // The text shown for the stored value (a date turned round, a flag as a
    // word); none: the value as text. A number box that takes entries shows
    // it too (0 as an empty box), and reads an empty box as 0.
    std::function<QString(const QVariant& value)> format;
    // A computed text: shown for the whole row instead of one column's value
    // (a party's name chosen by which of two columns is filled).
    std::function<QString(const field_row& row)> text;

    // The compact form of a declaration line:
    //   kit::field("mname", "نام", "name", 50).must("نام را وارد كنيد").list_at(1)
    field_decl& must(QString message)
    {
        required = true;
        required_message = std::move(message);
        return *this;
    }
    field_decl& list_at(int position)
    {
        listed = position;
        return *this;
    }
    field_decl& typed_as_is()
    {
        as_typed = true;
        return *this;
    }
    field_decl& on_tab(int n)
    {
        tab = n;
        return *this;
    }
    field_decl& in_group(QString name)
    {
        group = std::move(name);
        return *this;
    }
    field_decl& shown_only()
    {
        owned = false;
        return *this;
    }
    field_decl& with_companion(QString name)
    {
        companion = std::move(name);
        return *this;
    }
    field_decl& with_choices(QStringList captions)
    {
        choices = std::move(captions);
        return *this;
    }
    field_decl& padded_to(std::function<int()> width)
    {
        padded_width = std::move(width);
        return *this;
    }
    field_decl& with_button(QString name, std::function<void()> action)
    {
        button = std::move(name);
        button_action = std::move(action);
        return *this;
    }
    field_decl& with_headings(QStringList captions)
    {
        headings = std::move(captions);
        return *this;
    }
    field_decl& shown_by_name(std::function<QString(const QString& code)> name_of_stored = {})
    {
        by_name = true;
        stored_name = std::move(name_of_stored);
        return *this;
    }
    field_decl& narrowed_on_f9()
    {
        f9_narrows = true;
        return *this;
    }
    field_decl& narrowed_on_f9_by_words()
    {
        f9_narrows = true;
        f9_by_words = true;
        return *this;
    }
    field_decl& masked(QString input_mask)
    {
        mask = std::move(input_mask);
        return *this;
    }
    field_decl& aligned(Qt::Alignment how)
    {
        alignment = how;
        return *this;
    }
    field_decl& wide(int characters)
    {
        width = characters;
        return *this;
    }
    field_decl& formatted(std::function<QString(const QVariant&)> how)
    {
        format = std::move(how);
        return *this;
    }
    field_decl& trimmed()
    {
        format = [](const QVariant& v) { return v.toString().trimmed(); };
        return *this;
    }
    field_decl& computed(std::function<QString(const field_row&)> how)
    {
        text = std::move(how);
        return *this;
    }
};

// A short way to write a declaration line.
inline field_decl field(QString box, QString caption, QString column, int longest,
                        field_kind kind = field_kind::line, int tab = 0)
{
    field_decl d;
    d.box = std::move(box);
    d.caption = std::move(caption);
    d.column = std::move(column);
    d.longest = longest;
    d.kind = kind;
    d.tab = tab;
    return d;
}

// The usual boxes, one call each: a line of text, a masked date, a whole
// number, a pick box (its companion named by `with_companion`) and a check
// box stored 1 / 0.
inline field_decl line_field(QString box, QString caption, QString column, int longest)
{
    return field(std::move(box), std::move(caption), std::move(column), longest);
}
inline field_decl date_field(QString box, QString caption, QString column)
{
    return field(std::move(box), std::move(caption), std::move(column), 10, field_kind::date);
}
inline field_decl number_field(QString box, QString caption, QString column, int longest)
{
    return field(std::move(box), std::move(caption), std::move(column), longest, field_kind::number);
}
inline field_decl pick_field(QString box, QString caption, QString column, int longest)
{
    return field(std::move(box), std::move(caption), std::move(column), longest, field_kind::pick);
}
inline field_decl check_field(QString box, QString caption, QString column)
{
    return field(std::move(box), std::move(caption), std::move(column), 0, field_kind::check);
}
// A box a viewer shows and never saves: a line of text under its caption
// (`computed`, `formatted`, `masked` ... refine it), and a check box ticked
// when its column holds 1.
inline field_decl shown_field(QString box, QString caption, QString column = {})
{
    return field(std::move(box), std::move(caption), std::move(column), 0).shown_only();
}
inline field_decl shown_check(QString box, QString caption, QString column)
{
    return check_field(std::move(box), std::move(caption), std::move(column)).shown_only();
}

// A code picked from the session's shared list `list`, its name beside it.
// `columns`: the list's code and name columns and any more shown in its
// drop-down (empty: "number" and "name").
field_decl account_field(QString box, QString caption, QString column, int longest, lookup_list list,
                         QStringList columns = {});
// An account of the company's chart picked by its number, its name beside
// it: a ledger account, whose list also says whether it takes a detail
// account ("بله"/"خير"), or a detail account.
enum class chart_level { ledger, detail };
field_decl chart_account_field(QString box, QString caption, QString column, chart_level level);
// A drop-down of stored values, stored as the chosen item's value.
field_decl choice_field(QString box, QString caption, QString column, std::vector<std::pair<QVariant, QString>> items);
// A text of a fixed list, stored as itself; the first item leaves it blank.
field_decl text_choice_field(QString box, QString caption, QString column, const QStringList& texts);
// A text picked from `rows` (a base list's names ...).
field_decl list_field(QString box, QString caption, QString column, int longest, list_rows rows);
// The child lines travelling under `travel` in a grid of `columns`.
field_decl lines_field(QString box, QString caption, QString travel, std::vector<line_grid::column> columns);

} // namespace kavon::kit
