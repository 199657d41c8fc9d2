#pragma once
#include "kit/settings/settings_page.h"

class QCheckBox;
class QLineEdit;

namespace kavon {
struct login_state;
}

namespace kavon::parties {

// The party settings screen `file_setup`: the code width of the company's
// persons (kept once the company has a person) and whether inactive persons
// leave the shared pick list; the buttons of the code change, the import
// and the export. The company's row is made when the screen first opens.
// "ok" stores both settings; nothing is stored for a width that is no code
// width (1 to 10 characters).
class party_settings_form : public kit::settings_page {
    Q_OBJECT
public:
    explicit party_settings_form(login_state& state, QWidget* parent = nullptr);

    QLineEdit* width_box() const;
    QCheckBox* active_box() const;
    int loaded_width() const;
    // The width rule run on leaving the width box.
    void apply_width_rule();

    static const QString width_refused;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace kavon::parties
