/*
 * Drives the file and folder pickers on a small tree of empty files, some built directly and some
 * opened modally through find_file and find_dir. What one picker leaves for the next lies in the
 * shared picker_state(), which init resets, so the tests do not depend on their order. In a modal
 * test the action must be handed to when_modal first, because find_file and find_dir return only
 * after the dialog has closed.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "app/dialogs/file_pickers.h"
#include "services/data_root.h"
#include "services/login_state.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_main.h"

using namespace kavon;

namespace {

using test::click;

void when_modal(std::function<void(QWidget*)> act)
{
    // The picker's activation runs before the test acts on it.
    test::when_modal(std::move(act), test::modal_wait::after_pending_events);
}

// Creates an empty file, or empties an existing one. QVERIFY returns from this helper alone: a
// failure marks the test as failed, but the caller goes on.
void touch(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

class tst_dialogs_file_pickers : public QObject {
    Q_OBJECT

    QTemporaryDir root_;

private slots:
    // Runs before every test and data row, while root_ lives as long as the class. Building the
    // tree again is harmless: mkpath accepts existing folders and the files are simply emptied.
    void init()
    {
        data_root::set(root_.path());
        // Clears the remembered pattern, folders and pick together, so each test starts as if no
        // picker had been opened.
        picker_state() = picker_memory{};
        QDir(root_.path()).mkpath(QStringLiteral("letters/scans"));
        touch(root_.filePath(QStringLiteral("letters/a.bmp")));
        // The capital extension is deliberate: patterns_match_without_regard_to_case expects it
        // beside a.bmp.
        touch(root_.filePath(QStringLiteral("letters/b.BMP")));
        touch(root_.filePath(QStringLiteral("letters/c.xml")));
        touch(root_.filePath(QStringLiteral("letters/d.txt")));
    }

    void first_opening_starts_at_the_data_root()
    {
        file_picker picker(file_picker_kind::images);
        QCOMPARE(picker.objectName(), QStringLiteral("find_file"));
        QCOMPARE(picker.current_folder(), QDir::cleanPath(root_.path()));
        QCOMPARE(picker.pattern_text(), QStringLiteral("*.BMP"));
        QCOMPARE(picker.pattern_choices().size(), 9);
        QCOMPARE(picker_patterns(file_picker_kind::text), QStringList({"*.TXT", "*.XLS", "*.XLSX"}));
        QVERIFY(picker.listed_folders().contains(QStringLiteral("letters")));
        // Building a picker without answering it leaves the login's answer at 0.
        QCOMPARE(current_login().dialog_answer, short(0));
    }

    void patterns_match_without_regard_to_case()
    {
        file_picker picker(file_picker_kind::images);
        picker.open_folder(root_.filePath(QStringLiteral("letters")));
        QCOMPARE(picker.listed_files(), QStringList({"a.bmp", "b.BMP"}));
        picker.set_pattern(QStringLiteral("*.*"));
        QCOMPARE(picker.listed_files(), QStringList({"a.bmp", "b.BMP", "c.xml", "d.txt"}));
        // Below the data root the way up is listed as a folder, and scans appears here but not
        // among the files, even under "*.*".
        QCOMPARE(picker.listed_folders(), QStringList({"..", "scans"}));
    }

    // A pick in the XML picker leaves "*.XML" for the next picker; the next
    // picker opens where the previous one was left.
    void pickers_remember_pattern_and_folder()
    {
        const QString letters = root_.filePath(QStringLiteral("letters"));
        when_modal([&](QWidget* modal) {
            auto* picker = static_cast<file_picker*>(modal);
            QCOMPARE(picker->pattern_text(), QStringLiteral("*.XML"));
            picker->open_folder(letters);
            picker->select_file(QStringLiteral("c.xml"));
            click(picker, "ok");
        });
        // Blocks until the queued action has clicked ok. The answer is the open folder and the
        // selected name joined by one slash.
        QCOMPARE(find_file(file_picker_kind::xml), std::optional<QString>(letters + QStringLiteral("/c.xml")));
        QCOMPARE(picker_state().file_pattern, QStringLiteral("*.XML"));
        QCOMPARE(picker_state().last_folder_path, letters);

        file_picker next(file_picker_kind::images);
        // The remembered pattern goes before the picker's own: without it an image picker would
        // start with "*.BMP".
        QCOMPARE(next.pattern_text(), QStringLiteral("*.XML"));
        QCOMPARE(next.current_folder(), letters);
    }

    void ok_without_a_file_and_cancel()
    {
        const QString letters = root_.filePath(QStringLiteral("letters"));
        // An earlier pick is planted so that a cancel which cleared or replaced it would show.
        picker_state().chosen_file_path = QStringLiteral("/earlier/pick.bmp");

        // Cancel: no answer, the earlier pick stays, but where the user
        // browsed is still recorded.
        when_modal([&](QWidget* modal) {
            static_cast<file_picker*>(modal)->open_folder(letters);
            click(modal, "ansaraf");
        });
        // Cancel answers nullopt and OK without a file an empty path, so callers can tell the two
        // apart only by testing the optional itself.
        QCOMPARE(find_file(), std::nullopt);
        QCOMPARE(picker_state().chosen_file_path, QStringLiteral("/earlier/pick.bmp"));
        QCOMPARE(picker_state().last_folder_path, letters);

        // OK with no file selected answers an empty path.
        when_modal([&](QWidget* modal) { click(modal, "ok"); });
        QCOMPARE(find_file(), std::optional<QString>(QString()));
        // Unlike cancel, OK overwrites the earlier pick, even with nothing selected.
        QCOMPARE(picker_state().chosen_file_path, QString());
    }

    void double_click_picks_only_in_the_image_picker()
    {
        const QString letters = root_.filePath(QStringLiteral("letters"));
        // Makes the picker open in letters, so the first item under "*.BMP" is a.bmp.
        picker_state().last_folder_path = letters;
        when_modal([&](QWidget* modal) {
            auto* list = modal->findChild<QListWidget*>(QStringLiteral("File1"));
            emit list->itemDoubleClicked(list->item(0));
        });
        QCOMPARE(find_file(), std::optional<QString>(letters + QStringLiteral("/a.bmp")));

        // The image picker may have left its pattern behind. Cleared, it lets the text picker
        // start with its own "*.TXT", under which d.txt is the single file.
        picker_state().file_pattern.clear();
        file_picker text(file_picker_kind::text);
        auto* list = text.findChild<QListWidget*>(QStringLiteral("File1"));
        QCOMPARE(list->count(), 1);
        emit list->itemDoubleClicked(list->item(0));
        // Rejected is also the result of a QDialog that was never closed, so confirmed() is
        // checked as well.
        QVERIFY(!text.confirmed());
        QCOMPARE(text.result(), int(QDialog::Rejected));
    }

    void folder_picker_answers_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("answer");
        QTest::newRow("root") << "/" << "/";
        QTest::newRow("below the root") << "letters/scans" << "letters/scans";
    }
    void folder_picker_answers()
    {
        QFETCH(QString, folder);
        QFETCH(QString, answer);
        // Values beginning with a slash are used as they stand; others are put under the temporary
        // folder, whose path is not known when the rows are written. "letters/scans" thus becomes
        // that folder's path followed by /letters/scans.
        const QString open = folder.startsWith(QLatin1Char('/')) ? folder : root_.filePath(folder);
        const QString expected = answer.startsWith(QLatin1Char('/')) ? answer : root_.filePath(answer);
        // A pattern is set beforehand, since one left empty could not show that the folder picker
        // keeps it.
        picker_state().file_pattern = QStringLiteral("*.TXT");
        when_modal([&](QWidget* modal) {
            static_cast<folder_picker*>(modal)->open_folder(open);
            click(modal, "ok");
        });
        QCOMPARE(find_dir(), std::optional<QString>(expected));
        QCOMPARE(picker_state().last_folder_path, expected);
        QCOMPARE(picker_state().file_pattern, QStringLiteral("*.TXT"));   // never touched by the folder picker
    }

    void folder_picker_cancel_keeps_the_last_folder()
    {
        picker_state().last_folder_path = root_.filePath(QStringLiteral("letters"));
        when_modal([&](QWidget* modal) {
            static_cast<folder_picker*>(modal)->open_folder(QStringLiteral("/"));
            click(modal, "ansaraf");
        });
        QCOMPARE(find_dir(), std::nullopt);
        // This differs from the file picker, which records the folder browsed to even when it is
        // cancelled.
        QCOMPARE(picker_state().last_folder_path, root_.filePath(QStringLiteral("letters")));
    }

    void remembered_folder_that_is_gone_is_skipped()
    {
        picker_state().last_folder_path = root_.filePath(QStringLiteral("gone"));
        // Both remembered places are missing, so the picker has to fall back to the data root.
        picker_state().last_drive = QStringLiteral("/no/such/volume");
        file_picker picker(file_picker_kind::images);
        QCOMPARE(picker.current_folder(), QDir::cleanPath(root_.path()));
    }

    void paths_join_with_one_separator()
    {
        // The root already ends in a slash and gets no second one, while "/a" below has one put
        // in.
        QCOMPARE(join_folder_and_file(QStringLiteral("/"), QStringLiteral("x.bmp")), QStringLiteral("/x.bmp"));
        QCOMPARE(join_folder_and_file(QStringLiteral("/a"), QStringLiteral("x.bmp")), QStringLiteral("/a/x.bmp"));
        // A trailing slash is dropped, except from the root, which would otherwise become an empty
        // path.
        QCOMPARE(folder_picker_result(QStringLiteral("/a/b/")), QStringLiteral("/a/b"));
        QCOMPARE(folder_picker_result(QStringLiteral("/")), QStringLiteral("/"));
    }
};

KAVON_TEST_MAIN(tst_dialogs_file_pickers)
#include "tst_dialogs_file_pickers.moc"
