// Attached files on the plain secretariat's letter screens, on the engine
// under test, beside the automation's: the grid padded to twenty rows and
// ten after the last delete, gaps closed on showing, a file stored without
// a description, every change refused in the store without the edition's
// right or on a final letter, copy-out under the file's own name asking
// before it replaces a namesake, and no program ever run.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "services/data/text_helpers.h"
#include "access/user_rights.h"
#include "database/store/attachment_store.h"
#include "kit/attach/file_grid.h"
#include "secretariat/letters/letter_store.h"
#include "secretariat/letters/letter_texts.h"
#include "secretariat/letters_ui/letter_form.h"
#include "secretariat/letters_ui/letter_variant.h"
#include "services/files/safe_open.h"
#include "tests/secretariat/letter_edition_fixture.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::secretariat::letters;

namespace {

const letter_edition automation = test::automation_edition;
const letter_edition sec = test::secretariat_edition;

} // namespace

class tst_letter_sec_files : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    login_state state_;
    test::dialogue_recorder dialogues_;
    QTemporaryDir dir_;

    QString write_file(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return {};
        return path;
    }

    // A stored file of incoming letter 4 at `radif`.
    void put_file(int radif, const QString& name, const QByteArray& bytes = "x")
    {
        conn_->exec(QStringLiteral("INSERT INTO data_public (no_sanad, sanad, radif, company, attach, path, data)"
                                   " VALUES (1, 4, ?, 1, ?, ?, ?)"),
                    {radif, name, QStringLiteral("C:\\docs\\") + name, bytes});
    }

    QString radifs() const
    {
        QStringList out;
        for (const QVariantList& row : conn_->rows(QStringLiteral(
                 "SELECT radif, attach FROM data_public WHERE no_sanad = 1 AND sanad = 4 AND company = 1 ORDER BY radif")))
            out << row[0].toString() + u':' + row[1].toString();
        return out.join(u' ');
    }

    std::unique_ptr<letter_form> open_screen(letter_edition edition)
    {
        auto form = std::make_unique<letter_form>(letter_variant_of(1, edition), state_);
        form->set_opening_key(QVariant(4));
        form->machine();
        return form;
    }

    static kit::file_grid* grid_of(letter_form& form)
    {
        return form.findChild<kit::file_grid*>(QStringLiteral("SSDBGrid10"));
    }

