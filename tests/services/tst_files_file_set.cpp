// A set of files written all or nothing: the new set in place with nothing
// left beside it, or, when any file cannot be written, synced or put in
// place, the old set byte for byte and no new file.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "services/files/file_set.h"
#include "tests/support/test_main.h"

using namespace kavon;

namespace {

QByteArray content(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

} // namespace

class tst_files_file_set : public QObject {
    Q_OBJECT

    // Writes a.xml, b.xml and c.xml anew into `dir`, where a.xml and b.xml
    // stand already (c.xml is new); true when the set went in place.
    bool write_set(const QDir& dir)
    {
        whole_file_set set;
        for (const char* name : {"a.xml", "b.xml", "c.xml"}) {
            QIODevice* out = set.open(dir.filePath(QLatin1String(name)));
            if (!out)
                return false;
            out->write(QByteArray("new ") + name);
            if (!set.sync_last())
                return false;
        }
        return set.commit();
    }

private slots:
    void cleanup() { set_file_fault({}); }

    void all_or_nothing_data()
    {
        QTest::addColumn<int>("step");   // file_step failing on b.xml; -1 none
        QTest::newRow("all in place") << -1;
        QTest::newRow("b cannot be made") << int(file_step::create);
        QTest::newRow("b cannot be synced") << int(file_step::sync);
        QTest::newRow("b cannot be put in place") << int(file_step::rename);
    }
    void all_or_nothing()
    {
        QFETCH(int, step);
        QTemporaryDir tmp;
        const QDir dir(tmp.path());
        QVERIFY(write_whole_file(dir.filePath(QStringLiteral("a.xml")), "old a"));
        QVERIFY(write_whole_file(dir.filePath(QStringLiteral("b.xml")), "old b"));
        if (step >= 0)
            set_file_fault([step](file_step s, const QString& path) {
                return int(s) == step && path.endsWith(QLatin1String("b.xml")) ? ENOSPC : 0;
            });
        const bool done = write_set(dir);
        set_file_fault({});
        QCOMPARE(done, step < 0);
        const QStringList expected = done ? QStringList{"new a.xml", "new b.xml", "new c.xml"}
                                          : QStringList{"old a", "old b", "<none>"};
        QStringList found;
        for (const char* name : {"a.xml", "b.xml", "c.xml"})
            found << QString::fromLatin1(content(dir.filePath(QLatin1String(name))));
        QCOMPARE(found, expected);
        // Nothing else is left in the folder.
        QStringList names = dir.entryList(QDir::Files | QDir::Hidden);
        names.sort();
        QCOMPARE(names, done ? (QStringList{"a.xml", "b.xml", "c.xml"}) : (QStringList{"a.xml", "b.xml"}));
    }

    // What a writer ended between two renames left in a folder without a
    // note of its set (an older version kept none): the files it had put in
    // place, their old content under a second name, its temporary files.
    // The next writer there and an import's finish_file_set put the old
    // content back and remove the rest; a hidden file of no writer stays.
    void left_behind_data()
    {
        QTest::addColumn<bool>("by_writer");
        QTest::newRow("cleared by the next writer") << true;
        QTest::newRow("cleared by the import") << false;
    }
    void left_behind()
    {
        QFETCH(bool, by_writer);
        QTemporaryDir tmp;
        const QDir dir(tmp.path());
        const auto put = [&](const char* name, const QByteArray& bytes) {
            QVERIFY(write_whole_file(dir.filePath(QLatin1String(name)), bytes));
        };
        // a.xml was put in place, b.xml was not; c.xml had no old file.
        put("a.xml", "new a");
        put("a.xml.old~", "old a");
        put("b.xml", "old b");
        QCOMPARE(::link(QFile::encodeName(dir.filePath(QStringLiteral("b.xml"))).constData(),
                        QFile::encodeName(dir.filePath(QStringLiteral("b.xml.old~"))).constData()),
                 0);
        put(".b.xml.0badf00d.part", "new b");
        put(".c.xml.00c0ffee.part", "new c");
        put("..a.xml.set~.12345678.part", "kavon file set 1\n");
        put(".kept", "not a writer's");
        if (by_writer)
            QVERIFY(write_set(dir));
        else
            finish_file_set(dir.path(), {QStringLiteral("a.xml"), QStringLiteral("b.xml"), QStringLiteral("c.xml")});
        QStringList found;
        for (const char* name : {"a.xml", "b.xml", "c.xml"})
            found << QString::fromLatin1(content(dir.filePath(QLatin1String(name))));
        const QStringList expected = by_writer ? QStringList{"new a.xml", "new b.xml", "new c.xml"}
                                               : QStringList{"old a", "old b", "<none>"};
        QCOMPARE(found, expected);
        QStringList names = dir.entryList(QDir::Files | QDir::Hidden);
        names.sort();
        QCOMPARE(names, by_writer ? (QStringList{".kept", "a.xml", "b.xml", "c.xml"}) : (QStringList{".kept", "a.xml", "b.xml"}));
    }

