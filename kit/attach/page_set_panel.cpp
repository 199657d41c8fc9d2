/*
 * Shows one owner's stored pages, or pages held in memory, one at a time, and in editing use adds,
 * replaces and deletes them. Both sources sit behind the same kind of cursor, so stepping,
 * reloading and drawing work alike for them. The store exists only for an owner with a connection
 * and a nonzero number, and without it saving and deleting stop at once. Loading, stepping and
 * changing pages end in show_current, which brings the viewer and the position box in line with
 * the cursor. A change passes the right, the question and the store with its check before the
 * cursor is reloaded.
 */
#include "kit/attach/page_set_panel.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "database/db_error.h"
#include "kit/attach/page_step.h"
#include "kit/record/record_prompts.h"
#include "services/scan/scanner.h"

namespace kavon::kit {

const QString page_set_panel::new_page_question =
    QStringLiteral(" در صورت تمايل به ذخيره تصوير فوق به عنوان تصوير جديد كليد تاييد را بزنيد ");
const QString page_set_panel::replace_question =
    QStringLiteral(" در صورت تمايل به ذخيره تصوير فوق بر روي تصوير قبلي و حذف تصوير قبلي كليد تاييد را بزنيد ");
const QString page_set_panel::delete_question =
    QStringLiteral(" در صورت تمايل به حذف تصوير فوق ... كليد تاييد را بزنيد ");

page_set_panel::page_set_panel(QWidget* parent, image_panel_names names, page_set_use use)
    : QWidget(parent), use_(use)
{
    setLayoutDirection(Qt::RightToLeft);
    auto* layout = new QVBoxLayout(this);
    panel_ = new image_panel(std::move(names), this);
    layout->addWidget(panel_, 1);
    auto* row = new QHBoxLayout;
    // The object name is how set_paging_shown finds a button again with findChild. Auto-default is
    // off so that Enter in a surrounding dialog does not press a page button.
    const auto add = [this, row](const char* name, const QString& caption, auto action) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, action);
        row->addWidget(b);
    };
    add("picture_pre", QStringLiteral("تصوير قبلي"), [this] { previous(); });
    position_ = new QLineEdit(this);
    position_->setObjectName(QStringLiteral("picture_situation"));
    position_->setReadOnly(true);
    position_->setAlignment(Qt::AlignCenter);
    position_->setMaximumWidth(90);
    row->addWidget(position_);
    add("picture_next", QStringLiteral("تصوير بعدي"), [this] { next(); });
    // picture_save names a different action in each use: reading copies the page out, editing
    // stores it.
    if (read_only()) {
        add("picture_save", QStringLiteral("كپي تصوير روي كامپيوتر"), [this] { copy_shown_page(); });
        // Only fit and print stay of the viewer's own buttons.
        for (const char* base : {"mscanner", "mfind", "mclear"})
            if (QPushButton* b = panel_->button(QLatin1String(base)))
                b->hide();
    } else {
        add("picture_save", QStringLiteral("ذخيره تصوير"), [this] { save_page(); });
        add("picture_delete", QStringLiteral("حذف تصوير"), [this] { delete_page(); });
    }
    row->addStretch(1);
    layout->addLayout(row);
}

page_set_panel::~page_set_panel() = default;

void page_set_panel::set_owner(connection* conn, const store::attachment_owner& owner)
{
    // The cursor is built from the store, and the store from the connection and owner, so they are
    // dropped in that order before either is replaced.
    cursor_.reset();
    store_.reset();
    held_.clear();
    conn_ = conn;
    owner_ = owner;
    position_->clear();
    // With no connection or number 0 both pointers stay null, and reload then just empties the
    // viewer and the box.
    if (conn_ && owner_.number != 0) {
        store_ = std::make_unique<store::page_store>(*conn_, owner_);
        cursor_ = std::make_unique<store::page_cursor>(*store_);
    }
    reload();
}

void page_set_panel::set_pages(std::vector<QByteArray> pages)
{
    cursor_.reset();
    store_.reset();
    conn_ = nullptr;
    owner_ = {};
    held_ = std::move(pages);
    position_->clear();
    // This cursor has no store behind it: its two functions read held_ at the time of each call.
    // Three held pages give the numbers 1, 2, 3; number 3 reads held_[2], and 4 gives nullopt.
    // Since store_ stays null, save_page and delete_page return false for such pages.
    cursor_ = std::make_unique<store::page_cursor>(
        [this] {
            QVector<int> numbers;
            for (int i = 0; i < int(held_.size()); ++i)
                numbers << i + 1;
            return numbers;
        },
        [this](int radif) -> std::optional<QByteArray> {
            if (radif < 1 || radif > int(held_.size()))
                return std::nullopt;
            return held_[size_t(radif - 1)];
        });
    reload();
}

void page_set_panel::set_paging_shown(bool shown)
{
    for (const char* name : {"picture_pre", "picture_next"})
        if (auto* b = findChild<QPushButton*>(QLatin1String(name)))
            b->setVisible(shown);
    position_->setVisible(shown);
}

