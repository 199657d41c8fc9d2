#include "kit/work/long_task.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <atomic>
#include <memory>

#include "services/freed_memory.h"
#include "services/ui/messages.h"

namespace kavon::kit {

QString long_task_texts::stopped_keeping(const QStringList& kept)
{
    return QStringLiteral(" عمليات متوقف شد .... ") + kept.join(QStringLiteral(" ، "))
         + QStringLiteral(" .... تغيير ديگري ايجاد نشد ");
}

QString long_task_texts::count(qint64 done, qint64 units)
{
    const QLocale numbers(QLocale::English);
    if (units <= 0)
        return done > 0 ? numbers.toString(done) : QString();
    return numbers.toString(std::min(done, units)) + QStringLiteral(" از ") + numbers.toString(units);
}

namespace {

// What a person sees while the work runs: what it does, the step, a bar and
// a count, and the stop button. Closing it (its box or Esc) stops too.
class progress_window : public QDialog {
public:
    progress_window(QWidget* parent, const QString& caption, work_progress& progress)
        : QDialog(parent ? parent->window() : nullptr, Qt::Dialog | Qt::WindowTitleHint), progress_(progress)
    {
        setObjectName(QStringLiteral("long_task_window"));
        setLayoutDirection(Qt::RightToLeft);
        setWindowTitle(caption);
        auto* lines = new QVBoxLayout(this);
        what_ = new QLabel(caption, this);
        what_->setObjectName(QStringLiteral("long_task_caption"));
        step_ = new QLabel(this);
        step_->setObjectName(QStringLiteral("long_task_step"));
        bar_ = new QProgressBar(this);
        bar_->setObjectName(QStringLiteral("long_task_bar"));
        bar_->setTextVisible(false);
        count_ = new QLabel(this);
        count_->setObjectName(QStringLiteral("long_task_count"));
        stop_ = new QPushButton(long_task_texts::stop, this);
        stop_->setObjectName(QStringLiteral("long_task_stop"));
        lines->addWidget(what_);
        lines->addWidget(step_);
        lines->addWidget(bar_);
        lines->addWidget(count_);
        lines->addWidget(stop_, 0, Qt::AlignLeft);
        setMinimumWidth(420);
        connect(stop_, &QPushButton::clicked, this, [this] { ask_stop(); });
        refresh();
    }

    void refresh()
    {
        const work_progress::snapshot now = progress_.now();
        if (!progress_.stop_asked())
            step_->setText(now.step);
        if (now.units > 0) {
            bar_->setRange(0, 1000);
            bar_->setValue(int(std::min<qint64>(1000, now.done * 1000 / now.units)));
        } else {
            bar_->setRange(0, 0);   // moving: how far is not known
        }
        count_->setText(long_task_texts::count(now.done, now.units));
    }

    void reject() override { ask_stop(); }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        ask_stop();
    }

private:
    void ask_stop()
    {
        if (progress_.stop_asked())
            return;
        progress_.ask_stop();
        stop_->setEnabled(false);
        step_->setText(long_task_texts::stopping);
    }

    work_progress& progress_;
    QLabel* what_ = nullptr;
    QLabel* step_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QLabel* count_ = nullptr;
    QPushButton* stop_ = nullptr;
};

// While the work runs, input reaches only the progress window; a window
// asked to close stays open. Painting, moving and timers go on.
class input_hold : public QObject {
public:
    explicit input_hold(QPointer<QWidget>& window) : window_(window) { qApp->installEventFilter(this); }
    ~input_hold() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::Close:
            return !inside_window(target);
        default:
            return false;
        }
    }

private:
    bool inside_window(QObject* target) const
    {
        if (!window_)
            return false;
        // Input from the window system reaches the window's handle before
        // its widgets: the progress window's own is let through.
        if (auto* handle = qobject_cast<QWindow*>(target))
            return handle == window_->windowHandle();
        for (QObject* o = target; o; o = o->parent())
            if (o == window_.data())
                return true;
        return false;
    }
    QPointer<QWidget>& window_;
};

} // namespace

