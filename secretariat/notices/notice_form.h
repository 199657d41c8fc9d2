#pragma once
#include <QWidget>
#include <vector>

#include "secretariat/notices/letter_notices.h"

class QLabel;
class QPushButton;
class QStandardItemModel;

namespace kavon {
struct login_state;
}

namespace kavon::kit {
class data_grid;
}

namespace kavon::secretariat::notices {

// The notice dialog of one letter screen (`kavon_message_arja`,
// `kavon_message_copy`, `kavon_message_arja_copy`): the users who answer
// for the places of the letter's lines as the screen held them, and `ok`
// sending each one with a computer name the notice of his row's kind.
class notice_form : public QWidget {
    Q_OBJECT
public:
    notice_form(login_state& state, const notice_dialog& dialog, const std::vector<place_line>& referral_lines,
                const std::vector<place_line>& copy_lines, QWidget* parent = nullptr);

    const notice_dialog& dialog() const { return dialog_; }
    kit::data_grid* grid() const { return grid_; }
    QPushButton* ok_button() const { return ok_; }
    QPushButton* cancel_button() const { return anseraf_; }

    // The rows the list holds now.
    std::vector<recipient> listed() const;
    // `ok`: sends the listed rows and says so (or that no one had a computer
    // name); the number sent, -1 when sending failed.
    int send();

private:
    login_state& state_;
    const notice_dialog& dialog_;
    QStandardItemModel* rows_ = nullptr;
    kit::data_grid* grid_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* anseraf_ = nullptr;
};

} // namespace kavon::secretariat::notices
