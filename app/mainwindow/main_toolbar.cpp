#include "app/mainwindow/main_toolbar.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QToolButton>

#include "services/ui/look.h"
#include "services/ui/refilling_combo.h"

namespace kavon {

namespace {

using kind = toolbar_control_kind;

// Design height of the boxes and of the other controls, in twips.
constexpr int box_height = 285;
constexpr int control_height = 300;
constexpr int control_top = 60;
constexpr int panel_height = 405;

bool is_box(const QString& name)
{
    return name == QLatin1String("active_year") || name == QLatin1String("rec_count") ||
           name == QLatin1String("rec_no");
}

// Pictures are ours to choose: one glyph each, drawn from the installed
// fonts so nothing is shipped as a file.
QString glyph_for(const QString& name)
{
    static const QHash<QString, QString> glyphs = {
        {QStringLiteral("MESSAGE_CARBAR"), QStringLiteral("\u2709")}, {QStringLiteral("timer"), QStringLiteral("\u25A5")},
        {QStringLiteral("printer"), QString()},        {QStringLiteral("print_driver"), QStringLiteral("\u2699")},
        {QStringLiteral("menu_dialer"), QStringLiteral("\u2605")},    {QStringLiteral("designer"), QStringLiteral("\u270E")},
        {QStringLiteral("FONT"), QStringLiteral("A")},                {QStringLiteral("help"), QStringLiteral("?")},
        {QStringLiteral("SOUND"), QStringLiteral("\u2630")},          {QStringLiteral("save_attrib_grid"), QStringLiteral("\u229E")},
        {QStringLiteral("clear_attrib_grid"), QStringLiteral("\u229F")}, {QStringLiteral("search"), QStringLiteral("\u26B2")},
        {QStringLiteral("filter"), QStringLiteral("\u2207")},         {QStringLiteral("sortdown"), QStringLiteral("\u2193")},
        {QStringLiteral("sortup"), QStringLiteral("\u2191")},         {QStringLiteral("sum"), QStringLiteral("\u2211")},
        {QStringLiteral("replication"), QStringLiteral("\u21C4")},    {QStringLiteral("Certificate"), QStringLiteral("\u2714")},
        {QStringLiteral("sms"), QStringLiteral("\u2706")},            {QStringLiteral("email"), QStringLiteral("@")},
        {QStringLiteral("fax"), QStringLiteral("\u213B")},            {QStringLiteral("telegram"), QStringLiteral("\u27A4")},
        {QStringLiteral("update"), QStringLiteral("\u27F3")},         {QStringLiteral("gharar"), QStringLiteral("\u00A7")},
        {QStringLiteral("dashbord"), QStringLiteral("\u25D4")},
    };
    return glyphs.value(name, QStringLiteral("\u25A1"));
}

QIcon glyph_icon(const QString& glyph)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    if (glyph.isEmpty()) {
        // The printer has no glyph in the installed fonts: drawn.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(20, 60, 110), 2));
        p.setBrush(Qt::white);
        p.drawRect(9, 4, 14, 9);
        p.setBrush(QColor(20, 60, 110));
        p.drawRoundedRect(4, 12, 24, 11, 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(9, 19, 14, 9);
        p.end();
        return QIcon(pm);
    }
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(22);
    f.setBold(glyph.size() == 1 && glyph.at(0).isLetter());
    p.setFont(f);
    p.setPen(QColor(20, 60, 110));
    p.drawText(pm.rect(), Qt::AlignCenter, glyph);
    p.end();
    return QIcon(pm);
}

} // namespace

const std::vector<toolbar_control_design>& toolbar_controls()
{
    static const std::vector<toolbar_control_design> designs = {
        {QStringLiteral("active_year"), kind::text_box, 120, 375, QStringLiteral("سال مالي جاري")},
        {QStringLiteral("MESSAGE_CARBAR"), kind::button, 600, 375, QStringLiteral("ارسال پيام و فايلهاي اطلاعاتي")},
        {QStringLiteral("timer"), kind::button, 1080, 375, QStringLiteral("رسم نمودار")},
        {QStringLiteral("printer"), kind::button, 1560, 375, QStringLiteral("گزارش چاپي")},
        {QStringLiteral("print_driver"), kind::button, 2040, 375, QStringLiteral("تنظيمات گزارشات چاپي")},
        {QStringLiteral("menu_dialer"), kind::button, 2520, 375, QStringLiteral("امكانات جديد")},
        {QStringLiteral("designer"), kind::button, 3000, 375, QStringLiteral("طراحي فرم چاپي")},
        {QStringLiteral("FONT"), kind::button, 3480, 375, QStringLiteral("تغيير فونت")},
        {QStringLiteral("report_export"), kind::list, 3960, 975, QStringLiteral("فرمت هاي خروجي")},
        {QStringLiteral("help"), kind::button, 5040, 375, QStringLiteral("راهنماي نرم افزار")},
        {QStringLiteral("SOUND"), kind::button, 5520, 375, QStringLiteral("كارتابل شخصي")},
        {QStringLiteral("list_form"), kind::list, 6000, 975, QStringLiteral("فرمهاي فعال")},
        {QStringLiteral("save_attrib_grid"), kind::button, 7080, 375, QStringLiteral("ذخيره الگوي گزارش")},
        {QStringLiteral("clear_attrib_grid"), kind::button, 7560, 375, QStringLiteral("حذف الگوي گزارش")},
        {QStringLiteral("search"), kind::button, 8040, 375, QStringLiteral("جستجو")},
        {QStringLiteral("filter"), kind::button, 8520, 375, QStringLiteral("فيلتر")},
        {QStringLiteral("sortdown"), kind::button, 9000, 375, QStringLiteral("سورت معكوس")},
        {QStringLiteral("sortup"), kind::button, 9480, 375, QStringLiteral("سورت مستقيم")},
        {QStringLiteral("rec_count"), kind::text_box, 9960, 495, QStringLiteral("تعداد خطوط")},
        {QStringLiteral("rec_no"), kind::text_box, 10560, 495, QStringLiteral("شماره خط")},
        {QStringLiteral("sum"), kind::button, 11160, 375, QStringLiteral("جمع ستون")},
        {QStringLiteral("replication"), kind::button, 11640, 375, QStringLiteral("تكثير اطلاعات")},
        {QStringLiteral("Certificate"), kind::button, 12120, 375, QStringLiteral("گواهينامه امنيتي")},
        {QStringLiteral("sms"), kind::button, 12600, 450, QStringLiteral("ارسال پيام کوتاه")},
        {QStringLiteral("email"), kind::button, 13155, 375, QStringLiteral("ارسال ايميل")},
        {QStringLiteral("fax"), kind::button, 13635, 375, QStringLiteral("ارسال فکس")},
        {QStringLiteral("telegram"), kind::button, 14100, 375, QStringLiteral("تلگرام")},
        {QStringLiteral("update"), kind::button, 14565, 860, QStringLiteral("بروزآوري بانک اطلاعاتي")},
        {QStringLiteral("gharar"), kind::button, 15520, 495, QStringLiteral("قراردادها")},
        {QStringLiteral("dashbord"), kind::button, 16150, 600, QStringLiteral("داشبورد مديريتي")},
    };
    return designs;
}

toolbar_layout toolbar_layout_for_zoom(int zoom_percent)
{
    toolbar_layout layout;
    layout.panel_height = panel_height;
    for (const auto& s : toolbar_controls())
        layout.controls.push_back({s.name, s.left, control_top, s.width, is_box(s.name) ? box_height : control_height, 0});
    if (zoom_percent != 50 && zoom_percent != 75)
        return layout;

    layout.panel_height = qRound(panel_height * 1.3);
    toolbar_geometry* previous = nullptr;
    for (auto& g : layout.controls) {
        g.height = qRound(g.height * 1.3);
        if (!previous) {
            // The year box keeps its place, nudged right, with a larger font.
            g.font_delta = 1;
            g.left += zoom_percent == 50 ? 100 : 300;
            g.width = qRound(g.width * 1.3);
        } else {
            const bool wide = g.name == QLatin1String("rec_count") || g.name == QLatin1String("rec_no");
            g.width = qRound(g.width * (wide ? 1.5 : 1.3));
            g.left = previous->left + previous->width + 100;
            if (wide || g.name == QLatin1String("report_export") || g.name == QLatin1String("list_form"))
                g.font_delta = zoom_percent == 50 ? 1 : 2;
        }
        previous = &g;
    }
    return layout;
}

main_toolbar::main_toolbar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("toolbar_panel"));
    for (const auto& s : toolbar_controls()) {
        QWidget* w = nullptr;
        switch (s.kind) {
        case kind::button: {
            auto* b = new QToolButton(this);
            b->setIcon(glyph_icon(glyph_for(s.name)));
            b->setAutoRaise(true);
            connect(b, &QToolButton::clicked, this, [this, name = s.name] { trigger(name); });
            w = b;
            break;
        }
        case kind::text_box: {
            auto* e = new QLineEdit(this);
            e->setReadOnly(true);
            e->setAlignment(Qt::AlignCenter);
            // The boxes are narrow by design: small digits, no inner margin.
            QFont small = e->font();
            small.setPointSize(7);
            e->setFont(small);
            e->setTextMargins(0, 0, 0, 0);
            e->setStyleSheet(QStringLiteral("QLineEdit { padding: 0px; }"));
            e->installEventFilter(this);
            w = e;
            break;
        }
        case kind::list: {
            auto* c = new refilling_combo(this);
            c->installEventFilter(this);
            if (s.name == QLatin1String("list_form")) {
                c->before_popup = [this, c] {
                    c->clear();
                    if (!window_rows)
                        return;
                    for (const auto& [caption, form_name] : window_rows())
                        c->addItem(caption, form_name);
                    c->setCurrentIndex(-1);
                };
                connect(c, qOverload<int>(&QComboBox::activated), this, [this, c](int row) {
                    if (row >= 0 && choose_window)
                        choose_window(c->itemData(row).toString());
                });
            } else {
                c->addItems({QStringLiteral("Excel"), QStringLiteral("HTML"), QStringLiteral("Text"),
                             QStringLiteral("TIFF"), QStringLiteral("XML"), QStringLiteral("Save Report"),
                             QStringLiteral("Load Report"), QStringLiteral("Send To Auto")});
                c->setCurrentIndex(-1);
                // The list opens as wide as its longest entry, whole.
                c->view()->setMinimumWidth(c->view()->sizeHintForColumn(0) + 2 * c->view()->frameWidth() + 24);
                connect(c, qOverload<int>(&QComboBox::activated), this, [this, name = s.name] { trigger(name); });
            }
            w = c;
            break;
        }
        }
        w->setObjectName(s.name);
        w->setToolTip(s.tool_tip);
        w->setFocusPolicy(s.kind == kind::button ? Qt::NoFocus : Qt::ClickFocus);
        controls_.insert(s.name.toLower(), w);
        base_font_.insert(s.name.toLower(), w->font().pointSize());
    }
    apply_layout(toolbar_layout_for_zoom(0));
}

