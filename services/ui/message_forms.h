#pragma once
#include <QString>

#include "services/ui/activation_dialog.h"

class QLabel;
class QPushButton;
class QFrame;

namespace kavon {

enum class message_kind;

// The message and question forms (`msg_box`, `msg_box_big`, `msg_yesno`,
// `msg_yesno_big`). The text always has exactly one empty line above it,
// however often the form is activated. The answer is 0 at load and becomes
// 1 only by the confirm button.
class msg_form : public activation_dialog {
    Q_OBJECT
public:
    msg_form(message_kind kind, const QString& text, QWidget* parent = nullptr);
    QString label_text() const;
    short answer() const { return answer_; }
    QPushButton* confirm_button() const { return ok_; }
    QPushButton* cancel_button() const { return cancel_; }

protected:
    void activation_steps() override;

private:
    QString text_;
    QFrame* panel_ = nullptr;
    QLabel* label_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    short answer_ = 0;
};

// The notice window `wait` and the column-sum window `wait_sum`: they beep
// as they open and close when the mouse moves over their free surface or on
// Esc; the notice closes on a click anywhere on it or on any key too.
class wait_form : public activation_dialog {
    Q_OBJECT
public:
    enum class kind { notice, column_sum };
    wait_form(kind which, const QString& label_text, QWidget* parent = nullptr);
    QString label_text() const;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void activation_steps() override;

private:
    kind kind_;
    QFrame* panel_ = nullptr;
    QLabel* label_ = nullptr;
};

// The inbox alert `wait_auto`: a child form of the main window.
class wait_auto_form : public QWidget {
    Q_OBJECT
public:
    explicit wait_auto_form(QWidget* parent = nullptr);
    void set_text(const QString& text);
    QString label_text() const;
    // What a click on the alert does: close it, then open the cartable.
    void click();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QFrame* panel_ = nullptr;
    QLabel* label_ = nullptr;
};

} // namespace kavon
