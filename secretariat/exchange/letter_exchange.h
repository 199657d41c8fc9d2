#pragma once
#include <QString>
#include <QStringList>
#include <optional>

#include "database/store/register_store.h"
#include "database/work_progress.h"

namespace kavon::secretariat::exchange {

// A set of exchanged letters is always these five files, each one persisted
// record set of the table beside it: the letters, then the referral and
// copy lines of incoming, outgoing and internal letters.
inline const QStringList file_names = {QStringLiteral("kavon_sanad.xml"), QStringLiteral("kavon_arja.xml"),
                                       QStringLiteral("kavon_copy.xml"), QStringLiteral("kavon_arja_int.xml"),
                                       QStringLiteral("kavon_copy_int.xml")};
inline const QStringList file_tables = {QStringLiteral("kavon_sanad"), QStringLiteral("kavon_arja"),
                                        QStringLiteral("kavon_copy"), QStringLiteral("kavon_arja_int"),
                                        QStringLiteral("kavon_copy_int")};

namespace texts {
inline const QString export_caption = QStringLiteral("انتقال نامه ها & کاونخانه");
inline const QString import_caption = QStringLiteral("دريافت نامه ها & کاونخانه");
inline const QString no_letters = QStringLiteral(" سندي مشخص نشده است ... ");
inline const QString no_letters_import = QStringLiteral(" سندي مشخص نشده است ....  ");
inline const QString copy_failed = QStringLiteral(" اشکالي در انتخاب محل کپي وجود دارد ");
// The files could not be written (a full disk, a folder without the right
// to write): the system's reason follows.
inline const QString write_failed = QStringLiteral(" فايلهاي انتقال نامه ها نوشته نشدند .... ");
inline const QString saved_head = QStringLiteral(" فايلهاي ");
inline const QString saved_tail = QStringLiteral(" ذخيره شدند ");
inline const QString no_folder = QStringLiteral(" مسير مشخص نشده است ....  ");
inline const QString no_file_head = QStringLiteral(" در مسير مشخص شده فايل");
inline const QString no_file_name = QStringLiteral(" kavon_sanad.xml ");
inline const QString no_file_tail = QStringLiteral(" وجود ندارد ");
// A file that is no letter set: its reason follows.
inline const QString unreadable = QStringLiteral(" فايل قابل خواندن نيست .... انتقال امكان پذير نميباشد ");
inline const QString sender_missing = QStringLiteral(" كد شخص فرستنده تعريف نشده است .... انتقال امكان پذير نميباشد ");
inline const QString recipient_missing = QStringLiteral(" كد شخص گيرنده تعريف نشده است .... انتقال امكان پذير نميباشد ");
inline const QString centre_missing = QStringLiteral(" كد مركز تعريف نشده است .... انتقال امكان پذير نميباشد ");
inline const QString project_missing = QStringLiteral(" كد پروژه تعريف نشده است .... انتقال امكان پذير نميباشد ");
inline const QString contract_missing = QStringLiteral(" كد قرارداد تعريف نشده است .... انتقال امكان پذير نميباشد ");
// An `attach` too long once prefixed: head + the old register number + tail.
inline const QString attach_long_head = QStringLiteral(" توضيحات نامه رديف ");
inline const QString attach_long_tail = QStringLiteral(" بيش از 1000 کاراکتر ميشود .... انتقال امكان پذير نميباشد ");
inline const QString attach_prefix = QStringLiteral(" رديف دفتر قبل از انتقال ");
inline const QString confirm = QStringLiteral(" توجه داشته باشيد اسناد به اطلاعات شركت فعال اضافه ميگردد ..... ادامه ");
inline const QString log_amal = QStringLiteral("انتقال");
inline const QString log_text = QStringLiteral(" انتقال اسناد کاونخانه ");
inline const QString done_tail = QStringLiteral(" انجام گرفت ");
} // namespace texts

// Who may export and import letters: the holder of the right of either
// settings screen that opens the two screens. Checked where each runs.
bool may_exchange(const store::login& who);

// What an export carries: finalised letters of the ticked kinds registered
// within the dates (a blank or masked-empty date sets no bound).
struct export_choice {
    bool incoming = true;
    bool outgoing = true;
    bool internal = true;
    QString from;
    QString to;
};

// The letters an export selects for the grid, in register order: SQL with
// its bound values, over the letter table's declared columns.
struct selection {
    QString sql;
    QVariantList params;
};
selection export_selection(const store::login& who, const export_choice& choice);
// The latest registration date of the company's letters, or the empty mask.
QString latest_registration(const store::login& who);

struct export_result {
    bool done = false;
    QString message;   // the notice shown
    qint64 letters = 0;
};

// Writes the five files into `folder`. Each is written and synced under a
// temporary name first; only when all five are whole does any replace its
// namesake, so a failure leaves the folder's earlier set as it was.
// Each file is a step of `progress`; a stop leaves the folder's earlier set
// as it was (work_stopped).
export_result export_letters(const store::login& who, const export_choice& choice, const QString& folder,
                             work_progress& progress = unwatched_progress());

struct import_result {
    bool done = false;
    QString message;
    int failing_letter = -1;   // the letter (row of the letter file) a code check stopped at
    qint64 letters = 0;
};

// Reads the letter file of `folder` for the grid (the compute step); the
// refusal of a missing folder or file, or of a file that is no letter set.
struct letter_file {
    std::vector<QString> columns;
    std::vector<QVariantList> rows;
    QString refusal;
};
letter_file read_letter_file(const QString& folder, work_progress& progress = unwatched_progress());

// The letter table's declared columns in the order the files carry them.
QStringList letter_columns();

// The checks an import makes before writing, on their own: the refusal of
// the first letter whose code is not the company's or whose description
// grows too long; an empty message when every letter passes.
import_result check_letters(const store::login& who, const QString& folder,
                            work_progress& progress = unwatched_progress());

// Adds the folder's letters to the login's company: every code a letter
// quotes checked first, then one transaction numbering each kind on from
// its largest number under the kind's lock, the lines following their
// letters, and the log row.
// A stop rolls the whole import back (work_stopped).
import_result import_letters(const store::login& who, const QString& folder,
                             work_progress& progress = unwatched_progress());

namespace texts {
// The steps a long export or import shows.
inline const QString step_read = QStringLiteral(" خواندن فايل نامه ها ");
inline const QString step_check = QStringLiteral(" بررسي كدهاي نامه ها ");
inline const QString step_letters = QStringLiteral(" ذخيره نامه ها ");
inline const QString step_lines = QStringLiteral(" ذخيره ارجاعات و رونوشتها ");
inline const QString step_write = QStringLiteral(" نوشتن فايل ");
inline const QString step_statistics = QStringLiteral(" بروز رساني آمار جداول ");
} // namespace texts

} // namespace kavon::secretariat::exchange
