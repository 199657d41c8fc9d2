#include "secretariat/cartable/cartable_pages.h"

#include <QLabel>

namespace kavon::secretariat {

QWidget* make_notebook_page(const cartable_context&, QWidget* parent) { return new QLabel(parent); }

void write_todays_reminder(login_state&) {}

} // namespace kavon::secretariat
