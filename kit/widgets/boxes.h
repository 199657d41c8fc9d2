#pragma once
#include <functional>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QStandardItemModel;

namespace kavon::kit {

// A field's caption, wide enough for every letter of its text.
QLabel* caption_label(QWidget* parent, const QString& text, const QString& name = {});

// A one-line box with its longest entry.
QLineEdit* text_box(QWidget* parent, const QString& name, int max_length);
// A several-line box running right to left; its longest entry is kept by
// cutting what is typed, and Tab leaves it (Enter starts a new line).
QPlainTextEdit* note_box(QWidget* parent, const QString& name, int max_length);
// The record's code `mserial`: shown centred, never typed; the focus passes
// it by.
QLineEdit* code_box(QWidget* parent, int max_length, const QString& name = QStringLiteral("mserial"));
// The remarks `mattach`, a note box that names itself in its tip.
QPlainTextEdit* remarks_box(QWidget* parent, int max_length);
// A box for a number: letters are refused as in every number box.
QLineEdit* number_box(QWidget* parent, const QString& name, int max_length);

// An amount: whole rials as a 64-bit integer, shown with thousands
// separators once the box is left and nothing for 0; typed as plain digits
// (Persian digits too), letters refused. An empty box is 0.
class amount_box : public QLineEdit {
    Q_OBJECT
public:
    explicit amount_box(QWidget* parent = nullptr);
    qint64 amount() const;
    // A stored amount is shown whole, however many digits it has.
    void set_amount(qint64 value);
    // At most this many digits are typed (0: any); a longer amount set is
    // shown and kept whole all the same.
    void set_longest(int digits);
    // An amount of a column that holds `digits` decimals: up to that many
    // are typed. 0 (as made): whole rials.
    void set_decimals(int digits);
    int decimals() const { return decimals_; }
    // A stored value shown exactly, decimals and all (an integer, a decimal
    // text, the real an engine gives for a decimal column): a box of fewer
    // decimals takes the stored value's until the next value is shown, so
    // it goes back as it was read.
    void set_value(const QVariant& stored);
    // The box's value for its column: a whole amount as a 64-bit integer,
    // one with decimals as its exact text ("1234.56"), an empty box 0;
    // nullopt for a text that is no amount the box holds (more decimals
    // than it takes, beyond 64 bits).
    std::optional<QVariant> exact_value() const;
    // "1,234,567"; a negative amount keeps its sign in front.
    static QString format(qint64 value);
    // What the box shows for `value` while it is not being typed in: the
    // formatted amount, nothing for 0.
    static QString shown(qint64 value);
    // The amount a text stands for: separators and blanks ignored; nullopt
    // when it is not a whole number that fits.
    static std::optional<qint64> parse(const QString& text);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The digits typed at most while the box has the focus, the separators
    // added once it is left.
    void limit_to(bool focused);
    // The plain text of an amount with decimals ("-1234.5"), or nullopt.
    std::optional<QString> typed_plain(const QString& text) const;
    int longest_ = 0;
    int decimals_ = 0;
    int room_ = 0;   // the decimals taken: decimals_, or a stored value's more
};

// The box's text stands at its left while the box has the focus (a number
// being typed) and at its right otherwise, whatever the layout's direction.
void align_left_while_focused(QLineEdit* box);
// A whole number typed as plain digits (at most `typed_length`) and shown
// with thousands separators once the box is left (at most `shown_length`
// characters then); a text that is no number is left as typed.
void group_digits_when_left(QLineEdit* box, int typed_length, int shown_length);

// A pick box with its companion: the code is typed or picked from the list
// and the companion box (or name label) beside it shows the code's name. A
// typed value must be in the list: leaving the box with any other non-blank
// value shows the invalid-value message and the focus stays. A value typed
// with the other kaf or yeh takes the list's spelling.
class pick_box : public QComboBox {
    Q_OBJECT
public:
    struct choice {
        QString code;
        QString name;
        QString more{}; // the third column's text, when the list has one
        // Each column's text after the name, when the list has more than
        // three.
        QStringList further{};
    };
    explicit pick_box(QWidget* parent = nullptr);

