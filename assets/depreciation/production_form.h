#pragma once
#include <QSet>

#include "assets/depreciation/numbered_record_form.h"

namespace kavon {
struct login_state;
}

namespace kavon::assets {

// The production records screen `amval_machine`: the record's number, the
// asset label with the card's name and method, the twelve months and the
// description; the number a new record shows is the next free one now,
// the register giving the real one at save.
class production_form : public numbered_record_form {
    Q_OBJECT
public:
    explicit production_form(login_state& state, kit::screen_access access = {}, QWidget* parent = nullptr);

    static record::record_screen_declaration declaration();

protected:
    void after_show(const kit::field_row& row) override;
    void show_card(const QString& label) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSet<QObject*> aligned_;
};

} // namespace kavon::assets
