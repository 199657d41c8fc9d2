// The cold start of the program to its login window, against the smallest
// Qt dialog (cold_start_dialog) started the same way: both under the
// offscreen platform with the start-up probe (services/ui/start_probe.h),
// timed from the start of the process to its window shown and painted, in
// turn, after one start of each that is not counted (the page cache warm
// for both). Figure: the median of the runs' ratios, goal <= 1.5; beside it
// the shared libraries each has loaded with its window up, once it has
// also done what it leaves for after the window shows (/proc/<pid>/maps).
//
//   build/bench/bench_cold_start [runs] [program]
//
// Nine runs by default; a second argument measures another build of the
// program (an earlier one, for a before and after).
//
// The login window comes before any database is opened: the figure is the
// same on both engines, and is printed under the engine the run was given
// (KAVON_TEST_ENGINE) as every benchmark's is.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "bench/bench_figures.h"

// The two programs, as the build names them (bench/CMakeLists.txt).
#ifndef KAVON_PROGRAM
#define KAVON_PROGRAM "kavon"
#define KAVON_SMALLEST_DIALOG "cold_start_dialog"
#endif

using namespace kavon;

namespace {

struct start {
    double ms = 0;
    int libraries = 0;
    QString caption;
};

// The shared libraries mapped into process `pid`.
QSet<QString> mapped_libraries(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression library(QStringLiteral("\\s(/\\S+/[^/\\s]+\\.so(\\.[0-9]+)*)$"));
    QSet<QString> found;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QRegularExpressionMatch m = library.match(QString::fromUtf8(line));
        if (m.hasMatch())
            found.insert(m.captured(1));
    }
    return found;
}

// One start of `program` to its first window.
start start_once(const QString& program, const QStringList& arguments)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KAVON_START_PROBE"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer t;
    t.start();
    p.start(program, arguments);
    if (!p.waitForStarted(10000))
        throw std::runtime_error(("not started: " + program).toStdString());
    QByteArray said;
    while (!said.contains('\n') && t.elapsed() < 30000)
        if (p.waitForReadyRead(30000 - int(t.elapsed())))
            said += p.readAllStandardOutput();
        else if (p.state() != QProcess::Running)
            break;
    start s;
    s.ms = double(t.nsecsElapsed()) / 1e6;
    const QByteArray line = said.left(said.indexOf('\n'));
    if (!line.startsWith("window shown: ")) {
        p.kill();
        p.waitForFinished();
        throw std::runtime_error(
            QStringLiteral("%1 showed no window: %2 %3")
                .arg(program, QString::fromUtf8(said), QString::fromUtf8(p.readAllStandardError()))
                .toStdString());
    }
    s.caption = QString::fromUtf8(line.mid(14)).trimmed();
    // What it loads once the window is up counts too.
    while (!said.contains("settled\n") && t.elapsed() < 30000)
        if (p.waitForReadyRead(30000 - int(t.elapsed())))
            said += p.readAllStandardOutput();
        else if (p.state() != QProcess::Running)
            break;
    if (!said.contains("settled\n"))
        throw std::runtime_error(("did not settle: " + program).toStdString());
    s.libraries = int(mapped_libraries(p.processId()).size());
    p.closeWriteChannel();
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        throw std::runtime_error(("did not end cleanly: " + program).toStdString());
    return s;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 9;
    return bench::run_benchmark([&] {
        // A data root with the server list a first start writes.
        QTemporaryDir home;
        QFile servers(home.filePath(QStringLiteral("SERVER.txt")));
        if (!servers.open(QIODevice::WriteOnly) || servers.write("local\r\n1405\r\n100\r\n") < 0)
            throw std::runtime_error("no data root");
        servers.close();
        const QString program = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(KAVON_PROGRAM);
        const QStringList program_arguments = {QStringLiteral("--home"), home.path()};
        const QString dialog = QStringLiteral(KAVON_SMALLEST_DIALOG);
        start_once(program, program_arguments);
        start_once(dialog, {});
        std::vector<double> ratios, program_ms, dialog_ms;
        start last_program, last_dialog;
        bool sound = true;
        for (int r = 0; r < runs; ++r) {
            last_program = start_once(program, program_arguments);
            last_dialog = start_once(dialog, {});
            // The program's first window is its login window.
            sound = sound && last_program.caption == QStringLiteral("فرم ورود به سيستم") && last_program.libraries > 0
                    && last_dialog.libraries > 0;
            program_ms.push_back(last_program.ms);
            dialog_ms.push_back(last_dialog.ms);
            ratios.push_back(last_program.ms / last_dialog.ms);
        }
        const double ratio = median(ratios);
        std::printf("program %s\n", qPrintable(program));
        std::printf("start to the login window: median %.1f ms; the smallest Qt dialog: median %.1f ms (%d runs each)\n",
                    median(program_ms), median(dialog_ms), runs);
        bench::print_spread("start ratio", bench::spread_of(ratios), "x", runs);
        std::printf("shared libraries loaded with the window up: program %d, smallest dialog %d\n", last_program.libraries,
                    last_dialog.libraries);
        if (!sound)
            std::printf("the program's first window was \"%s\", not its login window\n",
                        qPrintable(last_program.caption));
        bench::engine_figure("cold start ratio", ratio, "ratio", "<=", 1.5, sound && ratio <= 1.5);
    });
}
