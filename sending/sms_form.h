#pragma once
#include <memory>

#include "sending/sending_screen.h"
#include "sending/sms_send.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kavon::sms {
class modem;
}

namespace kavon::sending {

// `sms_form` "فرم ارسال اس ام اس": the settings of the company's SMS
// methods, the list with its texts, the send and its log.
//   "تنظيمات": the method ticks `select1`..`select4` (one at a time, each
//   showing its page of `SSTab2`), the pages: the first modem ("Mode",
//   "Protocol", "Parameter", the device's four boxes, `cmdConnect1`
//   "ايجاد ارتباط" / `cmdDisconnect1` "قطع ارتباط"), the second modem
//   (`mport` "شماره پورت" among the serial devices present, `SSCommand1`
//   "ايجاد ارتباط"), the file for an outside program, the web panel "Persian"
//   (`mcarbar1`, `mpassword1` masked); the method list `mselect_sms` and the
//   sample text `msubject`.
//   The send tab adds `SSCommand2` / `SSCommand3` (copy / append the sample
//   text into every row). The settings are written when the screen closes.
class sms_form : public sending_screen {
    Q_OBJECT
public:
    sms_form(login_state& state, const form_args& args = {}, QWidget* parent = nullptr);
    ~sms_form() override;

    // "ايجاد ارتباط" of the first method: true when the device answered.
    bool connect_device();
    void disconnect_device();
    // "ايجاد ارتباط" of the second method.
    bool open_port();
    // The sample text into every row (after the question): copied or
    // appended after a blank.
    bool copy_text_to_rows(bool append);

    // The page of SSTab2 shown, 1 to 4, as `no_sms` stores it.
    int method_page() const;

    sms::modem* device(sms::method m) const;
    // The modems' time-outs (tests shorten them).
    static void set_modem_timeouts(int command_ms, int prompt_ms, int submit_ms);

protected:
    bool send_rows(const std::vector<recipient>& rows) override;
    void save_settings() override;

private:
    void build_settings();
    void build_send_tools();
    void load_settings();
    void tick_method(int page);

    std::unique_ptr<sms::modem> component_;   // the first method's device
    std::unique_ptr<sms::modem> modem_;       // the second method's port

    QButtonGroup* ticks_ = nullptr;
    QCheckBox* select1 = nullptr;
    QCheckBox* select2 = nullptr;
    QCheckBox* select3 = nullptr;
    QCheckBox* select4 = nullptr;
    QTabWidget* SSTab2 = nullptr;
    QComboBox* mMode = nullptr;
    QComboBox* mProtocol = nullptr;
    QLineEdit* mParameter = nullptr;
    QLineEdit* txManufacture1 = nullptr;
    QLineEdit* txModel1 = nullptr;
    QLineEdit* txIMEI1 = nullptr;
    QLineEdit* txNetwork1 = nullptr;
    QPushButton* cmdConnect1 = nullptr;
    QPushButton* cmdDisconnect1 = nullptr;
    QComboBox* mport = nullptr;
    QPushButton* SSCommand1 = nullptr;
    QLineEdit* mcarbar1 = nullptr;
    QLineEdit* mpassword1 = nullptr;
    QComboBox* mselect_sms = nullptr;
    QLineEdit* msubject = nullptr;
    QPushButton* SSCommand2 = nullptr;
    QPushButton* SSCommand3 = nullptr;
};

} // namespace kavon::sending
