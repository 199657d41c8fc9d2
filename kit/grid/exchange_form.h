#pragma once
#include <QString>
#include <functional>

#include "kit/grid/exchange_grid.h"

class QWidget;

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

} // namespace kavon::kit
