#include "secretariat/cartable/cartable_pages.h"

#include <QLabel>

namespace kavon::secretariat {

QWidget* make_goods_request_page(const cartable_context&, bool, QWidget* parent) { return new QLabel(parent); }

} // namespace kavon::secretariat
