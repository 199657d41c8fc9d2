#include "services/files/file_dialogs.h"

#include <QAbstractFileIconProvider>
#include <QDir>
#include <QCalendar>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTreeView>
#include <QStringList>

#include "services/data_root.h"
#include "services/files/path_utils.h"
#include "services/ui/look.h"
#include "services/ui/messages.h"

namespace kavon {

remembered_folders& file_memory()
{
    static remembered_folders memory;
    return memory;
}

namespace {

// "description NUL pattern NUL ..." as Qt's "description (patterns)" list.
// A "*.*" pattern means every file, dot or no dot.
QStringList qt_name_filters(const QString& filter)
{
    QStringList result;
    const QStringList parts = filter.split(QChar(0));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        }
        if (description.isEmpty() && patterns.isEmpty())
            continue;
        result << QStringLiteral("%1 (%2)").arg(description, patterns.join(QLatin1Char(' ')));
    }
    return result;
}

QString start_folder_for(const QString& file_name)
{
    QString folder = folder_part(file_name);
    if (folder.isEmpty())
        folder = data_root::path();
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::currentPath();
    return folder;
}

// The icon and the type of a listed file from its name alone. Qt's own
// provider asks the desktop or reads the file's first bytes to tell its
// kind; opening a year's file and closing it again would drop the engine's
// locks on it. Called from the file model's threads: it keeps no state.
class named_file_icons : public QAbstractFileIconProvider {
public:
    QIcon icon(const QFileInfo& info) const override
    {
        return QAbstractFileIconProvider::icon(info.isRoot() ? Drive : info.isDir() ? Folder : File);
    }
    QString type(const QFileInfo& info) const override { return file_type_text(info); }
};

// The file list as the dialogs show it: the engine's files left out, and
// the size, type and date columns in Persian (sizes in bytes, kilobytes
// and megabytes, the type named by the file's suffix, the date of the last
// change as a Persian date with its time). The order stays the file
// model's own (folders first), as without a proxy.
class shown_files : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || index.column() < 1 || index.column() > 3)
            return QSortFilterProxyModel::data(index, role);
        const QFileInfo info = files->fileInfo(mapToSource(index));
        switch (index.column()) {
        case 1:
            return info.isDir() ? QString() : file_size_text(info.size());
        case 2:
            return file_type_text(info);
        default:
            return file_time_text(info.lastModified());
        }
    }

    void sort(int column, Qt::SortOrder order) override
    {
        if (sourceModel())
            sourceModel()->sort(column, order);
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        return !files || !data_root::engine_file(files->filePath(files->index(row, 0, parent)));
    }
};

// A choice the dialog let through although its list hides it (a name
// typed in its box): refused with a notice.
bool refused_choice(const QString& chosen)
{
    if (!data_root::engine_file(chosen))
        return false;
    show_notice(engine_file_refused);
    return true;
}

} // namespace

QAbstractFileIconProvider* named_icons()
{
    static named_file_icons icons;
    return &icons;
}

void make_persian(QFileDialog& dialog)
{
    // Before anything is listed (the file model names its files' icons
    // from the event loop): Qt's own dialog, never the desktop's, which
    // reads the files it lists in this process.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setIconProvider(named_icons());
    dialog.setProxyModel(new shown_files(&dialog));
    for (const char* name : {"lookInCombo", "fileNameEdit"})
        if (auto* box = dialog.findChild<QWidget*>(QLatin1String(name)))
            show_as_path(box);
    // The size, type and date columns as wide as what they show.
    if (auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView")))
        for (int column = 1; column <= 3; ++column)
            list->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

QString file_size_text(qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 بايت").arg(bytes);
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 كيلوبايت").arg(QString::number(bytes / 1024.0, 'f', 1));
    if (bytes < 1024LL * 1024 * 1024)
        return QStringLiteral("%1 مگابايت").arg(QString::number(bytes / (1024.0 * 1024), 'f', 1));
    return QStringLiteral("%1 گيگابايت").arg(QString::number(bytes / (1024.0 * 1024 * 1024), 'f', 1));
}

QString file_type_text(const QFileInfo& info)
{
    if (info.isDir())
        return QStringLiteral("پوشه");
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? QStringLiteral("پرونده") : QStringLiteral("پرونده ") + suffix;
}

QString file_time_text(const QDateTime& stamp)
{
    if (!stamp.isValid())
        return {};
    const QDateTime local = stamp.toLocalTime();
    return local.date().toString(QStringLiteral("yyyy/MM/dd"), QCalendar(QCalendar::System::Jalali)) + u' ' +
           local.time().toString(QStringLiteral("HH:mm"));
}

QString file_dialog(QWidget* owner, bool open, const QString& title, const QString& file_name,
                    const QString& filter, int filter_index, const QString& default_extension)
{
    QFileDialog dialog(owner, title, start_folder_for(file_name));
    make_persian(dialog);
    dialog.setLayoutDirection(Qt::RightToLeft);
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    const QStringList filters = qt_name_filters(filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const int index = qBound(1, filter_index, int(filters.size())) - 1;
        dialog.selectNameFilter(filters.at(index));
    }
    QString suffix = default_extension;
    if (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    if (!suffix.isEmpty())
        dialog.setDefaultSuffix(suffix);
    const QString proposed = file_name_part(file_name);
    if (!proposed.isEmpty())
        dialog.selectFile(proposed);

    // A cancelled dialog chose nothing: callers act only on a non-empty
    // result, so handing back the name they passed in would make them act on
    // a file (or a folder) the user never chose.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || refused_choice(cut_at_nul(chosen.first())))
        return {};
    return cut_at_nul(chosen.first());
}

QString browse_for_folder(QWidget* owner, const QString& start_folder, const QString& title)
{
    QFileDialog dialog(owner, title, start_folder);
    make_persian(dialog);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setLayoutDirection(Qt::RightToLeft);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || !QFileInfo(chosen.first()).isDir())
        return {};
    return QDir::cleanPath(chosen.first());
}

QString pick_attachment_file(QWidget* owner)
{
    const QString chosen = file_dialog(owner, true, QStringLiteral("لطفا يک فايل انتخاب کنيد"),
                                       file_memory().last_attach_folder,
                                       add_file_filter({}, QStringLiteral("همه فايلها (*.*)"), QStringLiteral("*.*")),
                                       1, QStringLiteral(".txt"));
    if (!chosen.isEmpty())
        file_memory().last_attach_folder = folder_part(chosen);
    return chosen;
}

QString pick_folder(QWidget* owner)
{
    const QString chosen = browse_for_folder(owner, file_memory().last_browse_folder,
                                             QStringLiteral("لطفا محل را مشخص نماييد"));
    if (!chosen.isEmpty())
        file_memory().last_browse_folder = chosen;
    return chosen;
}

} // namespace kavon
