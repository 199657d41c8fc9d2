#pragma once
#include <memory>
#include <optional>

#include "admin/admin_common.h"
#include "admin/company_register.h"
#include "kit/record/record_screen.h"

class QLineEdit;
class QPlainTextEdit;

namespace kavon {
struct login_state;
}

namespace kavon::admin {

// The company register `company`: one company at a time on the entry tab,
// every company on the list tab, the registration data on a tab of its own.
class company_form : public record::record_screen {
    Q_OBJECT
public:
    explicit company_form(login_state& state, admin_access access = {}, QWidget* parent = nullptr);
    ~company_form() override;

    static record::record_screen_declaration declaration();

    // The boxes by their names (tests fill them as a user would).
    QLineEdit* box(const QString& name) const;
    QPlainTextEdit* note() const { return mattach; }

protected:
    record::record_source& source() override;
    bool show_record(const QVariant& key) override;
    void clear_fields() override;
    void set_fields_enabled(bool on) override;
    void prepare_new() override;
    std::optional<QVariant> save_record() override;
    bool may_delete(const QVariant& key) override;
    bool delete_record(const QVariant& key) override;
    std::vector<record::list_row> list_rows() override;
    record::record_rights rights_now() override;

private:
    companies::company_record from_boxes() const;
    void to_boxes(const companies::company_record& c);
    QList<QLineEdit*> all_boxes() const;

    login_state& state_;
    admin_access access_;
    std::unique_ptr<record::record_source> source_;
    std::optional<companies::company_record> loaded_;   // as read: the stored name is `OLD_NAME`
    QString old_name_;

    QLineEdit* mserial = nullptr;
    QLineEdit* Mname = nullptr;
    QPlainTextEdit* mattach = nullptr;
    QLineEdit* mdescription1 = nullptr;
    QLineEdit* mdescription2 = nullptr;
    QLineEdit* mdescription3 = nullptr;
    QLineEdit* marm = nullptr;
    QLineEdit* MECONOMY = nullptr;
    QLineEdit* MACTIVITY = nullptr;
    QPlainTextEdit* MADDRESS = nullptr;
    QLineEdit* MSABAT = nullptr;
    QLineEdit* MTEL = nullptr;
    QLineEdit* mfax = nullptr;
    QLineEdit* mpost = nullptr;
    QLineEdit* mostan = nullptr;
    QLineEdit* mcityastan = nullptr;
    QLineEdit* mcity = nullptr;
    QLineEdit* mshenaseh = nullptr;
    QLineEdit* mnagash = nullptr;
};

} // namespace kavon::admin
