#pragma once
#include <QString>

#include "bench/bench_figures.h"
#include "database/connection.h"

namespace kavon::bench {

// A cartable as the senders' benchmarks meet it: `posts` posts named
// "کاربر 0" .. and `items` cartable items of one kind, each the referral
// line of its document (`lines` lines a document, in kavon_auto_arja),
// spread over the posts; with `mostly_answered` every twentieth waits and
// the rest are answered, else all wait.
struct cartable_shape {
    int items = 1000000;
    int posts = 2000;
    int lines = 10;
    int kind = 5;   // the items' code in the cartable and the referral lines
    bool mostly_answered = true;
};

inline void fill_referred_cartable(connection& conn, const cartable_shape& s)
{
    const QString per = QString::number(s.lines);
    const QString post = QStringLiteral("'کاربر ' || (i % %1)").arg(s.posts);
    const QString answer = s.mostly_answered ? QStringLiteral("CASE WHEN i % 20 = 0 THEN '' ELSE 'انجام شد' END")
                                             : QStringLiteral("''");
    fill_generated(conn, QStringLiteral("Kavon_inbox"),
                   QStringLiteral("serial, sanad, radif, date, return_date, girandeh, faras, person_pasokh, company, no, "
                                  "pasokh, pasokh2, mozoh, olaviat, status, zaman_arja, zaman_pasokh, aghdam"),
                   QStringLiteral("i, (i - 1) / %1 + 1, (i - 1) % %1, '1403/01/01', '    /  /  ', %2, 'فرستنده', '', 1, "
                                  "'%3', %4, '', 'موضوع', 'عادي', '', '1403/01/01  10:00:00', '', 'ارسال جهت اطلاع'")
                       .arg(per, post, QString::number(s.kind), answer),
                   s.items);
    fill_generated(conn, QStringLiteral("kavon_auto_arja"),
                   QStringLiteral("daftar_num, radif, mahal, arja_date, return_date, aghdam, pasokh, company, faras, olaviat, "
                                  "inbox, status, zaman_arja, zaman_pasokh, no"),
                   QStringLiteral("(i - 1) / %1 + 1, (i - 1) % %1, %2, '1403/01/01', '    /  /  ', 'ارسال جهت اطلاع', %3, 1, "
                                  "'فرستنده', 'عادي', i, 'ارجاع شده', '', '', %4")
                       .arg(per, post, answer, QString::number(s.kind)),
                   s.items);
    fill_generated(conn, QStringLiteral("Kavon_adari"), QStringLiteral("company, serial, name, active"),
                   QStringLiteral("1, i % 250, 'کاربر ' || (i - 1), 0"), s.posts);
}

} // namespace kavon::bench
