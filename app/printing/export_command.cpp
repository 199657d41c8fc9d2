/*
 * Turns an entry of the toolbar's export list into a file, or into a hand-over to another module,
 * for the active screen. The list calls export_active_form, which checks the screen, the transfer
 * folder and the grid, asks for confirmation and a target folder, and then picks the writer by the
 * entry's text. The writers tell the user about success or failure themselves and return the
 * written path, or an empty result. Workbooks and report pages are made through kit::run_long with
 * a progress object that can stop them, while recordsets and contact lists are written in the
 * calling thread. Folder, report name and opening of the result come from export_prompts, so a
 * caller can supply its own answers.
 */
#include "app/printing/export_command.h"

#include <QAbstractItemModel>
#include <QSortFilterProxyModel>
#include <QStorageInfo>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTableView>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <cerrno>

#include "app/gridtools/contact_lists.h"
#include "app/mainwindow/main_toolbar.h"
#include "app/printing/xlsx_calls.h"
#include "database/connection.h"
#include "database/data_root.h"
#include "database/db_error.h"
#include "database/whole_file.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/grid_values.h"
#include "kit/grid/screen_view.h"
#include "kit/opener.h"
#include "kit/owners/owner_hooks.h"
#include "kit/work/long_task.h"
#include "services/files/code_page.h"
#include "services/files/file_dialogs.h"
#include "services/files/path_utils.h"
#include "services/files/recordset_xml.h"
#include "services/files/safe_name.h"
#include "services/login_state.h"
#include "services/reports/report_document.h"
#include "services/reports/report_export.h"
#include "services/reports/report_rows.h"
#include "services/reports/report_windows.h"
#include "services/reports/saved_report.h"
#include "services/ui/busy.h"
#include "services/ui/look.h"
#include "services/ui/messages.h"
#include "services/data/text_helpers.h"

namespace kavon::printing {

const QString no_transfer_folder =
    QStringLiteral(" محلي براي انتقال فايلها در نظر گرفته نشده است لطفا به فرم تعريف كاربر مراجعه نماييد ");
const QString export_question = QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه ");
const QString no_grid_to_export = QStringLiteral(" در اين فرم جدولي براي انتقال وجود ندارد ");
const QString choose_grid_to_export = QStringLiteral(" لطفا ابتدا روي جدول مورد نظر كليك نماييد ");
const QString export_failed = QStringLiteral(" مشكلي وجود دارد ");
const QString export_failed_keheh = QStringLiteral(" مشکلي وجود دارد ");
const QString open_failed_no_opener = QStringLiteral("برنامه باز كردن فايل (xdg-open) روي اين رايانه نصب نشده است");
const QString open_failed_no_program = QStringLiteral("براي اين نوع فايل برنامه اي روي اين رايانه تعريف نشده است");
const QString open_failed_missing = QStringLiteral("فايل پيدا نشد");
const QString open_failed_program = QStringLiteral("برنامه باز كردن فايل با خطا پايان يافت");

namespace {

// The path goes between these two pieces, whose inner spaces keep it apart from the words.
const QString created_prefix = QStringLiteral(" فايل ");
const QString created_suffix = QStringLiteral(" ايجاد گرديد ");

// Prefers the name stored under column_name_role and falls back to the caption shown, so a model
// without that role still yields a name. The recordset takes its field names from here, and the
// contact lists their test for PERSON_NAME.
QString column_field(const QAbstractItemModel& model, int c)
{
    QString name = model.headerData(c, Qt::Horizontal, column_name_role).toString();
    return name.isEmpty() ? model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() : name;
}

// Streams a finished draft into its place through the one file writer.
bool place_file(const QString& draft, const QString& path, QString* error)
{
    QFile in(draft);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = in.errorString();
        return false;
    }
    // From here the target is touched through this writer alone: commit() finishes it, and each
    // failure after a successful open ends in discard().
    whole_file out(path);
    if (!out.open()) {
        if (error)
            *error = out.error();
        return false;
    }
    QByteArray chunk;
    // Copies in pieces of 1 MiB, so a large draft is never held in memory whole. read() gives an
    // empty chunk at the end and also on a read error; the atEnd() test below tells the two apart.
    while (!(chunk = in.read(1 << 20)).isEmpty())
        if (out.device()->write(chunk) != chunk.size())
            break;
    if (!in.atEnd() || !out.commit()) {
        // The writer's reason comes first; when it has none, the reading side failed. It is
        // fetched before discard() is called.
        if (error)
            *error = out.error().isEmpty() ? in.errorString() : out.error();
        out.discard();
        return false;
    }
    return true;
}

// Maps a value's Qt type to the recordset's field type. Whatever is not listed, strings and QTime
// among them, becomes text.
field_type type_of(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
        return field_type::integer;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        return field_type::big_integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return field_type::real;
    case QMetaType::Bool:
        return field_type::boolean;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return field_type::date_time;
    case QMetaType::QByteArray:
        return field_type::binary;
    default:
        return field_type::text;
    }
}

} // namespace

