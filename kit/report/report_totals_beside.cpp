/*
 * Decides where a report's totals are summed: a short run in place on the caller's connections, a
 * long one as a long task on a connection of its own. Both ways call report_totals and then the
 * caller's `more`, so the caller gets the same kind of map from either. Years that fail in the
 * long task are marked in the caller's `years` after it has ended.
 */
#include "kit/report/report_totals_beside.h"

#include "database/db_error.h"
#include "database/dialect_extra_rows.h"
#include "database/schema.h"
#include "database/store/query_model.h"
#include "kit/work/long_task.h"

namespace kavon::kit {

qint64 listed_rows(const store::query_model* model)
{
    // A null model counts as not known, the same as one whose total has not been counted.
    return model && model->total_known() ? model->total_rows() : -1;
}

std::optional<QVariantMap> report_totals_beside(QWidget* parent, const QString& caption,
                                                const store::declared_query& rows, qint64 listed, short company,
                                                const std::vector<report_figure>& figures,
                                                const std::vector<report_derived>& derived,
                                                const QStringList& summed, report_years& years,
                                                const std::function<void(connection& conn)>& more)
{
    // Not counted yet: the run lists no more rows than its table holds, and
    // the engine knows about how many that is without counting them.
    if (listed < 0)
        try {
            listed = stored_rows_estimate(rows.conn(), rows.table().name);
        } catch (const db_error&) {
            // A failed estimate is not reported: it decides the way of summing, not the sums. At
            // -1 the run fails the test below and goes to the long task.
            listed = -1;
        }
    // 199,999 rows are summed here, 200,000 are not.
    if (listed >= 0 && listed < beside_from_rows) {
        QVariantMap sums;
        if (!summed.isEmpty())
            sums = report_totals(rows, company, figures, derived, summed, years);
        if (more)
            more(rows.conn());
        return sums;
    }
    const QStringList wanted = years.years();
    QStringList failed;
    const std::optional<QVariantMap> out = run_long_on<QVariantMap>(
        parent, caption, rows.conn().params(), [&](connection& conn, work_progress& progress) {
            progress.begin_step(totals_step);
            // The years opened anew here: a connection serves the thread
            // that opened it.
            report_years own = report_years::beside(conn, wanted);
            QVariantMap sums;
            if (!summed.isEmpty())
                sums = report_totals(rows.on(conn), company, figures, derived, summed, own, 0,
                                     totals_reading::chosen, progress);
            if (more)
                more(conn);
            // `own` ends with this work, so its failed years leave through `failed` and are put
            // into `years` below, back on the caller's side.
            failed = own.failed();
            return sums;
        });
    for (const QString& year : failed)
        years.fail(year);
    return out;
}

} // namespace kavon::kit