    // The list drops down as a table with these column headings: the code,
    // the name and, with a third heading, each choice's `more` (with more
    // headings, its `further` texts in their own columns). Without
    // headings it is a plain list of codes. Set before the choices.
    void set_headings(const QStringList& headings);
    void set_choices(std::vector<choice> choices);
    const std::vector<choice>& choices() const { return choices_; }
    // The companion box (read-only) this box fills; may be null.
    void set_companion(QLineEdit* companion);
    QLineEdit* companion() const { return companion_; }
    // A label beside the box showing the code's name (may be null).
    void set_name_label(QLabel* label);
    QLabel* name_label() const { return name_label_; }
    // Where the choices are read each time the list drops down and before a
    // typed value is checked, so the box offers and takes what is stored
    // now; none: the choices set last.
    std::function<std::vector<choice>()> source;
    // Where the choices matching a text are read, for a box over a register
    // too long to hold whole: asked with the typed text each time the list
    // drops down and before a typed value is checked, and with a record's
    // stored value to show it (its companion name) without the list. Takes
    // the place of `source`.
    std::function<std::vector<choice>(const QString& typed)> finder;
    // Reads the choices from `finder` (with the typed text) or `source` now
    // (nothing without either).
    void refill();
    // A record's stored value (set_code) is taken while the box is left
    // untouched, also when the list no longer holds it; typed anew it must
    // be in the list.
    void keep_stored(bool on) { keep_stored_ = on; }
    // A typed value stands only when it is the entry last picked from the
    // list or the record's stored value (set_code): an entry of the list
    // typed by hand, or a picked one changed, is refused.
    void picked_only(bool on) { picked_only_ = on; }
    // F9 in the box narrows its list to the choices whose name holds the
    // typed text as typed (letter case aside); F9 on a blank box takes the
    // narrowing away. The next drop-down shows the narrowed list; once it
    // closes, the list is read afresh again.
    void narrow_on_f9(bool on) { narrows_on_f9_ = on; }
    // With words on, F9 keeps the choices whose name holds each of the
    // typed text's first three words (anywhere, in any order, as fixed
    // strings), and typing into the box again takes the narrowing away.
    void narrow_by_words(bool on) { narrows_by_words_ = on; }
    void narrow_by_name(const QString& text);
    bool narrowed() const { return narrowed_; }
    // The text shown when a typed value is not in the list; empty: the
    // session's invalid-value message.
    void set_invalid_message(QString text) { invalid_message_ = std::move(text); }
    // The box's caption, named after the session's invalid-value message.
    void set_caption(QString caption) { caption_ = std::move(caption); }
    // The box shows the entry's name instead of its code (a party chosen by
    // name), the code staying its value: a name or a code of the list is
    // typed, or an entry picked; once the box is left it shows the entry's
    // name, and the name label shows the code. Set before the headings.
    void show_names(bool on);
    bool shows_names() const { return names_; }
    // By name: the name a record's stored code shows when the list does not
    // hold it (an entry no longer offered, read from its register); an
    // empty name leaves the box blank, so the code goes with it. None: the
    // code shows as it is and stays.
    std::function<QString(const QString& code)> stored_name;

    // The value: the code typed or picked (by name, the code of the entry
    // the name or code typed stands for; empty for a text no entry has).
    QString code() const;
    void set_code(const QString& code);
    // The typed value is blank or one of the list's codes.
    bool value_valid() const;
    // Typed into, or picked from its list, since the last set_code.
    bool typed_anew() const { return touched_; }
    // The choice a text stands for (see row_showing); -1 when none.
    int choice_of(const QString& text) const;
    // Checks as leaving the box does (the choices read afresh); false
    // (message shown) when invalid.
    bool check_value();
    // Asked each time the list drops down, to give the box the choices
    // stored now (set_choices), also what another station added meanwhile;
    // `after_popup` runs once it closed and the row picked in it (if any)
    // is in the box.
    std::function<void()> before_popup;
    std::function<void()> after_popup;
    void showPopup() override;
    void hidePopup() override;

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void show_companion();
    // The choice whose code is the trimmed text; -1 when none.
    int coded_choice(const QString& text) const;
    std::vector<choice> choices_;
    QStandardItemModel* table_ = nullptr;
    QLineEdit* companion_ = nullptr;
    QLabel* name_label_ = nullptr;
    QString invalid_message_;
    QString caption_;
    QString stored_;
    bool touched_ = false;
    bool keep_stored_ = false;
    bool picked_only_ = false;
    bool narrows_on_f9_ = false;
    bool narrows_by_words_ = false;
    bool narrowed_ = false;
    QString picked_;   // the entry last picked, else the stored value
    bool checking_ = false;
    bool names_ = false;
    QString picked_name_;   // by name: the text of the entry last picked or stored
    // The text an entry shows in the box.
    const QString& shown_of(const choice& c) const { return names_ ? c.name : c.code; }
};

// Enter moves to the next field (in a grid, to the next cell), read-only
// boxes pass the focus on; installed once on a screen, it serves every box
// below it. A several-line box keeps Enter for its new line.
void install_enter_as_tab(QWidget* screen);

// Tab walks the named children of `screen` in this order (a name not found,
// or a widget that takes no focus by Tab, is passed over); every other
// widget comes after the last of them, in its own order.
void chain_tab_order(QWidget* screen, const QStringList& names);

} // namespace kavon::kit
