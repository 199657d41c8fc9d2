#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>
#include <vector>

#include "database/store/register_store.h"
#include "database/work_progress.h"

namespace kavon::parties {

// Persons travel between companies, years and servers as a set of five
// exchange files (persisted record sets), each one table's rows: the
// persons, their contact members, linked goods, phones and index values.
// The files refer to each other by the person code alone.
namespace exchange {
inline constexpr int file_count = 5;
inline const QStringList file_names = {QStringLiteral("file_person.xml"), QStringLiteral("file_person_member.xml"),
                                       QStringLiteral("file_person_part.xml"), QStringLiteral("file_person_tel.xml"),
                                       QStringLiteral("file_person_shakhes.xml")};
inline const QStringList tables = {QStringLiteral("file_person"), QStringLiteral("file_person_member"),
                                   QStringLiteral("file_person_part"), QStringLiteral("file_person_tel"),
                                   QStringLiteral("file_shakhes")};
// The column of each table that holds the person code.
inline const QStringList code_columns = {QStringLiteral("serial"), QStringLiteral("serial"), QStringLiteral("serial"),
                                         QStringLiteral("serial"), QStringLiteral("person")};
} // namespace exchange

namespace exchange_texts {
inline const QString export_caption = QStringLiteral("انتقال اطلاعات اشخاص تجاري");
inline const QString import_caption = QStringLiteral("دريافت اطلاعات اشخاص تجاري");
inline const QString nothing_selected = QStringLiteral(" اطلاعاتي مشخص نشده است ... ");
inline const QString overwrite_question = QStringLiteral(" آيا شما مطمئن هستيد اطلاعات قبلي پاك ميگردد ..... ادامه ");
inline const QString copy_failed = QStringLiteral(" اشکالي در انتخاب محل کپي وجود دارد ");
inline const QString saved_head = QStringLiteral(" فايلهاي ");
inline const QString saved_tail = QStringLiteral(" ذخيره شدند ");
inline const QString no_folder = QStringLiteral(" مسير مشخص نشده است ....  ");
inline const QString file_missing = QStringLiteral(
    " يكي از فايلهاي,   , file_person_shakhes.xml , file_person_tel.xml , file_person.xml , file_person_member.xml , "
    "file_person_part.xml در مسير مشخص شده وجود ندارد ....  ");
// A file that is no person set: the file's name and the reason follow.
inline const QString unreadable = QStringLiteral(" فايل قابل خواندن نيست .... انتقال امكان پذير نميباشد ");
inline const QString no_mode = QStringLiteral(" بايد يكي از مشخصه ها انتخاب گردد ....  ");
inline const QString nothing_loaded = QStringLiteral(" اطلاعاتي مشخص نشده است ....  ");
inline const QString replace_question = QStringLiteral(
    "توجه داشته باشيد اطلاعات اشخاص موجود حذف شده و اطلاعات جديد جايگزين ميگردد ..... ادامه ");
inline const QString add_question = QStringLiteral(
    "توجه داشته باشيد فقط اطلاعات اشخاص جديد به اطلاعات اشخاص موجود اضافه ميگردد ..... ادامه ");
inline const QString item_missing = QStringLiteral(" كد كالا تعريف نشده است .... انتقال امكان پذير نميباشد ");
inline const QString duplicate_code = QStringLiteral(" كد شخص تكراري ميباشد .... انتقال امكان پذير نميباشد ");
inline const QString company_question = QStringLiteral("توجه داشته باشيد اسناد به اطلاعات شركت فعال اضافه ميگردد ..... ادامه ");
inline const QString done = QStringLiteral(" انتقال انجام گرديد ");
inline const QString add_new = QStringLiteral("فقط اشخاص جديد منتقل گردند");
inline const QString replace_all = QStringLiteral("كليه اشخاص منتقل گردند");
inline const QString log_amal = QStringLiteral("انتقال");
inline const QString log_head = QStringLiteral(" اشخاص حقيقي و حقوقي با ماهيت ");
// A person a replace-all would remove is quoted elsewhere: the place's
// message follows, or this text and the code where the place says none.
inline const QString person_quoted = QStringLiteral(" كد شخص داراي گردش ميباشد .... انتقال امكان پذير نميباشد ");
inline const QString no_right = QStringLiteral(" شما مجوز دسترسي به اين قسمت را نداريد ");
// The steps a long export or import shows.
inline const QString step_write = QStringLiteral(" نوشتن فايل ");
inline const QString step_read = QStringLiteral(" خواندن فايل ");
inline const QString step_check = QStringLiteral(" بررسي اطلاعات اشخاص ");
inline const QString step_save = QStringLiteral(" ذخيره ");
} // namespace exchange_texts

// Who may export and import persons: the holder of the party settings
// right, checked where each runs.
bool may_exchange_persons(const store::login& who);

// A range of person codes; an empty bound sets none. Codes compare as
// texts.
struct code_range {
    QString from;
    QString to;
};

// The smallest and largest code of the company's persons, both kinds; empty
// when it has none.
code_range code_bounds(const store::login& who);

// The columns the export grid shows, right to left.
const QStringList& export_grid_columns();
// The persons a range selects, a row of export_grid_columns() each, by code.
std::vector<QVariantList> export_grid_rows(const store::login& who, const code_range& range);

struct export_result {
    bool done = false;
    QString message;
    qint64 persons = 0;
};

// Writes the five files of the range's persons and of every child row
// whose own code lies in the range into `folder`. Each file is written and
// synced under a temporary name; only when all five are whole does any
// replace its namesake, so a failure (or a stop) leaves the folder's
// earlier set as it was. Each file is a step of `progress`.
export_result export_persons(const store::login& who, const code_range& range, const QString& folder,
                             work_progress& progress = unwatched_progress());

// One file of a loaded set: its columns (the declared names they matched)
// and its rows, sorted by the person code.
struct loaded_file {
    QStringList columns;
    std::vector<QVariantList> rows;
    int code_at = -1;   // the person code's column
};

// A set as the load step read it; `refusal` says why it was not.
struct person_set {
    std::array<loaded_file, exchange::file_count> files;
    QString refusal;
    qint64 persons() const { return qint64(files[0].rows.size()); }
};

// Reads the five files of `folder`, each onto its table's declared columns:
// a column the table does not declare refuses the set, naming it.
person_set load_person_set(const QString& folder, work_progress& progress = unwatched_progress());

// The persons of a loaded set as the import grid shows them: serial,
// laghab, name, family, tabag, faliat, bakhsh, artabat.
const QStringList& import_grid_columns();
std::vector<QVariantList> import_grid_rows(const person_set& set);

enum class import_mode { add_new, replace_all };

struct import_result {
    bool done = false;
    QString message;
    qint64 persons = 0;
};

// The checks made before the import's last question, in order: a value
// its column cannot hold as it stands (the invalid-value text naming the
// column); a person code twice in the set; a linked good the company lacks. The refusal, or
// nullopt when the set passes.
std::optional<QString> check_person_set(const store::login& who, const person_set& set);

// Writes the loaded set into the login's company in one transaction: the
// pick-list texts the persons carry, then in replace-all mode every person
// of the company and its child rows go (refused while another module
// quotes a person the set does not bring back), then the persons and their
// child rows, each value bound to its declared column; `company` is the
// login's, pictures empty; in add-new mode a person whose code the company
// has is skipped with its child rows. The person list is marked changed and
// the log row written. A refusal or a stop leaves everything as it was.
import_result import_persons(const store::login& who, const person_set& set, import_mode mode,
                             work_progress& progress = unwatched_progress());

} // namespace kavon::parties
