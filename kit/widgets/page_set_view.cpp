#include "kit/widgets/page_set_view.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "database/db_error.h"
#include "kit/attach/image_print.h"
#include "kit/attach/page_step.h"
#include "services/files/file_dialogs.h"
#include "services/scan/scanner.h"
#include "services/ui/messages.h"
#include "database/whole_file.h"

namespace kavon::kit {

namespace {

const QString no_scanner = QStringLiteral(" اسكنر قابل دسترس نميباشد ");
const QString store_question =
    QStringLiteral(" در صورت تمايل به ذخيره تصوير فوق به عنوان تصوير جديد كليد تاييد را بزنيد ");
const QString delete_question = QStringLiteral(" در صورت تمايل به حذف تصوير فوق ... كليد تاييد را بزنيد ");

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

page_set_view::page_set_view(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("page_set_view"));
    setLayoutDirection(Qt::RightToLeft);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    const std::pair<const char*, QString> buttons[] = {
        {"picture_pre", QStringLiteral("تصوير قبلي")},   {"picture_next", QStringLiteral("تصوير بعدي")},
        {"picture_save", QStringLiteral("ذخيره تصوير")}, {"picture_delete", QStringLiteral("حذف تصوير")},
        {"mfind", QStringLiteral("انتخاب")},              {"mscanner", QStringLiteral("اسكنر")},
        {"mclear", QStringLiteral("پاك كن")},             {"mzoom", QStringLiteral("بزرگ نمايي")},
        {"mprint", QStringLiteral("چاپ")}};
    const std::function<void()> actions[] = {[this] { previous(); }, [this] { next(); },        [this] { store_image(); },
                                             [this] { delete_page(); }, [this] { choose_file(); }, [this] { scan(); },
                                             [this] { clear_viewer(); }, [this] { toggle_fit(); }, [this] { print_image(); }};
    for (size_t i = 0; i < std::size(buttons); ++i) {
        QPushButton* b = button(this, buttons[i].first, buttons[i].second);
        connect(b, &QPushButton::clicked, this, actions[i]);
        row->addWidget(b);
    }
    position_ = new QLabel(this);
    position_->setObjectName(QStringLiteral("picture_position"));
    row->addWidget(position_);
    row->addStretch(1);
    layout->addLayout(row);
    scroll_ = new QScrollArea(this);
    view_ = new QLabel(scroll_);
    view_->setObjectName(QStringLiteral("ImgEdit1"));
    view_->setAlignment(Qt::AlignCenter);
    scroll_->setWidget(view_);
    scroll_->setWidgetResizable(true);
    scroll_->setMinimumHeight(260);
    layout->addWidget(scroll_, 1);
}

page_set_view::~page_set_view() = default;

void page_set_view::set_owner(connection* conn, std::optional<store::attachment_owner> owner)
{
    conn_ = conn;
    owner_ = std::move(owner);
    cursor_.reset();
    store_.reset();
    if (conn_ && owner_) {
        store_ = std::make_unique<store::page_store>(*conn_, *owner_);
        cursor_ = std::make_unique<store::page_cursor>(*store_);
    }
    reload();
}

void page_set_view::reload()
{
    try {
        if (cursor_)
            cursor_->reload();
    } catch (const db_error& e) {
        report_db_error(e);
    }
    show_stored();
}

int page_set_view::current_page() const { return cursor_ ? cursor_->current() : 0; }
int page_set_view::page_count() const { return cursor_ ? cursor_->count() : 0; }

void page_set_view::show_stored()
{
    QImage img;
    if (cursor_ && !cursor_->image().isEmpty())
        img.loadFromData(cursor_->image());
    show_image(img);
}

void page_set_view::show_image(const QImage& image)
{
    image_ = image;
    refresh();
}

void page_set_view::refresh()
{
    if (image_.isNull()) {
        view_->clear();
    } else {
        QPixmap pix = QPixmap::fromImage(image_);
        if (fit_ && scroll_->viewport()->width() > 10) {
            const QSize room = scroll_->viewport()->size();
            const double ratio = std::min(double(room.width()) / pix.width(), double(room.height()) / pix.height());
            pix = pix.scaledToWidth(int(pix.width() * ratio), Qt::SmoothTransformation);
        }
        view_->setPixmap(pix);
    }
    position_->setText(cursor_ ? cursor_->position_text() : QString());
}

void page_set_view::put_image(const QImage& image) { show_image(image); }

void page_set_view::next()
{
    step_page(cursor_.get(), true, [this] { show_stored(); });
}

void page_set_view::previous()
{
    step_page(cursor_.get(), false, [this] { show_stored(); });
}

void page_set_view::choose_file()
{
    const QString path = pick_attachment_file(this);
    if (path.isEmpty())
        return;
    QFile file;
    QImage img;
    if (open_outside_file(file, path) && img.load(&file, nullptr))
        show_image(img);
}

void page_set_view::scan()
{
    scanner& s = current_scanner();
    if (!s.available()) {
        show_notice(no_scanner);
        return;
    }
    clear_viewer();
    const std::optional<QImage> page = s.scan();
    if (!page) {
        // A scan the user cancelled needs no word.
        if (!s.cancelled())
            show_notice(no_scanner);
        return;
    }
    show_image(*page);
}

void page_set_view::clear_viewer() { show_image(QImage()); }

void page_set_view::toggle_fit()
{
    if (image_.isNull())
        return;
    fit_ = !fit_;
    refresh();
}

int page_set_view::write_page(const QImage& image, int replace)
{
    const QByteArray bytes = page_bytes(image);
    const int radif = replace > 0 ? store_->replace(replace, bytes) : store_->add(bytes);
    cursor_->reload();
    cursor_->go_to(radif);
    show_stored();
    return radif;
}

void page_set_view::remove_page(int radif)
{
    store_->remove(radif);
    cursor_->reload();
    // The page that took the deleted one's number, or the new last page.
    if (!cursor_->go_to(radif) && cursor_->count() > 0)
        cursor_->go_to(cursor_->count());
    show_stored();
}

void page_set_view::store_image()
{
    if (!store_)
        return;
    const bool as_new = msg_yesno(store_question, this) == 1;
    try {
        if (image_.isNull()) {
            // Nothing on show: "replace" deletes the page stood on.
            if (!as_new && current_page() > 0)
                remove_page(current_page());
            return;
        }
        write_page(image_, as_new ? 0 : current_page());
    } catch (const db_error& e) {
        report_db_error(e);
        return;
    }
    show_notice(QStringLiteral(" ذخيره شد "));
}

void page_set_view::delete_page()
{
    if (!store_ || image_.isNull() || current_page() == 0)
        return;
    if (msg_yesno(delete_question, this) != 1)
        return;
    try {
        remove_page(current_page());
    } catch (const db_error& e) {
        report_db_error(e);
        return;
    }
    show_notice(QStringLiteral(" حذف شد "));
}

void page_set_view::print_image()
{
    kit::print_shown_image(image_, this);
}

} // namespace kavon::kit
