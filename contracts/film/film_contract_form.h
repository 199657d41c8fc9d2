#pragma once
#include <QStringList>
#include <array>
#include <map>
#include <memory>

#include "documents/screen/document_screen.h"
#include "kit/search/search_panel.h"

class QCheckBox;
class QLineEdit;

namespace kavon {
struct login_state;
class persian_date_edit;
namespace kit {
class amount_box;
class line_grid;
} // namespace kit
} // namespace kavon

namespace kavon::contracts {

// The pick lists of the film screen's grids, read once as the screen opens:
// the base lists by their group (services 63, royalties 64, film kinds 65,
// producers 66, structure formats 67, payment terms 68, directors 5), the
// contract subjects (text list 6, kept under -6) and the legal persons'
// family names (under 0). The editors of 63, 64, 66 and 68 hand their
// names back when they close.
struct film_lists {
    std::map<int, QStringList> names;
    QStringList of(int code) const;
};

// The lists as a screen opens (a failing read reported, the lists left
// empty).
std::shared_ptr<film_lists> read_film_lists();

// The twenty-four criteria of the film contracts' search in their order:
// number, contract, start and end date ranges, the estimate (0 no bound),
// subject, party, film kind, situation, centre, project, remarks
// (contains), the centre's number, minutes and hours (0 none), feature or
// short, director, structure format, film title.
std::vector<kit::filter_decl> film_contract_criteria(const std::shared_ptr<film_lists>& lists);

// The film contract screen `gharar_sanad_film` over the film contracts'
// register: the header's boxes, the remarks and marks, producers and
// royalties, laboratory services, payment, the supplementary text, six
// supplements, guarantees, previous payments, the film row and the
// identity boxes on its inner tabs; the search of every contract and its
// list. Every contract of the company is shown, general ones too.
class film_contract_form : public documents::document_screen {
    Q_OBJECT
public:
    explicit film_contract_form(login_state& state, kit::screen_access access = {}, QWidget* parent = nullptr);
    ~film_contract_form() override;

    static record::record_screen_declaration declared(const std::shared_ptr<film_lists>& lists);

    // The film row (one line: director, title, hours, minutes, kind,
    // genre, situation, structure format, feature or short).
    kit::line_grid* film_row() const { return film_; }
    // Supplement n (1 to 6): its boxes by their role.
    persian_date_edit* supplement_date(int n) const { return supplements_[size_t(n - 1)].date; }
    QLineEdit* supplement_number(int n) const { return supplements_[size_t(n - 1)].number; }
    kit::amount_box* supplement_money(int n) const { return supplements_[size_t(n - 1)].money; }
    kit::amount_box* supplement_centre_money(int n) const { return supplements_[size_t(n - 1)].centre_money; }
    QLineEdit* supplement_clock(int n) const { return supplements_[size_t(n - 1)].clock; }
    QLineEdit* supplement_minute(int n) const { return supplements_[size_t(n - 1)].minute; }
    const film_lists& lists() const { return *lists_; }

    // "find_num": the contract of the typed number is shown, or the notice
    // says there is none; the shown number or an empty text does nothing.
    void find_number(const QString& typed);
    // "SSCommand3": the party's card through the opener; false when none
    // opened.
    bool open_party_card();
    // "m_undo": every criterion emptied, the list dropped, `code2` cleared.
    void clear_search();
    // "محاسبه": the numeric criteria normalised first ("0" when empty).
    bool search() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool before_save(kit::field_row& row, bool adding) override;
    QString delete_refusal(const QVariant& key) override;
    qint64 document_read(const kit::field_row& row) override;
    void clear_document(bool adding) override;
    void document_editable(bool on) override;
    bool own_input_changed() const override;
    void list_reloaded() override;

private:
    film_contract_form(std::shared_ptr<film_lists> lists, login_state& state, kit::screen_access access,
                       QWidget* parent);
    struct supplement {
        persian_date_edit* date = nullptr;
        QLineEdit* number = nullptr;
        kit::amount_box* money = nullptr;
        kit::amount_box* centre_money = nullptr;
        QLineEdit* clock = nullptr;
        QLineEdit* minute = nullptr;
    };
    void build_supplements();
    void build_film_tab();
    void build_list_tab();
    void take_names(int code, const QStringList& names);

    std::shared_ptr<film_lists> lists_;
    login_state& state_;
    std::array<supplement, 6> supplements_{};
    kit::line_grid* film_ = nullptr;
    QLineEdit* number_find_ = nullptr;
    QCheckBox* dates_shown_ = nullptr;
    bool shown_final_ = false;
    bool own_changed_ = false;
};

} // namespace kavon::contracts
