#pragma once
#include <QString>
#include <QStringList>
#include <stdexcept>

#include "bench/bench_figures.h"
#include "database/connection.h"
#include "kit/search/search_panel.h"
#include "secretariat/workflow/sender_store.h"

namespace kavon::bench {

// The workflow requests as the sender screens meet them: `requests`
// requests of company 1 from `senders` senders ("کاربر 0" ..., request i
// sent by "کاربر " + i % senders, dated in rising order, subject
// "موضوع " + i % 400), `per_request` referral lines each
// (kavon_auto_arja kind 5 to the posts), a cartable item for every line
// and the rest of `items` cartable items for incoming letters, ten a
// letter, and `senders` automation posts of the same names.
struct sender_shape {
    int requests = 1000000;
    int senders = 2000;
    int per_request = 3;
    int items = 5000000;
};

inline const QStringList sender_bench_tables = {
    QStringLiteral("kavon_auto_car"),     QStringLiteral("kavon_auto_arja"),   QStringLiteral("Kavon_inbox"),
    QStringLiteral("kavon_carbar_control"), QStringLiteral("Kavon_setup"),     QStringLiteral("data_public"),
    QStringLiteral("Data_wav"),           QStringLiteral("Data_sign"),         QStringLiteral("pictures"),
    QStringLiteral("Kavon_adari"),        QStringLiteral("Kavon_adari_vahead"), QStringLiteral("Kavon_adari_sanad"),
    QStringLiteral("hasab_sanad_radif"),  QStringLiteral("nagad_sanad"),       QStringLiteral("stock_book_radif"),
    QStringLiteral("sale_book_radif"),    QStringLiteral("file_sanad_save"),   QStringLiteral("kavon_auto_arja_radif"),
    // What the screen reads besides.
    QStringLiteral("kavon_sanad"),        QStringLiteral("kavon_auto_payam"),  QStringLiteral("list_group"),
    QStringLiteral("list_desc"),          QStringLiteral("kavon_person"),      QStringLiteral("tables_status")};

// Fills a table the quicker way for millions of rows: its indexes are
// dropped first and made again over the rows.
template <typename F>
void fill_unindexed(connection& conn, const QString& table, F&& fill)
{
    const table_def& t = schema::year().table(table);
    for (const index_def& i : t.indexes)
        for (const QString& statement : conn.sql().drop_index_sql(t.name, i))
            conn.exec(statement);
    fill();
    QElapsedTimer timer;
    timer.start();
    for (const index_def& i : t.indexes)
        for (const QString& statement : conn.sql().create_index_sql(t.name, i))
            conn.exec(statement);
    std::printf("%s indexed in %lld ms\n", qPrintable(table), timer.elapsed());
}

// A Persian date of 1403 that rises with i, a day every 3,000 rows.
inline QString rising_date_sql()
{
    return QStringLiteral("'1403/' || CASE WHEN (i / 3000) / 28 % 12 < 9 THEN '0' ELSE '' END || "
                          "(1 + (i / 3000) / 28 % 12) || '/' || CASE WHEN (i / 3000) % 28 < 9 THEN '0' ELSE '' END || "
                          "(1 + (i / 3000) % 28)");
}

// The search condition of the filter of `kind`'s search tab in `box`,
// holding `typed` as a user types it there.
inline kit::search_condition filter_condition(secretariat::sender_kind kind, const QString& box, const QString& typed)
{
    for (const kit::filter_decl& f : secretariat::sender_store::search_filters(kind))
        if (f.box == box)
            return {kit::search_condition::kind::custom, f.column, typed, {}, f.condition};
    throw std::runtime_error("no such filter");
}

inline void fill_senders(connection& conn, const sender_shape& s)
{
    const QString senders = QString::number(s.senders);
    const QString per = QString::number(s.per_request);
    // Dates rise with the number, a day every 3,000 requests.
    fill_unindexed(conn, QStringLiteral("kavon_auto_car"), [&] {
    fill_generated(conn, QStringLiteral("kavon_auto_car"),
                   QStringLiteral("serial, date, mozoh, company, pasokh, faras, final, batel, person_save, attach"),
                   QStringLiteral("i, %2, 'موضوع ' || (i % 400), 1, '', "
                                  "'کاربر ' || (i % %1), 0, 0, 'کاربر ' || (i % %1), 'متن درخواست شماره ' || i")
                       .arg(senders, rising_date_sql()),
                   s.requests);
    });
    const int lines = s.requests * s.per_request;
    fill_unindexed(conn, QStringLiteral("kavon_auto_arja"), [&] {
    fill_generated(conn, QStringLiteral("kavon_auto_arja"),
                   QStringLiteral("daftar_num, radif, mahal, arja_date, return_date, aghdam, pasokh, company, faras, "
                                  "olaviat, inbox, status, zaman_arja, zaman_pasokh, no"),
                   QStringLiteral("(i - 1) / %1 + 1, (i - 1) % %1, 'کاربر ' || (i % %2), '1403/01/01', '    /  /  ', "
                                  "'ارسال جهت اطلاع', CASE WHEN i % 4 = 0 THEN '' ELSE 'انجام شد' END, 1, "
                                  "'کاربر ' || (((i - 1) / %1 + 1) % %2), 'عادي', i, 'ارجاع شده', '', '', 5")
                       .arg(per, senders),
                   lines);
    });
    // The items of the request lines first, then letters' items.
    fill_unindexed(conn, QStringLiteral("Kavon_inbox"), [&] {
    fill_generated(conn, QStringLiteral("Kavon_inbox"),
                   QStringLiteral("serial, sanad, radif, date, return_date, girandeh, faras, person_pasokh, company, no, "
                                  "pasokh, pasokh2, mozoh, olaviat, status, zaman_arja, zaman_pasokh, aghdam"),
                   QStringLiteral("i, CASE WHEN i <= %3 THEN (i - 1) / %1 + 1 ELSE (i - %3 - 1) / 10 + 1 END, "
                                  "CASE WHEN i <= %3 THEN (i - 1) % %1 ELSE (i - %3 - 1) % 10 END, '1403/01/01', '    /  /  ', 'کاربر ' || (i % %2), 'فرستنده', '', 1, "
                                  "CASE WHEN i <= %3 THEN '5' ELSE '1' END, '', '', 'موضوع', 'عادي', '', "
                                  "'1403/01/01  10:00:00', '', 'ارسال جهت اطلاع'")
                       .arg(per, senders, QString::number(lines)),
                   s.items);
    });
    fill_generated(conn, QStringLiteral("Kavon_adari"), QStringLiteral("company, serial, name, active"),
                   QStringLiteral("1, i % 250, 'کاربر ' || (i - 1), 0"), s.senders);
}

} // namespace kavon::bench
