#pragma once
#include <QString>

#include "database/store/register_store.h"
#include "database/store/settings_row.h"
#include "database/work_progress.h"

namespace kavon::kit {
struct settings_page_decl;
}

namespace kavon::assets {

// Fixed texts of the asset settings and their runs.
namespace asset_setup_texts {
inline const QString form = QStringLiteral("amval_setup");
inline const QString right = QStringLiteral("menu_amval_setup");
inline const QString log_text = QStringLiteral(" تنظيمات سيستم اموال ");
inline const QString done = QStringLiteral(" تنظيمات انجام گرديد ");
inline const QString rebuild_question =
    QStringLiteral(" ممکن است در زمان محاسبه و حذف استهلاک اختلالي در خطوط شبکه و يا برق شهري بوجود آيد که باعث بهم "
                   "ريختگي در گزارشات استهلاک ميگردد از اين کليد براي رفع بهم ريختگي ميتوان استفاده نمود ")
    + QStringLiteral("\r\r") + QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه ");
inline const QString fill_question =
    QStringLiteral(" براي اموالي كه نام آنها وارد نشده است نام كالاي مرتبط با اموال از انبارداري خوانده شده و جايگزين "
                   "ميگردد ")
    + QStringLiteral("\r\r") + QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه ");
// The steps the progress window names.
inline const QString step_sums = QStringLiteral(" جمع استهلاک و ارزش افزوده اموال ");
inline const QString step_cards = QStringLiteral(" تنظيم مبلغ دفتري اموال ");
inline const QString step_fill = QStringLiteral(" تنظيم اموال ");
} // namespace asset_setup_texts

// The company's asset settings row: the first month of the new fiscal
// year, the stocktake switch and the cost check switch, written in place
// (the row's other columns keep what they hold) with the asset log's row.
const store::settings_decl& asset_setup_row();

// The settings page over it with its runs' buttons.
kit::settings_page_decl asset_setup_page();

// Each card's booked depreciation and added value summed again from its
// value rows (0 without any) and its book value worked out anew, in one
// transaction under the cards' lock; only the cards whose figures change
// are written. A stop asked through `progress` (work_stopped) or a failure
// leaves every card as it was.
void rebuild_book_values(const store::login& who, work_progress& progress = unwatched_progress());

// Cards without a name, unit, class or group take their item's; every
// card's book value is worked out from its value rows; value rows without
// a method take their card's method, life and rate. One transaction under
// the cards' lock; a stop between two of its statements leaves everything
// as it was.
void fill_in_from_items(const store::login& who, work_progress& progress = unwatched_progress());

} // namespace kavon::assets
