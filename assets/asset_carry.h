#pragma once
#include <QString>

#include "database/store/register_store.h"
#include "database/work_progress.h"

namespace kavon::assets {

// Fixed texts of the carry of the asset register into the next year.
namespace asset_carry_texts {
inline const QString replace_warning =
    QStringLiteral(" توجه داشته باشد تمامي اسناد در سال بعد حذف ميگردند و اسناد جديد جايگزين ميگردد ");
inline const QString twice_warning = QStringLiteral(
    " توجه داشته باشيد امکان کنترل هزينه هايي که قبلا منتقل شده اند وجود ندارد و ممکن است دوبار منتقل گردد ");
inline const QString sure = QStringLiteral(" آيا شما مطمئن هستيد ... ادامه ");
inline const QString year_head = QStringLiteral(" سال مالي ");
inline const QString year_tail = QStringLiteral(" وجود ندارد ");
inline const QString none = QStringLiteral(" اموالي براي انتقال وجود ندارد ");
inline const QString carried = QStringLiteral(" انتقال اطلاعات صورت گرفت ");
inline const QString log_amal = QStringLiteral("انتقال");
inline const QString log_register = QStringLiteral(" اطلاعات اموال به سال بعد");
inline const QString log_added_value = QStringLiteral(" هزينه ارزش افزوده به سال بعد");
// The codes of other registers the carried cards name that the next year
// does not hold: the year between the head and the tail, then the codes.
inline const QString codes_head = QStringLiteral(" كدهاي زير در سال مالي ");
inline const QString codes_tail = QStringLiteral(" تعريف نشده است و اموال منتقل نگرديد ");
inline const QString value_attach = QStringLiteral("هزينه ارزش افزوده سالهاي قبل");
// The steps the progress window names.
inline const QString step_cards = QStringLiteral(" انتقال اموال ");
inline const QString step_places = QStringLiteral(" انتقال محل استقرار اموال ");
inline const QString step_attributes = QStringLiteral(" انتقال شاخصهاي اموال ");
inline const QString step_values = QStringLiteral(" انتقال هزينه ارزش افزوده ");
} // namespace asset_carry_texts

// What is carried into the next year.
enum class carry_variant {
    held,          // the cards neither sold nor scrapped, replacing the next year's register
    unsold,        // the cards not sold (scrapped ones too), the same way
    added_value,   // only the added value of the cards the next year holds unsold and unscrapped, added again
};

// The question asked before a run: its warning, two returns, the doubt.
QString carry_question(carry_variant variant);

struct asset_carry_result {
    bool done = false;
    QString notice;      // the refusal, or the notice of the run
    qint64 cards = 0;    // cards carried (held, unsold)
    qint64 values = 0;   // added-value rows carried
};

// Carries the login's company's asset register into the year `next_year`
// of the same server. Refused before anything is written when that year
// has no database or no card of the company meets the variant's gate.
// Then, in one transaction of the next year (brought to the current
// layout first), under the cards' lock here: the held and unsold variants
// empty the company's four asset tables there, copy the chosen cards with
// their year's depreciation rolled into the opening depreciation and the
// purchase mark cleared, their placements and attributes; every variant
// adds one row per card and account whose added value sums above 0, dated
// on the first day of the next year's first month (the settings' month),
// and sums each card's added value there again. The log row is written
// here once the next year's part is kept. The codes of other registers
// the carried rows name (centres, projects, items, warehouses, persons)
// are checked there, under the locks their code changes hold there, taken
// before the rows are written: one the next year does not hold refuses the
// carry with nothing written, naming those codes. A stop asked through `progress`
// (work_stopped) or a failure leaves both years as they were.
asset_carry_result carry_assets(const store::login& who, carry_variant variant, const QString& next_year,
                                work_progress& progress = unwatched_progress());

} // namespace kavon::assets
