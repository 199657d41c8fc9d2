// The files tab of a workflow request: the sender's files, the answer
// files, the folder import and the description copy.
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "database/db_error.h"
#include "kit/attach/file_grid.h"
#include "kit/attach/folder_import.h"
#include "masterdata/lists/base_list_reader.h"
#include "documents/kinds/document_kinds.h"
#include "secretariat/workflow/sender_parts.h"
#include "services/files/file_dialogs.h"
#include "services/files/path_utils.h"
#include "services/files/safe_open.h"
#include "services/login_state.h"
#include "services/ui/grid_layout.h"
#include "services/ui/messages.h"

namespace kavon::secretariat {

using namespace kavon::documents;

namespace {

// The largest file a row takes in.
constexpr qint64 largest_file = qint64(512) * 1024 * 1024;

// A grid's layout file in the user's folder: read when there, else written
// from the design layout.
void apply_layout(QTableView* grid, const QString& folder, const QString& file)
{
    if (folder.trimmed().isEmpty())
        return;
    const QString path = QDir(folder).filePath(file);
    if (QFileInfo::exists(path))
        load_grid_layout(grid, path);
    else
        save_grid_layout(grid, path);
}

} // namespace

QString read_part_file(const QString& path, const QString& desc, QByteArray& bytes)
{
    const QString where = path.trimmed();
    if (where.isEmpty())
        return sender_part_texts::path_missing;
    // A folder is no file, whatever it holds; a path ending in a separator
    // names a folder, or nothing when there is none.
    const QFileInfo info(where);
    if (info.isDir())
        return sender_part_texts::not_a_file;
    if (where.endsWith(u'/') || where.endsWith(u'\\') || !info.isFile())
        return sender_part_texts::path_wrong;
    if (desc.trimmed().isEmpty())
        return sender_part_texts::desc_missing;
    QString error;
    if (read_attachment_file(where, largest_file, bytes, &error) != attachment_read::read)
        return sender_part_texts::path_wrong + (error.isEmpty() ? QString() : QStringLiteral("\r") + error);
    return {};
}

bool read_grid_files(kit::file_grid& grid, bool by_position, std::vector<store::file_entry>& entries)
{
    entries.clear();
    for (int row = 0; row < grid.rowCount(); ++row) {
        const QString path = grid.row_path(row).trimmed();
        if (path.isEmpty())
            continue;
        store::file_entry entry{by_position ? row : int(entries.size()), path, grid.row_desc(row).trimmed(), {}};
        if (const QString refusal = read_part_file(path, entry.attach, entry.data); !refusal.isEmpty()) {
            show_message(refusal);
            grid.setCurrentCell(row, kit::file_grid::path);
            grid.setFocus();
            return false;
        }
        entries.push_back(std::move(entry));
    }
    return true;
}

std::function<QStringList()> file_desc_choices(sender_host& host)
{
    auto lists = std::make_shared<masterdata::base_lists>();
    return [&host, lists] {
        QStringList out;
        try {
            for (const masterdata::list_entry& e :
                 lists->use(host.documents().who().db(), masterdata::list_store::list_desc, 9, host.documents().who().company)
                     ->entries)
                if (const QString name = e.name.trimmed(); !name.isEmpty())
                    out << name;
        } catch (const db_error& e) {
            report_db_error(e);
        }
        return out;
    };
}

sender_files_tab::sender_files_tab(sender_host& host, QWidget* parent) : QWidget(parent), host_(host)
{
    setLayoutDirection(Qt::RightToLeft);
    auto* column = new QVBoxLayout(this);

    auto* sent_box = new QGroupBox(QStringLiteral("فايلهاي ارسالي"), this);
    auto* sent_column = new QVBoxLayout(sent_box);
    sent_ = new kit::file_grid(QStringLiteral("SSDBGrid10"), sent_box);
    // The grid's own writes (closing gaps) carry the document as the screen
    // holds it then.
    sent_->set_document_source([this] { return host_.loaded_document(); });
    sent_->set_path_button(true);
    sent_->set_blank_rows(1);
    sent_->report_position(true);
    sent_->set_enter_as_tab(true);
    sent_->set_rows_removable(true);
    sent_->set_change_right([this] { return sender_part_may_change(host_); });
    sent_->set_store_hook([this](int row, const QString& path, const QString& desc) { return store_row(row, path, desc); });
    sent_->set_delete_hooks([this] { return sender_part_may_change(host_, true); }, [this](int row) { return remove_row(row); });
    sent_->set_unstored_open([this](int row) { return open_unstored(row); });
    // A row's store button on a request never saved says why nothing is stored.
    connect(sent_, &QTableWidget::cellClicked, this, [this](int, int column) {
        if (column == kit::file_grid::save && number_ == 0)
            sender_part_may_change(host_);
    });
    sent_->set_desc_choices(file_desc_choices(host_), QStringLiteral("ليست توضيحات"), 100);
    sent_column->addWidget(sent_, 1);
    auto* sent_buttons = new QHBoxLayout;
    const auto button = [this](const char* name, const QString& caption, QBoxLayout* row, std::function<void()> action) {
        return add_part_button(this, row, name, caption, std::move(action));
    };
    button("m_update1", QStringLiteral("ذخيره"), sent_buttons, [this] { store_all(); });
    button("copyto", QStringLiteral("كپي توضيحات"), sent_buttons, [this] { copy_description(); });
    sent_buttons->addStretch(1);
    sent_column->addLayout(sent_buttons);
    column->addWidget(sent_box, 3);

    // The archive asks and tells in words of its own.
    const bool archive = host_.kind() == sender_kind::archive;
    folder_ = new kit::folder_import(
        sent_,
        [archive](int count) {
            return sender_part_texts::import_count + (archive ? QString::number(count) : QStringLiteral(" %1").arg(count)) +
                   sender_part_texts::import_added + QStringLiteral("\r\r") + sender_part_texts::sure_go_on;
        },
        false, this);
    if (archive)
        folder_->set_failed_notice(sender_part_texts::archive_folder_failed);
    column->addWidget(folder_);

    // The recipients' answer files, for a kind that keeps them (its second
    // file code).
    int file_codes = 0;
    for (const store_code& c : host_.documents().document().codes)
        file_codes += c.store == QLatin1String("data_public") ? 1 : 0;
    if (file_codes > 1) {
        auto* answer_box = new QGroupBox(QStringLiteral("فايلهاي پاسخ"), this);
        auto* answer_column = new QVBoxLayout(answer_box);
        answers_ = new kit::file_grid(QStringLiteral("SSDBGrid11"), answer_box);
        answers_->set_read_only(true);
        // The answer files show where they came from, as the sent ones do.
        answers_->setColumnHidden(kit::file_grid::path, false);
        answers_->report_position(true);
        answer_column->addWidget(answers_);
        column->addWidget(answer_box, 2);
    }

    const QString form = host_.documents().traits().form_name;
    apply_layout(sent_, host_.session().grid_layout_folder, form + QStringLiteral("9.grd"));
    if (answers_)
        apply_layout(answers_, host_.session().grid_layout_folder, form + QStringLiteral("10.grd"));
    show_document(0);
}

sender_files_tab::~sender_files_tab() = default;

void sender_files_tab::show_document(qint64 number)
{
    number_ = number > 0 ? number : 0;
    connection* conn = &host_.documents().who().db();
    try {
        sent_->set_owner(conn, host_.documents().files(number_).owner());
        if (answers_)
            answers_->set_owner(conn, host_.documents().answer_files(number_).owner());
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

store::file_store sender_files_tab::owned(const store::file_store& files) const
{
    store::attachment_owner owner = files.owner();
    owner.document = host_.loaded_document();
    return store::file_store(host_.documents().who().db(), owner);
}

sender_refusal sender_files_tab::still_changeable(bool removing) const
{
    return sender_part_check(host_, number_, removing);
}

store::save_outcome sender_files_tab::store_row(int row, const QString& path, const QString& desc)
{
    if (!sender_part_may_change(host_))
        return store::save_outcome::refused({});
    QByteArray bytes;
    if (const QString refusal = read_part_file(path, desc, bytes); !refusal.isEmpty())
        return store::save_outcome::refused(refusal);
    store::file_store files = owned(host_.documents().files(number_));
    // A row past the stored ones is stored as the next number, and the two
    // rows trade places, so a row always stands at its stored number.
    const int stored = std::clamp(row, 0, int(files.files().size()));
    sender_part_guard check([this] { return still_changeable(); });
    if (const QString why = files.put(stored, path.trimmed(), desc.trimmed(), bytes, check.write_check());
        !why.isEmpty()) {
        sender_part_refused(host_, check.refusal(why));
        return store::save_outcome::refused({});
    }
    if (stored != row) {
        const QString other_path = sent_->row_path(stored), other_desc = sent_->row_desc(stored);
        sent_->set_row_path(stored, path);
        sent_->set_row_desc(stored, desc);
        sent_->set_row_path(row, other_path);
        sent_->set_row_desc(row, other_desc);
    }
    return store::save_outcome::done(stored);
}

store::save_outcome sender_files_tab::remove_row(int row)
{
    sender_part_guard check([this] { return still_changeable(true); });
    const QString why = owned(host_.documents().files(number_)).remove(row, check.write_check());
    if (why.isEmpty())
        return store::save_outcome::done(row);
    sender_part_refused(host_, check.refusal(why));
    return store::save_outcome::refused({});
}

bool sender_files_tab::open_unstored(int row)
{
    // A file chosen but not stored opens from its bytes, as a stored one.
    QByteArray bytes;
    const QString path = sent_->row_path(row).trimmed();
    if (path.isEmpty() || read_attachment_file(path, largest_file, bytes) != attachment_read::read)
        return false;
    // A file of no bytes opens as the empty file it is.
    return kit::open_stored_file(path, bytes.isNull() ? QByteArray("", 0) : bytes);
}

bool sender_files_tab::store_all()
{
    if (!sender_part_may_change(host_) || !ask_question(sender_part_texts::sure))
        return false;
    std::vector<store::file_entry> entries;
    if (!read_grid_files(*sent_, false, entries))
        return false;
    try {
        sender_part_guard check([this] { return still_changeable(); });
        if (const QString why = owned(host_.documents().files(number_)).replace_all(entries, check.write_check());
            !why.isEmpty()) {
            sender_part_refused(host_, check.refusal(why));
            return false;
        }
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    sent_->reload();
    show_notice_text(sender_texts::saved);
    return true;
}

void sender_files_tab::choose_folder() { folder_->choose_folder(); }

void sender_files_tab::set_folder(const QString& folder) { folder_->set_folder(folder); }

bool sender_files_tab::import_folder() { return folder_->import_folder(); }

QLineEdit* sender_files_tab::folder_box() const { return folder_->folder_box(); }

QListWidget* sender_files_tab::folder_list() const { return folder_->folder_list(); }

bool sender_files_tab::copy_description()
{
    if (!ask_question(sender_part_texts::sure_go_on))
        return false;
    if (sent_->rowCount() == 0)
        return false;
    sent_->copy_description(sent_->currentRow());
    return true;
}

} // namespace kavon::secretariat
