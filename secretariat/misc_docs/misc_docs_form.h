#pragma once
#include "database/store/attachment_store.h"
#include "documents/screen/document_screen.h"

namespace kavon {
struct login_state;
}
namespace kavon::kit {
class file_grid;
class page_set_panel;
}

namespace kavon::secretariat {

// The miscellaneous documents `kavon_sanad`: one document at a time on the
// entry tab (number, registration date, subject, class, group, archive
// date and place, remarks), the search tab whose result the list tab shows
// and the steps walk, the scanned pages and the attached files of the
// document shown. New, save, cancel, delete and storing a page need the
// secretariat's update right. The list prints as `kavon_sanad_rep`.
class misc_docs_form : public documents::document_screen {
    Q_OBJECT
public:
    explicit misc_docs_form(login_state& state, kit::screen_access access = {}, QWidget* parent = nullptr);
    ~misc_docs_form() override;

    static record::record_screen_declaration declaration();

    // "محاسبه": blank number bounds read "0" once the search has run.
    bool search() override;
    // `m_undo`: the search boxes emptied and the result with them.
    void clear_search();

    // The number of the document shown; 0 when none is.
    qint64 shown_number() const;
    kit::page_set_panel* pages() const { return pages_; }
    kit::file_grid* files() const { return files_; }
    int pages_tab() const { return pages_tab_; }
    int files_tab() const { return files_tab_; }
    // A search box's text as typed ("    /  /  " for an empty date box).
    QString search_text(const QString& box) const;

protected:
    void state_changed() override;
    QString delete_refusal(const QVariant& key) override;

private:
    // Whether the shown document's pages and files may change now; a
    // refusal is shown.
    bool may_change_attachments();
    // The files grid's store and delete of row `row` of the shown document.
    store::save_outcome store_file(int row, const QString& path, const QString& desc);
    store::save_outcome remove_file(int row);
    // What a file write checks inside its transaction.
    store::write_check still_changeable() const;

    login_state& state_;
    kit::page_set_panel* pages_ = nullptr;
    kit::file_grid* files_ = nullptr;
    int pages_tab_ = -1;
    int files_tab_ = -1;
};

} // namespace kavon::secretariat
