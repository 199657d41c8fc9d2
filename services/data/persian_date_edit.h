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
    void set_date_text(const QString& text);
    bool is_empty_date() const;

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
    bool validating_ = false;
};

} // namespace kavon
