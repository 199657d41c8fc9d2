#pragma once
#include <QString>
#include <QStringList>
#include <algorithm>

#include "bench/bench_figures.h"
#include "bench/sender_fill.h"
#include "database/connection.h"

namespace kavon::bench {

// The letter registers as the secretariat's screens meet them: `letters`
// letters of each kind (incoming 1, outgoing 2, internal 3) of company 1,
// dated in rising order, subject "موضوع " + i % `subjects`, letter number
// "ن/", "ص/", "د/" + i; one referral or copy line a letter in the kind's
// line tables (the internal letters one of each), one scanned page and one
// stored file a letter (pictures 21, 22, 24; data_public 1, 2, 3; no
// bytes). Beside them `quotes` rows in each of the five places where other
// modules quote a letter (voucher lines, treasury documents, stock lines,
// invoice lines with their headers, contracts): row i names letter
// i % (99% of `letters`) + 1 under the word of kind i % 4 ("" for the
// fourth), one row in ten of company 2, so that the last hundredth of each
// register (and at least its last 1,001 letters) is quoted nowhere; one
// contract in a thousand is finalised (the letter screens' contract list).
struct letter_shape {
    int letters = 1000000;
    int subjects = 20000;
    int quotes = 1000000;

    qint64 quoted_below() const { return std::min(qint64(letters) * 99 / 100, qint64(letters) - 1001); }
};

inline const QStringList letter_bench_tables = {
    QStringLiteral("kavon_sanad"),      QStringLiteral("Kavon_setup"),     QStringLiteral("kavon_arja"),
    QStringLiteral("kavon_copy"),       QStringLiteral("kavon_arja_int"),  QStringLiteral("kavon_copy_int"),
    QStringLiteral("Kavon_inbox"),      QStringLiteral("pictures"),        QStringLiteral("data_public"),
    QStringLiteral("Data_wav"),         QStringLiteral("Data_sign"),       QStringLiteral("kavon_carbar_control"),
    QStringLiteral("file_sanad_save"),  QStringLiteral("kavon_auto_arja"), QStringLiteral("kavon_auto_arja_radif"),
    // where other modules quote a letter
    QStringLiteral("hasab_sanad_radif"), QStringLiteral("nagad_sanad"),    QStringLiteral("stock_book_radif"),
    QStringLiteral("sale_book_radif"),  QStringLiteral("sale_book"),       QStringLiteral("gharar_sanad"),
    // what the screens read besides
    QStringLiteral("file_person"),      QStringLiteral("Kavon_adari"),     QStringLiteral("Kavon_adari_vahead"),
    QStringLiteral("Kavon_adari_sanad"), QStringLiteral("list_group"),     QStringLiteral("list_desc"),
    QStringLiteral("kavon_person"),     QStringLiteral("tables_status"),   QStringLiteral("center"),
    QStringLiteral("projeh"),           QStringLiteral("file_setup"),      QStringLiteral("center_setup"),
    QStringLiteral("projeh_setup"),     QStringLiteral("kavon_auto_car"),  QStringLiteral("kavon_auto_payam")};

// fill_generated for a count that may be 0 (the generated series always
// holds its first row).
inline void fill_rows(connection& conn, const QString& table, const QString& columns, const QString& values, int rows)
{
    if (rows > 0)
        fill_generated(conn, table, columns, values, rows);
}

inline void fill_letters(connection& conn, const letter_shape& s)
{
    fill_unindexed(conn, QStringLiteral("kavon_sanad"), [&] {
        const char* prefixes[] = {"ن/", "ص/", "د/"};
        for (int kind = 1; kind <= 3; ++kind)
            fill_rows(conn, QStringLiteral("kavon_sanad"),
                      QStringLiteral("company, no_sanad, daftar_num, daftar_date, nameh_num, nameh_date, mozoh, faras, "
                                     "name_faras, vahead_gir, name_gir, olaviat, attach, final, batel, final_final"),
                      QStringLiteral("1, %1, i, %2, '%3' || i, %2, 'موضوع ' || (i % %4), '0', 'فرستنده ' || (i % 5000), "
                                     "'دبيرخانه', 'گيرنده ' || (i % 3000), 'عادي', 'ملاحظات نامه ' || i, 0, 0, 0")
                          .arg(QString::number(kind), rising_date_sql(), QString::fromUtf8(prefixes[kind - 1]),
                               QString::number(s.subjects)),
                      s.letters);
    });
    // One line a letter: its place, the action and the date, nothing sent.
    const QString line = QStringLiteral("i, 1, 'محل ' || (i % 200), 'جهت اقدام', 'عادي', '1403/01/01', 1");
    const QString line_columns = QStringLiteral("daftar_num, radif, mahal, aghdam, olaviat, arja_date, company");
    for (const char* table : {"kavon_arja", "kavon_copy", "kavon_arja_int", "kavon_copy_int"})
        fill_unindexed(conn, QString::fromLatin1(table),
                       [&] { fill_rows(conn, QString::fromLatin1(table), line_columns, line, s.letters); });
    fill_unindexed(conn, QStringLiteral("pictures"), [&] {
        for (const int code : {21, 22, 24})
            fill_rows(conn, QStringLiteral("pictures"), QStringLiteral("company, sanad, no_sanad, radif"),
                      QStringLiteral("1, i, %1, 1").arg(code), s.letters);
    });
    fill_unindexed(conn, QStringLiteral("data_public"), [&] {
        for (const int code : {1, 2, 3})
            fill_rows(conn, QStringLiteral("data_public"), QStringLiteral("company, sanad, no_sanad, radif, path, attach"),
                      QStringLiteral("1, i, %1, 1, '/home/dabir/nameh.pdf', 'فايل ' || (i % 1000)").arg(code),
                      s.letters);
    });
}

// The quote of row i: the letter's number, its register word, the company.
inline QString quote_values()
{
    return QStringLiteral("(i % %1) + 1, CASE i % 4 WHEN 0 THEN 'وارده' WHEN 1 THEN 'صادره' WHEN 2 THEN 'داخلي' "
                          "ELSE '' END, CASE WHEN i % 10 = 9 THEN 2 ELSE 1 END");
}

inline void fill_quotes(connection& conn, const letter_shape& s)
{
    const QString q = quote_values().arg(s.quoted_below());
    fill_unindexed(conn, QStringLiteral("hasab_sanad_radif"), [&] {
        fill_rows(conn, QStringLiteral("hasab_sanad_radif"),
                  QStringLiteral("serial, radif, number, number1, number2, number3, number4, number5, debit, "
                                 "kavon, no_kavon, company"),
                  QStringLiteral("(i - 1) / 4 + 1, (i - 1) % 4 + 1, '1', '1', '01', '0101', '', '', 1000, ") + q,
                  s.quotes);
    });
    fill_unindexed(conn, QStringLiteral("nagad_sanad"), [&] {
        fill_rows(conn, QStringLiteral("nagad_sanad"),
                  QStringLiteral("serial, no_sanad, date, final, money_pay, kavon, no_kavon, company"),
                  QStringLiteral("i, i % 8 + 1, %1, '0', 1000, ").arg(rising_date_sql()) + q, s.quotes);
    });
    fill_unindexed(conn, QStringLiteral("stock_book_radif"), [&] {
        fill_rows(conn, QStringLiteral("stock_book_radif"),
                  QStringLiteral("serial, no_sanad, radif, part, kavon, no_kavon, company"),
                  QStringLiteral("(i - 1) / 4 + 1, i % 2 + 1, (i - 1) % 4 + 1, 'کالا ' || (i % 500), ") + q,
                  s.quotes);
    });
    // The invoices: a header for every four lines, its kind that of its lines.
    fill_unindexed(conn, QStringLiteral("sale_book"), [&] {
        fill_rows(conn, QStringLiteral("sale_book"),
                  QStringLiteral("serial, no_sanad, factor, date, company, sum_amount, sum_amount_f"),
                  QStringLiteral("i, i % 3 + 1, 'ف' || i, %1, 1, 0, 0").arg(rising_date_sql()), s.quotes / 4 + 1);
    });
    fill_unindexed(conn, QStringLiteral("sale_book_radif"), [&] {
        fill_rows(conn, QStringLiteral("sale_book_radif"),
                  QStringLiteral("serial, no_sanad, radif, date, part, quantity, fee, amount, kavon, no_kavon, company"),
                  QStringLiteral("(i - 1) / 4 + 1, ((i - 1) / 4 + 1) % 3 + 1, (i - 1) % 4 + 1, '1403/01/01', "
                                 "'کالا ' || (i % 500), 1, 1000, 1000, ") + q,
                  s.quotes);
    });
    fill_unindexed(conn, QStringLiteral("gharar_sanad"), [&] {
        fill_rows(conn, QStringLiteral("gharar_sanad"),
                  QStringLiteral("serial, number, final, mozoh, kavon, no_kavon, company"),
                  QStringLiteral("i, 'ق/' || i, CASE WHEN i % 1000 = 0 THEN '1' ELSE '0' END, "
                                 "'قرارداد ' || (i % 400), ") + q,
                  s.quotes);
    });
}

} // namespace kavon::bench
