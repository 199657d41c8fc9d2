#pragma once
#include <QWidget>
#include <functional>

#include "kit/settings/settings_page.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace kavon {
struct login_state;
}

namespace kavon::admin {

// `information`: where the user works, the first day of the year, the zoom,
// the grid layouts, the help database, the year database's update and,
// behind the service code, the maintenance commands.
// The screen is a settings page over the installation's settings row.
class system_info_form : public kit::settings_page {
    Q_OBJECT
public:
    explicit system_info_form(login_state& state, QWidget* parent = nullptr);
    using kit::settings_page::button;

    // The commands as their buttons and boxes run them.
    void store_first_day();
    void show_code_box();
    // Leaving the code box: a right code begins the service mode; the box
    // is hidden again either way.
    void try_service_code();
    void run_statement();
    void delete_layouts();
    void convert_letters(bool to_persian);
    void remove_tabs();
    void build_rowguid();
    void delete_rowguid();
    void move_sales();
    void test_keyboard();
    void create_views();
    void install_help();
    void open_remote_support();
    void update_year();

    bool in_service_mode() const { return service_mode_; }
    QComboBox* week_box() const { return mweek; }
    QComboBox* zoom_box() const { return mzarib_resize; }
    QLineEdit* code_box() const { return mpassword; }
    QPlainTextEdit* statement_box() const { return text_sql; }
    QLineEdit* keyboard_box() const { return farsi_saz; }
    QTabWidget* tabs() const { return SSTab1; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* button(const QString& name, const QString& caption, void (system_info_form::*run)());
    bool confirmed(const QString& question);
    // A maintenance command of the service mode: the question, then the
    // work under the busy cursor; its notice, or the error report.
    // Runs one step of the support staff's maintenance after its question,
    // beside the window on a connection of its own to the current year.
    void run_service_step(const QString& question, const std::function<QString(connection&)>& work);

    login_state& state_;
    bool service_mode_ = false;
    QTabWidget* SSTab1 = nullptr;
    QComboBox* mweek = nullptr;
    QComboBox* mzarib_resize = nullptr;
    QLineEdit* mpassword = nullptr;
    QPlainTextEdit* text_sql = nullptr;
    QLineEdit* farsi_saz = nullptr;
    QList<QWidget*> service_controls_;
};

} // namespace kavon::admin
