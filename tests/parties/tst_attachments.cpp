/*
 * Drives the stores behind attachments against a real database: numbered page images in pictures,
 * numbered files in data_public, and the desktop opener for stored bytes. The tests share one
 * connection and one set of tables, emptied before each test, so the counts over a whole table see
 * only what the running test wrote. Rows are written through a store and then read back through it
 * or by plain SQL, to show the numbering without gaps and the difference between an empty and a
 * missing content. The opener tests put a hook in place of the desktop, so no program starts.
 */
#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include "database/connection.h"
#include "database/store/attachment_store.h"
#include "services/files/safe_open.h"
#include "services/scan/scanner.h"
#include "tests/support/company_database.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::store;
using test::count;

class tst_attachments : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    test::tables_fixture fixture_;
    // Company 1, no_sanad 70, sanad 12: the paging test writes the same three values by plain SQL
    // and finds the rows through this owner.
    const attachment_owner owner_{1, 70, 12};

    // The scan result is dereferenced unchecked, so the scanner here has to be one that yields a
    // page; one built with false yields none.
    QByteArray scanned()
    {
        static fake_scanner s;
        return page_bytes(*s.scan());
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {"pictures", "data_public"});
    }
    void cleanupTestCase() { conn_.reset(); }
    void init()
    {
        fixture_.wipe();
    }

    void scanned_pages_are_stored_as_palette_bitmaps()
    {
        const QByteArray page = scanned();
        QVERIFY(page.startsWith("BM"));
        QImage back;
        QVERIFY(back.loadFromData(page));
        QCOMPARE(back.format(), QImage::Format_Indexed8);
        QVERIFY(!fake_scanner(false).scan());
    }

    void new_replace_delete_close_the_gap()
    {
        // Numbers stay 1..n: with a, b, c stored and b replaced by d, removing page 2 leaves a as
        // 1 and c as 2. Removing 2 and then 1 empties the owner without meeting a number that has
        // moved.
        page_store pages(*conn_, owner_);
        const QByteArray a = scanned(), b = scanned(), c = scanned(), d = scanned();
        QCOMPARE(pages.add(a), 1);
        QCOMPARE(pages.add(b), 2);
        QCOMPARE(pages.add(c), 3);
        QCOMPARE(pages.replace(2, d), 2);
        QCOMPARE(*pages.page(2), d);
        pages.remove(2);
        QCOMPARE(pages.pages(), (QVector<int>{1, 2}));
        QCOMPARE(*pages.page(2), c);   // the former page 3 took the number
        pages.remove(2);
        pages.remove(1);
        QCOMPARE(pages.count(), 0);
        // Replacing on an owner without pages stores page 1.
        QCOMPARE(pages.replace(0, a), 1);
        // Another owner's and another company's rows stay apart.
        page_store other(*conn_, {2, 70, 12});
        // This owner differs from owner_ in the company alone, yet its first page is number 1
        // while owner_ already has a page 1.
        QCOMPARE(other.add(b), 1);
        QCOMPARE(pages.count(), 1);
    }

    void paging_holds_one_page_and_skips_gaps()
    {
        page_store pages(*conn_, owner_);
        // Plain SQL, because add() numbers pages without a gap. Each picture holds its own radif
        // as text, so image() tells which row was read.
        for (int radif : {1, 3, 4})
            conn_->exec("INSERT INTO pictures (company, no_sanad, sanad, radif, picture) VALUES (1, 70, 12, ?, ?)",
                        {radif, QByteArray::number(radif)});
        page_cursor cursor(pages);
        QCOMPARE(cursor.position_text(), QString());
        cursor.reload();
        // The position counts the rows present, not their radif: page 3 is the second of three and
        // page 4 the third.
        QCOMPARE(cursor.position_text(), QStringLiteral("1 از 3"));
        QVERIFY(!cursor.previous());
        QVERIFY(cursor.next());
        QCOMPARE(cursor.current(), 3);
        QCOMPARE(cursor.image(), QByteArray("3"));
        // After a move only the current page's bytes are held, whatever the number of pages.
        QCOMPARE(cursor.held_pages(), 1);
        QVERIFY(cursor.next());
        QVERIFY(!cursor.next());
        QCOMPARE(cursor.position_text(), QStringLiteral("3 از 3"));
        // The page is removed behind the cursor's back while the cursor stands on it. go_to(4) has
        // to notice that and fall to a page that still exists, the second of the two left.
        pages.remove(4);
        QVERIFY(!cursor.go_to(4));
        QCOMPARE(cursor.position_text(), QStringLiteral("2 از 2"));
    }

    void files_round_trip_and_renumber()
    {
        file_store files(*conn_, {1, 13, 12});
        QByteArray big(300000, 'x');
        big[0] = '%';
        // The given numbers 3, 7 and 8 are kept at first, so data(3) finds the big file. Listing
        // with true then renumbers the rows to 0, 1 and 2. The blanks round the path are trimmed,
        // and the apostrophe has to come back unharmed.
        files.put(3, " /home/u/report.pdf ", "نامه ' با آپاستروف", big);
        files.put(7, "/home/u/b.docx", "", "b");
        files.put(8, "/home/u/c.txt", "", "");
        QCOMPARE(*files.data(3), big);
        const auto listed = files.files(true);
        QCOMPARE(int(listed.size()), 3);
        QCOMPARE(listed[0].path, QStringLiteral("/home/u/report.pdf"));
        QCOMPARE(listed[0].attach, QStringLiteral("نامه ' با آپاستروف"));
        QVERIFY(listed[0].has_data);
        // A file of no bytes is a stored file too.
        QVERIFY(listed[2].has_data);
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM data_public WHERE radif IN (0, 1, 2)"), 3);
        files.put(1, "/home/u/d.txt", "new", "dd");   // replaces the row in place
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM data_public"), 3);
        // Rows 0, 1, 2 lose their middle one: c.txt moves from 2 to 1, and number 2 answers with
        // no value.
        files.remove(1);
        const auto after = files.files();
        QCOMPARE(int(after.size()), 2);
        QCOMPARE(after[1].path, QStringLiteral("/home/u/c.txt"));
        QVERIFY(!files.data(2));
    }

    // A file of no bytes is stored as no bytes, not as a missing content,
    // whichever way its bytes were read, and reads back as an empty (not a
    // null) array; emptying a row leaves no content at all.
    void a_file_of_no_bytes_is_stored_as_no_bytes_data()
    {
        // Qt tells a null array from an empty one, and a null one is easily bound as SQL NULL;
        // both have to end as a content of length 0.
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("read from an empty file") << QByteArray();
        QTest::newRow("an empty text") << QByteArray("");
    }
    void a_file_of_no_bytes_is_stored_as_no_bytes()
    {
        QFETCH(QByteArray, bytes);
        file_store files(*conn_, owner_);
        files.put(0, "/home/u/empty.txt", "خالي", bytes);
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM data_public WHERE data IS NULL"), 0);
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM data_public WHERE LENGTH(data) = 0"), 1);
        const std::optional<QByteArray> back = files.data(0);
        QVERIFY(back);
        QVERIFY(back->isEmpty());
        QVERIFY(!back->isNull());
        QVERIFY(files.file(0)->has_data);
        QVERIFY(files.files().front().has_data);
        // The whole list replaced keeps it so too.
        files.replace_all({{0, "/home/u/empty.txt", "خالي", bytes}, {1, "/home/u/b.txt", "", "b"}});
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM data_public WHERE data IS NULL"), 0);
        QVERIFY(files.file(0)->has_data);

        QVERIFY(files.clear_data(0, {}).isEmpty());
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM data_public WHERE data IS NULL AND radif = 0"), 1);
        // A cleared row still exists, so data() gives a value holding a null array. A row that is
        // absent gives no value at all.
        QVERIFY(files.data(0));
        QVERIFY(files.data(0)->isNull());
        QVERIFY(!files.file(0)->has_data);
        QCOMPARE(*files.data(1), QByteArray("b"));
    }

    void moving_and_removing_an_owner()
    {
        page_store(*conn_, owner_).add("p");
        // A leftover page at the target number: the move has to replace it, not put "p" beside it
        // as page 2.
        page_store(*conn_, {1, 70, 30}).add("stale");
        {
            // The caller owns the transaction round the move, and the commit comes before the
            // target is read.
            transaction tx(*conn_);
            move_attachments(*conn_, "pictures", owner_, 30);
            tx.commit();
        }
        QCOMPARE(*page_store(*conn_, {1, 70, 30}).page(1), QByteArray("p"));
        QCOMPARE(page_store(*conn_, {1, 70, 30}).count(), 1);
        remove_attachments(*conn_, "pictures", {1, 70, 30});
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM pictures"), 0);
    }

    void opener_never_runs_a_program_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("opened");
        QTest::newRow("document") << "report.pdf" << QByteArray("%PDF-1.4") << true;
        QTest::newRow("text") << "note.txt" << QByteArray("hello") << true;
        QTest::newRow("windows program") << "setup.exe" << QByteArray("MZ..") << false;
        QTest::newRow("shell script") << "run.SH" << QByteArray("echo") << false;
        QTest::newRow("script by its first line") << "readme.txt" << QByteArray("#!/bin/sh\nrm -rf ~") << false;
        // The literal is split because E is a hex digit: written in one piece, "\x7fE" would be
        // read as a single escape.
        QTest::newRow("program by its header") << "photo.jpg" << QByteArray("\x7f" "ELF\x02") << false;
        QTest::newRow("desktop entry") << "a.desktop" << QByteArray("[Desktop Entry]") << false;
        QTest::newRow("script of the browser") << "ab.js" << QByteArray("alert(1)") << false;
    }
    void opener_never_runs_a_program()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, opened);
        QStringList handed;
        // The hook takes the path instead of the desktop and reports success. It refers to a local
        // list, so it is cleared right after the call, before a failing check can leave the
        // method.
        set_desktop_open_hook([&handed](const QString& path) {
            handed << path;
            return true;
        });
        QString folder;
        const open_result r = safe_open(name, bytes, &folder);
        set_desktop_open_hook({});
        QCOMPARE(r == open_result::opened, opened);
        // A refusal must come before the desktop is asked, so nothing is handed over then.
        QCOMPARE(handed.size(), opened ? 1 : 0);
        if (!opened)
            return;
        const QFileInfo copy(handed[0]);
        QCOMPARE(copy.fileName(), name);
        QVERIFY(!copy.isExecutable());
        // The copy lies in a folder that neither the group nor others may read.
        QCOMPARE(QFileInfo(folder).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
        QFile f(handed[0]);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), bytes);
        QDir(folder).removeRecursively();
    }

    void copies_keep_their_own_name()
    {
        // Both kinds of separator are cut away. A path that ends in a separator has no file name,
        // so the third argument is used instead.
        QCOMPARE(copy_target("/tmp/out", "C:\\docs\\report.docx", "x.bin"), QStringLiteral("/tmp/out/report.docx"));
        QCOMPARE(copy_target("/tmp/out", "/home/u/نامه.pdf", "x.bin"), QStringLiteral("/tmp/out/نامه.pdf"));
        QCOMPARE(copy_target("/tmp/out", "../../etc/", "x.bin"), QStringLiteral("/tmp/out/x.bin"));
        QVERIFY(!copy_target("/tmp/out", "a/..", "x.bin").contains("/../"));
    }
};

KAVON_DB_TEST_MAIN(tst_attachments)
#include "tst_attachments.moc"
