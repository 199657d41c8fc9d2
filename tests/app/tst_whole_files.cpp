/*
 * Checks that replacing a file is all or nothing, for the shared whole-file routine and for the
 * application code that writes layouts, reports, exports, settings and page copies. The tests
 * first put known old bytes at a path in a temporary directory, then run a writer with or without
 * a forced failure. After a failure the old bytes must still be there, and after a success new
 * ones, with no second file in the directory either way. Failures come from a process-wide fault
 * hook or from a file-size limit, and both must be set after the old file is written, or the setup
 * itself would fail.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>

#include "database/whole_file.h"
#include "kit/attach/page_set_panel.h"
#include "services/data_root.h"
#include "services/reports/layout_file.h"
#include "services/reports/report_export.h"
#include "services/reports/report_layout.h"
#include "services/reports/saved_report.h"
#include "services/ui/error_report.h"
#include "services/ui/grid_layout.h"
#include "services/ui/messages.h"
#include "tests/support/one_page.h"
#include "tests/support/small_files.h"
#include "tests/support/test_main.h"

using namespace kavon;

namespace {

// One value for each writer under test. A new one needs a case in run_writer, a file name in
// file_of and a row in add_writer_rows; without the row it is never run.
enum class writer { layout, grid_layout, saved_report, pdf, html, text, tiff, png, error_file, page_copy, settings };

// Runs one writer at `path`. False with the reason on failure (the copy of
// a shown page says its failure to the user instead).
bool run_writer(writer w, const QString& path, QString* error)
{
    const test::one_page pages(test::one_page::sample());
    switch (w) {
    case writer::layout: {
        report_layout layout;
        layout.name = QStringLiteral("people_list_REP");
        layout.print_width = 11000;
        return write_layout_file(path, layout, error);
    }
    case writer::grid_layout: {
        grid_layout_data layout;
        layout.grid_name = QStringLiteral("SSDBGrid1");
        layout.row_height = 24;
        layout.columns = {{0, 1, 120, false}, {1, 0, 300, false}, {2, 2, 80, true}};
        return save_grid_layout_file(layout, path, error);
    }
    case writer::saved_report: return save_report_document(pages, path, error);
    case writer::pdf: return export_pdf(pages, path, QStringLiteral("آزمايش"), error);
    case writer::html: return export_html(pages, path, QStringLiteral("آزمايش"), error);
    case writer::text: return export_text(pages, path, error);
    case writer::tiff: return export_tiff(pages, path, 100, error);
    case writer::png: {
        // export_png takes a base name rather than a full file name, so the page suffix comes off
        // first: "people_1.png" loses six characters and leaves "people". The checks then expect
        // the page at the original path, which is why file_of must keep the "_1.png" ending.
        QString base = path;
        base.chop(QStringLiteral("_1.png").size());
        return export_png(pages, base, 100, nullptr, error);
    }
    case writer::error_file:
        return write_error_file(path, 3021, QStringLiteral("kavon"),
                                QStringLiteral("يا ركورد جاري وجود ندارد يا حذف شده است"), error);
    case writer::page_copy: {
        // A page copied out of a view onto its namesake, the question answered yes.
        kit::page_set_panel panel(nullptr, {}, kit::page_set_use::reading);
        QImage page(400, 300, QImage::Format_RGB32);
        page.fill(Qt::white);
        panel.panel()->viewer()->set_image(page);
        // The hook answers 1 to every message whatever its kind or text, so the overwrite question
        // and a failure notice both pass without a user. It must be cleared before returning,
        // since it would otherwise answer messages in later rows too.
        set_dialogue_hook([](message_kind, const QString&) -> short { return 1; });
        // An empty result means the copy failed. No reason reaches `error` on this path, so
        // callers can't check its text for this writer.
        const bool copied = !panel.copy_page_to(QFileInfo(path).absolutePath(), QFileInfo(path).fileName()).isEmpty();
        set_dialogue_hook({});
        return copied;
    }
    case writer::settings:
        // The settings writer gets a key and a value but no path, so the directory is passed
        // through the data root. The root stays set after the return, and each settings run points
        // it at its own directory first.
        data_root::set(QFileInfo(path).absolutePath());
        return installation_settings::set_value(QStringLiteral("sql_login_password"),
                                                QStringLiteral("a fresh secret of some length to be written"), error);
    }
    return false;
}

// The name under which each writer's output is looked for. For the settings and PNG writers it has
// to match what they build themselves, because they aren't handed the full path.
QString file_of(writer w)
{
    switch (w) {
    case writer::layout: return QStringLiteral("people_list_REP.rpx");
    case writer::grid_layout: return QStringLiteral("carbar_control_SSDBGrid1.grd");
    case writer::saved_report: return QStringLiteral("people.RDF");
    case writer::pdf: return QStringLiteral("people.pdf");
    case writer::html: return QStringLiteral("people.htm");
    case writer::text: return QStringLiteral("people.txt");
    case writer::tiff: return QStringLiteral("people.tiff");
    case writer::png: return QStringLiteral("people_1.png");
    case writer::error_file: return QStringLiteral("Error.txt");
    case writer::page_copy: return QStringLiteral("17.bmp");
    case writer::settings: return QStringLiteral("kavon.conf");
    }
    return {};
}

// The bytes that must survive a failed write. They come to 1430: a 10-byte header, ten lines of 34
// bytes and thirty of 36. The content is the same on every call, so tests can build it again to
// compare.
QByteArray old_content()
{
    // Larger than any file-size limit the tests set, recognisable, and
    // shaped as settings so that the settings writer can take it in.
    QByteArray bytes("[General]\n");
    for (int i = 0; i < 40; ++i)
        bytes += "old_" + QByteArray::number(i) + "=line " + QByteArray::number(i) + " of the good old file\n";
    return bytes;
}

// Gives an empty array both for an empty file and for one that can't be opened. Comparing with
// old_content() therefore also catches a file that has vanished.
QByteArray read_bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What a failure says: a full disk in plain words, any other reason as the
// system gives it.
QString reason(int error_number)
{
    return is_disk_full(error_number) ? disk_full_text : QString::fromLocal8Bit(std::strerror(error_number));
}

// Clears the fault hook when the test function ends. QVERIFY and QCOMPARE return early on failure,
// so a plain call at the end could be skipped and the fault would leak into the next row.
struct fault_guard {
    ~fault_guard() { set_file_fault({}); }
};

void add_writer_rows()
{
    QTest::addColumn<writer>("which");
    QTest::newRow("layout .rpx") << writer::layout;
    QTest::newRow("grid layout .grd") << writer::grid_layout;
    QTest::newRow("saved report .RDF") << writer::saved_report;
    QTest::newRow("PDF export") << writer::pdf;
    QTest::newRow("HTML export") << writer::html;
    QTest::newRow("text export") << writer::text;
    QTest::newRow("TIFF export") << writer::tiff;
    QTest::newRow("PNG export") << writer::png;
    QTest::newRow("Error.txt") << writer::error_file;
    QTest::newRow("page copy bitmap") << writer::page_copy;
    QTest::newRow("settings kavon.conf") << writer::settings;
}

} // namespace

// QFETCH and addColumn need these types known to the meta-type system, and the macro has to stand
// at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(writer)
Q_DECLARE_METATYPE(file_step)

class tst_whole_files : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs slots by name: the one ending in _data fills the table, and its partner then
    // runs once per row. Renaming one without the other breaks the pair.
    void a_failing_step_keeps_the_old_file_data();
    void a_failing_step_keeps_the_old_file();
    void every_writer_keeps_the_old_file_on_a_full_disk_data() { add_writer_rows(); }
    void every_writer_keeps_the_old_file_on_a_full_disk();
    void every_writer_keeps_the_old_file_when_the_system_refuses_data() { add_writer_rows(); }
    void every_writer_keeps_the_old_file_when_the_system_refuses();
    void every_writer_replaces_the_file_data() { add_writer_rows(); }
    void every_writer_replaces_the_file();
    void permissions_are_kept_or_made_owner_only();
    void bounded_read_refuses_a_larger_file();
};

void tst_whole_files::a_failing_step_keeps_the_old_file_data()
{
    QTest::addColumn<file_step>("step");
    QTest::addColumn<int>("error_number");
    QTest::newRow("create") << file_step::create << EACCES;
    QTest::newRow("write") << file_step::write << ENOSPC;
    QTest::newRow("sync (the last flush)") << file_step::sync << ENOSPC;
    QTest::newRow("close") << file_step::close << EIO;
    QTest::newRow("rename") << file_step::rename << EXDEV;
}

void tst_whole_files::a_failing_step_keeps_the_old_file()
{
    QFETCH(file_step, step);
    QFETCH(int, error_number);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("target.bin"));
    QVERIFY(write_whole_file(path, old_content()));
    fault_guard guard;
    // Only the chosen step gets an error number; 0 lets the others go ahead. The lambda holds
    // references to `step` and `error_number`, so the guard is declared after them and removes the
    // hook before they go out of scope.
    set_file_fault([&](file_step at, const QString&) { return at == step ? error_number : 0; });

    whole_file file(path);
    bool ok = file.open();
    if (ok) {
        // The result of this write is not looked at. A failure while writing has to be remembered
        // and reported by commit(), which alone decides `ok` once the file is open.
        file.device()->write(QByteArray(100000, 'x'));
        ok = file.commit();
    }
    QVERIFY(!ok);
    QVERIFY2(file.error().contains(reason(error_number)), qPrintable(file.error()));
    QCOMPARE(read_bytes(path), old_content());
    // Nothing half written is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("target.bin")});
}

void tst_whole_files::every_writer_keeps_the_old_file_on_a_full_disk()
{
    QFETCH(writer, which);
    QTemporaryDir dir;
    const QString path = dir.filePath(file_of(which));
    QVERIFY(write_whole_file(path, old_content()));
    fault_guard guard;
    // The disk fills up at the very end: the last flush before the sync.
    set_file_fault([](file_step at, const QString&) { return at == file_step::sync ? ENOSPC : 0; });
    QString error;
    QVERIFY(!run_writer(which, path, &error));
    if (which != writer::page_copy)
        QVERIFY2(error.contains(reason(ENOSPC)), qPrintable(error));
    // The old file is compared while the fault is still set, as reading it back doesn't go through
    // the writing steps.
    QCOMPARE(read_bytes(path), old_content());
    // Hidden files are listed as well, so a leftover temporary file with a leading dot would also
    // make the comparison fail.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{file_of(which)});
}

void tst_whole_files::every_writer_keeps_the_old_file_when_the_system_refuses()
{
    // The system itself refuses every byte past a small size, as a full
    // device would, so the failure comes from the real write path.
    QFETCH(writer, which);
    QTemporaryDir dir;
    const QString path = dir.filePath(file_of(which));
    QVERIFY(write_whole_file(path, old_content()));
    if (which == writer::settings)
        data_root::set(dir.path());

    QString error;
    bool ok = false;
    {
        // The limit is set only around the writer, and `small` is destroyed before the results are
        // checked. `ok` and `error` are declared outside the block so that they outlast it.
        const test::small_files small;
        QVERIFY(small.set());
        ok = run_writer(which, path, &error);
    }

    QVERIFY(!ok);
    // The page copy leaves `error` empty, and the settings writer is not held to the system's
    // wording here. For both, the false result and the untouched old file are what counts.
    if (which != writer::page_copy && which != writer::settings)
        QVERIFY2(error.contains(reason(EFBIG)), qPrintable(error));
    QCOMPARE(read_bytes(path), old_content());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{file_of(which)});
}

void tst_whole_files::every_writer_replaces_the_file()
{
    QFETCH(writer, which);
    QTemporaryDir dir;
    const QString path = dir.filePath(file_of(which));
    QVERIFY(write_whole_file(path, old_content()));
    QString error;
    QVERIFY2(run_writer(which, path, &error), qPrintable(error));
    const QByteArray written = read_bytes(path);
    QVERIFY(!written.isEmpty());
    // Being different is all that is asked, since the formats vary and the settings writer may
    // carry the old keys over into its new file.
    QVERIFY(written != old_content());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{file_of(which)});
}

void tst_whole_files::permissions_are_kept_or_made_owner_only()
{
    QTemporaryDir dir;
    const QString shared = dir.filePath(QStringLiteral("shared.txt"));
    QVERIFY(write_whole_file(shared, "one"));
    // 0640 is set by hand so that the second write has a mode to preserve. A replacement file
    // given default permissions would usually show up here as another mode.
    QVERIFY(::chmod(QFile::encodeName(shared).constData(), 0640) == 0);
    QVERIFY(write_whole_file(shared, "two"));
    struct stat st {};
    QVERIFY(::stat(QFile::encodeName(shared).constData(), &st) == 0);
    QCOMPARE(int(st.st_mode & 0777), 0640);

    const QString secret = dir.filePath(QStringLiteral("secret.conf"));
    QVERIFY(write_whole_file(secret, "one"));
    QVERIFY(::chmod(QFile::encodeName(secret).constData(), 0644) == 0);
    // With owner_only the existing mode is not kept: the file goes from 0644 to 0600, even though
    // it was already there and readable by others.
    QVERIFY(write_whole_file(secret, "two", nullptr, whole_file::access::owner_only));
    QVERIFY(::stat(QFile::encodeName(secret).constData(), &st) == 0);
    QCOMPARE(int(st.st_mode & 0777), 0600);
    QCOMPARE(read_bytes(secret), QByteArray("two"));
}

void tst_whole_files::bounded_read_refuses_a_larger_file()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.grd"));
    // The limit is inclusive. A file of 2000 bytes is refused at 1999, with a reason given and
    // `bytes` left empty rather than cut short, and is read whole at 2000.
    QVERIFY(write_whole_file(path, QByteArray(2000, ' ')));
    QByteArray bytes;
    QString error;
    QVERIFY(!read_bounded_file(path, 1999, bytes, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(bytes.isEmpty());
    QVERIFY(read_bounded_file(path, 2000, bytes, &error));
    QCOMPARE(bytes.size(), 2000);
}

KAVON_TEST_MAIN(tst_whole_files)
#include "tst_whole_files.moc"
