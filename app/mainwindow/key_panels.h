#pragma once
#include <QObject>
#include <functional>
#include <optional>

class QLabel;

namespace kavon {

// The status bar's last three panels: Caps Lock, Num Lock and Insert. Each
// shows its key's name, greyed while the key is off. The lock keys are read
// from the window system when it can tell them, and counted from their
// presses where it cannot; Insert (without Shift or Ctrl, which paste and
// copy) toggles the program's typing mode, off at start.
class key_panels : public QObject {
    Q_OBJECT
public:
    key_panels(QLabel* caps, QLabel* num, QLabel* insert, QObject* parent = nullptr);
    ~key_panels() override;

    struct locks {
        bool caps = false;
        bool num = false;
    };
    // The window system's lock states; nullopt where it cannot tell. Set to
    // the window system's reader by the constructor.
    std::function<std::optional<locks>()> read_locks;

    bool caps_on() const { return caps_on_; }
    bool num_on() const { return num_on_; }
    bool insert_on() const { return insert_on_; }

    // Reads the locks again and shows all three states.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show_states();
    QLabel* caps_;
    QLabel* num_;
    QLabel* insert_;
    bool caps_on_ = false;
    bool num_on_ = false;
    bool insert_on_ = false;
    const QEvent* last_key_ = nullptr;   // one key event seen once while it travels up
    quint64 last_stamp_ = 0;
    QEvent::Type last_type_ = QEvent::None;
    int last_code_ = 0;
};

} // namespace kavon
