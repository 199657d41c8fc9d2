/*
 * Shows a letter's stored page images and lets the user scan, load, save, delete and print them.
 * Being shown calls open(), which builds a page store and a cursor when the form's letter has
 * changed, and show_current() then draws the cursor's page. A scan or a chosen file only replaces
 * image_, the picture in the viewer; it is stored once save() passes it on. Saving and deleting
 * call open() first so that the cursor belongs to the shown letter, and reload it afterwards. The
 * secretariat edition differs in its buttons and in having one save button that can also delete.
 */
#include "secretariat/letters_ui/letter_pages.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>

#include "database/db_error.h"
#include "database/store/attachment_store.h"
#include "kit/attach/image_panel.h"
#include "kit/attach/image_print.h"
#include "kit/record/record_prompts.h"
#include "secretariat/letters/letter_texts.h"
#include "secretariat/letters_ui/letter_form.h"
#include "secretariat/letters_ui/letter_variant.h"
#include "services/files/file_dialogs.h"
#include "services/files/path_utils.h"
#include "services/scan/scanner.h"

namespace kavon::secretariat {

namespace texts {
const QString& no_scanner = letters::letter_texts::no_scanner;
const QString& scan_failed = letters::letter_texts::scan_failed;
const QString& save_as_new = letters::letter_texts::page_as_new_question;
const QString save_over = QStringLiteral(" در صورت تمايل به ذخيره تصوير فوق بر روي تصوير قبلي و حذف تصوير قبلي كليد تاييد را بزنيد ");
const QString delete_question = QStringLiteral(" در صورت تمايل به حذف تصوير فوق ... كليد تاييد را بزنيد ");
const QString no_pages_left = QStringLiteral(" 0 , 0 ");
const QString no_image_file = QStringLiteral(" مسير و يا فايل قابل دسترس نميباشد ");
} // namespace texts

letter_pages::letter_pages(letter_form& form, QWidget* parent) : QWidget(parent), form_(form)
{
    setObjectName(QStringLiteral("letter_pages"));
    setLayoutDirection(Qt::RightToLeft);
    area_ = new QScrollArea(this);
    area_->setObjectName(QStringLiteral("ImgEdit1"));
    view_ = new QLabel(area_);
    view_->setAlignment(Qt::AlignCenter);
    area_->setWidget(view_);
    area_->setWidgetResizable(true);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("picture_situation"));
    status_->setMinimumWidth(80);
    auto* row = new QHBoxLayout;
    // Places the buttons in the order of the calls, from the right in this right-to-left widget.
    // The object name matters, because button() finds them by it.
    const auto add = [&](const char* name, const QString& text, auto&& act) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, act);
        row->addWidget(b);
    };
    const bool sec = secretariat();
    // The handlers below take a copy of this local function, since they run long after the
    // constructor has returned.
    const auto pick_image = [this] {
        return file_dialog(this, true, QStringLiteral("لطفا فايل مورد نظرتان را انتخاب نماييد"), QString(),
                           add_file_filter({}, QStringLiteral("Image"),
                                           QStringLiteral("*.bmp;*.gif;*.jpg;*.jpeg;*.jpe;*.png;*.tif;*.tiff")));
    };
    add("mscanner", sec ? QStringLiteral("اسكنر") : QStringLiteral("اسكن"), [this] { scan(); });
    if (sec) {
        // The chosen file's path stands in its box until `mview` shows it.
        file_path_ = new QLineEdit(this);
        file_path_->setObjectName(QStringLiteral("file_path"));
        add("mfind", QStringLiteral("انتخاب"), [this, pick_image] {
            const QString chosen = pick_image();
            if (!chosen.isEmpty())
                file_path_->setText(chosen);
        });
        add("mview", QStringLiteral("نمايش"), [this] { view_file(); });
        add("picture_save", QStringLiteral("ذخيره تصوير"), [this] { save(); });
        add("picture_pre", QStringLiteral("تصوير قبلي"), [this] { previous(); });
        add("picture_next", QStringLiteral("تصوير بعدي"), [this] { next(); });
        add("mclear", QStringLiteral("پاك كن"), [this] { clear_viewer(); });
    } else {
        add("mfind", QStringLiteral("انتخاب"), [this, pick_image] { choose_file(pick_image()); });
        add("picture_save", QStringLiteral("ذخيره"), [this] { save(); });
        add("picture_delete", QStringLiteral("حذف"), [this] { remove(); });
        add("picture_pre", QStringLiteral("قبلي"), [this] { previous(); });
        add("picture_next", QStringLiteral("بعدي"), [this] { next(); });
    }
    add("mzoom", QStringLiteral("بزرگ نمايي"), [this] {
        // Scales from image_ and not from the pixmap shown, so repeated presses lose no quality,
        // and saving or printing still uses the full picture.
        if (!image_.isNull())
            view_->setPixmap(QPixmap::fromImage(image_).scaled(area_->viewport()->size(), Qt::KeepAspectRatio,
                                                               Qt::SmoothTransformation));
    });
    add("mprint", QStringLiteral("چاپ"), [this] { print(); });
    button(QStringLiteral("mprint"))->setToolTip(QStringLiteral("چاپ"));
    if (file_path_)
        row->addWidget(file_path_, 1);
    row->addWidget(status_);
    row->addStretch(1);
    auto* column = new QVBoxLayout(this);
    column->addWidget(area_, 1);
    column->addLayout(row);
}