static QString sheet_text(QString text)
{
    // A carriage return would be written as the escape "_x000D_", which the
    // spreadsheet shows as it stands: line ends become one line feed, and
    // the other control characters, which no cell shows, are left out.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Must follow the replacement of the pair: done first, it would turn "\r\n" into two line
    // feeds. In this order "a\r\nb\rc" becomes "a\nb\nc".
    text.replace(u'\r', u'\n');
    text.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\n' && c != u'\t'; });
    return text;
}

namespace {

// What the workbook holds of one cell, read on the grid's thread.
struct sheet_cell {
    // Tells which of the other two members holds the cell: value when true, shown when false.
    bool number = false;
    double value = 0;
    QString shown;
};

// Runs `read` on the thread of `owner` and waits for it: a writer beside
// the window reads the grid there, a slice of rows at a time, so that the
// window is held only for a slice.
void on_thread_of(const QObject& owner, const std::function<void()>& read)
{
    // A blocking queued call to the current thread would wait for itself forever, hence the direct
    // call. In the other case the owner's thread has to be running its event loop, or the caller
    // never wakes.
    if (owner.thread() == QThread::currentThread())
        read();
    else
        QMetaObject::invokeMethod(const_cast<QObject*>(&owner), read, Qt::BlockingQueuedConnection);
}

} // namespace

