/*
 * Fills one company's incoming letters, their referral lines and the lists a search screen offers,
 * all through generated SQL rows. The letters go in first, then three lines for each, tied by the
 * letter number computed from the row number. The lists come last and rebuild the same strings the
 * letters hold, so a value picked from a list matches letters. The modulus in a letter column and
 * the row count of its list therefore have to change together.
 */
#pragma once
#include <QString>

#include "bench/bench_figures.h"
#include "bench/letter_fill.h"
#include "database/connection.h"

namespace kavon::bench {

// The automation's incoming book over a year: `letters` incoming letters,
// all finalised, dated over the year in rising order; every other value
// repeats with a period of its own, so that each filter of the book finds
// a part of the year. Three lines a letter; the last
// line of one letter in ten is still unanswered.
inline void fill_incoming_book(connection& conn, int letters)
{
    // An SQL expression, not a value: it is spliced in for all five %1 marks. The SQL remainders
    // keep a space after their percent sign, since arg() would take "%4" for a place mark.
    const QString date = rising_date_sql();
    // Every third letter is archived, with a date and a shelf; the others get a blank date that
    // keeps its slashes. Priority also has period 3, so archived letters all carry priority 0, and
    // a filter joining archived with priority 1 finds nothing.
    fill_unindexed(conn, QStringLiteral("kavon_sanad"), [&] {
        fill_generated(
            conn, QStringLiteral("kavon_sanad"),
            QStringLiteral("company, no_sanad, daftar_num, daftar_date, nameh_num, nameh_date, peavast, faras, name_gir, "
                           "vahead_gir, mozoh, ataf_num, ataf_date, payro_num, payro_date, morsal, nameh, tabag, olaviat, "
                           "center, projeh, baygan, baygan_date, baygan_place, attach, final, batel, final_final"),
            QStringLiteral("1, 1, i, %1, 'ن/' || i, %1, CASE i % 4 WHEN 0 THEN 'يك برگ' WHEN 1 THEN 'دو برگ' ELSE '' END, "
                           "'P' || (i % 5000), 'گيرنده ' || (i % 300), 'واحد ' || (i % 40), 'موضوع ' || (i % 20000), "
                           "'ع' || (i % 100000), %1, 'پ' || (i % 100000), %1, 'مرسله ' || (i % 5), 'نوع ' || (i % 6), "
                           "'طبقه ' || (i % 4), 'الويت ' || (i % 3), 'C' || (i % 100), 'J' || (i % 500), "
                           "CASE WHEN i % 3 = 0 THEN 1 ELSE 0 END, CASE WHEN i % 3 = 0 THEN %1 ELSE '    /  /  ' END, "
                           "CASE WHEN i % 3 = 0 THEN 'قفسه ' || (i % 50) ELSE '' END, 'ملاحظات نامه ' || i, 1, "
                           "CASE WHEN i % 50 = 0 THEN 1 ELSE 0 END, 0")
                .arg(date),
            letters);
    });
    fill_unindexed(conn, QStringLiteral("kavon_arja"), [&] {
        fill_generated(
            conn, QStringLiteral("kavon_arja"),
            QStringLiteral("daftar_num, radif, company, mahal, faras, aghdam, olaviat, arja_date, return_date, pasokh"),
            QStringLiteral("(i - 1) / 3 + 1, (i - 1) % 3 + 1, 1, 'محل ' || (i % 200), 'دبيرخانه', 'جهت اقدام', 'عادي', "
                           "'1403/01/01', '1403/01/02', CASE WHEN (i - 1) % 3 = 2 AND ((i - 1) / 3 + 1) % 10 = 0 "
                           "THEN '' ELSE 'انجام شد' END"),
            letters * 3);
    });
    // What the boxes offer: the parties (business correspondents), the own
    // persons, the units and other base lists, the centres and projects.
    fill_generated(conn, QStringLiteral("file_person"),
                          QStringLiteral("serial, date, family, name, laghab, no_person, company"),
                          QStringLiteral("'P' || (i - 1), '1403/01/01', 'خانواده ' || (i - 1), 'نام', '', 1, 1"), 5000);
    // Same codes P0 to P4999 as file_person, matching the letters' i % 5000.
    fill_generated(conn, QStringLiteral("kavon_person"), QStringLiteral("person, company, no_person, person_name"),
                          QStringLiteral("'P' || (i - 1), 1, 1, ''"), 5000);
    fill_generated(conn, QStringLiteral("kavon_person"), QStringLiteral("person, company, no_person, person_name"),
                          QStringLiteral("'', 1, 2, 'گيرنده ' || (i - 1)"), 300);
    // Names count from 0 because remainders do: 40 units run 0 to 39, as i % 40 does.
    const auto group = [&](int code, const QString& word, int count) {
        fill_generated(conn, QStringLiteral("list_group"), QStringLiteral("radif, explain, code, company, number"),
                              QStringLiteral("'' || i, '%1 ' || (i - 1), %2, 1, '' || i").arg(word).arg(code), count);
    };
    group(27, QStringLiteral("واحد"), 40);
    group(23, QStringLiteral("مرسله"), 5);
    group(24, QStringLiteral("نوع"), 6);
    group(25, QStringLiteral("طبقه"), 4);
    group(26, QStringLiteral("الويت"), 3);
    fill_generated(conn, QStringLiteral("list_desc"), QStringLiteral("code, explain, company, radif"),
                          QStringLiteral("2, 'موضوع ' || (i - 1), 1, i"), 20000);
    // Shelves 0 to 49, as in the archived letters' i % 50.
    fill_generated(conn, QStringLiteral("list_desc"), QStringLiteral("code, explain, company, radif"),
                          QStringLiteral("8, 'قفسه ' || (i - 1), 1, i"), 50);
    fill_generated(conn, QStringLiteral("center"), QStringLiteral("center_code, center_name, company"),
                          QStringLiteral("'C' || (i - 1), 'مركز ' || (i - 1), 1"), 100);
    fill_generated(conn, QStringLiteral("projeh"), QStringLiteral("projeh_code, projeh_name, company"),
                          QStringLiteral("'J' || (i - 1), 'پروژه ' || (i - 1), 1"), 500);
}

} // namespace kavon::bench
