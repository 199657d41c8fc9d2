// The use check of a letter (which document of another module quotes it)
// and the delete of a letter, which closes the gap it leaves.
#include "secretariat/letters/letter_store.h"
#include "secretariat/letters/letter_texts.h"


#include "database/connection.h"
#include "database/store/usage_registry.h"
#include "documents/kinds/document_kinds.h"
#include "documents/numbering/document_numbering.h"

namespace kavon::secretariat::letters {

using namespace kavon::documents;

std::optional<QString> letter_store::quoted_by(qint64 number) const
{
    const QString& domain = document().quoted_by;
    if (domain.isEmpty() || number == 0)
        return std::nullopt;
    return store::usage_registry::domain(domain).first_use(conn_, number, who_.company);
}

bool letter_store::line_carries_item(qint64 number) const
{
    for (const QString& t : codes().line_tables)
        if (conn_.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE company = ? AND daftar_num = ? AND inbox <> 0 LIMIT 1")
                             .arg(t),
                         {who_.company, number})
                .isValid())
            return true;
    return false;
}

QString letter_store::delete_refusal(const loaded_letter& loaded, int referral_lines, int copy_lines) const
{
    const qint64 n = loaded.number;
    if (edition_ == letter_edition::secretariat) {
        if (final_flag(n) == QStringLiteral("1"))
            return letter_texts::final_no_delete_secretariat;
        if (const std::optional<QString> use = quoted_by(n))
            return use->isEmpty() ? letter_texts::quoted_no_delete
                                  : *use + QStringLiteral("\n") + letter_texts::quoted_no_delete;
        if (line_carries_item(n))
            return letter_texts::referred_no_delete;
        return {};
    }
    switch (kind_) {
    case letter_kind::incoming:
        if (referral_lines > 0 || has_stored_lines(n, QStringLiteral("kavon_arja")))
            return letter_texts::referred_no_delete;
        break;
    case letter_kind::outgoing:
        if (referral_lines > 0 || copy_lines > 0 || has_stored_lines(n, QStringLiteral("kavon_copy")))
            return letter_texts::copied_no_delete_out;
        break;
    case letter_kind::internal:
        if (referral_lines > 0 || has_stored_lines(n, QStringLiteral("kavon_arja_int")))
            return letter_texts::referred_no_delete;
        if (copy_lines > 0 || has_stored_lines(n, QStringLiteral("kavon_copy_int")))
            return letter_texts::copied_no_delete_int;
        break;
    }
    if (final_flag(n) == QStringLiteral("1"))
        return letter_texts::final_no_delete;
    return {};
}

void letter_store::declare_use_and_removal(store::register_decl& d)
{
    // A stored letter another module quotes keeps its register number and
    // date and its letter number and date: the user is told which document
    // quotes it and asked whether the rest is saved.
    store::usage_decl use;
    use.domain = document().quoted_by;
    use.column = QStringLiteral("daftar_num");
    use.keep = {QStringLiteral("daftar_num"), QStringLiteral("daftar_date"), QStringLiteral("nameh_num"),
                QStringLiteral("nameh_date")};
    use.question = letter_texts::quoted_keeps_numbers + QStringLiteral("\n") + letter_texts::quoted_keeps_numbers_tail;
    use.ask_always = true;
    use.use_shown_first = true;
    // The delete words its own refusal (delete_refusal).
    use.refuse_delete = false;
    if (!use.domain.isEmpty())
        d.usage = use;

    // The numbering deletes the letter with every row hanging on it and
    // moves the later letters of the kind down by one; a later letter that
    // another module quotes stops it.
    d.hooks.erase = [this](store::register_store& rs,
                           const store::declared_row& stored) -> std::optional<store::save_outcome> {
        return erase_document(rs, document(), stored);
    };
}

store::save_outcome letter_store::remove(const loaded_letter& loaded, int referral_lines, int copy_lines)
{
    if (!may_delete())
        return store::save_outcome::refused(letter_texts::no_right);
    if (loaded.empty())
        return store::save_outcome::vanished();
    // Inside the lock: the refusals, read from the stored letter and the
    // lines on the screen's grids.
    store::write_hooks call;
    call.before_remove = [&](store::register_store&,
                             const store::declared_row& stored) -> std::optional<store::save_outcome> {
        loaded_letter shown;
        shown.number = stored.value(QStringLiteral("daftar_num")).toLongLong();
        if (const QString why = delete_refusal(shown, referral_lines, copy_lines); !why.isEmpty())
            return store::save_outcome::refused(why);
        return std::nullopt;
    };
    // Lines the register declares are compared as loaded, like the row.
    return store::register_store(*decl_, who_).remove(record_of(loaded), {}, call);
}

} // namespace kavon::secretariat::letters
