#pragma once
// Depreciation booked month by month: the fiscal month a run books, the
// amount a card gets for it by its method, and the monthly and yearly runs
// with their undo. Headless; every run is one transaction under the
// company's depreciation lock, so a run that fails or is stopped leaves
// nothing.
#include <QString>
#include <QStringList>
#include <optional>

#include "database/store/register_store.h"

namespace kavon {
class work_progress;
}

namespace kavon::assets {

namespace depreciation_texts {
inline const QString run = QString::fromUtf8("محاسبه استهلاك");
inline const QString undo = QString::fromUtf8("حذف استهلاك");
inline const QString month_already_run =
    QString::fromUtf8(" محاسبه استهلاك براي اين ماه قبلا صورت گرفته است .... محاسبه مجدد امكان پذير نيست ");
inline const QString year_already_run =
    QString::fromUtf8(" محاسبه استهلاك قبلا صورت گرفته است .... محاسبه مجدد امكان پذير نيست ");
inline const QString run_done = QString::fromUtf8(" محاسبه انجام گرديد ");
inline const QString undo_done = QString::fromUtf8(" حذف انجام گرديد ");
inline const QString row_text = QString::fromUtf8(" محاسبه استهلاك براي ماه ");
inline const QString month_log = QString::fromUtf8(" محاسبه يا حذف استهلاك براي ماه ");
inline const QString month_log_account = QString::fromUtf8(" براي معين ");
inline const QString year_log = QString::fromUtf8(" محاسبه يا حذف استهلاك براي کليه ماه ها ");
inline const QString year_log_account = QString::fromUtf8(" محاسبه يا حذف استهلاك براي کليه ماه ها براي معين اموال ");
} // namespace depreciation_texts

// A card's depreciation method, read from the text its `ravash` column
// stores.
enum class depreciation_method { none, straight, declining, production, other };
depreciation_method method_of(const QString& ravash);

// The twelve month names in calendar order.
const QStringList& month_names();
// The number (1..12) of a month name, 0 for any other text.
int month_number(const QString& name);

// A month of the fiscal year: its calendar year, first and last day and
// the production column its figures stand in.
struct asset_period {
    int month = 1;
    QString year;        // four digits
    QString first_day;   // yyyy/mm/01
    QString last_day;    // day 31 for months 1..6, 30 for 7..12 (Esfand too)
    QString production_column;
};
// Month `month` of the fiscal year `fiscal_year` whose first month is
// `start_month` (1 when 0 or out of range).
asset_period period_of(int start_month, int month, int fiscal_year);
// The company's first fiscal month (`mah` of its asset settings): 1 when
// the settings row is missing or the text names no month.
int start_month(connection& conn, short company);
// The months of a fiscal year in their order: S..12, then 1..S-1.
QList<int> fiscal_months(int start_month);

// What a card's amount for a month depends on.
struct depreciation_inputs {
    QString ravash;
    qint64 added = 0;   // added value up to the month's last day
    qint64 tamam = 0;
    qint64 asset_before = 0;
    qint64 asset_first = 0;
    qint64 salvage = 0;   // asghat_price
    qint64 daftar = 0;
    qint64 mofid = 0;
    qint64 zarib = 0;
    qint64 tolid = 0;
    qint64 figure = 0;   // the month's production
    bool in_warehouse = false;
};
// The month's amount in whole rials, or nullopt when the card has no method
// (no row at all). Halves round to even; nothing passes through floating
// point. Throws when a figure leaves the 64-bit range.
std::optional<qint64> depreciation_for_month(const depreciation_inputs& in);

struct asset_account {
    QString number;
    QString name;
};

struct run_request {
    int fiscal_year = 0;
    int month = 0;   // the monthly run's month (1..12); unused by the yearly
    std::optional<asset_account> account;
    bool scrap = false;   // set (run) or clear (undo) the scrap flag
};

enum class run_outcome { done, refused };

// The monthly run and its undo. The run is refused (nothing written, no
// log row) when the month already holds a booked row within the account.
run_outcome run_month(const store::login& who, const run_request& request, work_progress& progress);
void undo_month(const store::login& who, const run_request& request, work_progress& progress);
// The yearly run over the fiscal months in order, refused when any row of
// the account holds a booked amount; its undo rebuilds the book values.
run_outcome run_year(const store::login& who, const run_request& request, work_progress& progress);
void undo_year(const store::login& who, const run_request& request, work_progress& progress);

} // namespace kavon::assets
