// The files tab of a workflow request on the engine under test: a first
// file stored as number 0, the middle one removed, everything stored at
// once or nothing, gaps closed when shown, the folder import and the
// description copy, copies out that ask before they replace, opening that
// never runs a program, and the refusal codes the parts decide by.
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "database/store/attachment_store.h"
#include "kit/attach/file_grid.h"
#include "secretariat/workflow/sender_parts.h"
#include "services/files/safe_open.h"
#include "services/ui/grid_layout.h"
#include "tests/secretariat/sender_parts_fixture.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

// Drives the files tab against a real test database and compares what reaches the data_public
// table, the grids and the user. A typical test seeds rows with put(), builds the tab through the
// shown helper, acts on a grid or the tab, then reads the table back with stored() and checks the
// recorded dialogue texts. Rows under code 5 are the request's sent files and rows under code 6
// its answer files. Seeding comes before showing, because the tab fills its grids in
// show_document(). Questions are answered through talk_, so its answer has to be set before the
// action that asks.
Q_DECLARE_METATYPE(kavon::secretariat::sender_kind)

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;

// QObject stands first among the bases because moc requires it. The connection, the recorded
// dialogue, the test folder and the list of handed-over files come from the second base. QtTest
// runs the private slots as tests and feeds a slot from the one of the same name ending in _data.
class tst_sender_parts : public QObject, protected test::files_tab_ground {
    Q_OBJECT

    // The request's stored files as "number:description:bytes".
    QStringList stored(qint64 number = 4, int code = 5, short company = 1)
    {
        QStringList out;
        // The order by radif makes the list comparable entry by entry, so a wrong number and a
        // wrong order both show up. The bound values follow the order of the conditions, company,
        // code, number, and not the order of the parameters.
        QSqlQuery q = conn_->exec(QStringLiteral("SELECT radif, attach, data FROM data_public WHERE company = ? AND no_sanad = ? "
                                                 "AND sanad = ? ORDER BY radif"),
                                  {company, code, number});
        // The number is filled in first, then both texts in a single arg() call, so a description
        // or content that itself holds a "%3" is not substituted again. A file 0 described as "f"
        // with content "x" reads "0:f:x".
        while (q.next())
            out << QStringLiteral("%1:%2:%3").arg(q.value(0).toInt()).arg(q.value(1).toString(),
                                                                         QString::fromUtf8(q.value(2).toByteArray()));
        return out;
    }

    // Writes a row straight into the table, past the tab and its checks, so a test can set up
    // states the tab would not produce, such as gaps in the numbers. The company is fixed at 1,
    // the default stored() reads with.
    void put(int radif, const QString& desc, const QByteArray& bytes, qint64 number = 4, int code = 5)
    {
        // The path is made from the number, so file 0 carries "/old/0.txt". Nothing is created
        // there: a test that stores such a row again must first give it a path that exists, while
        // a copy out takes its name, "0.txt", from it.
        conn_->exec_binary(QStringLiteral("INSERT INTO data_public (company, no_sanad, sanad, radif, attach, path, data) "
                                          "VALUES (1, ?, ?, ?, ?, ?, ?)"),
                           {code, number, radif, desc, QStringLiteral("/old/%1.txt").arg(radif), bytes});
    }

    // The tab of request 4 of the stand-in screen.
    struct shown {
        // The host is declared before the tab because members are built in this order and
        // destroyed in reverse: the tab is constructed on the host and must not outlive it.
        test::sender_stand_in host;
        sender_files_tab tab;
        shown(connection& conn, qint64 number) : host(conn, sender_kind::request), tab(host)
        {
            // A number of 0 stands for a request never saved, so no request row is written for it.
            // For other numbers the row has to exist before show_document().
            if (number > 0)
                test::put_request(conn, number);
            host.number = number;
            tab.show_document(number);
        }
    };

private slots:
    void initTestCase() { create_ground(); }
    // Runs before every test and every data row, and cleanup() after it, while initTestCase() runs
    // once. Tests can therefore rely on numbers such as request 4 without clearing up after one
    // another.
    void init() { start_ground(); }
    void cleanup() { stop_ground(); }