QWidget* main_toolbar::control(const QString& name) const
{
    return controls_.value(name.toLower(), nullptr);
}

QComboBox* main_toolbar::report_export() const
{
    return static_cast<QComboBox*>(control(QStringLiteral("report_export")));
}

QComboBox* main_toolbar::list_form() const
{
    return static_cast<QComboBox*>(control(QStringLiteral("list_form")));
}

void main_toolbar::set_handler(const QString& name, std::function<void()> handler)
{
    handlers_.insert(name.toLower(), std::move(handler));
}

bool main_toolbar::has_handler(const QString& name) const
{
    return handlers_.contains(name.toLower());
}

void main_toolbar::trigger(const QString& name)
{
    QWidget* w = control(name);
    if (w && !w->isEnabled())
        return;
    const auto it = handlers_.constFind(name.toLower());
    if (it != handlers_.constEnd() && *it)
        (*it)();
}

void main_toolbar::hold_for_modal_screen(bool held)
{
    static const QSet<QString> on_active_screen = {
        QStringLiteral("printer"),  QStringLiteral("print_driver"),     QStringLiteral("designer"),
        QStringLiteral("FONT"),     QStringLiteral("report_export"),    QStringLiteral("save_attrib_grid"),
        QStringLiteral("clear_attrib_grid"), QStringLiteral("search"), QStringLiteral("filter"),
        QStringLiteral("sortdown"), QStringLiteral("sortup"),           QStringLiteral("rec_count"),
        QStringLiteral("rec_no"),   QStringLiteral("sum"),              QStringLiteral("timer"),
        QStringLiteral("sms"),      QStringLiteral("email"),            QStringLiteral("help"),
    };
    if (!held) {
        for (const QPointer<QWidget>& w : std::as_const(held_off_))
            if (w)
                w->setEnabled(true);
        held_off_.clear();
        return;
    }
    for (QWidget* w : std::as_const(controls_)) {
        if (on_active_screen.contains(w->objectName()) || !w->isEnabled())
            continue;
        w->setEnabled(false);
        held_off_ << w;
    }
}

