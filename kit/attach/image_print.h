#pragma once
#include <QString>

// The printer of a page print is chosen as every print's is
// (set_printer_chooser for a headless run).
#include "kit/print/printer_choice.h"

class QImage;
class QWidget;

namespace kavon::kit {

inline const QString image_print_question = QStringLiteral("آيا شما مطمئن هستيد ؟ ");
inline const QString image_print_failed = QStringLiteral(" امکان پرينت تصوير وجود ندارد ");

// The print button of the image viewers: nothing without an image; after
// the question, the image is printed as one page on the printer chosen;
// any failure says image_print_failed. True when it was printed.
bool print_shown_image(const QImage& image, QWidget* owner);

} // namespace kavon::kit
