// Long work beside a live window: the export of many letters with their
// lines and their import into another company (at 200,000 letters and at
// the full size), the backup of a year holding many letters and the
// base-data copy of many centres into another year,
// each run as a
// person starts it (through the long-work piece, offscreen), with a timer on
// the interface thread measuring how long its event loop stays busy at a
// time. Each operation is timed three ways:
//   - as it ran before, on the interface thread (the reference time);
//     the reference and the whole run through the piece take turns, three
//     rounds each, the one or the other first, and the median of the
//     rounds' ratios is the figure;
//   - through the long-work piece to its end: the longest stall of the
//     event loop (goal < 100 ms), when the progress window showed (goal
//     < 500 ms) and the whole time (goal <= 1.1x the reference);
//   - stopped by its button as soon as the progress window shows: how long
//     the stop took to be honoured (goal < 1 s), and the year (or the
//     backup folder) left as it was.
//
//   QT_QPA_PLATFORM=offscreen bench_long_work [letters=1000000] [centres=1000000]
// KAVON_BENCH_RUNS sets the rounds of each (3 when unset);
// KAVON_BENCH_FULL_ONLY=1 leaves out the exchange at 200,000 letters of a
// larger run.
// KAVON_BENCH_ONLY=import,backup (any of hand-back, export, import, backup,
// copy)
// measures those alone; the import's files are then written by one export
// that is not measured.
// KAVON_TEST_ENGINE=pg (with KAVON_TEST_PG) measures PostgreSQL.
// Each clearing of the rows a round wrote is followed by the vacuum and the
// measurement of the cleared tables, so that no round finds the dead rows
// of the one before or the server's own upkeep of them under way.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QVBoxLayout>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "bench/bench_figures.h"
#include "bench/exchange_fill.h"
#include "bench/stall_meter.h"
#include "database/backup/year_backup.h"
#include "database/connection.h"
#include "database/copy/base_copy.h"
#include "database/dialect_extra_maintenance.h"
#include "database/schema_builder.h"
#include "kit/work/long_task.h"
#include "secretariat/exchange/letter_exchange.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/test_database.h"

using namespace kavon;
using kavon::bench::stall_meter;

namespace {


// Whether the operation `what` is to be measured (KAVON_BENCH_ONLY).
bool measured(const char* what)
{
    const QByteArray only = qgetenv("KAVON_BENCH_ONLY");
    return only.isEmpty() || only.split(',').contains(QByteArray(what));
}

struct watched_run {
    double total_ms = 0;
    double stall_ms = 0;
    double stall_at_ms = 0;  // when the longest stall ended
    double shown_ms = -1;    // the progress window first seen; -1: never
    double stop_ms = -1;     // from the press of the stop to the end
    bool ended = false;      // the work ended (false: it was stopped)
};

// Runs `work` through the long-work piece with the stall meter running;
// with `stop`, presses the window's stop button as soon as it shows.
watched_run watch(const connection_params& params, bool stop,
                  const std::function<void(connection&, work_progress&)>& work)
{
    watched_run out;
    stall_meter meter;
    QElapsedTimer clock;
    QElapsedTimer since_stop;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        QWidget* w = kit::shown_long_task_window();
        if (!w)
            return;
        if (out.shown_ms < 0)
            out.shown_ms = double(clock.nsecsElapsed()) / 1e6;
        // Its work done, the probe stops: looking for the window allocates,
        // which a person watching does not.
        if (stop && !since_stop.isValid()) {
            since_stop.start();
            w->findChild<QPushButton*>(QStringLiteral("long_task_stop"))->click();
        }
        probe.stop();
    });
    test::dialogue_recorder said;
    said.start();
    probe.start(1);
    meter.start();
    clock.start();
    out.ended = kit::run_long_task_on(nullptr, QStringLiteral("آزمايش"), params, work);
    out.total_ms = double(clock.nsecsElapsed()) / 1e6;
    meter.stop();
    probe.stop();
    out.stall_ms = meter.longest_ms();
    out.stall_at_ms = meter.longest_at_ms();
    if (since_stop.isValid())
        out.stop_ms = double(since_stop.nsecsElapsed()) / 1e6;
    return out;
}

