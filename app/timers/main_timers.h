#pragma once
#include <QDateTime>
#include <QObject>
#include <functional>
#include <optional>

class QTimer;

namespace kavon {

struct login_state;
class connection;

// The main window's once-a-minute work: the inbox alert, the backup prompt
// and the noon keyboard-setting warning. The clock and every window the
// timers open are injected, so the rules run the same under a test clock.
class main_timers : public QObject {
    Q_OBJECT
public:
    main_timers(login_state& state, QObject* parent = nullptr);

    // Ticks every 60 s from now on.
    void start();
    // One minute's work (what the timers do when they fire).
    void on_minute();

    // The inbox alert as the start-up set it for the user's post: off when
    // the user has no single post; alarm_time below 2 sets the interval.
    // Once set up, every minute reads the post again before its check, so
    // a post made, or its alert interval and urgent-only tick changed,
    // after the login takes effect at once.
    void configure_inbox_alert(connection& conn);
    bool inbox_alert_enabled() const { return inbox_enabled_; }
    int inbox_interval_minutes() const { return inbox_interval_; }

    void check_new_letters();
    void backup_prompt();
    void keyboard_warning();

    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    std::function<void(const QString&)> show_automation_notice;
    std::function<bool()> grid_tool_open;       // search or filter form visible
    std::function<bool()> backup_right;         // menu_amkan_backup enabled
    std::function<void()> open_backup_form;
    std::function<void(const QString&)> show_big_message;

    // A click on the inbox alert: the personal cartable `payam` opens through
    // `open` only when the user has exactly one active post in the company
    // (a user without one gets nothing). A database error is reported and
    // opens nothing.
    static void open_cartable_for_post(const login_state& state, const std::function<void(const QString&)>& open);
    static QString cartable_form() { return QStringLiteral("payam"); }

    static QString inbox_notice_text();
    static QString keyboard_warning_text();

private:
    bool connected() const;
    void follow_post_settings();
    login_state& state_;
    QTimer* timer_ = nullptr;
    bool inbox_enabled_ = true;
    int inbox_interval_ = 1;
    int inbox_minutes_ = 0;
    bool configured_ = false;
    std::optional<short> post_minutes_seen_;   // the post's minutes read last
    QString post_seen_for_;                    // for this company and user
};

} // namespace kavon
