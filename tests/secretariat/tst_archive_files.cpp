// The files tab of an archive document on the engine under test: its own
// file kind beside a request's and a drafted letter's rows of the same
// number, a row stored, one removed with the later ones moved up and every
// file stored at once, each whole or not at all; the locks of an answered
// line, a final document and the update right; a folder never taken for a
// file; the folder import in the archive's words; copies out that ask
// before they overwrite; opening that never runs a program.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "documents/numbering/document_numbering.h"
#include "kit/attach/file_grid.h"
#include "secretariat/workflow/sender_parts.h"
#include "services/data/text_helpers.h"
#include "services/files/safe_open.h"
#include "tests/secretariat/sender_parts_fixture.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;

namespace {

// The archive's file kind in the attachment store.
constexpr int archive_files = 4;

} // namespace

class tst_archive_files : public QObject, protected test::files_tab_ground {
    Q_OBJECT

    // A stored file, read from `path` (by default a path where nothing is).
    void put(int radif, const QString& desc, const QByteArray& bytes, int kind = archive_files, const QString& path = {})
    {
        conn_->exec_binary(QStringLiteral("INSERT INTO data_public (company, no_sanad, sanad, radif, attach, path, data) "
                                          "VALUES (1, ?, 4, ?, ?, ?, ?)"),
                           {kind, radif, desc, path.isEmpty() ? QStringLiteral("/old/%1.txt").arg(radif) : path, bytes});
    }

    // The stored files of a kind's document 4 as "number:description:bytes".
    QStringList stored(int kind = archive_files)
    {
        QStringList out;
        QSqlQuery q = conn_->exec(QStringLiteral("SELECT radif, attach, data FROM data_public WHERE company = 1 AND no_sanad = ? "
                                                 "AND sanad = 4 ORDER BY radif"),
                                  {kind});
        while (q.next())
            out << QStringLiteral("%1:%2:%3").arg(q.value(0).toInt()).arg(q.value(1).toString(),
                                                                         QString::fromUtf8(q.value(2).toByteArray()));
        return out;
    }

    // The files tab of archive document 4 on the stand-in screen, the user
    // holding every right or every right but the update right.
    struct shown {
        test::sender_stand_in host;
        sender_files_tab tab;
        explicit shown(connection& conn, bool update_right = true)
            : host(conn, sender_kind::archive, 1,
                   update_right ? std::function<bool(const QString&)>() : test::without_update_right),
              tab(host)
        {
            host.number = 4;
            tab.show_document(4);
        }
        kit::file_grid* grid() { return tab.sent_grid(); }
    };

private slots:
    void initTestCase() { create_ground(); }
    void init() { start_ground(); }
    void cleanup() { stop_ground(); }

    // A row stored takes its number after the stored ones, removing the
    // middle of three moves the third up, and storing all replaces the
    // list: always the archive's own files, never a request's (kind 5, its
    // answer files 6) or a drafted letter's (11) of the same number, and
    // no answer files are listed.
    void only_its_own_files_change()
    {
        test::put_archive(*conn_, 4);
        put(0, QStringLiteral("يک"), "1");
        put(1, QStringLiteral("دو"), "2");
        put(2, QStringLiteral("سه"), "3");
        for (const int other : {5, 6, 11})
            put(0, QStringLiteral("ديگري"), "other", other);
        shown s(*conn_);
        QVERIFY(!s.tab.answer_grid());
        kit::file_grid* grid = s.grid();
        QCOMPARE(grid->rowCount(), 4);

        grid->set_row_path(3, file(QStringLiteral("d.pdf"), "4"));
        grid->set_row_desc(3, QStringLiteral(" چهار "));
        QVERIFY(grid->store_row(3));
        QCOMPARE(talk_.shown, QStringList{sender_texts::saved});
        QCOMPARE(grid->rowCount(), 5);

        talk_.clear();
        QVERIFY(grid->delete_row(1));
        QCOMPARE(talk_.shown, QStringList{kit::file_grid::delete_question});
        QCOMPARE(stored(), (QStringList{QStringLiteral("0:يک:1"), QStringLiteral("1:سه:3"), QStringLiteral("2:چهار:4")}));
        QCOMPARE(grid->rowCount(), 4);
        QCOMPARE(grid->row_desc(1), QStringLiteral("سه"));
        QVERIFY(grid->row_path(3).isEmpty());

        // Every row read again from its path: the two old ones from files
        // put there, the first row emptied and so dropped.
        grid->set_row_path(0, QString());
        grid->set_row_path(1, file(QStringLiteral("c.txt"), "three"));
        talk_.clear();
        QVERIFY(s.tab.store_all());
        QCOMPARE(talk_.shown, (QStringList{sender_part_texts::sure, sender_texts::saved}));
        QCOMPARE(stored(), (QStringList{QStringLiteral("0:سه:three"), QStringLiteral("1:چهار:4")}));
        QCOMPARE(grid->rowCount(), 3);

        for (const int other : {5, 6, 11})
            QCOMPARE(stored(other), QStringList{QStringLiteral("0:ديگري:other")});
    }

