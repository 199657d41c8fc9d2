#pragma once
// The activity statement of one centre, project or person: a report screen
// of tabs, one kind of document each, over the subject's pick box and a
// period. "محاسبه" computes the tab in front only; each tab keeps its rows,
// totals and the inputs they were computed with until its own next
// computation.
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "kit/report/report_screen.h"
#include "statements/statement_sources.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kavon {
enum class lookup_list;
struct login_state;
struct report_context;
}

namespace kavon::statements {

class merged_lines;

enum class tab_kind {
    merged, ledger, receipts, payments, stock_in, stock_out, purchases, sales, letters_in, letters_out,
    personnel, assets, proforma, calls, meetings, bought, sold, requests
};

// A label under a tab's grid: one of the tab's totals.
struct tab_total {
    QString box;       // "sum_debit" ...
    QString figure;    // debit, credit, money, quantity, fee, amount, count, kharid, tamam
    kit::report_shows shows = kit::report_shows::amount;
};

struct statement_tab {
    QString caption;
    QString grid;      // "SSDBGrid1" ...
    tab_kind kind = tab_kind::ledger;
    std::vector<kit::report_column> columns;
    std::vector<tab_total> totals{};
    QString print_form{};       // empty: the tab prints nothing
    bool reports_position = true;
    QString shade_even{};       // the document number shading its rows
};

struct statement_decl {
    side who = side::centre;
    QString form_name;          // "center_amal"
    QString caption;
    QString subject_box;        // "center_list"
    QString subject_label;      // "نام مركز"
    QString subject_column;     // "center"
    QString no_subject;         // the message without a subject
    QString all_subjects;       // the print's name when none is given
    lookup_list list{};
    std::vector<statement_tab> tabs;
    kit::report_decl frame{};   // made by make_frame
};

// The report screen's declaration of a statement: the subject's pick box,
// the two dates, a page and a sheet per tab.
void make_frame(statement_decl& decl);

// What one tab's last computation left: the inputs and the subject's name
// as they stood, and the totals' texts.
struct tab_result {
    bool computed = false;
    statement_inputs used{};
    QString subject_name;
    std::map<QString, QString> totals;
    std::vector<item_line> items{};   // the per-item tabs' lines
};

class statement_screen : public kit::report_screen {
    Q_OBJECT
public:
    statement_screen(const statement_decl& decl, login_state& state, QWidget* parent = nullptr);
    ~statement_screen() override;

    const statement_decl& statement() const { return decl_; }
    int tab_in_front() const;
    // Computes the tab in front as "محاسبه" does; false when refused.
    bool compute();
    // Computes tab `tab` (brought to the front first).
    bool compute_tab(int tab);
    const tab_result& result(int tab) const { return results_.at(size_t(tab)); }
    // A total label's text ("0" before a computation, the asset tab's
    // empty).
    QString total_label(const QString& box) const;
    // The ledger grid's codes in place of the names, or back.
    void switch_codes();
    bool codes_shown() const { return codes_; }
    // The stock tabs' column boxes.
    QCheckBox* column_box(const QString& name) const;
    // The rows a tab shows now (paged or in memory).
    QAbstractItemModel* tab_rows(int tab) const;
    // The person's card (`SSCommand6`): the natural or legal person screen
    // under its right; nothing before a person is picked.
    bool open_card();
    QString picked_person_kind() const { return picked_kind_; }
    merged_lines* merged() const { return merged_.get(); }
    // The print form of the tab in front over its rows, or nothing.
    QWidget* print_tab(int tab, const report_context& context);

protected:
    bool run_sheets() override;

private:
    void add_tab_controls();
    statement_inputs inputs() const;
    QString subject_text() const;
    bool fill(int tab, const statement_inputs& in);
    void set_totals(int tab, const std::map<QString, QString>& texts);
    void show_items(int tab, const std::vector<item_line>& lines);

    const statement_decl& decl_;
    login_state& state_;
    std::vector<tab_result> results_;
    std::map<QString, QLabel*> total_labels_;
    std::map<QString, QCheckBox*> boxes_;
    QPushButton* code_button_ = nullptr;
    bool codes_ = false;
    QString picked_kind_;
    std::unique_ptr<merged_lines> merged_;
};

// Registers the statement's screen and the print forms of its tabs.
void register_statement(const statement_decl& decl);

} // namespace kavon::statements
