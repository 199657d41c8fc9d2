#pragma once
#include "kit/record/record_screen.h"
#include "secretariat/letters/letter_store.h"

namespace kavon {
struct login_state;
}

namespace kavon::secretariat {

// The work files `kavon_auto_file`: one file at a time on the entry tab
// (code, name, subject, binder, date, notes), searched by code and date
// ranges and by words, listed on the list tab. "جديد" offers the largest
// code plus one, which may be typed over. New, save, cancel and delete need
// the right to update the automation's documents, checked as each runs.
// The secretariat's edition (`kavon_file`) is the same screen under its own
// name and caption, logging its own text and ending a delete without a
// notice.
class work_file_form : public record::record_screen {
    Q_OBJECT
public:
    explicit work_file_form(login_state& state, kit::screen_access access = {}, QWidget* parent = nullptr,
                            letters::letter_edition edition = letters::letter_edition::automation);
    // The opener's form: the edition before the login.
    work_file_form(letters::letter_edition edition, login_state& state) : work_file_form(state, {}, nullptr, edition) {}

    static record::record_screen_declaration
    declaration(letters::letter_edition edition = letters::letter_edition::automation);

    // "محاسبه": blank code bounds become "0" before the search runs.
    bool search() override;

protected:
    void prepare_new() override;
    void state_changed() override;

private:
    login_state& state_;
};

} // namespace kavon::secretariat
