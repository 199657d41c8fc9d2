#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace kavon::printing {

// What the print button reads of the screen in front: its name, how many
// rows a grid holds, which control has the focus, the open tab of `SSTab1`,
// the value of a check box and the text of a combo. Read only through this
// interface, so the choice can be made for any screen, shown or not.
class screen_state {
public:
    virtual ~screen_state() = default;
    virtual QString name() const = 0;
    virtual int grid_rows(const QString& grid) const = 0;
    virtual QString focused_control() const = 0;
    virtual int tab() const = 0;
    virtual int box_value(const QString& box) const = 0;
    virtual QString combo_text(const QString& combo) const = 0;
};

// The dialogs a press may open before its forms; each is asked at most once
// per press.
struct dispatch_dialogs {
    // The screen's comment dialog (it writes the screen's comment box).
    std::function<void(const QString& dialog)> comment;
    // The asset label style: 1 to 4, 0 when cancelled.
    std::function<int()> label_style;
    // A yes/no question; true for yes.
    std::function<bool(const QString& question)> ask;
};

// One row of the table: a screen, the conditions under which a print form
// applies, and the form (empty for screens listed without one). A row with
// `comment` set opens the named comment dialog instead of a form.
struct dispatch_row {
    QString screen;
    int subsystem = 0;
    bool comment = false;
    QStringList conditions;
    QString form;
};

// The print button's table, compiled into the program: screens are looked up
// by name without regard to case; every row of the screen whose conditions
// hold applies, in table order.
class print_dispatch_table {
public:
    static const print_dispatch_table& instance();

    // The rows of one screen in table order; empty for a screen not listed.
    std::vector<const dispatch_row*> rows_of(const QString& screen) const;
    bool contains(const QString& screen) const;
    QStringList screens() const;         // in table order
    QStringList print_forms() const;     // distinct, in table order
    const std::vector<dispatch_row>& rows() const { return rows_; }

private:
    print_dispatch_table();
    std::vector<dispatch_row> rows_;
};

// The question asked before the film contract book's project list.
extern const QString long_list_question;

// The print forms one press of the print button shows for the screen, in the
// order they are shown; the dialogs are opened as the rows need them.
QStringList choose_print_forms(const screen_state& screen, const dispatch_dialogs& dialogs);

} // namespace kavon::printing
