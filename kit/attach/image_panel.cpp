#include "kit/attach/image_panel.h"

#include <QBitmap>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "kit/attach/image_print.h"
#include "database/whole_file.h"
#include "services/reports/tiff_file.h"
#include "services/ui/messages.h"
#include "services/files/file_dialogs.h"
#include "services/scan/scanner.h"

namespace kavon::kit {

const QString image_panel::no_scanner = QStringLiteral(" اسكنر قابل دسترس نميباشد ");
const QString image_panel::scan_failed =
    QStringLiteral(" امكان اسكن وجود ندارد ... لطفا دستگاه اسكنر و تجهيزات را كنترل نماييد ");
const QString image_panel::print_failed = image_print_failed;

image_view::image_view(const QString& name, QWidget* parent) : QScrollArea(parent)
{
    setObjectName(name);
    label_ = new QLabel(this);
    label_->setAlignment(Qt::AlignCenter);
    setWidget(label_);
    setWidgetResizable(true);
    setMinimumSize(240, 180);
    setBackgroundRole(QPalette::Dark);
    // Under a black-and-white page drawn as bits: white paper, black ink.
    QPalette paper = label_->palette();
    paper.setColor(QPalette::Window, Qt::white);
    paper.setColor(QPalette::WindowText, Qt::black);
    label_->setPalette(paper);
    label_->setBackgroundRole(QPalette::Window);       // not the viewer's dark
    label_->setForegroundRole(QPalette::WindowText);   // nor its light ink
}

void image_view::set_image(const QImage& image)
{
    image_ = image;
    fitted_ = false;
    render();
}

namespace {
bool is_tiff(const QByteArray& bytes)
{
    return bytes.startsWith(QByteArray("MM\0*", 4)) || bytes.startsWith(QByteArray("II*\0", 4));
}
} // namespace

QImage picture_of(const QByteArray& bytes, QString* refusal)
{
    QImage image;
    // A TIFF (a pay slip, a fax) is read through the TIFF reader, only its
    // first page decoded; a file too large as a whole is refused unread.
    if (is_tiff(bytes)) {
        const tiff_page first = read_tiff_page(bytes, 0);
        if (first.outcome == tiff_page::read)
            return first.image;
        if (first.outcome == tiff_page::too_large) {
            if (refusal)
                *refusal = picture_too_large;
            return {};
        }
    }
    if (!bytes.isEmpty() && !image.loadFromData(bytes) && refusal)
        *refusal = unreadable_picture;
    return image;
}

QImage picture_file(const QString& path, QString* refusal)
{
    // A scanned page at its largest, as stored files are.
    constexpr qint64 largest_picture = qint64(256) << 20;
    QByteArray bytes;
    if (path.isEmpty() || !read_bounded_file(path, largest_picture, bytes)) {
        if (refusal)
            *refusal = unreadable_picture;
        return {};
    }
    return picture_of(bytes, refusal);
}

bool image_view::set_bytes(const QByteArray& bytes)
{
    QString refusal;
    const QImage image = picture_of(bytes, &refusal);
    if (image.isNull()) {
        clear_image();
        // A picture too large to show says so in place of the picture.
        if (refusal == picture_too_large)
            label_->setText(refusal);
        return false;
    }
    set_image(image);
    return true;
}

void image_view::clear_image()
{
    image_ = QImage();
    fitted_ = false;
    render();
}

void image_view::fit()
{
    if (!has_image())
        return;
    fitted_ = true;
    render();
}

void image_view::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // A fitted page stays fitted as the viewer grows or shrinks; a page
    // drawn from its bits is drawn afresh should it no longer cover it.
    if (fitted_ || as_bits_)
        render();
}

namespace {
// `size` scaled to fit inside `box`, its proportions kept.
QSize fitted(QSize size, const QSize& box)
{
    if (size.isEmpty() || box.isEmpty())
        return size;
    const double by = std::min(double(box.width()) / size.width(), double(box.height()) / size.height());
    return QSize(std::max(1, int(size.width() * by)), std::max(1, int(size.height() * by)));
}
} // namespace

void image_view::render()
{
    as_bits_ = false;
    label_->setAutoFillBackground(false);
    if (image_.isNull()) {
        label_->clear();
        return;
    }
    // A black-and-white page (a scan coded for fax) that covers the viewer
    // at its own size is drawn from its bits: no full-colour copy of a
    // large page is made, only what shows is painted.
    if (!fitted_ && image_.depth() == 1 && image_.width() >= viewport()->width()
        && image_.height() >= viewport()->height()) {
        as_bits_ = true;
        label_->setAutoFillBackground(true);
        label_->setPixmap(QBitmap::fromImage(image_, Qt::MonoOnly));
        return;
    }
    QPixmap pixmap = QPixmap::fromImage(image_);
    if (fitted_)
        pixmap = pixmap.scaled(fitted(pixmap.size(), viewport()->size()));
    label_->setPixmap(pixmap);
}

image_panel::image_panel(image_panel_names names, QWidget* parent) : QWidget(parent), names_(std::move(names))
{
    setLayoutDirection(Qt::RightToLeft);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new image_view(names_.viewer, this);
    layout->addWidget(view_, 1);
    row_ = new QHBoxLayout;
    const auto add = [this](const char* base, const QString& caption, auto action) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(base) + names_.suffix);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, action);
        row_->addWidget(b);
    };
    add("mscanner", QStringLiteral("اسكنر"), [this] { scan(); });
    add("mfind", QStringLiteral("انتخاب"), [this] { choose_file(); });
    add("mzoom", QStringLiteral("بزرگ نمايي"), [this] { view_->fit(); });
    add("mclear", QStringLiteral("پاك كن"), [this] {
        view_->clear_image();
        emit image_changed();
    });
    add("mprint", QStringLiteral("چاپ"), [this] { print(); });
    row_->addStretch(1);
    layout->addLayout(row_);
}

QPushButton* image_panel::button(const QString& base) const
{
    return findChild<QPushButton*>(base + names_.suffix);
}

void image_panel::scan()
{
    scanner& s = current_scanner();
    if (!s.available()) {
        show_notice_text(no_scanner);
        return;
    }
    view_->clear_image();
    const std::optional<QImage> page = s.scan();
    if (!page) {
        // A scan the user cancelled needs no word.
        if (!s.cancelled())
            show_notice_text(scan_failed_notice_);
        return;
    }
    view_->set_image(*page);
    emit image_changed();
}

void image_panel::choose_file()
{
    const QString path = file_dialog(window(), true, QStringLiteral("انتخاب تصوير"), file_memory().last_attach_folder,
                                     QStringLiteral("Images (*.bmp *.png *.jpg *.jpeg *.tif *.tiff *.gif)"));
    if (path.isEmpty())
        return;
    // A file that is no picture (a damaged TIFF among them) is said so;
    // the viewer keeps what it showed.
    QString refusal;
    const QImage image = picture_file(path, &refusal);
    if (image.isNull()) {
        show_notice_text(refusal.isEmpty() ? unreadable_picture : refusal);
        return;
    }
    view_->set_image(image);
    emit image_changed();
}

void image_panel::print()
{
    print_shown_image(view_->has_image() ? view_->image() : QImage(), window());
}

} // namespace kavon::kit
