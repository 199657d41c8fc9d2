/*
 * Checks an error report from end to end: the bytes of the error file, the text put before the
 * user and the effect on the busy pointer. The tests that write point data_root at a temporary
 * folder of their own, report an error, then compare the file with error_file_bytes and the
 * message with what the dialogue recorder kept in shown_. The recorder is started before each
 * test; the last test stops it again to meet the real form.
 */
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

#include "database/db_error.h"
#include "services/data_root.h"
#include "services/ui/busy.h"
#include "services/ui/error_report.h"
#include "services/ui/messages.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/test_main.h"

using namespace kavon;

namespace {

// Builds the expected bytes without the code under test: low byte first, no byte order mark, so
// "d" (U+0064) gives 64 00. A character beyond U+FFFF arrives as two surrogates, each written the
// same way.
QByteArray utf16le(const QString& text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// A file that cannot be opened gives a marker, so it is never mistaken for an empty one.
QByteArray read_all(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class tst_ui_error_report : public QObject {
    Q_OBJECT

    test::dialogue_recorder dialogues_;
    // Must stay below dialogues_: members are initialised in the order they are declared, and this
    // one refers into the recorder.
    QStringList& shown_ = dialogues_.shown;

private slots:
    void init()
    {
        // The tests count shown_ from zero, so the recorder is started anew each time; this also
        // brings it back after a test that stopped it.
        dialogues_.start();
        dialogues_.answer = 0;
        dialogues_.kept_kinds = {message_kind::box};
    }
    void cleanupTestCase()
    {
        dialogues_.stop();
    }

    void file_bytes_are_utf16le_with_bom_and_three_lines()
    {
        const QByteArray bytes = error_file_bytes(-2147217900, QStringLiteral("Microsoft OLE DB"),
                                                  QStringLiteral("جدول پيدا نشد"));
        QCOMPARE(bytes.left(2), QByteArray("\xFF\xFE", 2));
        // Past the two mark bytes, each of the three lines ends in CR LF, the last one included.
        QCOMPARE(bytes.mid(2), utf16le(QStringLiteral("-2147217900\r\nMicrosoft OLE DB\r\nجدول پيدا نشد\r\n")));
        // The first code unit of the Persian text, little end first: U+062C.
        const int at = bytes.indexOf(QByteArray("\x2C\x06", 2));
        // An even offset means the match starts on a code unit and does not straddle two; a
        // missing match gives -1 and fails the first half.
        QVERIFY(at > 2 && at % 2 == 0);
    }

    void message_names_number_source_and_description()
    {
        const QString text = error_message_text(3621, QStringLiteral("src"), QStringLiteral("desc"));
        QVERIFY(text.startsWith(QStringLiteral(" اشكالي بوجود آمده است")));
        // The message parts its lines with a bare line feed, unlike the CR LF of the file.
        QVERIFY(text.endsWith(QStringLiteral("تماس بگيريد  شماره خطا 3621\nsrc\ndesc")));
    }

    // Each report replaces the file: it holds the last error only.
    void second_error_replaces_the_file()
    {
        QTemporaryDir root;
        data_root::set(root.path());
        const QString path = root.filePath(QStringLiteral("Error.txt"));
        // Longer than the second report, so any bytes left over from it would show in the
        // comparison below.
        report_error(1, QStringLiteral("first source"), QStringLiteral("a long first description"));
        QCOMPARE(read_all(path), error_file_bytes(1, QStringLiteral("first source"),
                                                  QStringLiteral("a long first description")));
        report_error(db_error(2, QStringLiteral("s2"), QStringLiteral("d2")));
        QCOMPARE(read_all(path), error_file_bytes(2, QStringLiteral("s2"), QStringLiteral("d2")));
        QCOMPARE(shown_.size(), 2);
        QVERIFY(shown_.at(1).endsWith(QStringLiteral("2\ns2\nd2")));
        QCOMPARE(QDir(root.path()).entryList(QDir::Files), QStringList{QStringLiteral("Error.txt")});
    }

    // The file is the owner's alone, whether new or left readable to others
    // by an earlier release.
    void error_file_is_owner_only()
    {
        QTemporaryDir root;
        data_root::set(root.path());
        const QString path = root.filePath(QStringLiteral("Error.txt"));
        // Permission bits alone, without the file type; -1 when stat fails, which equals no real
        // mode.
        const auto mode = [&] {
            struct stat st {};
            return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
        };
        report_error(1, QStringLiteral("s"), QStringLiteral("d"));
        QCOMPARE(mode(), 0600);
        // The mode given when a file is created does not touch one that already exists, so the
        // second report has to narrow 0644 to 0600 itself.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
        report_error(2, QStringLiteral("s"), QStringLiteral("d"));
        QCOMPARE(mode(), 0600);
        QCOMPARE(read_all(path), error_file_bytes(2, QStringLiteral("s"), QStringLiteral("d")));
    }

    void unwritable_folder_still_shows_the_message()
    {
        QTemporaryDir root;
        const QString not_a_folder = root.filePath(QStringLiteral("plain-file"));
        QFile file(not_a_folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // The root is a plain file, so no path below it can be opened, whatever rights the user
        // running the test has.
        data_root::set(not_a_folder);
        QVERIFY(!write_error_file(data_root::file(QStringLiteral("Error.txt")), 1, {}, {}));
        report_error(7, QStringLiteral("s"), QStringLiteral("d"));
        QCOMPARE(shown_.size(), 1);
        QVERIFY(shown_.first().endsWith(QStringLiteral("7\ns\nd")));
    }

    void reporting_ends_the_busy_pointer()
    {
        QTemporaryDir root;
        data_root::set(root.path());
        begin_busy();
        // Begun twice, so that one report must end every level of it, not just the innermost.
        begin_busy();
        QVERIFY(QApplication::overrideCursor());
        report_error(1, {}, {});
        QVERIFY(!QApplication::overrideCursor());
    }

    void installed_as_the_database_error_reporter()
    {
        QTemporaryDir root;
        data_root::set(root.path());
        install_error_reporter();
        report_db_error(db_error(42, QStringLiteral("sqlite"), QStringLiteral("no such table")));
        QCOMPARE(shown_.size(), 1);
        QVERIFY(shown_.first().endsWith(QStringLiteral("42\nsqlite\nno such table")));
        QCOMPARE(read_all(root.filePath(QStringLiteral("Error.txt"))),
                 error_file_bytes(42, QStringLiteral("sqlite"), QStringLiteral("no such table")));
    }

    void shown_in_the_message_form()
    {
        // With the recorder stopped, report_error opens the real form and returns only once it is
        // closed.
        dialogues_.stop();
        QTemporaryDir root;
        data_root::set(root.path());
        QString label;
        // Queued before the report, since that call blocks; the timer then fires inside the form's
        // own event loop.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            QWidget* form = QApplication::activeModalWidget();
            label = form->findChild<QLabel*>(QStringLiteral("label"))->text();
            static_cast<QDialog*>(form)->reject();
        });
        report_error(99, QStringLiteral("s"), QStringLiteral("d"));
        // The form's label has a line feed ahead of the space that error_message_text begins with.
        QVERIFY(label.startsWith(QStringLiteral("\n اشكالي")));
        QVERIFY(label.endsWith(QStringLiteral("99\ns\nd")));
    }
};

KAVON_TEST_MAIN(tst_ui_error_report)
#include "tst_ui_error_report.moc"
