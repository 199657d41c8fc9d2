// The embedded store beside a second process on the same file (another
// program on the same data root, the administrator's tool, the engine's
// shell): what that process writes between two actions of this one is read
// by the next action as it stands, also when it replaced the whole file as
// a restore does. A file database alone is shared by processes this way:
// on PostgreSQL the server keeps every session in step. Nothing else in
// this process opens the year's files while the engine holds them: the
// locks that tell the other process the year is in use stay held.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHash>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QStandardPaths>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include "database/connection.h"
#include "database/data_root.h"
#include "database/db_error.h"
#include "database/relink_pause.h"
#include "database/store/period_run.h"
#include "database/whole_file.h"
#include "kit/attach/image_panel.h"
#include "services/files/file_dialogs.h"
#include "services/files/file_set.h"
#include "services/files/path_utils.h"
#include "services/reports/tiff_file.h"
#include "tests/support/admin_tool.h"
#include "tests/support/gui_test.h"
#include "tests/support/store_login.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::store;

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

// The letters of kind 2 of the year made final.
period_run finalising()
{
    period_run r;
    r.table = QStringLiteral("kavon_sanad");
    r.kind = {{QStringLiteral("no_sanad"), 2}};
    r.only = {{QStringLiteral("final_final"), 0}};
    r.range_column = QStringLiteral("daftar_date");
    r.from = QStringLiteral("1403/01/01");
    r.to = QStringLiteral("1403/12/29");
    r.set = {{QStringLiteral("final"), 1}};
    r.lock_number = QStringLiteral("daftar_num");
    r.log = write_log{u("قطعي نمودن"), u(" نامه ها "), {}, QStringLiteral("kavon_carbar_control")};
    return r;
}

// A command line of the engine's shell running `sql` on the file ($1).
QString shell(const char* sql)
{
    return QStringLiteral("sqlite3 -bail -cmd '.timeout 10000' \"$1\" \"%1\"").arg(QString::fromUtf8(sql));
}

// As a restore does: a copy written beside the file ($1) with two rows
// more, the journal files removed, the copy renamed over the year.
QString replaced_by_a_longer_copy()
{
    return QStringLiteral("sqlite3 \"$1\" \".backup '$1.copy'\" && "
                          "sqlite3 \"$1.copy\" \"INSERT INTO kavon_sanad (daftar_num, no_sanad, company, "
                          "daftar_date, final_final) VALUES (40, 2, 1, '1403/07/01', 0), (41, 2, 1, '1403/07/02', 0);\" && "
                          "rm -f \"$1-wal\" \"$1-shm\" && mv \"$1.copy\" \"$1\"");
}

// The POSIX locks this process holds on the files named (by their inodes,
// as /proc/locks lists them), each as "file start".
QStringList locks_held_on(const QStringList& files)
{
    QHash<QString, QString> by_inode;
    for (const QString& f : files) {
        struct stat st {};
        if (::stat(QFile::encodeName(f).constData(), &st) == 0)
            by_inode.insert(QString::number(qulonglong(st.st_ino)), QFileInfo(f).fileName());
    }
    QFile table(QStringLiteral("/proc/locks"));
    if (!table.open(QIODevice::ReadOnly))
        return {};
    const QByteArray own = QByteArray::number(QCoreApplication::applicationPid());
    QStringList held;
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        // "1: POSIX  ADVISORY  READ 1234 08:01:5678 128 128"
        if (f.size() >= 7 && f.at(1) == "POSIX" && f.at(4) == own) {
            const QString inode = QString::fromLatin1(f.at(5).mid(f.at(5).lastIndexOf(':') + 1));
            if (by_inode.contains(inode))
                held << by_inode.value(inode) + u' ' + QString::fromLatin1(f.at(6));
        }
    }
    return held;
}

// The lock the engine holds on its shared memory for as long as the year is
// open (its "dead man's switch" byte): while it stands, another process
// knows the log is in use and leaves it; a passing read lock beside it
// comes and goes with each statement.
QString open_year_lock(const QString& year_file)
{
    return QFileInfo(year_file).fileName() + QStringLiteral("-shm 128");
}

// What this process does beside its open year.
enum class beside {
    file_dialog,
    listing_with_types,
    attachment_read,
    linked_read,
    linked_picture,
    linked_copy,
    linked_tiff,
    year_copied,
    plain_read
};

