/*
 * Lists the files of one folder and hands them to a file grid as rows. The folder dialog and
 * typing in the box both end in set_folder, which rebuilds the list. import_folder then joins the
 * box's folder with the listed names, so box and list must stand for the same folder. The grid is
 * borrowed, not owned, and is used without a null check.
 */
#include "kit/attach/folder_import.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "kit/attach/file_grid.h"
#include "services/files/file_dialogs.h"
#include "services/files/path_utils.h"
#include "services/ui/messages.h"

namespace kavon::kit {

const QString folder_import::folder_failed = QStringLiteral(" اشکالي در انتخاب وجود دارد ");

folder_import::folder_import(file_grid* grid, std::function<QString(int)> question, bool after_every_row, QWidget* parent)
    : QWidget(parent), grid_(grid), question_(std::move(question)), after_every_row_(after_every_row)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    folder_ = new QLineEdit(this);
    folder_->setObjectName(QStringLiteral("FolderBrowser1"));
    folder_->setLayoutDirection(Qt::LeftToRight);
    // Comes on Enter or when the box loses focus, not on setText, so set_folder can write the box
    // without calling itself again.
    connect(folder_, &QLineEdit::editingFinished, this, [this] { set_folder(folder_->text()); });
    row->addWidget(new QLabel(QStringLiteral("فولدر"), this));
    row->addWidget(folder_, 1);
    const auto button = [this, row](const char* name, const QString& caption, std::function<void()> action) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // Keeps Enter typed in the box from pressing this button inside a dialog.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, std::move(action));
        row->addWidget(b);
    };
    button("mfind_folder", QStringLiteral("انتخاب"), [this] { choose_folder(); });
    button("copy2", QStringLiteral("انتقال فايلهاي داخل فولدر به محتواي ضمائم "), [this] { import_folder(); });
    column->addLayout(row);
    listed_ = new QListWidget(this);
    listed_->setObjectName(QStringLiteral("File1"));
    listed_->setLayoutDirection(Qt::LeftToRight);
    listed_->setMaximumHeight(90);
    column->addWidget(listed_);
}

void folder_import::choose_folder()
{
    const QString chosen = browse_for_folder(window(), file_memory().last_browse_folder, QStringLiteral("لطفا محل را مشخص نماييد"));
    if (chosen.trimmed().isEmpty())
        return;
    // The normalised path is remembered and shown, not the chosen one, as the name on disk may
    // have changed.
    const QString folder = fix_yeh_in_path(chosen.trimmed());
    file_memory().last_browse_folder = folder;
    folder_->setText(folder);
    set_folder(folder);
}

void folder_import::set_folder(const QString& folder)
{
    if (folder_->text() != folder)
        folder_->setText(folder);
    // Emptied before the checks, so a blank or unreadable folder leaves no names of the previous
    // one to import.
    listed_->clear();
    const QString where = folder.trimmed();
    if (where.isEmpty())
        return;
    const QDir dir(where);
    if (!dir.exists() || !dir.isReadable()) {
        show_notice_text(failed_notice_);
        return;
    }
    // Bare names in name order, without subfolders or hidden files; import_folder puts the folder
    // in front again.
    listed_->addItems(without_engine_files(where, dir.entryList(QDir::Files, QDir::Name)));
}

bool folder_import::import_folder()
{
    const QString where = folder_->text().trimmed();
    if (where.isEmpty())
        return false;
    const int count = listed_->count();
    // The question is asked for an empty list too, with 0; a yes then still adds nothing.
    if (!ask_question(question_(count)) || count == 0)
        return false;
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths << fix_yeh_in_file_name(QDir(where).filePath(listed_->item(i)->text()));
    grid_->add_listed_rows(paths, after_every_row_);
    return true;
}

} // namespace kavon::kit
