#pragma once
#include <QHash>
#include <memory>

#include "database/routines/routine.h"
#include "kit/record/record_screen.h"
#include "parties/person_goods.h"
#include "parties/person_kind.h"
#include "parties/person_store.h"
#include "services/ui/refilling_combo.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;

class QStandardItemModel;

namespace kavon {
struct login_state;
class refilling_combo;
namespace masterdata {
class base_lists;
}
namespace kit {
class file_grid;
class image_panel;
class line_grid;
class page_set_panel;
}
}

namespace kavon::parties {

// The two party screens, natural persons `FILE_real` and legal persons
// `FILE_unreal`, on the record screen: the card (identity; particulars,
// supplementary and signatures pages with the phones, staff, indices,
// goods, attached files and history), the search tab over the search panel,
// the list tab of the search result with the agent strip, the send buttons
// and the collection button, and the scans tab. Each feature is built once
// and parameterised by the kind.
class person_form : public record::record_screen {
    Q_OBJECT
public:
    person_form(person_kind kind, login_state& state, kit::screen_access access = {}, QWidget* parent = nullptr);
    ~person_form() override;

    // `goods`: the goods the goods grid offers (read at first use).
    static record::record_screen_declaration declaration(person_kind kind, std::shared_ptr<goods_source> goods =
                                                                               std::make_shared<goods_source>());
    static QString form_name(person_kind kind);

    person_kind kind() const { return kind_; }
    // The declared drop-down of a card column (laghab, sex, tabag ...
    // hasab, matrix, person_sale, tob); null when the kind has none.
    QComboBox* pick(const QString& column) const;
    kit::line_grid* phones() const { return phones_; }
    kit::line_grid* members() const { return members_; }
    kit::line_grid* indices() const { return indices_; }
    kit::line_grid* goods() const { return goods_; }
    QTableWidget* history() const { return history_; }
    kit::file_grid* files() const { return files_; }
    kit::page_set_panel* pages() const { return pages_; }
    kit::image_panel* signature(int n) const { return n == 1 ? sign1_ : sign2_; }
    QTabWidget* card_pages() const { return card_pages_; }
    int scans_tab() const { return scans_tab_; }

    // The search tab's "محاسبه": the persons meeting the panel become the
    // list and the steps walk them; "پاك كن" empties panel and list.
    bool search() override;
    void clear_search();
    const routines::record_set& result() const { return result_; }
    QStringList result_codes() const;
    // The found persons as the card's prints read them: every column of the
    // search result named as stored (column_name_role), the rows in the
    // list grid's order and filter.
    std::unique_ptr<QStandardItemModel> printed_rows() const;

    // The list tab's collection button: the listed persons become a new
    // collection named "مجموعه اشخاص نمونه" after the question.
    bool save_list_as_collection();
    // The agent strip: the chosen agent on every listed person (two questions).
    bool set_agent_on_list();
    // The send buttons: the listed persons with an address go to the
    // sending screen in memory.
    void send_to_list(const QString& what);

    // Legal persons, behind the marker file and the administrator right:
    // "tel.txt" into the phones grid; a number deleted from every person.
    bool maintenance_offered() const { return maintenance_; }
    bool read_tel_file();
    bool delete_number_everywhere(const QString& number);
    // "خروجي XML": the numbers of the phones grid as the fax-list file in
    // the user's transfer folder; the path written, empty when nothing was.
    QString export_fax_list();
    // "خروجي winfax": the phones grid keeps the pairs fewer than two phone
    // lines of the company carry, written as "input_fax.txt" in the data
    // root; the path written, empty when nothing was.
    QString export_winfax();

    // The code-search box: shown by a double-click on the code box (not
    // while a new person is typed); leaving it shows the person of exactly
    // the typed code, or says there is none and keeps the card.
    QLineEdit* find_serial_box() const { return find_serial_; }
    bool find_code(const QString& typed);
    // The code box's list of detail accounts: the account's number becomes
    // the code and the detail account, its name the person's name.
    QComboBox* account_list() const { return accounts_; }
    // The search tab's goods combo.
    QComboBox* part_list() const { return part_list_; }
    // Leaving the goods combo: a blank text or an item's name (picked or
    // typed in full) is taken; any other text is not.
    bool take_part_list_text();
    void choose_account(const QString& number, const QString& name);
    // The goods the goods grid offers (read at first use).
    goods_choice& goods_list() const;
    // Leaving a title box of a natural person: at most 10 characters, else
    // the refusal is shown (false).
    bool title_fits(QWidget* box) const;

protected:
    // The declared rules of the person register, over the screen's login.
    record::record_rules& rules() override;
    record::record_rights rights_now() override;
    void after_show(const kit::field_row& row) override;
    void clear_fields() override;
    void set_fields_enabled(bool on) override;
    void prepare_new() override;
    bool before_save(kit::field_row& row, bool adding) override;
    store::save_outcome save_record(bool adding) override;
    store::save_outcome delete_record(const QVariant& key) override;
    std::vector<record::list_row> list_rows() override;
    bool own_input_changed() const override;
    void state_changed() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    person_form(person_kind kind, login_state& state, kit::screen_access access, QWidget* parent,
                std::shared_ptr<goods_source> goods);
    void build_card();
    void build_search();
    void build_list();
    void build_scans();
    QWidget* page_of(int tab, QWidget* extra);
    // Builds the declared side grid `box` of `tab` into a new holder.
    QWidget* declared_grid(const QString& box, int tab, kit::line_grid*& grid);
    QStringList entries(int list_code) const;
    QStringList index_names() const;
    // The sales agents: code, family, name, title.
    std::vector<QVariantList> agent_rows() const;
    // A drop-down of the agents by name, each holding the agent's code.
    void fill_agents(QComboBox* box) const;
    void show_signatures(const QVariantList& lines);
    void show_side_lines(const kit::field_row& row);
    // The code of the person shown (empty when none).
    QString loaded_code() const;
    void on_tab(int index);
    connection& conn() const;
    person_store& store() const;
    bool may_change_attachments() const;
    void build_code_box();
    void narrow_goods();
    void fill_part_list(QComboBox* goods) const;
    void fill_accounts();

    person_kind kind_;
    person_kind_codes codes_;
    login_state& state_;
    std::unique_ptr<record::record_rules> rules_;
    mutable std::unique_ptr<person_store> store_;
    mutable connection* store_conn_ = nullptr;
    std::unique_ptr<masterdata::base_lists> lists_;
    QComboBox* part_list_ = nullptr;
    QTabWidget* card_pages_ = nullptr;          // SSTab2
    QTabWidget* inner_pages_ = nullptr;         // SSTab3
    kit::line_grid* phones_ = nullptr;
    kit::line_grid* members_ = nullptr;
    kit::line_grid* indices_ = nullptr;
    kit::line_grid* goods_ = nullptr;
    QTableWidget* history_ = nullptr;
    kit::file_grid* files_ = nullptr;
    kit::page_set_panel* pages_ = nullptr;
    kit::image_panel* sign1_ = nullptr;
    kit::image_panel* sign2_ = nullptr;
    QByteArray sign_bytes_[2];
    bool own_changed_ = false;
    int scans_tab_ = -1;
    qint64 scans_of_ = -1;                      // the person whose pages the scans tab shows
    routines::record_set result_;
    QStringList index_captions_;
    bool maintenance_ = false;
    QLineEdit* find_serial_ = nullptr;
    refilling_combo* accounts_ = nullptr;
    std::shared_ptr<goods_source> goods_source_;
};

} // namespace kavon::parties
