// The cartable's personal files: each user's own list in `data_public`
// (kind 99, number 0, keyed by the name), stored row by row or as a whole
// in one transaction, deleted with the later rows moving down, copied out
// and opened without ever starting a program.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QListWidget>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "database/connection.h"
#include "kit/attach/file_grid.h"
#include "kit/grid/grid_positions.h"
#include "secretariat/cartable/personal_files/personal_files.h"
#include "secretariat/cartable/personal_files/personal_files_page.h"
#include "services/files/safe_open.h"
#include "services/login_state.h"
#include "services/files/file_dialogs.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
namespace t = personal_files_texts;

class tst_personal_files : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    login_state login_;
    test::dialogue_recorder talk_;
    QTemporaryDir dir_;
    QStringList opened_;

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(bytes);
        return path;
    }

    // The user's stored entries as "radif:path:desc", in order.
    QStringList stored(const QString& user = QStringLiteral("سارا"))
    {
        QStringList out;
        QSqlQuery q = conn_->exec(QStringLiteral("SELECT radif, path, attach FROM data_public WHERE company = 1 AND no_sanad = 99 "
                                                 "AND sanad = 0 AND carbar = ? ORDER BY radif"),
                                  {user});
        while (q.next())
            out << QStringLiteral("%1:%2:%3").arg(q.value(0).toInt()).arg(QFileInfo(q.value(1).toString()).fileName(),
                                                                         q.value(2).toString());
        return out;
    }

    // Entries 0, 1, 2 of the user (files a, b, c) and one of another user
    // at each of the same positions.
    void store_three()
    {
        store::attachment_owner other = personal_files_owner(login_);
        other.user = QStringLiteral("رضا");
        for (int i = 0; i < 3; ++i) {
            const QString name = QString(QChar(u'a' + i)) + QStringLiteral(".txt");
            store::file_store(*conn_, personal_files_owner(login_)).put(i, write(name, name.toUtf8()), name, name.toUtf8());
            store::file_store(*conn_, other).put(i, write(name, "x"), QStringLiteral("other"), "x");
        }
    }

    cartable_context context() { return {login_, {}}; }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        test::create_tables(*conn_, {QStringLiteral("data_public")});
        login_.current_company = 1;
        login_.current_user_name = QStringLiteral(" سارا ");
        login_.shared_connection = conn_;
        set_desktop_open_hook([this](const QString& path) {
            opened_ << path;
            return true;
        });
    }
    void cleanupTestCase() { set_desktop_open_hook({}); }

    void init()
    {
        conn_->exec(QStringLiteral("DELETE FROM data_public"));
        opened_.clear();
        talk_.start();
    }
    void cleanup() { talk_.stop(); }

    void refusals_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("desc");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("no path") << "  " << "d" << t::path_missing;
        QTest::newRow("missing file") << "nothing.txt" << "d" << t::path_wrong;
        QTest::newRow("folder without separator") << "full" << "d" << t::path_wrong;
        QTest::newRow("folder with files") << "full/" << "d" << t::not_a_file;
        QTest::newRow("empty folder") << "empty/" << "d" << t::path_wrong;
        QTest::newRow("missing folder") << "none/" << "d" << t::path_wrong;
        QTest::newRow("no description") << "full/f.txt" << "  " << t::no_description;
        QTest::newRow("stored") << "full/f.txt" << "d" << QString();
    }
    void refusals()
    {
        QFETCH(QString, path);
        QFETCH(QString, desc);
        QFETCH(QString, refusal);
        write(QStringLiteral("full/f.txt"), "f");
        QDir(dir_.path()).mkpath(QStringLiteral("empty"));
        const QString full = path.trimmed().isEmpty() ? path : dir_.path() + u'/' + path;
        QCOMPARE(personal_file_refusal(full, desc), refusal);
        personal_files_page page(context());
        page.grid()->set_row_path(0, full);
        page.grid()->set_row_desc(0, desc);
        QCOMPARE(page.grid()->store_row(0), refusal.isEmpty());
        QCOMPARE(talk_.shown.last(), refusal.isEmpty() ? t::saved : refusal);
        QCOMPARE(stored().size(), refusal.isEmpty() ? 1 : 0);
    }

    // A row stored on the empty last row brings the next empty row; one
    // stored over an earlier row does not. The row carries the owner's keys.
    void store_rows()
    {
        personal_files_page page(context());
        QCOMPARE(page.grid()->rowCount(), 1);
        page.grid()->set_row_path(0, write(QStringLiteral("a.pdf"), "%PDF"));
        page.grid()->set_row_desc(0, QStringLiteral(" قرارداد "));
        QVERIFY(page.grid()->store_row(0));
        QCOMPARE(page.grid()->rowCount(), 2);
        QVERIFY(page.grid()->store_row(0));
        QCOMPARE(page.grid()->rowCount(), 2);
        QCOMPARE(stored(), QStringList{QStringLiteral("0:a.pdf:قرارداد")});
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT data FROM data_public WHERE carbar = ?"), {QStringLiteral("سارا")}).toByteArray(),
                 QByteArray("%PDF"));
    }

    // Deleting one of entries 0, 1, 2 leaves 0 and 1; another user's
    // entries at the same positions stay.
    void delete_renumbers_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("first") << 0 << QStringList{"0:b.txt:b.txt", "1:c.txt:c.txt"};
        QTest::newRow("middle") << 1 << QStringList{"0:a.txt:a.txt", "1:c.txt:c.txt"};
        QTest::newRow("last") << 2 << QStringList{"0:a.txt:a.txt", "1:b.txt:b.txt"};
    }
    void delete_renumbers()
    {
        QFETCH(int, row);
        QFETCH(QStringList, left);
        store_three();
        personal_files_page page(context());
        QCOMPARE(page.grid()->rowCount(), 4);
        talk_.answer = 0;
        QVERIFY(!page.grid()->delete_row(row));
        QCOMPARE(stored().size(), 3);
        talk_.answer = 1;
        QVERIFY(page.grid()->delete_row(row));
        QCOMPARE(stored(), left);
        QCOMPARE(page.grid()->rowCount(), 3);
        QCOMPARE(page.grid()->row_path(2), QString());
        QCOMPARE(stored(QStringLiteral("رضا")).size(), 3);
    }

    // The full save stores the rows with a path, numbered by their place,
    // and replaces the old list; the other user's list stays.
    void full_save()
    {
        store_three();
        personal_files_page page(context());
        page.grid()->set_row_path(1, QString());
        page.grid()->set_row_path(3, write(QStringLiteral("d.docx"), "d"));
        page.grid()->set_row_desc(3, QStringLiteral("د"));
        talk_.answer = 0;
        QVERIFY(!page.save_all());
        QCOMPARE(stored().size(), 3);
        talk_.answer = 1;
        QVERIFY(page.save_all());
        QCOMPARE(stored(), (QStringList{"0:a.txt:a.txt", "1:c.txt:c.txt", "2:d.docx:د"}));
        QCOMPARE(talk_.shown.last(), t::saved);
        QCOMPARE(page.grid()->rowCount(), 4);
        QCOMPARE(stored(QStringLiteral("رضا")).size(), 3);
    }

    // A full save that fails, at a check or in the database, keeps the old
    // list whole.
    void failing_full_save_keeps_list_data()
    {
        QTest::addColumn<bool>("in_database");
        QTest::newRow("a check") << false;
        QTest::newRow("the database") << true;
    }
    void failing_full_save_keeps_list()
    {
        QFETCH(bool, in_database);
        store_three();
        personal_files_page page(context());
        page.grid()->set_row_path(0, write(QStringLiteral("new.txt"), "n"));
        QString bad = dir_.filePath(QStringLiteral("gone.txt"));
        if (in_database) {
            // A path longer than the table holds is refused by the database
            // after the first rows were written.
            const QString deep = QStringList(6, QString(200, u'p')).join(u'/');
            bad = write(deep + QStringLiteral("/long.txt"), "l");
            QVERIFY(bad.size() > 1000);
        }
        page.grid()->set_row_path(2, bad);
        talk_.answer = 1;
        QVERIFY(!page.save_all());
        QCOMPARE(stored(), (QStringList{"0:a.txt:a.txt", "1:b.txt:b.txt", "2:c.txt:c.txt"}));
        if (!in_database) {
            QCOMPARE(talk_.shown.last(), t::path_wrong);
            QCOMPARE(page.grid()->currentRow(), 2);
        }
    }

    // Copy out of a row never stored says nothing; of a stored row
    // without bytes it says so.
    void copy_out_of_empty_rows()
    {
        store_three();
        store::file_store(*conn_, personal_files_owner(login_)).put(3, dir_.filePath("e.txt"), "e", QByteArray());
        // Its content missing (a file of no bytes would be stored as one).
        conn_->exec(QStringLiteral("UPDATE data_public SET data = NULL WHERE radif = 3"));
        personal_files_page page(context());
        QTemporaryDir out;
        QCOMPARE(page.grid()->copy_row_to(0, out.path()), QDir(out.path()).filePath(QStringLiteral("a.txt")));
        talk_.clear();
        QCOMPARE(page.grid()->copy_row_to(4, out.path()), QString());
        QVERIFY(talk_.shown.isEmpty());
        QCOMPARE(page.grid()->copy_row_to(3, out.path()), QString());
        QCOMPARE(talk_.shown, QStringList{kit::file_grid::nothing_stored});
    }

    // The grid's columns: the path, its description and the four buttons;
    // the file chooser is the path cell's own button.
    void grid_columns()
    {
        personal_files_page page(context());
        kit::file_grid* grid = page.grid();
        QStringList shown;
        for (int c = 0; c < grid->columnCount(); ++c)
            if (!grid->isColumnHidden(c))
                shown << grid->horizontalHeaderItem(c)->data(Qt::UserRole).toString() + u'='
                             + grid->horizontalHeaderItem(c)->text();
        QCOMPARE(shown, (QStringList{"path=مسير", "desc=توضيحات", "save=ذخيره", "delete=حذف",
                                     "antaghal=كپي روي كامپيوتر", "run=اجرا"}));
    }

    // The path cell's button: a chosen file goes into the cell (and into
    // its open editor); a cancelled chooser leaves the cell as it was.
    void path_button_data()
    {
        QTest::addColumn<bool>("choose");
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void path_button()
    {
        QFETCH(bool, choose);
        const QString before = write(QStringLiteral("old.txt"), "o");
        const QString chosen = write(QStringLiteral("pick/new.txt"), "n");
        file_memory().last_attach_folder = dir_.filePath(QStringLiteral("pick/"));
        personal_files_page page(context());
        kit::file_grid* grid = page.grid();
        grid->set_row_path(0, before);
        QWidget* editor = grid->itemDelegateForColumn(kit::file_grid::path)
                              ->createEditor(grid->viewport(), {}, grid->model()->index(0, kit::file_grid::path));
        auto* line = qobject_cast<QLineEdit*>(editor);
        QVERIFY(line);
        line->setText(before);
        auto* button = line->findChild<QAction*>(QStringLiteral("choose_file"));
        QVERIFY(button);
        test::when_modal([&](QWidget* modal) {
            auto* dialog = static_cast<QFileDialog*>(modal);
            if (!choose) {
                dialog->reject();
                return;
            }
            kavon::test::choose_in_dialog(dialog, chosen);
        });
        button->trigger();
        const QString expected = choose ? chosen : before;
        QCOMPARE(grid->row_path(0), expected);
        QCOMPARE(line->text(), expected);
        delete editor;
    }

    // The main window's record boxes follow the grid: the current row and
    // the number of rows, the empty last row among them, at loading, on a
    // move, a store into the last row and a delete.
    void reports_its_position()
    {
        store_three();
        QSignalSpy spy(&kit::grid_positions::instance(), &kit::grid_positions::lines_changed);
        personal_files_page page(context());
        kit::file_grid* grid = page.grid();
        const auto last = [&] {
            const QList<QVariant> at = spy.last();
            const QWidget* from = at.at(0).value<QWidget*>();
            return std::pair(from == grid ? at.at(1).toInt() : -9, at.at(2).toInt());
        };
        QVERIFY(!spy.isEmpty());
        QCOMPARE(last(), std::pair(0, 4));
        grid->setCurrentCell(3, kit::file_grid::desc);
        QCOMPARE(last(), std::pair(3, 4));
        const qsizetype moves = spy.size();
        grid->setCurrentCell(3, kit::file_grid::path);
        QCOMPARE(spy.size(), moves);
        grid->set_row_path(3, write(QStringLiteral("d.txt"), "d"));
        grid->set_row_desc(3, QStringLiteral("د"));
        QVERIFY(grid->store_row(3));
        QCOMPARE(last(), std::pair(3, 5));
        talk_.answer = 1;
        QVERIFY(grid->delete_row(1));
        QCOMPARE(last(), std::pair(0, 4));
    }

    // A folder typed into the box is listed when the typing ends, with no
    // notice for the half-typed paths on the way.
    void typed_folder_listed_at_the_end()
    {
        write(QStringLiteral("typed/x.txt"), "x");
        personal_files_page page(context());
        page.show();
        page.activateWindow();
        page.folder_box()->setFocus();
        QTRY_VERIFY(page.folder_box()->hasFocus());
        test::type_text(page.folder_box(), dir_.filePath(QStringLiteral("typed")));
        QVERIFY(talk_.shown.isEmpty());
        QCOMPARE(page.file_list()->count(), 0);
        QTest::keyClick(page.folder_box(), Qt::Key_Return);
        QCOMPARE(page.file_list()->count(), 1);
        QVERIFY(talk_.shown.isEmpty());
    }

    // Opening never starts a program: a stored program is refused before
    // anything is written; a row never stored shows the folder its path
    // names, not the file.
    void nothing_runs_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("store");
        QTest::addColumn<QString>("handed");
        QTest::newRow("stored document") << "doc.pdf" << QByteArray("%PDF") << true << "doc.pdf";
        QTest::newRow("stored script") << "run.sh" << QByteArray("#!/bin/sh\n") << true << "";
        QTest::newRow("stored program by its bytes") << "x.txt" << QByteArray("\x7f" "ELF") << true << "";
        QTest::newRow("listed program") << "tools/run.sh" << QByteArray("#!/bin/sh\n") << false << "tools";
        QTest::newRow("listed folder") << "tools/" << QByteArray() << false << "tools";
    }
    void nothing_runs()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, store);
        QFETCH(QString, handed);
        const QString path = name.endsWith(u'/') ? dir_.filePath(name) : write(name, bytes);
        QDir().mkpath(dir_.filePath(QStringLiteral("tools")));
        personal_files_page page(context());
        page.grid()->set_row_path(0, path);
        page.grid()->set_row_desc(0, QStringLiteral("برنامه"));
        if (store)
            QVERIFY(page.grid()->store_row(0));
        QCOMPARE(page.grid()->open_row(0), !handed.isEmpty());
        QCOMPARE(opened_.size(), handed.isEmpty() ? 0 : 1);
        if (!handed.isEmpty())
            QCOMPARE(QFileInfo(opened_[0]).fileName(), QFileInfo(handed).fileName());
        if (!store && !handed.isEmpty())
            QCOMPARE(QFileInfo(opened_[0]).absoluteFilePath(), QFileInfo(dir_.filePath(handed)).absoluteFilePath());
        if (store && handed.isEmpty())
            QCOMPARE(talk_.shown.last(), kit::file_grid::program_refused);
    }

    // A folder's files are listed as new rows after the stored ones, after
    // the question with their number; nothing is stored until a save. The
    // description of the current row goes to every row.
    void take_folder_and_copy_description()
    {
        store_three();
        write(QStringLiteral("box/x.txt"), "x");
        write(QStringLiteral("box/نامه ی.txt"), "y");
        personal_files_page page(context());
        page.folder_box()->setText(dir_.filePath(QStringLiteral("box")));
        QCOMPARE(page.file_list()->count(), 2);
        talk_.answer = 0;
        QVERIFY(!page.take_folder());
        QCOMPARE(talk_.shown.last(), t::take_folder_question(2));
        talk_.answer = 1;
        QVERIFY(page.take_folder());
        QCOMPARE(page.grid()->rowCount(), 6);
        QCOMPARE(page.grid()->row_path(3), dir_.filePath(QStringLiteral("box/x.txt")));
        QCOMPARE(page.grid()->row_path(4), dir_.filePath(QStringLiteral("box/نامه ی.txt")));
        QCOMPARE(page.grid()->row_desc(4), QString());
        QCOMPARE(stored().size(), 3);

        page.grid()->setCurrentCell(1, kit::file_grid::desc);
        QVERIFY(page.copy_description());
        for (int r = 0; r < page.grid()->rowCount(); ++r)
            QCOMPARE(page.grid()->row_desc(r), QStringLiteral("b.txt"));
        QVERIFY(page.save_all());
        QCOMPARE(stored().size(), 5);
        QVERIFY(QFile::exists(dir_.filePath(QStringLiteral("box/نامه ی.txt"))));

        // A folder that cannot be listed keeps the old list.
        page.folder_box()->setText(dir_.filePath(QStringLiteral("none")));
        QCOMPARE(talk_.shown.last(), t::folder_failed);
        QCOMPARE(page.file_list()->count(), 2);
    }
};

KAVON_DB_TEST_MAIN(tst_personal_files)
#include "tst_personal_files.moc"
