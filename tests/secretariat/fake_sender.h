#pragma once
#include <QWidget>

#include "secretariat/workflow/sender_print.h"

namespace kavon::test {

// A sender screen as its print sees it: the values it hands over.
class fake_sender : public QWidget, public secretariat::sender_printable {
public:
    secretariat::sender_print_values values;
    secretariat::sender_print_values print_values() const override { return values; }
};

} // namespace kavon::test