void main_toolbar::set_active_year(const QString& text)
{
    static_cast<QLineEdit*>(control(QStringLiteral("active_year")))->setText(text);
}

void main_toolbar::set_rec_count(const QString& text)
{
    static_cast<QLineEdit*>(control(QStringLiteral("rec_count")))->setText(text);
}

void main_toolbar::set_rec_no(const QString& text)
{
    static_cast<QLineEdit*>(control(QStringLiteral("rec_no")))->setText(text);
}

QString main_toolbar::rec_count() const
{
    return static_cast<QLineEdit*>(control(QStringLiteral("rec_count")))->text();
}

QString main_toolbar::rec_no() const
{
    return static_cast<QLineEdit*>(control(QStringLiteral("rec_no")))->text();
}

void main_toolbar::layout_toolbar_for_zoom(int zoom_percent)
{
    apply_layout(toolbar_layout_for_zoom(zoom_percent));
}

void main_toolbar::apply_layout(const toolbar_layout& layout)
{
    layout_ = layout;
    std::stable_sort(layout_.controls.begin(), layout_.controls.end(),
                     [](const toolbar_geometry& a, const toolbar_geometry& b) { return a.left < b.left; });
    for (const auto& g : layout_.controls) {
        QWidget* w = control(g.name);
        QFont f = w->font();
        const int base = base_font_.value(g.name.toLower());
        if (base > 0)
            f.setPointSize(base + g.font_delta);
        w->setFont(f);
    }
    setFixedHeight(twips(layout_.panel_height));
    place_controls();
}

