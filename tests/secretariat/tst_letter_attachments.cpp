// Scanned pages and attached files of letters on the engine under test:
// pages from the fake scanner paged "n از m" and deleted without gaps,
// files stored, copied out under their own name without overwriting
// unasked, opened only when they are no program, and every change refused
// without the right, after an answer or on a final letter.
#include <QTemporaryDir>
#include <QtTest>

#include "services/data/text_helpers.h"
#include "database/store/attachment_store.h"
#include "secretariat/letters/letter_store.h"
#include "secretariat/letters/letter_texts.h"
#include "services/files/safe_open.h"
#include "services/scan/scanner.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat::letters;

// Runs the page and file calls of letter_store against a real database and reads each result back
// through pages() and files(). QtTest calls init() before every case and every data row, so a case
// starts with empty letter tables, full rights and two letters that share the number 4, one
// outgoing and one incoming. The connection, the session and the temporary folder outlive the
// cases, so files written by one case are still on disk in the next. A case loads its letter once
// and passes that same loaded_letter to the later saves and deletes.
class tst_letter_attachments : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    login_state session_ = test::letter_session();
    QTemporaryDir dir_;

    // Returns the full path, or an empty string if the file can't be opened. The QFile closes when
    // the function returns, so the bytes are on disk before the store reads them. An existing file
    // of that name is truncated, which lets data rows write the same name again; a subfolder in
    // the name must already exist.
    QString write_file(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(bytes);
        return path;
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, test::letter_tables);
    }

    void init()
    {
        test::clear_letter_tables(*conn_);
        // Granted again each time because the "no right" row of changes_refused() takes rights
        // away.
        test::grant_letter_rights();
        // Kind first, then number. Both kinds get number 4, so a lookup by number alone would mix
        // up their attachments.
        test::put_letter(*conn_, 2, 4);
        test::put_letter(*conn_, 1, 4);
    }

    void pages_from_the_scanner()
    {
        fake_scanner scanner;
        letter_store store(test::letter_login(*conn_, session_), letter_kind::outgoing);
        const loaded_letter shown = store.loaded(*store.find(4));
        QList<QByteArray> scanned;
        for (int i = 0; i < 3; ++i) {
            scanned << page_bytes(*scanner.scan());
            // True with position 0 appends, and the returned key is the new page number, counted
            // from 1: the first pass (i = 0) must give 1, the third 3. The replacement further
            // down passes false and the page's own number.
            QCOMPARE(store.save_page(shown, scanned.last(), true, 0).key.toInt(), i + 1);
        }
        store::page_store pages = store.pages(4);
        store::page_cursor cursor(pages);
        cursor.reload();
        QCOMPARE(cursor.position_text(), QStringLiteral("1 از 3"));
        QVERIFY(cursor.next());
        QCOMPARE(cursor.position_text(), QStringLiteral("2 از 3"));
        QCOMPARE(cursor.image(), scanned[1]);
        // Replacing page 2 keeps three pages.
        scanned[1] = page_bytes(*scanner.scan());
        QCOMPARE(store.save_page(shown, scanned[1], false, 2).key.toInt(), 2);
        QCOMPARE(*pages.page(2), scanned[1]);
        // Deleting page 2 moves the former page 3 into its place.
        QVERIFY(store.delete_page(shown, 2).ok());
        QCOMPARE(pages.pages(), (QVector<int>{1, 2}));
        QCOMPARE(*pages.page(2), scanned[2]);
        // The cursor stood on page 2 before the deletion; reloading takes it back to the first
        // page and picks up the new count.
        cursor.reload();
        QCOMPARE(cursor.position_text(), QStringLiteral("1 از 2"));
        // The incoming letter of the same number has no pages.
        QCOMPARE(store::page_store(*conn_, {1, 21, 4}).count(), 0);
        QVERIFY(!store.save_page(shown, {}, true, 0).ok());   // nothing in the viewer
    }

    void changes_refused_data()
    {
        // The state names what is done to the letter before the change is tried. An empty message
        // means the change must succeed.
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<QString>("message");
        QTest::newRow("answered copy, save") << "answered" << false << letter_texts::copy_answered_save;
        QTest::newRow("answered copy, delete") << "answered" << true << letter_texts::copy_answered_delete;
        QTest::newRow("final, save") << "final" << false << letter_texts::final_attachment_save;
        QTest::newRow("final, delete") << "final" << true << letter_texts::final_no_delete;
        QTest::newRow("no right") << "no right" << true << letter_texts::no_right;
        // The counter-case: a copy line without an answer must not block saving.
        QTest::newRow("unanswered copy") << "unanswered" << false << QString();
    }

    void changes_refused()
    {
        QFETCH(QString, state);
        QFETCH(bool, deleting);
        QFETCH(QString, message);
        letter_store store(test::letter_login(*conn_, session_), letter_kind::outgoing);
        const loaded_letter shown = store.loaded(*store.find(4));
        // One page and one file go in while changes are still allowed, so the deletions have
        // something to act on and both counts start at 1.
        QVERIFY(store.save_page(shown, QByteArrayLiteral("BM-page"), true, 0).ok());
        const QString path = write_file(QStringLiteral("a.txt"), QByteArrayLiteral("text"));
        QVERIFY(store.save_file(shown, 0, path, QStringLiteral("متن")).ok());
        // The letter was loaded before this point, so the snapshot passed below knows nothing of
        // the new state. The refusal has to come from what holds when the change is made.
        if (state == QStringLiteral("answered") || state == QStringLiteral("unanswered"))
            conn_->exec(QStringLiteral("INSERT INTO kavon_copy (company, daftar_num, radif, mahal, pasokh) VALUES (1, 4, 0, 'سارا', ?)"),
                        {state == QStringLiteral("answered") ? QStringLiteral("ديدم") : QString()});
        else if (state == QStringLiteral("final"))
            conn_->exec(QStringLiteral("UPDATE kavon_sanad SET final = 1"));
        else
            test::grant_letter_rights(false, true);
        const store::save_outcome page = deleting ? store.delete_page(shown, 1)
                                                  : store.save_page(shown, QByteArrayLiteral("BM-other"), true, 0);
        const store::save_outcome file = deleting ? store.delete_file(shown, 0) : store.save_file(shown, 1, path, QStringLiteral("دو"));
        QCOMPARE(page.message, message);
        QCOMPARE(file.message, message);
        // A refused save or delete leaves the one attachment from the setup; the allowed row adds
        // a second, 1 + 1 = 2.
        QCOMPARE(store.pages(4).count(), message.isEmpty() ? 2 : 1);
        QCOMPARE(int(store.files(4).files().size()), message.isEmpty() ? 2 : 1);
    }

    void file_checks_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("message");
        // The file does exist here, so the blank description alone causes the refusal.
        QTest::newRow("no description") << "a.pdf" << " " << letter_texts::file_no_description;
        QTest::newRow("no path") << "" << "نامه" << letter_texts::file_no_path;
        QTest::newRow("nothing there") << "missing.pdf" << "نامه" << letter_texts::file_path_wrong;
        QTest::newRow("a folder with files") << "full/" << "نامه" << letter_texts::file_is_folder;
        // Unlike the folder holding b.txt, an empty folder gets the wrong-path message.
        QTest::newRow("an empty folder") << "empty/" << "نامه" << letter_texts::file_path_wrong;
    }

    void file_checks()
    {
        QFETCH(QString, path);
        QFETCH(QString, description);
        QFETCH(QString, message);
        write_file(QStringLiteral("a.pdf"), QByteArrayLiteral("%PDF"));
        QDir(dir_.path()).mkpath(QStringLiteral("full"));
        QDir(dir_.path()).mkpath(QStringLiteral("empty"));
        write_file(QStringLiteral("full/b.txt"), QByteArrayLiteral("b"));
        letter_store store(test::letter_login(*conn_, session_), letter_kind::incoming);
        // An empty path is passed on as it is, since joining an empty name to the temporary folder
        // would name the folder itself.
        const QString where = path.isEmpty() ? QString() : dir_.filePath(path) + (path.endsWith(u'/') ? QStringLiteral("/") : QString());
        const store::save_outcome out = store.save_file(store.loaded(*store.find(4)), 0, where, description);
        QCOMPARE(out.message, message);
        QCOMPARE(int(store.files(4).files().size()), 0);
    }

    void files_round_trip()
    {
        letter_store store(test::letter_login(*conn_, session_), letter_kind::incoming);
        const loaded_letter shown = store.loaded(*store.find(4));
        const QByteArray body("%PDF-1.4 letter body");
        const QString path = write_file(QStringLiteral("نامه اداري.pdf"), body);
        QCOMPARE(store.save_file(shown, 0, path, QStringLiteral(" متن نامه ")).key.toInt(), 0);
        // Position 9 lies past the end, so the file takes the next free place, 1, and leaves no
        // gap. Files count from 0, pages from 1.
        QCOMPARE(store.save_file(shown, 9, write_file(QStringLiteral("b.txt"), "b"), QStringLiteral("ب")).key.toInt(), 1);
        const auto files = store.files(4).files();
        QCOMPARE(int(files.size()), 2);
        // Saved with a blank on either side, read back trimmed.
        QCOMPARE(files[0].attach, QStringLiteral("متن نامه"));
        QCOMPARE(files[0].path, path);

        // A separate folder, because the source file of the same name still lies in dir_.
        QTemporaryDir out;
        const copy_outcome copied = store.copy_file_out(4, 0, out.path(), false);
        QCOMPARE(copied.what, copy_outcome::kind::copied);
        QCOMPARE(copied.target, QDir(out.path()).filePath(QStringLiteral("نامه اداري.pdf")));
        QCOMPARE(copied.message, letter_texts::file_copied + path_in_text(copied.target));
        QFile written(copied.target);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), body);
        written.close();
        // A file of that name stays until the user agrees to replace it.
        QFile::remove(copied.target);
        // The temporary QFile creates an empty file and closes at once. Its size then shows what
        // happened: 0 means untouched, the body's length means replaced.
        QVERIFY(QFile(copied.target).open(QIODevice::WriteOnly));
        QCOMPARE(store.copy_file_out(4, 0, out.path(), false).what, copy_outcome::kind::would_overwrite);
        QCOMPARE(QFileInfo(copied.target).size(), 0);
        QCOMPARE(store.copy_file_out(4, 0, out.path(), true).what, copy_outcome::kind::copied);
        QCOMPARE(QFileInfo(copied.target).size(), body.size());
        QCOMPARE(store.copy_file_out(4, 5, out.path(), false).what, copy_outcome::kind::nothing_stored);

        // Deleting the first leaves the second at position 0.
        QVERIFY(store.delete_file(shown, 0).ok());
        const auto left = store.files(4).files();
        QCOMPARE(int(left.size()), 1);
        QCOMPARE(left[0].radif, 0);
        QCOMPARE(left[0].attach, QStringLiteral("ب"));
    }

    void opening_never_runs_a_program()
    {
        QStringList handed;
        // Takes the place of the desktop and records the paths it is handed; returning true
        // reports a successful opening.
        set_desktop_open_hook([&](const QString& p) {
            handed << p;
            return true;
        });
        letter_store store(test::letter_login(*conn_, session_), letter_kind::incoming);
        const loaded_letter shown = store.loaded(*store.find(4));
        QVERIFY(store.save_file(shown, 0, write_file(QStringLiteral("run.sh"), "#!/bin/sh\nrm -rf ~\n"), QStringLiteral("اسكريپت")).ok());
        QVERIFY(store.save_file(shown, 1, write_file(QStringLiteral("note.txt"), "hello"), QStringLiteral("يادداشت")).ok());
        QCOMPARE(store.open_file(4, 0), open_result::refused_program);
        // The refusal must come before anything is handed over, not after.
        QVERIFY(handed.isEmpty());
        QCOMPARE(store.open_file(4, 1), open_result::opened);
        QCOMPARE(handed.size(), 1);
        QVERIFY(handed[0].endsWith(QStringLiteral("note.txt")));
        // The file handed to the desktop must not carry the owner's execute permission.
        QVERIFY(!(QFileInfo(handed[0]).permissions() & QFileDevice::ExeOwner));
        QCOMPARE(store.open_file(4, 7), open_result::failed);
        // The hook refers to the local list, so it is removed before that list goes out of scope.
        set_desktop_open_hook({});
    }
};

KAVON_DB_TEST_MAIN(tst_letter_attachments)
#include "tst_letter_attachments.moc"
