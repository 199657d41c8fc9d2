#pragma once
#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QFrame;
class QLabel;

namespace kavon {

class login_service;

// The login form: server and fiscal year, then user name, password and
// company. Accepted after a successful login; rejected when the program must
// end (cancel, or the fifth confirm).
class pass_word : public QDialog {
    Q_OBJECT
public:
    pass_word(login_service& service, QWidget* parent = nullptr);

    // Shows a validation message modally (the message form).
    std::function<void(const QString&)> show_message;
    // Shows a short notice (the notice window).
    std::function<void(const QString&)> show_notice;
    // First run: the company form (then the user form) or only the user form.
    std::function<void(bool company_first)> open_first_run;

    bool in_stage_two() const;
    void confirm();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fill_lists();
    void fill_companies();
    void run_stage1();
    void run_stage2();
    void message(const QString& text);

    login_service& service_;
    QFrame* Picture1 = nullptr;
    QFrame* Picture2 = nullptr;
    QComboBox* ServerName = nullptr;
    QComboBox* daftar = nullptr;
    QLineEdit* user_name = nullptr;
    QLineEdit* password = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* list_company = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* anseraf = nullptr;
};

} // namespace kavon
