#pragma once
#include <QString>
#include <QStringList>

#include "database/store/save_outcome.h"
#include "database/store/settings_row.h"
#include "sending/recipient_list.h"

namespace kavon::sending {

// The company's settings row of a sending screen (`sms_setup`, `mail_setup`,
// `fax_setup`): read when the screen opens, made with only the company when
// missing; written when the screen closes (SMS, fax) or by its buttons
// (e-mail). The passwords of outside accounts (the kind's secret columns)
// are sealed with the organisation key before they are written and opened
// when the row is read, so the column never holds them in clear; a value
// stored in clear before sealing existed is still read as it is. No log row
// is written.
class sending_setup {
public:
    // `columns`: the columns the screen shows and writes (empty: every one).
    sending_setup(const sending_kind_decl& kind, const store::login& who, const QStringList& columns = {});

    // The row with its secrets opened. A secret that does not open with this
    // station's key reads as empty, with the reason for the user in `why`.
    store::declared_row load(QString* why = nullptr);
    // Writes the row's columns (texts trimmed), secrets sealed first.
    store::save_outcome save(store::declared_row row);

    const sending_kind_decl& kind() const { return kind_; }

private:
    const sending_kind_decl& kind_;
    store::settings_decl decl_;
    store::settings_row row_;
};

} // namespace kavon::sending