    // A staged set moved into a folder: linked where both are on one file
    // system, copied across file systems; the old set stays whole when one
    // file cannot be put in place, and the staged files stand as they were.
    void moved_set_data()
    {
        QTest::addColumn<QString>("staging_root");   // empty: beside the target
        QTest::addColumn<bool>("fails");
        QTest::newRow("one file system") << QString() << false;
        QTest::newRow("across file systems") << QStringLiteral("/dev/shm") << false;
        QTest::newRow("b cannot be put in place") << QString() << true;
    }
    void moved_set()
    {
        QFETCH(QString, staging_root);
        QFETCH(bool, fails);
        QTemporaryDir tmp;
        const QDir dir(tmp.path());
        std::unique_ptr<QTemporaryDir> other;
        if (!staging_root.isEmpty()) {
            struct stat a {}, b {};
            if (::stat(QFile::encodeName(staging_root).constData(), &a) != 0
                || ::stat(QFile::encodeName(tmp.path()).constData(), &b) != 0 || a.st_dev == b.st_dev)
                QSKIP("no second file system here");
            other = std::make_unique<QTemporaryDir>(staging_root + QStringLiteral("/kavon_XXXXXX"));
            QVERIFY(other->isValid());
        }
        QVERIFY(dir.mkpath(QStringLiteral("staged")) && dir.mkpath(QStringLiteral("target")));
        const QDir staged(other ? other->path() : dir.filePath(QStringLiteral("staged")));
        const QDir target(dir.filePath(QStringLiteral("target")));
        const QStringList names{QStringLiteral("a.xml"), QStringLiteral("b.xml")};
        for (const QString& n : names) {
            QVERIFY(write_whole_file(staged.filePath(n), "new " + n.toLatin1()));
            QVERIFY(write_whole_file(target.filePath(n), "old " + n.toLatin1()));
        }
        if (fails)
            set_file_fault([](file_step s, const QString& path) {
                return s == file_step::rename && path.endsWith(QLatin1String("b.xml")) ? EIO : 0;
            });
        bool done = false;
        {
            whole_file_set set;
            done = move_into_set(set, staged.path(), target.path(), names) && set.commit();
        }
        set_file_fault({});
        QCOMPARE(done, !fails);
        for (const QString& n : names) {
            QCOMPARE(content(staged.filePath(n)), "new " + n.toLatin1());
            QCOMPARE(content(target.filePath(n)), (fails ? "old " : "new ") + n.toLatin1());
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(staged.filePath(n)).constData(), &st), 0);
            QCOMPARE(st.st_nlink, nlink_t(!fails && !other ? 2 : 1));
        }
        QStringList left = target.entryList(QDir::Files | QDir::Hidden);
        left.sort();
        QCOMPARE(left, names);
        // The staged files removed, the target keeps its content.
        for (const QString& n : names)
            QFile::remove(staged.filePath(n));
        for (const QString& n : names)
            QCOMPARE(content(target.filePath(n)), (fails ? "old " : "new ") + n.toLatin1());
    }

    // Why a set was not written, as its export says it: a full disk in
    // every writer's words, whether the disk refused the bytes while they
    // were written (a file larger than what is held back) or at the sync;
    // any other reason after the export's own text.
    void not_written_text_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("said");
        QTest::newRow("disk full while writing") << int(file_step::write) << ENOSPC << disk_full_text;
        QTest::newRow("quota at sync") << int(file_step::sync) << EDQUOT << disk_full_text;
        QTest::newRow("read-only at create") << int(file_step::create) << EROFS
                                             << QStringLiteral(" نوشته نشد ") + file_reason_text(EROFS);
    }
    void not_written_text()
    {
        QFETCH(int, step);
        QFETCH(int, error);
        QFETCH(QString, said);
        QTemporaryDir tmp;
        set_file_fault([step, error](file_step s, const QString&) { return int(s) == step ? error : 0; });
        whole_file_set set;
        bool written = false;
        if (QIODevice* out = set.open(QDir(tmp.path()).filePath(QStringLiteral("a.xml")))) {
            // More than the device holds back: the refusal comes with a write.
            const QByteArray part(64 * 1024, 'x');
            bool wrote = true;
            for (int i = 0; i < 8 && wrote; ++i)
                wrote = out->write(part) == part.size();
            QCOMPARE(wrote, step != int(file_step::write));
            written = wrote && set.sync_last();
        }
        set_file_fault({});
        QVERIFY(!written);
        QCOMPARE(set_not_written_text(set, QStringLiteral(" نوشته نشد ")), said);
        QVERIFY(QDir(tmp.path()).isEmpty());
    }
};

KAVON_TEST_MAIN(tst_files_file_set)
#include "tst_files_file_set.moc"
