/*
 * Does the main window's work once a minute: each tick rereads the user's post settings, counts
 * towards the inbox check, then looks at the clock for the backup prompt and the noon keyboard
 * warning. The login state is shared by reference and must outlive this object; its connection is
 * tested before each use, as it may be absent or closed. configure_inbox_alert() has to succeed
 * once before the ticks start rereading the post. Database errors during a tick are swallowed, so
 * a failing query costs that minute's step and the timer goes on.
 */
#include "app/timers/main_timers.h"

#include <QSqlQuery>
#include <QTimer>

#include "admin/admin_forms.h"
#include "app/login/login_service.h"
#include "database/connection.h"
#include "documents/posts/user_posts.h"
#include "documents/referral/referral_service.h"
#include "services/login_state.h"

namespace kavon {

main_timers::main_timers(login_state& state, QObject* parent) : QObject(parent), state_(state) {}

void main_timers::start()
{
    // A second start() reuses the timer and only restarts its 60 seconds, so on_minute() is never
    // connected twice.
    if (!timer_) {
        timer_ = new QTimer(this);
        timer_->setInterval(60000);
        connect(timer_, &QTimer::timeout, this, &main_timers::on_minute);
    }
    timer_->start();
}

bool main_timers::connected() const
{
    return state_.shared_connection && state_.shared_connection->is_open();
}

QString main_timers::inbox_notice_text()
{
    return QStringLiteral("\n") + QStringLiteral(" پيغامي از نرم افزار اتوماسيون اداري براي شما ارسال شده است ");
}

QString main_timers::keyboard_warning_text()
{
    const QString gap = QStringLiteral("\n\n");
    return QStringLiteral(" اخطار  اخطار  اخطار ") + gap
        + QStringLiteral(" براي يكپارچه سازي و يكپارچه بودن اطلاعات بايد تمامي ويندوزهايي كه در شبكه نصب شده اند يا داراي فارسي ساز باشند و يا همگي بدون فارسي ساز باشند در صورتي كه اين مسئله رعايت نگردد رفتار نرم افزار بر روي حروف ي و ك غير قابل پيش بيني ميگردد و كليه محاسباتي كه در آن كلمات به هر دليلي با هم مقايسه ميگردند ممكن است صحيح نباشد كه در سيستم حقوق دستمزد اين محاسبه اشتباه بوضوح قابل مشاهده است ")
        + gap
        + QStringLiteral(" اين فرم زماني روي صفحه ظاهر ميگردد كه ناهماهنگي از نظر فارسي ساز روي ويندوزهاي شبكه مشاهد شود ")
        + gap + QStringLiteral(" لطفا قبل از هر كاري براي رفع اين مشكل با شركت تيروان تماس بگيريد ");
}

void main_timers::on_minute()
{
    // Read before the counting below, so a changed post already decides this minute's inbox check.
    follow_post_settings();
    // The inbox timer may run at a longer interval than a minute.
    if (inbox_enabled_ && ++inbox_minutes_ >= inbox_interval_) {
        // Back to zero before the check, so a check that fails waits a full interval like one that
        // succeeded.
        inbox_minutes_ = 0;
        check_new_letters();
    }
    backup_prompt();
    keyboard_warning();
}

void main_timers::open_cartable_for_post(const login_state& state, const std::function<void(const QString&)>& open)
{
    if (!state.shared_connection || !state.shared_connection->is_open() || !open)
        return;
    try {
        const auto posts = documents::active_post_alarm_times(*state.shared_connection, state.current_company,
                                                                state.current_user_name.trimmed());
        // With no post, or with several, there is no single cartable to open, so the click does
        // nothing.
        if (posts.size() != 1)
            return;
    } catch (const db_error& e) {
        report_db_error(e);
        return;
    }
    // Outside the try block: an error raised while the form opens is not taken for a failed
    // reading of the posts.
    open(cartable_form());
}

void main_timers::configure_inbox_alert(connection& conn)
{
    const auto posts = documents::active_post_alarm_times(conn, state_.current_company,
                                                            state_.current_user_name.trimmed());
    // Without exactly one post the alert is off and the interval keeps its last value.
    bool enabled = false;
    int interval = inbox_interval_;
    if (posts.size() == 1) {
        const int alarm_time = posts.front();
        enabled = true;
        interval = 1;
        // For a single post, 0 switches the alert off with the interval at 1, 1 gives on with
        // interval 1, and 5 skips this branch and also stays on with interval 1.
        if (alarm_time < 2) {
            enabled = alarm_time > 0;
            interval = alarm_time > 0 ? alarm_time : 1;
        }
    }
    // The minutes counted go on while nothing changed.
    if (enabled != inbox_enabled_ || interval != inbox_interval_ || !configured_)
        inbox_minutes_ = 0;
    inbox_enabled_ = enabled;
    inbox_interval_ = interval;
    configured_ = true;
}

void main_timers::follow_post_settings()
{
    // Until the alert has been set up there is nothing to follow, and the defaults stay in force.
    if (!connected() || !configured_)
        return;
    try {
        connection& conn = *state_.shared_connection;
        configure_inbox_alert(conn);
        // The interval the login (or a change of company) set stays until
        // the post's own minutes change; a new interval counts from now.
        const short minutes =
            short(documents::first_post_alarm_time(conn, state_.current_company, state_.current_user_name.trimmed()));
        const QString whose = QString::number(state_.current_company) + u'|' + state_.current_user_name.trimmed();
        // Only a change seen for the same company and user counts. Minutes going from 5 to 10 set
        // the interval to 10 and the tick count to 1; a first reading, or the first one after a
        // change of company, is merely remembered below.
        if (post_minutes_seen_ && post_seen_for_ == whose && *post_minutes_seen_ != minutes) {
            state_.alarm_interval_minutes = minutes;
            state_.alarm_tick_count = 1;
        }
        post_minutes_seen_ = minutes;
        post_seen_for_ = whose;
    } catch (const db_error&) {
        // The settings read last stay for this minute.
    }
}

void main_timers::check_new_letters()
{
    // Asked ahead of the connection test, so the tick is taken even in a minute when the database
    // is closed.
    if (!documents::alarm_tick(state_.alarm_tick_count, state_.alarm_interval_minutes))
        return;
    if (!connected())
        return;
    try {
        if (!documents::alarm_waiting(*state_.shared_connection, state_.current_company, state_.current_user_name))
            return;
        // No notice comes up over an open search or filter form. Like the other window callbacks,
        // this one may be unset.
        if (grid_tool_open && grid_tool_open())
            return;
        if (show_automation_notice)
            show_automation_notice(inbox_notice_text());
    } catch (const db_error&) {
        // A failing check only skips this minute's alert.
    }
}

void main_timers::backup_prompt()
{
    if (!connected())
        return;
    const QTime now = clock().time();
    // The hour is kept as text: "14" prompts at 14:00, while an empty or unreadable text gives 0
    // and so midnight.
    const int hour = state_.backup_hour.trimmed().toInt();
    if (now.minute() == 0 && now.hour() == hour && backup_right && backup_right() && open_backup_form)
        open_backup_form();
}

void main_timers::keyboard_warning()
{
    if (!connected())
        return;
    const QTime now = clock().time();
    // Passes during the whole minute from 12:00:00 to 12:00:59, since the ticks do not fall on the
    // full minute.
    if (now.hour() != 12 || now.minute() != 0)
        return;
    try {
        connection& conn = *state_.shared_connection;
        if (!admin::mixed_keyboard_clients(conn, state_.current_company))
            return;
        if (show_big_message)
            show_big_message(keyboard_warning_text());
        // Logged whether or not a message window is attached. A failure here is swallowed after
        // the warning has been shown.
        write_system_log(conn, state_, QStringLiteral("اخطار"),
                         QStringLiteral(" کاونخانه - نا همگن بودن فارسي ساز كلاينتها "), QString());
    } catch (const db_error&) {
    }
}

} // namespace kavon
