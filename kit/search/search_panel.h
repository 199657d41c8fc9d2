#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <vector>

#include "database/store/declared_query.h"

class QBoxLayout;
class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kavon {
class connection;
enum class lookup_list;
}

class QVBoxLayout;

namespace kavon::kit {

// A condition a screen builds itself on the searched table's query from a
// filter's value (a phone line holding the typed number, a fax present):
// it adds its conditions through the query, so every value stays bound.
using condition_builder = std::function<void(store::declared_query& query, const QVariant& value)>;

// One filter of a search tab, declared per screen.
struct filter_decl {
    enum class kind {
        equal,      // the column holds the value typed (blank: no condition)
        contains,   // the column holds the text typed anywhere (% and _ stay wildcards)
        begins_with, // the column's text starts with the text typed
        ticked,     // one check box: ticked, the column holds `first_value` (1 when unset),
                    // or `condition` (when given) builds the condition
        blank,      // one check box: ticked, the column is blank
        columns,    // one check box: ticked, the column stands to `other_column` as `comparison` says
        range,      // from .. to, both ends included; a "تا" button copies from into to
        date_range, // the same over Persian dates "yyyy/mm/dd" in masked boxes
        check_pair, // two check boxes, each picking its value; see `pairing`
        custom,     // a box whose text (blank: no condition) `condition` turns into conditions
        choice,     // a drop-down of `choices` after a blank entry (no condition); see `typed`
        party,      // a drop-down of named codes (`read_parties`): the column holds the chosen
                    // row's code, so two rows of one name stay apart; see party_code
        lines       // one check box: ticked, the row has a line in `line_table` (see there)
    };
    // How the boxes of a check pair go together: `either`, one ticked picks
    // its value, both or none no condition; `exclusive`, the same, and
    // ticking one unticks the other; `independent`, each ticked box adds its
    // condition (both ticked: both), none no condition; `opposite`, one
    // always ticked: the first starts ticked, and clicking either box gives
    // the other the opposite state.
    enum class pair_kind { either, exclusive, independent, opposite };
    kind what = kind::equal;
    QString box;            // the (first) box's name
    QString caption;
    QString column;
    bool number = false;    // the value is a whole number (digits only)
    QString to_box{};       // range: the second box's name
    QString copy_button{};  // range: the "تا" button's name (empty: none)
    QString second_box{};   // check pair: the second check box's name
    QString second_caption{}; // check pair: its caption; range: the upper box's own caption (empty: none)
    QVariant first_value{}; // check pair: value of the first box's rows
    QVariant second_value{};  // check pair: value of the second box's rows
    pair_kind pairing = pair_kind::either;
    QString second_column{};  // independent pair: the second box's column (empty: `column`)
    bool zero_open = false; // number range: a bound of 0 is no bound
    // date range: an empty box is the empty date "    /  /  " compared as
    // text, which sorts before every date: an empty to-date admits only
    // undated rows, an empty from-date every date. Unset: no bound.
    bool empty_date_bounds = false;
    QString other_column{}; // columns: the column compared against
    store::declared_query::comparison comparison = store::declared_query::comparison::less;
    // custom, and a check pair that tests no column: builds the condition
    // from the text typed or the picked value.
    condition_builder condition{};
    // choice: the entries, in order. The chosen text, trimmed, goes to
    // `condition` when one is given, else the column holds it. `typed`
    // lets the user type a text too; with `not_listed` set, a typed text
    // that is none of the entries is refused with that message when the
    // user leaves the box, and the focus stays there. Without `typed`,
    // typing picks nothing.
    QStringList choices{};
    bool typed = false;
    QString not_listed{};
    // choice, typed: refuses a text that is none of the entries as
    // `not_listed` does, with the session's invalid-value message when
    // `not_listed` is empty.
    bool listed_only = false;
    // choice: the entries read afresh each time the list drops down and
    // each time a typed text is checked (a base list other users edit),
    // instead of `choices`.
    std::function<QStringList()> read_choices{};
    // read_choices: a typed text is checked against the entries the list
    // holds as it stands (read as it last dropped down, or as the panel was
    // made), not read afresh; a list that never dropped down holds none and
    // refuses every non-blank text.
    bool checked_as_shown = false;
    // read_choices: the list is read once as the panel is made too (else it
    // holds nothing until it first drops down).
    bool read_at_opening = false;
    // read_choices: what a drop-down whose read gives no entry does:
    // `text_kept`, the list is emptied and the text stays; `list_kept`,
    // nothing changes (the list keeps what it held); `text_dropped`, the
    // list is emptied and its text with it.
    enum class empty_read { text_kept, list_kept, text_dropped };
    empty_read when_read_empty = empty_read::text_kept;
    // custom: a text of blanks only counts as filled (its condition gets the
    // trimmed, empty, text); unset, such a box adds no condition.
    bool blanks_filled = false;
    // equal: the box is a masked Persian date box; its empty mask adds no
    // condition.
    bool date = false;
    // number, range: the boxes take the digits 0-9 only (no comma or
    // point).
    bool digits_only = false;
    // The panel's clear leaves the box (or the boxes of its range) as it
    // stands.
    bool kept_on_clear = false;
    // party: the rows offered, read each time the list drops down with the
    // text typed (a long register answers the rows that hold it). The box
    // shows the name; a text that is not the name of the row last chosen
    // is refused with `not_listed` (empty: the session's invalid-value
    // message) when the user leaves the box. F9 narrows the list to the
    // rows whose name holds the typed text, every character as typed; F9
    // on a blank box shows every row again.
    struct named_code {
        QString code;
        QString name;
    };
    std::function<std::vector<named_code>(const QString& typed)> read_parties{};
    // The headings of the code and the name: given, the party list drops
    // down as a table showing each row's code beside its name (two parties
    // of one name told apart).
    QStringList party_headings{};
    // party: a typed text that is not the name of the row last chosen is
    // kept instead of refused, and looked for anywhere in this column (a
    // name typed rather than picked); empty: refused as above.
    QString typed_contains{};
    // party: with `condition` given, the chosen row's code goes to it
    // instead of `column` holding it (the rows of a person's numbers).
    // lines: the table of the lines, the line's column holding the row's
    // `column` (empty: the same name), the columns both hold the same value
    // of (the company), and the line's column that must be blank (empty:
    // any line will do).
    QString line_table{};
    QString line_key{};
    QStringList line_shared = {QStringLiteral("company")};
    QString line_blank{};
    // The caption of the page of the panel's tabs the filter stands on
    // (empty: above the tabs, with the filters of no page). The pages go
    // in the order their first filters are declared.
    QString page{};

