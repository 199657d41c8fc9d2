// The administrator's backup and restore runs on the engine under test: a
// restore that is refused or fails leaves no database behind, so the next
// restore into the same year goes through; an interrupted backup stops its
// helper and leaves no copy of the year in the temporary folder and no part
// beside its files.
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

#include "database/backup/year_backup.h"
#include "database/connection.h"
#include "database/data_root.h"
#include "database/year_store.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

struct run_result {
    int code = -1;
    QString out;
    QString err;
};

QByteArray bytes_of(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write_bytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A backup stream whose checksum holds but whose payload no engine reads.
QByteArray stream_of(const QByteArray& engine_word, const QByteArray& payload)
{
    const QByteArray body = "KAVON-BACKUP 2 " + engine_word + " -\n" + payload;
    return body + "\nKAVON-END " + QCryptographicHash::hash(body, QCryptographicHash::Blake2b_256).toHex() + '\n';
}

} // namespace

class tst_admin_backup_runs : public QObject {
    Q_OBJECT
    QString program_;
    QString server_text_;
    server_entry server_;
    QString year_;
    QTemporaryDir files_;
    QTemporaryDir temp_;   // the tool's temporary folder

    run_result admin(const QStringList& args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), temp_.path());
        p.setProcessEnvironment(env);
        p.start(program_, QStringList{QStringLiteral("--home"), data_root::path()} + args);
        run_result r;
        if (!p.waitForFinished(300000))
            return r;
        r.code = p.exitCode();
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    QString work_base() const { return temp_.path() + QStringLiteral("/kavon-work-%1").arg(::getuid()); }

    void drop_year()
    {
        if (!year_.isEmpty())
            year_store::drop(server_, year_);
    }

