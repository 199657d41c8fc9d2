#pragma once
// Printing on a printer the user chooses. The printers and the print dialog
// are Qt Print Support's, in the print plugin (kit/print/plugin), loaded
// with the first print: the program starts without them. What is printed
// is drawn on the printer as a paged paint device (Qt GUI's), so that the
// drawing code needs no printer of its own.
#include <QString>
#include <QtPlugin>
#include <functional>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace kavon::kit {

// How the printer of a print is chosen: the print dialog owned by the
// screen, by default; true when a printer was chosen. Headless runs hand in
// their own.
using printer_chooser = std::function<bool(QPrinter& printer, QWidget* owner)>;
void set_printer_chooser(printer_chooser chooser);

// What the print plugin does: a printer at high resolution chosen through
// `choose` (the print dialog owned by `owner` where `choose` is empty),
// then `print` on it, the pages the dialog asked for in its page ranges.
// True when a printer was chosen (and `print` ran).
class printer_dialog {
public:
    virtual ~printer_dialog() = default;
    virtual bool print_on_chosen(QWidget* owner, const printer_chooser& choose,
                                 const std::function<void(QPagedPaintDevice& printer)>& print) = 0;
};

// `print` on the printer chosen through the chooser set, or the print
// dialog. False when none was chosen, or when the plugin cannot be loaded
// (the reason in `why`, empty otherwise).
bool print_on_chosen_printer(QWidget* owner, const std::function<void(QPagedPaintDevice& printer)>& print,
                             QString* why = nullptr);

// The dialog linked into this process (a test that links the plugin's
// code), used instead of loading the plugin.
void set_linked_printer_dialog(printer_dialog* dialog);

} // namespace kavon::kit

#define KAVON_PRINTER_DIALOG_IID "kavon.kit.printer_dialog/1"
Q_DECLARE_INTERFACE(kavon::kit::printer_dialog, KAVON_PRINTER_DIALOG_IID)
