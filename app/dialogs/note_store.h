#pragma once
#include <QString>
#include <optional>

class QImage;

namespace kavon {

// The folder where note and signature bitmaps wait on their way to the
// database: "automation" in the data root.
QString note_folder();

// A note path names no note when it is blank, names a folder (ends in a
// separator) or names no existing file.
bool note_is_absent(const QString& note_file_path);

// A file name "<n>.bmp" (n from 0 to 999, drawn at random) not in use in
// `folder`, so two notes waiting to be stored never share a file.
QString free_note_file(const QString& folder);

// Writes the drawing as a new bitmap in `folder` and only then deletes the
// old note: a save that fails leaves the old note where it was. Returns the
// new path, or nullopt (with the system's reason in `error`) when the bitmap
// could not be written.
std::optional<QString> save_note_image(const QImage& image, const QString& old_note_path,
                                       const QString& folder, QString* error = nullptr);

} // namespace kavon
