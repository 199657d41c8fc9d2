#pragma once
#include <QString>
#include <functional>

#include "kit/grid/exchange_grid.h"

class QPushButton;
class QWidget;

namespace kavon {
class persian_date_edit;
}

namespace kavon::kit {

// An exchange screen made ready: its object name `name`, a child screen of
// the opener, titled `caption`, right to left in the house look.
void set_up_exchange_form(QWidget* form, const QString& name, const QString& caption);

// An import screen made ready as above, with its top row (the folder box
// and chooser titled `folder_title`, the read and the write "ذخيره بصورت
// سند" buttons): pressing read runs `read`, pressing write runs `write`.
exchange_folder_row set_up_import_form(QWidget* form, const QString& name, const QString& caption,
                                       const QString& folder_title, const std::function<QString(QWidget*)>* choose,
                                       const std::function<void()>& read, const std::function<void()>& write);

// The read "محاسبه" (`m_calc`) and write "ذخيره بصورت XML" (`update`)
// buttons of an export screen: pressing them runs `read` and `write`.
struct export_buttons {
    QPushButton* calc = nullptr;
    QPushButton* update = nullptr;
};
export_buttons make_export_buttons(QWidget* form, const std::function<void()>& read,
                                   const std::function<void()>& write);

// The date range of an export screen: the date boxes `mdate1` and `mdate2`
// and the button `button` (captioned `caption`) that copies the first
// date into the second.
struct exchange_dates {
    persian_date_edit* from = nullptr;
    persian_date_edit* to = nullptr;
    QPushButton* copy = nullptr;
};
exchange_dates make_exchange_dates(QWidget* owner, const char* button, const QString& caption);

} // namespace kavon::kit
