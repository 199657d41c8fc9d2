/*
 * Checks path splitting, file name cleaning, resource writing and the modal file and folder
 * dialogs. The splitting and naming checks compare strings alone, while the others work in a
 * QTemporaryDir that is removed when its test ends. A dialog check queues its when_modal handler
 * before the call that opens the dialog, since that call does not return until the dialog is
 * closed. The folders remembered in file_memory() are shared between the tests, so a check that
 * compares one of them assigns it first.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include "services/data_root.h"
#include "services/files/file_dialogs.h"
#include "services/files/path_utils.h"
#include "services/files/safe_name.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_main.h"

using namespace kavon;

using test::when_modal;

class tst_files_paths : public QObject {
    Q_OBJECT

private slots:
    void split_path_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("extension");
        QTest::newRow("file") << "/docs/x.txt" << "/docs/" << "x" << ".txt";
        // With no dot after the last separator the whole path counts as a folder, and split_path
        // adds no separator to it.
        QTest::newRow("no extension: a folder") << "/docs/report" << "/docs/report" << "" << "";
        QTest::newRow("trailing separator") << "/docs/" << "/docs/" << "" << "";
        QTest::newRow("bare name") << "x.txt" << "" << "x" << ".txt";
        QTest::newRow("two dots keep the first") << "/a/b.c.txt" << "/a/" << "b.c" << ".txt";
        QTest::newRow("dot in a folder") << "/my.dir/file" << "/my.dir/file" << "" << "";
        // A dot with nothing after it gives no extension; the dot itself is dropped from the
        // folder.
        QTest::newRow("dot at the end: a folder") << "/a/b." << "/a/b" << "" << "";
        QTest::newRow("root file") << "/x.bmp" << "/" << "x" << ".bmp";
        QTest::newRow("persian") << "/نامه ها/پيوست.pdf" << "/نامه ها/" << "پيوست" << ".pdf";
        QTest::newRow("empty") << "" << "" << "" << "";
    }
    void split_path()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, extension);
        // The slot has the same name as the function it tests and hides it inside the class, so
        // the call needs the namespace.
        const path_parts parts = kavon::split_path(path);
        // The data has no path with a drive letter, so the drive has to stay empty in each row.
        QCOMPARE(parts.drive, QString());
        QCOMPARE(parts.folder, folder);
        QCOMPARE(parts.name, name);
        QCOMPARE(parts.extension, extension);
    }

    void parts_of_a_path()
    {
        QCOMPARE(file_name_part(QStringLiteral("/docs/x.txt")), QStringLiteral("x.txt"));
        QCOMPARE(folder_part(QStringLiteral("/docs/x.txt")), QStringLiteral("/docs/"));
        QCOMPARE(folder_part(QStringLiteral("x.txt")), QString());
        // Unlike split_path, folder_part ends the folder with a separator even where the path had
        // none.
        QCOMPARE(folder_part(QStringLiteral("/docs/report")), QStringLiteral("/docs/report/"));
        QCOMPARE(with_trailing_backslash(QString()), QString());
        QCOMPARE(with_trailing_backslash(QStringLiteral("/a")), QStringLiteral("/a/"));
        QCOMPARE(with_trailing_backslash(QStringLiteral("/a/")), QStringLiteral("/a/"));
        // The NUL goes with what follows it: of the seven characters abc, NUL, def the first three
        // stay.
        QCOMPARE(cut_at_nul(QStringLiteral("abc") + QChar(0) + QStringLiteral("def")), QStringLiteral("abc"));
        QCOMPARE(cut_at_nul(QStringLiteral("abc")), QStringLiteral("abc"));
        // An entry is the shown text and then the pattern, here the part in brackets, each closed
        // by a NUL.
        QCOMPARE(add_file_filter({}, QStringLiteral("All files (*.*)")),
                 QStringLiteral("All files (*.*)") + QChar(0) + QStringLiteral("*.*") + QChar(0));
    }

    void safe_component_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("safe");
        QTest::newRow("plain") << "kavon_sanad" << "kavon_sanad";
        QTest::newRow("persian kept") << "گزارش نامه ها" << "گزارش نامه ها";
        QTest::newRow("separators") << "a/b\\c" << "a_b_c";
        QTest::newRow("parent") << ".." << "_.";
        // A leading dot, a dot after a kept dot and a slash each turn into an underscore. The
        // first ".." gives "_.", the slash "_", the second ".." gives "._" because its first dot
        // follows an underscore, and the next slash "_".
        QTest::newRow("climbing") << "../../etc/passwd" << "_._.__etc_passwd";
        QTest::newRow("hidden") << ".profile" << "_profile";
        QTest::newRow("option-like") << "-rf" << "_rf";
        QTest::newRow("two dots inside") << "a..b" << "a._b";
        // The NUL is added as a QChar, because a char literal converted to QString ends at its
        // first NUL.
        QTest::newRow("nul and control") << QString("a") + QChar(0) + "b\tc" << "a_b_c";
        // Trimming leaves nothing here, and an empty name could not be a file, so one underscore
        // stands in.
        QTest::newRow("blank") << "   " << "_";
        QTest::newRow("trimmed") << "  x  " << "x";
    }
    void safe_component()
    {
        QFETCH(QString, text);
        QFETCH(QString, safe);
        QCOMPARE(safe_file_name_component(text), safe);
    }

    void safe_component_is_length_bounded_on_a_character_boundary()
    {
        const QString long_persian(300, QChar(0x0645));   // two bytes each
        const QString cut = safe_file_name_component(long_persian);
        // The 300 letters take 600 bytes; the limit of 200 bytes leaves exactly 100 of them.
        QCOMPARE(cut.toUtf8().size(), 200);
        QCOMPARE(cut, QString(100, QChar(0x0645)));
        // An emoji is four bytes in UTF-8 and two units in UTF-16. After 150 bytes of letters
        // twelve of them reach 198 and a thirteenth would reach 202, so the limit falls inside
        // one, and the cut must not leave half a pair at the end.
        const QString emoji = QString(150, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x98\x80").repeated(20);
        const QString cut_emoji = safe_file_name_component(emoji);
        QVERIFY(cut_emoji.toUtf8().size() <= 200);
        QVERIFY(!cut_emoji.back().isHighSurrogate());
    }

    // Names are UTF-8: a Persian yeh in a name needs no renaming.
    void yeh_fixes_leave_the_disk_alone()
    {
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("پوشه ی من"));
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/نامه ی اول.txt");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QCOMPARE(fix_yeh_in_path(file), file);
        QCOMPARE(fix_yeh_in_file_name(file), file);
        QVERIFY(QFile::exists(file));
        // The folder has to list the one name as it was created: neither call renamed the file or
        // put a second one beside it.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("نامه ی اول.txt")});
    }

    void resource_written_to_a_file()
    {
        QTemporaryDir root;
        const QString target = root.filePath(QStringLiteral("ok.png"));
        // The image is one that Qt Widgets carries in its own resources, so the test adds none.
        // The result 0 means success.
        QCOMPARE(write_resource_file(QStringLiteral("up-16.png"), QStringLiteral("qt-project.org/styles/commonstyle/images"),
                                     target), 0);
        QFile original(QStringLiteral(":/qt-project.org/styles/commonstyle/images/up-16.png"));
        QVERIFY(original.open(QIODevice::ReadOnly));
        QFile written(target);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), original.readAll());
        // The target can be written, as the call above showed, so a failure here comes from the
        // missing resource. In the next call the resource exists and the target's folder does not.
        QVERIFY(write_resource_file(QStringLiteral("missing"), QStringLiteral("none"), target) != 0);
        QVERIFY(write_resource_file(QStringLiteral("up-16.png"), QStringLiteral("qt-project.org/styles/commonstyle/images"),
                                    root.filePath(QStringLiteral("no/such/folder/x.png"))) != 0);
    }

    // A cancelled dialog chose nothing, whatever name it was given.
    void file_dialog_cancel_returns_nothing()
    {
        QTemporaryDir root;
        data_root::set(root.path());
        when_modal([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
        QCOMPARE(file_dialog(nullptr, true, QStringLiteral("t"), root.filePath(QStringLiteral("proposed.txt"))), QString());

        file_memory().last_attach_folder = root.path() + QLatin1Char('/');
        when_modal([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
        QCOMPARE(pick_attachment_file(nullptr), QString());
        // A cancel must leave the remembered folder as it was, since the next dialog starts from
        // it.
        QCOMPARE(file_memory().last_attach_folder, root.path() + QLatin1Char('/'));
    }

    void attachment_pick_remembers_its_folder()
    {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkdir(QStringLiteral("scans")));
        const QString chosen = root.filePath(QStringLiteral("scans/page.bmp"));
        QFile f(chosen);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        file_memory().last_attach_folder = root.path() + QLatin1Char('/');
        QString start;
        when_modal([&](QWidget* modal) {
            auto* dialog = static_cast<QFileDialog*>(modal);
            // Read before the choice is made, because choosing a file in another folder can change
            // the dialog's directory.
            start = dialog->directory().absolutePath();
            kavon::test::choose_in_dialog(dialog, chosen);
        });
        QCOMPARE(pick_attachment_file(nullptr), chosen);
        QCOMPARE(start, root.path());
        // What is remembered is the folder of the chosen file, with its closing separator, and not
        // the folder the dialog started in.
        QCOMPARE(file_memory().last_attach_folder, root.filePath(QStringLiteral("scans/")));
    }

    // A year's file named in the dialog's box (its list does not show it)
    // is refused with a notice: one to open, or a new one to save as.
    void a_year_file_typed_is_refused_data()
    {
        QTest::addColumn<bool>("open");
        QTest::newRow("open") << true;
        QTest::newRow("save") << false;
    }
    void a_year_file_typed_is_refused()
    {
        QFETCH(bool, open);
        QTemporaryDir root;
        const QString year = root.filePath(QStringLiteral("account1405.sqlite"));
        // A name to open must exist, while a name to save as must be new, so the file is made for
        // the first case alone. It is closed at the end of this block, before the dialog runs.
        if (open) {
            QFile f(year);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QString told;
        when_modal([&](QWidget* modal) {
            auto* dialog = static_cast<QFileDialog*>(modal);
            kavon::test::choose_in_dialog(dialog, year);
            // The notice comes once the dialog is gone.
            when_modal([&](QWidget* notice) {
                if (auto* text = notice->findChild<QLabel*>(QStringLiteral("label1")))
                    told = text->text();
                static_cast<QDialog*>(notice)->reject();
            });
        });
        QCOMPARE(file_dialog(nullptr, open, QStringLiteral("t"), root.path() + u'/'), QString());
        QCOMPARE(told.trimmed(), engine_file_refused.trimmed());
        // The refusal leaves the disk alone: the file to open is still there, and the one to save
        // was not created.
        QCOMPARE(QFile::exists(year), open);
    }

    void folder_dialog_cancel_and_choice()
    {
        QTemporaryDir root;
        file_memory().last_browse_folder = root.path();
        when_modal([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
        QCOMPARE(pick_folder(nullptr), QString());
        QCOMPARE(file_memory().last_browse_folder, root.path());

        QVERIFY(QDir(root.path()).mkdir(QStringLiteral("backup")));
        when_modal([&](QWidget* modal) {
            auto* dialog = static_cast<QFileDialog*>(modal);
            kavon::test::choose_in_dialog(dialog, root.filePath(QStringLiteral("backup")));
        });
        QCOMPARE(pick_folder(nullptr), root.filePath(QStringLiteral("backup")));
        // The browse folder is remembered as the chosen folder itself, without a closing
        // separator, unlike the attachment folder.
        QCOMPARE(file_memory().last_browse_folder, root.filePath(QStringLiteral("backup")));
    }
};

// The class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// after it.
KAVON_TEST_MAIN(tst_files_paths)
#include "tst_files_paths.moc"
