#pragma once
#include <QString>
#include <functional>

class QImage;
class QPrinter;
class QWidget;

namespace kavon::kit {

// How the printer of a page print is chosen: the print dialog owned by the
// screen, by default; true when a printer was chosen. Headless runs hand in
// their own.
using printer_chooser = std::function<bool(QPrinter& printer, QWidget* owner)>;
void set_printer_chooser(printer_chooser chooser);

inline const QString image_print_question = QStringLiteral("آيا شما مطمئن هستيد ؟ ");
inline const QString image_print_failed = QStringLiteral(" امکان پرينت تصوير وجود ندارد ");

// The print button of the image viewers: nothing without an image; after
// the question, the image is printed as one page on the printer chosen;
// any failure says image_print_failed. True when it was printed.
bool print_shown_image(const QImage& image, QWidget* owner);

} // namespace kavon::kit
