/*
 * Works out the added columns of a report page and the totals of a run. compute_rows widens the
 * page step by step, by look-ups, run fills, then figures and derived columns, and hands back just
 * the added values; computed_rows answers from kept_ first when the declaration asks for it.
 * sum_totals goes another way: report_totals_beside reads the listed rows, and total_values_ is
 * filled by box.
 */
#include "kit/report/report_screen.h"
#include "database/empty_date.h"
#include "kit/report/report_memory_rows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "access/user_rights.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "database/store/query_model.h"
#include "database/year_store.h"
#include "kit/child_screen.h"
#include "kit/grid/data_grid.h"
#include "kit/opener.h"
#include "kit/report/report_print.h"
#include "kit/report/report_totals_beside.h"
#include "services/reports/print_registry.h"
#include "kit/session.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "services/ui/busy.h"
#include "services/ui/grid_layout.h"
#include "services/ui/look.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

// A report screen's computed rows and its totals summed in place.
namespace kavon::kit {

std::vector<QVariantList> report_screen::computed_rows(const routines::record_set& page, short company)
{
    if (decl_.keep_computed) {
        // The rows not computed yet in this run are computed together; the
        // others keep their values.
        std::vector<QVariantList> out(page.rows().size());
        std::vector<QVariantList> missing;
        std::vector<size_t> at;
        for (size_t r = 0; r < page.rows().size(); ++r) {
            // The first column alone identifies a row here, by its trimmed text, so 12 and "12 "
            // find the same kept values.
            const auto kept = kept_.find(match_key({page.rows()[r].value(0)}));
            if (kept != kept_.end()) {
                out[r] = kept->second;
            } else {
                missing.push_back(page.rows()[r]);
                at.push_back(r);
            }
        }
        if (!missing.empty()) {
            // The look-ups and figures see only the missing rows, and at leads back to the page:
            // with rows 1 and 3 missing, found[0] goes to row 1 and found[1] to row 3.
            const std::vector<QVariantList> found = compute_rows(routines::record_set(page.columns(), missing), company);
            for (size_t m = 0; m < at.size() && m < found.size(); ++m) {
                out[at[m]] = found[m];
                kept_[match_key({missing[m].value(0)})] = found[m];
            }
        }
        return out;
    }
    return compute_rows(page, company);
}

std::vector<QVariantList> report_screen::compute_rows(const routines::record_set& page, short company)
{
    std::vector<QVariantList> out(page.rows().size());
    connection& current = *state_.shared_connection;
    // The look-ups first, then the figures and derived columns, which may
    // read them.
    QStringList names = page.columns();
    std::vector<QVariantList> rows = page.rows();
    // Each row widened by the columns found for it.
    const auto widen = [&](const QStringList& added, const std::vector<QVariantList>& found) {
        for (size_t r = 0; r < rows.size(); ++r)
            for (int c = 0; c < added.size(); ++c) {
                // A look-up that returns too few rows or values still adds its columns, as invalid
                // values, so rows stays in step with names.
                const QVariant v = r < found.size() ? found[r].value(c) : QVariant();
                rows[r] << v;
                out[r] << v;
            }
        names << added;
    };
    for (const report_lookup& l : decl_.lookups)
        widen(l.names, l.read(current, company, page));
    // Unlike the look-ups, which get the bare page, a run fill gets the columns found so far, so
    // the order of run_fills matters when one reads another's column.
    for (const report_run_fill& f : decl_.run_fills)
        widen(f.names, f.read(current, *years_, company, run_request_, routines::record_set(names, rows)));
    const routines::record_set widened(names, rows);
    const std::vector<QVariantList> figures = fill_report_page(widened, company, decl_.figures, decl_.derived, *years_);
    for (size_t r = 0; r < out.size() && r < figures.size(); ++r)
        out[r] << figures[r];
    if (years_->partial())
        partial_ = true;
    return out;
}

bool report_screen::sum_totals(const store::declared_query& query, const store::login& who)
{
    total_values_.clear();
    if (decl_.totals.empty())
        return true;
    // Beside the window: each declared total by its aggregate statement,
    // the others over the listed rows read forward as the frame's are.
    QStringList read;
    // Two boxes may total the same column; it is read once and handed to both below.
    for (const report_total& t : decl_.totals)
        if (!t.aggregate && !read.contains(t.column))
            read << t.column;
    const report_request asked = request();
    QVariantMap aggregates;
    const std::optional<QVariantMap> summed = report_totals_beside(this, windowTitle(), query, listed_rows(model_),
        who.company, decl_.figures, decl_.derived, read, *years_, [&](connection& conn) {
            // The aggregates run on the connection handed in, not on the one the login carries, so
            // the login is copied and redirected.
            store::login on = who;
            on.conn = &conn;
            for (const report_total& t : decl_.totals)
                if (t.aggregate)
                    aggregates.insert(t.box, t.aggregate(on, asked));
        });
    // Without sums total_values_ stays empty, as cleared above, so no box keeps the total of an
    // earlier run.
    if (!summed)
        return false;
    for (const report_total& t : decl_.totals)
        total_values_.insert(t.box, t.aggregate ? aggregates.value(t.box) : summed->value(t.column));
    return true;
}

} // namespace kavon::kit
