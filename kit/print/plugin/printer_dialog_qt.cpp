#include "kit/print/plugin/printer_dialog_qt.h"

#include <QPrintDialog>
#include <QPrinter>

#include "kit/plugins.h"

namespace kavon::kit {

bool printer_dialog_qt::print_on_chosen(QWidget* owner, const printer_chooser& choose,
                                        const std::function<void(QPagedPaintDevice& printer)>& print)
{
    QPrinter printer(QPrinter::HighResolution);
    if (choose) {
        if (!choose(printer, owner))
            return false;
    } else {
        QPrintDialog dialog(&printer, owner);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    print(printer);
    return true;
}

// Linked into a test, this code stands in for the plugin.
KAVON_LINKED_PLUGIN_OBJECT(printer_dialog_qt, set_linked_printer_dialog)

} // namespace kavon::kit
