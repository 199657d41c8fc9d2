#pragma once
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

// Runs the administrator's tool, built beside the tests
// (build/admin_tool/kavon-admin), as an administrator would.
namespace kavon::test {

struct admin_run {
    int code = -1;   // -1: it did not end in time
    QString out;
    QString err;
};

inline QString admin_tool_path()
{
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../../admin_tool"))
        .absoluteFilePath(QStringLiteral("kavon-admin"));
}

// Starts the tool with `--home home` and `args`; `temp` (when given) is its
// temporary folder.
inline void start_admin_tool(QProcess& p, const QString& home, const QStringList& args, const QString& temp = {})
{
    if (!temp.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), temp);
        p.setProcessEnvironment(env);
    }
    p.start(admin_tool_path(), QStringList{QStringLiteral("--home"), home} + args);
}

inline admin_run run_admin_tool(const QString& home, const QStringList& args, const QString& temp = {},
                                int timeout_ms = 300000)
{
    QProcess p;
    start_admin_tool(p, home, args, temp);
    admin_run r;
    if (!p.waitForFinished(timeout_ms))
        return r;
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace kavon::test
