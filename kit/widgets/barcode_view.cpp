#include "kit/widgets/barcode_view.h"

#include <QPainter>
#include <numeric>

#include "services/reports/code39.h"

namespace kavon::kit {

namespace {
constexpr int quiet_modules = 10;   // light margin each side, in narrow modules
}

barcode_view::barcode_view(QWidget* parent) : QWidget(parent)
{
    setMinimumHeight(48);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void barcode_view::set_text(const QString& text)
{
    text_ = text;
    elements_ = text.trimmed().isEmpty() ? std::vector<int>{} : code39_elements(text);
    update();
}

QSize barcode_view::sizeHint() const { return {240, 64}; }

void barcode_view::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (elements_.empty())
        return;
    const int modules = std::accumulate(elements_.begin(), elements_.end(), 0) + 2 * quiet_modules;
    // Whole pixels per module keep every bar as wide as its fellows.
    const int module = std::max(1, width() / modules);
    const int caption = fontMetrics().height();
    const int bars_height = std::max(8, height() - caption - 4);
    int x = (width() - (modules - 2 * quiet_modules) * module) / 2;
    bool bar = true;
    for (int e : elements_) {
        if (bar)
            p.fillRect(x, 2, e * module, bars_height, Qt::black);
        x += e * module;
        bar = !bar;
    }
    p.setPen(Qt::black);
    p.setLayoutDirection(Qt::LeftToRight);
    p.drawText(QRect(0, 2 + bars_height, width(), caption), Qt::AlignHCenter | Qt::AlignTop, text_.toUpper());
}

} // namespace kavon::kit