    // The current row taken out with Ctrl+Delete leaves the grid without a
    // question, the rows below moving up; the store keeps the file until
    // every file is stored at once.
    void a_row_taken_out_with_the_keyboard()
    {
        test::put_archive(*conn_, 4);
        put(0, QStringLiteral("يک"), "1", archive_files, file(QStringLiteral("one.txt"), "1"));
        put(1, QStringLiteral("دو"), "2", archive_files, file(QStringLiteral("two.txt"), "2"));
        put(2, QStringLiteral("سه"), "3", archive_files, file(QStringLiteral("three.txt"), "3"));
        shown s(*conn_);
        s.grid()->show();
        s.grid()->setCurrentCell(1, kit::file_grid::desc);
        QTest::keyClick(s.grid(), Qt::Key_Delete);   // Delete alone: nothing taken out
        QCOMPARE(s.grid()->rowCount(), 4);
        QTest::keyClick(s.grid(), Qt::Key_Delete, Qt::ControlModifier);
        QVERIFY(talk_.shown.isEmpty());
        QCOMPARE(s.grid()->rowCount(), 3);
        QCOMPARE(s.grid()->row_desc(1), QStringLiteral("سه"));
        QVERIFY(s.grid()->row_path(2).isEmpty());
        QCOMPARE(s.grid()->currentRow(), 1);
        QCOMPARE(stored().size(), 3);
        QVERIFY(s.tab.store_all());
        QCOMPARE(stored(), (QStringList{QStringLiteral("0:يک:1"), QStringLiteral("1:سه:3")}));
    }

