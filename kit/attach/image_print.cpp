#include "kit/attach/image_print.h"

#include <QImage>
#include <QPrintDialog>
#include <QPrinter>

#include "services/ui/messages.h"
#include "services/reports/image_pages.h"
#include "services/reports/report_export.h"

namespace kavon::kit {

namespace {

printer_chooser& chooser()
{
    static printer_chooser c;
    return c;
}

bool choose(QPrinter& printer, QWidget* owner)
{
    if (chooser())
        return chooser()(printer, owner);
    QPrintDialog dialog(&printer, owner);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

void set_printer_chooser(printer_chooser c)
{
    chooser() = std::move(c);
}

bool print_shown_image(const QImage& image, QWidget* owner)
{
    if (image.isNull() || !ask_question(image_print_question))
        return false;
    QPrinter printer(QPrinter::HighResolution);
    if (!choose(printer, owner))
        return false;
    if (!print_pages(image_pages({image}), printer)) {
        show_notice_text(image_print_failed);
        return false;
    }
    return true;
}

} // namespace kavon::kit