// Reads the grid in slices on its own thread, writes a draft workbook in a scratch folder, and
// streams that to the target at the very end. With cells false no caption and no row is read, and
// the result is a workbook with one empty sheet. Failure returns false with the reason in error; a
// stop leaves by unwinding instead of returning.
bool write_grid_workbook(const QTableView& grid, const QString& path, QString* error, bool cells,
                         work_progress& progress)
{
    // The columns in the order the user sees them (after any move), hidden
    // ones left out. The sheet runs right to left, so its first column
    // stands on the right as the grid's first column does.
    std::vector<int> columns;
    // When there are cells to write, captions, formatted and columns run in parallel: index k in
    // each is the same column, and also column k of the sheet.
    QStringList captions;
    std::vector<bool> formatted;
    int rows = 0;
    on_thread_of(grid, [&] {
        const QAbstractItemModel* model = cells ? grid.model() : nullptr;
        const QHeaderView* header = grid.horizontalHeader();
        for (int visual = 0; visual < header->count(); ++visual) {
            // Walks by position on screen but stores the model's column number. With logical
            // column 2 dragged to the front of three and column 0 hidden, columns becomes {2, 1}.
            const int c = header->logicalIndex(visual);
            if (grid.isColumnHidden(c))
                continue;
            columns.push_back(c);
            if (!model)
                continue;
            captions << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            // Only the first character counts: "#,##0" marks the column as numeric, "0.00" does
            // not.
            formatted.push_back(model->headerData(c, Qt::Horizontal, column_format_role).toString().startsWith(u'#'));
        }
        // Counted once, here: the progress total and the bounds of the slices all rest on this
        // number.
        rows = model ? model->rowCount() : 0;
    });
    // Has to be asked before the first call into the workbook library below, since a non-empty
    // answer means the export cannot go on.
    if (const QString why = xlsx::missing(); !why.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    // Removed with its contents when the function is left. It is declared before the guard that
    // frees the workbook, so on unwinding the workbook is let go first and its folder afterwards.
    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/kavon-xlsx-XXXXXX"));
    if (!scratch.isValid()) {
        if (error)
            *error = scratch.errorString();
        return false;
    }
    const QString draft = scratch.filePath(QStringLiteral("grid.xlsx"));
    // Both byte arrays need names of their own: options.tmpdir keeps a bare pointer into tmp_name,
    // which must stay valid as long as the workbook is in use.
    const QByteArray draft_name = QFile::encodeName(draft);
    const QByteArray tmp_name = QFile::encodeName(scratch.path());
    lxw_workbook_options options{};
    // In this mode the library lets go of a row once a later one is begun, so cells must be
    // written in rising row order: the captions in row 0, then the data downwards.
    options.constant_memory = LXW_TRUE;   // rows go out as they are written
    options.tmpdir = const_cast<char*>(tmp_name.constData());
    // The workbook's library says only that its file could not be made or
    // packed: the reason is the system's, a full disk said plainly.
    const auto draft_failed = [&] {
        // Taken before anything else, because the calls below may change errno. Less than 1 MiB
        // free in the scratch folder counts as a full disk whatever errno says, and an errno of 0
        // is reported as EIO.
        const int why = errno;
        if (error)
            *error = is_disk_full(why) || QStorageInfo(scratch.path()).bytesAvailable() < (qint64(1) << 20)
                         ? disk_full_text
                         : file_reason_text(why != 0 ? why : EIO);
        return false;
    };
    // draft_failed reads errno, so a value left by some earlier call must not be there to be taken
    // for the reason. The same goes for the reset before the workbook is closed.
    errno = 0;
    lxw_workbook* book = xlsx::workbook_new_opt(draft_name.constData(), &options);
    if (!book)
        return draft_failed();
    // A stop unwinds through here: the half-written workbook is let go
    // unpacked, its draft goes with its folder and the target stays as it
    // was.
    auto let_go = qScopeGuard([&] {
        if (book)
            xlsx::lxw_workbook_free(book);
    });
    lxw_worksheet* sheet = xlsx::workbook_add_worksheet(book, nullptr);
    xlsx::worksheet_right_to_left(sheet);
    lxw_format* text = xlsx::workbook_add_format(book);
    // "@" is the spreadsheet's text format: digits held as text, such as "0012", stay text even
    // when the user edits the cell later.
    xlsx::format_set_num_format(text, "@");
    for (int k = 0; k < captions.size(); ++k) {
        const QByteArray caption = sheet_text(captions[k]).toUtf8();
        xlsx::worksheet_write_string(sheet, 0, lxw_col_t(k), caption.constData(), nullptr);
    }
    progress.begin_step(workbook_rows_step, rows);
    // 5000 rows are read as 0 to 2047, 2048 to 4095 and 4096 to 4999. A stop is looked for before
    // each slice, so it waits for one slice at most while rows are being written.
    constexpr int slice = 2048;
    std::vector<sheet_cell> read;
    for (int first = 0; first < rows; first += slice) {
        progress.set_done(first);
        progress.check_stop();
        const int last = std::min(rows, first + slice);
        read.clear();
        on_thread_of(grid, [&] {
            const QAbstractItemModel* model = grid.model();
            for (int r = first; r < last; ++r)
                for (std::size_t k = 0; k < columns.size(); ++k) {
                    // The row and column are the grid model's own, so sorting and filtering done
                    // by a proxy set on the grid show in the sheet.
                    const QModelIndex index = model->index(r, columns[k]);
                    const QVariant value = index.data(Qt::EditRole);
                    // A number stays a number: a value held as one, or any
                    // value of a column with a number format.
                    if (kit::is_number(value) || formatted[k])
                        read.push_back({true, kit::cell_number(value), {}});
                    else
                        read.push_back({false, 0, index.data(Qt::DisplayRole).toString()});
                }
        });
        // Counts through the cells in the order they were read, row by row and column by column,
        // so both loops must keep the same nesting. With 3 columns and first at 2048, row 2049 and
        // k of 1 give index 4.
        std::size_t at = 0;
        for (int r = first; r < last; ++r)
            for (std::size_t k = 0; k < columns.size(); ++k, ++at) {
                const sheet_cell& cell = read[at];
                if (cell.number) {
                    // Row 0 holds the captions, so the model's row r goes to sheet row r + 1. No
                    // format is passed: the sheet gets the bare number, not the grid's way of
                    // showing it.
                    xlsx::worksheet_write_number(sheet, lxw_row_t(r + 1), lxw_col_t(k), cell.value, nullptr);
                } else {
                    const QByteArray shown = sheet_text(cell.shown).toUtf8();
                    xlsx::worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(k), shown.constData(), text);
                }
            }
    }
    progress.set_done(rows);
    errno = 0;
    // Packing the workbook is one step of the library's that cannot be
    // broken off; a stop asked meanwhile is heard once it ends.
    const lxw_error closed = xlsx::workbook_close(std::exchange(book, nullptr));
    // workbook_close() frees the workbook even when it fails. That is why book was set to null in
    // the same call: the guard would otherwise free it a second time.
    if (closed != LXW_NO_ERROR)
        return draft_failed();
    // The last moment at which a stop leaves the target as it was, since the next call writes to
    // it.
    progress.check_stop();
    return place_file(draft, path, error);
}

