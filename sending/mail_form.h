#pragma once
#include <QWidget>
#include <array>
#include <vector>

#include "kit/opener.h"
#include "sending/mail_message.h"
#include "sending/mail_settings.h"
#include "sending/sending_screen.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;

namespace kavon {
struct login_state;
}
namespace kavon::kit {
class data_grid;
}

namespace kavon::mail {

class mail_log_tab;

// A set of check boxes of which exactly one is ticked: ticking one clears
// the others, clearing the ticked one ticks it again.
class one_ticked : public QObject {
    Q_OBJECT
public:
    one_ticked(std::vector<QCheckBox*> boxes, QObject* parent);
    int ticked() const;
    void tick(int index);

signals:
    void changed(int index);

private:
    std::vector<QCheckBox*> boxes_;
    bool busy_ = false;
};

// The e-mail sending screen `email_form` on the sending screens' base: the
// account and the standard message ("تنظيمات"), the addressing choice above
// the recipient list ("ارسال ايميل"), and the company's mail log
// ("گزارشات").
class email_form : public sending::sending_screen {
    Q_OBJECT
public:
    email_form(login_state& state, const form_args& args, QWidget* parent = nullptr);

    // What the boxes hold, as the send and the saves take it.
    mail_settings settings_values() const;
    void show_settings(const mail_settings& s);
    mail_request request() const;

    // The buttons' work, callable from tests.
    void save_company_settings();
    void save_user_settings();
    void clear_user_settings();
    void pick_attachment(int slot);

    mail_log_tab* mail_log() const { return log_; }
    one_ticked* address_ticks() const { return fields_; }
    one_ticked* format_ticks() const { return formats_; }

protected:
    // The checks after the list's, the question, the send and its notice.
    bool send_rows(const std::vector<sending::recipient>& rows) override;

private:
    void build_settings_page();
    void build_address_choice();
    // The four account checks of the saves; false when one refused.
    bool account_ready();
    void focus_box(const QString& name);
    void apply_address_field(int index);

    QLineEdit* display_name_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLineEdit* user_name_ = nullptr;
    QLineEdit* password_ = nullptr;
    QLineEdit* server_ = nullptr;
    QLineEdit* port_ = nullptr;
    QCheckBox* ssl_ = nullptr;
    QLineEdit* subject_ = nullptr;
    QPlainTextEdit* body_ = nullptr;
    one_ticked* formats_ = nullptr;
    std::array<QLineEdit*, 3> attach_{};
    // The file name remembered for each slot when its file was picked.
    std::array<QString, 3> attach_names_{};
    one_ticked* fields_ = nullptr;
    std::array<QLineEdit*, 3> typed_{};
    mail_log_tab* log_ = nullptr;
};

// The log tab: the out box, the sent or the failed messages of the
// company, refreshed by "محاسبه", purged by "حذف اطلاعات".
class mail_log_tab : public QWidget {
    Q_OBJECT
public:
    explicit mail_log_tab(login_state& state, QWidget* parent = nullptr);

    one_ticked* view_ticks() const { return views_; }
    kit::data_grid* grid() const { return grid_; }
    void refresh();
    void purge();

private:
    login_state& state_;
    one_ticked* views_ = nullptr;
    kit::data_grid* grid_ = nullptr;
    QStandardItemModel* rows_ = nullptr;
};

} // namespace kavon::mail
