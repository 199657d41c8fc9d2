#pragma once
#include "sending/fax_send.h"
#include "sending/sending_screen.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kavon::sending {

// The fax sending screen `fax_form`: the settings tab (sender's name, fax
// server, outside-line digits, the document with its chooser and preview)
// over the company's `fax_setup` row, written back when the screen closes;
// the list and the send (fax_send.h); the log over `fax_carbar_control`.
class fax_form : public sending_screen {
    Q_OBJECT
public:
    fax_form(login_state& state, const form_args& args = {}, QWidget* parent = nullptr);

    QLineEdit* sender_box() const { return mdisplay_name; }
    QLineEdit* server_box() const { return mmail_address; }
    QLineEdit* outside_line_box() const { return mssl; }
    QLineEdit* document_box() const { return mfile_attach1; }
    QLabel* image_view() const { return ImgEdit1; }

    // `mfind1`: the document chosen in the open-file dialog; a cancel
    // leaves the box as it was.
    void choose_document();
    // `mview`: the document in the image view, or " اشکالي در نمايش تصوير
    // وجود دارد ".
    bool view_document();
    // The send as it stands on the screen.
    fax_job job() const;
    // The settings row as the boxes stand.
    void store_settings();

    // The spool the send uses (tests point it at a stand-in); by default
    // the installation's.
    void set_spool(const fax_spool& spool) { spool_ = spool; has_spool_ = true; }

protected:
    bool send_rows(const std::vector<recipient>& rows) override;
    void save_settings() override { store_settings(); }

private:
    void load_settings();

    QLineEdit* mdisplay_name = nullptr;
    QLineEdit* mmail_address = nullptr;
    QLineEdit* mssl = nullptr;
    QLineEdit* mfile_attach1 = nullptr;
    QPushButton* mfind1 = nullptr;
    QPushButton* mview = nullptr;
    QLabel* ImgEdit1 = nullptr;
    fax_spool spool_;
    bool has_spool_ = false;
};

} // namespace kavon::sending