private slots:
    void initTestCase()
    {
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        fixture_.create(*conn_, test::letter_tables + test::letter_screen_tables);
    }

    void init()
    {
        fixture_.wipe();
        state_ = test::admin_session(conn_, 7, 1);
        test::put_letter(*conn_, 1, 4);
        test::put_letter(*conn_, 2, 4);
        dialogues_.start();
    }

    void cleanup()
    {
        dialogues_.stop();
        current_rights().clear();
        set_desktop_open_hook({});
    }

    // Files at 0, 3 and 4 are shown (and stored) at 0, 1 and 2, then the
    // edition's empty rows; deleting the second moves the third up; after
    // the last delete the edition's empty rows.
    void rows_and_gaps_data()
    {
        QTest::addColumn<letter_edition>("edition");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("after_one_delete");
        QTest::addColumn<int>("after_last_delete");
        QTest::newRow("automation") << automation << 4 << 3 << 1;
        QTest::newRow("secretariat") << sec << 20 << 2 << 10;
    }

    void rows_and_gaps()
    {
        QFETCH(letter_edition, edition);
        QFETCH(int, shown);
        QFETCH(int, after_one_delete);
        QFETCH(int, after_last_delete);
        test::grant_edition_rights(edition);
        put_file(0, QStringLiteral("a.pdf"));
        put_file(3, QStringLiteral("b.pdf"));
        put_file(4, QStringLiteral("c.pdf"));
        auto form = open_screen(edition);
        kit::file_grid* files = grid_of(*form);
        QVERIFY(files);
        QCOMPARE(radifs(), QStringLiteral("0:a.pdf 1:b.pdf 2:c.pdf"));
        QCOMPARE(files->rowCount(), shown);
        QCOMPARE(files->row_desc(2), QStringLiteral("c.pdf"));
        dialogues_.answer = 1;
        QVERIFY(files->delete_row(1));
        QCOMPARE(radifs(), QStringLiteral("0:a.pdf 1:c.pdf"));
        QCOMPARE(files->rowCount(), after_one_delete);
        QCOMPARE(files->row_desc(1), QStringLiteral("c.pdf"));
        QVERIFY(files->delete_row(0));
        QVERIFY(files->delete_row(0));
        QCOMPARE(radifs(), QString());
        QCOMPARE(files->rowCount(), after_last_delete);
    }

    // The automation asks for a description; the secretariat stores a file
    // without one.
    void description_per_edition_data()
    {
        QTest::addColumn<letter_edition>("edition");
        QTest::addColumn<QString>("message");
        QTest::newRow("automation") << automation << letters::letter_texts::file_no_description;
        QTest::newRow("secretariat") << sec << QString();
    }

    void description_per_edition()
    {
        QFETCH(letter_edition, edition);
        QFETCH(QString, message);
        test::grant_edition_rights(edition);
        const QString path = write_file(QStringLiteral("نامه.pdf"), "%PDF");
        auto form = open_screen(edition);
        kit::file_grid* files = grid_of(*form);
        files->set_row_path(0, path);
        files->set_row_desc(0, QStringLiteral("  "));
        QCOMPARE(files->store_row(0), message.isEmpty());
        QCOMPARE(dialogues_.shown.last(), message.isEmpty() ? QStringLiteral(" ذخيره شد ") : message);
        QCOMPARE(radifs(), message.isEmpty() ? QStringLiteral("0:") : QString());
    }

    // Storing and deleting are refused in the store itself without the
    // edition's right, after an answer or on a final letter.
    void refused_data()
    {
        QTest::addColumn<letter_edition>("edition");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<QString>("message");
        QTest::newRow("secretariat, final, store") << sec << "final" << false << letters::letter_texts::final_attachment_save;
        QTest::newRow("secretariat, final, delete") << sec << "final" << true << letters::letter_texts::final_no_delete;
        QTest::newRow("secretariat, no right") << sec << "no right" << false << letters::letter_texts::no_right;
        QTest::newRow("secretariat, the automation's right") << sec << "other right" << true << letters::letter_texts::no_right;
        QTest::newRow("automation, the secretariat's right") << automation << "other right" << false << letters::letter_texts::no_right;
        QTest::newRow("secretariat, answered line") << sec << "answered" << true << letters::letter_texts::referral_answered_delete;
        QTest::newRow("secretariat, allowed") << sec << "" << true << QString();
    }

    void refused()
    {
        QFETCH(letter_edition, edition);
        QFETCH(QString, state);
        QFETCH(bool, deleting);
        QFETCH(QString, message);
        put_file(0, QStringLiteral("a.pdf"));
        test::grant_edition_rights(edition);
        letter_store store(test::letter_login(*conn_, state_), letter_kind::incoming, store_use::register_screen, edition);
        const loaded_letter shown = store.loaded(*store.find(4));
        if (state == QStringLiteral("final"))
            conn_->exec(QStringLiteral("UPDATE kavon_sanad SET final = 1 WHERE no_sanad = 1"));
        else if (state == QStringLiteral("other right"))
            test::grant_edition_rights(edition == sec ? automation : sec);
        else if (state == QStringLiteral("no right"))
            test::grant_edition_rights(std::nullopt);
        else if (state == QStringLiteral("answered"))
            conn_->exec(QStringLiteral("INSERT INTO kavon_arja (company, daftar_num, radif, mahal, pasokh) VALUES (1, 4, 0, 'سارا', 'ديدم')"));
        const QString path = write_file(QStringLiteral("b.txt"), "b");
        const store::save_outcome out = deleting ? store.delete_file(shown, 0)
                                                 : store.save_file(shown, 1, path, QStringLiteral("دو"));
        QCOMPARE(out.message, message);
        QCOMPARE(out.ok(), message.isEmpty());
        QCOMPARE(radifs(), !message.isEmpty() ? QStringLiteral("0:a.pdf") : deleting ? QString() : QStringLiteral("0:a.pdf 1:دو"));
    }

    // While a new letter is typed the files grid holds nothing and stores
    // nothing: a file never goes to the letter shown before.
    void no_files_while_adding()
    {
        test::grant_edition_rights(sec);
        put_file(0, QStringLiteral("a.pdf"));
        const QString path = write_file(QStringLiteral("n.txt"), "n");
        auto form = open_screen(sec);
        kit::file_grid* files = grid_of(*form);
        QCOMPARE(files->row_desc(0), QStringLiteral("a.pdf"));
        form->button(record::record_button::append)->click();
        QVERIFY(form->machine().adding());
        QVERIFY(!files->isEnabled());
        QCOMPARE(files->row_desc(0), QString());
        files->set_row_path(1, path);
        QVERIFY(!files->store_row(1));
        QCOMPARE(radifs(), QStringLiteral("0:a.pdf"));
        // Cancelled: the letter shown again with its file, the grid usable.
        form->button(record::record_button::cancel)->click();
        QVERIFY(!form->machine().adding());
        QVERIFY(files->isEnabled());
        QCOMPARE(files->row_desc(0), QStringLiteral("a.pdf"));
    }

    // Enter moves on to the next cell of the secretariat's files grid.
    void enter_moves_on()
    {
        test::grant_edition_rights(sec);
        auto form = open_screen(sec);
        kit::file_grid* files = grid_of(*form);
        files->setCurrentCell(0, kit::file_grid::path);
        QTest::keyClick(files, Qt::Key_Return);
        QCOMPARE(files->currentColumn(), int(kit::file_grid::desc));
    }

    // Copy-out writes the file under its own name and asks before it
    // replaces a file of that name; a declined question leaves it.
    void copy_out_asks()
    {
        test::grant_edition_rights(sec);
        put_file(0, QStringLiteral("گزارش.docx"), "first body");
        put_file(1, QStringLiteral("نامه.pdf"), "%PDF");
        auto form = open_screen(sec);
        kit::file_grid* files = grid_of(*form);
        QTemporaryDir out;
        const QString target = QDir(out.path()).filePath(QStringLiteral("گزارش.docx"));
        QCOMPARE(files->copy_row_to(0, out.path()), target);
        QCOMPARE(dialogues_.shown.last(), kit::file_grid::copied + path_in_text(target));
        QCOMPARE(QFileInfo(files->copy_row_to(1, out.path())).fileName(), QStringLiteral("نامه.pdf"));
        // A namesake: asked, declined, left as it was.
        QFile changed(target);
        QVERIFY(changed.open(QIODevice::WriteOnly));
        changed.write("edited here");
        changed.close();
        dialogues_.clear();
        dialogues_.answers = {0};
        QCOMPARE(files->copy_row_to(0, out.path()), QString());
        QCOMPARE(dialogues_.shown, QStringList({kit::file_grid::replace_question}));
        QFile kept(target);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("edited here"));
        kept.close();
        // Agreed: replaced.
        dialogues_.answers = {1};
        QCOMPARE(files->copy_row_to(0, out.path()), target);
        QFile replaced(target);
        QVERIFY(replaced.open(QIODevice::ReadOnly));
        QCOMPARE(replaced.readAll(), QByteArray("first body"));
        // A blank row copies nothing.
        QCOMPARE(files->copy_row_to(5, out.path()), QString());
    }

    // "اجرا" opens a private copy of a document; a program or script is
    // never handed to the desktop.
    void no_program_runs_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("opened");
        QTest::newRow("a shell script") << "run.sh" << false;
        QTest::newRow("a windows program") << "setup.exe" << false;
        QTest::newRow("a batch file") << "start.bat" << false;
        QTest::newRow("a document") << "note.txt" << true;
    }

    void no_program_runs()
    {
        QFETCH(QString, name);
        QFETCH(bool, opened);
        test::grant_edition_rights(sec);
        QStringList handed;
        set_desktop_open_hook([&](const QString& p) {
            handed << p;
            return true;
        });
        put_file(0, name, opened ? QByteArray("hello") : QByteArray("#!/bin/sh\necho hi\n"));
        auto form = open_screen(sec);
        kit::file_grid* files = grid_of(*form);
        QCOMPARE(files->open_row(0), opened);
        QCOMPARE(handed.size(), opened ? 1 : 0);
        if (opened) {
            QVERIFY(handed[0].endsWith(name));
            QVERIFY(!(QFileInfo(handed[0]).permissions() & QFileDevice::ExeOwner));
        } else {
            QCOMPARE(dialogues_.shown.last(), kit::file_grid::program_refused);
        }
    }
};

KAVON_DB_TEST_MAIN(tst_letter_sec_files)
#include "tst_letter_sec_files.moc"