#pragma once
#include <QString>

class QImage;
class QWidget;

namespace kavon::kit {

// How a viewer's image is copied out: a Windows bitmap (".bmp"), or a TIFF
// (".tif", the pay slip's).
enum class image_copy_format { bitmap, tiff };

inline const QString image_copy_question = QStringLiteral("آيا شما مطمئن هستيد ؟ ");
inline const QString image_overwrite_question =
    QStringLiteral(" فايلي با اين نام در اين محل وجود دارد . آيا جايگزين گردد ..... ادامه");
inline const QString image_copied = QStringLiteral(" ذخيره بر روي كامپيوتر انجام گرديد به نام ");
inline const QString image_copy_failed = QStringLiteral(" اشکالي در انتخاب محل کپي وجود دارد ");

// The viewers' "كپي تصوير روي كامپيوتر" after its question: the folder
// dialog (the last folder remembered), then copy_image_to. Empty when
// nothing was written.
QString copy_image_out(const QImage& image, QWidget* owner, image_copy_format format);

// Writes `image` into `folder` under `name` (by default a number from 0 to
// 999 and ".bmp" or ".tif"), asking before it replaces a file of that name,
// and says where it went or that it failed (no image, no such folder, a
// write that fails). The path written, or empty.
QString copy_image_to(const QImage& image, const QString& folder, image_copy_format format, const QString& name = {});

} // namespace kavon::kit
