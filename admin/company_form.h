#pragma once
#include <memory>

#include "kit/record/record_screen.h"

class QLineEdit;
class QPlainTextEdit;

namespace kavon {
struct login_state;
}

namespace kavon::admin {

// The company register `company`: one company at a time on the entry tab,
// every company on the list tab, the registration data on a tab of its own.
class company_form : public record::record_screen {
    Q_OBJECT
public:
    explicit company_form(login_state& state, kit::screen_access access = {}, QWidget* parent = nullptr);
    ~company_form() override;

    static record::record_screen_declaration declaration();

    // The one-line boxes by their names (tests fill them as a user would).
    QLineEdit* box(const QString& name) const;
    QPlainTextEdit* note() const;
};

} // namespace kavon::admin
