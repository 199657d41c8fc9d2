#pragma once
#include <QString>
#include <QStringList>
#include <QTime>

#include "database/system_log.h"
#include "database/work_progress.h"

namespace kavon {

class connection;
struct connection_params;
enum class engine_kind;

// What the backup screen asks for: the folder and base name of the files,
// how many files the backup is split into (0 or 1: one file), and whether
// it is compressed.
struct backup_request {
    QString folder;
    QString base_name;
    int parts = 0;
    bool compress = true;
};

// The files a request makes: N.bak, or N_01.bak .. N_KK.bak for 2 to 10
// parts, in the request's folder.
QStringList backup_file_names(const backup_request& request);

// The default base name: instance prefix ("Default_" for the embedded
// store), "Backup_Vexil", the year, "_", the Persian date in eight digits,
// "_", hour, "_", minute of `clock` without leading zeros.
QString default_backup_name(const QString& instance, const QString& year, const QString& persian_date,
                            const QTime& clock);

namespace backup_texts {
inline const QString folder_missing = QStringLiteral(" مسير مشخص نشده است ");
inline const QString name_missing = QStringLiteral(" نام فايل مشخص نشده است ");
inline const QString failed = QStringLiteral(
    " اشكالي در اجراي عمل پشتيباني وجود دارد لطفا مسير مورد نظر را چک نماييد ");
inline const QString done = QStringLiteral(" عمل پشتيباني از اطلاعات انجام گرديد ");
inline const QString log_word = QStringLiteral("پشتيباني");
// A disk that filled up while the backup was written (its folder, or the
// temporary folder of the copy); the place follows the text.
inline const QString no_space = QStringLiteral(" فضاي خالي در ديسک باقي نمانده است ؛ فايل پشتيبان نوشته نشد . محل : ");
// The steps a long backup or restore shows.
inline const QString step_copy = QStringLiteral(" تهيه نسخه از اطلاعات سال ");
inline const QString step_write = QStringLiteral(" نوشتن فايلهاي پشتيبان ");
inline const QString step_read = QStringLiteral(" خواندن و بررسي فايلهاي پشتيبان ");
inline const QString step_restore = QStringLiteral(" بازگرداني اطلاعات ");
} // namespace backup_texts

struct backup_outcome {
    bool ok = false;
    QString error;          // the reason, when not ok
    QStringList files;      // the files written
    qint64 bytes = 0;       // their total size
    int tables = 0;         // tables the verified copy holds
};

// Backs the connection's year database up into the request's files and
// verifies them before they replace any file of the same names; then writes
// the system-log row. Every part is written beside its target and renamed
// over it only when the whole backup has been verified, so a failure leaves
// earlier files as they were and writes no log row. A stop asked through
// `progress` does the same (work_stopped is thrown).
backup_outcome back_up_year(connection& conn, const backup_request& request, const companies::log_actor& actor,
                            work_progress& progress = unwatched_progress());

// Checks the files of a backup (every part present, the checksum, the
// engine's own check of the copy); the number of tables, or the reason.
backup_outcome verify_backup(const QStringList& files, work_progress& progress = unwatched_progress());

// Restores a backup into the empty database `target` names: the parts are
// joined and checked first, so a damaged backup changes nothing.
backup_outcome restore_backup(const QStringList& files, const connection_params& target,
                              work_progress& progress = unwatched_progress());

// The reminder hour kept in `main_setup.clock_backup`: an empty or zero
// text is stored as "0". Returns the stored text.
QString store_backup_hour(connection& conn, const QString& hour);
QString backup_hour(connection& conn);

// Deletes the nine save logs' rows of the company (the tenth, of contracts,
// stays) in one transaction and writes a system-log row with the count.
int purge_save_logs(connection& conn, const companies::log_actor& actor);

} // namespace kavon
