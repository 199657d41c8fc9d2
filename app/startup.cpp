/*
 * Carries the program from its start to the end of a login session: the Persian texts and window
 * icon, the state the login form starts from, the steps once a user is in, and the logout row.
 * prepare_before_login() wipes the login state before filling it, so it has to run before the
 * login writes there. run_after_login() then completes the same state from the year database and
 * reaches the windows through callbacks, so this code knows no window class. A step that meets a
 * database error inside reported() does not hold up the next one.
 */
#include "app/startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QIconEngine>
#include <QLibraryInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QTranslator>
#include <QWidget>

#include "access/right_keys.h"
#include "access/user_repository.h"
#include "access/user_rights.h"
#include "app/login/login_service.h"
#include "database/connection.h"
#include "database/backup/year_backup.h"
#include "database/data_root.h"
#include "database/db_error.h"
#include "services/login_state.h"
#include "services/ui/look.h"

namespace kavon {

bool install_qt_translation()
{
    // Set only at the very end, so a call that returned false is followed by a fresh search for
    // Qt's file, while a call after a success returns at once.
    static QTranslator* installed = nullptr;
    if (installed)
        return true;
    // What Qt's own translation lacks comes from ours, looked up first.
    static QTranslator* own = nullptr;
    // Remembered apart from `installed`: a retry after a missing Qt file finds this translator
    // already made and does not load it twice.
    if (!own) {
        own = new QTranslator(QCoreApplication::instance());
        if (own->load(QStringLiteral(":/kavon/translations/kavon_qt_fa.qm")))
            QCoreApplication::installTranslator(own);
    }
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_fa"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // The application is its parent and would keep it until exit, so each failed retry would
        // leave one more unused translator behind.
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    // Installed last is asked first: ours again, over Qt's.
    QCoreApplication::removeTranslator(own);
    QCoreApplication::installTranslator(own);
    installed = translator;
    return true;
}

namespace {

// Watches a window for its first paint, then hands `then` to the event
// loop and goes.
class first_paint : public QObject {
public:
    // The window is the parent: if it is destroyed before its first paint, the watcher goes with
    // it and the callback never runs.
    first_paint(QWidget& window, std::function<void()> then) : QObject(&window), then_(std::move(then))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !posted_) {
            posted_ = true;
            // One paint is enough. The filter goes at once, and posted_ guards against a second
            // paint queueing the callback again.
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // The callback is moved to the stack before it runs. Should it destroy the
                    // window, this child object and its then_ die too, but the function being
                    // executed stays alive.
                    const std::function<void()> then = std::move(then_);
                    deleteLater();
                    then();
                },
                Qt::QueuedConnection);
        }
        // False lets the paint go on to the window. The queued call runs only after control is
        // back in the event loop, when this paint has been handled.
        return false;
    }

private:
    std::function<void()> then_;
    bool posted_ = false;
};

} // namespace

void after_first_paint(QWidget& window, std::function<void()> then) { new first_paint(window, std::move(then)); }

namespace {

// The icon at one side, in pixels.
QPixmap program_icon_picture(int side)
{
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, side);
    fill.setColorAt(0, QColor(236, 242, 228));
    fill.setColorAt(1, QColor(196, 214, 186));
    p.setBrush(fill);
    // The frame grows with the icon: at side 16 the pen is 1 pixel wide, at 64 it is 4. The
    // half-pixel inset of the rectangle below puts the 1-pixel line of the smallest icon exactly
    // on the outer row of pixels.
    p.setPen(QPen(QColor(120, 150, 110), side / 16.0));
    p.drawRoundedRect(QRectF(0.5, 0.5, side - 1, side - 1), side / 5.0, side / 5.0);
    p.setPen(QColor(40, 80, 60));
    p.setFont(persian_font(side * 0.45, true));
    p.drawText(QRect(0, 0, side, side), Qt::AlignCenter, QStringLiteral("ک"));
    // The painter has to let go of the pixmap before it is handed out, since the painter would
    // otherwise still be active on it at the return.
    p.end();
    return picture;
}

// The icon's three sides, drawn when first asked for (a window manager asks
// when it shows a window's frame): the start does not wait for its font.
class program_icon_engine : public QIconEngine {
public:
    // The copy starts without pictures and draws its own when asked. Nothing is lost, as the
    // pictures depend on the side alone.
    QIconEngine* clone() const override { return new program_icon_engine; }
    QString key() const override { return QStringLiteral("kavon_program_icon"); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        // Answered from constants and not through drawn(), so asking for the sizes does not draw
        // the letter or load its font. The sides must match those drawn().
        return {QSize(16, 16), QSize(32, 32), QSize(64, 64)};
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return drawn().actualSize(size, mode, state);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return drawn().pixmap(size, mode, state);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return drawn().pixmap(size, scale, mode, state);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        drawn().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

private:
    const QIcon& drawn()
    {
        // Adding the first picture ends the null state, so the three are drawn once per engine.
        // The inner icon then does the choosing and scaling for sizes in between, such as 24.
        if (drawn_.isNull())
            for (const int side : {16, 32, 64})
                drawn_.addPixmap(program_icon_picture(side));
        return drawn_;
    }

    QIcon drawn_;
};

} // namespace