    // The first file of a request takes number 0 and a blank row follows;
    // the files of another request or kind stay as they were.
    void first_file_is_numbered_0()
    {
        // Two neighbours that must survive: the first has the same code under request 5, the
        // second the same request under code 6. A write that matched on too few columns would
        // touch one of them.
        put(0, QStringLiteral("ديگري"), "other", 5);
        put(0, QStringLiteral("پاسخ"), "answer", 4, 6);
        shown s(*conn_, 4);
        kit::file_grid* grid = s.tab.sent_grid();
        QCOMPARE(grid->rowCount(), 1);
        grid->set_row_path(0, file(QStringLiteral("a.pdf"), "%PDF one"));
        // The blanks around the description are deliberate: the stored text is compared without
        // them further down, so storing has to trim.
        grid->set_row_desc(0, QStringLiteral(" نامه "));
        QVERIFY(grid->store_row(0));
        QCOMPARE(stored(), QStringList{QStringLiteral("0:نامه:%PDF one")});
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(talk_.shown.last(), sender_texts::saved);
        QCOMPARE(stored(5), QStringList{QStringLiteral("0:ديگري:other")});
        QCOMPARE(stored(4, 6), QStringList{QStringLiteral("0:پاسخ:answer")});
        // The answer files are listed read only, with their paths.
        QCOMPARE(s.tab.answer_grid()->rowCount(), 1);
        QVERIFY(s.tab.answer_grid()->read_only());
        QCOMPARE(s.tab.answer_grid()->row_desc(0), QStringLiteral("پاسخ"));
        QCOMPARE(s.tab.answer_grid()->row_path(0), QStringLiteral("/old/0.txt"));
        QVERIFY(!s.tab.answer_grid()->isColumnHidden(kit::file_grid::path));
    }

    // The description list offers the company's file descriptions (list 9)
    // and nothing of another list or company.
    void descriptions_offered()
    {
        for (const auto& [code, company, text] : {std::tuple{9, 1, "فاکتور"}, std::tuple{9, 1, "پيوست"},
                                                  std::tuple{9, 2, "ديگري"}, std::tuple{5, 1, "اقدام"}})
            conn_->exec(QStringLiteral("INSERT INTO list_desc (code, explain, company, radif) VALUES (?, ?, ?, 1)"),
                        {code, QString::fromUtf8(text), company});
        shown s(*conn_, 4);
        kit::file_grid* grid = s.tab.sent_grid();
        // The delegate is asked for its editor directly, so the list can be read without putting
        // the grid into edit mode. The viewport is its parent, so the editor is still freed when a
        // failing check returns early.
        QWidget* editor = grid->itemDelegateForColumn(kit::file_grid::desc)
                              ->createEditor(grid->viewport(), {}, grid->model()->index(0, kit::file_grid::desc));
        auto* box = qobject_cast<QComboBox*>(editor);
        QVERIFY(box);
        QStringList offered;
        for (int i = 0; i < box->count(); ++i)
            offered << box->itemText(i);
        // Both lists are sorted because this test fixes which texts are offered, not their order.
        offered.sort();
        QStringList expected{QStringLiteral("فاکتور"), QStringLiteral("پيوست")};
        expected.sort();
        QCOMPARE(offered, expected);
        // A description is typed up to 100 characters.
        QCOMPARE(box->lineEdit()->maxLength(), 100);
        delete editor;
    }

    // The two file grids keep their layout in the user's folder, under the
    // screen's names: written from the design when missing, read when there.
    void grid_layouts_kept()
    {
        QTemporaryDir folder;
        test::sender_stand_in host(*conn_, sender_kind::request);
        // The folder must be set before a tab is built, since the layout files are expected as
        // soon as the constructor has returned.
        host.session().grid_layout_folder = folder.path();
        const QString sent = folder.filePath(QStringLiteral("kavon_auto_car9.grd"));
        {
            // The block ends the first tab's life before the second is built, so the width of 77
            // can reach the second one only through the file.
            sender_files_tab tab(host);
            QVERIFY(QFileInfo::exists(sent));
            QVERIFY(QFileInfo::exists(folder.filePath(QStringLiteral("kavon_auto_car10.grd"))));
            tab.sent_grid()->setColumnWidth(kit::file_grid::save, 77);
            QVERIFY(save_grid_layout(tab.sent_grid(), sent));
        }
        sender_files_tab again(host);
        QCOMPARE(again.sent_grid()->columnWidth(kit::file_grid::save), 77);
    }

