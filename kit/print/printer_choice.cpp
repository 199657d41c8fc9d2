#include "kit/print/printer_choice.h"

#include "kit/plugins.h"

namespace kavon::kit {

namespace {

printer_chooser& chooser()
{
    static printer_chooser c;
    return c;
}

} // namespace

void set_printer_chooser(printer_chooser c) { chooser() = std::move(c); }

void set_linked_printer_dialog(printer_dialog* dialog) { linked_plugin_object<printer_dialog>() = dialog; }

bool print_on_chosen_printer(QWidget* owner, const std::function<void(QPagedPaintDevice& printer)>& print,
                             QString* why)
{
    if (why)
        why->clear();
    printer_dialog* dialog = plugin_interface<printer_dialog>(QStringLiteral("print"), why);
    if (!dialog)
        return false;
    return dialog->print_on_chosen(owner, chooser(), print);
}

} // namespace kavon::kit
