/*
 * Lists the files of a chosen folder beside an editable grid of paths and descriptions, and stores
 * the grid's rows as files owned by the logged-in user. Text reaching the folder box ends in
 * folder_changed, which fills the list and remembers in listed_folder_ where its names came from;
 * take_folder joins the two into new grid rows that are not yet stored. Rows reach the database
 * through the store hook set in the constructor, one at a time, or through save_all, which reads
 * all files before it writes.
 */
#include "secretariat/cartable/personal_files/personal_files_page.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>

#include "database/connection.h"
#include "database/db_error.h"
#include "kit/attach/file_grid.h"
#include "secretariat/cartable/personal_files/personal_files.h"
#include "services/files/file_dialogs.h"
#include "services/files/path_utils.h"
#include "services/files/safe_open.h"
#include "services/login_state.h"
#include "services/ui/messages.h"

namespace kavon::secretariat {

namespace t = personal_files_texts;

namespace {

// The grid's text cells keep to the lengths the table holds.
class bounded_text_delegate : public QStyledItemDelegate {
public:
    bounded_text_delegate(int longest, QObject* parent) : QStyledItemDelegate(parent), longest_(longest) {}
    // The base class chooses the editor from the cell's data, so the limit is set only when that
    // editor is a line edit; another kind is returned unchanged. It bounds what is typed in the
    // cell, not text set by code.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setMaxLength(longest_);
        return editor;
    }

private:
    int longest_;
};

QPushButton* button(const QString& name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

personal_files_page::personal_files_page(const cartable_context& context, QWidget* parent)
    : QWidget(parent), context_(context)
{
    setObjectName(QStringLiteral("personal_files"));
    setLayoutDirection(Qt::RightToLeft);

    folder_box_ = new QLineEdit(this);
    folder_box_->setObjectName(QStringLiteral("FolderBrowser1"));
    folder_box_->setLayoutDirection(Qt::LeftToRight);   // a path reads left to right
    auto* browse = new QToolButton(this);
    browse->setText(QStringLiteral("..."));
    auto* find_folder = button(QStringLiteral("mfind_folder"), QStringLiteral("انتخاب"), this);
    file_list_ = new QListWidget(this);
    file_list_->setObjectName(QStringLiteral("File1"));
    file_list_->setLayoutDirection(Qt::LeftToRight);
    auto* take = button(QStringLiteral("SSDBCommand3"), QStringLiteral("انتقال فايلهاي داخل فولدر به محتواي ضمائم "), this);

    grid_ = new kit::file_grid(QStringLiteral("SSDBGrid4"), this);
    // The path cell carries the file chooser; the toolbar's record boxes
    // follow the current row.
    grid_->set_path_button(true);
    grid_->report_position(true);
    // The view does not take ownership of a column delegate, so the grid is made its parent to
    // have it deleted with the grid.
    grid_->setItemDelegateForColumn(kit::file_grid::desc, new bounded_text_delegate(100, grid_));
    auto* copy_desc = button(QStringLiteral("SSDBCommand1"), QStringLiteral("كپي توضيحات"), this);
    auto* save = button(QStringLiteral("m_update2"), QStringLiteral("ذخيره"), this);

    auto* folder_row = new QHBoxLayout;
    folder_row->addWidget(new QLabel(QStringLiteral("فولدر"), this));
    folder_row->addWidget(folder_box_, 1);
    folder_row->addWidget(browse);
    folder_row->addWidget(find_folder);
    auto* left = new QVBoxLayout;
    left->addLayout(folder_row);
    left->addWidget(file_list_, 1);
    left->addWidget(take);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(copy_desc);
    buttons->addWidget(save);
    buttons->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(grid_, 1);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    // The stretches 1 and 3 give the grid side about three quarters of the width.
    layout->addLayout(left, 1);
    layout->addLayout(right, 3);

    // A cancelled dialog returns an empty path, which leaves the box and the listing as they were.
    connect(browse, &QToolButton::clicked, this, [this] {
        const QString chosen = browse_for_folder(window(), folder_box_->text(), QStringLiteral("لطفا محل را مشخص نماييد"));
        if (!chosen.isEmpty())
            folder_box_->setText(fix_yeh_in_path(chosen));
    });
    connect(find_folder, &QPushButton::clicked, this, &personal_files_page::choose_folder);
    // A folder set by a dialog or by code is listed at once; one being typed
    // when the user leaves the box or presses Enter, not at every key.
    connect(folder_box_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!folder_box_->hasFocus())
            folder_changed(text);
    });
    connect(folder_box_, &QLineEdit::editingFinished, this, [this] {
        // The signal also comes when nothing was edited, and again on leaving the box after Enter,
        // so a folder already listed is not read twice. A folder that could not be read is not
        // remembered and is tried again.
        if (folder_box_->text().trimmed() != listed_folder_)
            folder_changed(folder_box_->text());
    });
    connect(take, &QPushButton::clicked, this, &personal_files_page::take_folder);
    connect(copy_desc, &QPushButton::clicked, this, &personal_files_page::copy_description);
    connect(save, &QPushButton::clicked, this, &personal_files_page::save_all);