letter_pages::~letter_pages() = default;

// Pages are read when the widget comes into view, so a letter whose pages are never looked at
// costs no read here.
void letter_pages::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    open();
}

QPushButton* letter_pages::button(const QString& name) const
{
    return findChild<QPushButton*>(name);
}

// Pages count from 1; 0 means that no cursor exists, and save_one_button and remove test for it.
int letter_pages::shown_page() const
{
    return cursor_ ? cursor_->current() : 0;
}

int letter_pages::page_count() const
{
    return cursor_ ? cursor_->count() : 0;
}

QString letter_pages::status() const
{
    return status_->text();
}

void letter_pages::forget()
{
    // With loaded_ at 0 the next open() for a letter reads its pages again.
    loaded_ = 0;
    // The cursor was built on *store_, so it goes before the store does.
    cursor_.reset();
    store_.reset();
    show_image({});
    status_->clear();
}

void letter_pages::open()
{
    // The secretariat's save button follows its update right.
    if (secretariat())
        button(QStringLiteral("picture_save"))->setEnabled(form_.store().who().allowed(form_.store().edition().update_right));
    const qint64 number = form_.shown().number;
    // Nothing is read again while the same letter is shown, which also keeps the current page and
    // any unsaved picture in the viewer.
    if (number == loaded_ && cursor_)
        return;
    forget();
    if (number == 0)
        return;
    try {
        store_ = std::make_unique<store::page_store>(form_.store().pages(number));
        cursor_ = std::make_unique<store::page_cursor>(*store_);
        cursor_->reload();
        // Set only after the reload succeeded. If reading fails, loaded_ stays 0 and the next
        // open() tries again.
        loaded_ = number;
    } catch (const db_error& e) {
        report_db_error(e);
        return;
    }
    show_current();
}

void letter_pages::show_current()
{
    // Covers both no cursor and a letter without pages. The status is emptied when a letter is
    // loaded and otherwise left as it is.
    if (!cursor_ || cursor_->count() == 0) {
        show_image({});
        status_->setText(loaded_ ? QString() : status_->text());
        return;
    }
    show_image(kit::picture_of(cursor_->image()));
    status_->setText(cursor_->position_text());
}

void letter_pages::show_image(const QImage& image)
{
    // Kept beside the label because zoom, save and print work from this image; a null one empties
    // the viewer.
    image_ = image;
    view_->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
}

void letter_pages::scan()
{
    scanner& device = current_scanner();
    if (!device.available()) {
        record::show_notice_text(texts::no_scanner);
        return;
    }
    const std::optional<QImage> page = device.scan();
    if (!page) {
        // A scan the user cancelled needs no word.
        if (!device.cancelled())
            record::show_notice_text(texts::scan_failed);
        return;
    }
    // Only the viewer changes; the cursor stays on its page, so a save can either replace that
    // page or add a new one.
    show_image(*page);
}

bool letter_pages::choose_file(const QString& path)
{
    if (path.isEmpty())
        return false;
    // A file that is no picture (a damaged TIFF among them) is said so;
    // the viewer keeps what it showed.
    const QImage image = kit::picture_file(path);
    if (image.isNull()) {
        record::show_notice_text(kit::unreadable_picture);
        return false;
    }
    show_image(image);
    return true;
}

bool letter_pages::secretariat() const
{
    return form_.variant().edition == letters::letter_edition::secretariat;
}

