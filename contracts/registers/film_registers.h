#pragma once
#include <QString>
#include <memory>

#include "database/store/register_store.h"
#include "kit/record/record_screen.h"

namespace kavon {
struct login_state;
class connection;
struct print_form_def;
struct report_context;
class print_form;
}
class QAbstractItemModel;
class QStandardItemModel;
class QTableWidget;

namespace kavon::contracts {

// The nine registers of the film business: one record-screen pattern, each
// a register of its own table numbered by a serial the user types.
enum class film_register {
    films,           // gharar_film_film
    festivals_in,    // gharar_film_ayad_in and its five side tables
    festivals_out,   // gharar_film_ayad_out
    entries_in,      // gharar_film_ayad_in_hozor
    entries_out,     // gharar_film_ayad_out_hozor
    archive,         // gharar_film_arshive
    sales_center,    // gharar_film_tolid_center
    sales_uncenter,  // gharar_film_tolid_uncenter
    deliveries       // gharar_film_tahvil
};

inline constexpr film_register every_film_register[] = {
    film_register::films,        film_register::festivals_in, film_register::festivals_out,
    film_register::entries_in,   film_register::entries_out,  film_register::archive,
    film_register::sales_center, film_register::sales_uncenter, film_register::deliveries};

namespace film_register_texts {
inline const QString serial_missing = QStringLiteral(" كد سريال وارد نشده است . ");
inline const QString serial_taken = QStringLiteral(" كد سريال قبلا ثبت شده است .... لطفا تصحيح بفرماييد ");
inline const QString delete_question = QStringLiteral(" اطلاعات بطور كامل حذف ميگردد ..... ادامه");
inline const QString film_missing = QStringLiteral(" نام فيلم وارد نشده است . ");
inline const QString festival_missing = QStringLiteral(" نام جشنواره وارد نشده است . ");
inline const QString contract_missing = QStringLiteral(" شماره قرارداد وارد نشده است . ");
inline const QString producer_missing = QStringLiteral(" نام تهيه كننده وارد نشده است . ");
inline const QString receiver_missing = QStringLiteral(" نام گيرنده وارد نشده است . ");
} // namespace film_register_texts

// The right that lets a user write the film registers (its flag
// right_kavon_updateable).
inline const QString film_register_right = QStringLiteral("MENU_KAVON_UPDATEABLE");

// The screen's object name (its table's name).
QString film_register_name(film_register which);
// The register, declared once.
std::shared_ptr<const store::register_decl> film_register_decl(film_register which);
// The record screen over it.
record::record_screen_declaration film_screen_declaration(film_register which);

// The record screen of one film register: the declaration with the search
// tab's "پاك كن".
class film_register_screen : public record::record_screen {
    Q_OBJECT
public:
    film_register_screen(film_register which, login_state& state, QWidget* parent = nullptr);
    film_register which() const { return which_; }

protected:
    void prepare_new() override;
    // The archive's items grid, beside the declared fields.
    void after_show(const kit::field_row& row) override;
    void clear_fields() override;
    void set_fields_enabled(bool on) override;
    bool before_save(kit::field_row& row, bool adding) override;
    bool own_input_changed() const override;

private:
    film_register which_;
    login_state& state_;
    QTableWidget* items_ = nullptr;
    kit::field_row items_shown_;   // the grid as last shown
    bool items_laid_out_ = false;  // its layout file read or written
};

// Registers the nine screens with the opener, and the films' card print.
void register_film_register_forms();
void register_film_register_prints();
// The card of the films register's print.
print_form_def film_card_print_def();
// The cards of the films a result grid lists, in its order; null when it
// lists none.
std::unique_ptr<print_form> film_card_print_form(QAbstractItemModel& listed, const report_context& context);

} // namespace kavon::contracts
