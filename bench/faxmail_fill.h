#pragma once
#include <QString>
#include <QStringList>

#include "bench/bench_figures.h"
#include "bench/sender_fill.h"
#include "database/connection.h"

namespace kavon::bench {

// The fax register as its screen meets it: `faxes` faxes of company 1
// (dated in rising order, subject "موضوع " + i % 400, remarks
// "فکس شماره " + i), `files` stored files spread evenly over them
// (data_public kind 7, a description and empty bytes), and `per_file`
// per-file referral rows (kind 6) spread likewise, every tenth holding an
// answer "تاييد " + i % 5000, the others unanswered.
struct faxmail_shape {
    int faxes = 1000000;
    int files = 4000000;
    int per_file = 3000000;
};

inline const QStringList faxmail_bench_tables = [] {
    QStringList t = sender_bench_tables;
    t << QStringLiteral("kavon_auto_fax") << QStringLiteral("kavon_auto_email");
    return t;
}();

inline void fill_faxes(connection& conn, const faxmail_shape& s)
{
    fill_unindexed(conn, QStringLiteral("kavon_auto_fax"), [&] {
        fill_generated(conn, QStringLiteral("kavon_auto_fax"),
                       QStringLiteral("serial, date, mozoh, company, final, batel, person_save, attach"),
                       QStringLiteral("i, %1, 'موضوع ' || (i % 400), 1, 0, 0, 'دبير', 'فکس شماره ' || i")
                           .arg(rising_date_sql()),
                       s.faxes);
    });
    const QString per_fax = QString::number(std::max(1, s.files / s.faxes));
    fill_unindexed(conn, QStringLiteral("data_public"), [&] {
        fill_generated(conn, QStringLiteral("data_public"), QStringLiteral("company, sanad, no_sanad, radif, path, attach"),
                       QStringLiteral("1, (i - 1) / %1 + 1, 7, (i - 1) % %1, '/home/dabir/fax.pdf', 'صفحه ' || (i % 1000)")
                           .arg(per_fax),
                       s.files);
    });
    const QString rows_per_fax = QString::number(std::max(1, s.per_file / s.faxes));
    fill_unindexed(conn, QStringLiteral("kavon_auto_arja_radif"), [&] {
        fill_generated(conn, QStringLiteral("kavon_auto_arja_radif"),
                       QStringLiteral("daftar_num, arja_date, company, radif, no, pasokh, inbox, status"),
                       QStringLiteral("(i - 1) / %1 + 1, '1403/01/01', 1, (i - 1) % %1, 6, "
                                      "CASE WHEN i % 10 = 0 THEN 'تاييد ' || (i % 5000) ELSE '' END, i, ''")
                           .arg(rows_per_fax),
                       s.per_file);
    });
}

} // namespace kavon::bench
