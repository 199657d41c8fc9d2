/*
 * Turns the rows typed in a workflow request's answer grid into files held in memory, hands them
 * to the answer, and opens a row's file through `safe_open`. `check()` passes `rows()` to
 * `answer_files_of`, keeps the files in `ready_` and sets `checked_`; `prepare()` copies `ready_`
 * into the request and runs `check()` itself when an edit has cleared that flag. In listed mode
 * the grid is filled from the file store instead, `check()` and `prepare()` have no files to give,
 * and `open_row()` finds the stored file through `stored_radifs_`.
 */
#include "secretariat/item_views/workflow_view_files.h"

#include <QAbstractItemView>
#include <QFileInfo>

#include "database/db_error.h"
#include "database/store/attachment_store.h"
#include "database/whole_file.h"
#include "kit/attach/file_grid.h"
#include "documents/kinds/document_kinds.h"
#include "services/files/safe_open.h"
#include "services/ui/messages.h"

namespace kavon::secretariat {

using namespace kavon::documents;

namespace {

// The largest answer file read whole.
constexpr qint64 largest_file = qint64(512) * 1024 * 1024;

// Keeps the registry's order, which matters: the two functions below tell the sender's code from
// the answer's by position alone.
QStringList workflow_file_codes()
{
    QStringList out;
    for (const store_code& c : document_kinds::registry().kind(QStringLiteral("workflow")).codes)
        if (c.store == QLatin1String("data_public"))
            out << c.code;
    return out;
}

QString refused_row(int row, const QString& text)
{
    return answer_file_texts::line_error + QString::number(row + 1) + u'\r' + text;
}

// A stored path names the file by its last part, written by either kind
// of separator.
QString file_name_of(const QString& path)
{
    QString p = path.trimmed();
    p.replace(u'\\', u'/');
    return p.section(u'/', -1);
}

} // namespace

// `value()` gives an empty string when the registry declares fewer codes, so neither call can run
// past the list.
QString sender_files_code() { return workflow_file_codes().value(0); }
QString answer_files_code() { return workflow_file_codes().value(1); }

QString answer_files_of(const std::vector<answer_file_row>& rows, std::vector<answer_file>& files, int* failed_row)
{
    files.clear();
    const QString code = answer_files_code();
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = int(i);
        const QString path = rows[i].path.trimmed();
        const QString desc = rows[i].desc.trimmed();
        if (path.isEmpty() && desc.isEmpty())
            continue;   // an untouched row
        // The tests run from cheap to costly and the first that fails words the refusal. The read
        // comes last, so a row with no description is refused before up to 512 MB is loaded for
        // it.
        QString refusal;
        const QFileInfo info(path);
        QByteArray bytes;
        QString reason;
        if (path.isEmpty())
            refusal = answer_file_texts::no_path;
        else if (!info.exists())
            refusal = answer_file_texts::wrong_path;
        else if (path.endsWith(u'/') || path.endsWith(u'\\') || info.isDir())
            refusal = answer_file_texts::not_a_file;
        else if (desc.isEmpty())
            refusal = answer_file_texts::no_desc;
        else if (!read_bounded_file(path, largest_file, bytes, &reason))
            refusal = answer_file_texts::wrong_path + u'\r' + reason;
        if (!refusal.isEmpty()) {
            files.clear();
            if (failed_row)
                *failed_row = row;
            return refused_row(row, refusal);
        }
        answer_file f;
        f.code = code;
        f.radif = -1;   // after the request's largest, under the answer's lock
        f.desc = desc;
        f.path = path;
        f.bytes = std::move(bytes);
        files.push_back(std::move(f));
    }
    return {};
}

