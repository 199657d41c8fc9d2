// The attached-files grid under its owner's rules: a store hook that checks
// and writes, the stored rows with one blank row after them, delete hooks
// asked before the question, and the default grid left as it was.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QTimer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "services/data/text_helpers.h"
#include "database/connection.h"
#include "kit/attach/file_grid.h"
#include "kit/grid/grid_positions.h"
#include "services/files/safe_open.h"
#include "tests/support/gui_test.h"
#include "tests/support/desktop_opens.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/test_database.h"

using namespace kavon;
using store::save_outcome;

class tst_file_grid : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    test::dialogue_recorder talk_;
    const store::attachment_owner owner_{1, 5, 7, {}};
    test::desktop_opens opens_;
    QStringList& handed_ = opens_.handed;   // what was handed to the desktop to open

    // The grid of a referred item's view over owner_'s files.
    std::unique_ptr<kit::file_grid> reading_grid()
    {
        auto grid = std::make_unique<kit::file_grid>();
        grid->set_read_only(true);
        grid->set_owner(conn_.get(), owner_);
        return grid;
    }

    int stored() { return conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM data_public")).toInt(); }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, {QStringLiteral("data_public")});
    }

    void init()
    {
        conn_->exec(QStringLiteral("DELETE FROM data_public"));
        talk_.start();
        opens_.start();
    }
    void cleanup()
    {
        talk_.stop();
        opens_.stop();
    }

    void default_grid_fills_twenty_rows()
    {
        kit::file_grid grid;
        grid.set_owner(conn_.get(), owner_);
        QCOMPARE(grid.rowCount(), 20);
    }

    // The hook decides and writes; a refusal is shown and nothing changes;
    // stored on the blank last row, the next blank row follows, typed text
    // of the other rows kept.
    void store_hook_and_blank_row()
    {
        kit::file_grid grid;
        grid.set_owner(conn_.get(), owner_);
        grid.set_blank_rows(1);
        QCOMPARE(grid.rowCount(), 1);
        const QString refusal = QStringLiteral("بدون توضيح");
        grid.set_store_hook([&](int row, const QString& path, const QString& desc) {
            if (desc.trimmed().isEmpty())
                return save_outcome::refused(refusal);
            store::file_store(*conn_, owner_).put(row, path, desc, QByteArray("x"));
            return save_outcome::done(row);
        });
        grid.set_row_path(0, QStringLiteral("a.txt"));
        QVERIFY(!grid.store_row(0));
        QCOMPARE(talk_.shown.last(), refusal);
        QCOMPARE(stored(), 0);
        QCOMPARE(grid.rowCount(), 1);
        grid.set_row_desc(0, QStringLiteral("نامه"));
        QVERIFY(grid.store_row(0));
        QCOMPARE(stored(), 1);
        QCOMPARE(grid.rowCount(), 2);
        QCOMPARE(grid.row_desc(0), QStringLiteral("نامه"));
        QVERIFY(grid.store_row(0));   // replaced: no row added
        QCOMPARE(grid.rowCount(), 2);
        grid.reload();
        QCOMPARE(grid.rowCount(), 2);
    }

    // After a delete: the remaining files only, or the empty rows asked
    // for when none remains; by default the rows of a loading.
    void rows_after_delete_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("none_left");
        QTest::addColumn<int>("rows");
        QTest::newRow("two files, one left") << 2 << 10 << 1;
        QTest::newRow("the last file") << 1 << 10 << 10;
        QTest::newRow("default: as loaded") << 2 << -1 << 20;
    }

    void rows_after_delete()
    {
        QFETCH(int, files);
        QFETCH(int, none_left);
        QFETCH(int, rows);
        for (int r = 0; r < files; ++r)
            store::file_store(*conn_, owner_).put(r, QStringLiteral("f%1.txt").arg(r), QStringLiteral("الف"), QByteArray("x"));
        kit::file_grid grid;
        grid.set_owner(conn_.get(), owner_);
        grid.set_rows_after_delete(none_left);
        QCOMPARE(grid.rowCount(), 20);
        talk_.answer = 1;
        QVERIFY(grid.delete_row(0));
        QCOMPARE(stored(), files - 1);
        QCOMPARE(grid.rowCount(), rows);
        if (files > 1)
            QCOMPARE(grid.row_path(0), QStringLiteral("f1.txt"));
    }

    // The delete right is asked before the question; the hook deletes.
    void delete_hooks()
    {
        store::file_store(*conn_, owner_).put(0, QStringLiteral("a.txt"), QStringLiteral("الف"), QByteArray("x"));
        kit::file_grid grid;
        grid.set_owner(conn_.get(), owner_);
        grid.set_blank_rows(1);
        bool may = false;
        int deleted = -1;
        grid.set_delete_hooks([&] { return may; },
                              [&](int row) {
                                  deleted = row;
                                  store::file_store(*conn_, owner_).remove(row);
                                  return save_outcome::done(row);
                              });
        QVERIFY(!grid.delete_row(0));
        QVERIFY(talk_.shown.isEmpty());   // nothing asked
        may = true;
        talk_.answer = 0;
        QVERIFY(!grid.delete_row(0));
        QCOMPARE(deleted, -1);
        talk_.answer = 1;
        QVERIFY(grid.delete_row(0));
        QCOMPARE(deleted, 0);
        QCOMPARE(stored(), 0);
        QCOMPARE(grid.rowCount(), 1);
    }

    // Copy out goes under the file's own name; a file of that name in the
    // folder is replaced only when the user confirms.
    // A write whose check refuses inside its transaction writes nothing and
    // says why; a check that lets it go writes as before.
    void writes_refused_by_their_check_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("refusal");
        for (const char* write : {"put", "remove", "replace all"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 refused").arg(QLatin1String(write)))) << QString::fromLatin1(write) << "قطعي";
            QTest::newRow(qPrintable(QStringLiteral("%1 let go").arg(QLatin1String(write)))) << QString::fromLatin1(write) << "";
        }
    }
    void writes_refused_by_their_check()
    {
        QFETCH(QString, write);
        QFETCH(QString, refusal);
        store::file_store files(*conn_, owner_);
        files.put(0, QStringLiteral("a.txt"), QStringLiteral("يک"), "a");
        files.put(1, QStringLiteral("b.txt"), QStringLiteral("دو"), "b");
        int checked = 0;
        const store::write_check check = [&] {
            ++checked;
            return refusal;
        };
        QString said;
        if (write == QLatin1String("put"))
            said = files.put(2, QStringLiteral("c.txt"), QStringLiteral("سه"), "c", check);
        else if (write == QLatin1String("remove"))
            said = files.remove(0, check);
        else
            said = files.replace_all({{0, QStringLiteral("z.txt"), QStringLiteral("تنها"), "z"}}, check);
        QCOMPARE(checked, 1);
        QCOMPARE(said, refusal);
        const int expected = !refusal.isEmpty() ? 2 : write == QLatin1String("put") ? 3 : 1;
        QCOMPARE(stored(), expected);
        if (refusal.isEmpty() && write != QLatin1String("put"))
            QCOMPARE(files.files().front().attach, write == QLatin1String("remove") ? QStringLiteral("دو") : QStringLiteral("تنها"));
    }

    void copy_out_asks_before_replacing_data()
    {
        QTest::addColumn<bool>("namesake");
        QTest::addColumn<short>("answer");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("no namesake") << false << short(0) << QByteArray("stored");
        QTest::newRow("namesake kept") << true << short(0) << QByteArray("mine");
        QTest::newRow("namesake replaced") << true << short(1) << QByteArray("stored");
    }
    void copy_out_asks_before_replacing()
    {
        QFETCH(bool, namesake);
        QFETCH(short, answer);
        QFETCH(QByteArray, after);
        store::file_store(*conn_, owner_).put(0, QStringLiteral("/home/u/گزارش.pdf"), QStringLiteral("الف"), "stored");
        kit::file_grid grid;
        grid.set_owner(conn_.get(), owner_);
        QTemporaryDir out;
        const QString target = QDir(out.path()).filePath(QStringLiteral("گزارش.pdf"));
        QFile file(target);
        if (namesake) {
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("mine");
            file.close();
        }
        talk_.answer = answer;
        const bool written = after == "stored";
        QCOMPARE(grid.copy_row_to(0, out.path()), written ? target : QString());
        QCOMPARE(talk_.shown.contains(kit::file_grid::replace_question), namesake);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), after);
    }

    void description_choices()
    {
        kit::file_grid grid;
        grid.set_desc_choices([] { return QStringList{QStringLiteral("الف"), QStringLiteral("ب")}; });
        QWidget* editor = grid.itemDelegateForColumn(kit::file_grid::desc)
                              ->createEditor(grid.viewport(), {}, grid.model()->index(0, kit::file_grid::desc));
        auto* box = qobject_cast<QComboBox*>(editor);
        QVERIFY(box && box->isEditable());
        QCOMPARE(box->count(), 2);
        QVERIFY(box->toolTip().isEmpty());   // no caption unless given
        const int unbounded = box->lineEdit()->maxLength();
        delete editor;
        // A bound given keeps what is typed to it.
        grid.set_desc_choices([] { return QStringList{}; }, QStringLiteral("ليست"), 100);
        editor = grid.itemDelegateForColumn(kit::file_grid::desc)
                     ->createEditor(grid.viewport(), {}, grid.model()->index(0, kit::file_grid::desc));
        box = qobject_cast<QComboBox*>(editor);
        QVERIFY(box);
        QCOMPARE(box->lineEdit()->maxLength(), 100);
        QVERIFY(unbounded > 100);
        delete editor;
    }

    // F9 in the description cell narrows its list to the entries that
    // contain the typed text; closing the list offers them all again.
    void description_narrowed_by_f9_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("a word within") << QStringLiteral(" نامه ") << QStringList{QStringLiteral("پيوست نامه"), QStringLiteral("نامه اداري")};
        QTest::newRow("blank") << QStringLiteral(" ") << QStringList{QStringLiteral("پيوست نامه"), QStringLiteral("فاکتور"), QStringLiteral("نامه اداري")};
        QTest::newRow("nothing matches") << QStringLiteral("قرارداد") << QStringList{};
    }
    void description_narrowed_by_f9()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, offered);
        kit::file_grid grid;
        const QStringList all{QStringLiteral("پيوست نامه"), QStringLiteral("فاکتور"), QStringLiteral("نامه اداري")};
        grid.set_desc_choices([all] { return all; });
        QWidget* editor = grid.itemDelegateForColumn(kit::file_grid::desc)
                              ->createEditor(grid.viewport(), {}, grid.model()->index(0, kit::file_grid::desc));
        auto* box = qobject_cast<QComboBox*>(editor);
        box->setEditText(typed);
        QTest::keyClick(box->lineEdit(), Qt::Key_F9);
        QStringList shown;
        for (int i = 0; i < box->count(); ++i)
            shown << box->itemText(i);
        QCOMPARE(shown, offered);
        QCOMPARE(box->currentText(), typed);
        box->hidePopup();
        QTRY_COMPARE(box->count(), all.size());
        QCOMPARE(box->currentText(), typed);
        delete editor;
    }

    // A grid left as it was keeps its "جستجو" column, puts no chooser in
    // the path cell and reports no position; the options turn each on.
    void path_button_and_position_are_opt_in()
    {
        QSignalSpy spy(&kit::grid_positions::instance(), &kit::grid_positions::lines_changed);
        kit::file_grid grid;
        grid.set_owner(conn_.get(), owner_);
        grid.setCurrentCell(3, kit::file_grid::path);
        const auto chooser = [&grid] {
            std::unique_ptr<QWidget> editor(grid.itemDelegateForColumn(kit::file_grid::path)
                                                ->createEditor(grid.viewport(), {}, grid.model()->index(0, kit::file_grid::path)));
            return editor->findChild<QAction*>(QStringLiteral("choose_file")) != nullptr;
        };
        QVERIFY(!grid.isColumnHidden(kit::file_grid::seek));
        QVERIFY(!chooser());
        QCOMPARE(spy.count(), 0);

        grid.set_path_button(true);
        grid.report_position(true);
        QVERIFY(grid.isColumnHidden(kit::file_grid::seek));
        QVERIFY(chooser());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.last().at(1).toInt(), 3);
        QCOMPARE(spy.last().at(2).toInt(), 20);
    }

    // The chooser on the path cell with "جستجو" kept in its place: the
    // files and one empty row, the seek column empty and inert, a click on
    // the path cell's "..." opens the chooser and puts its file in the row.
    void path_button_beside_an_empty_seek_column()
    {
        QTemporaryDir dir;
        const QString chosen = dir.filePath(QStringLiteral("chosen.txt"));
        QFile f(chosen);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        store::file_store files(*conn_, owner_);
        for (const int n : {0, 1})
            files.put(n, QStringLiteral("/home/u/f%1.txt").arg(n), QStringLiteral("پرونده %1").arg(n), QByteArray("f"));
        kit::file_grid grid;
        grid.set_owner(conn_.get(), owner_);
        grid.set_blank_rows(1);
        grid.set_path_button(true, true);
        grid.resize(900, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QCOMPARE(grid.rowCount(), 3);
        QVERIFY(!grid.isColumnHidden(kit::file_grid::seek));
        for (int r = 0; r < grid.rowCount(); ++r)
            QVERIFY(grid.item(r, kit::file_grid::seek)->text().isEmpty());
        // Any file dialog opened is answered with `chosen` and counted.
        int dialogs = 0;
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                ++dialogs;
                kavon::test::choose_in_dialog(dialog, chosen);
            }
        });
        answer.start(20);
        const auto click = [&grid](int row, int column, bool on_button) {
            const QRect cell = grid.visualItemRect(grid.item(row, column));
            const QPoint at = on_button ? kit::file_grid::path_button_rect(cell).center() : cell.center();
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
        };
        click(2, kit::file_grid::seek, false);
        QTest::qWait(100);
        QCOMPARE(dialogs, 0);
        QVERIFY(grid.row_path(2).isEmpty());
        click(2, kit::file_grid::path, true);
        QTRY_COMPARE(dialogs, 1);
        QCOMPARE(QFileInfo(grid.row_path(2)).fileName(), QStringLiteral("chosen.txt"));
        QCOMPARE(grid.row_path(0), QStringLiteral("/home/u/f0.txt"));
    }

    // Read only, as a referred item shows a document's files: a row per
    // stored file (numbers with gaps read as they are, nothing renumbered),
    // only the chosen ones when a view names them; each row copies and
    // opens its own file, and nothing can be chosen, stored or deleted.
    void read_only_shows_the_chosen_files_data()
    {
        QTest::addColumn<bool>("filtered");
        QTest::addColumn<QVector<int>>("chosen");
        QTest::addColumn<QVector<int>>("shown");
        QTest::newRow("every file") << false << QVector<int>{} << QVector<int>{0, 2, 5};
        QTest::newRow("files 0 and 5") << true << QVector<int>{0, 5} << QVector<int>{0, 5};
        QTest::newRow("one not stored") << true << QVector<int>{2, 3} << QVector<int>{2};
        QTest::newRow("none chosen") << true << QVector<int>{} << QVector<int>{};
    }
    void read_only_shows_the_chosen_files()
    {
        QFETCH(bool, filtered);
        QFETCH(QVector<int>, chosen);
        QFETCH(QVector<int>, shown);
        store::file_store files(*conn_, owner_);
        for (const int n : {0, 2, 5})
            files.put(n, QStringLiteral("/home/u/f%1.txt").arg(n), QStringLiteral("پرونده %1").arg(n),
                      QByteArray("file ") + QByteArray::number(n));
        const std::unique_ptr<kit::file_grid> shown_grid = reading_grid();
        kit::file_grid& grid = *shown_grid;
        if (filtered)
            grid.set_file_filter(chosen);
        QCOMPARE(grid.rowCount(), int(shown.size()));
        for (const int c : {kit::file_grid::seek, kit::file_grid::path, kit::file_grid::save, kit::file_grid::remove})
            QVERIFY(grid.isColumnHidden(c));
        for (const int c : {kit::file_grid::desc, kit::file_grid::copy_out, kit::file_grid::run})
            QVERIFY(!grid.isColumnHidden(c));
        QCOMPARE(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
        QTemporaryDir out;
        for (int row = 0; row < grid.rowCount(); ++row) {
            const int n = shown[row];
            QCOMPARE(grid.file_number(row), n);
            QCOMPARE(grid.row_desc(row), QStringLiteral("پرونده %1").arg(n));
            QVERIFY(grid.open_row(row));
            QFile opened(handed_.last());
            QVERIFY(opened.open(QIODevice::ReadOnly));
            QCOMPARE(opened.readAll(), QByteArray("file ") + QByteArray::number(n));
            const QString copy = grid.copy_row_to(row, out.path());
            QCOMPARE(QFileInfo(copy).fileName(), QStringLiteral("f%1.txt").arg(n));
            QCOMPARE(talk_.shown.last(), kit::file_grid::copied + path_in_text(copy));
        }
        QCOMPARE(handed_.size(), grid.rowCount());
        QVERIFY(!grid.open_row(grid.rowCount()));   // no row past the chosen ones
        QCOMPARE(handed_.size(), grid.rowCount());

        grid.set_row_path(0, QStringLiteral("/etc/hosts"));
        QVERIFY(!grid.store_row(0));
        QVERIFY(!grid.delete_row(0));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT SUM(radif) FROM data_public")).toInt(), 7);
        QCOMPARE(stored(), 3);
        QVERIFY(!talk_.shown.contains(kit::file_grid::delete_question));

        // Back to editing, the grid offers its slots again.
        grid.set_read_only(false);
        QCOMPARE(grid.rowCount(), 20);
        QVERIFY(!grid.isColumnHidden(kit::file_grid::save));
        QVERIFY(grid.editTriggers() != QAbstractItemView::NoEditTriggers);
    }

    // The notices of the read-only grid: a stored row without bytes, a copy
    // into a folder that is not there.
    void read_only_notices_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("open_said");
        QTest::addColumn<QString>("copy_said");
        QTest::newRow("nothing stored") << QByteArray() << true << kit::file_grid::nothing_stored
                                        << kit::file_grid::nothing_stored;
        QTest::newRow("no such folder") << QByteArray("x") << false << QString() << kit::file_grid::copy_failed;
    }
    void read_only_notices()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, folder);
        QFETCH(QString, open_said);
        QFETCH(QString, copy_said);
        store::file_store(*conn_, owner_).put(0, QStringLiteral("c:\\a\\نامه.txt"), QStringLiteral("الف"), bytes);
        // No bytes at all: the row's content is missing (a file of no bytes
        // would be stored as one).
        if (bytes.isNull())
            conn_->exec(QStringLiteral("UPDATE data_public SET data = NULL"));
        const std::unique_ptr<kit::file_grid> grid = reading_grid();
        QCOMPARE(grid->rowCount(), 1);
        grid->open_row(0);
        QCOMPARE(talk_.shown.value(0), open_said);
        talk_.clear();
        QTemporaryDir out;
        QCOMPARE(grid->copy_row_to(0, folder ? out.path() : out.filePath(QStringLiteral("gone"))), QString());
        QCOMPARE(talk_.shown, QStringList{copy_said});
    }

    // "اجرا" never runs a program or a script: refused with its notice,
    // nothing handed to the desktop; any other file is handed over as a
    // copy that cannot be run.
    void opens_no_program_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("opened");
        QTest::newRow("script by its head") << "notes.txt" << QByteArray("#!/bin/sh\ntouch /tmp/kavon-ran\n") << false;
        QTest::newRow("shell script") << "run.sh" << QByteArray("echo hi") << false;
        QTest::newRow("windows program") << "setup.exe" << QByteArray("MZ\x90\x00") << false;
        QTest::newRow("linux program") << "tool" << QByteArray("\x7f" "ELF\x02\x01") << false;
        QTest::newRow("desktop entry") << "start.desktop" << QByteArray("[Desktop Entry]\nExec=rm -rf ~\n") << false;
        QTest::newRow("a letter") << "letter.pdf" << QByteArray("%PDF-1.4 ...") << true;
        QTest::newRow("a file of no bytes") << "empty.txt" << QByteArray("") << true;
    }
    void opens_no_program()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, opened);
        store::file_store(*conn_, owner_).put(0, QStringLiteral("d:\\in\\") + name, QStringLiteral("پيوست"), bytes);
        QCOMPARE(reading_grid()->open_row(0), opened);
        QCOMPARE(handed_.size(), opened ? 1 : 0);
        QCOMPARE(talk_.shown, opened ? QStringList{} : QStringList{kit::file_grid::program_refused});
        if (opened) {
            QCOMPARE(QFileInfo(handed_[0]).fileName(), name);
            QCOMPARE(QFileInfo(handed_[0]).size(), qint64(bytes.size()));
            QVERIFY(!(QFileInfo(handed_[0]).permissions() & (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther)));
        }
    }

    // "اجرا" on a desktop with no application for the file says that the
    // file could not be opened (not the copy's message) and leaves no
    // private folder behind, from a grid and from a file listed outside one.
    void open_without_launcher_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("read-only grid") << "read only";
        QTest::newRow("grid of the document's own screen") << "editable";
        QTest::newRow("file outside a grid") << "outside";
    }
    void open_without_launcher()
    {
        QFETCH(QString, where);
        opens_.start(false);
        const QByteArray bytes("%PDF-1.4 ...");
        store::file_store(*conn_, owner_).put(0, QStringLiteral("d:\\in\\نامه.pdf"), QStringLiteral("پيوست"), bytes);
        bool opened = true;
        if (where == QLatin1String("outside")) {
            opened = kit::open_stored_file(QStringLiteral("d:\\in\\نامه.pdf"), bytes);
        } else {
            std::unique_ptr<kit::file_grid> grid = reading_grid();
            grid->set_read_only(where == QLatin1String("read only"));
            opened = grid->open_row(0);
        }
        QVERIFY(!opened);
        QCOMPARE(handed_.size(), 1);
        QCOMPARE(talk_.shown, QStringList{kit::file_grid::open_failed});
        QVERIFY2(!QFileInfo::exists(QFileInfo(handed_[0]).path()), qPrintable(handed_[0]));
    }

    // One stored file listed outside a file grid (a fax's carried files)
    // is copied and opened the same way: nothing without bytes, a namesake
    // kept unless the user agrees, a script never opened.
    void one_stored_file_outside_the_grid()
    {
        QTemporaryDir out;
        QCOMPARE(kit::copy_stored_file({}, QStringLiteral("a.txt"), out.path(), QStringLiteral("x")), QString());
        QVERIFY(!kit::open_stored_file(QStringLiteral("a.txt"), {}));
        QCOMPARE(talk_.shown, (QStringList{kit::file_grid::nothing_stored, kit::file_grid::nothing_stored}));
        talk_.clear();
        QFile mine(QDir(out.path()).filePath(QStringLiteral("فاكس.pdf")));
        QVERIFY(mine.open(QIODevice::WriteOnly));
        mine.write("mine");
        mine.close();
        talk_.answer = 0;
        QCOMPARE(kit::copy_stored_file("fax", QStringLiteral("c:\\in\\فاكس.pdf"), out.path(), QStringLiteral("x")), QString());
        QCOMPARE(talk_.shown, QStringList{kit::file_grid::replace_question});
        QVERIFY(mine.open(QIODevice::ReadOnly));
        QCOMPARE(mine.readAll(), QByteArray("mine"));
        talk_.clear();
        QVERIFY(!kit::open_stored_file(QStringLiteral("c:\\in\\x.bat"), "echo"));
        QCOMPARE(talk_.shown, QStringList{kit::file_grid::program_refused});
    }
};

KAVON_DB_TEST_MAIN(tst_file_grid)
#include "tst_file_grid.moc"
