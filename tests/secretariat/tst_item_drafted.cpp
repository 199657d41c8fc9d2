// The drafted letter's body in its item view: opened in the desktop's editor
// (a stand-in here) on a private copy, stored with the answer only when the
// editor changed it, never for a final letter, and refused when the letter
// became final while the view was open.
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QFile>
#include <QFileInfo>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "database/connection.h"
#include "database/whole_file.h"
#include "kit/attach/desktop_editor.h"
#include "secretariat/item_views/drafted_body.h"
#include "documents/item_views/item_view.h"
#include "secretariat/item_views/item_view_decls.h"
#include "documents/kinds/document_kinds.h"
#include "documents/referral/referral_lines_grid.h"
#include "documents/referral/referral_service.h"
#include "documents/widgets/choice_grid.h"
#include "services/files/safe_open.h"
#include "services/ui/grid_layout.h"
#include "tests/secretariat/item_view_fixture.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;

namespace {

const item_view_decl& drafted_view() { return *item_view_decl_of(QStringLiteral("kavon_auto_sanad_nameh")); }

// What the stand-in editor does with the copy it is handed: nothing, or
// saves these bytes into it.
struct stand_in {
    QByteArray saves;
    QStringList opened;
};

} // namespace

class tst_item_drafted : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    test::tables_fixture fixture_;
    test::dialogue_recorder dialogue_;
    stand_in editor_;

    void letter(qint64 number, int final = 0)
    {
        conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, no_sanad, company, final, mozoh) VALUES (?, 5, 1, ?, 'پيش نويس')"),
                    {number, final});
    }
    void body(qint64 number, const QByteArray& bytes, const QString& path = QStringLiteral("12.docx"))
    {
        conn_->exec(QStringLiteral("INSERT INTO data_public (company, sanad, no_sanad, radif, data, path, attach) "
                                   "VALUES (1, ?, ?, 0, ?, ?, '')"),
                    {number, drafted_body::body_code(), bytes, path});
    }
    // The drafted letter `number` referred to the viewer on line 0, cartable item `serial`.
    void referred(qint64 number, qint64 serial)
    {
        conn_->exec(QStringLiteral("INSERT INTO kavon_auto_arja (daftar_num, radif, mahal, arja_date, return_date, aghdam, pasokh, "
                                   "company, faras, olaviat, inbox, status, zaman_arja, zaman_pasokh, no) VALUES "
                                   "(?, 0, ?, '1404/01/05', '    /  /  ', 'اقدام', '', 1, ?, 'عادي', ?, 'ارجاع شده', '', '', 11)"),
                    {number, test::viewer, test::sender, serial});
        test::item_for(*conn_, serial, QStringLiteral("12"), number, 0);
    }
    // Answers item 40 of letter 12 in its view, the body opened or not and
    // the editor saving `saves` (null: nothing); the letter made final
    // meanwhile with `final_meanwhile`.
    bool answer_in_view(bool opened, const QByteArray& saves, bool final_meanwhile = false)
    {
        item_view view(drafted_view(), *conn_, test::viewer_actor(), test::captured(40, 12, 0, 0));
        editor_.saves = saves;
        if (opened)
            view.findChild<QPushButton*>(QStringLiteral("m_open"))->click();
        if (final_meanwhile)
            conn_->exec(QStringLiteral("UPDATE kavon_sanad SET final = 1 WHERE company = 1 AND no_sanad = 5 AND daftar_num = 12"));
        view.answer_box()->setPlainText(QStringLiteral("انجام شد"));
        dialogue_.answers = {1};
        return view.store_answer();
    }
    QString answer_of(qint64 serial)
    {
        return conn_->scalar(QStringLiteral("SELECT pasokh FROM Kavon_inbox WHERE company = 1 AND serial = ?"), {serial}).toString();
    }
    QByteArray stored_body(qint64 number)
    {
        return conn_->scalar(QStringLiteral("SELECT data FROM data_public WHERE company = 1 AND sanad = ? AND no_sanad = ? AND radif = 0"),
                             {number, drafted_body::body_code()})
            .toByteArray();
    }

