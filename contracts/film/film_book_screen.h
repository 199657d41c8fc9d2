#pragma once
#include <QLabel>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "contracts/film/film_book.h"
#include "kit/report/report_screen.h"

namespace kavon {
struct login_state;
namespace store {
class query_model;
}
struct report_context;
}

namespace kavon::contracts {

struct film_lists;

// The film contract book `gharar_film_book`: the filters of the film
// contracts with the payment dates and "فقط با پرداختي", the list
// `SSDBGrid1` with its nine sums, the payments summary `SSDBGrid3` and the
// ledger lines `SSDBGrid4` of the summary's current row; `m_sanad` opens
// the film contract of the list's row. It opens on the fiscal year's first
// day to today, "در حال اجرا", without a run.
class film_book_screen : public kit::report_screen {
    Q_OBJECT
public:
    // `years` the fiscal years in place of the server's: the book reads
    // those up to the current one, the project list every one.
    explicit film_book_screen(login_state& state, std::function<QStringList(login_state&)> years = {},
                              QWidget* parent = nullptr);
    ~film_book_screen() override;

    static kit::report_decl declared(const std::shared_ptr<film_lists>& lists);

    // The last run's sums, as the labels show them.
    const film_book_sums& sums() const { return sums_total_; }
    // The contracts the last run lists (none before a run).
    const film_book_source* source() const { return source_.get(); }
    // The list's row the single-contract prints take (none: nullptr).
    const film_book_row* current_book_row() const;
    // "پاك كن": the filters emptied (the payment filter kept), the list
    // emptied; the summary, its lines and the sums stay as they are.
    void reset();
    // A sum's label under the list ("sum_mandeh" ...).
    QLabel* sum_label(const QString& box) const;
    // The ledger lines of the summary's current row, as shown.
    const std::vector<film_ledger_line>& shown_lines() const { return lines_; }
    // The payment "to" date of the last run.
    const QString& paid_to() const { return paid_to_; }
    // The project list `gharar_film_book_projeh_rep` over the list's rows
    // in their order, in its preview; null while the list is empty.
    QWidget* show_project_list(const report_context& context) const;
    // Its lines, in the list's order.
    std::vector<film_project_row> project_rows() const;
    // The one-contract form `form` of the list's current row in its
    // preview; null without a row.
    QWidget* show_control(const QString& form, const report_context& context) const;

protected:
    bool run_sheets() override;

private:
    film_book_screen(std::unique_ptr<kit::report_decl> decl, std::shared_ptr<QStringList> all_years, login_state& state,
                     QWidget* parent);
    void fill_lines();
    std::unique_ptr<store::query_model> paged_rows(QStringList names,
                                                   std::function<QVariantList(const film_book_row&)> row) const;

    std::unique_ptr<kit::report_decl> decl_;
    std::shared_ptr<QStringList> all_years_;

    login_state& state_;
    std::shared_ptr<const film_book_source> source_;
    film_book_sums sums_total_;
    mutable std::optional<film_book_row> current_;
    QString paid_to_;
    std::vector<film_ledger_line> lines_;
    std::map<QString, QLabel*> sums_;
};

void register_film_book();

} // namespace kavon::contracts
