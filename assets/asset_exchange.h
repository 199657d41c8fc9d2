#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "database/store/register_store.h"
#include "database/work_progress.h"

namespace kavon::assets {

// Finalised asset cards travel between companies and installations as
// these four files, always together in one folder, each one persisted
// record set of the table beside it: the cards, then their value rows,
// attributes and placements.
inline const QStringList exchange_file_names = {QStringLiteral("amval_sanad.xml"), QStringLiteral("amval_asset.xml"),
                                                QStringLiteral("amval_shakhas.xml"),
                                                QStringLiteral("amval_situation.xml")};
inline const QStringList exchange_tables = {QStringLiteral("amval_sanad"), QStringLiteral("amval_asset"),
                                            QStringLiteral("amval_shakhas"), QStringLiteral("amval_situation")};

namespace asset_exchange_texts {
inline const QString export_caption = QStringLiteral("انتقال اموال & اموال و دارايي ثابت");
inline const QString import_caption = QStringLiteral("دريافت اموال & اموال و دارايي ثابت");
inline const QString import_note = QStringLiteral("اموال جديد اضافه شده و اموال قديمي بروز ميشوند");
inline const QString no_cards = QStringLiteral(" سندي مشخص نشده است ... ");
inline const QString no_cards_import = QStringLiteral(" سندي مشخص نشده است ....  ");
inline const QString folder_title = QStringLiteral("لطفا محل را مشخص نماييد");
inline const QString sure = QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه ");
inline const QString saved_head = QStringLiteral(" فايلهاي ");
inline const QString saved_tail = QStringLiteral(" ذخيره شدند ");
inline const QString no_transfer_folder = QStringLiteral(" محل export_Place وجود ندارد ");
inline const QString copy_failed = QStringLiteral(" اشکالي در انتخاب محل کپي وجود دارد ");
inline const QString no_folder = QStringLiteral(" مسير مشخص نشده است ....  ");
inline const QString no_file_head = QStringLiteral(" در مسير مشخص شده فايل");
inline const QString no_file_tail = QStringLiteral(" وجود ندارد ");
// A file that is no asset set: its reason follows.
inline const QString unreadable = QStringLiteral(" فايل قابل خواندن نيست .... انتقال امكان پذير نميباشد ");
inline const QString item_missing = QStringLiteral(" كد كالا تعريف نشده است .... انتقال امكان پذير نميباشد ");
inline const QString account_missing =
    QStringLiteral(" كد حساب معين تعريف نشده است .... انتقال امكان پذير نميباشد ");
inline const QString centre_missing = QStringLiteral(" كد مركز تعريف نشده است .... انتقال امكان پذير نميباشد ");
inline const QString project_missing = QStringLiteral(" كد پروژه تعريف نشده است .... انتقال امكان پذير نميباشد ");
inline const QString store_missing = QStringLiteral(" كد انبار تعريف نشده است .... انتقال امكان پذير نميباشد ");
inline const QString confirm =
    QStringLiteral(" توجه داشته باشيد اسناد به اطلاعات شركت فعال اضافه ميگردد ..... ادامه ");
inline const QString confirm_again = QStringLiteral("آيا شما مطمئن هستيد ..... ادامه ");
inline const QString log_amal = QStringLiteral("انتقال");
inline const QString log_text = QStringLiteral(" انتقال اسناد اموال ");
inline const QString done_tail = QStringLiteral(" انجام گرفت ");
inline const QString step_write = QStringLiteral(" نوشتن فايل ");
inline const QString step_read = QStringLiteral(" خواندن فايل اموال ");
inline const QString step_check = QStringLiteral(" بررسي كدهاي اموال ");
inline const QString step_save = QStringLiteral(" ذخيره اموال ");
} // namespace asset_exchange_texts

// Which finalised cards an export carries: a label range compared as text,
// a range of the dates they were put to use (blank or the empty mask: no
// bound), and the ticked kinds.
struct asset_export_filter {
    QString label_from, label_to;
    QString date_from, date_to;
    bool depreciated = false, lent = false, bought = false, sold = false, scrapped = false, vehicle = false;
};

// The cards an export selects for the grid, in label order, over the card
// table's declared columns (in the files' order): SQL and its bound values.
struct asset_selection {
    QString sql;
    QVariantList params;
};
asset_selection asset_export_selection(const store::login& who, const asset_export_filter& filter);
QStringList asset_card_columns();

// The smallest and the largest label of the company's cards (empty when
// it has none).
std::pair<QString, QString> label_bounds(const store::login& who);

struct asset_export_result {
    bool done = false;
    QString message;
    qint64 cards = 0;
};

// Writes the four files of the chosen cards and of their rows into
// `folder`: each written and synced under a temporary name, and only when
// all four are whole does any replace its namesake, so a failure or a stop
// (work_stopped) leaves the folder's earlier set as it was.
asset_export_result export_assets(const store::login& who, const asset_export_filter& filter, const QString& folder,
                                  work_progress& progress = unwatched_progress());

// The transfer folder the exchange stages its files in: `transfer_folder`
// trimmed when it names a folder that stands, else empty.
QString staging_folder(const QString& transfer_folder);
// The four exchange files taken out of `folder`.
void remove_exchange_files(const QString& folder);

// The export as the screen runs it: any files of the set's names in the
// transfer folder `staging` removed, the set written there whole, copied
// from there into `folder` as one set (the set there replaced whole or
// kept as it was), and taken out of `staging` whatever came of it, unless
// `staging` is itself that folder.
asset_export_result export_assets_through(const store::login& who, const asset_export_filter& filter,
                                          const QString& staging, const QString& folder,
                                          work_progress& progress = unwatched_progress());

// The import's own copy of the set it reads: the files of the set that
// stand in `folder` copied into a new folder of its own inside the transfer
// folder `staging`, so that the import writes what its reading showed
// whatever becomes of `folder` meanwhile. That folder, or empty when the
// copy failed (`error` says why).
QString stage_asset_files(const QString& folder, const QString& staging, QString* error = nullptr);
// A staged copy taken away, its folder with it.
void remove_staged_files(const QString& staged);

// The card file of `folder` read for the grid: its columns (the declared
// names), its rows shown with the current company and not final, or the
// refusal of a missing folder or file, of a file that is no card set or
// names a column the cards lack, or of a missing row file beside it.
struct asset_card_file {
    std::vector<QString> columns;
    std::vector<QVariantList> rows;
    QString refusal;
};
asset_card_file read_asset_file(const store::login& who, const QString& folder,
                                work_progress& progress = unwatched_progress());

struct asset_import_result {
    bool done = false;
    QString message;
    int failing_card = -1;   // the card (row of the card file) a check stopped at
    qint64 cards = 0;
};

// The checks an import makes before its questions: every value fits its
// column, the cards' item and account codes, the placements' centre,
// project and warehouse codes are the company's. An empty message when
// every row passes.
asset_import_result check_asset_import(const store::login& who, const QString& folder,
                                       work_progress& progress = unwatched_progress());

// Writes the folder's cards into the login's company, not final, in one
// transaction under the cards' lock with the log row: the checks again,
// every card of a label the file holds replaced with its value rows,
// attributes and placements, the file's rows added (rows of a label the
// card file lacks left out). A stop rolls it all back (work_stopped).
asset_import_result import_assets(const store::login& who, const QString& folder,
                                  work_progress& progress = unwatched_progress());

} // namespace kavon::assets
