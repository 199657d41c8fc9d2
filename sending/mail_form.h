#pragma once
#include <QWidget>
#include <array>
#include <vector>

#include "sending/mail_message.h"
#include "sending/mail_settings.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTabWidget;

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

// The e-mail sending screen `email_form`: the account and the standard
// message ("تنظيمات"), the addressing choice with the recipient list and the
// send ("ارسال ايميل"), and the company's mail log ("گزارشات").
class email_form : public QWidget {
    Q_OBJECT
public:
    explicit email_form(login_state& state, QWidget* parent = nullptr);

    static QString form_name() { return QStringLiteral("email_form"); }

    // The recipients the screen opens with (a person card's or a grid's
    // hand-over), appended to the list.
    void add_recipients(const std::vector<mailbox>& rows);
    std::vector<mailbox> recipients() const;

    // What the boxes hold, as the send and the saves take it.
    mail_settings settings_values() const;
    void show_settings(const mail_settings& s);
    mail_request request() const;

    // The buttons' work, callable from tests.
    void send();
    void save_company_settings();
    void save_user_settings();
    void clear_user_settings();
    void pick_attachment(int slot);

    QTabWidget* tabs() const { return tabs_; }
    mail_log_tab* log_tab() const { return log_; }
    one_ticked* address_ticks() const { return fields_; }
    one_ticked* format_ticks() const { return formats_; }

private:
    QWidget* build_settings_page();
    QWidget* build_send_page();
    // The four account checks of the saves; false when one refused.
    bool account_ready();
    void focus_box(const QString& name);
    void apply_address_field(int index);

    login_state& state_;
    QTabWidget* tabs_ = nullptr;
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
    kit::data_grid* list_grid_ = nullptr;
    QStandardItemModel* list_ = nullptr;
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

// Adds `email_form` to the opener. The recipients handed over arrive as
// `recipients`, a list of maps with `e_mail` and `name`: each distinct pair
// with an address becomes a row, in the order of the names.
void register_email_form();

} // namespace kavon::mail