    const store::attachment_owner owner = personal_files_owner(context_.login);
    // Captures its own copy of the owner. The file is read only when the check found nothing, and
    // a failure of either step leaves its reason in the same refusal text.
    grid_->set_store_hook([this, owner](int row, const QString& path, const QString& desc) {
        QString refusal = personal_file_refusal(path, desc);
        QByteArray bytes;
        if (!refusal.isEmpty() || !read_personal_file(path, bytes, refusal))
            return store::save_outcome::refused(refusal);
        store::file_store(*context_.login.shared_connection, owner).put(row, path, desc, bytes);
        return store::save_outcome::done(row);
    });
    grid_->set_unstored_open([this](int row) { return open_unstored(row); });
    grid_->set_owner(context_.login.shared_connection.get(), owner);
    grid_->set_blank_rows(1);
}

void personal_files_page::reload()
{
    grid_->reload();
}

bool personal_files_page::open_unstored(int row)
{
    // Nothing stored: the folder the path names is shown, the file itself
    // is never started.
    const QString path = grid_->row_path(row).trimmed();
    if (path.isEmpty())
        return false;
    // A path that is not an existing folder is taken as a file and its parent is opened:
    // C:/docs/a.txt opens C:/docs, even when a.txt is gone, while C:/docs opens itself.
    const QFileInfo info(QDir::cleanPath(path));
    return open_folder(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
}

bool personal_files_page::save_all()
{
    if (!ask_question(t::save_all_question))
        return false;
    std::vector<std::pair<QString, QString>> rows;
    // Rows without a path are copied too, so that an index in this list is also the grid's row;
    // the cursor is placed by refused_row below on that ground.
    for (int r = 0; r < grid_->rowCount(); ++r)
        rows.emplace_back(grid_->row_path(r), grid_->row_desc(r));
    const full_save_read read = read_rows_for_save(rows);
    // Nothing has been written at this point, so a refusal leaves the stored list untouched.
    if (!read.ok()) {
        show_message(read.refusal);
        grid_->setCurrentCell(read.refused_row, kit::file_grid::path);
        grid_->setFocus();
        return false;
    }
    try {
        store::file_store(*context_.login.shared_connection, personal_files_owner(context_.login)).replace_all(read.entries);
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    // Rows without a path took no number in the save: filled rows 0 and 2 are stored as 0 and 1.
    // Reading again brings the grid's rows back in line with the stored ones.
    reload();
    show_notice_text(t::saved);
    return true;
}

bool personal_files_page::take_folder()
{
    if (folder_box_->text().trimmed().isEmpty())
        return false;
    // The question is asked before the count is tested, so an empty list ends here whatever the
    // answer.
    if (!ask_question(t::take_folder_question(file_list_->count())) || file_list_->count() == 0)
        return false;
    // Uses the folder last listed, not the box's text, because the names in the list belong to
    // that folder and the box may hold something else by now.
    const QString folder = with_trailing_backslash(listed_folder_);
    QStringList paths;
    for (int i = 0; i < file_list_->count(); ++i)
        paths << fix_yeh_in_file_name(folder + file_list_->item(i)->text());
    grid_->add_listed_rows(paths);
    grid_->setCurrentCell(0, kit::file_grid::path);
    return true;
}

bool personal_files_page::copy_description()
{
    if (!ask_question(t::go_on_question))
        return false;
    if (grid_->rowCount() > 0) {
        // The grid reports row -1 when no cell is current; row 0 is then the source.
        const int current = std::max(0, grid_->currentRow());
        // Taken before the loop, which also overwrites the source row with its trimmed text. Rows
        // without a path receive the text as well, and a full save still leaves them out.
        const QString text = grid_->row_desc(current).trimmed();
        for (int r = 0; r < grid_->rowCount(); ++r)
            grid_->set_row_desc(r, text);
    }
    grid_->setCurrentCell(0, kit::file_grid::path);
    return true;
}

// Only fills the box; the listing follows from the box's own signals.
void personal_files_page::choose_folder()
{
    const QString chosen = pick_folder(window());
    if (!chosen.isEmpty())
        folder_box_->setText(fix_yeh_in_path(chosen));
}

void personal_files_page::folder_changed(const QString& text)
{
    QStringList names;
    // Returning before anything is changed keeps listed_folder_ and the visible names a matching
    // pair, which take_folder relies on to build paths.
    if (!folder_file_names(text, names)) {
        show_notice_text(t::folder_failed);
        return;
    }
    // Trimmed the same way as the text it is compared with when editing finishes.
    listed_folder_ = text.trimmed();
    file_list_->clear();
    file_list_->addItems(names);
}

QWidget* make_personal_files_page(const cartable_context& context, QWidget* parent)
{
    return new personal_files_page(context, parent);
}

} // namespace kavon::secretariat