    // An answered line, a final document (the answered line told first)
    // and a user without the update right change no file; a drafted letter
    // of the same number, final and answered, locks nothing.
    void changes_locked_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("action");
        for (const char* state : {"open", "final", "answered", "final, answered", "no right", "gone"})
            for (const char* action : {"store row", "remove row", "store all"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(state), QLatin1String(action))))
                    << QString::fromLatin1(state) << QString::fromLatin1(action);
    }

    void changes_locked()
    {
        QFETCH(QString, state);
        QFETCH(QString, action);
        const bool removing = action == QLatin1String("remove row");
        const QString message = test::lock_refusal(state, removing);
        test::put_archive(*conn_, 4, state.startsWith(QLatin1String("final")), state.endsWith(QLatin1String("answered")));
        conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (company, no_sanad, daftar_num, final) VALUES (1, 5, 4, 1)"));
        conn_->exec(QStringLiteral("INSERT INTO kavon_auto_arja (company, no, daftar_num, radif, mahal, pasokh) "
                                   "VALUES (1, 11, 4, 0, 'سارا', 'ديده شد')"));
        put(0, QStringLiteral("قديم"), "old");
        shown s(*conn_, state != QLatin1String("no right"));
        if (state == QLatin1String("gone"))
            conn_->exec(QStringLiteral("DELETE FROM kavon_sanad WHERE no_sanad = 4"));
        kit::file_grid* grid = s.grid();
        grid->set_row_path(0, file(QStringLiteral("a.txt"), "a"));
        grid->set_row_path(1, file(QStringLiteral("b.txt"), "b"));
        grid->set_row_desc(1, QStringLiteral("ب"));
        bool done = false;
        if (action == QLatin1String("store row"))
            done = grid->store_row(1);
        else if (removing)
            done = grid->delete_row(0);
        else
            done = s.tab.store_all();
        QCOMPARE(done, message.isEmpty());
        if (message.isEmpty()) {
            QVERIFY(stored() != QStringList{QStringLiteral("0:قديم:old")});
            return;
        }
        QCOMPARE(talk_.shown, QStringList{message});
        QCOMPARE(stored(), QStringList{QStringLiteral("0:قديم:old")});
        QCOMPARE(s.host.reloads, state == QLatin1String("gone") ? 1 : 0);
        // Copying out stays.
        QTemporaryDir out;
        QVERIFY(!grid->copy_row_to(0, out.path()).isEmpty());
    }

    // Another station's delete of document 3 renumbered the documents while
    // document 4's files are shown: its neighbour now stands at 4. A file
    // stored, removed or all stored then is refused with "changed
    // meanwhile" (said, and the screen shows anew); the neighbour's file
    // stays as it was.
    void a_renumbered_document_takes_no_file_change_data()
    {
        QTest::addColumn<QString>("action");
        for (const char* action : {"store row", "remove row", "store all"})
            QTest::newRow(action) << QString::fromLatin1(action);
    }
    void a_renumbered_document_takes_no_file_change()
    {
        QFETCH(QString, action);
        for (qint64 n = 4; n <= 5; ++n)
            conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (company, no_sanad, daftar_num, daftar_date, mozoh, name_gir, "
                                       "final, batel) VALUES (1, 4, ?, '1403/01/10', ?, 'سند', 0, 0)"),
                        {n, QStringLiteral("سند %1").arg(n)});
        conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (company, no_sanad, daftar_num, daftar_date, mozoh, name_gir, "
                                   "final, batel) VALUES (1, 4, 3, '1403/01/10', 'سند 3', 'سند', 0, 0)"));
        put(0, QStringLiteral("خودش"), "own");
        conn_->exec_binary(QStringLiteral("INSERT INTO data_public (company, no_sanad, sanad, radif, attach, path, data) "
                                          "VALUES (1, ?, 5, 0, 'همسايه', '/old/n.txt', ?)"),
                           {archive_files, QByteArray("neighbour")});
        shown s(*conn_);
        QVERIFY(documents::document_numbering(*conn_)
                    .delete_document(sender_document_kind(sender_kind::archive), 1, 3, {})
                    .done);
        kit::file_grid* grid = s.grid();
        grid->set_row_path(0, file(QStringLiteral("a.txt"), "a"));
        grid->set_row_desc(0, QStringLiteral("الف"));
        talk_.clear();
        bool done = false;
        if (action == QLatin1String("store row"))
            done = grid->store_row(0);
        else if (action == QLatin1String("remove row"))
            done = grid->delete_row(0);
        else
            done = s.tab.store_all();
        QVERIFY(!done);
        QCOMPARE(talk_.shown.last(), sender_texts::changed_meanwhile);
        QCOMPARE(s.host.reloads, 1);
        QCOMPARE(stored(), QStringList{QStringLiteral("0:همسايه:neighbour")});
    }

    // A path is a file or it is refused: a folder, with or without a
    // separator at its end and whatever it holds, is no file; a path ending
    // in a separator names a folder or nothing. Stored one row or all at
    // once, a row refused changes nothing.
    void only_a_file_is_stored_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        QTest::newRow("a file") << "a.txt" << QString();
        QTest::newRow("no such file") << "gone.txt" << sender_part_texts::path_wrong;
        QTest::newRow("a folder with files, separator") << "full/" << sender_part_texts::not_a_file;
        QTest::newRow("a folder with files") << "full" << sender_part_texts::not_a_file;
        QTest::newRow("an empty folder, separator") << "empty/" << sender_part_texts::not_a_file;
        QTest::newRow("no such folder, separator") << "nowhere/" << sender_part_texts::path_wrong;
        QTest::newRow("a file with a separator") << "a.txt/" << sender_part_texts::path_wrong;
    }

    void only_a_file_is_stored()
    {
        QFETCH(QString, path);
        QFETCH(QString, message);
        QDir(dir_->path()).mkpath(QStringLiteral("full"));
        QDir(dir_->path()).mkpath(QStringLiteral("empty"));
        file(QStringLiteral("full/first.txt"), "first");
        file(QStringLiteral("a.txt"), "new");
        test::put_archive(*conn_, 4);
        put(0, QStringLiteral("قديم"), "old", archive_files, file(QStringLiteral("kept.txt"), "old"));
        const QStringList before = stored();
        for (const bool all : {false, true}) {
            shown s(*conn_);
            s.grid()->set_row_path(1, dir_->filePath(path));
            s.grid()->set_row_desc(1, QStringLiteral("شرح"));
            talk_.clear();
            const bool done = all ? s.tab.store_all() : s.grid()->store_row(1);
            QCOMPARE(done, message.isEmpty());
            if (message.isEmpty()) {
                QCOMPARE(stored(), (QStringList{QStringLiteral("0:قديم:old"), QStringLiteral("1:شرح:new")}));
                continue;
            }
            QCOMPARE(talk_.shown.last(), message);
            QCOMPARE(stored(), before);
            if (all)
                QCOMPARE(s.grid()->currentRow(), 1);
        }
    }

    // Storing all with a stored file no longer at its path on this
    // computer is refused and changes nothing, the rows after it neither.
    void store_all_with_a_file_gone_changes_nothing()
    {
        test::put_archive(*conn_, 4);
        put(0, QStringLiteral("يک"), "1", archive_files, file(QStringLiteral("one.txt"), "1"));
        put(1, QStringLiteral("دو"), "2");   // its path names nothing here
        shown s(*conn_);
        s.grid()->set_row_path(2, file(QStringLiteral("three.txt"), "3"));
        s.grid()->set_row_desc(2, QStringLiteral("سه"));
        QVERIFY(!s.tab.store_all());
        QCOMPARE(talk_.shown, (QStringList{sender_part_texts::sure, sender_part_texts::path_wrong}));
        QCOMPARE(stored(), (QStringList{QStringLiteral("0:يک:1"), QStringLiteral("1:دو:2")}));
        QCOMPARE(s.grid()->currentRow(), 1);
        QCOMPARE(s.grid()->row_desc(2), QStringLiteral("سه"));
    }

    // The folder's files become rows not stored; the archive asks with the
    // count written right after its first word and says a folder cannot be
    // listed with its own "1".
    void folder_import_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<short>("answer");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("said");
        const QString asked = QStringLiteral("تغداد %1 مورد به ليست اضافه ميگردد \r\r آيا شما مطمئن هستيد ..... ادامه ");
        QTest::newRow("three files") << "three" << short(1) << 5 << QStringList{asked.arg(3)};
        QTest::newRow("declined") << "three" << short(0) << 2 << QStringList{asked.arg(3)};
        QTest::newRow("an empty folder") << "empty" << short(1) << 2 << QStringList{asked.arg(0)};
        QTest::newRow("no folder given") << "" << short(1) << 2 << QStringList{};
        QTest::newRow("no such folder") << "nowhere" << short(1) << 2
                                        << QStringList{QStringLiteral(" اشکالي در انتخاب وجود دارد 1"), asked.arg(0)};
    }

    void folder_import()
    {
        QFETCH(QString, folder);
        QFETCH(short, answer);
        QFETCH(int, rows);
        QFETCH(QStringList, said);
        test::put_archive(*conn_, 4);
        put(0, QStringLiteral("قديم"), "old");
        QDir(dir_->path()).mkpath(QStringLiteral("three"));
        QDir(dir_->path()).mkpath(QStringLiteral("empty"));
        for (const char* name : {"c.txt", "a.pdf", "b.docx"})
            file(QStringLiteral("three/") + QLatin1String(name), name);
        shown s(*conn_);
        s.tab.set_folder(folder.isEmpty() ? QString() : dir_->filePath(folder));
        QCOMPARE(s.tab.folder_list()->count(), folder == QLatin1String("three") ? 3 : 0);
        talk_.answer = answer;
        s.tab.import_folder();
        QCOMPARE(talk_.shown, said);
        QCOMPARE(s.grid()->rowCount(), rows);
        if (rows == 5) {
            const QStringList names{QStringLiteral("a.pdf"), QStringLiteral("b.docx"), QStringLiteral("c.txt")};
            for (int i = 0; i < 3; ++i) {
                QCOMPARE(s.grid()->row_path(i + 1), dir_->filePath(QStringLiteral("three/") + names[i]));
                QVERIFY(s.grid()->row_desc(i + 1).isEmpty());
            }
            QCOMPARE(s.grid()->currentRow(), 0);
        }
        QCOMPARE(stored(), QStringList{QStringLiteral("0:قديم:old")});
    }

    // A copy out goes under the file's own name and asks before it
    // overwrites a file of that name; declined, the file there stays.
    void copy_out_asks_before_overwriting_data()
    {
        QTest::addColumn<short>("answer");
        QTest::newRow("overwritten") << short(1);
        QTest::newRow("declined") << short(0);
    }

    void copy_out_asks_before_overwriting()
    {
        QFETCH(short, answer);
        test::put_archive(*conn_, 4);
        put(0, QStringLiteral("نامه"), "stored bytes");
        shown s(*conn_);
        QTemporaryDir out;
        const QString target = QDir(out.path()).filePath(QStringLiteral("0.txt"));
        QCOMPARE(s.grid()->copy_row_to(0, out.path()), target);
        QCOMPARE(talk_.shown, QStringList{kit::file_grid::copied + path_in_text(target)});
        {
            QFile there(target);
            QVERIFY(there.open(QIODevice::WriteOnly | QIODevice::Truncate));
            there.write("mine");
        }
        talk_.clear();
        talk_.answer = answer;
        QCOMPARE(s.grid()->copy_row_to(0, out.path()), answer ? target : QString());
        QCOMPARE(talk_.shown.first(), kit::file_grid::replace_question);
        QFile written(target);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), answer ? QByteArray("stored bytes") : QByteArray("mine"));
        // A row holding no stored bytes copies nothing.
        conn_->exec(QStringLiteral("UPDATE data_public SET data = NULL"));
        talk_.clear();
        QVERIFY(s.grid()->copy_row_to(0, out.path()).isEmpty());
        QCOMPARE(talk_.shown, QStringList{kit::file_grid::nothing_stored});
    }

    // Opening hands the desktop a private copy that cannot run, and never a
    // program or script, stored or only chosen.
    void opening_runs_no_program_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("store");
        QTest::addColumn<bool>("opens");
        QTest::newRow("stored text") << "note.txt" << QByteArray("hello") << true << true;
        QTest::newRow("stored script") << "run.sh" << QByteArray("#!/bin/sh\nrm -rf ~\n") << true << false;
        QTest::newRow("stored program named as a picture") << "x.jpg" << QByteArray("\x7f" "ELF\x02\x01\x01") << true
                                                           << false;
        QTest::newRow("chosen script") << "run.sh" << QByteArray("#!/bin/sh\n") << false << false;
        QTest::newRow("chosen program") << "tool" << QByteArray("\x7f" "ELF\x02\x01\x01") << false << false;
    }

    void opening_runs_no_program()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, store);
        QFETCH(bool, opens);
        test::put_archive(*conn_, 4);
        const QString path = file(name, bytes);
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
        if (store) {
            conn_->exec_binary(QStringLiteral("INSERT INTO data_public (company, no_sanad, sanad, radif, attach, path, data) "
                                              "VALUES (1, 4, 4, 0, 'f', ?, ?)"),
                               {path, bytes});
            QFile::remove(path);   // a stored file opens from its bytes
        }
        shown s(*conn_);
        if (!store) {
            s.grid()->set_row_path(0, path);
            s.grid()->set_row_desc(0, QStringLiteral("f"));
        }
        QCOMPARE(s.grid()->open_row(0), opens);
        QCOMPARE(handed_.size(), opens ? 1 : 0);
        if (!opens) {
            QCOMPARE(talk_.shown, QStringList{kit::file_grid::program_refused});
            return;
        }
        QVERIFY(handed_[0] != path);
        QFile copy(handed_[0]);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), bytes);
        QVERIFY(!(copy.permissions() & (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther)));
    }
};

KAVON_DB_TEST_MAIN(tst_archive_files)
#include "tst_archive_files.moc"
