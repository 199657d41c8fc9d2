#pragma once
#include <QString>

class QAbstractFileIconProvider;
class QDateTime;
class QFileInfo;
class QFileDialog;

class QWidget;

namespace kavon {

// The two folders the file dialogs remember for the whole run: where the
// folder dialog was last left, and the folder (with a trailing '/') of the
// file last chosen as an attachment.
struct remembered_folders {
    QString last_browse_folder;
    QString last_attach_folder;
};
remembered_folders& file_memory();

// What the file dialogs' list shows in its size, type and date columns.
QString file_size_text(qint64 bytes);
QString file_type_text(const QFileInfo& info);
QString file_time_text(const QDateTime& stamp);

// The icons and types of listed files told from their names alone: no
// file is opened to tell its kind. For every list of files of this
// computer (a QFileSystemModel); shared, never deleted.
QAbstractFileIconProvider* named_icons();

// A dialog of Qt's own (not the desktop's) as the program shows it: the
// engine's files (data_root::engine_file) neither listed nor opened, icons
// and types from names alone, its paths left to right, its size, type and
// date columns in Persian. Every file dialog of the program is readied by
// it right after it is made, before anything is listed.
void make_persian(QFileDialog& dialog);

// The open (`open` true) or save dialog. `filter` is a list built with
// add_file_filter; `file_name` gives the start folder and the proposed name.
// Returns the chosen full path, or an empty text when the user cancels or
// names an engine's file (refused with a notice).
QString file_dialog(QWidget* owner, bool open = true, const QString& title = {},
                    const QString& file_name = {}, const QString& filter = {},
                    int filter_index = 1, const QString& default_extension = {});

// The folder dialog opening at `start_folder`; the chosen folder's path, or
// an empty text when the user cancels.
QString browse_for_folder(QWidget* owner, const QString& start_folder, const QString& title);

// The way every attachment screen asks for a file: opens at the last
// attachment folder and remembers the folder of the choice. Empty on cancel.
QString pick_attachment_file(QWidget* owner);
// The way export, import and backup screens ask for a folder: opens at the
// last folder and remembers a choice. Empty on cancel.
QString pick_folder(QWidget* owner);

} // namespace kavon
