#pragma once
#include "kit/print/printer_choice.h"

namespace kavon::kit {

// The printer and the print dialog of Qt Print Support, as the print plugin
// hands them out (print_plugin.cpp) or as a test linking this code
// registers them.
class printer_dialog_qt : public printer_dialog {
public:
    bool print_on_chosen(QWidget* owner, const printer_chooser& choose,
                         const std::function<void(QPagedPaintDevice& printer)>& print) override;
};

} // namespace kavon::kit
