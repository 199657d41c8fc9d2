#include "kit/attach/image_print.h"

#include <QImage>
#include <QPagedPaintDevice>

#include "services/ui/messages.h"
#include "services/reports/image_pages.h"
#include "services/reports/report_export.h"

namespace kavon::kit {

bool print_shown_image(const QImage& image, QWidget* owner)
{
    if (image.isNull() || !ask_question(image_print_question))
        return false;
    bool printed = false;
    QString why;
    const bool chosen = print_on_chosen_printer(
        owner, [&](QPagedPaintDevice& printer) { printed = print_pages(image_pages({image}), printer); }, &why);
    // No printer to print on (the print plugin not loaded) is a failure too.
    if (!chosen && why.isEmpty())
        return false;
    if (!printed) {
        show_notice_text(image_print_failed);
        return false;
    }
    return true;
}

} // namespace kavon::kit
