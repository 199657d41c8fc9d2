// A set of files written through whole_file: sync() makes each whole on
// the disk under its temporary name without touching its target, so a
// writer of several files replaces none until every one is whole.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

#include "database/whole_file.h"
#include "tests/support/test_main.h"

using namespace kavon;

namespace {

QByteArray read_bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class tst_whole_file_sync : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { set_file_fault({}); }

    // After sync() the target still holds the old bytes; commit() then
    // replaces it without writing again.
    void sync_leaves_the_target_until_commit()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.xml"));
        QVERIFY(write_whole_file(path, "old"));
        whole_file file(path);
        QVERIFY(file.open());
        file.device()->write("new");
        QVERIFY(file.sync());
        QCOMPARE(read_bytes(path), QByteArray("old"));
        QVERIFY(file.commit());
        QCOMPARE(read_bytes(path), QByteArray("new"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.xml")});
    }

    // A failing sync reports the system's reason, keeps the old file and
    // leaves no temporary file; a later commit() refuses.
    void failing_sync_keeps_the_old_file_data()
    {
        QTest::addColumn<file_step>("step");
        QTest::newRow("write") << file_step::write;
        QTest::newRow("sync") << file_step::sync;
        QTest::newRow("close") << file_step::close;
    }
    void failing_sync_keeps_the_old_file()
    {
        QFETCH(file_step, step);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.xml"));
        QVERIFY(write_whole_file(path, "old"));
        set_file_fault([step](file_step at, const QString&) { return at == step ? ENOSPC : 0; });
        whole_file file(path);
        QVERIFY(file.open());
        file.device()->write(QByteArray(100000, 'x'));
        QVERIFY(!file.sync());
        QVERIFY(!file.error().isEmpty());
        QVERIFY(!file.commit());
        QCOMPARE(read_bytes(path), QByteArray("old"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.xml")});
    }
};

KAVON_GUILESS_TEST_MAIN(tst_whole_file_sync)
#include "tst_whole_file_sync.moc"