// Writes the model's columns in the model's order, hidden ones included, unlike the workbook,
// which follows the screen. The types are settled in a first pass because the writer needs the
// fields before the first row.
bool write_model_recordset(const QAbstractItemModel& rows, const QString& path, QString* error)
{
    const int columns = rows.columnCount();
    const int count = rows.rowCount();
    std::vector<recordset_field> fields(columns);
    for (int c = 0; c < columns; ++c) {
        fields[c].name = column_field(rows, c);
        // A column's type is the type of its first value that is not null.
        for (int r = 0; r < count; ++r)
            if (const QVariant v = rows.index(r, c).data(Qt::EditRole); v.isValid() && !v.isNull()) {
                // A column of null, null, 5 becomes integer, and a later 2.5 does not change that.
                // A column with nulls alone keeps the type a fresh recordset_field has.
                fields[c].type = type_of(v);
                break;
            }
    }
    whole_file file(path);
    if (!file.open()) {
        if (error)
            *error = file.error();
        return false;
    }
    {
        recordset_writer writer(*file.device(), fields);
        // Through the grid's proxy (same columns, rows filtered and sorted)
        // each row is mapped once, not each cell.
        const auto* proxy = qobject_cast<const QSortFilterProxyModel*>(&rows);
        const QAbstractItemModel* source = proxy ? proxy->sourceModel() : &rows;
        QVariantList values;
        for (int r = 0; r < count; ++r) {
            values.clear();
            // Asks the proxy for the source row through column 0; the cells are then read from the
            // source by the same column numbers. This holds only while the proxy neither moves nor
            // drops columns.
            const int at = proxy ? proxy->mapToSource(proxy->index(r, 0)).row() : r;
            for (int c = 0; c < columns; ++c)
                values << source->data(source->index(at, c), Qt::EditRole);
            if (!writer.write_row(values))
                break;
        }
        // The order matters: finish() completes the recordset before commit() puts the file in
        // place, and if it fails commit() is not tried.
        if (!writer.finish() || !file.commit()) {
            if (error)
                *error = file.error().isEmpty() ? QStringLiteral("write") : file.error();
            file.discard();
            return false;
        }
    }
    return true;
}

// One "name,fax" line per distinct pair, in the order given, encoded in code page 1256. Persons
// (A, 1), (A, 1), (A, 2) and B without a fax give the lines "A,1" and "A,2".
QByteArray fax_list_bytes(const std::vector<kit::person_contact>& persons)
{
    QSet<QPair<QString, QString>> seen;
    QString text;
    for (const kit::person_contact& p : persons) {
        if (p.fax.isEmpty() || seen.contains({p.name, p.fax}))
            continue;
        seen.insert({p.name, p.fax});
        text += p.name + u',' + p.fax + QLatin1String("\r\n");
    }
    return to_cp1256(text);
}