private slots:
    void initTestCase()
    {
        program_ = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../../admin_tool"))
                       .absoluteFilePath(QStringLiteral("kavon-admin"));
        QVERIFY2(QFile::exists(program_), qPrintable(program_));
        server_text_ = test::test_server_text();
        server_ = server_entry::parse(server_text_);
        year_ = test::private_year(server_, false);
    }

    void cleanupTestCase() { drop_year(); }

    void refused_restore_leaves_no_database_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("not a backup") << "garbage";
        QTest::newRow("a byte changed") << "flipped";
        QTest::newRow("a part missing") << "missing part";
        QTest::newRow("a copy the engine cannot read") << "unreadable copy";
        QTest::newRow("a copy of the other engine") << "other engine";
    }

    void refused_restore_leaves_no_database()
    {
        QFETCH(QString, damage);
        auto source = test::fresh_database();
        test::create_tables(*source, {QStringLiteral("main_setup"), QStringLiteral("carbar_control"),
                                      QStringLiteral("company")});
        source->exec(QStringLiteral("insert into company (serial, name) values (1, 'نمونه')"));
        const backup_outcome made = back_up_year(*source, {files_.path(), QStringLiteral("good"), 2, true},
                                                 {0, QStringLiteral("test"), 0});
        QVERIFY2(made.ok, qPrintable(made.error));

        QStringList files = made.files;
        const QString bad = files_.filePath(QStringLiteral("bad.bak"));
        const QByteArray own = test::engine_under_test() == engine_kind::sqlite ? "sqlite" : "postgres";
        if (damage == QLatin1String("garbage")) {
            write_bytes(bad, QByteArray(4096, 'x'));
            files = {bad};
        } else if (damage == QLatin1String("flipped")) {
            QByteArray bytes = bytes_of(files.at(1));
            bytes[bytes.size() / 2] = char(bytes.at(bytes.size() / 2) ^ 0x5a);
            write_bytes(bad, bytes);
            files = {files.at(0), bad};
        } else if (damage == QLatin1String("missing part")) {
            files = {files.at(0)};
        } else if (damage == QLatin1String("unreadable copy")) {
            write_bytes(bad, stream_of(own, QByteArray(8192, 'k')));
            files = {bad};
        } else if (own == "postgres") {
            // The embedded store's own copy, offered to a server.
            connection_params embedded;
            embedded.database = files_.filePath(QStringLiteral("other.sqlite"));
            auto other = connection::open(embedded);
            test::create_tables(*other, {QStringLiteral("carbar_control")});
            const backup_outcome copy = back_up_year(*other, {files_.path(), QStringLiteral("other"), 0, false},
                                                     {0, QStringLiteral("test"), 0});
            QVERIFY2(copy.ok, qPrintable(copy.error));
            files = copy.files;
        } else {
            // On the embedded store, a server's copy stands for the other.
            write_bytes(bad, stream_of("postgres", QByteArray(8192, 'p')));
            files = {bad};
        }

        const run_result refused = admin(QStringList{QStringLiteral("restore"), server_text_, year_} + files);
        QCOMPARE(refused.code, 1);
        QVERIFY2(refused.err.startsWith(QLatin1String("error: ")), qPrintable(refused.err));
        QVERIFY(!year_store::exists(server_, year_));
        QVERIFY(!QFile::exists(year_store::sqlite_path(year_) + QStringLiteral(".restore")));

        // The year is free: the good backup goes in.
        const run_result restored = admin(QStringList{QStringLiteral("restore"), server_text_, year_} + made.files);
        QVERIFY2(restored.code == 0, qPrintable(restored.out + restored.err));
        {
            auto back = year_store::open(server_, year_);
            QCOMPARE(back->scalar(QStringLiteral("select name from company")).toString(), QStringLiteral("نمونه"));
        }
        drop_year();
        QCOMPARE(QDir(work_base()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // Ended by SIGTERM in the middle of a backup, the tool stops its helper,
    // removes its copy of the year and leaves no part beside the files.
    void interrupted_backup_leaves_nothing()
    {
        QVERIFY(admin({QStringLiteral("create-year"), server_text_, year_}).code == 0);
        {
            auto conn = year_store::open(server_, year_);
            conn->exec(QStringLiteral("create table filler_rows (t varchar(2000))"));
            const QString random_text = test::engine_under_test() == engine_kind::sqlite
                                            ? QStringLiteral("hex(randomblob(600))")
                                            : QStringLiteral("repeat(md5(random()::text), 38)");
            conn->exec(QStringLiteral("insert into filler_rows (t) with recursive n(i) as (select 1 union all "
                                      "select i + 1 from n where i < 60000) select %1 from n").arg(random_text));
        }
        const QString folder = files_.filePath(QStringLiteral("interrupted"));
        QVERIFY(QDir().mkpath(folder));

        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), temp_.path());
        p.setProcessEnvironment(env);
        p.start(program_, {QStringLiteral("--home"), data_root::path(), QStringLiteral("backup"), server_text_, year_,
                           folder, QStringLiteral("cut")});
        QVERIFY(p.waitForStarted());
        const QString own = work_base() + u'/' + QString::number(p.processId());
        // Wait until the copy of the year is being made.
        QElapsedTimer clock;
        clock.start();
        while (p.state() == QProcess::Running && clock.elapsed() < 120000
               && QDir(own).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
            QTest::qWait(5);
        QVERIFY2(p.state() == QProcess::Running, "the backup ended before it could be interrupted");
        QTest::qWait(50);
        p.terminate();
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 128 + 15);
        QVERIFY2(!QFileInfo::exists(own), qPrintable(own));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
        if (test::engine_under_test() == engine_kind::postgres) {
            // The dump's session on the server ends with its process.
            connection_params admin_params = year_store::params(server_, year_);
            admin_params.database = QStringLiteral("postgres");
            auto server = connection::open(admin_params);
            int dumps = 1;
            for (int tries = 0; tries < 200 && dumps > 0; ++tries) {
                dumps = server->scalar(QStringLiteral("select count(*) from pg_stat_activity where datname = ? "
                                                      "and application_name = 'pg_dump'"),
                                       {year_store::database_name(year_)})
                            .toInt();
                if (dumps > 0)
                    QTest::qWait(50);
            }
            QCOMPARE(dumps, 0);
        }
        drop_year();
    }

    // Copies that a run killed outright left behind go at the next start.
    void next_start_sweeps_what_a_killed_run_left()
    {
        QProcess ended;
        ended.start(QStringLiteral("true"), {});
        QVERIFY(ended.waitForStarted());
        const qint64 gone = ended.processId();
        QVERIFY(ended.waitForFinished());
        const QString stale = work_base() + u'/' + QString::number(gone);
        QVERIFY(QDir().mkpath(stale + QStringLiteral("/copy-1")));
        write_bytes(stale + QStringLiteral("/copy-1/copy"), QByteArray(1024, 'c'));
        QCOMPARE(admin({QStringLiteral("persian-year")}).code, 0);
        QVERIFY(!QFileInfo::exists(stale));
    }
};

KAVON_DB_TEST_MAIN(tst_admin_backup_runs)
#include "tst_admin_backup_runs.moc"