void main_toolbar::place_controls()
{
    // The spaces between the controls, walking from the first: a control
    // that starts before the previous ones end (stacked) keeps its offset.
    int edge = 0;
    int spaces = 0;
    for (const auto& g : layout_.controls) {
        const int x = twips(g.left);
        if (x > edge)
            spaces += x - edge;
        edge = std::max(edge, x + twips(g.width));
    }
    const int designed = edge;
    const int controls_only = designed - spaces;
    if (designed_width_ != designed + 4) {
        designed_width_ = designed + 4;
        updateGeometry();
    }
    setMinimumWidth(controls_only + 4);
    const int room = width() - 4;
    const double squeeze =
        room >= designed || spaces == 0 ? 1.0 : std::clamp(double(room - controls_only) / spaces, 0.0, 1.0);
    int old_edge = 0;
    int new_edge = 0;
    for (const auto& g : layout_.controls) {
        const int x = twips(g.left);
        const int w = twips(g.width);
        const int placed = x >= old_edge ? new_edge + int((x - old_edge) * squeeze) : new_edge - (old_edge - x);
        // In a right-to-left window the strip starts at the right edge.
        const int at = isRightToLeft() ? width() - placed - w : placed;
        control(g.name)->setGeometry(at, twips(g.top), w, twips(g.height));
        old_edge = std::max(old_edge, x + w);
        new_edge = std::max(new_edge, placed + w);
    }
}

QSize main_toolbar::sizeHint() const
{
    return QSize(designed_width_, height());
}

void main_toolbar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place_controls();
}

bool main_toolbar::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return QWidget::eventFilter(watched, event);
    const QString name = w->objectName();
    if (event->type() == QEvent::KeyPress &&
        (name == QLatin1String("rec_count") || name == QLatin1String("rec_no") || name == QLatin1String("list_form")))
        return true;   // the user cannot change these
    if (event->type() == QEvent::MouseButtonPress && name == QLatin1String("active_year")) {
        trigger(name);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kavon
