#pragma once
#include <memory>

#include "kit/record/record_screen.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kavon {
struct login_state;
enum class lookup_list;
namespace kit {
class pick_box;
}
}

namespace kavon::centres {

struct centre_kind;

// The centre register `CENTER` and the project register `projeh` on the
// record screen: code, name, class and group picked from their base lists
// (read again each time a list drops down), remarks, the active flag and,
// for centres, the two account pairs; the buttons that open the class and
// group lists and the one that widens the codes to five digits. The code
// box takes exactly the company's code width.
class centre_form : public record::record_screen {
    Q_OBJECT
public:
    centre_form(const centre_kind& kind, login_state& state, kit::screen_access access = {}, QWidget* parent = nullptr);
    ~centre_form() override;

    static record::record_screen_declaration declaration(const centre_kind& kind);

    QLineEdit* box(const QString& name) const;
    QComboBox* class_box() const;
    QComboBox* group_box() const;
    // The widening button: two questions, then every three-digit code of
    // the company becomes five digits and the register closes.
    void widen();

protected:
    void after_show(const kit::field_row& row) override;
    void after_save(const QVariant& key) override;
    void after_delete() override;
    void prepare_new() override;

private:
    const centre_kind& kind_;
    login_state& state_;
    QPushButton* widen_ = nullptr;
    bool list_loaded_ = false;
};

} // namespace kavon::centres