// Times `work` alone (ms).
template <typename Work>
double timed(Work&& work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

// Rounds of the reference (which times itself) and of the watched run.
// The two take turns in an order that alternates from round to round
// (reference first, then the watched run first, ...), so that neither
// always finds the caches as the other left them. Each
// round's two times are taken close together, under the same load of the
// machine: the figure is the median of the rounds' ratios, printed beside
// the median times of both. The watched run reported is the one of the
// median time, with the worst stall and the latest window of them all.
struct rounds_outcome {
    double reference_ms = 0;
    watched_run whole;
    double ratio = 0;
};

template <typename Reference, typename Watched>
rounds_outcome rounds(const char* what, Reference&& reference, Watched&& watched)
{
    std::vector<double> times, ratios;
    std::vector<watched_run> runs;
    const int count = qEnvironmentVariableIsSet("KAVON_BENCH_RUNS")
                          ? std::max(1, qEnvironmentVariableIntValue("KAVON_BENCH_RUNS"))
                          : 3;
    for (int i = 0; i < count; ++i) {
        double t = 0;
        watched_run w;
        if (i % 2 == 0) {
            t = reference();
            w = watched();
        } else {
            w = watched();
            t = reference();
        }
        times.push_back(t);
        runs.push_back(w);
        ratios.push_back(w.total_ms / t);
    }
    QByteArray each;
    for (int i = 0; i < count; ++i)
        each += QByteArray::number(times[size_t(i)], 'f', 0) + "/" + QByteArray::number(runs[size_t(i)].total_ms, 'f', 0)
                + (i + 1 < count ? " " : "");
    std::printf("%s rounds (reference/through the piece, ms): %s\n", what, each.constData());
    QByteArray stalls;
    for (const watched_run& r : runs)
        stalls += " " + QByteArray::number(r.stall_ms, 'f', 1) + " ms at " + QByteArray::number(r.stall_at_ms, 'f', 0)
                  + " ms, window at " + QByteArray::number(r.shown_ms, 'f', 1) + " ms;";
    std::printf("%s rounds' longest stalls:%s\n", what, stalls.constData());
    std::sort(times.begin(), times.end());
    std::sort(ratios.begin(), ratios.end());
    std::sort(runs.begin(), runs.end(), [](const watched_run& a, const watched_run& b) { return a.total_ms < b.total_ms; });
    watched_run middle = runs[runs.size() / 2];
    for (const watched_run& r : runs) {
        middle.stall_ms = std::max(middle.stall_ms, r.stall_ms);
        middle.shown_ms = std::max(middle.shown_ms, r.shown_ms);
        middle.ended = middle.ended && r.ended;
    }
    return {times[times.size() / 2], middle, ratios[ratios.size() / 2]};
}

void figure(const char* name, double value, const char* unit, const char* op, double goal, bool met)
{
    std::printf("%s: %.1f %s, goal %s %.1f: %s\n", name, value, unit, op, goal, met ? "met" : "missed");
}

void figures(const char* what, const rounds_outcome& timed_rounds, const watched_run& stopped, bool sound_whole,
             bool sound_stopped)
{
    const double reference_ms = timed_rounds.reference_ms;
    const watched_run& whole = timed_rounds.whole;
    std::printf("%s: reference %.1f ms, through the long-work piece %.1f ms, stopped after %.1f ms "
                "(its longest stall %.1f ms at %.0f ms, window at %.1f ms)\n",
                what, reference_ms, whole.total_ms, stopped.total_ms, stopped.stall_ms, stopped.stall_at_ms,
                stopped.shown_ms);
    const QByteArray stall = QByteArray(what) + " longest stall of the event loop";
    figure(stall.constData(), std::max(whole.stall_ms, stopped.stall_ms), "ms", "<", 100,
           std::max(whole.stall_ms, stopped.stall_ms) < 100);
    const QByteArray shown = QByteArray(what) + " progress window shown";
    figure(shown.constData(), whole.shown_ms, "ms", "<", 500, whole.shown_ms >= 0 && whole.shown_ms < 500);
    const QByteArray stop = QByteArray(what) + " stop honoured";
    figure(stop.constData(), stopped.stop_ms, "ms", "<", 1000,
           !stopped.ended && stopped.stop_ms >= 0 && stopped.stop_ms < 1000 && sound_stopped);
    const QByteArray ratio = QByteArray(what) + " time against the reference";
    const double r = timed_rounds.ratio;
    std::printf("%s: %.2f x, goal <= 1.1: %s\n", ratio.constData(), r, r <= 1.1 && whole.ended && sound_whole ? "met" : "missed");
}

// A filled year goes as soon as it is measured: a million letters take
// gigabytes. (A server's years go when the program ends.)
void forget_year(std::unique_ptr<connection>& conn, const connection_params& params)
{
    conn.reset();
    if (params.engine == engine_kind::sqlite)
        for (const char* tail : {"", "-wal", "-shm"})
            QFile::remove(params.database + QLatin1String(tail));
}

// The export of a year of `letters` letters with their lines, and their
// import into another company.
void exchange_figures(int letters, const companies::log_actor& actor)
{
    const QByteArray size = QLocale(QLocale::English).toString(letters).toLatin1();
    const QByteArray export_name = "letter export of " + size + " letters";
    const QByteArray import_name = "letter import of " + size + " letters";
    const connection_params params = test::fresh_database_params();
    auto conn = connection::open(params);
    test::create_tables(*conn, {"kavon_sanad", "kavon_arja", "kavon_copy", "kavon_arja_int", "kavon_copy_int",
                                "kavon_carbar_control", "file_person", "center", "projeh", "gharar_sanad"});
    bench::fill_exchanged_letters(*conn, letters);
    // The planner's statistics of the filled year, as after any bulk work.
    conn->sql().refresh_statistics(*conn);
    store::login who;
    who.conn = conn.get();
    who.company = 1;
    who.actor = actor;
    const auto on = [](store::login w, connection& c) {
        w.conn = &c;
        return w;
    };
    namespace ex = secretariat::exchange;
    ex::export_choice all;
    all.from = all.to = QStringLiteral("    /  /  ");
    QTemporaryDir dir;
    const QString sent = dir.filePath(QStringLiteral("sent")), spare = dir.filePath(QStringLiteral("spare"));
    QDir().mkpath(sent);
    QDir().mkpath(spare);
    // The five files' sizes: lines of one letter may come in another
    // order from one export to the next, their bytes the same.
    const auto file_bytes = [](const QString& folder) {
        QList<qint64> out;
        for (const QString& f : ex::file_names)
            out << QFileInfo(QDir(folder).filePath(f)).size();
        return out;
    };
    bool sound_whole = true;
    if (!measured("export")) {
        if (measured("import"))
            sound_whole = ex::export_letters(who, all, sent).letters == letters;
    } else {
        const rounds_outcome export_rounds = rounds(export_name.constData(),
            [&] { return timed([&] { sound_whole = ex::export_letters(who, all, sent).letters == letters && sound_whole; }); },
            [&] {
                ex::export_result r;
                const watched_run run = watch(params, false, [&](connection& c, work_progress& p) {
                    r = ex::export_letters(on(who, c), all, spare, p);
                });
                sound_whole = r.done && r.letters == letters && sound_whole;
                return run;
            });
        sound_whole = sound_whole && file_bytes(sent) == file_bytes(spare);
        const QList<qint64> before_stop = file_bytes(spare);
        const watched_run export_stopped = watch(params, true, [&](connection& c, work_progress& p) {
            ex::export_letters(on(who, c), all, spare, p);
        });
        figures(export_name.constData(), export_rounds, export_stopped, sound_whole,
                file_bytes(spare) == before_stop);
    }
    if (!measured("import")) {
        forget_year(conn, params);
        return;
    }

    store::login into = who;
    into.company = 2;
    into.actor.company = 2;
    const auto imported = [&] {
        return conn->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE company = 2")).toLongLong();
    };
    const auto clear_imported = [&] {
        for (const QString& t : ex::file_tables)
            conn->exec(QStringLiteral("DELETE FROM %1 WHERE company = 2").arg(t));
        settle_deleted_rows(*conn, ex::file_tables);
    };
    if (measured("export"))
        sound_whole = true;
    const rounds_outcome import_rounds = rounds(import_name.constData(),
        [&] {
            clear_imported();
            return timed([&] { sound_whole = ex::import_letters(into, sent).done && imported() == letters && sound_whole; });
        },
        [&] {
            clear_imported();
            ex::import_result r;
            const watched_run run = watch(params, false, [&](connection& c, work_progress& p) {
                r = ex::import_letters(on(into, c), sent, p);
            });
            sound_whole = r.done && imported() == letters && sound_whole;
            return run;
        });
    clear_imported();
    const watched_run import_stopped = watch(params, true, [&](connection& c, work_progress& p) {
        ex::import_letters(on(into, c), sent, p);
    });
    figures(import_name.constData(), import_rounds, import_stopped, sound_whole, imported() == 0);
    forget_year(conn, params);
}

// The offscreen platform's notes that it lacks a window manager's calls
// (each progress window shown writes two) are left out of the output: on a
// disk the measured work keeps busy, writing them made the interface thread
// wait, which showing a window under a window system never does.
QtMessageHandler earlier_handler = nullptr;

void without_platform_notes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (earlier_handler)
        earlier_handler(type, context, message);
}