private slots:
    void initTestCase()
    {
        register_item_views();
        conn_ = test::fresh_database();
        fixture_.create(*conn_, test::item_view_tables());
        set_desktop_open_hook([this](const QString& path) {
            editor_.opened << path;
            if (!editor_.saves.isNull())
                return write_whole_file(path, editor_.saves);
            return true;
        });
    }
    void cleanupTestCase() { set_desktop_open_hook({}); }
    void init()
    {
        fixture_.wipe();
        editor_ = {};
        dialogue_.start();
    }
    void cleanup() { dialogue_.stop(); }

    // The body goes into the answer only when the editor changed it, and
    // never for a final letter.
    void body_in_the_answer_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("final");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QByteArray>("saves");
        QTest::addColumn<QByteArray>("answered");   // null: no body in the answer
        QTest::newRow("not opened") << QByteArray("BODY") << 0 << false << QByteArray() << QByteArray();
        QTest::newRow("opened, unchanged") << QByteArray("BODY") << 0 << true << QByteArray() << QByteArray();
        QTest::newRow("saved as it was") << QByteArray("BODY") << 0 << true << QByteArray("BODY") << QByteArray();
        QTest::newRow("changed") << QByteArray("BODY") << 0 << true << QByteArray("NEW BODY") << QByteArray("NEW BODY");
        QTest::newRow("new body") << QByteArray() << 0 << true << QByteArray("FIRST") << QByteArray("FIRST");
        QTest::newRow("final, changed") << QByteArray("BODY") << 1 << true << QByteArray("NEW BODY") << QByteArray();
    }
    void body_in_the_answer()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, final);
        QFETCH(bool, opened);
        QFETCH(QByteArray, saves);
        QFETCH(QByteArray, answered);
        letter(12, final);
        if (!stored.isEmpty())
            body(12, stored);
        drafted_body b(*conn_, 1, 12);
        b.load();
        QCOMPARE(b.final(), final != 0);
        editor_.saves = saves;
        if (opened)
            QCOMPARE(b.open(), open_result::opened);
        QCOMPARE(editor_.opened.size(), opened ? 1 : 0);
        if (opened && final) {
            // A final letter's copy is handed out read-only.
            QVERIFY(!(QFile::permissions(b.editor().copy_path()) & QFileDevice::WriteOwner));
        }
        answer_request request;
        b.prepare(request);
        if (answered.isNull()) {
            QVERIFY(request.files.empty());
            QVERIFY(!request.check_locked);
            return;
        }
        QCOMPARE(int(request.files.size()), 1);
        const answer_file& f = request.files.front();
        QCOMPARE(f.store, QStringLiteral("data_public"));
        QCOMPARE(f.code.toInt(), drafted_body::body_code());
        QCOMPARE(f.radif, 0);   // the one body row, replaced
        QCOMPARE(f.bytes, answered);
        QVERIFY(request.check_locked);
        QCOMPARE(request.check_locked(), QString());
    }

    // The copy handed out keeps the stored body's format; a letter without
    // a body starts a .docx.
    void copy_name_data()
    {
        QTest::addColumn<QString>("stored_path");
        QTest::addColumn<QString>("name");
        QTest::newRow("stored odt") << "C:\\automation\\5.odt" << "12.odt";
        QTest::newRow("stored docx") << "automation/7.docx" << "12.docx";
        QTest::newRow("no suffix") << "body" << "12.docx";
        QTest::newRow("no body") << "" << "12.docx";
    }
    void copy_name()
    {
        QFETCH(QString, stored_path);
        QFETCH(QString, name);
        letter(12);
        if (!stored_path.isEmpty())
            body(12, "BODY", stored_path);
        drafted_body b(*conn_, 1, 12);
        b.load();
        QCOMPARE(b.name(), name);
        QCOMPARE(b.open(), open_result::opened);
        QCOMPARE(QFileInfo(editor_.opened.value(0)).fileName(), name);
    }

    // A letter finalised while its view was open: the changed body is
    // refused under the locks.
    void finalised_meanwhile()
    {
        letter(12);
        body(12, "BODY");
        drafted_body b(*conn_, 1, 12);
        b.load();
        editor_.saves = "CHANGED";
        QCOMPARE(b.open(), open_result::opened);
        answer_request request;
        b.prepare(request);
        QVERIFY(request.check_locked);
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET final = 1 WHERE daftar_num = 12 AND no_sanad = 5 AND company = 1"));
        QCOMPARE(request.check_locked(), referral_texts::document_final);
        QCOMPARE(referral_texts::document_final, QStringLiteral(" سند قطعي شده ميباشد .... ثبت امكان پذير نيست "));
    }

    // The private copy: owner-only file in an owner-only folder of its own,
    // edits kept when opened again, gone with the view.
    void private_copy()
    {
        QString folder;
        {
            kit::desktop_editor e(QByteArray("BODY"), QStringLiteral("12.docx"));
            editor_.saves = "EDIT 1";
            QCOMPARE(e.open(), open_result::opened);
            folder = QFileInfo(e.copy_path()).absolutePath();
            const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
            const QFileDevice::Permissions copy = QFile::permissions(e.copy_path());
            QVERIFY(copy.testFlag(QFileDevice::ReadOwner) && copy.testFlag(QFileDevice::WriteOwner));
            QVERIFY(!(copy & others));
            QVERIFY(!(QFile::permissions(folder) & others));
            QVERIFY(e.changed());
            // The editor saving the copy later is seen by the watch on its folder.
            QSignalSpy saved(&e, &kit::desktop_editor::saved);
            QVERIFY(write_whole_file(e.copy_path(), "EDIT 0"));
            QVERIFY(saved.wait(5000));
            QCOMPARE(e.bytes(), QByteArray("EDIT 0"));
            QVERIFY(write_whole_file(e.copy_path(), "EDIT 1"));
            // Opened again, the editor gets what it saved, not the stored body.
            editor_.saves = {};
            QCOMPARE(e.open(), open_result::opened);
            QFile again(editor_.opened.last());
            QVERIFY(again.open(QIODevice::ReadOnly));
            QCOMPARE(again.readAll(), QByteArray("EDIT 1"));
            QCOMPARE(e.bytes(), QByteArray("EDIT 1"));
            QCOMPARE(e.original(), QByteArray("BODY"));
            folder = QFileInfo(e.copy_path()).absolutePath();
        }
        QVERIFY(!QFileInfo::exists(folder));
    }

    // A body that is a program is never written out nor started.
    void program_refused()
    {
        kit::desktop_editor e(QByteArray("#!/bin/sh\necho hi\n"), QStringLiteral("12.docx"));
        QCOMPARE(e.open(), open_result::refused_program);
        QVERIFY(editor_.opened.isEmpty());
        QVERIFY(e.copy_path().isEmpty());
        QVERIFY(!e.changed());
    }

    // Through the view: the letter's fields; the body stored by the answer
    // only when changed, a final letter's never; the answer itself stands.
    void answered_in_the_view_data()
    {
        QTest::addColumn<int>("final");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QByteArray>("saves");   // null: the editor saves nothing
        QTest::addColumn<QByteArray>("body");    // stored afterwards
        QTest::newRow("not opened") << 0 << false << QByteArray() << QByteArray("BODY");
        QTest::newRow("opened, unchanged") << 0 << true << QByteArray() << QByteArray("BODY");
        QTest::newRow("saved unchanged") << 0 << true << QByteArray("BODY") << QByteArray("BODY");
        QTest::newRow("changed") << 0 << true << QByteArray("NEW BODY") << QByteArray("NEW BODY");
        QTest::newRow("emptied") << 0 << true << QByteArray("") << QByteArray("");
        QTest::newRow("final, changed") << 1 << true << QByteArray("NEW BODY") << QByteArray("BODY");
    }
    void answered_in_the_view()
    {
        QFETCH(int, final);
        QFETCH(bool, opened);
        QFETCH(QByteArray, saves);
        QFETCH(QByteArray, body);
        letter(12, final);
        this->body(12, "BODY", QStringLiteral("c:/drafts/12.docx"));
        referred(12, 40);
        {
            item_view view(drafted_view(), *conn_, test::viewer_actor(), test::captured(40, 12, 0, 0));
            QCOMPARE(view.windowTitle(), QStringLiteral("جزئيات فايل تحرير نامه & اتوماسيون اداري"));
            QCOMPARE(view.field(QStringLiteral("mdaftar_num"))->text(), QStringLiteral("12"));
            QCOMPARE(view.field(QStringLiteral("mmozoh"))->text(), QStringLiteral("پيش نويس"));
            QVERIFY(view.field(QStringLiteral("mdaftar_date"))->isReadOnly());
            QVERIFY(!view.check(QStringLiteral("mbatel"))->isChecked());
        }
        QVERIFY(answer_in_view(opened, saves));
        QCOMPARE(editor_.opened.size(), opened ? 1 : 0);
        QCOMPARE(answer_of(40), QStringLiteral("انجام شد"));
        QCOMPARE(stored_body(12), body);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM data_public WHERE company = 1 AND sanad = 12")).toInt(), 1);
        // The body keeps its row and the name it was stored under.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT path FROM data_public WHERE company = 1 AND sanad = 12")).toString(),
                 QStringLiteral("c:/drafts/12.docx"));
    }

    // The letter finalised while the view was open: the answer with a
    // changed body is refused and nothing is written; unchanged, it goes.
    void finalised_meanwhile_in_the_view()
    {
        letter(12);
        body(12, "BODY");
        referred(12, 40);
        QVERIFY(!answer_in_view(true, "CHANGED", true));
        QCOMPARE(dialogue_.shown.last(), referral_texts::document_final);
        QCOMPARE(answer_of(40), QString());
        QCOMPARE(stored_body(12), QByteArray("BODY"));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox WHERE company = 1")).toInt(), 1);
        QVERIFY(answer_in_view(false, {}));
        QCOMPARE(answer_of(40), QStringLiteral("انجام شد"));
        QCOMPARE(stored_body(12), QByteArray("BODY"));
    }

    // The history grid takes its layout file when there is one; the
    // re-referral grid's file is written when missing and never read.
    void layout_files()
    {
        letter(12);
        referred(12, 40);
        conn_->exec(QStringLiteral("INSERT INTO Kavon_adari (company, serial, name, person_add, active, arja_nameh) "
                                   "VALUES (1, 1, ?, '', 0, 1)"),
                    {test::viewer});
        QTemporaryDir folder;
        const QString history_file = folder.filePath(QStringLiteral("kavon_auto_sanad_nameh1.grd"));
        const QString lines_file = folder.filePath(QStringLiteral("kavon_auto_sanad_nameh.grd"));
        {
            item_view view(drafted_view(), *conn_, test::viewer_actor(), test::captured(40, 12, 0, 0));
            view.apply_layouts(folder.path());
            QVERIFY(QFileInfo::exists(history_file));
            QVERIFY(QFileInfo::exists(lines_file));
            auto* history = qobject_cast<referral_lines_grid*>(view.history(0))->grid();
            history->setColumnWidth(referral_lines_grid::answer, 333);
            QVERIFY(save_grid_layout(history, history_file));
            QTableView* lines = view.rerefer_grid()->grid();
            lines->setColumnWidth(referral_lines_grid::action, 333);
            QVERIFY(save_grid_layout(lines, lines_file));
        }
        item_view view(drafted_view(), *conn_, test::viewer_actor(), test::captured(40, 12, 0, 0));
        view.apply_layouts(folder.path());
        QCOMPARE(qobject_cast<referral_lines_grid*>(view.history(0))->grid()->columnWidth(referral_lines_grid::answer), 333);
        QVERIFY(view.rerefer_grid()->grid()->columnWidth(referral_lines_grid::action) != 333);
    }
};

KAVON_DB_TEST_MAIN(tst_item_drafted)
#include "tst_item_drafted.moc"
