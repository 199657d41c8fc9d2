#pragma once
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "database/store/attachment_store.h"

namespace kavon {
struct login_state;
}

namespace kavon::secretariat {

// A user's private files: `data_public` rows of kind 99 under number 0,
// owned by the user's trimmed name within the company. Nobody else reads
// or changes them.
constexpr int personal_file_kind = 99;
store::attachment_owner personal_files_owner(const login_state& login);

namespace personal_files_texts {
inline const QString path_missing = QStringLiteral(" مسير مشخص نشده است .... ");
inline const QString path_wrong = QStringLiteral(" مسير بطور صحيح مشخص نشده است .... ");
inline const QString not_a_file = QStringLiteral(" لطفا فايلي را مشخص نماييد .... ");
inline const QString no_description = QStringLiteral(" لطفا توضيحات فايل را وارد نماييد .... ");
inline const QString save_all_question = QStringLiteral(" آيا شما مطمئن هستيد ؟ ");
inline const QString go_on_question = QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه ");
inline const QString folder_failed = QStringLiteral(" اشکالي در انتخاب وجود دارد ");
inline const QString saved = QStringLiteral(" ذخيره شد ");
// "تغداد " n " مورد به ليست اضافه ميگردد " and the question below it.
QString take_folder_question(int files);
} // namespace personal_files_texts

// Why a row may not be stored, checked in this order: no path; nothing
// found there (a path ending in a separator counts as found when that
// folder holds a file); a folder instead of a file; no description. Empty
// when the row may be stored.
QString personal_file_refusal(const QString& path, const QString& desc);

// Every row of a full save checked and read before anything is written.
// Rows without a path are left out; the others are numbered from 0 in grid
// order. On the first refusal (a check or a file that cannot be read)
// `refused_row` names the row and `refusal` says why; nothing is read past it.
struct full_save_read {
    std::vector<store::file_entry> entries;
    int refused_row = -1;
    QString refusal;
    bool ok() const { return refused_row < 0; }
};
full_save_read read_rows_for_save(const std::vector<std::pair<QString, QString>>& rows);

// Reads one file whole for storing; false with the reason shown to the user.
bool read_personal_file(const QString& path, QByteArray& bytes, QString& refusal);

// The names of the files of a folder in the list's order (by name); false
// when the folder cannot be read.
bool folder_file_names(const QString& folder, QStringList& names);

} // namespace kavon::secretariat
