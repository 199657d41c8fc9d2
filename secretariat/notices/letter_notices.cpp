/*
 * Finds the users to be told about a letter and sends them their notices. Lines from a letter
 * screen pass through places_of, which gives distinct places; users_for_places turns these into
 * users of the company, and recipients_of joins the copy and referral results as the chosen
 * notice_dialog asks. send_notices works on any such list, so a caller may take it back from a
 * grid first; kind_text and kind_of_text carry a row's kind there and back.
 */
#include "secretariat/notices/letter_notices.h"

#include "database/connection.h"
#include "database/dialect.h"
#include "services/notice/notice_service.h"

namespace kavon::secretariat::notices {

const std::vector<notice_dialog>& notice_dialogs()
{
    // The table lives until the program ends, so a pointer or reference to an entry, such as the
    // one notice_form keeps, stays good.
    static const std::vector<notice_dialog> dialogs{
        {1, QStringLiteral("kavon_message_arja"), QStringLiteral("kavon_nameh_in"),
         QStringLiteral("پيغام به محلهاي رونوشت و ارجاع"), false, true, false},
        {2, QStringLiteral("kavon_message_copy"), QStringLiteral("kavon_nameh_out"),
         QStringLiteral("پيغام به محلهاي رونوشت"), true, false, false},
        {3, QStringLiteral("kavon_message_arja_copy"), QStringLiteral("kavon_nameh_internal"),
         QStringLiteral("پيغام به محلهاي رونوشت و ارجاع"), true, true, true},
    };
    return dialogs;
}

const notice_dialog* notice_dialog_of_kind(int letter_kind)
{
    for (const notice_dialog& d : notice_dialogs())
        if (d.letter_kind == letter_kind)
            return &d;
    return nullptr;
}

QStringList places_of(const std::vector<place_line>& lines, place_kind kind)
{
    QStringList out;
    for (const place_line& line : lines) {
        if (kind == place_kind::referral && !line.action.trimmed().isEmpty())
            continue;   // a line acted on is not notified
        const QString place = line.place.trimmed();
        if (!place.isEmpty() && !out.contains(place))
            out << place;
    }
    return out;
}

std::vector<recipient> users_for_places(connection& conn, short company, const QStringList& places, place_kind kind)
{
    std::vector<recipient> out;
    // Without places the statement would hold an empty `IN ()`, which standard SQL does not
    // accept.
    if (places.isEmpty())
        return out;
    const QString column = kind == place_kind::referral ? QStringLiteral("r.name_arja") : QStringLiteral("r.name_copy");
    QStringList marks;
    // The company fills the first two marks of the statement and the places follow: two places
    // make four parameters and `IN (?, ?)`.
    QVariantList params{company, company};
    for (const QString& p : places) {
        marks << QStringLiteral("?");
        params << p;
    }
    // The join gives a row for each matching place, so a user who answers for three of them comes
    // three times; the grouping folds these into one.
    const QString sql =
        QStringLiteral("SELECT a.login_name, a.name FROM Kavon_adari a JOIN Kavon_adari_radif r "
                       "ON r.company = a.company AND r.serial = a.serial "
                       "WHERE a.company = ? AND r.company = ? AND %1 IN (%2) "
                       "GROUP BY a.login_name, a.name ORDER BY %3, a.login_name")
            .arg(column, marks.join(QStringLiteral(", ")), conn.sql().persian_order(QStringLiteral("a.name")));
    for (const QVariantList& r : conn.rows(sql, params))
        out.push_back({r.at(0).toString().trimmed(), r.at(1).toString(), kind});
    return out;
}

std::vector<recipient> recipients_of(connection& conn, short company, const notice_dialog& dialog,
                                     const std::vector<place_line>& referral_lines,
                                     const std::vector<place_line>& copy_lines)
{
    std::vector<recipient> out;
    // The two lists are joined without comparing them: a user reached by a copy place and a
    // referral place stands in the result twice, once with each kind.
    if (dialog.copies)
        out = users_for_places(conn, company, places_of(copy_lines, place_kind::copy), place_kind::copy);
    if (dialog.referrals) {
        const std::vector<recipient> referred =
            users_for_places(conn, company, places_of(referral_lines, place_kind::referral), place_kind::referral);
        out.insert(out.end(), referred.begin(), referred.end());
    }
    return out;
}

int send_notices(connection& conn, short company, const std::vector<recipient>& rows)
{
    int sent = 0;
    for (const recipient& r : rows) {
        // Rows without a computer name are neither sent nor counted: three rows, one of them
        // blank, give 2.
        if (r.computer.trimmed().isEmpty())
            continue;
        notice::send_notice(conn, company, r.computer,
                            r.kind == place_kind::referral ? notice::notice_kind::referral : notice::notice_kind::copy);
        ++sent;
    }
    return sent;
}

QString kind_text(place_kind kind)
{
    return kind == place_kind::referral ? notice_dialog_texts::kind_referral : notice_dialog_texts::kind_copy;
}

place_kind kind_of_text(const QString& text)
{
    return text.trimmed() == kind_text(place_kind::referral) ? place_kind::referral : place_kind::copy;
}

} // namespace kavon::secretariat::notices
