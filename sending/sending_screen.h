#pragma once
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "kit/opener.h"
#include "sending/recipient_grid.h"
#include "sending/recipient_list.h"
#include "sending/sending_log_tab.h"

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kavon {
struct login_state;
}
namespace kavon::store {
struct login;
}

namespace kavon::sending {

// The base of the three sending screens (`sms_form`, `email_form`,
// `fax_form`). It builds what they share and leaves the rest to the screen:
//   tab 0 "تنظيمات"   settings_tab(): empty, the screen lays its settings out;
//   tab 1 (send_tab)  the note, the list (recipient_grid `SSDBGrid1`), the
//                     loaded file's path `mfile_file`, the buttons `find`
//                     "انتخاب فايل", `update` "ذخيره بصورت XML" and `m_calc`
//                     (the kind's send caption); send_tools() takes the
//                     screen's own buttons and boxes above the list;
//   tab 2 "گزارشات"   add_log_tab() puts the log tab there (SMS and fax over
//                     their log table; e-mail its own columns or table).
// The screen opens with the handed-over recipients (recipients_arg). The send
// button checks the list (the kind's empty-list text), the right, and then
// calls send_rows(). Closing the screen calls save_settings().
class sending_screen : public QWidget {
    Q_OBJECT
public:
    sending_screen(const sending_kind_decl& kind, login_state& state, const form_args& args,
                   QWidget* parent = nullptr);
    ~sending_screen() override;

    const sending_kind_decl& kind() const { return kind_; }
    login_state& state() const { return state_; }
    QTabWidget* tabs() const { return SSTab1; }
    QWidget* settings_tab() const { return settings_tab_; }
    QWidget* send_tab() const { return send_tab_; }
    QBoxLayout* send_tools() const { return send_tools_; }
    recipient_grid* grid() const { return SSDBGrid1; }
    QLineEdit* file_box() const { return mfile_file; }
    QPushButton* load_button() const { return find; }
    QPushButton* save_list_button() const { return update; }
    QPushButton* send_button() const { return m_calc; }
    sending_log_tab* log_tab() const { return log_tab_; }

    // "گزارشات": the log tab over `table` with its columns.
    sending_log_tab* add_log_tab(const QString& table, std::vector<log_column> columns);

    // "انتخاب فايل": asks for a list file and appends its rows (path empty:
    // the chooser is asked). A failure shows " اشکالي در انتخاب فايل وجود
    // دارد " and changes nothing.
    bool load_list(QString path = {});
    // "ذخيره بصورت XML": the list into file_transfer_folder under the kind's
    // name, after its checks and question. The path written, or empty.
    QString save_list();
    // The send button: the list's check, the right, then send_rows().
    bool send();

    // The session holds the kind's right; else " امکان دسترسي نداريد " is
    // shown.
    bool check_right() const;

    // Where "انتخاب فايل" asks for a file (tests answer it); the default is
    // the open-file dialog over XML files in file_transfer_folder.
    using file_chooser = std::function<QString(QWidget* owner)>;
    static void set_list_file_chooser(file_chooser chooser);

signals:
    void list_position_changed(int row, int count);

protected:
    // The send itself, once the list is known not to be empty and the right
    // is held; true when sent.
    virtual bool send_rows(const std::vector<recipient>& rows) = 0;
    // Runs `send` beside the window on a connection of its own, with the
    // progress window as for long work, for a send handed on as one job (an
    // e-mail to its whole list, a fax to every number): it cannot be
    // stopped once it began: true when a stop was asked meanwhile, which
    // the screen answers after its send's notice with tell_unstoppable().
    // What `send` throws is thrown here.
    bool send_as_one_job(const std::function<void(const store::login& on)>& send);
    static void tell_unstoppable();
    // Stores the screen's settings when it closes (errors reported there).
    virtual void save_settings() {}
    void closeEvent(QCloseEvent* event) override;

private:
    const sending_kind_decl& kind_;
    login_state& state_;
    QTabWidget* SSTab1 = nullptr;
    QWidget* settings_tab_ = nullptr;
    QWidget* send_tab_ = nullptr;
    QBoxLayout* send_tools_ = nullptr;
    recipient_grid* SSDBGrid1 = nullptr;
    QLineEdit* mfile_file = nullptr;
    QPushButton* find = nullptr;
    QPushButton* update = nullptr;
    QPushButton* m_calc = nullptr;
    sending_log_tab* log_tab_ = nullptr;
    bool settings_saved_ = false;
};

// Registers a sending screen: made on the current login with the opener's
// arguments, as a child window of the main window. Without the kind's right (and not opened by
// the toolbar) it says " امکان دسترسي نداريد " and does not open.
void add_sending_screen(const sending_kind_decl& kind,
                        std::function<sending_screen*(login_state& state, const form_args& args)> make);

} // namespace kavon::sending
