#pragma once
#include <QDialog>
#include <QString>

namespace kavon {
struct login_state;
namespace kit {
class book_screen;
class table_combo;
} // namespace kit
} // namespace kavon

namespace kavon::desk {

// The panel in which a person is picked for a caller's number (SSPanel3):
// the person list read afresh each time it opens.
class caller_person_panel : public QDialog {
    Q_OBJECT
public:
    caller_person_panel(login_state& state, QWidget* parent = nullptr);
    kit::table_combo* persons() const { return persons_; }
    // The text typed and the code and name of the person picked last.
    QString typed() const;
    QString picked_code() const { return code_; }
    QString picked_name() const { return name_; }

private:
    kit::table_combo* persons_ = nullptr;
    QString code_;
    QString name_;
};

// The button "ذخيره شماره تلفن بر روي اطلاعات اشخاص" on the caller-ID log:
// the current call's number given to a person picked in the panel, after
// the checks and the question.
void add_current_number(kit::book_screen& screen, login_state& state);

// Once the panel is left: the steps after the pick (refusal, question,
// store); true when a row was added.
bool take_picked_person(login_state& state, const QString& tel, const QString& typed, const QString& code,
                        const QString& name);

} // namespace kavon::desk
