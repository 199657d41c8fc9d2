#pragma once
#include <QWidget>

#include "secretariat/cartable/messages/message_send.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kavon {
struct login_state;
}
namespace kavon::kit {
class line_grid;
}

namespace kavon::secretariat {

// The message form `messager`: a text and at most one file sent to chosen
// users as a workflow document. A child window, modeless; after a send it
// keeps its entries, so a second press sends the same message anew.
class messager_form : public QWidget {
    Q_OBJECT
public:
    explicit messager_form(login_state& state, QWidget* parent = nullptr);

    // The form for the session, or null (and the refusal said) when the user
    // lacks the right.
    static QWidget* open(login_state& state);

    // The send button: true when the message went.
    bool send();
    // "کليه کاربران": every offered user once, replacing the list.
    void fill_all_users();
    // The file button: the chosen file into `mpath`.
    void choose_file();

    QPlainTextEdit* message_box() const { return mmessage_; }
    kit::line_grid* recipient_grid() const { return grid_; }
    QLineEdit* path_box() const { return mpath_; }
    message_input input() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    login_state& state_;
    QLineEdit* mactive_user_name_;
    QPlainTextEdit* mmessage_;
    kit::line_grid* grid_;
    QLineEdit* mpath_;
    bool placed_ = false;
};

} // namespace kavon::secretariat
