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
#include "tests/support/admin_tool.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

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

    test::admin_run admin(const QStringList& args) { return test::run_admin_tool(data_root::path(), args, temp_.path()); }

    QString work_base() const { return temp_.path() + QStringLiteral("/kavon-work-%1").arg(::getuid()); }

    // The helper's sessions on the year's database (PostgreSQL).
    int sessions_of(const QString& helper)
    {
        connection_params admin_params = year_store::params(server_, year_);
        admin_params.database = QStringLiteral("postgres");
        auto server = connection::open(admin_params);
        return server->scalar(QStringLiteral("select count(*) from pg_stat_activity where datname = ? "
                                             "and application_name = ?"),
                              {year_store::database_name(year_), helper})
            .toInt();
    }

    // Runs the tool and ends it with SIGTERM once its work is under way: on
    // PostgreSQL once `helper` works on the year's database, on the embedded
    // store once its copy of the year is being made. Checks that it ended
    // cleanly and left nothing in its work folder or on the server.
    void interrupt(const QStringList& args, const QString& helper)
    {
        const bool server_side = test::engine_under_test() == engine_kind::postgres;
        QProcess p;
        test::start_admin_tool(p, data_root::path(), args, temp_.path());
        QVERIFY(p.waitForStarted());
        const QString own = work_base() + u'/' + QString::number(p.processId());
        QElapsedTimer clock;
        clock.start();
        const auto under_way = [&] {
            if (QDir(own).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
                return false;
            return !server_side || sessions_of(helper) > 0;
        };
        while (p.state() == QProcess::Running && clock.elapsed() < 120000 && !under_way())
            QTest::qWait(5);
        QVERIFY2(p.state() == QProcess::Running, "the run ended before it could be interrupted");
        p.terminate();
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 128 + 15);
        QVERIFY2(!QFileInfo::exists(own), qPrintable(own));
        if (server_side) {
            // The helper's session ends with its process (on a loaded
            // machine the server may take a while to see it gone).
            int left = 1;
            QElapsedTimer gone;
            gone.start();
            while (left > 0 && gone.elapsed() < 120000) {
                left = year_store::exists(server_, year_) ? sessions_of(helper) : 0;
                if (left > 0)
                    QTest::qWait(5);
            }
            QCOMPARE(left, 0);
        }
    }

    void drop_year()
    {
        if (!year_.isEmpty())
            year_store::drop(server_, year_);
    }

private slots:
    void initTestCase()
    {
        program_ = test::admin_tool_path();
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

        const test::admin_run refused = admin(QStringList{QStringLiteral("restore"), server_text_, year_} + files);
        QCOMPARE(refused.code, 1);
        QVERIFY2(refused.err.startsWith(QLatin1String("error: ")), qPrintable(refused.err));
        QVERIFY(!year_store::exists(server_, year_));
        QVERIFY(!QFile::exists(year_store::sqlite_path(year_) + QStringLiteral(".restore")));

        // The year is free: the good backup goes in.
        const test::admin_run restored = admin(QStringList{QStringLiteral("restore"), server_text_, year_} + made.files);
        QVERIFY2(restored.code == 0, qPrintable(restored.out + restored.err));
        {
            auto back = year_store::open(server_, year_);
            QCOMPARE(back->scalar(QStringLiteral("select name from company")).toString(), QStringLiteral("نمونه"));
        }
        drop_year();
        QCOMPARE(QDir(work_base()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // Ended by SIGTERM in the middle of a backup, the tool stops its helper,
    // removes its copy of the year and leaves no part beside the files; in
    // the middle of a restore, it also drops the database it made.
    void interrupted_runs_leave_nothing()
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

        interrupt({QStringLiteral("backup"), server_text_, year_, folder, QStringLiteral("cut")}, QStringLiteral("pg_dump"));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());

        const test::admin_run whole = admin({QStringLiteral("backup"), server_text_, year_, folder, QStringLiteral("whole")});
        QVERIFY2(whole.code == 0, qPrintable(whole.err));
        drop_year();
        interrupt({QStringLiteral("restore"), server_text_, year_, QDir(folder).filePath(QStringLiteral("whole.bak"))},
                  QStringLiteral("pg_restore"));
        QVERIFY(!year_store::exists(server_, year_));
        QVERIFY(!QFile::exists(year_store::sqlite_path(year_) + QStringLiteral(".restore")));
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
