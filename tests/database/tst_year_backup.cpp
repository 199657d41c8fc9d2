/*
 * Checks the yearly backup from naming its files to restoring them: each test fills a fresh
 * database, lets back_up_year write it to a folder, then compares files, log rows and restored
 * tables with what stood before. Failures are provoked on purpose through a progress object that
 * stops the work, a file fault that returns an error number, or a limit on the disk's room. The
 * fault and the limit are process-wide settings, so the tests that set them also clear them.
 * Smaller tests cover the reminder hour and the purge of the save logs, which share the same
 * prepared tables.
 */
#include <QDir>
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

#include "access/outside_secret.h"
#include "database/backup/work_folder.h"
#include "database/backup/year_backup.h"
#include "database/connection.h"
#include "database/data_root.h"
#include "database/db_error.h"
#include "database/dialect.h"
#include "database/whole_file.h"
#include "services/files/file_set.h"
#include "tests/support/stopping_progress.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

// The order is free, but the contents are not: purge_is_confined expects every table here except
// gharar_sanad_save to lose its rows of company 1, and the number 9 there follows from these ten
// names.
const QStringList save_logs{"hasab_sanad_save", "nagad_sanad_save", "stock_sanad_save",  "anbar_sanad_save",
                            "kharid_sanad_save", "forosh_sanad_save", "amval_sanad_save", "pas_sanad_save",
                            "file_sanad_save",  "gharar_sanad_save"};

// The condition is pasted in as it stands, so a caller passes the word "where" with it; left out,
// the whole table is counted.
int count(connection& conn, const QString& table, const QString& where = {})
{
    return conn.scalar(QStringLiteral("select count(*) from %1 %2").arg(table, where)).toInt();
}

// The last value agrees with company 1, whose rows purge_is_confined expects to vanish.
const companies::log_actor actor{3, QStringLiteral("مدير"), 1};

