#pragma once
#include "database/work_progress.h"
#include <QString>
#include <QStringList>
#include <functional>

#include "database/store/register_store.h"   // store::login
#include "database/store/settings_row.h"

namespace kavon::contracts {

// Fixed texts of the contract settings, the carry-over and the wipe.
namespace contract_carry_texts {
inline const QString no_situation = QStringLiteral(" وضعيت قراردادها مشخص نشده است ");
inline const QString long_question = QStringLiteral(" ممكن است بسيار وقت گير باشد آيا شما مطمئن هستيد ..... ادامه");
inline const QString year_head = QStringLiteral(" سال مالي ");
inline const QString year_tail = QStringLiteral(" وجود ندارد ");
inline const QString none_head = QStringLiteral(" قرارداد با وضعيت ");
inline const QString none_tail = QStringLiteral(" وجود ندارد ");
inline const QString carried = QStringLiteral(" انتقال اطلاعات صورت گرفت ");
inline const QString stopped = QStringLiteral(" انتقال اطلاعات متوقف گرديد ");
// A step's contracts name codes of other registers the next year does not
// hold: the year between the head and the tail, then the codes.
inline const QString codes_head = QStringLiteral(" كدهاي زير در سال مالي ");
inline const QString codes_tail = QStringLiteral(" تعريف نشده است ");
inline const QString last_carried = QStringLiteral(" آخرين قرارداد منتقل شده شماره ");
inline const QString none_carried = QStringLiteral(" هيچ قراردادي منتقل نگرديد ");
inline const QString skipped = QStringLiteral(" قراردادهاي زير در سال بعد وجود داشت و منتقل نگرديد : ");
inline const QString carried_count = QStringLiteral(" تعداد قراردادهاي منتقل شده :");
inline const QString skipped_count = QStringLiteral(" تعداد قراردادهاي موجود در سال بعد كه منتقل نگرديد :");
// The person stopped the run between two steps: what was carried stays.
inline const QString halted = QStringLiteral(" انتقال اطلاعات به درخواست كاربر متوقف گرديد ");
inline const QString log_amal = QStringLiteral("انتقال");
inline const QString log_text = QStringLiteral(" اطلاعات قراردادها به سال بعد");
inline const QString wipe_question = QStringLiteral(" حذف اطلاعات بدون بازگشت ميباشد ... آيا شما مطمئن هستيد ..... ادامه ");
inline const QString wipe_again = QStringLiteral(" آيا مجددا شما مطمئن هستيد ..... ادامه ");
inline const QString wiped = QStringLiteral(" حذف اطلاعات صورت گرفت ");
inline const QString wipe_amal = QStringLiteral("حذف");
inline const QString wipe_log_text = QStringLiteral(" اطلاعات قراردادها در سال بعد");
inline const QString settings_log_text = QStringLiteral(" تنظيمات سيستم قراردادها ");
// The next fiscal year has no database.
QString no_year(const QString& year);
} // namespace contract_carry_texts

// The settings the contract settings page owns: the date-order check of
// the company's `gharar_setup` row, saved in place (the other columns
// keep what they hold) with its log row in the contracts' log.
const store::settings_decl& contract_setup_page_row();

// How a carry-over ended.
enum class carry_outcome {
    no_situation,      // refused: no situation chosen
    no_year,           // refused: the next year has no database
    none_of_situation, // refused: no contract of the situation
    carried,           // something was carried (the rest, if any, was in the next year already)
    nothing_carried,   // every contract of the situation was in the next year already
    stopped,           // a contract's copy failed: what was carried before stays
    halted,            // the person stopped the run between two steps: what was carried stays
};

// What a carry-over did: the outcome, the notice saying it, the contracts
// carried, the numbers the next year already held (skipped), and, when a
// contract's copy failed, where the run stopped.
struct carry_result {
    carry_outcome outcome = carry_outcome::carried;
    bool refused = false;   // one of the three refusals: nothing was tried
    QString notice;
    int carried = 0;
    QString last_carried;
    QStringList skipped;
    bool stopped = false;
    QString failure;   // the engine's words of the failure, for the error report only
    // The codes of other registers the failing contract names that the next
    // year does not hold, as the notice names them (empty: another failure).
    QString missing_codes;
};

// How many contracts one step of the carry-over carries: one transaction
// here and one in the next year a step.
constexpr int carry_chunk = 100;

// Carries the login's company's contracts of `situation` (all of them,
// final or not, in serial order) into the year `next_year` of the same
// server, `chunk` contracts a step: each step reads its contracts here
// under the contract lock and writes them there in one transaction under
// the contract lock, numbered after that year's largest serial, with their
// goods lines, schedule, pages (28, 29, 30), files (15) and film rows,
// every column but the serial kept; their deductions, episodes and history
// stay. A number the next year holds already is skipped. `each` runs for
// every contract carried, in order, inside its step's transaction once the
// step's rows are written (a progress display); what it throws rolls the
// step back. A step that fails is tried again a contract at a time, so
// every contract before the failing one stays carried and the run stops
// there. A step checks the codes of other registers its rows name (the
// parties, centres, projects, items) there, under the locks their code
// changes hold there, taken before it writes: one the next year does not
// hold fails the step so, the notice naming the codes. The log row goes into the current year when something was
// carried.
// A stop asked through `progress` is heard between two steps (each step is
// whole in both years): the run ends there as `halted`, what was carried
// stays (a later run skips it) and is logged.
carry_result carry_contracts(const store::login& who, const QString& situation, const QString& next_year,
                             const std::function<void(const QString& number)>& each = {}, int chunk = carry_chunk,
                             work_progress& progress = unwatched_progress());

// What a wipe did: done, or refused because the next year has no database;
// the notice says which.
struct wipe_result {
    bool done = false;
    QString notice;
};

// Empties the next year of the login's company's contracts with every row
// the contract kind declares hanging on them (lines, pages, files, film
// rows, history, referral rows), in one transaction there.
wipe_result wipe_next_year(const store::login& who, const QString& next_year);

} // namespace kavon::contracts
