#pragma once
#include <array>

#include <vector>

#include "documents/screen/document_screen.h"
#include "kit/search/search_panel.h"

class QCheckBox;
class QTableView;
class QLabel;
class QTabWidget;
class QLineEdit;
class QStandardItemModel;

namespace kavon {
struct login_state;
namespace store {
class register_store;
struct register_decl;
}
namespace kit {
class line_grid;
class data_grid;
class page_set_panel;
class file_grid;
}
} // namespace kavon

namespace kavon::contracts {

// The card of the company's party `code` through the opener: a natural
// person's for kind 1, a legal person's for any other (the card's menu
// item's right); false when none opened.
bool open_contract_party(login_state& state, const QString& code);

// The fifteen criteria a contract is looked for by, in their order: number,
// contract, start and end date ranges, amount (0 no bound), subject, party,
// kind, situation, centre, project (party, centre and project by code from
// the shared lists), penalty, notes (contains), main contract, covenant.
std::vector<kit::filter_decl> contract_criteria();

// What a contract screen's delete answers for the contract `serial`:
// nothing when it may go; a final contract's refusal as it is; a quoted
// one's uses shown first, then the refusal of a quoted contract.
QString contract_screen_delete_refusal(store::register_store& contracts, qint64 serial);

// What both contract screens declare alike: the contracts by serial under
// the update right, the exit button (Esc closes nothing), the delete and
// save-as-new questions, the inner tabs (their own tabs open while
// adding), the list tab and its grid, and the search ("محاسبه" fills the
// list and stays on its tab, saying nothing when nothing matches).
record::record_screen_declaration contract_screen_base(const QString& form_name, const QString& caption,
                                                       std::shared_ptr<const store::register_decl> reg);

// The head of both contract screens: the serial in `key_box`, the number
// and the contract, start and end dates.
std::vector<kit::field_decl> contract_head_fields(const QString& key_box);

// The check box `code2` under a contract list's grid: the list's start and
// end dates and subject shown while it is ticked.
QCheckBox* add_list_dates_box(QTableView* list);
void show_contract_list_dates(QTableView* list, bool on);

// The contract screen `gharar_sanad` over the contract register: the
// header's boxes on the entry tab (party, centre and project picked from
// the shared lists, subject from base list 6, currency from base list 20),
// the goods lines, the schedule and the deductions on their own tabs, the
// list of every contract. A quoted contract keeps its number (the use is
// said first); a final or quoted one is not deleted.
class contract_form : public documents::document_screen {
    Q_OBJECT
public:
    explicit contract_form(login_state& state, kit::screen_access access = {}, QWidget* parent = nullptr);
    ~contract_form() override;

    static record::record_screen_declaration declaration();

    kit::line_grid* goods() const;
    kit::line_grid* schedule() const;
    kit::line_grid* deductions() const;
    // The read-only grids of the shown contract: its save history and its
    // referral lines (ticks as check states).
    QAbstractItemModel* history() const;
    QAbstractItemModel* referrals() const;
    // The guarantees with their two totals, the progress statements and
    // the lines of the statement chosen.
    QAbstractItemModel* guarantee_rows() const;
    QString received_total() const;
    QString paid_total() const;
    QAbstractItemModel* statements() const;
    QAbstractItemModel* statement_lines() const;
    void choose_statement(int row);
    // The header's detail tabs, in a row of their own below its boxes; the
    // tabs of the lines stand below them.
    QTabWidget* header_tabs() const;
    // The scanned pages of the three series: the contract, its annexes,
    // the minutes of its meetings.
    kit::page_set_panel* pages(int series) const { return pages_[size_t(series)]; }
    // The attached files, stored and deleted each in one transaction under
    // the contract lock, while the contract is there and not final.
    kit::file_grid* files() const { return files_; }

    // The quick finds (a double-click on the serial or the number box opens
    // their box): the contract of the typed serial or number is shown, or
    // the notice says there is none; the typed text of the shown one, or an
    // empty one, does nothing.
    void find_serial(const QString& typed);
    void find_number(const QString& typed);
    // "پاك كن" of the search: the boxes are emptied and the result dropped
    // (the steps walk every contract again); the letter row and kind, the
    // main contract's number and the official pair keep what they hold.
    void clear_search();
    // "SSCommand3": the card of the chosen party through the opener (its
    // menu item's right), at the party; false when none opened.
    bool open_party_card();
    // The previews of the search result's current row: its goods lines and
    // its schedule.
    QAbstractItemModel* result_goods() const;
    QAbstractItemModel* result_schedule() const;
    // The search: an empty amount box becomes "0" (no bound) first.
    bool search() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool before_save(kit::field_row& row, bool adding) override;
    QString delete_refusal(const QVariant& key) override;
    qint64 document_read(const kit::field_row& row) override;
    void clear_document(bool adding) override;

    void list_reloaded() override;

private:
    login_state& state_;
    void add_result_previews();
    void show_amounts(const kit::field_row& row);
    void preview_result_row(int row);
    QCheckBox* dates_shown_ = nullptr;
    QStandardItemModel* goods_preview_ = nullptr;
    QStandardItemModel* schedule_preview_ = nullptr;
    void add_finalise_button();
    // The header's boxes in their columns and its first `header_tabs`
    // inner tabs moved into their own tab row above the lines' tabs.
    void arrange_entry_tab(int header_tabs);
    // The number boxes' alignment by focus, and what each activation sets
    // again: the history and referral grids' row height for the zoom, the
    // detail tabs in the button face's colour.
    void apply_screen_look();
    void look_on_activation();
    bool shown_final_ = false;
    void quick_find(QLineEdit* box, bool by_serial);
    // A goods line's quantity, price or amount changed: the other follows.
    void follow_line(int row, int column);
    bool following_ = false;
    QLineEdit* serial_find_ = nullptr;
    QLineEdit* number_find_ = nullptr;
    QStandardItemModel* history_ = nullptr;
    QStandardItemModel* referrals_ = nullptr;
    QStandardItemModel* guarantees_ = nullptr;
    QStandardItemModel* statements_ = nullptr;
    QStandardItemModel* statement_lines_ = nullptr;
    std::array<kit::page_set_panel*, 3> pages_{};
    kit::file_grid* files_ = nullptr;
    store::save_outcome store_file(int row, const QString& path, const QString& desc);
    store::save_outcome remove_file(int row);
    bool may_change_files();
    QLabel* received_ = nullptr;
    QLabel* paid_ = nullptr;
};

} // namespace kavon::contracts
