#pragma once
#include <QString>
#include <array>
#include <memory>

#include "database/store/attachment_store.h"
#include "database/store/register_store.h"
#include "kit/record/record_screen.h"

class QAbstractItemModel;

namespace kavon {
struct login_state;
struct report_context;
class connection;
class print_form;
}

namespace kavon::documents {
struct document_kind;
}

// The festival entry register: one row of `kavon_velmora` per film entered
// at the festival, with its scanned application pages (kind 57 of the
// page store). The register is the automation's: its rights, its log and
// its kind.
namespace kavon::secretariat::festival {

namespace texts {
inline const QString caption = QStringLiteral("سينما ولمورا &  اتوماسيون اداري");
// The log text, followed by the entry's serial.
inline const QString log_text = QStringLiteral(" سينماي ولمورا به شماره سريال ");
inline const QString serial_missing = QStringLiteral(" اين شماره سريال وجود ندارد ");
inline const QString code_missing = QStringLiteral(" اين شماره کد وجود ندارد ");
inline const QString duplicate_title = QStringLiteral(" نام تکراري ميباشد شماره سريال ");
inline const QString delete_question =
    QStringLiteral(" توجه داشته باشيد به هنگام حذف سند شماره سريال يك شماره كم  ميگردد .. بايد قبل از عمل حذف "
                   "كليه كاربران از صفحه سند خارج شده باشند ") +
    QStringLiteral("\r\n\r\n") + QStringLiteral(" سند بطور كامل حذف ميگردد ..... ادامه ");
// The caption of the fifth section mark: the festival's named award.
inline const QString named_award = QStringLiteral("جايزه ويژه ولمورا");
} // namespace texts

// The automation's rights: new, save, cancel and the pages under the first,
// delete under the second.
inline const QString update_right = QStringLiteral("menu_kavon_auto_updateable");
inline const QString delete_right = QStringLiteral("menu_kavon_auto_deleteable");

inline const QString table = QStringLiteral("kavon_velmora");

// The document kind `velmora`.
const documents::document_kind& entry_kind();

// The register: serial given at save (the largest of the company plus one,
// under the kind's lock), today's date on a new entry, `ID_number` the
// number its text begins with, `text37` 0; a delete takes the entry's pages
// with it and moves the later entries and their pages one number down;
// save under the update right, delete under the delete right, both asked
// inside the store.
std::shared_ptr<const store::register_decl> entry_register();

// The pages of entry `serial`.
store::attachment_owner entry_pages(short company, qint64 serial);

// The serial of the first entry of the company whose title is `title`
// (trimmed); 0 when none.
qint64 entry_with_title(const store::login& who, const QString& title);
// The serial of the first entry whose registration code is `code`
// (trimmed); 0 when none.
qint64 entry_with_code(const store::login& who, const QString& code);

// The number a typed identification text begins with ("007" 7, "12a" 12,
// "" and "a1" 0).
qint64 id_number_of(const QString& typed);

// The screen's declaration and its registration with the opener.
record::record_screen_declaration entry_screen_declaration();
void register_festival_entry_forms();

// The application form's declaration line of an entry: the applicant, the
// role, the film and the sections applied for (`marks`: check1 .. check5).
QString declaration_line(const QString& applicant, const QString& role, const QString& film,
                         const std::array<bool, 5>& marks);

// The print layouts: `kavon_AUTO_VELMORA<n>_rep`.
QString entry_layout_name(int number);
// The entries a list shows, in its order, with every column the layouts
// print; null when it lists none.
std::unique_ptr<QAbstractItemModel> listed_entries(QAbstractItemModel& listed, connection& conn, short company);
// List layout `number` (1 to 6, 8) over `entries`; null for another number.
std::unique_ptr<print_form> entry_list_print(int number, QAbstractItemModel& entries, const report_context& context);
// Registers the list layouts with the print button.
void register_festival_entry_prints();

} // namespace kavon::secretariat::festival