// Checks in order: a letter must be shown, and the store must not refuse the change, before any
// question is asked. A refusal's text is shown to the user. The flag is false for saving and true
// for deleting in remove().
bool letter_pages::save()
{
    open();
    if (form_.shown().empty())
        return false;
    if (const QString refusal = form_.store().attachment_refusal(form_.shown(), false); !refusal.isEmpty()) {
        record::show_message(refusal);
        return false;
    }
    if (secretariat())
        return save_one_button();
    if (image_.isNull())
        return false;
    // Yes stores a new page. No leads to a second question about replacing the shown page, and a
    // second no stores nothing.
    bool as_new = record::ask_question(texts::save_as_new);
    if (!as_new && !record::ask_question(texts::save_over))
        return false;
    return store_page(as_new);
}

// The answer and the viewer decide together. As new with a picture adds a page; not as new with a
// picture replaces the shown page; not as new with an empty viewer deletes it. As new without a
// picture, or not as new with no page shown, does nothing.
bool letter_pages::save_one_button()
{
    const bool as_new = record::ask_question(texts::save_as_new);
    // A new page needs an image; the shown page is replaced or deleted only
    // while a page is shown.
    if (as_new ? image_.isNull() : shown_page() == 0)
        return false;
    if (as_new || !image_.isNull())
        return store_page(as_new);
    // The viewer cleared: the shown page goes, the page that took its
    // number (or the new last page) is shown, and nothing is said.
    if (!delete_shown())
        return false;
    show_current();
    return true;
}

// Runs a change and tells the user about either kind of failure: a database error, or an outcome
// that is not ok. The outcome is handed back so that store_page can read the key from it.
bool letter_pages::applied(const std::function<store::save_outcome()>& change, store::save_outcome& outcome)
{
    try {
        outcome = change();
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    if (!outcome.ok())
        record::show_message(outcome.message);
    return outcome.ok();
}

bool letter_pages::delete_shown()
{
    // Noted before the delete, because the cursor is reloaded before the number is used again.
    const int page = shown_page();
    store::save_outcome outcome;
    if (!applied([&] { return form_.store().delete_page(form_.shown(), page); }, outcome))
        return false;
    cursor_->reload();
    // Deleting page 3 of 5 leaves 4, so min(3, 4) shows the new page 3; deleting page 5 of 5 gives
    // min(5, 4), the new last page. With no pages left there is nowhere to go.
    if (cursor_->count() > 0)
        cursor_->go_to(std::min(page, cursor_->count()));
    return true;
}

bool letter_pages::store_page(bool as_new)
{
    store::save_outcome outcome;
    if (!applied([&] { return form_.store().save_page(form_.shown(), page_bytes(image_), as_new, shown_page()); },
                 outcome))
        return false;
    cursor_->reload();
    // The outcome's key is the number of the page just stored. The cursor must be reloaded first,
    // so that it knows a newly added page.
    cursor_->go_to(outcome.key.toInt());
    show_current();
    record::show_notice_text(record::texts::saved);
    return true;
}

bool letter_pages::view_file()
{
    const QString path = file_path_ ? file_path_->text().trimmed() : QString();
    // An empty path, a path that is no file and a file that is no picture all give a null image
    // and so the same notice.
    const QImage image = path.isEmpty() || !QFileInfo(path).isFile() ? QImage() : kit::picture_file(path);
    if (image.isNull()) {
        record::show_notice_text(texts::no_image_file);
        return false;
    }
    show_image(image);
    return true;
}

void letter_pages::clear_viewer()
{
    // The cursor keeps its page, so shown_page() is still above 0; a save answered "not as new"
    // then deletes that page.
    show_image({});
}

bool letter_pages::remove()
{
    open();
    if (form_.shown().empty())
        return false;
    if (const QString refusal = form_.store().attachment_refusal(form_.shown(), true); !refusal.isEmpty()) {
        record::show_message(refusal);
        return false;
    }
    // The question comes last, so it is asked only when there is a picture and a page to delete.
    if (image_.isNull() || shown_page() == 0 || !record::ask_question(texts::delete_question))
        return false;
    // The page that took the deleted one's number, or the new last page.
    if (!delete_shown())
        return false;
    if (cursor_->count() == 0) {
        show_image({});
        // Overwrites the status after the last page is gone, since without pages the cursor has no
        // position to show.
        status_->setText(texts::no_pages_left);
    } else {
        show_current();
    }
    record::show_notice_text(record::texts::deleted);
    return true;
}

void letter_pages::next()
{
    // At the end of the pages the cursor does not move and the viewer is left alone. When it does
    // move, the stored page replaces an unsaved scan.
    if (cursor_ && cursor_->next())
        show_current();
}

void letter_pages::previous()
{
    if (cursor_ && cursor_->previous())
        show_current();
}

bool letter_pages::print()
{
    // Prints what the viewer holds, so a scan can be printed before it is saved.
    return kit::print_shown_image(image_, this);
}

} // namespace kavon::secretariat
