#pragma once
#include "kit/record/record_screen.h"

namespace kavon {
struct login_state;
}

namespace kavon::secretariat {

// The work files `kavon_auto_file`: one file at a time on the entry tab
// (code, name, subject, binder, date, notes), searched by code and date
// ranges and by words, listed on the list tab. "جديد" offers the largest
// code plus one, which may be typed over. New, save, cancel and delete need
// the right to update the automation's documents, checked as each runs.
class work_file_form : public record::record_screen {
    Q_OBJECT
public:
    explicit work_file_form(login_state& state, kit::screen_access access = {}, QWidget* parent = nullptr);

    static record::record_screen_declaration declaration();

    // "محاسبه": blank code bounds become "0" before the search runs.
    bool search() override;

protected:
    void prepare_new() override;
    void state_changed() override;

private:
    login_state& state_;
};

} // namespace kavon::secretariat
