// The attached-files grid under its owner's rules: a store hook that checks
// and writes, the stored rows with one blank row after them, delete hooks
// asked before the question, and the default grid left as it was.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "database/connection.h"
#include "kit/attach/file_grid.h"
#include "kit/grid/grid_positions.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/test_database.h"

using namespace kavon;
using store::save_outcome;

class tst_file_grid : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    test::dialogue_recorder talk_;
    const store::attachment_owner owner_{1, 5, 7, {}};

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
    }
    void cleanup() { talk_.stop(); }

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
};

KAVON_DB_TEST_MAIN(tst_file_grid)
#include "tst_file_grid.moc"
