#pragma once
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "database/store/attachment_store.h"
#include "kit/attach/image_copy.h"
#include "kit/attach/image_panel.h"

class QLineEdit;
class QPushButton;

namespace kavon::kit {

// What a page set is shown for: to change its pages (a document's own
// screen) or only to read them (the views of a referred item).
enum class page_set_use { editing, reading };

// The scanned pages of one document: the page viewer with its image
// buttons, the position box ("1 از 2") and the page buttons "تصوير قبلي",
// "تصوير بعدي", "ذخيره تصوير" (a new last page, or over the shown page)
// and "حذف تصوير" (later pages move down, no gap is left). Only the shown
// page's bytes are held. Each page change is one transaction of the page
// store; it needs the right that guards the document's save, and it may
// run a write check of its owner inside that transaction.
// Read only, the viewer keeps "بزرگ نمايي" and the print button, and
// "كپي تصوير روي كامپيوتر" (`picture_save`) writes the shown page as a
// bitmap (or a TIFF) into a chosen folder; nothing is scanned, stored or
// deleted. Opening shows page 1 only: without it (or with it empty) none is
// shown and the position box keeps its text; next then shows the first page
// that exists, and next and previous step over the pages that exist. A
// page whose picture is empty counts, and shows an empty viewer.
class page_set_panel : public QWidget {
    Q_OBJECT
public:
    explicit page_set_panel(QWidget* parent = nullptr,
                            image_panel_names names = {QStringLiteral("ImgEdit3"), QStringLiteral("2")},
                            page_set_use use = page_set_use::editing);
    ~page_set_panel() override;

    bool read_only() const { return use_ == page_set_use::reading; }

    // The owner whose pages are shown; a number 0 (no document) shows none
    // and stores nothing. Reads the pages and shows the first.
    void set_owner(connection* conn, const store::attachment_owner& owner);
    const store::attachment_owner& owner() const { return owner_; }
    // Pages held in memory instead of an owner's (a pay slip's image),
    // numbered from 1; nothing is stored or deleted.
    void set_pages(std::vector<QByteArray> pages);
    // Reads the owner's pages again and shows the first (read only: page 1).
    void reload();
    // The page buttons and the position box; shown by default (a one-page
    // slip hides them).
    void set_paging_shown(bool shown);
    // How "كپي تصوير روي كامپيوتر" writes the page: a bitmap by default.
    void set_copy_format(image_copy_format format) { copy_format_ = format; }
    image_copy_format copy_format() const { return copy_format_; }
    // Off: "كپي تصوير روي كامپيوتر" neither asks first nor looks for a shown
    // page; it goes straight to the folder dialog, and with no page the
    // write fails with the copy's failure notice (the pay slip's).
    void set_copy_asks(bool asks) { copy_asks_ = asks; }
    // Whether the user may change the pages now (asked before each change).
    void set_change_right(std::function<bool()> may_change) { may_change_ = std::move(may_change); }
    // On: "ذخيره تصوير" and "حذف تصوير" ask the change (or delete) right
    // before they look at the viewer, so a locked document says why even
    // with no page shown; off (the default): an empty viewer does nothing.
    void set_right_before_image(bool first) { right_first_ = first; }
    // Asked before a page is deleted instead of the change right (a
    // refusal worded for a removal); unset: the change right.
    void set_delete_right(std::function<bool()> may_delete) { may_delete_ = std::move(may_delete); }
    // Run inside each page change's transaction on the store's connection,
    // once the owner is locked (the document still there and not final):
    // a refusal text is shown and nothing is written. Unset: none.
    void set_write_check(store::page_check check) { write_check_ = std::move(check); }
    // Run inside a page deletion instead of the write check (a refusal
    // worded for a removal); unset: the write check.
    void set_delete_check(store::page_check check) { delete_check_ = std::move(check); }
    // Run inside adding a new page instead of the write check (a document
    // that takes new pages where it refuses other changes); unset: the
    // write check.
    void set_add_check(store::page_check check) { add_check_ = std::move(check); }
    // The document shown as its screen holds it, asked before each page
    // change: the change is refused when another document stands at the
    // owner's number meanwhile. Unset: the owner's own, as it was set.
    void set_document_source(std::function<store::loaded_document()> source) { document_source_ = std::move(source); }

    void next();
    void previous();
    // The shown image as a new page (first question) or over the shown page
    // (second question); false when nothing was stored.
    bool save_page();
    // Deletes the shown page after the question; false when nothing went.
    bool delete_page();

    // Read only: the button "كپي تصوير روي كامپيوتر": nothing without a
    // shown page; after the question and the folder dialog, copy_page_to
    // (set_copy_asks(false): the folder dialog alone).
    QString copy_shown_page();
    // Writes the shown page as a bitmap (or the TIFF chosen) into `folder`
    // (copy_image_to); the path written, or empty.
    QString copy_page_to(const QString& folder, const QString& name = {});

    image_panel* panel() const { return panel_; }
    QLineEdit* position_box() const { return position_; }
    int current_page() const;
    int page_count() const;
    // Page images held now besides what the viewer shows (at most one).
    int held_pages() const;

signals:
    // A page change the store refused, once its refusal is shown: its
    // words and what the refusal was.
    void write_refused(const QString& refusal, store::write_refusal why);

public:
    static const QString new_page_question;
    static const QString replace_question;
    static const QString delete_question;

private:
    void show_current();
    bool may_change() const;
    // The store carrying the document as its screen holds it now.
    store::page_store& current_store();

    page_set_use use_ = page_set_use::editing;
    image_copy_format copy_format_ = image_copy_format::bitmap;
    bool copy_asks_ = true;
    bool right_first_ = false;
    std::vector<QByteArray> held_;   // pages held in memory, page 1 first
    image_panel* panel_ = nullptr;
    QLineEdit* position_ = nullptr;
    connection* conn_ = nullptr;
    store::attachment_owner owner_;
    std::unique_ptr<store::page_store> store_;
    std::unique_ptr<store::page_cursor> cursor_;
    std::function<bool()> may_change_;
    std::function<bool()> may_delete_;
    store::page_check write_check_;
    store::page_check delete_check_;
    store::page_check add_check_;
    std::function<store::loaded_document()> document_source_;
};

} // namespace kavon::kit
