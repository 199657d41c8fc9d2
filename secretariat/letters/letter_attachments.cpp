// Scanned pages and attached files of a letter.
#include "secretariat/letters/letter_store.h"
#include "secretariat/letters/letter_texts.h"

#include <QDir>
#include <QFileInfo>

#include "database/connection.h"
#include "database/whole_file.h"
#include "services/files/path_utils.h"
#include "services/data/text_helpers.h"

namespace kavon::secretariat::letters {

namespace {

// The largest file the register takes in (bounded read of a chosen file).
constexpr qint64 largest_file = qint64(1) << 30;

} // namespace

// Addresses the pages by letter number alone, with no loaded record attached; the overload taking
// a loaded letter starts from this owner and adds the record.
store::page_store letter_store::pages(qint64 number) const
{
    return store::page_store(conn_, {who_.company, codes().picture_code, number, {}, {}, company_scopes()});
}

// Enough for reading, as `copy_file_out()` and `open_file()` do. Saving and deleting go through
// the overload that also carries the loaded letter.
store::file_store letter_store::files(qint64 number) const
{
    return store::file_store(conn_, {who_.company, codes().code, number, {}, {}, company_scopes()});
}

// Pairs the register's declaration with the letter as it was loaded. The record is held by a
// shared pointer to const, so copies of the owner share one unchanging snapshot; an empty letter
// gives an empty document.
store::loaded_document letter_store::loaded_document(const loaded_letter& loaded) const
{
    if (loaded.empty())
        return {};
    return {decl_, std::make_shared<const store::declared_record>(record_of(loaded))};
}

store::page_store letter_store::pages(const loaded_letter& loaded) const
{
    // The numeric overload builds the owner, so company, code and scopes are set in one place and
    // only the document is added here.
    store::attachment_owner owner = pages(loaded.number).owner();
    owner.document = loaded_document(loaded);
    return store::page_store(conn_, owner);
}

store::file_store letter_store::files(const loaded_letter& loaded) const
{
    store::attachment_owner owner = files(loaded.number).owner();
    owner.document = loaded_document(loaded);
    return store::file_store(conn_, owner);
}

// The first reason found wins: a final letter that also has a matching referral line gets the
// referral text, not the final one. `deleting` changes only the wording, never the conditions.
// Apart from the user's right, everything is looked up by `loaded.number` at the moment of the
// call, so a second call can answer differently.
QString letter_store::attachment_refusal(const loaded_letter& loaded, bool deleting) const
{
    if (!may_update())
        return letter_texts::no_right;
    // Referral lines first, then copy lines.
    for (const QString& t : {QStringLiteral("kavon_arja"), QStringLiteral("kavon_arja_int")})
        if (has_stored_lines(loaded.number, t, true))
            return deleting ? letter_texts::referral_answered_delete : letter_texts::referral_answered_save;
    for (const QString& t : {QStringLiteral("kavon_copy"), QStringLiteral("kavon_copy_int")})
        if (has_stored_lines(loaded.number, t, true))
            return deleting ? letter_texts::copy_answered_delete : letter_texts::copy_answered_save;
    if (final_flag(loaded.number) == QStringLiteral("1"))
        return deleting ? letter_texts::final_no_delete : letter_texts::final_attachment_save;
    return {};
}

// The returned check holds `this` and a reference to `loaded`, so it must be used up before the
// caller's letter goes away. `save_page()` and `delete_page()` run it within their own call;
// keeping it for later would leave it dangling.
store::page_check letter_store::still_changeable(const loaded_letter& loaded, bool deleting) const
{
    // Read inside the page store's write, under the scope locks the
    // letters' saves and deletes hold, taken first.
    return [this, &loaded, deleting](connection&) { return attachment_refusal(loaded, deleting); };
}

// An empty letter or image is refused with no text. The right to update and the state of the
// letter are not tested here but by the check handed to the store.
store::save_outcome letter_store::save_page(const loaded_letter& loaded, const QByteArray& image, bool as_new,
                                            int shown_page)
{
    if (loaded.empty() || image.isEmpty())
        return store::save_outcome::refused({});
    // The secretariat puts an image over a shown page only: with none shown
    // there is no page to replace.
    if (edition_ == letter_edition::secretariat && !as_new && shown_page <= 0)
        return store::save_outcome::refused({});
    // The variable may share the namespace's name: before `::` the compiler looks up only
    // namespaces, types and templates, so `store::` below still means the namespace.
    store::page_store store = pages(loaded);
    const store::page_check check = still_changeable(loaded, false);
    int page = 0;
    // Only one of the two writes runs. Either reports its page number through `page`, which is
    // what the caller gets back.
    if (const QString why = as_new ? store.add(image, check, &page) : store.replace(shown_page, image, check, &page);
        !why.isEmpty())
        return store::save_outcome::refused(why);
    return store::save_outcome::done(page);
}

store::save_outcome letter_store::delete_page(const loaded_letter& loaded, int page)
{
    if (loaded.empty() || page <= 0)
        return store::save_outcome::refused({});
    if (const QString why = pages(loaded).remove(page, still_changeable(loaded, true)); !why.isEmpty())
        return store::save_outcome::refused(why);
    return store::save_outcome::done(page);
}

store::save_outcome letter_store::save_file(const loaded_letter& loaded, int radif, const QString& path,
                                            const QString& description)
{
    if (loaded.empty())
        return store::save_outcome::refused({});
    // Asked before the disk is touched, so a letter that takes no changes is refused without
    // reading a file of up to 1 GiB.
    const QString why = attachment_refusal(loaded, false);
    if (!why.isEmpty())
        return store::save_outcome::refused(why);
    const QString where = path.trimmed();
    // The automation asks for a description; the secretariat takes a file
    // without one.
    if (edition_ == letter_edition::automation && description.trimmed().isEmpty())
        return store::save_outcome::refused(letter_texts::file_no_description);
    QByteArray bytes;
    QString error;
    // Only `read` goes on to the store; each other result ends the save with its own text, and an
    // unreadable file adds the system's reason.
    switch (read_attachment_file(where, largest_file, bytes, &error)) {
    case attachment_read::no_path: return store::save_outcome::refused(letter_texts::file_no_path);
    case attachment_read::not_found: return store::save_outcome::refused(letter_texts::file_path_wrong);
    case attachment_read::folder: return store::save_outcome::refused(letter_texts::file_is_folder);
    case attachment_read::unreadable:
        return store::save_outcome::refused(letter_texts::file_path_wrong + QStringLiteral("\r\r") + error);
    case attachment_read::read: break;
    }
    store::file_store store = files(loaded);
    // A row past the blank last row is stored as that row: no gaps.
    const int count = int(store.files().size());
    // With 3 stored files, 7 becomes 3 and 2 stays 2. The outcome carries this number, not the one
    // passed in, so the caller should go by it.
    const int row = std::clamp(radif, 0, count);
    // Checked again inside the write, under the letters' lock: a letter
    // finalised or answered since the check above takes no file.
    const store::write_check inside = [this, &loaded] { return attachment_refusal(loaded, false); };
    if (const QString refused = store.put(row, where, description.trimmed(), bytes, inside); !refused.isEmpty())
        return store::save_outcome::refused(refused);
    return store::save_outcome::done(row);
}

// Checked twice like a save: once for an early answer, once inside the store's removal. Unlike a
// save, `radif` is passed on as given, without clamping.
store::save_outcome letter_store::delete_file(const loaded_letter& loaded, int radif)
{
    if (loaded.empty())
        return store::save_outcome::refused({});
    const QString why = attachment_refusal(loaded, true);
    if (!why.isEmpty())
        return store::save_outcome::refused(why);
    const store::write_check inside = [this, &loaded] { return attachment_refusal(loaded, true); };
    if (const QString refused = files(loaded).remove(radif, inside); !refused.isEmpty())
        return store::save_outcome::refused(refused);
    return store::save_outcome::done(radif);
}

// Never asks by itself: an existing target comes back as `would_overwrite` with the question,
// nothing written, and the caller repeats the call with `overwrite` true. A bad folder or a failed
// write sets only the message and leaves `what` at its default.
copy_outcome letter_store::copy_file_out(qint64 number, int radif, const QString& folder, bool overwrite) const
{
    copy_outcome out;
    const store::file_store store = files(number);
    const std::optional<QByteArray> bytes = store.data(radif);
    const std::optional<store::attached_file> file = store.file(radif);
    // Tests for null, not for empty, so a stored file of zero bytes is still copied out.
    if (!bytes || bytes->isNull() || !file) {
        out.what = copy_outcome::kind::nothing_stored;
        out.message = letter_texts::file_nothing_stored;
        return out;
    }
    if (folder.trimmed().isEmpty() || !QFileInfo(folder.trimmed()).isDir()) {
        out.message = letter_texts::file_copy_failed;
        return out;
    }
    out.target = copy_target(folder.trimmed(), file->path, QStringLiteral("%1_%2").arg(number).arg(radif));
    if (QFileInfo::exists(out.target) && !overwrite) {
        out.what = copy_outcome::kind::would_overwrite;
        out.message = letter_texts::file_overwrite_question;
        return out;
    }
    if (!write_whole_file(out.target, *bytes)) {
        out.message = letter_texts::file_copy_failed;
        return out;
    }
    out.what = copy_outcome::kind::copied;
    out.message = letter_texts::file_copied + path_in_text(out.target);
    return out;
}

open_result letter_store::open_file(qint64 number, int radif) const
{
    const store::file_store store = files(number);
    const std::optional<QByteArray> bytes = store.data(radif);
    const std::optional<store::attached_file> file = store.file(radif);
    if (!bytes || bytes->isNull() || !file)
        return open_result::failed;
    // Either separator is accepted: `D:\scans\a.pdf` opens as `a.pdf`. A path that is blank or
    // ends in a separator leaves no name, and file 2 of letter 125 then opens as `125_2`.
    QString name = file->path.trimmed();
    name.replace(u'\\', u'/');
    name = name.section(u'/', -1);
    if (name.isEmpty())
        name = QStringLiteral("%1_%2").arg(number).arg(radif);
    return safe_open(name, *bytes);
}

} // namespace kavon::secretariat::letters