// Whatever the opener printed is put on a second line below the reason; blank output adds nothing.
// Codes other than 2 and 3 share the general text.
QString open_failure_reason(int exit_code, const QString& said)
{
    // The exit codes of the desktop's opener.
    QString reason;
    switch (exit_code) {
    case 2:
        reason = open_failed_missing;
        break;
    case 3:
        reason = open_failed_no_program;
        break;
    default:
        reason = open_failed_program;
        break;
    }
    const QString detail = said.trimmed();
    return detail.isEmpty() ? reason : reason + u'\n' + detail;
}

// Returns at once; a failure shows up later as a message box from one of the two handlers.
void open_in_desktop(const QString& path)
{
    // Not parented: a program the opener runs in its place is not ended
    // with kavon. The process object goes when the opener ends.
    auto* opener = new QProcess;
    opener->setProgram(QStringLiteral("xdg-open"));
    opener->setArguments({path});
    // Joins error output to standard output, so that readAll() below also returns what the opener
    // complained about.
    opener->setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(opener, &QProcess::errorOccurred, opener, [opener](QProcess::ProcessError e) {
        // A process that never started sends no finished signal, so its message and deletion
        // belong here. A crash does send one, and is left to the handler below so that it is not
        // reported twice.
        if (e != QProcess::FailedToStart)
            return;
        msg_box(export_failed + u'\n' + open_failed_no_opener);
        opener->deleteLater();
    });
    QObject::connect(opener, &QProcess::finished, opener, [opener](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || code != 0)
            msg_box(export_failed + u'\n' + open_failure_reason(code, QString::fromLocal8Bit(opener->readAll())));
        opener->deleteLater();
    });
    opener->start();
}

// The functions keep owner as a plain pointer for the dialogs' parent, so it must live as long as
// the prompts are used.
export_prompts desktop_prompts(QWidget* owner)
{
    export_prompts p;
    p.choose_folder = [owner] {
        const QString chosen = browse_for_folder(owner, file_memory().last_browse_folder,
                                                 QStringLiteral("لطفا محل را مشخص نماييد"));
        // A blank answer leaves the remembered folder alone, so the next dialog still starts at
        // the last real choice.
        if (!chosen.trimmed().isEmpty())
            file_memory().last_browse_folder = chosen.trimmed();
        return chosen.trimmed();
    };
    p.open_file = [](const QString& path) { open_in_desktop(path); };
    p.report_name = [owner](const QString& proposed) { return save_report_dialog::ask(proposed, owner); };
    return p;
}