    // Enter in the sent-files grid moves on to the next cell.
    void enter_moves_to_the_next_cell()
    {
        shown s(*conn_, 4);
        kit::file_grid* grid = s.tab.sent_grid();
        grid->setCurrentCell(0, kit::file_grid::path);
        QTest::keyClick(grid, Qt::Key_Return);
        // The enum value is cast because QCOMPARE wants both sides to be of the same type.
        QCOMPARE(grid->currentColumn(), int(kit::file_grid::desc));
    }

    // A row stored below blank rows takes the next number and moves up to it.
    void a_row_below_blank_rows_moves_up()
    {
        shown s(*conn_, 4);
        kit::file_grid* grid = s.tab.sent_grid();
        grid->set_blank_rows(3);
        // Row 0 gets a description but no path and still counts as free. Storing row 2 therefore
        // takes number 0 and the two rows change places: the stored text ends in row 0 and "typed"
        // in row 2.
        grid->set_row_desc(0, QStringLiteral("typed"));
        grid->set_row_path(2, file(QStringLiteral("c.txt"), "c"));
        grid->set_row_desc(2, QStringLiteral("سه"));
        QVERIFY(grid->store_row(2));
        QCOMPARE(stored(), QStringList{QStringLiteral("0:سه:c")});
        QCOMPARE(grid->row_desc(0), QStringLiteral("سه"));
        QCOMPARE(grid->row_desc(2), QStringLiteral("typed"));
    }

