#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

namespace kavon {

// What opening an attached file came to.
enum class open_result { opened, refused_program, failed };

// True when a file is a program or a script: by its suffix (exe, sh, bat,
// js, desktop ...) or by its first bytes (an ELF or DOS header, "#!").
bool is_program_file(const QString& name, const QByteArray& head);

// Opens a stored file for the user: its bytes are written, not executable,
// into a private folder (owner-only) under the system's temporary folder,
// named by the stored name made safe, and handed to the desktop's default
// application. A program or a script is never written out nor started:
// `refused_program`. `failed` when the copy cannot be written or no
// application takes it; the private folder is then removed with what it
// holds. The folder of an opened copy is `folder_out` afterwards.
open_result safe_open(const QString& name, const QByteArray& bytes, QString* folder_out = nullptr);

// Shows a folder of this computer in the desktop's file manager (its URL
// handed to the desktop; nothing in it is opened or run). False when the
// folder does not exist or nothing took it.
bool open_folder(const QString& folder);

// The desktop hand-over, replaceable in tests: gets the path of the copy,
// answers whether an application took it.
using desktop_open_hook = std::function<bool(const QString& path)>;
void set_desktop_open_hook(desktop_open_hook hook);

} // namespace kavon

namespace kavon {

// Where a copy of an attached file goes in a chosen folder: the folder and
// the stored file's own name (the last part of its recorded path, made a
// safe name); `fallback` when the record has no usable name.
QString copy_target(const QString& folder, const QString& stored_path, const QString& fallback);

} // namespace kavon
