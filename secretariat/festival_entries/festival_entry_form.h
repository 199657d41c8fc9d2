#pragma once
#include "documents/screen/document_screen.h"

namespace kavon {
struct login_state;
}
namespace kavon::kit {
class page_set_panel;
}

namespace kavon::secretariat::festival {

// The festival entry screen `kavon_velmora`: one entry at a time on the
// entry tab with its three inner tabs (film, synopsis, director), the
// search tab whose result the list tab shows and the steps walk, and the
// scanned pages of the entry shown. The serial is given at save; New,
// save, cancel and the pages need the automation's update right, delete
// its delete right.
class entry_form : public documents::document_screen {
    Q_OBJECT
public:
    explicit entry_form(login_state& state, kit::screen_access access = {}, QWidget* parent = nullptr);
    ~entry_form() override;

    // The serial of the entry shown; 0 when none is.
    qint64 shown_serial() const;
    kit::page_set_panel* pages() const { return pages_; }
    int pages_tab() const { return pages_tab_; }
    // `m_undo`: the search boxes emptied, the bounds "0", the result gone.
    void clear_search();
    // "محاسبه": blank serial bounds read "0".
    bool search() override;
    // The find boxes: the entry of serial `typed` / of registration code
    // `typed`; false (and the notice) when none has it.
    bool find_serial(const QString& typed);
    bool find_code(const QString& typed);
    // "ليست خلاصه": the five columns hidden until the layout is read again.
    void short_list();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool before_save(kit::field_row& row, bool adding) override;
    void prepare_new() override;
    void state_changed() override;

private:
    void show_laid_out_columns();
    // Whether the shown entry's pages may change now; a refusal is shown.
    bool may_change_pages();

    login_state& state_;
    kit::page_set_panel* pages_ = nullptr;
    int pages_tab_ = -1;
};

} // namespace kavon::secretariat::festival
