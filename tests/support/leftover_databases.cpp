// Run by CTest after every PostgreSQL test entry of a run: lists the
// databases the run's test programs left on the test cluster (fiscal
// years, and test databases of this run but for the template the next run
// drops) and fails when there is any. Every test program drops what it
// makes, also when a test of it fails.
#include <QCoreApplication>
#include <QRegularExpression>
#include <cstdio>
#include <unistd.h>

#include "database/connection.h"
#include "database/db_error.h"

using namespace kavon;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString setting = qEnvironmentVariable("KAVON_TEST_PG");
    if (setting.isEmpty()) {
        std::printf("KAVON_TEST_PG is not set: no cluster to look at\n");
        return 0;
    }
    connection_params p;
    p.engine = engine_kind::postgres;
    p.database = QStringLiteral("postgres");
    for (const QString& part : setting.split(u' ', Qt::SkipEmptyParts)) {
        const QString key = part.section(u'=', 0, 0), value = part.section(u'=', 1);
        if (key == QLatin1String("host"))
            p.host = value;
        else if (key == QLatin1String("port"))
            p.port = value.toInt();
        else if (key == QLatin1String("user"))
            p.user = value;
    }
    // The run is CTest, this program's parent.
    const QString run = QStringLiteral("kt_%1_").arg(::getppid());
    static const QRegularExpression year(QStringLiteral("^account[0-9]{4}$"));
    QStringList left;
    try {
        const auto conn = connection::open(p);
        for (const QVariantList& row : conn->rows(QStringLiteral("SELECT datname FROM pg_database ORDER BY datname"))) {
            const QString name = row.value(0).toString();
            if (year.match(name).hasMatch() || (name.startsWith(run) && name != run + QStringLiteral("template")))
                left << name;
        }
    } catch (const db_error& e) {
        std::printf("the test cluster cannot be read: %s\n", qPrintable(e.description()));
        return 1;
    }
    for (const QString& name : left)
        std::printf("left on the test cluster: %s\n", qPrintable(name));
    std::printf("%lld databases left behind\n", qint64(left.size()));
    return left.isEmpty() ? 0 : 1;
}
