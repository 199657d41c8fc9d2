/*
 * Checks and reads the files a user wants to keep among his personal files, before they are
 * stored. read_rows_for_save() passes each filled row through personal_file_refusal() and
 * read_personal_file(), and returns either all entries with their bytes or one refusal with its
 * row. folder_file_names() lists a folder's files by name.
 */
#include "secretariat/cartable/personal_files/personal_files.h"

#include <QDir>
#include <QFileInfo>

#include "database/whole_file.h"
#include "services/files/path_utils.h"
#include "services/login_state.h"

namespace kavon::secretariat {

namespace {
// A file stored here is read whole; larger ones are refused with the reason.
constexpr qint64 largest_file = qint64(512) * 1024 * 1024;

bool ends_with_separator(const QString& path)
{
    return path.endsWith(u'/') || path.endsWith(u'\\');
}

bool folder_holds_a_file(const QString& folder)
{
    // Hidden and system files count too, but a folder holding nothing except subfolders counts as
    // empty.
    return !QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty();
}
} // namespace

store::attachment_owner personal_files_owner(const login_state& login)
{
    store::attachment_owner owner;
    owner.company = login.current_company;
    owner.kind = personal_file_kind;
    // The number is fixed at 0, so company, kind and user name are what tell owners apart.
    owner.number = 0;
    owner.user = login.current_user_name.trimmed();
    return owner;
}

QString personal_files_texts::take_folder_question(int files)
{
    return QStringLiteral("تغداد ") + QString::number(files) + QStringLiteral(" مورد به ليست اضافه ميگردد ")
           + QStringLiteral("\r\r") + go_on_question;
}

QString personal_file_refusal(const QString& path, const QString& desc)
{
    namespace t = personal_files_texts;
    const QString file = path.trimmed();
    if (file.isEmpty())
        return t::path_missing;
    const QFileInfo info(file);
    // A path ending in a separator is tested as a folder. One with files passes here and is
    // refused below as not a file; an empty or missing one is a wrong path.
    const bool found = ends_with_separator(file) ? info.isDir() && folder_holds_a_file(file) : info.isFile();
    if (!found)
        return t::path_wrong;
    if (ends_with_separator(file))
        return t::not_a_file;
    if (desc.trimmed().isEmpty())
        return t::no_description;
    return {};
}

bool read_personal_file(const QString& path, QByteArray& bytes, QString& refusal)
{
    QString reason;
    if (read_bounded_file(path.trimmed(), largest_file, bytes, &reason))
        return true;
    refusal = personal_files_texts::path_wrong + QStringLiteral("\r") + reason;
    return false;
}

full_save_read read_rows_for_save(const std::vector<std::pair<QString, QString>>& rows)
{
    full_save_read out;
    for (int r = 0; r < int(rows.size()); ++r) {
        const auto& [path, desc] = rows[size_t(r)];
        if (path.trimmed().isEmpty())
            continue;
        QString refusal = personal_file_refusal(path, desc);
        QByteArray bytes;
        if (refusal.isEmpty())
            read_personal_file(path, bytes, refusal);
        if (!refusal.isEmpty()) {
            // One refused row drops the entries already read, so a caller does not get a partial
            // set.
            out.entries.clear();
            out.refused_row = r;
            out.refusal = refusal;
            return out;
        }
        // Entries are numbered without the blank rows: for blank, a, b they get 0 and 1, while a
        // refusal of b reports row 2.
        out.entries.push_back({int(out.entries.size()), path.trimmed(), desc.trimmed(), bytes});
    }
    return out;
}

bool folder_file_names(const QString& folder, QStringList& names)
{
    const QDir dir(folder.trimmed());
    if (folder.trimmed().isEmpty() || !dir.exists() || !dir.isReadable())
        return false;
    names = without_engine_files(dir.path(), dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name));
    return true;
}

} // namespace kavon::secretariat
