#pragma once
// Long work that a person starts (an import, a backup, a copy into another
// year, a run over a year's documents) runs on a thread of its own while
// the window stays responsive: it can be moved and repainted, and after
// about half a second a progress window says what is being done and how
// far it is, with "انصراف" to stop it. Input to the program's other windows
// waits until the work has ended, as under a modal question. Work that ends
// sooner shows nothing, so quick actions look as they always did.
//
// A stop is heard by the work at its next check (work_progress::check_stop)
// and cancels the statement it runs; the work then unwinds, its
// transaction rolls back and the files it wrote so far are removed, and the
// person is told that nothing was changed. Whatever else the work throws
// reaches the caller unchanged, on the caller's thread, after the work has
// ended: the operation's own messages stay its own.
#include <QString>
#include <exception>
#include <functional>
#include <optional>

#include "database/connection.h"
#include "database/work_progress.h"

class QWidget;

namespace kavon::kit {

namespace long_task_texts {
inline const QString stop = QStringLiteral("انصراف");
inline const QString stopping = QStringLiteral(" در حال توقف عمليات ....  ");
inline const QString stopped = QStringLiteral(" عمليات متوقف شد .... هيچ تغييري ايجاد نشد ");
// A stop after steps that stay (work_progress::kept): what they did, and
// that nothing else was changed.
QString stopped_keeping(const QStringList& kept);
// "1,200 از 200,000"
QString count(qint64 done, qint64 units);
} // namespace long_task_texts

// The progress window on the screen now, if any (for tests and the
// benchmarks that press its stop as a person would).
QWidget* shown_long_task_window();

struct long_task_options {
    // How long the work runs before the progress window shows (ms): long
    // enough that quick actions show nothing, short enough that on a busy
    // station the window is up well within half a second.
    int show_after_ms = 350;
    // Whether the person is told of a stop (a caller that says it itself
    // turns it off).
    bool tell_stopped = true;
    // Whether a stop also cuts the statement the work runs on its
    // connection. Work that stops at safe points of its own and then still
    // writes (what was done so far, its log row) turns it off.
    bool cut_statements = true;
    // Said once the work has ended on its own (what it reports: a list of
    // what failed), over the progress window while that still stands, so
    // that it comes up in front of it; `over` is that window, or the
    // caller's where none was shown. Not called after a stop or a throw.
    std::function<void(QWidget* over)> at_end;
};

// Runs `work` on its own thread and waits for it on the caller's thread,
// the events of the program running meanwhile. True when the work ended;
// false when it was stopped. What the work threw is thrown here.
bool run_long_task(QWidget* parent, const QString& caption, const std::function<void(work_progress&)>& work,
                   const long_task_options& options = {});

// The same with a connection of the work's own to `params`, opened and
// closed on the work's thread; a stop cancels its running statement.
bool run_long_task_on(QWidget* parent, const QString& caption, const connection_params& params,
                      const std::function<void(connection&, work_progress&)>& work,
                      const long_task_options& options = {});

// The work's result, nullopt when it was stopped.
template <typename Result>
std::optional<Result> run_long(QWidget* parent, const QString& caption,
                               const std::function<Result(work_progress&)>& work, const long_task_options& options = {})
{
    std::optional<Result> out;
    if (!run_long_task(parent, caption, [&](work_progress& progress) { out = work(progress); }, options))
        return std::nullopt;
    return out;
}

template <typename Result>
std::optional<Result> run_long_on(QWidget* parent, const QString& caption, const connection_params& params,
                                  const std::function<Result(connection&, work_progress&)>& work,
                                  const long_task_options& options = {})
{
    std::optional<Result> out;
    if (!run_long_task_on(
            parent, caption, params, [&](connection& conn, work_progress& progress) { out = work(conn, progress); },
            options))
        return std::nullopt;
    return out;
}

} // namespace kavon::kit
