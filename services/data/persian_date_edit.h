#pragma once
#include <QLineEdit>

#include "services/data/message_hook.h"

namespace kavon {

// A masked box for a Persian date "yyyy/mm/dd"; empty it reads "    /  /  ".
// When the user leaves it, the typed date is checked; on a refusal the reason
// is shown through the message hook and the focus comes back to the box, so
// a wrong date cannot be left behind. Persian and Arabic-Indic digits typed
// into it are stored as ASCII digits. A click into an empty box puts the
// cursor before the year, so a date typed after it lands whole.
class persian_date_edit : public QLineEdit {
    Q_OBJECT
public:
    explicit persian_date_edit(QWidget* parent = nullptr);

    // The date as stored: "yyyy/mm/dd", or "    /  /  " when empty.
    QString date_text() const;
    // Puts a date into the box as a person would type it.
    void set_date_text(const QString& text);
    // Puts a date the program gives into the box: a stored one shown, a
    // bound a screen proposes. Until the person edits the box it is the
    // program's date, and a month-end key of the period runs stands.
    void show_given_date(const QString& text);
    bool is_empty_date() const;

    // Why the present text is not acceptable (empty when it is): a date
    // shown through show_given_date and not edited since is the program's
    // (given_date_problem: a month-end key stands); any other text is a
    // person's (date_text_problem).
    QString date_problem() const;

    // Checks the present text, showing the reason on a refusal.
    bool validate();

    // The message form this box shows its refusals in; without one the
    // process-wide default is used, and without that the program's message
    // form (msg_box).
    void set_message_hook(message_hook hook) { hook_ = std::move(hook); }
    static void set_default_message_hook(message_hook hook);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    message_hook hook_;
    bool given_ = false;   // the text is show_given_date's, not edited since
    bool validating_ = false;
};

} // namespace kavon
