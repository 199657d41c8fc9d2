/*
 * Writes a shown image to disk as a bitmap or a TIFF. copy_image_out only picks the folder;
 * copy_image_to does the naming, checks, question and notices for both ways in, and write_image
 * encodes.
 */
#include "kit/attach/image_copy.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>

#include "database/whole_file.h"
#include "services/files/file_dialogs.h"
#include "services/reports/tiff_file.h"
#include "services/ui/messages.h"
#include "services/data/text_helpers.h"

namespace kavon::kit {

namespace {

bool write_image(const QImage& image, const QString& path, image_copy_format format)
{
    if (format == image_copy_format::tiff)
        return write_tiff_image(image, path);
    // The image as it is shown, in a bitmap of its own depth.
    QByteArray bitmap;
    // Encoded in memory first: when the encoding fails, the && stops before the target file is
    // touched.
    QBuffer buffer(&bitmap);
    return buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "BMP") && write_whole_file(path, bitmap);
}

} // namespace

QString copy_image_out(const QImage& image, QWidget* owner, image_copy_format format)
{
    const QString folder = pick_folder(owner);
    if (folder.isEmpty())
        return {};
    return copy_image_to(image, folder, format);
}

QString copy_image_to(const QImage& image, const QString& folder, image_copy_format format, const QString& name)
{
    const QString extension = format == image_copy_format::tiff ? QStringLiteral(".tif") : QStringLiteral(".bmp");
    // The bound is exclusive: 0 to 999, so 37 gives "37.bmp". A given name is used as it stands,
    // no extension added.
    const QString file_name = name.isEmpty() ? QString::number(QRandomGenerator::global()->bounded(1000)) + extension : name;
    const QString target = QDir(folder.trimmed()).filePath(file_name);
    if (image.isNull() || !QFileInfo(folder.trimmed()).isDir()) {
        show_notice_text(image_copy_failed);
        return {};
    }
    // A drawn number can meet an earlier copy's name too. Declining returns empty without a
    // notice.
    if (QFileInfo::exists(target) && !ask_question(image_overwrite_question))
        return {};
    if (!write_image(image, target, format)) {
        show_notice_text(image_copy_failed);
        return {};
    }
    show_notice_text(image_copied + path_in_text(target));
    return target;
}

} // namespace kavon::kit