// The data root's file model let fill: every file of the folder listed
// and its icon and type asked for, as a list that shows them does.
bool let_fill(QFileSystemModel& files, const QString& folder, int at_least)
{
    const bool filled = QTest::qWaitFor([&] { return files.rowCount(files.index(folder)) >= at_least; }, 20000);
    const QModelIndex parent = files.index(folder);
    for (int row = 0; row < files.rowCount(parent); ++row) {
        files.data(files.index(row, 0, parent), Qt::DecorationRole);
        files.data(files.index(row, 2, parent), Qt::DisplayRole);
    }
    QTest::qWait(300);   // the model's queued updates
    return filled;
}

} // namespace

class tst_second_process : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    test::tables_fixture tables_;

    // Runs a command line in a process of its own beside the file ($1).
    void in_second_process(const QString& line)
    {
        QProcess sh;
        sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), line, QStringLiteral("sh"), conn_->params().database});
        QVERIFY(sh.waitForFinished(60000));
        QVERIFY2(sh.exitCode() == 0, sh.readAllStandardError().constData());
    }

    // What the engine's shell, in a process of its own, answers on `file`.
    static QString shell_answer(const QString& file, const char* sql)
    {
        QProcess p;
        p.start(QStringLiteral("sqlite3"), {QStringLiteral("-cmd"), QStringLiteral(".timeout 10000"), file,
                                            QString::fromUtf8(sql)});
        if (!p.waitForFinished(60000))
            return QStringLiteral("(no end)");
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    int finals() { return conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE final = 1")).toInt(); }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        if (conn_->engine() != engine_kind::sqlite)
            QSKIP("a server keeps its sessions in step: only a file database is shared by processes");
        if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
            QSKIP("the engine's shell (sqlite3) is not installed");
        tables_.create(*conn_, {QStringLiteral("kavon_sanad"), QStringLiteral("kavon_carbar_control"),
                                QStringLiteral("carbar_control")});
    }

    void init() { tables_.wipe(); }

    // Two finalise runs, the second process at work between them: the
    // second run finalises what the file then holds.
    void a_write_between_two_actions_is_read_data()
    {
        QTest::addColumn<QString>("between");
        QTest::addColumn<int>("finals");
        QTest::newRow("rows added") << shell(
            "INSERT INTO kavon_sanad (daftar_num, no_sanad, company, daftar_date, final_final) VALUES "
            "(10, 2, 1, '1403/03/01', 0), (11, 2, 1, '1403/03/02', 0), (12, 2, 1, '1403/03/03', 0);") << 6;
        QTest::newRow("rows changed") << shell(
            "UPDATE kavon_sanad SET final = 0, daftar_date = '1403/04/01' WHERE daftar_num <= 2;") << 3;
        QTest::newRow("rows removed") << shell("DELETE FROM kavon_sanad WHERE daftar_num = 3;") << 2;
        QTest::newRow("many rows added, the file grown") << shell(
            "WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 20099) "
            "INSERT INTO kavon_sanad (daftar_num, no_sanad, company, daftar_date, final_final, mozoh) "
            "SELECT i, 2, 1, '1403/05/01', 0, printf('%.30c', 'x') FROM n;") << 20003;
        QTest::newRow("the file emptied and filled again") << shell(
            "DELETE FROM kavon_sanad; VACUUM; INSERT INTO kavon_sanad (daftar_num, no_sanad, company, daftar_date, "
            "final_final) VALUES (50, 2, 1, '1403/06/01', 0);") << 1;
        QTest::newRow("the file replaced by a copy with more rows") << replaced_by_a_longer_copy() << 5;
    }
    void a_write_between_two_actions_is_read()
    {
        QFETCH(QString, between);
        QFETCH(int, finals);
        for (int n = 1; n <= 3; ++n)
            conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, no_sanad, company, daftar_date, final_final) "
                                       "VALUES (?, 2, 1, ?, 0)"),
                        {n, QStringLiteral("1403/02/0%1").arg(n)});
        QCOMPARE(run_period(test::store_login(*conn_), finalising()), 3);
        in_second_process(between);
        try {
            run_period(test::store_login(*conn_), finalising());
        } catch (const db_error& e) {
            QFAIL(qPrintable(e.description()));
        }
        QCOMPARE(this->finals(), finals);
        QCOMPARE(conn_->scalar(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
        // What this process wrote is in the file another process reads.
        QProcess count;
        count.start(QStringLiteral("sqlite3"), {conn_->params().database, QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE final = 1")});
        QVERIFY(count.waitForFinished(60000));
        QCOMPARE(count.readAllStandardOutput().trimmed().toInt(), finals);
    }

    // The file replaced by a copy with two more rows under the open link:
    // the next action opens it again once, however long the reopen takes
    // (a slow disk), and reads the copy; the session's own statements go to
    // the file just opened, whether the action is a statement between
    // transactions or a transaction that begins.
    void a_slow_reopen_opens_the_replaced_file_once_data()
    {
        QTest::addColumn<int>("pause");   // milliseconds the reopen takes
        QTest::addColumn<bool>("begins");
        for (const int pause : {0, 25, 80})
            for (const bool begins : {false, true})
                QTest::addRow("%d ms, %s", pause, begins ? "a transaction" : "a statement") << pause << begins;
    }
    void a_slow_reopen_opens_the_replaced_file_once()
    {
        QFETCH(int, pause);
        QFETCH(bool, begins);
        for (int n = 1; n <= 3; ++n)
            conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, no_sanad, company, daftar_date, final_final) "
                                       "VALUES (?, 2, 1, '1403/02/01', 0)"),
                        {n});
        in_second_process(replaced_by_a_longer_copy());
        int reopens = 0;
        set_relink_pause([&] {
            ++reopens;
            QThread::msleep(static_cast<unsigned long>(pause));
        });
        const auto unhooked = qScopeGuard([] { set_relink_pause({}); });
        QThread::msleep(25);   // past the interval between two looks at the path
        const QString count = QStringLiteral("SELECT COUNT(*) FROM kavon_sanad");
        int rows = 0;
        try {
            if (begins) {
                transaction tx(*conn_);
                rows = conn_->scalar(count).toInt();
                tx.commit();
            } else {
                rows = conn_->scalar(count).toInt();
            }
        } catch (const db_error& e) {
            QFAIL(qPrintable(e.description()));
        }
        QCOMPARE(rows, 5);
        QCOMPARE(reopens, 1);
        QCOMPARE(conn_->scalar(count).toInt(), 5);
        QCOMPARE(reopens, 1);
    }

    // The year the program has open is dropped and the administrator's
    // tool restores it (the file is put in place whole): the program's next
    // action reads the restored year, and what it writes lands in the
    // year's file, not in the one removed.
    void a_year_restored_beside_the_program_is_read()
    {
        if (!QFile::exists(test::admin_tool_path()))
            QSKIP("the administrator's tool is not built");
        const QString server_text = test::test_server_text();
        const server_entry server = server_entry::parse(server_text);
        const QString year = test::private_year(server, false);
        const QString root = data_root::path();
        QCOMPARE(test::run_admin_tool(root, {QStringLiteral("create-year"), server_text, year}).code, 0);
        const auto dropped = qScopeGuard([&] { year_store::drop(server, year); });
        const auto letters = [](connection& on) {
            return on.scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE final = 1")).toInt();
        };
        auto conn = year_store::open(server, year);
        const auto put = [&](int n) {
            conn->exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, no_sanad, company, daftar_date, final_final) "
                                      "VALUES (?, 2, 1, '1403/02/01', 0)"),
                       {n});
        };
        for (int n = 1; n <= 3; ++n)
            put(n);
        QCOMPARE(run_period(test::store_login(*conn), finalising()), 3);
        QTemporaryDir folder;
        const test::admin_run backed = test::run_admin_tool(root, {QStringLiteral("backup"), server_text, year,
                                                                   folder.path(), QStringLiteral("before")});
        QVERIFY2(backed.code == 0, qPrintable(backed.err));
        put(4);
        put(5);
        QCOMPARE(run_period(test::store_login(*conn), finalising()), 5);
        QStringList files;
        for (const QString& f : QDir(folder.path()).entryList(QDir::Files, QDir::Name))
            files << folder.filePath(f);
        // The year's files removed, as dropping a year does, and the backup
        // restored by the tool in its place.
        year_store::drop(server, year);
        const test::admin_run restored =
            test::run_admin_tool(root, QStringList{QStringLiteral("restore"), server_text, year} + files);
        QVERIFY2(restored.code == 0, qPrintable(restored.err));
        try {
            QCOMPARE(run_period(test::store_login(*conn), finalising()), 3);
            put(6);
        } catch (const db_error& e) {
            QFAIL(qPrintable(e.description()));
        }
        QCOMPARE(letters(*conn), 3);
        // What the program wrote after the restore is in the year's file.
        conn.reset();
        auto again = year_store::open(server, year);
        QCOMPARE(again->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad")).toInt(), 4);
    }

    // Which files are the engine's: the years' files wherever they lie,
    // any database of the data root with its journal files, what a link
    // points to; a copy under another name is a file like any other.
    void engine_files_data()
    {
        QTest::addColumn<QString>("where");   // "root", "other", or "link": in "other", to a year there
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("engine");
        QTest::newRow("a year") << "other" << "account1405.sqlite" << true;
        QTest::newRow("its write-ahead log") << "other" << "account1405.sqlite-wal" << true;
        QTest::newRow("its shared memory") << "other" << "account1405.sqlite-shm" << true;
        QTest::newRow("its journal") << "root" << "account1405.sqlite-journal" << true;
        QTest::newRow("the help database in the root") << "root" << "help_account.sqlite-wal" << true;
        QTest::newRow("a database elsewhere") << "other" << "help_account.sqlite" << false;
        QTest::newRow("five digits") << "other" << "account14055.sqlite" << false;
        QTest::newRow("a copy of a year") << "root" << "account1405.sqlite.copy" << false;
        QTest::newRow("a backup") << "root" << "Default_Backup_Vexil1405.bak" << false;
        QTest::newRow("a link to a year") << "link" << "page.bmp" << true;
    }
    void engine_files()
    {
        QFETCH(QString, where);
        QFETCH(QString, name);
        QFETCH(bool, engine);
        test::test_server_text();   // the test's own data root
        QTemporaryDir other;
        const QString folder = where == QLatin1String("root") ? data_root::path() : other.path();
        const QString path = QDir(folder).filePath(name);
        if (where == QLatin1String("link")) {
            const QString year = other.filePath(QStringLiteral("account1405.sqlite"));
            QFile made(year);
            QVERIFY(made.open(QIODevice::WriteOnly));
            made.close();
            QVERIFY(QFile::link(year, path));
        }
        QCOMPARE(data_root::engine_file(path), engine);
    }

    // A list of the data root (a file dialog, a file model with types), a
    // year's file chosen as an attachment, the year's file under a second
    // name (a hard link) read, shown, copied or read as pages, the year
    // itself as a copy's source: the engine keeps its locks, the
    // other process's checkpoint finds the year in use and leaves its log,
    // and the next write is in the file that process reads. A plain read
    // and close of the year's file is the hazard itself: the locks go, the
    // log is removed under the program and its next write is lost.
    void the_engine_keeps_its_locks_data()
    {
        QTest::addColumn<beside>("reader");
        QTest::addColumn<bool>("kept");
        QTest::newRow("file dialog over the data root") << beside::file_dialog << true;
        QTest::newRow("folder listing with types") << beside::listing_with_types << true;
        QTest::newRow("the year chosen as an attachment") << beside::attachment_read << true;
        // The same file under a name of no database: told by the file itself.
        QTest::newRow("a hard link to the year read whole") << beside::linked_read << true;
        QTest::newRow("a hard link to the year shown as a picture") << beside::linked_picture << true;
        QTest::newRow("a hard link to the year copied into a set") << beside::linked_copy << true;
        QTest::newRow("a hard link to the year read as TIFF pages") << beside::linked_tiff << true;
        QTest::newRow("the year as a copy's source") << beside::year_copied << true;
        QTest::newRow("plain read and close of the year file") << beside::plain_read << false;
    }
    void the_engine_keeps_its_locks()
    {
        QFETCH(beside, reader);
        QFETCH(bool, kept);
        const server_entry server = server_entry::parse(test::test_server_text());
        const QString year = test::private_year(server, true);
        std::unique_ptr<connection> conn = year_store::open(server, year);
        const auto dropped = qScopeGuard([&] {
            conn.reset();
            year_store::drop(server, year);
        });
        conn->exec(QStringLiteral("CREATE TABLE kept (n integer)"));
        conn->exec(QStringLiteral("INSERT INTO kept (n) VALUES (1)"));
        const QString file = conn->params().database;
        const QString root = QFileInfo(file).absolutePath();
        const QStringList year_files{file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm")};
        QVERIFY(QFile::exists(year_files.at(1)));
        const QString open_lock = open_year_lock(file);
        QVERIFY2(locks_held_on(year_files).contains(open_lock), qPrintable(locks_held_on(year_files).join(u',')));
        // A second name of the year's file beside it, as a person may make.
        const QString linked = QDir(root).filePath(QStringLiteral("scan.bmp"));
        QFile::remove(linked);
        QVERIFY(::link(QFile::encodeName(file).constData(), QFile::encodeName(linked).constData()) == 0);
        const auto unlinked = qScopeGuard([&] { QFile::remove(linked); });
        QTemporaryDir elsewhere;

        switch (reader) {
        case beside::file_dialog: {
            QStringList listed;
            bool filled = false;
            test::when_modal([&](QWidget* modal) {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                if (!dialog)
                    return;
                if (auto* files = dialog->findChild<QFileSystemModel*>())
                    filled = let_fill(*files, root, year_files.size());
                const QAbstractItemModel* shown = dialog->proxyModel();
                const QModelIndex parent = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"))->rootIndex();
                for (int row = 0; row < shown->rowCount(parent); ++row)
                    listed << shown->index(row, 0, parent).data().toString();
                dialog->reject();
            });
            QCOMPARE(file_dialog(nullptr, true, QStringLiteral("t"), root + u'/'), QString());
            QVERIFY(filled);
            // The year's files are not offered.
            for (const QString& f : year_files)
                QVERIFY2(!listed.contains(QFileInfo(f).fileName()), qPrintable(listed.join(u' ')));
            break;
        }
        case beside::listing_with_types: {
            QFileSystemModel files;
            files.setIconProvider(named_icons());
            files.setRootPath(root);
            QVERIFY(let_fill(files, root, year_files.size()));
            break;
        }
        case beside::attachment_read: {
            QByteArray bytes;
            QString why;
            QCOMPARE(read_attachment_file(file, qint64(1) << 30, bytes, &why), attachment_read::unreadable);
            QCOMPARE(why, engine_file_refused);
            QVERIFY(!write_whole_file(file, QByteArrayLiteral("x"), &why));
            QCOMPARE(why, engine_file_refused);
            QCOMPARE(without_engine_files(root, {QFileInfo(file).fileName(), QStringLiteral("page.bmp")}),
                     QStringList{QStringLiteral("page.bmp")});
            break;
        }
        case beside::linked_read: {
            QByteArray bytes;
            QString why;
            QVERIFY(!read_bounded_file(linked, qint64(1) << 30, bytes, &why));
            QCOMPARE(why, engine_file_refused);
            QFile outside;
            QVERIFY(!open_outside_file(outside, linked, &why));
            QCOMPARE(why, engine_file_refused);
            QVERIFY(!write_whole_file(linked, QByteArrayLiteral("x"), &why));
            QCOMPARE(why, engine_file_refused);
            break;
        }
        case beside::linked_picture: {
            QString refusal;
            QVERIFY(kit::picture_file(linked, &refusal).isNull());
            break;
        }
        case beside::linked_copy:
        case beside::year_copied: {
            whole_file_set set;
            const QString name = reader == beside::linked_copy ? QFileInfo(linked).fileName() : QFileInfo(file).fileName();
            QVERIFY(!copy_into_set(set, root, elsewhere.path(), {name}));
            QVERIFY(!QFile::exists(QDir(elsewhere.path()).filePath(name)));
            break;
        }
        case beside::linked_tiff:
            QVERIFY(read_tiff_pages(linked).empty());
            break;
        case beside::plain_read:
            // As a reader that tells a file's kind by its first bytes does.
            for (const QString& f : year_files) {
                QFile plain(f);
                QVERIFY(plain.open(QIODevice::ReadOnly));
                QVERIFY(!plain.read(16).isEmpty());
                plain.close();
            }
            break;
        }

        // Kept: the open year's lock stands. Lost: every lock of the year
        // went with the plain close.
        if (kept)
            QVERIFY2(locks_held_on(year_files).contains(open_lock), qPrintable(locks_held_on(year_files).join(u',')));
        else
            QCOMPARE(locks_held_on(year_files), QStringList());
        // The other process checkpoints and ends.
        QVERIFY(!shell_answer(file, "PRAGMA wal_checkpoint;").isEmpty());
        QCOMPARE(QFile::exists(year_files.at(1)), kept);
        conn->exec(QStringLiteral("INSERT INTO kept (n) VALUES (2)"));
        QCOMPARE(shell_answer(file, "SELECT COUNT(*) FROM kept;"), kept ? QStringLiteral("2") : QStringLiteral("1"));
        if (kept) {
            QCOMPARE(shell_answer(file, "PRAGMA integrity_check;"), QStringLiteral("ok"));
            QCOMPARE(conn->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        }
    }
};

KAVON_DB_TEST_MAIN(tst_second_process)
#include "tst_second_process.moc"
