#pragma once
// The letters an exchange carries, filled by the engine itself: final
// letters of the three kinds with their referral and copy lines.
#include <QString>

#include "database/connection.h"

namespace kavon::bench {

inline QString series(int letters, const QString& select)
{
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(letters)
        + select;
}

// Letters 1..n spread over the three kinds by number, final, each
// with three lines in its kind's line tables.
inline void fill_exchanged_letters(connection& conn, int letters)
{
    transaction tx(conn);
    conn.exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, daftar_date, nameh_num, mozoh, attach, company, no_sanad, final) ")
              + series(letters, QStringLiteral("SELECT i, '1403/01/01', 'ن/' || i, 'موضوع نامه', 'توضيحات نامه', 1, (i %% 3) + 1, 1 FROM n")
                           .replace(QStringLiteral("%%"), QStringLiteral("%"))));
    const struct {
        const char* table;
        int kind;
    } lines[] = {{"kavon_arja", 1}, {"kavon_copy", 2}, {"kavon_arja_int", 3}, {"kavon_copy_int", 3}};
    for (const auto& l : lines)
        for (int radif = 1; radif <= (l.kind == 3 ? 2 : 3); ++radif)
            conn.exec(QStringLiteral("INSERT INTO %1 (daftar_num, radif, mahal, pasokh, company, inbox) ").arg(QLatin1String(l.table))
                      + series(letters, QStringLiteral("SELECT i, %1, 'دبيرخانه', 'پاسخ', 1, i FROM n WHERE (i %% 3) + 1 = %2")
                                   .arg(radif)
                                   .arg(l.kind)
                                   .replace(QStringLiteral("%%"), QStringLiteral("%"))));
    tx.commit();
}

// Letters 1..n of one kind with their parties and a description, the
// year a backup copies.
inline void fill_year_letters(connection& conn, int letters)
{
    transaction tx(conn);
    conn.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                             "INSERT INTO kavon_sanad (daftar_num, daftar_date, nameh_num, mozoh, gir, faras, company, "
                             "no_sanad, attach, name_gir, name_faras) "
                             "SELECT i, '1404/01/01', 'A/' || i, 'موضوع نامه شماره ' || i, 'گيرنده', 'فرستنده', 1, 1, "
                             "'شرح نامه براي آزمايش پشتيباني از اطلاعات سال مالي', 'نام گيرنده', 'نام فرستنده' FROM n"),
              {letters});
    tx.commit();
}

} // namespace kavon::bench
