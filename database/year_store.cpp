#include "database/year_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "database/data_root.h"
#include "database/dialect.h"

namespace kavon {

server_entry server_entry::parse(const QString& text)
{
    server_entry s;
    s.text = text.trimmed();
    s.local = s.text.isEmpty() || s.text.compare(QLatin1String("local"), Qt::CaseInsensitive) == 0;
    if (s.local)
        return s;
    const int colon = s.text.lastIndexOf(u':');
    bool ok = false;
    const int port = colon > 0 ? s.text.mid(colon + 1).toInt(&ok) : 0;
    if (colon > 0 && ok && port > 0 && port < 65536) {
        s.host = s.text.left(colon);
        s.port = port;
    } else {
        s.host = s.text;
    }
    return s;
}

QString server_entry::instance_name() const
{
    if (local)
        return QStringLiteral("local");
    QString name = host + u'_' + QString::number(port);
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    name.replace(unsafe, QStringLiteral("_"));
    if (name.startsWith(u'.') || name.startsWith(u'-'))
        name.prepend(u'_');
    return name;
}

bool year_store::valid_year(const QString& year)
{
    static const QRegularExpression four(QStringLiteral("^[0-9]{4}$"));
    return four.match(year).hasMatch();
}

QString year_store::sqlite_path(const QString& year)
{
    return data_root::file(database_name(year) + QStringLiteral(".sqlite"));
}

static void require_year(const QString& year)
{
    if (!year_store::valid_year(year))
        throw db_error(-10, QStringLiteral("year"), QStringLiteral("a fiscal year has exactly four digits"));
}

connection_params year_store::params(const server_entry& server, const QString& year, int timeout_seconds)
{
    connection_params p;
    p.timeout_seconds = timeout_seconds;
    if (server.local) {
        p.engine = engine_kind::sqlite;
        p.database = sqlite_path(year);
        return p;
    }
    p.engine = engine_kind::postgres;
    p.host = server.host;
    p.port = server.port;
    p.database = database_name(year);
    p.user = installation_settings::value(QStringLiteral("sql_login_name"));
    p.password = installation_settings::value(QStringLiteral("sql_login_password"));
    return p;
}

static connection_params maintenance_params(const server_entry& server, int timeout_seconds)
{
    connection_params p = year_store::params(server, QStringLiteral("0000"), timeout_seconds);
    p.database = QStringLiteral("postgres");
    return p;
}

bool year_store::exists(const server_entry& server, const QString& year, int timeout_seconds)
{
    require_year(year);
    if (server.local)
        return QFile::exists(sqlite_path(year));
    auto conn = connection::open(maintenance_params(server, timeout_seconds));
    return conn->scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {database_name(year)}).isValid();
}

std::unique_ptr<connection> year_store::open(const server_entry& server, const QString& year,
                                             int timeout_seconds, bool create_local)
{
    require_year(year);
    if (server.local && !QFile::exists(sqlite_path(year))) {
        if (!create_local)
            throw db_error(-11, QStringLiteral("connection"),
                           QStringLiteral("database %1 does not exist").arg(database_name(year)));
        create(server, year, timeout_seconds);
    }
    return connection::open(params(server, year, timeout_seconds));
}

void year_store::create(const server_entry& server, const QString& year, int timeout_seconds)
{
    require_year(year);
    if (server.local) {
        const QString path = sqlite_path(year);
        if (QFile::exists(path))
            throw db_error(-12, QStringLiteral("create"), QStringLiteral("database %1 exists").arg(database_name(year)));
        // The file holds every hash and secret of the year: it is the
        // owner's alone from its first byte (its journal files follow it).
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            throw db_error(-12, QStringLiteral("create"), QString::fromLocal8Bit(std::strerror(errno)));
        if (fd >= 0)
            ::close(fd);
        auto conn = connection::open(params(server, year, timeout_seconds));
        return;
    }
    {
        auto admin = connection::open(maintenance_params(server, timeout_seconds));
        // The name is ours (`account` + four digits, checked above), never
        // user text, so it may be spliced.
        admin->exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'")
                        .arg(database_name(year)));
    }
    auto conn = connection::open(params(server, year, timeout_seconds));
    conn->sql().prepare_database(*conn);
}

QStringList year_store::years(const server_entry& server, int timeout_seconds)
{
    QStringList out;
    static const QRegularExpression name(QStringLiteral("^account([0-9]{4})(\\.sqlite)?$"));
    if (server.local) {
        const QStringList files = QDir(data_root::path()).entryList({QStringLiteral("account*.sqlite")}, QDir::Files, QDir::Name);
        for (const QString& f : files) {
            const auto m = name.match(f);
            if (m.hasMatch())
                out << m.captured(1);
        }
        return out;
    }
    auto conn = connection::open(maintenance_params(server, timeout_seconds));
    QSqlQuery q = conn->exec(QStringLiteral("SELECT datname FROM pg_database ORDER BY datname"));
    while (q.next()) {
        const auto m = name.match(q.value(0).toString());
        if (m.hasMatch() && m.captured(2).isEmpty())
            out << m.captured(1);
    }
    return out;
}

std::unique_ptr<connection> year_store::open_other_year(const connection& current, const QString& year)
{
    require_year(year);
    connection_params p = current.params();
    if (p.engine == engine_kind::sqlite) {
        p.database = QFileInfo(p.database).absolutePath() + u'/' + database_name(year) + QStringLiteral(".sqlite");
        if (!QFile::exists(p.database))
            throw db_error(-11, QStringLiteral("connection"), QStringLiteral("database %1 does not exist").arg(database_name(year)));
    } else {
        p.database = database_name(year);
    }
    return connection::open(p);
}

} // namespace kavon