    // The compact form of a declaration line:
    //   kit::range_filter("mnum1", "mnum2", "SSCommand1", "رديف", "daftar_num").zero_is_open().digits()
    filter_decl& zero_is_open()
    {
        zero_open = true;
        return *this;
    }
    filter_decl& digits()
    {
        digits_only = true;
        return *this;
    }
    filter_decl& kept()
    {
        kept_on_clear = true;
        return *this;
    }
    filter_decl& built_by(condition_builder build)
    {
        condition = std::move(build);
        return *this;
    }
    filter_decl& on_page(QString caption)
    {
        page = std::move(caption);
        return *this;
    }
};

// Short ways to write the usual filters. The column holds the text typed.
filter_decl equal_filter(QString box, QString caption, QString column);
// The column holds the text typed anywhere.
filter_decl contains_filter(QString box, QString caption, QString column);
// A masked date box matching one date.
filter_decl date_filter(QString box, QString caption, QString column);
// A whole-number range from `box` to `to_box`, `copy_button` ("تا", empty:
// none) copying the first into the second.
filter_decl range_filter(QString box, QString to_box, QString copy_button, QString caption, QString column);
// The same over dates.
filter_decl date_range_filter(QString box, QString to_box, QString copy_button, QString caption, QString column);
// Two check boxes over one column, the first picking 1, the second 0.
filter_decl pair_filter(QString box, QString caption, QString second_box, QString second_caption, QString column,
                        filter_decl::pair_kind pairing = filter_decl::pair_kind::either);
// A typed drop-down of `choices` that takes only a text of its list.
filter_decl listed_filter(QString box, QString caption, QString column, QStringList choices = {});
// A typed drop-down of the first column of `rows` (a base list's names),
// read each time it drops down; a text of none of them is refused with
// `not_listed`. A read that fails is reported and offers nothing.
filter_decl base_list_filter(QString box, QString caption, QString column,
                             std::function<std::vector<QStringList>()> rows, QString not_listed);

// A drop-down of the session's shared list `list` (persons, projects,
// centres), a page of rows read as the user types: the column holds the
// chosen row's code.
filter_decl shared_list_filter(QString box, QString caption, QString column, lookup_list list);
// A condition a filter compiles to, the values as typed (bound by the query).
struct search_condition {
    enum class kind { equal, range, contains, begins_with, blank, compare, custom, lines };
    kind what = kind::equal;
    QString column;
    QVariant value;   // equal, contains, begins_with, custom; range: from (invalid: open)
    QVariant to{};    // range: to (invalid: open)
    condition_builder build{}; // custom
    QString other{};  // compare: the column compared against
    store::declared_query::comparison how = store::declared_query::comparison::less;
    // lines: the row's `column` is held by a line of `line_table` in
    // `line_key`, the `line_shared` columns alike, `line_blank` blank (when
    // named).
    QString line_table{};
    QString line_key{};
    QStringList line_shared{};
    QString line_blank{};
};

// The lines a `lines` condition asks for, as a declared query over the line
// table on the searched query's connection.
store::declared_query line_query(connection& conn, const search_condition& c);
// The pairs (row's column, line's column) a `lines` condition links by.
std::vector<std::pair<QString, QString>> line_link(const search_condition& c);

// Puts the conditions on a query of the declared-query kind (equal, range,
// contains, begins_with and blank taking a column and bound values;
// compare taking two columns).
template <typename Query>
Query& apply_conditions(Query& query, const std::vector<search_condition>& conditions)
{
    for (const search_condition& c : conditions) {
        switch (c.what) {
        case search_condition::kind::equal: query.equal(c.column, c.value); break;
        case search_condition::kind::range: query.range(c.column, c.value, c.to); break;
        case search_condition::kind::contains: query.contains(c.column, c.value.toString()); break;
        case search_condition::kind::begins_with: query.begins_with(c.column, c.value.toString()); break;
        case search_condition::kind::blank: query.blank(c.column); break;
        case search_condition::kind::compare: query.compare(c.column, c.how, c.other); break;
        case search_condition::kind::custom: c.build(query, c.value); break;
        case search_condition::kind::lines: query.has_line(line_query(query.conn(), c), line_link(c)); break;
        }
    }
    return query;
}

// The two boxes of a check pair, made under `parent` side by side on
// `line` and tied together as the pair's `pairing` says.
struct check_pair_boxes {
    QCheckBox* first = nullptr;
    QCheckBox* second = nullptr;
};
check_pair_boxes add_check_pair(const filter_decl& pair, QWidget* parent, QBoxLayout* line);

// The search panel: the declared filters as boxes right to left, each range
// with its "تا" copy button, each check pair side by side, each single
// check box (ticked, blank, columns) on its own line; `conditions()`
// compiles what is typed and ticked into bound conditions.
class search_panel : public QWidget {
    Q_OBJECT
public:
    explicit search_panel(std::vector<filter_decl> filters, QWidget* parent = nullptr);
    // The boxes' checks on leaving go first: the boxes lose the focus as
    // they go, after the filters have gone.
    ~search_panel() override;

