#pragma once
#include <QString>
#include <QStringList>

#include "bench/bench_figures.h"
#include "bench/sender_fill.h"
#include "database/connection.h"

namespace kavon::bench {

// A year as the archive screen meets it: `documents` archive documents of
// company 1 (kind 4 of the letter table, dated in rising order, title
// "پرونده شماره " + i, subject "موضوع " + i % 400, class, group and place
// from short lists) beside `letters` incoming letters of the same numbers
// (kind 1, their addressees in the same title column), `files` stored
// files spread evenly over the archive documents (data_public kind 4, a
// description, no bytes) and `pages` scanned pages likewise (pictures 55,
// no bytes). `misc_pages` more scanned pages spread likewise are kept as
// the miscellaneous documents screen keeps its own (pictures 23).
struct archive_shape {
    int documents = 1000000;
    int letters = 1000000;
    int files = 2000000;
    int pages = 1000000;
    int misc_pages = 0;
};

inline void fill_archive(connection& conn, const archive_shape& s)
{
    fill_unindexed(conn, QStringLiteral("kavon_sanad"), [&] {
        fill_generated(conn, QStringLiteral("kavon_sanad"),
                       QStringLiteral("company, no_sanad, daftar_num, daftar_date, mozoh, name_gir, tabag, olaviat, "
                                      "baygan_date, baygan_place, attach, final, batel, final_final"),
                       QStringLiteral("1, 4, i, %1, 'موضوع ' || (i % 400), 'پرونده شماره ' || i, 'طبقه ' || (i % 20), "
                                      "'گروه ' || (i % 30), %1, 'قفسه ' || (i % 50), 'ملاحظات سند ' || i, 0, 0, 0")
                           .arg(rising_date_sql()),
                       s.documents);
        fill_generated(conn, QStringLiteral("kavon_sanad"),
                       QStringLiteral("company, no_sanad, daftar_num, daftar_date, mozoh, name_gir, olaviat, attach, "
                                      "final, batel, final_final"),
                       QStringLiteral("1, 1, i, %1, 'موضوع ' || (i % 400), 'گيرنده ' || (i % 5000), 'عادي', "
                                      "'نامه شماره ' || i, 0, 0, 0")
                           .arg(rising_date_sql()),
                       s.letters);
    });
    const QString files_each = QString::number(std::max(1, s.files / s.documents));
    fill_unindexed(conn, QStringLiteral("data_public"), [&] {
        fill_generated(conn, QStringLiteral("data_public"), QStringLiteral("company, sanad, no_sanad, radif, path, attach"),
                       QStringLiteral("1, (i - 1) / %1 + 1, 4, (i - 1) % %1, '/home/dabir/archive.pdf', "
                                      "'فايل ' || (i % 1000)")
                           .arg(files_each),
                       s.files);
    });
    const QString pages_each = QString::number(std::max(1, s.pages / s.documents));
    fill_unindexed(conn, QStringLiteral("pictures"), [&] {
        fill_generated(conn, QStringLiteral("pictures"), QStringLiteral("company, sanad, no_sanad, radif"),
                       QStringLiteral("1, (i - 1) / %1 + 1, 55, (i - 1) % %1 + 1").arg(pages_each), s.pages);
        if (s.misc_pages > 0)
            fill_generated(conn, QStringLiteral("pictures"), QStringLiteral("company, sanad, no_sanad, radif"),
                           QStringLiteral("1, (i - 1) / %1 + 1, 23, (i - 1) % %1 + 1")
                               .arg(std::max(1, s.misc_pages / s.documents)),
                           s.misc_pages);
    });
}

} // namespace kavon::bench