void page_set_panel::reload()
{
    if (!cursor_) {
        panel_->viewer()->clear_image();
        position_->clear();
        return;
    }
    try {
        // A database error here is reported, and show_current still runs on whatever the cursor
        // then holds.
        cursor_->reload(read_only() ? store::page_start::page_one : store::page_start::first);
    } catch (const db_error& e) {
        report_db_error(e);
    }
    show_current();
}

void page_set_panel::show_current()
{
    if (!cursor_ || cursor_->count() == 0) {
        panel_->viewer()->clear_image();
        position_->clear();
        return;
    }
    if (cursor_->current() == 0) {
        // Pages there but none shown (no page 1 at the opening): the
        // position box keeps its text.
        panel_->viewer()->clear_image();
        return;
    }
    // When the bytes are no image the viewer is cleared, yet the position is still written, so an
    // unreadable page keeps its place in the count.
    panel_->viewer()->set_bytes(cursor_->image());
    position_->setText(cursor_->position_text());
}

int page_set_panel::current_page() const { return cursor_ ? cursor_->current() : 0; }
int page_set_panel::page_count() const { return cursor_ ? cursor_->count() : 0; }
int page_set_panel::held_pages() const { return cursor_ ? cursor_->held_pages() : 0; }

// With no right set, changes are allowed.
bool page_set_panel::may_change() const { return !may_change_ || may_change_(); }

// Needs a non-null store_, which both callers test first. The source is asked again for each
// change, and carry comes before the change so that the store compares with the document as the
// screen holds it now.
store::page_store& page_set_panel::current_store()
{
    if (document_source_)
        store_->carry(document_source_());
    return *store_;
}

void page_set_panel::next()
{
    step_page(cursor_.get(), true, [this] { show_current(); });
}

void page_set_panel::previous()
{
    step_page(cursor_.get(), false, [this] { show_current(); });
}

bool page_set_panel::save_page()
{
    if (read_only() || !store_)
        return false;
    // The right is asked either here or after the image test below, so the callback runs at most
    // once per click. By default, short-circuiting keeps it from running for an empty viewer.
    if (right_first_ && !may_change())
        return false;
    if (!panel_->viewer()->has_image() || (!right_first_ && !may_change()))
        return false;
    const QByteArray bytes = page_bytes(panel_->viewer()->image());
    try {
        int stored = 0;
        QString refusal;
        // Refusing the first question leads to the second, and refusing both stores nothing. The
        // store fills `stored`, the page shown afterwards.
        if (ask_question(new_page_question))
            refusal = current_store().add(bytes, add_check_ ? add_check_ : write_check_, &stored);
        else if (ask_question(replace_question))
            refusal = current_store().replace(current_page(), bytes, write_check_, &stored);
        else
            return false;
        // An empty text means the change was made. Otherwise the signal follows the message, and
        // the cursor and viewer stay as they were.
        if (!refusal.isEmpty()) {
            show_message(refusal);
            emit write_refused(refusal, store_->last_refusal());
            return false;
        }
        // The cursor's list of pages predates the change, so it is read again before moving to the
        // stored page.
        cursor_->reload();
        cursor_->go_to(stored);
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    show_current();
    show_notice_text(record::texts::saved);
    return true;
}

bool page_set_panel::delete_page()
{
    const auto may_delete = [this] { return may_delete_ ? may_delete_() : may_change(); };
    if (read_only() || !store_)
        return false;
    if (right_first_ && !may_delete())
        return false;
    // The viewer can hold an image that is no stored page, such as a fresh scan into an empty set.
    // The current page is then 0 and there is nothing to delete.
    if (current_page() == 0 || !panel_->viewer()->has_image() || (!right_first_ && !may_delete()))
        return false;
    if (!ask_question(delete_question))
        return false;
    // Kept before the cursor is reloaded. Of 5 pages, deleting page 2 shows the new page 2 (the
    // former 3), while deleting page 5 shows min(5, 4) = 4.
    const int gone = current_page();
    try {
        if (const QString refusal = current_store().remove(gone, delete_check_ ? delete_check_ : write_check_);
            !refusal.isEmpty()) {
            show_message(refusal);
            emit write_refused(refusal, store_->last_refusal());
            return false;
        }
        cursor_->reload();
        // The page that now holds the deleted page's number, else the new last.
        if (cursor_->count() > 0)
            cursor_->go_to(std::min(gone, cursor_->count()));
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    show_current();
    // Has to follow show_current, which empties the box when no page is left.
    if (cursor_->count() == 0)
        position_->setText(QStringLiteral(" 0 , 0 "));
    show_notice_text(QStringLiteral(" حذف شد "));
    return true;
}

QString page_set_panel::copy_shown_page()
{
    if (copy_asks_ && (!panel_->viewer()->has_image() || !ask_question(image_copy_question)))
        return {};
    // Without a shown page the image is null: the write fails and says so.
    return copy_image_out(panel_->viewer()->image(), window(), copy_format_);
}

QString page_set_panel::copy_page_to(const QString& folder, const QString& name)
{
    // Without an image this returns quietly before any write is tried, unlike copy_shown_page when
    // it does not ask first.
    if (!panel_->viewer()->has_image())
        return {};
    return copy_image_to(panel_->viewer()->image(), folder, copy_format_, name);
}

} // namespace kavon::kit
