/*
 * Keeps note images as numbered .bmp files in a folder. Saving picks an unused number, writes the
 * new image and only then removes the note it replaces, so a failed save leaves the old file in
 * place.
 */
#include "app/dialogs/note_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QBuffer>

#include "database/whole_file.h"
#include "services/data_root.h"

namespace kavon {

QString note_folder()
{
    return data_root::file(QStringLiteral("automation"));
}

// Only an existing regular file counts as present; a blank path, a folder or a missing file does
// not.
bool note_is_absent(const QString& note_file_path)
{
    const QString path = note_file_path.trimmed();
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
        return true;
    return !QFileInfo(path).isFile();
}

QString free_note_file(const QString& folder)
{
    const QDir dir(folder);
    const int start = int(QRandomGenerator::global()->bounded(1000));
    for (int i = 0; i < 1000; ++i) {
        // Wraps round so that each number is tried once: a start of 998 tries 998, 999, 0, 1 and
        // so on.
        const QString candidate = dir.filePath(QString::number((start + i) % 1000) + QStringLiteral(".bmp"));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
    // All thousand names wait to be stored: go on past them.
    for (int n = 1000;; ++n) {
        const QString candidate = dir.filePath(QString::number(n) + QStringLiteral(".bmp"));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

std::optional<QString> save_note_image(const QImage& image, const QString& old_note_path, const QString& folder,
                                       QString* error)
{
    QDir().mkpath(folder);
    const QString path = free_note_file(folder);
    QByteArray bitmap;
    QBuffer buffer(&bitmap);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "BMP") || !write_whole_file(path, bitmap, error))
        return std::nullopt;

    // The new note is safely on disk; the old one may go now.
    if (!note_is_absent(old_note_path)) {
        const QString old_path = QFileInfo(old_note_path.trimmed()).absoluteFilePath();
        // Both paths are made absolute, so a relative and a full spelling of one file compare
        // equal and the new image is not deleted.
        if (old_path != QFileInfo(path).absoluteFilePath())
            QFile::remove(old_path);
    }
    return path;
}

} // namespace kavon