    const std::vector<filter_decl>& filters() const { return filters_; }
    QWidget* box(const QString& name) const;
    template <typename T>
    T* box_as(const QString& name) const { return qobject_cast<T*>(box(name)); }

    // What is typed, as conditions; a blank box adds none.
    std::vector<search_condition> conditions() const;
    // Empties every box but those of filters kept on clear.
    void clear();
    // The "تا" copy of a range: its from box into its to box.
    void copy_range(const QString& from_box);
    // Shows `from` and `to` in the date boxes of a range (each where the
    // panel holds it) as the program's dates, a month-end key standing.
    void set_dates(const QString& from, const QString& to, const QString& from_box = QStringLiteral("mdate1"),
                   const QString& to_box = QStringLiteral("mdate2"));
    // The text of a choice box, trimmed ("" when none is chosen).
    QString choice_text(const QString& name) const;
    // Checks a choice box that takes only its entries, as leaving it does:
    // false after the refusal (the invalid-value text naming the box's
    // caption; the focus back in the box, its text selected).
    bool check_listed(const QString& name);
    // The code of the row chosen in a party box ("" when none is).
    QString party_code(const QString& name) const;
    // Checks a party box as leaving it does: false after the refusal.
    bool check_party(const QString& name);
    // F9 in a party box: its list narrowed to the names holding `text`
    // literally; a blank text shows every row.
    void narrow_party(const QString& name, const QString& text);
    // Checks every box as leaving it does, in the panel's order, before a
    // search: dates, digits-only numbers, listed choices, chosen parties;
    // and every typed text, refused with the invalid-value text when it
    // holds a control character or is longer than the searched table's
    // column (see set_table). False at the first refusal (its message
    // shown, the focus in the box).
    bool check_boxes();
    // The table the filters' columns belong to, for the widths check_boxes
    // holds typed texts to; none: no width is checked.
    void set_table(const QString& table) { table_ = table; }
    // The blank boxes of number ranges whose 0 is no bound show "0".
    void show_open_bounds();

private:
    // Refuses what box `box` of filter `f` holds with `text` (empty: the
    // session's invalid-value text, which names the box's caption) and
    // gives the focus back to the box. False always.
    bool refuse(QWidget* box, const filter_decl& f, const QString& text = {});
    // The filters of `placed` as rows of `holder` (one column, two for a
    // long list), in a layout of its own or added to `above`.
    void lay_out(const std::vector<size_t>& placed, QWidget* holder, QVBoxLayout* above);
    std::vector<filter_decl> filters_;
    QString table_;
    std::vector<QObject*> leave_checks_;
};

} // namespace kavon::kit