// The grid is the QObject parent, so this object goes when the grid does and `grid_` cannot
// dangle; being in the widget tree also lets the view find it with `findChild`. `conn_` is only a
// reference, and the connection must outlive both.
workflow_answer_files::workflow_answer_files(kit::file_grid* grid, connection& conn, short company, qint64 number,
                                             bool listed, const QStringList& descriptions)
    : QObject(grid), grid_(grid), conn_(conn), company_(company), number_(number), listed_(listed)
{
    grid_->set_owner(nullptr, {});   // nothing of the grid's own is stored
    grid_->setColumnHidden(kit::file_grid::save, true);
    grid_->setColumnHidden(kit::file_grid::remove, true);
    grid_->setColumnHidden(kit::file_grid::copy_out, true);
    grid_->set_unstored_open([this](int row) { return open_row(row); });
    if (listed_) {
        grid_->set_seek_enabled(false);
        grid_->setColumnHidden(kit::file_grid::seek, true);
        grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        show_stored();
    } else {
        grid_->set_path_button(true);
        grid_->set_desc_choices([descriptions] { return descriptions; }, QStringLiteral("ليست توضيحات"));
    }
    // Typing changes what the answer would take.
    connect(grid_, &QTableWidget::itemChanged, this, [this] { checked_ = false; });
}

void workflow_answer_files::show_stored()
{
    std::vector<store::attached_file> files;
    try {
        store::file_store stored(conn_, {company_, answer_files_code().toInt(), number_});
        files = stored.files(false);   // their numbers as stored: they start at 1
    } catch (const db_error& e) {
        report_db_error(e);
    }
    stored_radifs_.clear();
    QStringList paths;
    for (const store::attached_file& f : files) {
        // Filled in the same loop as `paths`, so grid row i and `stored_radifs_[i]` mean the same
        // file; `open_row()` depends on that.
        stored_radifs_.push_back(f.radif);
        paths << f.path;
    }
    grid_->add_listed_rows(paths);
    for (size_t i = 0; i < files.size(); ++i)
        grid_->set_row_desc(int(i), files[i].attach);
    checked_ = false;
}

std::vector<answer_file_row> workflow_answer_files::rows() const
{
    // Blank rows are kept, so an index here is also the grid row; `check()` uses it to put the
    // cursor on the failing row.
    std::vector<answer_file_row> out;
    for (int r = 0; r < grid_->rowCount(); ++r)
        out.push_back({grid_->row_path(r), grid_->row_desc(r)});
    return out;
}

QString workflow_answer_files::check()
{
    // Cleared before the read, so a refused check cannot leave an earlier success standing.
    checked_ = false;
    ready_.clear();
    if (listed_)
        return {};
    int failed = -1;
    const QString refusal = answer_files_of(rows(), ready_, &failed);
    if (!refusal.isEmpty()) {
        grid_->setCurrentCell(failed, kit::file_grid::path);
        grid_->setFocus();
        return refusal;
    }
    checked_ = true;
    return {};
}

void workflow_answer_files::prepare(answer_request& request)
{
    if (listed_)
        return;
    if (!checked_ && !check().isEmpty())
        return;
    // Copied, not moved: `ready_` stays whole, and a second call with no edit between sends the
    // same bytes without reading the disk again.
    for (answer_file& f : ready_)
        request.files.push_back(f);
}

bool workflow_answer_files::open_row(int row)
{
    QString name;
    QByteArray bytes;
    if (listed_) {
        if (row < 0 || row >= int(stored_radifs_.size()))
            return false;
        std::optional<store::attached_file> stored;
        std::optional<QByteArray> data;
        try {
            store::file_store files(conn_, {company_, answer_files_code().toInt(), number_});
            stored = files.file(stored_radifs_[size_t(row)]);
            data = files.data(stored_radifs_[size_t(row)]);
        } catch (const db_error& e) {
            report_db_error(e);
            return false;
        }
        // A stored file of zero bytes counts as nothing stored.
        if (!stored || !data || data->isEmpty()) {
            show_notice_text(kit::file_grid::nothing_stored);
            return false;
        }
        name = file_name_of(stored->path);
        bytes = *data;
    } else {
        // A file chosen on this computer opens as a private copy too: a
        // program is never started from the grid.
        const QString path = grid_->row_path(row).trimmed();
        if (path.isEmpty())
            return false;
        QString reason;
        if (!QFileInfo(path).isFile() || !read_bounded_file(path, largest_file, bytes, &reason)) {
            show_message(answer_file_texts::wrong_path);
            return false;
        }
        name = QFileInfo(path).fileName();
    }
    switch (safe_open(name, bytes)) {
    case open_result::opened: return true;
    case open_result::refused_program: show_message(kit::file_grid::program_refused); return false;
    case open_result::failed: show_message(kit::file_grid::open_failed); return false;
    }
    return false;
}

} // namespace kavon::secretariat
