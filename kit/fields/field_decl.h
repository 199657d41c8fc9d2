#pragma once
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

class QComboBox;
class QWidget;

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
    checks    // check boxes of which at most one is ticked (ticking one
              // clears the others), stored as the ticked one's place from
              // 1, 0 when none; with `one_ticked` one always is
};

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
};

// A record as the fields see it: column -> value.
using field_row = QMap<QString, QVariant>;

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

} // namespace kavon::kit
