#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "database/empty_date.h"
#include "database/store/attachment_store.h"
#include "database/store/register_store.h"
#include "database/store/settings_row.h"
#include "database/store/usage_registry.h"

namespace kavon::documents {
struct document_kind;
} // namespace kavon::documents

namespace kavon::contracts {

// The rights that guard the contracts' changes and deletes.
namespace contract_rights {
inline const QString update = QStringLiteral("menu_gharar_updateable");
inline const QString remove = QStringLiteral("menu_gharar_deleteable");
} // namespace contract_rights

// The travel names of a contract's lines.
namespace contract_lines {
inline const QString goods = QStringLiteral("gharar_sanad_part");
inline const QString schedule = QStringLiteral("gharar_sanad_money");
inline const QString deductions = QStringLiteral("gharar_sanad_kasr");
} // namespace contract_lines

// Fixed texts of the contract register, as the user reads them.
namespace contract_texts {
// What follows the reason of a refused save, after two carriage returns.
inline const QString refused_tail = QStringLiteral(" ثبت امكان پذير نيست ");
inline const QString final_document = QStringLiteral(" سند قطعي شده ميباشد ");
inline const QString no_number = QStringLiteral("شماره قرارداد  وارد نشده است ");
inline const QString no_date = QStringLiteral(" تاريخ قرارداد وارد نشده است ");
inline const QString no_begin = QStringLiteral(" تاريخ شروع قرارداد وارد نشده است ");
inline const QString no_end = QStringLiteral(" تاريخ خاتمه قرارداد وارد نشده است ");
inline const QString no_party = QStringLiteral("  طرف قرارداد مشخص نشده است ");
inline const QString no_amount = QStringLiteral(" مبلغ قرارداد وارد نشده است ");
inline const QString no_kind = QStringLiteral(" نوع قرارداد مشخص نشده است ");
inline const QString currency_no_type = QStringLiteral(" مبلغ ارز وارد شده است ولي نوع ارز مشخص نشده است ");
inline const QString currency_no_rate = QStringLiteral(" مبلغ ارز وارد شده است ولي نرخ تبديل مشخص نشده است ");
inline const QString type_no_currency = QStringLiteral(" مبلغ ارز وارد نشده است ولي نوع ارز مشخص شده است ");
inline const QString rate_no_currency = QStringLiteral(" مبلغ ارز وارد نشده است ولي نرخ تبديل مشخص شده است ");
inline const QString no_situation = QStringLiteral(" وضعيت قرارداد مشخص نشده است ");
inline const QString duplicate_number = QStringLiteral(" شماره قرارداد تکراري ميباشد ");
inline const QString line_head = QStringLiteral("خطا در خط ");
inline const QString line_tail = QStringLiteral(" كالا بطور صحيح وارد نشده است . ");
inline const QString earlier_later =
    QStringLiteral(" تاريخ قرارداد قبلي بزرگتر ميباشد ... ترتيب تاريخ بايد رعايت گردد.. ");
inline const QString later_earlier =
    QStringLiteral(" تاريخ قرارداد بعدي كوچكتر ميباشد ... ترتيب تاريخ بايد رعايت گردد.. ");
inline const QString before_last = QStringLiteral(
    " تاريخ قرارداد از تاريخ آخرين قرارداد ثبت شده كوچكتر ميباشد ... ترتيب تاريخ بايد رعايت گردد.. ");
inline const QString number_kept = QStringLiteral(
    " شماره قرارداد داراي سابقه  ثبت ميباشد امكان تغيير شماره قرارداد وجود ندارد. ");
inline const QString save_as_new = QStringLiteral(
    " سند فوق توسط كاربران ديگر حذف شده است . آيا مايليد اطلاعات روي صفحه به عنوان سند جديد ذخيره گردد ..... ادامه ");
inline const QString final_remove = QStringLiteral(" سند قطعي شده ميباشد .... حذف امكان پذير نيست ");
inline const QString quoted_remove = QStringLiteral(" امكان حذف قرارداد وجود ندارد .....");
inline const QString remove_question = QStringLiteral(" سند بطور كامل حذف ميگردد ..... ادامه");
inline const QString no_such_serial = QStringLiteral(" اين شماره سريال قرارداد وجود ندارد ");
inline const QString no_such_number = QStringLiteral(" اين شماره قرارداد وجود ندارد ");
inline const QString log_save = QStringLiteral("قراردادها  شماره ");
inline const QString log_remove = QStringLiteral(" قراردادها به شماره قرارداد ");
// A refusal of the check: the reason, two carriage returns and the tail.
QString refusal(const QString& reason);
} // namespace contract_texts

// The kinds and situations a contract takes, in the order they are offered.
QStringList contract_kinds();
QStringList contract_situations();

// The contract kind of the document registry (serials, pages, files,
// history, referral and cartable rows).
const documents::document_kind& contract_kind();

// The contracts of a company: one row of `gharar_sanad` per contract, keyed
// by its serial, with its goods lines, schedule and deductions. A new
// contract takes the largest serial plus one under the kind's lock; a save
// runs the fifteen checks in their order once, inside the transaction,
// keeps a quoted number as stored (telling the use, and the keeping when
// another number was typed, on its way: save_outcome::told), keeps the
// dates in serial order when the settings ask for it, writes the
// header's own columns in place (the film columns stay) and replaces the
// lines; history and log rows go with it. A delete of a contract neither
// final nor quoted takes every row hanging on its serial with it and moves
// the later contracts down.
std::shared_ptr<const store::register_decl> contract_register();

// The travel names of a film contract's lines: the supplements' row, and
// the services and royalties of the contract (0) and its six supplements.
namespace film_lines {
inline const QString supplements = QStringLiteral("gharar_sanad_mot");
QString services(int mot);
QString royalties(int mot);
inline const QString shares = QStringLiteral("gharar_sanad_sharakat");
inline const QString terms = QStringLiteral("gharar_sanad_aghsat");
inline const QString guarantees = QStringLiteral("gharar_sanad_zamanat");
inline const QString payments = QStringLiteral("gharar_sanad_pardakhat");
} // namespace film_lines

// The log texts of the film contracts, each followed by the number.
namespace film_contract_texts {
inline const QString log_save = QStringLiteral("قراردادهاي فيلم به شماره ");
inline const QString log_remove = QStringLiteral(" قراردادهاي فيلم به شماره ");
} // namespace film_contract_texts

// The film contracts: the same register (table, serials, lock, delete with
// every row hanging on the serial) declared a second time for the
// film-contract screen. It writes the general columns but the official
// pair, the main contract's number, the agreement, the currency ones, the
// penalty and the final flag, which keep what they hold, and the film
// columns besides (the instalment and share columns it has no boxes for
// keep theirs too); its seven checks are check_film_contract's; its lines
// are the supplements' row and the film line tables (film_lines), each
// replaced on a save, the general lines left alone; its log rows say film
// contracts and it keeps no save history; its use check looks at the
// contract domain's places in the order and words of film_contract_uses().
std::shared_ptr<const store::register_decl> film_contract_register();
// The film contracts' own order and words of the contract domain's places:
// the ledger, the treasury, the stores, the trade documents and the
// letters first, in the film screen's words, then the domain's others.
std::vector<store::usage_wording> film_contract_uses();
// The columns a film contract's save writes.
const QStringList& film_contract_columns();

// The company's contract settings row (`gharar_setup`), made with the
// table's defaults when missing.
const store::settings_decl& contract_setup();
// Whether contract dates must follow the serials (`control_date` 1); the
// settings row is made when missing.
bool dates_in_order(const store::login& who);

// A refusal of the save's check: the message and the box the focus goes to.
struct contract_refusal {
    QString message;
    QString focus;
};

// The fifteen checks of a save in their order, on the record as typed
// (`adding` for a new contract), as the save runs them but outside it; the
// first that fails. Reads the stored row of the serial, the other numbers
// and the items.
std::optional<contract_refusal> check_contract(connection& conn, short company, const store::declared_record& record,
                                               bool adding);
// The film contracts' seven checks in their order (final, number, the three
// dates, the party, the number taken), as their save runs them.
std::optional<contract_refusal> check_film_contract(connection& conn, short company,
                                                    const store::declared_record& record, bool adding);

// The serial of the company's contract of the typed serial or number (a
// text that is no serial finds none); nullopt when there is none.
std::optional<qint64> find_by_serial(connection& conn, short company, const QString& typed);
std::optional<qint64> find_by_number(connection& conn, short company, const QString& typed);

// What is done to a contract's pages or files: a new page is taken by a
// final contract too; any other change is refused for it.
enum class contract_change { change, new_page };
// Why the pages of contract `serial` may not change now: no update right,
// no such contract (gone meanwhile), final (but for a new page); empty:
// they may. Inside a write's transaction (`inside_write`) the contract
// kind's lock is taken first.
QString contract_change_refusal(const store::login& who, qint64 serial, bool inside_write = false,
                                contract_change what = contract_change::change);
// The contract's scanned pages of one series (the kind's page codes 28,
// 29 and 30, in that order: `series` 0, 1, 2).
store::attachment_owner contract_pages(short company, qint64 serial, int series);

// The contract's attached files (the kind's `data_public` code).
store::attachment_owner contract_files(short company, qint64 serial);

// Why a stored contract may not be deleted: it is final (`message` the
// refusal), or its number is quoted elsewhere (`message` the use message,
// said before contract_texts::quoted_remove).
struct contract_delete_block {
    enum class cause { final, quoted };
    cause why = cause::final;
    QString message;
};
// What keeps the stored contract of `serial` from being deleted; nullopt
// when nothing does.
std::optional<contract_delete_block> contract_delete_refusal(store::register_store& contracts, qint64 serial);

} // namespace kavon::contracts
