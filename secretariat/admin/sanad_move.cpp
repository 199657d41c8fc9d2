/*
 * Moves a letter from one register number to another after checking the user's right and both
 * typed numbers. `move_letter` turns the text into numbers, looks up the document kind and leaves
 * the renumbering to `document_numbering` inside a logged write. Refusals come back as a
 * `move_result` with a message and, for a bad entry, the box to return to. Two declarations let
 * the automation and the secretariat share this path.
 */
#include "secretariat/admin/sanad_move.h"

#include <optional>

#include "database/store/logged_write.h"
#include "documents/kinds/document_kinds.h"
#include "documents/numbering/document_numbering.h"

namespace kavon::secretariat {

using namespace kavon::documents;

namespace {

// True for "", "  " and "000", false for "10". Text such as "0,0" is also false here and is left
// for `register_number` to turn down.
bool blank_or_zero(const QString& typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return true;
    for (const QChar c : t)
        if (c != u'0')
            return false;
    return true;
}

// The register number a box holds: digits alone, nothing else.
std::optional<qint64> register_number(const QString& typed)
{
    // Checking each character first keeps out signs and separators, so "-5" and "12,5" give
    // nothing. Empty text passes the loop but fails the conversion, as does a number too large for
    // 64 bits.
    const QString t = typed.trimmed();
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

move_result refused(const QString& message, move_box focus = move_box::none)
{
    move_result r;
    r.message = message;
    r.focus = focus;
    return r;
}

} // namespace

const std::vector<move_kind>& move_kinds()
{
    // The order is a contract: the dialog fills its list from this vector and passes the chosen
    // position back as `kind_index`.
    static const std::vector<move_kind> kinds{
        {QStringLiteral("نامه هاي وارده"), QStringLiteral("letter_in")},
        {QStringLiteral("نامه هاي صادره"), QStringLiteral("letter_out")},
        {QStringLiteral("نامه هاي داخلي"), QStringLiteral("letter_int")},
    };
    return kinds;
}

const move_declaration& automation_move()
{
    static const move_declaration d{QStringLiteral("kavon_auto_sanad_move"), move_texts::caption,
                                    move_texts::help_caption, move_right, false};
    return d;
}

const move_declaration& secretariat_move()
{
    static const move_declaration d{QStringLiteral("kavon_sanad_move"),
                                    QStringLiteral("فرم جابجايي اسناد کاونخانه & کاونخانه"),
                                    QStringLiteral("فرم جابجايي اسناد کاونخانه & کاونخانه"),
                                    QStringLiteral("MENU_KAVON_MOVE_SANAD"), true};
    return d;
}

move_result move_letter(const store::login& who, int kind_index, const QString& from, const QString& to)
{
    return move_letter(automation_move(), who, kind_index, from, to);
}

move_result move_letter(const move_declaration& edition, const store::login& who, int kind_index,
                        const QString& from, const QString& to)
{
    // The first failing check decides the answer. Both boxes are tested for blank before either is
    // tested for digits, so "12,5" with an empty target is reported as a missing target.
    if (!who.allowed(edition.right))
        return refused(move_texts::no_right);
    if (blank_or_zero(from))
        return refused(move_texts::no_number, move_box::from);
    if (blank_or_zero(to))
        return refused(move_texts::no_number, move_box::to);
    const auto not_a_number = [&](const QString& typed, move_box box) {
        return refused(edition.other_text_as_blank ? move_texts::no_number : numbering_texts::missing(typed.trimmed()),
                       box);
    };
    const std::optional<qint64> source = register_number(from);
    if (!source)
        return not_a_number(from, move_box::from);
    const std::optional<qint64> target = register_number(to);
    if (!target)
        return not_a_number(to, move_box::to);

    // `at` throws `std::out_of_range` for a position outside the list. A negative index does too,
    // because the cast makes it a huge number.
    const move_kind& chosen = move_kinds().at(size_t(kind_index));
    const document_kind& kind = document_kinds::registry().kind(chosen.kind);
    // The log keeps the numbers as typed, apart from outer spaces: "007" is logged as 007 although
    // number 7 is moved.
    const QString log_text = move_texts::log_head + chosen.text.trimmed() + move_texts::log_from + from.trimmed()
        + move_texts::log_to + to.trimmed();
    // The first function does the move; the second looks at its outcome and supplies a log row
    // only when the move was done.
    const numbering_outcome out = store::logged_write_if<numbering_outcome>(
        who, QString(),
        [&](connection& conn) { return document_numbering(conn).move_document(kind, who.company, *source, *target); },
        [&](const numbering_outcome& o) -> std::optional<store::write_log> {
            if (!o.done)
                return std::nullopt;
            return store::write_log{move_texts::amal, log_text, std::nullopt, move_log_table};
        });
    if (!out.done)
        return refused(out.refusal);
    move_result r;
    r.done = true;
    return r;
}

} // namespace kavon::secretariat
