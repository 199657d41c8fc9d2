#pragma once
#include <QWidget>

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
class party_settings_form : public QWidget {
    Q_OBJECT
public:
    explicit party_settings_form(login_state& state, QWidget* parent = nullptr);

    QLineEdit* width_box() const { return width_; }
    QCheckBox* active_box() const { return active_; }
    int loaded_width() const { return loaded_width_; }
    // The width rule run on leaving the width box.
    void apply_width_rule();
    // "ok": stores both settings; false (nothing stored) for a width that
    // is no code width (1 to 10 characters).
    bool save();

    static const QString width_refused;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    login_state& state_;
    QLineEdit* width_ = nullptr;
    QCheckBox* active_ = nullptr;
    int loaded_width_ = 5;
};

} // namespace kavon::parties