// The end of long work after the interface thread went over many rows of
// its own (a year's list, say) and let them go: the work's thread hands the
// freed memory back while the window is up, the interface thread's too.
void hand_back_figures(int rows)
{
    const connection_params params = test::fresh_database_params();
    // The interface thread's rows in blocks of a row's size; one in 64 stays,
    // so that the freed ones lie between those kept.
    std::vector<std::unique_ptr<char[]>> kept;
    {
        std::vector<std::unique_ptr<char[]>> all(static_cast<size_t>(rows));
        for (int i = 0; i < rows; ++i) {
            all[size_t(i)].reset(new char[size_t(150 + i % 200)]);
            std::memset(all[size_t(i)].get(), 1, 150);
        }
        for (int i = 0; i < rows; i += 64)
            kept.push_back(std::move(all[size_t(i)]));
    }
    // The work: a quarter of a second, so that the memory goes back about
    // when a longer work's window would show.
    const watched_run run = watch(params, false, [](connection&, work_progress& p) {
        p.begin_step(QStringLiteral("آزمايش"), 5);
        for (int step = 0; step < 5; ++step) {
            QThread::msleep(50);
            p.advance();
            p.check_stop();
        }
    });
    std::printf("hand-back after the interface thread's %d freed rows: %.1f ms (its longest stall %.1f ms at "
                "%.0f ms, window at %.1f ms)\n",
                rows, run.total_ms, run.stall_ms, run.stall_at_ms, run.shown_ms);
    figure("hand-back after the interface thread's freed rows longest stall of the event loop", run.stall_ms, "ms",
           "<", 100, run.ended && run.stall_ms < 100);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Each figure shows as it is taken, also when the output goes to a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    earlier_handler = qInstallMessageHandler(without_platform_notes);
    // The program's window is up when a person starts long work, its
    // Persian texts and buttons drawn: the first progress window is not the
    // first window the process shows.
    QWidget program;
    program.setLayoutDirection(Qt::RightToLeft);
    auto* lines = new QVBoxLayout(&program);
    lines->addWidget(new QLabel(QStringLiteral("ورود اطلاعات نامه ها"), &program));
    lines->addWidget(new QPushButton(QStringLiteral("انصراف"), &program));
    lines->addWidget(new QProgressBar(&program));
    program.show();
    QCoreApplication::processEvents();
    const int letters = argc > 1 ? QByteArray(argv[1]).toInt() : 1000000;
    const int centres = argc > 2 ? QByteArray(argv[2]).toInt() : 1000000;
    const bool sqlite = test::engine_under_test() == engine_kind::sqlite;
    std::printf("%s: %d letters, %d centres\n", sqlite ? "sqlite" : "pg", letters, centres);
    const companies::log_actor actor{1, QStringLiteral("bench"), 1};

    if (measured("hand-back"))
        hand_back_figures(2000000);

    // The letters' export and import at 200,000 letters and at the full
    // size.
    if (measured("export") || measured("import")) {
        if (letters > 200000 && qEnvironmentVariableIntValue("KAVON_BENCH_FULL_ONLY") == 0)
            exchange_figures(200000, actor);
        exchange_figures(letters, actor);
    }

    // The backup of a year of letters.
    if (measured("backup")) {
        const connection_params params = test::fresh_database_params();
        auto conn = connection::open(params);
        create_year_tables(*conn);
        bench::fill_year_letters(*conn, letters);
        QTemporaryDir dir;
        const backup_request request{dir.path(), QStringLiteral("year"), 0, !sqlite};
        const auto empty_folder = [&] {
            QDir(dir.path()).removeRecursively();
            QDir().mkpath(dir.path());
        };
        bool sound_whole = true;
        const rounds_outcome timed_rounds = rounds("backup",
            [&] {
                empty_folder();
                return timed([&] { sound_whole = back_up_year(*conn, request, actor).ok && sound_whole; });
            },
            [&] {
                empty_folder();
                backup_outcome kept;
                const watched_run run = watch(params, false, [&](connection& c, work_progress& p) {
                    kept = back_up_year(c, request, actor, p);
                });
                sound_whole = kept.ok && kept.files.size() == 1 && QFileInfo::exists(kept.files.value(0)) && sound_whole;
                return run;
            });
        empty_folder();
        const watched_run stopped = watch(params, true, [&](connection& c, work_progress& p) {
            back_up_year(c, request, actor, p);
        });
        // Nothing is left of a stopped backup: no part, no file.
        const bool sound_stopped = QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty();
        figures("backup", timed_rounds, stopped, sound_whole, sound_stopped);
        forget_year(conn, params);
    }

    // The base-data copy of centres into another year.
    if (measured("copy")) {
        const connection_params sp = test::fresh_database_params(), tp = test::fresh_database_params();
        auto source = connection::open(sp);
        auto target = connection::open(tp);
        for (connection* c : {source.get(), target.get()})
            test::create_tables(*c, {QStringLiteral("center")});
        {
            transaction tx(*source);
            source->exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                        "INSERT INTO center (center_code, center_name, center_debit, center_attach, "
                                        "company) SELECT 'c' || (i % 9999), 'مرکز هزينه شماره ' || i, i, 'شرح مرکز', 1 "
                                        "FROM n"),
                         {centres});
            tx.commit();
        }
        copy_request r;
        r.kind = copy_kind::year;
        r.keys = QStringList{QStringLiteral("center")};
        r.source_company = 1;
        r.bring_target_current = false;
        const auto clear_copied = [&] {
            target->exec(QStringLiteral("DELETE FROM center"));
            settle_deleted_rows(*target, {QStringLiteral("center")});
        };
        const auto copied = [&] {
            return target->scalar(QStringLiteral("SELECT COUNT(*) FROM center")).toLongLong();
        };
        bool sound_whole = true;
        const rounds_outcome timed_rounds = rounds("base-data copy",
            [&] {
                clear_copied();
                bool copied_all = false;
                const double ms = timed([&] { copied_all = copy_base_data(*source, *target, r).failed.isEmpty(); });
                sound_whole = copied_all && copied() == centres && sound_whole;
                return ms;
            },
            [&] {
                clear_copied();
                copy_report kept;
                const watched_run run = watch(sp, false, [&](connection& s, work_progress& p) {
                    auto other = connection::open(tp);
                    kept = copy_base_data(s, *other, r, p);
                });
                sound_whole = kept.failed.isEmpty() && copied() == centres && sound_whole;
                return run;
            });
        clear_copied();
        const watched_run stopped = watch(sp, true, [&](connection& s, work_progress& p) {
            auto other = connection::open(tp);
            copy_base_data(s, *other, r, p);
        });
        const bool sound_stopped = copied() == 0;
        figures("base-data copy", timed_rounds, stopped, sound_whole, sound_stopped);
    }
    return 0;
}
