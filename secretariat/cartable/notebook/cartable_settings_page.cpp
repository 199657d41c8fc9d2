#include "secretariat/cartable/cartable_pages.h"

#include <QLabel>

namespace kavon::secretariat {

QWidget* make_cartable_settings_page(const cartable_context&, QWidget* parent) { return new QLabel(parent); }

} // namespace kavon::secretariat
