#pragma once
// A screen measured in a second run of the benchmark program on the first
// run's database, so that its memory is what a station with the screen
// open holds, not what the fill left in this process.
#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <memory>

#include "database/connection.h"

namespace kavon::bench {

// What the second run printed, split into words; `ok` when it ended well.
struct screen_process_output {
    bool ok = false;
    QStringList words;
};

// Runs this program with "--screen", the first run's database and `key`
// (arguments 2 to 7 of the second run) and waits for it.
inline screen_process_output run_screen_process(const connection& conn, const QString& key)
{
    const connection_params& p = conn.params();
    QProcess screen;
    screen.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--screen"), p.engine == engine_kind::postgres ? QStringLiteral("pg") : QStringLiteral("sqlite"),
                  p.database, p.host, QString::number(p.port), p.user, key});
    screen.waitForFinished(600000);
    return {screen.exitCode() == 0, QString::fromUtf8(screen.readAllStandardOutput()).split(u' ', Qt::SkipEmptyParts)};
}

// The second run's side: the database its arguments name.
inline std::shared_ptr<connection> screen_process_connection(const QStringList& args)
{
    connection_params p;
    p.engine = args.value(2) == QLatin1String("pg") ? engine_kind::postgres : engine_kind::sqlite;
    p.database = args.value(3);
    p.host = args.value(4);
    p.port = args.value(5).toInt();
    p.user = args.value(6);
    return connection::open(p);
}

} // namespace kavon::bench
