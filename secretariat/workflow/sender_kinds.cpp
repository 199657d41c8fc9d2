/*
 * Keeps one constant row of names, table and columns per document kind and answers lookups on it.
 * A lookup by kind indexes the table directly, while a screen name is compared row by row. The
 * registry's own kind is reached through the same row, by its document_kind text.
 */
#include "secretariat/workflow/sender_kinds.h"

#include "documents/kinds/document_kinds.h"

namespace kavon::secretariat {

using namespace kavon::documents;

namespace {

// Rows stand in the order of the sender_kind enumerators, because the kind's integer value is the
// index: fax is 3 and reads the fourth row. Adding or moving an enumerator needs the same change
// here.
const sender_traits traits_table[] = {
    {sender_kind::request, QStringLiteral("kavon_auto_car"), QStringLiteral(" مديريت گردش كار & اتوماسيون اداري"),
     QStringLiteral("workflow"), QStringLiteral("kavon_auto_car"), QStringLiteral("serial"), QStringLiteral("date"), true},
    {sender_kind::notice, QStringLiteral("kavon_auto_payam"), QStringLiteral(" مديريت اطلاع رساني & اتوماسيون اداري"),
     QStringLiteral("notice"), QStringLiteral("kavon_auto_payam"), QStringLiteral("serial"), QStringLiteral("date"), true},
    {sender_kind::drafted, QStringLiteral("kavon_auto_nameh"), QStringLiteral(" مديريت تحرير نامه & اتوماسيون اداري"),
     QStringLiteral("drafted_letter"), QStringLiteral("kavon_sanad"), QStringLiteral("daftar_num"),
     QStringLiteral("daftar_date"), false},
    {sender_kind::fax, QStringLiteral("kavon_auto_fax"), QStringLiteral(" مديريت فكس & اتوماسيون اداري"),
     QStringLiteral("fax"), QStringLiteral("kavon_auto_fax"), QStringLiteral("serial"), QStringLiteral("date"), false},
    {sender_kind::email, QStringLiteral("kavon_auto_email"), QStringLiteral(" مديريت ايميل & اتوماسيون اداري"),
     QStringLiteral("email"), QStringLiteral("kavon_auto_email"), QStringLiteral("serial"), QStringLiteral("date"), false},
    {sender_kind::archive, QStringLiteral("kavon_auto_baygan"), QStringLiteral(" بايگاني و آرشيو & اتوماسيون اداري"),
     QStringLiteral("archive"), QStringLiteral("kavon_sanad"), QStringLiteral("daftar_num"),
     QStringLiteral("daftar_date"), false},
};

} // namespace

const sender_traits& sender_traits_of(sender_kind kind)
{
    return traits_table[int(kind)];
}

const sender_traits* sender_traits_named(const QString& form_name)
{
    // Case is ignored, so KAVON_AUTO_FAX finds the fax row. The pointer returned leads into the
    // static table, so callers must not delete it.
    for (const sender_traits& s : traits_table)
        if (s.form_name.compare(form_name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

const document_kind& sender_document_kind(sender_kind kind)
{
    return document_kinds::registry().kind(sender_traits_of(kind).document_kind);
}

} // namespace kavon::secretariat