// The icon takes ownership of the engine and deletes it with its last copy.
QIcon program_icon() { return QIcon(new program_icon_engine); }

QStringList program_folders()
{
    return {QStringLiteral("layout_report"), QStringLiteral("layout_print"), QStringLiteral("backup_place"),
            QStringLiteral("export_place"), QStringLiteral("automation")};
}

void make_program_folders()
{
    const QDir root(data_root::path());
    for (const QString& folder : program_folders())
        if (!root.exists(folder))
            root.mkpath(folder);
}

void prepare_before_login(login_state& state)
{
    // The whole state is replaced, so nothing of an earlier login survives. Anything set above
    // this line would be lost.
    state = login_state();
    state.show_print_time = true;
    // For the three markers it is the file's presence in the data root that counts; their contents
    // are not read here.
    state.single_company_mode = QFile::exists(data_root::file(QStringLiteral("password.txt")));
    state.cinema_marker = QFile::exists(data_root::file(QStringLiteral("cinema.txt")));
    state.velmora_marker = QFile::exists(data_root::file(QStringLiteral("velmora.txt")));
    state.edition_code = QStringLiteral("KAVON");
    make_program_folders();
    fill_right_keys(state);
}

QStringList occasional_reminders(const login_state& state, const std::function<int()>& draw,
                                 const std::function<QString()>& encryption)
{
    QStringList out;
    // Drawn once per call: of the integers 0 to 9 only 1 goes on, which makes the one in ten. On
    // the other nine the encryption report is not even asked for.
    if (draw() != 1)
        return out;
    if (state.zoom_percent == 0)
        out << QStringLiteral(" شما از ضريب بزرگنمايي استفاده نکرده ايد بخشي از امکانات سيستم با ضريب بزرگنمايي به نرم افزار اضافه ميگردد حتما به فرم تعريف کاربر رفته ضريب 12 و يا 25 را متناسب با رزولوشن مونيتور خود انتخاب نماييد و در صورت نياز به راهنمايي با شرکت تيروان تماس بگيريد ");
    // The argument may be left out, and calling an empty std::function would throw.
    if (encryption)
        if (const QString report = encryption(); !report.isEmpty())
            out << report;
    return out;
}

void read_after_login(connection& conn, login_state& state)
{
    // Filled before the query, so a database error while reading the backup hour leaves the month
    // lengths in place.
    state.fill_month_lengths();
    state.backup_hour = backup_hour(conn);
}

bool dashboard_due(connection& conn, const login_state& state)
{
    // Once per login: the user repository stays the only reader of users.
    user_repository users(conn);
    const auto user = users.load(state.current_user_serial);
    // A user that cannot be found is not due. A stored 0 means not yet seen, and
    // mark_dashboard_seen() turns it into 1.
    return user && user->settings.dashbord == 0;
}

void mark_dashboard_seen(connection& conn, const login_state& state)
{
    user_repository(conn).set_dashbord(state.current_user_serial, 1);
}

namespace {

template <typename Step>
void reported(Step&& step)
{
    // Only db_error stops here; any other exception passes through to the caller.
    try {
        step();
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

} // namespace

void run_after_login(connection& conn, login_state& state, const after_login_steps& steps)
{
    reported([&] { read_after_login(conn, state); });
    if (steps.show_window)
        steps.show_window();
    if (steps.set_up_inbox_alert)
        reported([&] { steps.set_up_inbox_alert(conn); });
    // The flag is only spent when the dashboard was shown: the screen exists,
    // the user holds its right and it opened.
    if (steps.dashboard_exists && steps.dashboard_exists() && current_rights().flags().right_dashbord)
        reported([&] {
            // Reading the flag is a query too, so it stands inside reported() together with the
            // write that may follow.
            if (!dashboard_due(conn, state))
                return;
            // The order matters: a dashboard that did not open returns false, the flag stays 0 and
            // the next login tries again.
            if (steps.open_dashboard && steps.open_dashboard())
                mark_dashboard_seen(conn, state);
        });
}

QString exit_question()
{
    return QStringLiteral("قيل از خروج کامل از کليه برنامه ها ، حتما backup بگيريد") + QStringLiteral("\n\n")
        + QStringLiteral(" آيا مطمئن هستيد ..... ادامه ");
}

void write_logout(connection& conn, const login_state& state)
{
    write_system_log(conn, state, QStringLiteral("خروج"), QStringLiteral(" خروچ از سيستم کاونخانه و پيگيري مكاتبات "),
                     QString());
}

} // namespace kavon