QWidget* shown_long_task_window()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("long_task_window") && w->isVisible())
            return w;
    return nullptr;
}

bool run_long_task(QWidget* parent, const QString& caption, const std::function<void(work_progress&)>& work,
                   const long_task_options& options)
{
    work_progress progress;
    std::exception_ptr thrown;
    bool stopped = false;
    // Set once the work has ended and its thread hands the freed memory
    // back (see below).
    std::atomic<bool> handing_back{false};
    QEventLoop loop;
    // A thread of Qt's own, so that a device the work takes over (a serial
    // line) has its notifiers there.
    const std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            work(progress);
        } catch (const work_stopped&) {
            stopped = true;
        } catch (...) {
            // A stop that cancelled the running statement fails it: that
            // too is the stop, not a fault.
            if (progress.stop_asked())
                stopped = true;
            else
                thrown = std::current_exception();
        }
        // What the work held while it ran (a year's rows read at once) goes
        // back to the system rather than staying with the station. Handing
        // back a million freed rows takes a good part of a second: it is
        // done here, while the window still answers. The hand-back goes
        // over every thread's heap, the interface thread's too, which it
        // holds while it returns what that one freed (after the interface
        // thread itself went over many rows, half a second): first the
        // interface thread paints what it still has to, then the window is
        // neither shown nor refreshed until the work has ended, since
        // painting would wait on that heap. Nothing of the work changes
        // then.
        const auto settled = std::make_shared<QSemaphore>();
        QMetaObject::invokeMethod(
            &loop,
            [&handing_back, settled] {
                handing_back.store(true);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
                settled->release();
            },
            Qt::QueuedConnection);
        settled->tryAcquire(1, 1000);
        return_freed_memory();
        QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    }));
    worker->start();

    const bool windows = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    QPointer<QWidget> shown;
    std::unique_ptr<input_hold> hold;
    QTimer show_timer;
    QTimer refresh_timer;
    if (windows) {
        hold = std::make_unique<input_hold>(shown);
        show_timer.setSingleShot(true);
        // Not a coarse timer, which may come a twentieth of its time late.
        show_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&show_timer, &QTimer::timeout, &loop, [&] {
            if (handing_back.load())
                return;
            auto* window = new progress_window(parent, caption, progress);
            window->setAttribute(Qt::WA_DeleteOnClose, false);
            shown = window;
            window->show();
            window->raise();
            refresh_timer.start(100);
        });
        QObject::connect(&refresh_timer, &QTimer::timeout, &loop, [&] {
            if (handing_back.load())
                return;
            if (auto* window = static_cast<progress_window*>(shown.data()))
                window->refresh();
        });
        show_timer.start(std::max(0, options.show_after_ms));
    }
    loop.exec();
    worker->wait();
    show_timer.stop();
    refresh_timer.stop();
    hold.reset();
    if (!thrown && !stopped && options.at_end) {
        // The work has ended: the window only stands behind what is said.
        QWidget* over = shown ? shown.data() : parent;
        if (shown)
            shown->findChild<QPushButton*>(QStringLiteral("long_task_stop"))->setEnabled(false);
        options.at_end(over);
    }
    delete shown.data();

    if (thrown)
        std::rethrow_exception(thrown);
    if (stopped && options.tell_stopped) {
        const QStringList kept = progress.kept();
        show_message(kept.isEmpty() ? long_task_texts::stopped : long_task_texts::stopped_keeping(kept));
    }
    return !stopped;
}

bool run_long_task_on(QWidget* parent, const QString& caption, const connection_params& params,
                      const std::function<void(connection&, work_progress&)>& work,
                      const long_task_options& options)
{
    return run_long_task(
        parent, caption,
        [&](work_progress& progress) {
            const std::unique_ptr<connection> conn = connection::open(params);
            if (options.cut_statements)
                progress.cancel_with(conn->canceller());
            work(*conn, progress);
            progress.forget_cancels();
        },
        options);
}

} // namespace kavon::kit
