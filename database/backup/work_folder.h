#pragma once
#include "database/work_progress.h"
#include <QString>
#include <QStringList>
#include <functional>

class QProcess;

namespace kavon {

// Copies of a whole year database (a backup on its way to its files, a
// backup joined before a restore) and the helper programs' password files
// live only in this process's private work folder:
// <temp>/kavon-work-<uid>/<pid>, owner-only. The first use sweeps the
// folders of processes that are gone (killed, or ended by a power cut) and
// arranges for the process's own folder to be removed at exit.
QString work_folder();

// Removes the folders of processes that are no longer running; returns the
// folders removed. The folder of a running process is never touched.
QStringList sweep_work_folders();

// Removes this process's work folder now (at exit, or when a signal ends
// the process).
void remove_work_folder();

// Helper programs (the server's dump and restore tools) started through
// prepare_helper end with this process: they die with it even when it is
// killed outright, and a stop_helpers() stops those still running. Once a
// signal is ending the process, helper_ended() does not return: the signal
// thread ends the process with its own status.
void prepare_helper(QProcess& process);
void helper_started(qint64 pid);
void helper_ended(qint64 pid);
void stop_helpers();

// For a command-line run: SIGINT, SIGTERM and SIGHUP no longer end the
// process at once; a thread of its own waits for them, stops the helpers,
// runs the undo step set with on_interrupt (a restore drops the database it
// made), removes the work folder and ends the process with 128 + the
// signal. Call it first in main, before any other thread starts.
void end_cleanly_on_signals();
// The undo step of the work under way (empty: none). It runs on the signal
// thread, so it must open what it needs itself.
void on_interrupt(std::function<void()> undo);
// Work that hears a stop (null: none): while it is set, the first signal
// asks it to stop instead of ending the process, so the work unwinds on its
// own thread (its transaction rolled back, its partial files removed) and
// the caller ends as it chooses; a second signal ends the process at once
// as above.
void stop_on_interrupt(work_progress* progress);
// The signal that asked the work to stop (0: none): a tool ends with 128 +
// it, as a process the signal ended.
int stopping_signal();

} // namespace kavon
