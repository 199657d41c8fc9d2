// The print plugin: the printer and the print dialog, loaded by the program
// with its first print (kit/print/printer_choice.cpp).
#include <QObject>

#include "kit/print/plugin/printer_dialog_qt.h"

namespace kavon::kit {

class print_plugin : public QObject, public printer_dialog_qt {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KAVON_PRINTER_DIALOG_IID)
    Q_INTERFACES(kavon::kit::printer_dialog)
};

} // namespace kavon::kit

#include "print_plugin.moc"