    // Each row breaks one condition and leaves the other field acceptable, so the expected message
    // can only come from that condition. A description of blanks counts as missing.
    void row_checks_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("desc");
        QTest::addColumn<QString>("message");
        QTest::newRow("no path") << "" << "نامه" << sender_part_texts::path_missing;
        QTest::newRow("no such file") << "missing.pdf" << "نامه" << sender_part_texts::path_wrong;
        QTest::newRow("a folder") << "full/" << "نامه" << sender_part_texts::not_a_file;
        QTest::newRow("no description") << "a.pdf" << "  " << sender_part_texts::desc_missing;
    }

    void row_checks()
    {
        QFETCH(QString, path);
        QFETCH(QString, desc);
        QFETCH(QString, message);
        // The good file and the folder are made for all the data rows, so a path is refused for
        // what it names and not because the set-up is absent. "missing.pdf" is the one name left
        // uncreated.
        file(QStringLiteral("a.pdf"), "%PDF");
        QDir(dir_->path()).mkpath(QStringLiteral("full"));
        file(QStringLiteral("full/b.txt"), "b");
        shown s(*conn_, 4);
        // An empty path is passed on as empty. Joined to the test folder it would name that
        // folder, and the row would test another refusal.
        s.tab.sent_grid()->set_row_path(0, path.isEmpty() ? QString() : dir_->filePath(path));
        s.tab.sent_grid()->set_row_desc(0, desc);
        QVERIFY(!s.tab.sent_grid()->store_row(0));
        // Comparing the whole list also proves that a single message was shown, with no question
        // before it.
        QCOMPARE(talk_.shown, QStringList{message});
        QVERIFY(stored().isEmpty());
    }

    // Removing the second of three: the third moves to number 1, in the
    // table and in the grid.
    void removing_the_middle_file()
    {
        put(0, QStringLiteral("يک"), "1");
        put(1, QStringLiteral("دو"), "2");
        put(2, QStringLiteral("سه"), "3");
        shown s(*conn_, 4);
        // The row removed is number 1. What was number 2 must take its place without a gap, which
        // is checked in the table and then in the grid.
        QVERIFY(s.tab.sent_grid()->delete_row(1));
        QCOMPARE(talk_.shown.first(), kit::file_grid::delete_question);
        // The extra parentheses are needed: QCOMPARE is a macro, and the commas inside the braces
        // would otherwise split the list into several arguments.
        QCOMPARE(stored(), (QStringList{QStringLiteral("0:يک:1"), QStringLiteral("1:سه:3")}));
        QCOMPARE(s.tab.sent_grid()->row_desc(1), QStringLiteral("سه"));
        // Two files are left and one blank row follows them.
        QCOMPARE(s.tab.sent_grid()->rowCount(), 3);
    }

    // Storing every row at once: all rows with a path, numbered from 0, or
    // nothing at all when one row is refused.
    void store_all_data()
    {
        // An empty bad_path means that nothing is spoiled, and an empty message means that storing
        // must succeed. The test derives both its steps and its expectations from these two.
        QTest::addColumn<QString>("bad_path");
        QTest::addColumn<QString>("bad_desc");
        QTest::addColumn<QString>("message");
        QTest::newRow("all good") << "" << "" << QString();
        QTest::newRow("a file that is gone") << "gone.txt" << "رفته" << sender_part_texts::path_wrong;
        QTest::newRow("a folder") << "full/" << "پوشه" << sender_part_texts::not_a_file;
        QTest::newRow("no description") << "b.txt" << " " << sender_part_texts::desc_missing;
    }

    void store_all()
    {
        QFETCH(QString, bad_path);
        QFETCH(QString, bad_desc);
        QFETCH(QString, message);
        put(0, QStringLiteral("قديم"), "old");
        QDir(dir_->path()).mkpath(QStringLiteral("full"));
        file(QStringLiteral("full/x.txt"), "x");
        shown s(*conn_, 4);
        kit::file_grid* grid = s.tab.sent_grid();
        const QString a = file(QStringLiteral("a.txt"), "a"), b = file(QStringLiteral("b.txt"), "b");
        // After showing, row 0 holds the stored file and row 1 is blank, so the two listed files
        // land in rows 1 and 2.
        grid->add_listed_rows({a, b});
        grid->set_row_path(0, QString());   // the stored row emptied: left out
        grid->set_row_desc(1, QStringLiteral("الف"));
        grid->set_row_desc(2, QStringLiteral("ب"));
        // The last row is the one spoiled, with a valid row before it. If storing were not all or
        // nothing, that valid row would show up in the table.
        if (!bad_path.isEmpty()) {
            grid->set_row_path(2, dir_->filePath(bad_path));
            grid->set_row_desc(2, bad_desc);
        }
        // Messages from the set-up are dropped, so that the first one recorded is the question
        // store_all() asks.
        talk_.clear();
        QCOMPARE(s.tab.store_all(), message.isEmpty());
        QCOMPARE(talk_.shown.first(), sender_part_texts::sure);
        if (message.isEmpty()) {
            // Row 0 has no path and takes no number, so grid rows 1 and 2 become files 0 and 1.
            // The old file 0 is gone, because storing all replaces the request's set of files.
            QCOMPARE(stored(), (QStringList{QStringLiteral("0:الف:a"), QStringLiteral("1:ب:b")}));
            QCOMPARE(grid->rowCount(), 3);
            QCOMPARE(talk_.shown.last(), sender_texts::saved);
        } else {
            QCOMPARE(talk_.shown.last(), message);
            QCOMPARE(stored(), QStringList{QStringLiteral("0:قديم:old")});
            // The refused row is left in focus, so the user sees which one the message is about.
            QCOMPARE(grid->currentRow(), 2);
        }
    }

    // Declining the question, or a request never saved, stores nothing.
    void store_all_refused_data()
    {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("declined") << qint64(4) << QStringList{sender_part_texts::sure};
        // A request never saved gets its refusal in place of the question, so that check must come
        // before anything is asked.
        QTest::newRow("never saved") << qint64(0) << QStringList{sender_part_texts::not_saved};
    }

    void store_all_refused()
    {
        QFETCH(qint64, number);
        QFETCH(QStringList, said);
        // The old file belongs to request 4 in both data rows. In the never saved case it is not
        // the request shown, and it must stay untouched all the same.
        put(0, QStringLiteral("قديم"), "old");
        shown s(*conn_, number);
        s.tab.sent_grid()->set_row_path(0, file(QStringLiteral("a.txt"), "a"));
        s.tab.sent_grid()->set_row_desc(0, QStringLiteral("الف"));
        // An answer of 0 declines a question and 1 accepts it.
        talk_.answer = 0;
        QVERIFY(!s.tab.store_all());
        QCOMPARE(talk_.shown, said);
        QCOMPARE(stored(), QStringList{QStringLiteral("0:قديم:old")});
        // A row of a request never saved is not stored either, and says why.
        if (number == 0) {
            talk_.clear();
            // The signal is sent as a click on the save column would send it, which tests the
            // tab's own handling of the click and not just store_row().
            emit s.tab.sent_grid()->cellClicked(0, kit::file_grid::save);
            QCOMPARE(talk_.shown, said);
        }
    }

    // Stored numbers with gaps are closed when the request is shown.
    void gaps_closed_when_shown_data()
    {
        QTest::addColumn<QList<int>>("numbers");
        // The three files must end as 0, 1 and 2. The other rows cover a start above 0, with and
        // without a second file.
        QTest::newRow("0 2 5") << QList<int>{0, 2, 5};
        QTest::newRow("1 2") << QList<int>{1, 2};
        QTest::newRow("3 alone") << QList<int>{3};
    }

    void gaps_closed_when_shown()
    {
        QFETCH(QList<int>, numbers);
        QStringList expected;
        for (int i = 0; i < numbers.size(); ++i) {
            // Content and description carry the position in the list, not the stored number. With
            // 0, 2, 5 the file stored as 5 is "f2" and must end as "2:f2:2", which shows that the
            // order is kept while the numbers change.
            put(numbers[i], QStringLiteral("f%1").arg(i), QByteArray::number(i));
            // A single arg() call replaces all three places marked %1.
            expected << QStringLiteral("%1:f%1:%1").arg(i);
        }
        // Showing the request is what renumbers the files, so the table is compared only after
        // this line.
        shown s(*conn_, 4);
        QCOMPARE(stored(), expected);
        QCOMPARE(s.tab.sent_grid()->rowCount(), numbers.size() + 1);
        for (int i = 0; i < numbers.size(); ++i)
            QCOMPARE(s.tab.sent_grid()->row_desc(i), QStringLiteral("f%1").arg(i));
    }

    // The folder's files become rows after the rows holding a path, with
    // empty descriptions; the count is asked first, also when it is 0.
    void folder_import_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<short>("answer");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("said");
        // The %1 stays open here and is filled with the file count by each data row below.
        const QString asked = sender_part_texts::import_count + QStringLiteral(" %1") + sender_part_texts::import_added +
                              QStringLiteral("\r\r") + sender_part_texts::sure_go_on;
        // Five rows are the stored file, the three imported ones and the blank row. The two rows
        // of the other cases are the stored file and the blank one.
        QTest::newRow("three files") << "three" << short(1) << 5 << QStringList{asked.arg(3)};
        QTest::newRow("declined") << "three" << short(0) << 2 << QStringList{asked.arg(3)};
        QTest::newRow("an empty folder") << "empty" << short(1) << 2 << QStringList{asked.arg(0)};
        QTest::newRow("no folder given") << "" << short(1) << 2 << QStringList{};
        // A folder that cannot be read is reported first, and the question still follows with a
        // count of 0.
        QTest::newRow("no such folder") << "nowhere" << short(1) << 2
                                        << QStringList{sender_part_texts::folder_failed, asked.arg(0)};
    }

    void folder_import()
    {
        QFETCH(QString, folder);
        QFETCH(short, answer);
        QFETCH(int, rows);
        QFETCH(QStringList, said);
        put(0, QStringLiteral("قديم"), "old");
        QDir(dir_->path()).mkpath(QStringLiteral("three"));
        QDir(dir_->path()).mkpath(QStringLiteral("empty"));
        // The names are written out of order on purpose, so that finding a.pdf in row 1 and c.txt
        // in row 3 proves the import sorts them.
        for (const char* name : {"c.txt", "a.pdf", "b.docx"})
            file(QStringLiteral("three/") + QLatin1String(name), name);
        shown s(*conn_, 4);
        s.tab.set_folder(folder.isEmpty() ? QString() : dir_->filePath(folder));
        talk_.answer = answer;
        s.tab.import_folder();
        QCOMPARE(talk_.shown, said);
        QCOMPARE(s.tab.sent_grid()->rowCount(), rows);
        if (rows == 5) {
            QCOMPARE(s.tab.sent_grid()->row_path(1), dir_->filePath(QStringLiteral("three/a.pdf")));
            QCOMPARE(s.tab.sent_grid()->row_path(3), dir_->filePath(QStringLiteral("three/c.txt")));
            QCOMPARE(s.tab.sent_grid()->row_desc(1), QString());
            QCOMPARE(s.tab.sent_grid()->currentRow(), 0);
        }
        // Importing fills the grid only. The table keeps its one old file until the rows are
        // stored.
        QCOMPARE(stored(), QStringList{QStringLiteral("0:قديم:old")});
    }

    // The description of the row in focus goes into every row, the blank
    // one included; declined, nothing changes.
    void description_copied_data()
    {
        QTest::addColumn<short>("answer");
        QTest::newRow("copied") << short(1);
        QTest::newRow("declined") << short(0);
    }

    void description_copied()
    {
        QFETCH(short, answer);
        put(0, QStringLiteral("يک"), "1");
        put(1, QStringLiteral("دو"), "2");
        shown s(*conn_, 4);
        // Row 1 is put in focus because its description is the one to be copied. Rows 0 and 2
        // differ from it, so a copy into either can be seen.
        s.tab.sent_grid()->setCurrentCell(1, kit::file_grid::desc);
        talk_.answer = answer;
        QCOMPARE(s.tab.copy_description(), answer == 1);
        // The third entry is the blank row below the two files: it takes the text when the copy is
        // accepted and stays empty when declined.
        const QStringList want = answer ? QStringList{QStringLiteral("دو"), QStringLiteral("دو"), QStringLiteral("دو")}
                                        : QStringList{QStringLiteral("يک"), QStringLiteral("دو"), QString()};
        for (int row = 0; row < 3; ++row)
            QCOMPARE(s.tab.sent_grid()->row_desc(row), want[row]);
        // The table keeps both old descriptions even after an accepted copy, since copying changes
        // the grid alone.
        QCOMPARE(stored(), (QStringList{QStringLiteral("0:يک:1"), QStringLiteral("1:دو:2")}));
    }

    // A copy out under the file's own name asks before it replaces one
    // there; the answer files copy out alike.
    void copy_out_asks_before_replacing_data()
    {
        QTest::addColumn<bool>("answer_file");
        QTest::newRow("sent file") << false;
        QTest::newRow("answer file") << true;
    }

    void copy_out_asks_before_replacing()
    {
        QFETCH(bool, answer_file);
        put(0, QStringLiteral("نامه"), "stored bytes", 4, answer_file ? 6 : 5);
        shown s(*conn_, 4);
        kit::file_grid* grid = answer_file ? s.tab.answer_grid() : s.tab.sent_grid();
        QTemporaryDir out;
        // The expected name comes from the path that put() stored, "/old/0.txt", without its
        // folder.
        const QString target = QDir(out.path()).filePath(QStringLiteral("0.txt"));
        QCOMPARE(grid->copy_row_to(0, out.path()), target);
        QFile::remove(target);
        // The temporary QFile closes at the end of the statement and leaves an empty file. Its
        // size of 0 then tells an untouched namesake from one that was overwritten.
        QVERIFY(QFile(target).open(QIODevice::WriteOnly));   // a namesake, empty
        talk_.clear();
        talk_.answer = 0;
        // An empty result means that nothing was copied; otherwise the call returns the path it
        // wrote.
        QVERIFY(grid->copy_row_to(0, out.path()).isEmpty());
        QCOMPARE(talk_.shown, QStringList{kit::file_grid::replace_question});
        QCOMPARE(QFileInfo(target).size(), 0);
        talk_.answer = 1;
        QCOMPARE(grid->copy_row_to(0, out.path()), target);
        QFile written(target);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("stored bytes"));
    }

    // A final request, one with an answered line, and a user without the
    // update right neither store nor remove a file; the refusal says which.
    void changes_locked_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("action");
        // Six states times three actions give 18 rows. The state is plain text that the test takes
        // apart again, so a new state must keep "final" at the start and "answered" at the end to
        // set those flags.
        for (const char* state : {"final", "answered", "final, answered", "no right", "gone", "open"})
            for (const char* action : {"store row", "remove row", "store all"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(state), QLatin1String(action))))
                    << QString::fromLatin1(state) << QString::fromLatin1(action);
    }

    void changes_locked()
    {
        QFETCH(QString, state);
        QFETCH(QString, action);
        const bool removing = action == QLatin1String("remove row");
        // The refusal text depends on whether a file is being removed. An empty text stands for
        // the open state, where the action must succeed.
        const QString message = test::lock_refusal(state, removing);
        test::put_request(*conn_, 4, state.startsWith(QLatin1String("final")), state.endsWith(QLatin1String("answered")));
        put(0, QStringLiteral("قديم"), "old");
        // The host is built by hand instead of through the shown helper, because the rights check
        // has to go in at construction. An empty function leaves the host without such a check.
        test::sender_stand_in host(*conn_, sender_kind::request, 1,
                                   state == QLatin1String("no right") ? test::without_update_right : std::function<bool(const QString&)>());
        sender_files_tab tab(host);
        host.number = 4;
        tab.show_document(4);
        // The request is deleted after it was shown, so the tab still displays it and has to
        // discover the loss when the action runs.
        if (state == QLatin1String("gone"))
            conn_->exec(QStringLiteral("DELETE FROM kavon_auto_car"));
        kit::file_grid* grid = tab.sent_grid();
        grid->set_row_path(1, file(QStringLiteral("b.txt"), "b"));
        grid->set_row_desc(1, QStringLiteral("ب"));
        // Storing all reads every row's file again from where it was chosen.
        grid->set_row_path(0, file(QStringLiteral("a.txt"), "a"));
        bool done = false;
        if (action == QLatin1String("store row"))
            done = grid->store_row(1);
        else if (removing)
            done = grid->delete_row(0);
        else
            done = tab.store_all();
        QCOMPARE(done, message.isEmpty());
        if (message.isEmpty()) {
            // The three actions leave different tables behind, so the shared check is just that
            // the old state has changed.
            QVERIFY(stored() != QStringList{QStringLiteral("0:قديم:old")});
        } else {
            // The refusal stands alone in the list, so it comes before the questions that removing
            // and storing all would ask.
            QCOMPARE(talk_.shown, QStringList{message});
            QCOMPARE(stored(), QStringList{QStringLiteral("0:قديم:old")});
        }
        // Only a document gone meanwhile is shown anew.
        QCOMPARE(host.reloads, state == QLatin1String("gone") ? 1 : 0);
        // The answer files are read whatever the state.
        put(0, QStringLiteral("پاسخ"), "answer", 4, 6);
        tab.show_document(4);
        QTemporaryDir out;
        QVERIFY(!tab.answer_grid()->copy_row_to(0, out.path()).isEmpty());
    }

    // The parts decide by the check's code: what refuses a request's and an
    // archive document's parts, and only a document gone meanwhile is
    // shown anew; the text is the code's own.
    void refusal_codes_data()
    {
        // The enum can serve as a data column because of its metatype declaration above. The
        // refusal code has no such declaration here and travels as an int.
        QTest::addColumn<sender_kind>("kind");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("removing");
        QTest::addColumn<int>("code");
        using c = sender_refusal_code;
        // A document that is both final and answered reports answered, so that state takes
        // precedence over final.
        const std::vector<std::pair<const char*, c>> states = {
            {"open", c::none}, {"final", c::final_document}, {"answered", c::answered},
            {"final, answered", c::answered}, {"no right", c::no_right}, {"gone", c::gone}};
        // Two kinds, six states and both values of removing give 24 rows. The form name goes into
        // the row's name to keep the two kinds apart.
        for (const sender_kind kind : {sender_kind::request, sender_kind::archive})
            for (const auto& [state, code] : states)
                for (const bool removing : {false, true})
                    QTest::newRow(qPrintable(QStringLiteral("%1, %2%3")
                                                 .arg(sender_traits_of(kind).form_name, QLatin1String(state),
                                                      removing ? QStringLiteral(", removing") : QString())))
                        << kind << QString::fromLatin1(state) << removing << int(code);
    }
    void refusal_codes()
    {
        QFETCH(sender_kind, kind);
        QFETCH(QString, state);
        QFETCH(bool, removing);
        QFETCH(int, code);
        const bool final = state.startsWith(QLatin1String("final")), answered = state.endsWith(QLatin1String("answered"));
        if (kind == sender_kind::request)
            test::put_request(*conn_, 4, final, answered);
        else
            test::put_archive(*conn_, 4, final, answered);
        test::sender_stand_in host(*conn_, kind, 1,
                                   state == QLatin1String("no right") ? test::without_update_right : std::function<bool(const QString&)>());
        host.number = 4;
        if (state == QLatin1String("gone"))
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(sender_traits_of(kind).table));
        // The check only returns a code and a text. Showing the text, and reloading the document
        // when it is gone, is left to sender_part_refused() below, so nothing may be on record
        // before that call.
        const sender_refusal out = sender_part_check(host, 4, removing);
        QCOMPARE(int(out.code), code);
        QCOMPARE(out.text, test::lock_refusal(state, removing));
        sender_part_refused(host, out);
        // For the open state the refusal is empty and sender_part_refused() must stay silent.
        QCOMPARE(talk_.shown, out.refused() ? QStringList{out.text} : QStringList());
        QCOMPARE(host.reloads, out.code == sender_refusal_code::gone ? 1 : 0);
        // A document never saved is refused before anything is read.
        host.new_one = true;
        // The host still carries number 4, yet the new_one flag alone leads to the refusal, even
        // in the open state where a change was allowed a moment ago.
        QVERIFY(!sender_part_may_change(host, removing));
        QCOMPARE(talk_.shown.last(), sender_part_texts::not_saved);
    }

    // Opening hands a private copy to the desktop, never a program: stored
    // or only chosen, a script is refused and nothing is handed over.
    void opening_never_runs_a_program_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("store");
        QTest::addColumn<bool>("opens");
        QTest::newRow("stored text") << "note.txt" << QByteArray("hello") << true << true;
        QTest::newRow("stored script") << "run.sh" << QByteArray("#!/bin/sh\nrm -rf ~\n") << true << false;
        // The name says text but the content starts like an ELF program, so a decision by
        // extension alone would fail here. The literal is split because the E would otherwise be
        // read as another digit of the hex escape.
        QTest::newRow("stored program named as text") << "x.txt" << QByteArray("\x7f" "ELF\x02\x01") << true << false;
        QTest::newRow("chosen text") << "note.txt" << QByteArray("hello") << false << true;
        QTest::newRow("chosen script") << "run.sh" << QByteArray("#!/bin/sh\n") << false << false;
    }

    void opening_never_runs_a_program()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, store);
        QFETCH(bool, opens);
        const QString path = file(name, bytes);
        // The stored case goes straight into the table under number 0, so the file appears in row
        // 0 once the tab is shown. The chosen case sets the same row by hand after showing.
        if (store)
            conn_->exec_binary(QStringLiteral("INSERT INTO data_public (company, no_sanad, sanad, radif, attach, path, data) "
                                              "VALUES (1, 5, 4, 0, 'f', ?, ?)"),
                               {path, bytes});
        QFile::remove(path);   // a stored file opens from its bytes
        if (!store)
            file(name, bytes);
        shown s(*conn_, 4);
        if (!store) {
            s.tab.sent_grid()->set_row_path(0, path);
            s.tab.sent_grid()->set_row_desc(0, QStringLiteral("f"));
        }
        QCOMPARE(s.tab.sent_grid()->open_row(0), opens);
        // A refused file must not reach the desktop at all, so the list of handed-over paths stays
        // empty and the refusal is the one message shown.
        QCOMPARE(handed_.size(), opens ? 1 : 0);
        if (opens) {
            // The desktop gets another path than the original, so what it does to the file cannot
            // alter the user's own copy.
            QVERIFY(handed_[0] != path);
            QFile copy(handed_[0]);
            QVERIFY(copy.open(QIODevice::ReadOnly));
            QCOMPARE(copy.readAll(), bytes);
            // The copy must carry no execute permission for owner, group or others, as a second
            // barrier besides the refusal of programs.
            QVERIFY(!(copy.permissions() & (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther)));
        } else {
            QCOMPARE(talk_.shown, QStringList{kit::file_grid::program_refused});
        }
    }
};

// The moc output is included after the class because a class with Q_OBJECT defined in a source
// file has no header for moc to work from.
KAVON_DB_TEST_MAIN(tst_sender_parts)
#include "tst_sender_parts.moc"
