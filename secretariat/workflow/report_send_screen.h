#pragma once
#include <QWidget>
#include <memory>

#include "secretariat/workflow/report_send.h"

class QCloseEvent;
class QListWidget;
class QPushButton;

namespace kavon {
struct login_state;
}

namespace kavon::kit {
class declared_fields;
}

namespace kavon::documents {
class referral_lines_grid;
} // namespace kavon::documents

namespace kavon::secretariat {

// The screen on which a previewed report's pages become a new workflow
// request referred at once: today's date, the subject from the subject
// list, the request text, the referral lines (priority, recipient, action;
// the recipients every post the user's units allow), the pages of the
// send's own folder, and the confirm and leave buttons. It lives for one
// send: however it closes, its folder of pages goes with it.
class report_send_screen : public QWidget {
    Q_OBJECT
public:
    // `caption`: the caption of the report sent; `folder`: its pages.
    report_send_screen(login_state& login, const QString& caption, const QString& folder, QWidget* parent = nullptr);
    ~report_send_screen() override;

    // The screen as typed.
    report_send_form form() const;
    // The confirm button: the checks (the first failure shown, the focus
    // on its box), the send, " ارسال شد " and the screen closes.
    // True when the request was sent.
    bool send();

    QWidget* box(const QString& name) const;
    documents::referral_lines_grid* lines() const { return lines_; }
    QListWidget* pages() const { return pages_; }
    QPushButton* ok_button() const { return ok_; }
    QPushButton* leave_button() const { return leave_; }
    const QString& folder() const { return folder_; }
    report_sender& sender() { return sender_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void focus_refusal(const report_send_refusal& r);
    void drop_pages();

    login_state& login_;
    QString caption_;
    QString folder_;
    QStringList page_files_;
    report_sender sender_;
    std::unique_ptr<kit::declared_fields> fields_;
    documents::referral_lines_grid* lines_ = nullptr;
    QListWidget* pages_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* leave_ = nullptr;
};

} // namespace kavon::secretariat
