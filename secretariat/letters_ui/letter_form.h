#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "documents/screen/document_screen.h"
#include "secretariat/letters/letter_store.h"

// The screen's base declares the session, the grids and the buttons it
// names.
class QLineEdit;
class QStyledItemDelegate;

namespace kavon::secretariat {

struct letter_variant;
class letter_pages;
class letter_pick_lists;
class letter_rules;

// One of the three letter registers (incoming, outgoing, internal) on the
// record screen: the header groups, the inner pages (lines, supplementary,
// notes, files; the internal screen's copies), the command bar; the
// letter's register number is its key. What a register stores and checks
// is the letter store's; the screen holds what was typed and what was shown.
class letter_form : public documents::document_screen {
    Q_OBJECT
public:
    letter_form(const letter_variant& v, login_state& state, kit::screen_access access = {}, QWidget* parent = nullptr);
    ~letter_form() override;

    const letter_variant& variant() const { return variant_; }
    login_state& session() const { return state_; }
    letters::letter_store& store();
    // The letter as last shown (empty while none is).
    const letters::loaded_letter& shown() const { return shown_; }
    store::loaded_document loaded_document() override;

    // The referral (outgoing: copy) lines, and the internal screen's copies.
    documents::referral_lines_grid* line_grid() const { return lines_; }
    documents::referral_lines_grid* copy_grid() const { return copies_; }
    QPushButton* refer_button(bool copies = false) const { return copies ? refer_copies_ : refer_; }
    // The lines on the screen, place and action, in grid order (blank rows
    // too): the referral lines (outgoing: the copies), or with `copies` the
    // internal screen's copy lines. Both editions; the secretariat's lines
    // are plain grids of the declaration (`SSDBGrid1`, `SSDBGrid3`) and its
    // line_grid() / copy_grid() are null.
    struct line_place {
        QString place;
        QString action;
    };
    std::vector<line_place> line_places(bool copies = false) const;
    QTabWidget* inner_pages() const { return inner_tabs(); }
    letter_pages* pages() const { return pages_; }
    letter_pick_lists& pick_lists();

    // Sends the unsent lines of one grid after the question; false when
    // nothing was sent.
    bool refer(bool copies = false);

    // The search tab's boxes the store does not compile itself (parties,
    // centre and project by code, the lines, the unanswered box).
    QWidget* search_box(const QString& name) const;

    // The link buttons beside the header fields: the outside party's card,
    // the subject list, and the letters named by the reference and
    // follow-up numbers (on this screen, or the reference on the other
    // register's screen). False when nothing was opened or shown.
    bool open_party_card();
    bool open_subject_list();
    bool follow_reference();
    bool follow_up();
    QPushButton* link_button(const QString& name) const;

    // The hidden find boxes a double-click on the register number
    // (`find_num`) or the letter number (`find_nameh`) opens; leaving one
    // shows the letter of the kind it names, or says there is none and
    // keeps the shown letter. A blank text, or the number shown, only hides
    // the box. False when no other letter was shown.
    bool open_find(bool letter_number);
    bool find_by_number(const QString& typed);
    bool find_by_letter_number(const QString& typed);
    QLineEdit* find_box(bool letter_number) const { return letter_number ? find_nameh_ : find_num_; }

    // The search tab's reset (`m_undo`): every filter emptied, the screen's
    // own pick filters too, the result list emptied, the column-group boxes
    // cleared; the letter shown stays.
    void reset_search();

    // The column-group boxes under the result list, `code1` to `code3`
    // (n = 1 to 3): ticking one shows its group of columns and clears the
    // others; clearing one hides its group. Only a search brings the list
    // back to its saved layout; the boxes keep their ticks.
    QCheckBox* column_group_box(int n) const;

protected:
    record::record_rules& rules() override;
    qint64 document_read(const kit::field_row& row) override;
    void document_shown() override;
    void clear_document(bool adding) override;
    void document_editable(bool on) override;
    void prepare_new() override;
    bool before_save(kit::field_row& row, bool adding) override;
    store::save_outcome delete_record(const QVariant& key) override;
    QString delete_refusal(const QVariant& key) override;
    std::optional<std::vector<QVariant>> search_keys() override;

private:
    friend class letter_rules;
    void build_pages();
    void build_links();
    void build_search();
    void build_find_boxes();
    // Shows the letter `read` finds, or says `none` and keeps the shown one.
    bool show_found(const std::function<std::optional<letters::letter>()>& read, const QString& none);
    bool eventFilter(QObject* watched, QEvent* event) override;
    QPushButton* add_link(const QString& box, const QString& name, const QString& tip);
    // The subject list's button beside `mmozoh`.
    QString subject_button() const;
    // Shows the letter of `kind` numbered `letter_number` here or on its own
    // screen; the kind's notice when there is none.
    bool open_by_letter_number(int kind, const QString& letter_number);
    void build_result_groups();
    void set_column_group(int box, bool on);
    // The list tab shown again: the ticked groups stay as they were unless
    // a search ran since.
    void list_tab_shown(int index);
    void lock_carrying_lines();
    // The void and archive marks, written at once for a stored letter.
    void declare_marks();
    int line_count(const documents::referral_lines_grid* grid) const;
    std::vector<letters::grid_line> copy_lines() const;
    letters::letter_kind kind() const;

    const letter_variant& variant_;
    login_state& state_;
    std::unique_ptr<letter_rules> rules_;
    std::unique_ptr<letters::letter_store> store_;
    letter_pick_lists* picks_ = nullptr;
    letters::loaded_letter shown_;
    documents::referral_lines_grid* lines_ = nullptr;
    documents::referral_lines_grid* copies_ = nullptr;
    kit::file_grid* files_ = nullptr;
    QPushButton* refer_ = nullptr;
    QPushButton* refer_copies_ = nullptr;
    letter_pages* pages_ = nullptr;
    store::query_model* result_ = nullptr;     // the last search's letters
    QCheckBox* groups_[3] = {};
    QStyledItemDelegate* centred_ = nullptr;
    int searches_ = 0;              // searches run so far
    int laid_out_ = 0;              // the search whose saved layout the list shows
    bool groups_opened_ = false;    // the opening ticked `code1`
    QLineEdit* find_num_ = nullptr;
    QLineEdit* find_nameh_ = nullptr;
};

} // namespace kavon::secretariat