namespace {

bool is(const QString& entry, const char* name)
{
    return entry.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// The created notice, or the failure with its reason: `failed` is the
// failure text of the entry (the pages' text, PDF and TIFF exports write it
// with keheh, the others with kaf).
void report_written(const QString& path, bool ok, const QString& error, const QString& failed = export_failed)
{
    // Success needs the file to be on disk as well: a writer that says ok without leaving a file
    // at path gets the failure text, here without a reason.
    if (ok && QFileInfo::exists(path))
        show_notice(created_prefix + path_in_text(path) + created_suffix);
    else
        msg_box(error.isEmpty() ? failed : failed + u'\n' + error);
}

// Picks the path and the page writer by entry, then runs the writer beside the window. The target
// must already end in a slash, because the file name is simply appended: "/tmp/out/" and a report
// named r1 give "/tmp/out/r1.pdf".
export_result export_report(const QString& entry, report_preview& report, const QString& target)
{
    const auto document = report.document();
    if (!document)
        return {};
    const QString name = safe_file_name_component(report.objectName());
    const QString title = report.windowTitle();
    using page_export = std::function<bool(const page_source&, const QString&, QString*, work_progress&)>;
    QString path;
    page_export write;
    if (is(entry, "Text")) {
        path = target + name + QStringLiteral(".txt");
        write = [](const page_source& pages, const QString& to, QString* why, work_progress& p) {
            return export_text(pages, to, why, p);
        };
    } else if (is(entry, "HTML")) {
        path = target + name + QStringLiteral(".htm");
        write = [title](const page_source& pages, const QString& to, QString* why, work_progress& p) {
            return export_html(pages, to, title, why, p);
        };
    } else if (is(entry, "PDF")) {
        path = target + name + QStringLiteral(".pdf");
        write = [title](const page_source& pages, const QString& to, QString* why, work_progress& p) {
            return export_pdf(pages, to, title, why, p);
        };
    } else if (is(entry, "TIFF")) {
        path = target + name + QStringLiteral(".Tiff");
        write = [](const page_source& pages, const QString& to, QString* why, work_progress& p) {
            return export_tiff(pages, to, 200, why, p);
        };
    } else {
        return {};
    }
    // The pages are drawn beside the window, from a document of the work's
    // own over a copy of the preview's rows (the preview goes on drawing its
    // own meanwhile). A stop keeps the file as it was.
    const auto make = document->maker_elsewhere();
    QString error;
    const std::optional<bool> ran = kit::run_long<bool>(&report, title, [&](work_progress& p) {
        // path, error and write are used by reference from the work, which relies on run_long not
        // returning before the work has ended.
        p.begin_step(report_pages_step);
        return write(*make(), path, &error, p);
    });
    // No value means the work did not run to its end; this is left without a message, unlike a
    // writer that returned false.
    if (!ran)
        return {};
    const bool ok = *ran;
    // The notice for TIFF speaks of files and names no path, so it does not go through
    // report_written. A failed TIFF export does.
    if (is(entry, "TIFF") && ok) {
        show_notice(QStringLiteral(" فايل هاي tiff ايجاد گرديدند "));
        return {path};
    }
    report_written(path, ok, error, is(entry, "HTML") ? export_failed : export_failed_keheh);
    return {ok ? path : QString()};
}

export_result export_workbook(QTableView& grid, const kit::screen_view& screen, const QString& target,
                              const export_prompts& prompts)
{
    // Appends a number from 0 to 999 to the screen's name, as in "orders42.xlsx". The number is
    // random, not counted, so a name can come up again.
    const QString path = target + safe_file_name_component(screen.name()) +
                         QString::number(QRandomGenerator::global()->bounded(1000)) + QStringLiteral(".xlsx");
    QString error;
    // Only the first four grids of a screen are written; any other gives an
    // empty workbook.
    static const QRegularExpression first_four(QStringLiteral("^SSDBGRID[1-4]$"));
    // Ignores case: "SSDBGrid2" passes, "SSDBGrid5" does not. A grid without a model or without
    // rows also gives false, and so a workbook without captions.
    const bool cells = first_four.match(grid.objectName().toUpper()).hasMatch() && grid.model() &&
                       grid.model()->rowCount() > 0;
    // Written beside the window, the grid read on its thread in slices.
    const std::optional<bool> ran = kit::run_long<bool>(&grid, screen.widget()->windowTitle(), [&](work_progress& p) {
        return write_grid_workbook(grid, path, &error, cells, p);
    });
    if (!ran)
        return {};
    if (!*ran) {
        msg_box(export_failed + u'\n' + error);
        return {};
    }
    // Only the answer 1 opens the file. The path is returned either way, since the export itself
    // is already done.
    if (msg_yesno(created_prefix + path_in_text(path) + created_suffix + QStringLiteral("\n\n") +
                  QStringLiteral(" آيا مايليد فايل ايجاد شده در محيط اکسل باز گردد در صورت تمايل کليد تاييد را کليک نماييد ")) == 1 &&
        prompts.open_file)
        prompts.open_file(path);
    return {path};
}

export_result export_recordset(QTableView& grid, const QString& screen, const QString& target)
{
    // A grid without rows writes no file at all here, whereas the workbook export still makes an
    // empty one.
    if (!grid.model() || grid.model()->rowCount() == 0)
        return {};
    const QString path = target + safe_file_name_component(screen) + QStringLiteral(".xml");
    QString error;
    bool ok = false;
    {
        // The block around it ends the busy state before report_written shows its notice or box.
        busy_guard busy;
        ok = write_model_recordset(*grid.model(), path, &error);
    }
    report_written(path, ok, error);
    return {ok ? path : QString()};
}

export_result export_contacts(const QString& entry, QTableView& grid, login_state& state)
{
    // The chosen column names the persons.
    int column = -1;
    // The kit's grid keeps its own chosen column; any other table view gives the first column that
    // is selected over its full height. A negative number means none in both cases.
    if (auto* data = qobject_cast<kit::data_grid*>(&grid))
        column = data->chosen_column();
    else if (grid.selectionModel())
        for (int c = 0; c < grid.model()->columnCount() && column < 0; ++c)
            if (grid.selectionModel()->isColumnSelected(c, {}))
                column = c;
    if (column < 0) {
        msg_box(QStringLiteral(" لطفا يك ستون را انتخاب نماييد ... "));
        return {};
    }
    const QAbstractItemModel& rows = *grid.model();
    if (column_field(rows, column).compare(QLatin1String("PERSON_NAME"), Qt::CaseInsensitive) != 0)
        return {};
    if (!state.shared_connection)
        return {};
    QStringList names;
    // One name per row of the grid, as displayed, with repeats and blanks left in.
    for (int r = 0; r < rows.rowCount(); ++r)
        names << rows.index(r, column).data().toString();
    std::vector<kit::person_contact> persons;
    try {
        persons = kit::read_contacts(*state.shared_connection, state.current_company, names);
    } catch (const db_error& e) {
        report_db_error(e);
        return {};
    }
    // Opens each list's file name, so users at different computers sharing one transfer folder do
    // not write over each other's lists.
    const QString computer = safe_file_name_component(state.current_user_computer);
    QString name;
    QByteArray bytes;
    if (is(entry, "Winfax")) {
        name = computer + QStringLiteral("_fax.txt");
        bytes = fax_list_bytes(persons);
    } else if (is(entry, "SMS")) {
        name = computer + QStringLiteral("_sms.txt");
        bytes = gridtools::sms_list_bytes(persons);
    } else {
        name = computer + QStringLiteral("_mail.CSV");
        bytes = gridtools::mail_list_bytes(persons);
    }
    // The lists go to the transfer folder of the login state; the folder picked in the prompt is
    // not handed to this function.
    const QString path = QDir(state.file_transfer_folder.trimmed()).filePath(name);
    QString error;
    if (!write_whole_file(path, bytes, &error)) {
        msg_box(export_failed + u'\n' + error);
        return {};
    }
    if (is(entry, "SMS"))
        // The SMS screen reads no list file: it opens empty, without the
        // right checked (the send checks it).
        kit::open_sms(nullptr);
    else
        show_notice(created_prefix + path_in_text(path) + created_suffix);
    return {path};
}

export_result save_report(report_preview& report, const login_state& state, const export_prompts& prompts)
{
    const auto document = report.document();
    if (!document)
        return {};
    const QString proposed = report.objectName();
    // Without a report_name prompt the report's own name is used and nothing is asked.
    const QString chosen = prompts.report_name ? prompts.report_name(proposed).trimmed() : proposed;
    const QString path = saved_report_path(state.file_transfer_folder.trimmed(), chosen, proposed);
    QString error;
    const bool ok = save_report_document(*document, path, &error);
    report_written(path, ok, error);
    return {ok ? path : QString()};
}

// Works for any screen: without a report preview the hand-over carries no caption and has_pages is
// false.
export_result send_to_automation(QWidget* screen, login_state& state)
{
    if (!state.shared_connection)
        return {};
    auto* report = qobject_cast<report_preview*>(screen);
    kit::report_handover handover;
    handover.has_pages = report && report->document();
    if (report)
        handover.caption = report->windowTitle();
    // Uses report and its document unchecked, so it may be called only when has_pages is true. An
    // empty folder counts as a failure, shown without a reason.
    handover.write_pages = [report](const QString& folder) {
        QString error;
        QStringList pages;
        if (!folder.isEmpty() &&
            export_tiff_pages(*report->document(), QDir(folder).filePath(safe_file_name_component(report->objectName())),
                              200, &pages, &error))
            return true;
        msg_box(export_failed + u'\n' + error);
        return false;
    };
    return {kit::send_report(state, handover)};
}

} // namespace

export_result export_active_form(const QString& entry_text, QWidget* screen, login_state& state,
                                 const export_prompts& prompts)
{
    const QString entry = entry_text.trimmed();
    // Comes before the checks because it needs neither an active screen nor a transfer folder.
    if (is(entry, "Load Report")) {
        open_form(QStringLiteral("load_report"));
        return {};
    }
    const kit::screen_view view(screen);
    if (!view)
        return {};
    if (state.file_transfer_folder.trimmed().isEmpty()) {
        show_notice(no_transfer_folder);
        return {};
    }
    // The entries over a grid act on the screen's grid: the focused one,
    // else the only one it shows; when that says nothing, the user learns
    // why before anything is asked.
    const bool over_grid = is(entry, "Excel") || is(entry, "XML") || is(entry, "Winfax") || is(entry, "SMS") ||
                           is(entry, "Outlook");
    const int highest = is(entry, "Excel") ? 16 : 7;
    QTableView* grid = over_grid && !view.is_report_window() ? view.command_grid(highest) : nullptr;
    if (over_grid && !view.is_report_window() && !grid) {
        // Takes the same limit as command_grid above, so the message fits that search: none shown
        // says there is no grid, otherwise the user is asked to click one first.
        msg_box(view.shown_grids(highest) == 0 ? no_grid_to_export : choose_grid_to_export);
        return {};
    }
    if (msg_yesno(export_question) == 0)
        return {};
    auto* report = qobject_cast<report_preview*>(screen);
    if (is(entry, "Send To Auto"))
        return send_to_automation(screen, state);
    if (is(entry, "Save Report"))
        return report ? save_report(*report, state, prompts) : export_result{};

    // The two entries handled above do without this folder, which is why they come before the
    // question. A missing prompt or a blank answer ends the export.
    QString target = prompts.choose_folder ? prompts.choose_folder().trimmed() : QString();
    if (target.isEmpty())
        return {};
    target = fix_yeh_in_path(target);
    // The writers append the file name directly: without the slash "/home/a/out" and "r1.txt"
    // would become "/home/a/outr1.txt".
    if (!target.endsWith(u'/'))
        target += u'/';

    if (is(entry, "Text") || is(entry, "HTML") || is(entry, "PDF") || is(entry, "TIFF"))
        return report && view.is_report_window() ? export_report(entry, *report, target) : export_result{};
    if (view.is_report_window())
        return {};
    // Stands before the test for a model because export_workbook accepts a grid without one and
    // writes an empty workbook.
    if (is(entry, "Excel"))
        return grid ? export_workbook(*grid, view, target, prompts) : export_result{};
    if (!grid || !grid->model())
        return {};
    if (is(entry, "XML"))
        return export_recordset(*grid, view.name(), target);
    if (is(entry, "Winfax") || is(entry, "SMS") || is(entry, "Outlook"))
        return export_contacts(entry, *grid, state);
    return {};
}

// The handlers keep state and toolbar by reference, so both must live as long as the list can
// still call them.
void install_export_command(main_toolbar& toolbar, QMdiArea* area, login_state& state)
{
    QComboBox* list = toolbar.report_export();
    if (!list)
        return;
    // The typed entries run on Enter; the listed ones when picked.
    list->setEditable(true);
    // Keeps text confirmed with Enter from being added to the list as a new entry.
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setCurrentIndex(-1);
    auto run = [area, &state, list] {
        // Looked up on each run, since the active screen changes after the command is installed.
        QWidget* screen = kit::active_screen(area);
        export_active_form(list->currentText(), screen, state, desktop_prompts(area ? area->window() : nullptr));
    };
    toolbar.set_handler(QStringLiteral("report_export"), run);
    QObject::connect(list->lineEdit(), &QLineEdit::returnPressed, list, [list, &toolbar] {
        // Text that matches a listed entry, in either case of letters, is already run by being
        // picked; triggering it here too would export twice.
        if (list->findText(list->currentText().trimmed(), Qt::MatchFixedString) < 0)
            toolbar.trigger(QStringLiteral("report_export"));
    });
}

} // namespace kavon::printing