// A file that cannot be opened reads as empty, so a caller that must tell missing from empty has
// to check for existence as well.
QByteArray bytes_of(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// QtTest runs init() before every test function and every data row, so rows written by one case
// are gone in the next. The folder is a member and lives as long as the object; the backups of
// earlier cases stay in it, and tests that use it choose their own backup names.
class tst_year_backup : public QObject {
    Q_OBJECT
    std::unique_ptr<connection> conn_;
    QTemporaryDir folder_;
    // Doubles as the expected contents of a backup: back_up_and_restore compares its size with the
    // number of tables reported and walks it to compare row counts.
    QStringList tables_;

    // A successful backup adds one row to this table, so an unchanged count shows that a failed or
    // stopped one logged nothing.
    int log_rows() { return count(*conn_, QStringLiteral("carbar_control")); }

private slots:
    void init()
    {
        conn_ = test::fresh_database();
        tables_ = save_logs;
        // file_person brings a contains-search index, whose own tables are
        // no tables of the year.
        tables_ << QStringLiteral("main_setup") << QStringLiteral("carbar_control") << QStringLiteral("company")
                << QStringLiteral("file_person");
        test::create_tables(*conn_, tables_);
        conn_->exec(QStringLiteral("insert into main_setup (clock_backup) values ('')"));
        // Three rows for each of two companies make six rows in a table. The second company is
        // there so that the purge has something it must leave alone.
        for (const QString& t : save_logs)
            for (int company = 1; company <= 2; ++company)
                for (int i = 0; i < 3; ++i)
                    conn_->exec(QStringLiteral("insert into %1 (sanad, no_sanad, carbar, datetime, amal, company) "
                                               "values (?, ?, 'u', '1404/01/01', 'درج', ?)")
                                    .arg(t),
                                {i, i, company});
        // Serials end at 200, which leaves 900 free for the row that stopped_backup_leaves_nothing
        // adds.
        for (int i = 1; i <= 200; ++i)
            conn_->exec(QStringLiteral("insert into company (serial, name) values (?, ?)"),
                        {i, QStringLiteral("شرکت نمونه با نامي بلند %1").arg(i)});
    }

    void file_names_data()
    {
        QTest::addColumn<int>("parts");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("empty") << 0 << QStringList{"N.bak"};
        QTest::newRow("one") << 1 << QStringList{"N.bak"};
        QTest::newRow("two") << 2 << QStringList{"N_01.bak", "N_02.bak"};
        QStringList ten;
        // The number is padded to two digits with zeros: 1 gives N_01.bak and 10 gives N_10.bak.
        for (int i = 1; i <= 10; ++i)
            ten << QStringLiteral("N_%1.bak").arg(i, 2, 10, QLatin1Char('0'));
        QTest::newRow("ten") << 10 << ten;
    }

    // The name is passed as " N " with blanks around it, and the expected names show that they are
    // trimmed. Zero parts and one part both mean a single file without a number. The folder is cut
    // off before comparing.
    void file_names()
    {
        QFETCH(int, parts);
        QFETCH(QStringList, names);
        QStringList got;
        for (const QString& f : backup_file_names({QStringLiteral("/b/"), QStringLiteral(" N "), parts, true}))
            got << QFileInfo(f).fileName();
        QCOMPARE(got, names);
    }

    // An empty server name turns into "Default". The blank after the year and the slashes of the
    // date are dropped, while hour and minute keep their natural width, so 9:07 becomes 9_7 and
    // not 09_07.
    void default_name()
    {
        QCOMPARE(default_backup_name({}, QStringLiteral("1402 "), QStringLiteral("1402/07/05"), QTime(9, 7)),
                 QStringLiteral("Default_Backup_Vexil1402_14020705_9_7"));
        QCOMPARE(default_backup_name(QStringLiteral("srv"), QStringLiteral("1403"), QStringLiteral("1403/12/30"),
                                     QTime(23, 0)),
                 QStringLiteral("srv_Backup_Vexil1403_14031230_23_0"));
    }

    // Every split, compressed or not, verifies, and restores to the same rows.
    void back_up_and_restore_data()
    {
        QTest::addColumn<int>("parts");
        QTest::addColumn<bool>("compress");
        QTest::newRow("one file compressed") << 0 << true;
        QTest::newRow("one file plain") << 1 << false;
        QTest::newRow("two parts") << 2 << true;
        QTest::newRow("ten parts plain") << 10 << false;
    }

    // Runs the full circle: back up, check the files and the log, restore into a second database
    // and compare row counts table by table. The source stays open and unchanged, so it can serve
    // as the measure.
    void back_up_and_restore()
    {
        QFETCH(int, parts);
        QFETCH(bool, compress);
        const int logs_before = log_rows();
        const backup_request request{folder_.path(), QStringLiteral("year_%1").arg(parts), parts, compress};
        const backup_outcome out = back_up_year(*conn_, request, actor);
        QVERIFY2(out.ok, qPrintable(out.error));
        QCOMPARE(out.files, backup_file_names(request));
        for (const QString& f : out.files) {
            QVERIFY(QFile::exists(f));
            // The parts are expected under their final names, with nothing left under the .partial
            // name.
            QVERIFY(!QFile::exists(f + QStringLiteral(".partial")));
        }
        QCOMPARE(out.tables, tables_.size());
        QCOMPARE(log_rows(), logs_before + 1);
        // Reads one value without a condition, which is enough because the fresh database holds
        // just the row this backup wrote.
        QCOMPARE(conn_->scalar(QStringLiteral("select amal from carbar_control")).toString(),
                 QStringLiteral("پشتيباني"));

        const connection_params target = test::fresh_database_params();
        const backup_outcome restored = restore_backup(out.files, target);
        QVERIFY2(restored.ok, qPrintable(restored.error));
        auto back = connection::open(target);
        // The log row is written after the data has been copied, so the backup does not contain
        // it: the source has 1 row in carbar_control and the restored database 0. Other tables
        // must agree exactly.
        for (const QString& t : tables_)
            QCOMPARE(count(*back, t), count(*conn_, t) - (t == QLatin1String("carbar_control") ? 1 : 0));
    }

    // A backup stopped at its first unit, midway or at its last leaves the
    // earlier backup of that name byte for byte, no part behind and no log
    // row; a restore stopped leaves no database.
    void stopped_backup_leaves_nothing_data()
    {
        // Step and fraction tell stopping_progress where to stop: step 1 is the engine's copy,
        // step 2 the writing of the parts, and 0.5 is halfway through that step.
        QTest::addColumn<int>("step");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<int>("parts");
        QTest::newRow("the engine's copy begun") << 1 << 0.0 << 0;
        QTest::newRow("the parts begun") << 2 << 0.0 << 2;
        QTest::newRow("the parts half written") << 2 << 0.5 << 0;
        QTest::newRow("the last unit written") << 2 << 1.0 << 3;
    }

    // A finished backup is made first under the same name, so the stopped run has something it
    // could spoil. Log rows and file names are recorded after that run and therefore already
    // include its own.
    void stopped_backup_leaves_nothing()
    {
        QFETCH(int, step);
        QFETCH(double, fraction);
        QFETCH(int, parts);
        const backup_request request{folder_.path(), QStringLiteral("stopped_%1").arg(parts), parts, true};
        const backup_outcome earlier = back_up_year(*conn_, request, actor);
        QVERIFY2(earlier.ok, qPrintable(earlier.error));
        QList<QByteArray> earlier_bytes;
        for (const QString& f : earlier.files)
            earlier_bytes << bytes_of(f);
        // Makes the year differ from the earlier backup; otherwise a file replaced by the stopped
        // run might hold the same data and go unnoticed.
        conn_->exec(QStringLiteral("insert into company (serial, name) values (900, 'پس از پشتيبان')"));
        const int logs = log_rows();
        const QStringList files_before = QDir(folder_.path()).entryList(QDir::Files);

        test::stopping_progress stop(step, fraction);
        // A stop leaves back_up_year as an exception, unlike a failure, which comes back as an
        // outcome with ok false and an error text.
        QVERIFY_THROWS_EXCEPTION(work_stopped, back_up_year(*conn_, request, actor, stop));
        QCOMPARE(log_rows(), logs);
        QCOMPARE(QDir(folder_.path()).entryList(QDir::Files), files_before);
        for (qsizetype i = 0; i < earlier.files.size(); ++i)
            QCOMPARE(bytes_of(earlier.files[i]), earlier_bytes[i]);

        // A finished run after the stop is a whole backup of the year now.
        const backup_outcome again = back_up_year(*conn_, request, actor);
        QVERIFY2(again.ok, qPrintable(again.error));
        const connection_params target = test::fresh_database_params();
        test::stopping_progress stop_restore(1, fraction);
        QVERIFY_THROWS_EXCEPTION(work_stopped, restore_backup(again.files, target, stop_restore));
        // Stays false when opening the target or counting its rows throws, so a missing database,
        // a missing table and an empty table all pass; a single restored company row fails.
        bool restored_tables = false;
        try {
            auto back = connection::open(target);
            restored_tables = count(*back, QStringLiteral("company")) > 0;
        } catch (const db_error&) {
            // No database at all is as good as an empty one.
        }
        QVERIFY(!restored_tables);
        // The same files restore into another database, which shows that the stopped restore did
        // not harm them.
        const backup_outcome restored = restore_backup(again.files, test::fresh_database_params());
        QVERIFY2(restored.ok, qPrintable(restored.error));
    }

    // A damaged or missing part is found; a backup that cannot be made writes
    // no log row and leaves an earlier backup of that name as it was.
    void damaged_backups()
    {
        // Three parts give a true middle one, which can be damaged or left out while the first and
        // last remain.
        const backup_request request{folder_.path(), QStringLiteral("damaged"), 3, true};
        const backup_outcome out = back_up_year(*conn_, request, actor);
        QVERIFY2(out.ok, qPrintable(out.error));
        QVERIFY(verify_backup(out.files).ok);

        QFile middle(out.files[1]);
        QVERIFY(middle.open(QIODevice::ReadWrite));
        middle.seek(middle.size() / 2);
        // peek() leaves the position where it is, so the write below lands on the byte just read.
        // XOR with a non-zero mask always changes it: 0x00 becomes 0x5a.
        const char flipped = char(middle.peek(1).at(0) ^ 0x5a);
        middle.write(&flipped, 1);
        // Closing flushes the changed byte to the disk before verify_backup reads the file again.
        middle.close();
        QVERIFY(!verify_backup(out.files).ok);
        QVERIFY(!verify_backup({out.files[0], out.files[2]}).ok);
        QVERIFY(!restore_backup(out.files, test::fresh_database_params()).ok);

        // The first part was not touched by the damage above, so its bytes are still those of the
        // finished backup.
        const QByteArray old_bytes = [&] { QFile f(out.files[0]); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        const int logs = log_rows();
        const backup_outcome refused =
            back_up_year(*conn_, {folder_.filePath(QStringLiteral("no such folder")), QStringLiteral("x"), 0, true}, actor);
        QVERIFY(!refused.ok);
        QVERIFY(!refused.error.isEmpty());
        QCOMPARE(log_rows(), logs);
        QFile again(out.files[0]);
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), old_bytes);

        // An empty folder and a name of blanks are refused with a text of their own, so the caller
        // can tell them from a folder that does not exist.
        QCOMPARE(back_up_year(*conn_, {QString(), QStringLiteral("x"), 0, true}, actor).error,
                 backup_texts::folder_missing);
        QCOMPARE(back_up_year(*conn_, {folder_.path(), QStringLiteral(" "), 0, true}, actor).error,
                 backup_texts::name_missing);
    }

    // A disk that fills up while the parts are written is named plainly; the
    // earlier backup of that name stays byte for byte, no part is left
    // behind and no log row is written.
    void full_disk_is_named_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("parts");
        QTest::newRow("while writing") << int(file_step::write) << 0;
        QTest::newRow("while writing a part") << int(file_step::write) << 3;
        QTest::newRow("at the last sync") << int(file_step::sync) << 0;
    }

    // The first run succeeds and supplies the files that the second, failing run must leave
    // unchanged under the same names.
    void full_disk_is_named()
    {
        QFETCH(int, step);
        QFETCH(int, parts);
        // A folder of its own lets the fault below pick the backup's files by path, and lets the
        // number of files be compared without counting other tests' backups.
        QTemporaryDir folder;
        const backup_request request{folder.path(), QStringLiteral("full"), parts, true};
        QVERIFY(back_up_year(*conn_, request, actor).ok);
        QMap<QString, QByteArray> before;
        for (const QString& f : backup_file_names(request)) {
            QFile file(f);
            QVERIFY(file.open(QIODevice::ReadOnly));
            before[f] = file.readAll();
        }
        const int logs = log_rows();
        // The disk of the backup's folder is full, not that of the work folder.
        set_file_fault([&](file_step at, const QString& path) {
            // A non-zero error number makes that step fail; 0 lets it go ahead. Copies written
            // elsewhere do not match the prefix and succeed.
            return int(at) == step && path.startsWith(folder.path()) ? ENOSPC : 0;
        });
        const backup_outcome out = back_up_year(*conn_, request, actor);
        // Cleared before the first check, because a failing QVERIFY returns at once. The fault
        // holds references to this function's variables and must not outlive them.
        set_file_fault({});
        QVERIFY(!out.ok);
        QVERIFY2(out.error.startsWith(backup_texts::no_space), qPrintable(out.error));
        QVERIFY(out.error.contains(QFileInfo(folder.path()).absoluteFilePath()));
        QCOMPARE(log_rows(), logs);
        // Hidden files are listed too, so a leftover temporary file would raise the count.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), before.size());
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            QFile file(it.key());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), it.value());
        }
    }

    // Every writer of a file on the disk meets a disk that fills part-way
    // through a write (the write takes what room is left without an error,
    // the next is refused) and says the disk is full as when it is full from
    // the start: the file written whole (layouts, exports, attachments,
    // pages, settings), a set of files, a backup in one part and in
    // compressed parts, a restore's copy and its copy put in place, the
    // installation key. Nothing half written stays behind.
    void a_disk_filling_part_way_is_named_data()
    {
        // The text chooses the branch in the test. The two backup rows and the two restore rows
        // share a branch by their first word, and a name that fits no branch ends up with the
        // installation key.
        QTest::addColumn<QString>("writer");
        QTest::newRow("a file written whole") << "whole file";
        QTest::newRow("a set of files") << "set";
        QTest::newRow("a backup in one part") << "backup";
        QTest::newRow("a compressed backup in parts") << "backup in parts";
        QTest::newRow("a restore's copy") << "restore";
        QTest::newRow("a restore's copy put in place") << "restore in place";
        QTest::newRow("the installation key") << "key";
    }
    // Each branch sets a room smaller than what it writes, lets the writer fail and keeps its
    // message in said; the checks at the end are common to all of them.
    void a_disk_filling_part_way_is_named()
    {
        QFETCH(QString, writer);
        QTemporaryDir folder;
        const auto room_for = [](qint64 bytes) { set_disk_room(bytes); };
        // Lifts the limit on every way out, including a failed check or a skip, so later tests
        // find a disk without a limit.
        const auto no_limit = qScopeGuard([] { set_disk_room(-1); });
        QString said;
        if (writer == QLatin1String("whole file")) {
            room_for(300 * 1024);
            QVERIFY(!write_whole_file(folder.filePath(QStringLiteral("layout.txt")), QByteArray(600 * 1024, 'x'), &said));
        } else if (writer == QLatin1String("set")) {
            whole_file_set set;
            // Two files of 64 KiB need 128 KiB: the first fits, and the second finds 32 KiB left.
            room_for(96 * 1024);
            bool written = true;
            for (const char* name : {"a.txt", "b.txt"}) {
                QIODevice* d = set.open(folder.filePath(QLatin1String(name)));
                written = written && d && d->write(QByteArray(64 * 1024, 'x')) == 64 * 1024 && set.sync_last();
            }
            // The refusal may show in the write, in the sync or in the commit; commit() is tried
            // only when everything before it succeeded.
            QVERIFY(!(written && set.commit()));
            said = set_not_written_text(set, QStringLiteral("x"));
        } else if (writer.startsWith(QLatin1String("backup"))) {
            const bool parts = writer == QLatin1String("backup in parts");
            const backup_request request{folder.path(), QStringLiteral("full"), parts ? 3 : 0, parts};
            // This run without a limit measures the backup's size. Its files are then removed, so
            // that half that size is certain to be too little and the folder starts empty for the
            // failing run.
            const backup_outcome whole = back_up_year(*conn_, request, actor);
            QVERIFY2(whole.ok, qPrintable(whole.error));
            for (const QString& f : whole.files)
                QVERIFY(QFile::remove(f));
            room_for(whole.bytes / 2);
            const backup_outcome out = back_up_year(*conn_, request, actor);
            QVERIFY(!out.ok);
            said = out.error;
        } else if (writer.startsWith(QLatin1String("restore"))) {
            const bool in_place = writer == QLatin1String("restore in place");
            if (in_place && conn_->engine() != engine_kind::sqlite)
                QSKIP("the server restores the copy itself");
            const backup_outcome whole = back_up_year(*conn_, {folder.path(), QStringLiteral("r"), 0, false}, actor);
            QVERIFY2(whole.ok, qPrintable(whole.error));
            // The copy takes about the backup's size: with room for one and
            // a half, the copy put in place fills the disk.
            room_for(in_place ? whole.bytes * 3 / 2 : whole.bytes / 2);
            const connection_params target = test::fresh_database_params();
            const backup_outcome out = restore_backup(whole.files, target);
            QVERIFY(!out.ok);
            said = out.error;
            // The check at the end of the test does not look for this suffix, so the copy beside
            // the target database is checked by its full name.
            if (in_place)
                QVERIFY(!QFile::exists(target.database + QStringLiteral(".restore")));
        } else {
            const QString root = data_root::path();
            // The old root is read and its guard set before the switch, so it comes back even if a
            // check in this branch fails.
            const auto back = qScopeGuard([&] { data_root::set(root); });
            data_root::set(folder.path());
            room_for(16);
            try {
                seal_outside_secret(QStringLiteral("secret"));
                QFAIL("the key was made on a full disk");
            } catch (const db_error& e) {
                said = e.description();
            }
            // Asked while the data root is still the test's folder, since the guard acts only at
            // the end of this branch.
            QVERIFY(!QFile::exists(installation_key_path()));
        }
        QVERIFY2(said.startsWith(disk_full_text), qPrintable(said));
        // "Unknown error" would mean that the system's reason was lost on the way to the message.
        QVERIFY2(!said.contains(QLatin1String("Unknown error")), qPrintable(said));
        // Nothing half written is left in the folder.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).filter(
                     QRegularExpression(QStringLiteral("partial|\\.part$|\\.new$"))),
                 QStringList());
    }

    // The copies of a backup and a restore live in this process's private
    // work folder and are gone when each ends; folders of processes that
    // are gone are swept, a running one's never.
    void copies_stay_in_the_private_work_folder()
    {
        const QString folder = work_folder();
        QCOMPARE(QFileInfo(folder).fileName(), QString::number(QCoreApplication::applicationPid()));
        // The owner's bits are masked away: a mode of 0700 gives 0, while 0750 would leave the
        // group's read and execute bits.
        QCOMPARE(int(QFile::permissions(folder) & (QFileDevice::ReadOther | QFileDevice::ReadGroup
                                                    | QFileDevice::ExeOther | QFileDevice::ExeGroup)), 0);
        const backup_outcome out = back_up_year(*conn_, {folder_.path(), QStringLiteral("work"), 2, true}, actor);
        QVERIFY2(out.ok, qPrintable(out.error));
        QVERIFY(restore_backup(out.files, test::fresh_database_params()).ok);
        // The folder itself remains after both runs; only its contents must be gone.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());

        const QString base = QFileInfo(folder).absolutePath();
        // A short-lived process supplies an id that was really given out and is free again. The id
        // has to be read between start and end, because QProcess reports 0 once the process has
        // finished.
        QProcess ended;
        ended.start(QStringLiteral("true"), {});
        QVERIFY(ended.waitForStarted());
        const qint64 gone = ended.processId();
        QVERIFY(ended.waitForFinished());
        const QString stale = base + u'/' + QString::number(gone);
        // A file inside a nested folder makes the sweep remove a whole tree, not just an empty
        // folder.
        QVERIFY(QDir().mkpath(stale + QStringLiteral("/copy-x")));
        QFile left(stale + QStringLiteral("/copy-x/copy"));
        QVERIFY(left.open(QIODevice::WriteOnly));
        left.close();
        // The list must match exactly, so the sweep reports the folder of the ended process and
        // not that of this running one.
        QCOMPARE(sweep_work_folders(), QStringList{stale});
        QVERIFY(!QFileInfo::exists(stale));
        QVERIFY(QFileInfo(folder).isDir());
    }

    // A backup written by the first version (SHA-256 trailer) is still
    // verified and restored; a first-version header with a new digest is not.
    void first_version_backup_is_read()
    {
        // An old backup is made out of a new one: one plain part is written, its version digit
        // changed and its trailer replaced.
        const backup_request request{folder_.path(), QStringLiteral("v2"), 1, false};
        const backup_outcome out = back_up_year(*conn_, request, actor);
        QVERIFY2(out.ok, qPrintable(out.error));
        QFile f(out.files[0]);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        f.close();
        // Searched from the end, since the same text could occur earlier in the data. The line
        // break before the trailer does not belong to the body.
        const qsizetype trailer = bytes.lastIndexOf("\nKAVON-END ");
        QVERIFY(trailer > 0);
        QByteArray body = bytes.left(trailer);
        QVERIFY(body.startsWith("KAVON-BACKUP 2 "));
        // "KAVON-BACKUP " is 13 characters long, so index 13 is the version digit. It changes
        // before the digests are computed because they cover the header too.
        body[13] = '1';
        const QString old_file = folder_.filePath(QStringLiteral("v1.bak"));
        QFile v1(old_file);
        QVERIFY(v1.open(QIODevice::WriteOnly));
        // This digest is correct for the body but of the newer kind. Both kinds are 64 hex digits
        // long, so the refusal depends on the algorithm that goes with the version, not on the
        // length.
        v1.write(body + "\nKAVON-END " + QCryptographicHash::hash(body, QCryptographicHash::Blake2b_256).toHex() + '\n');
        v1.close();
        QVERIFY(!verify_backup({old_file}).ok);
        // Opening with WriteOnly alone empties the file, so the second trailer replaces the first
        // attempt instead of following it.
        QVERIFY(v1.open(QIODevice::WriteOnly));
        v1.write(body + "\nKAVON-END " + QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex() + '\n');
        v1.close();
        QVERIFY(verify_backup({old_file}).ok);
        const backup_outcome restored = restore_backup({old_file}, test::fresh_database_params());
        QVERIFY2(restored.ok, qPrintable(restored.error));
    }

    void reminder_hour_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty") << "" << "0";
        QTest::newRow("seven") << "7" << "7";
        QTest::newRow("blanks") << " 23 " << "23";
        QTest::newRow("zero") << "0" << "0";
    }

    // The value returned and the value read back must both be the cleaned form: " 23 " loses its
    // blanks, and an empty entry is kept as "0".
    void reminder_hour()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(store_backup_hour(*conn_, typed), stored);
        QCOMPARE(backup_hour(*conn_), stored);
    }

    // The purge empties the nine save logs of the current company only; the
    // contracts' log and the other company keep their rows.
    void purge_is_confined()
    {
        // The result is the number of rows removed: nine tables with three rows of company 1 each,
        // 27 in total.
        QCOMPARE(purge_save_logs(*conn_, actor), 9 * 3);
        for (const QString& t : save_logs) {
            const bool kept = t == QLatin1String("gharar_sanad_save");
            QCOMPARE(count(*conn_, t, QStringLiteral("where company = 1")), kept ? 3 : 0);
            QCOMPARE(count(*conn_, t, QStringLiteral("where company = 2")), 3);
        }
        // The purge writes its own log row, and the number of removed rows has to appear in its
        // attach text.
        QVERIFY(conn_->scalar(QStringLiteral("select attach from carbar_control")).toString().contains(QLatin1String("27")));
    }
};

// The class is declared in a .cpp file, so its moc output is included after it, where the class is
// complete.
KAVON_DB_TEST_MAIN(tst_year_backup)
#include "tst_year_backup.moc"
