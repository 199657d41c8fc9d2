// Moving a letter among a year of 1,000,000 letters of each of the three
// kinds, each with a page, a file, a cartable row, a recording and a note,
// the incoming ones with a referral line too:
//   move letter 1,000 to number 1 (the 999 letters before it and all their
//   rows shift by one, in one transaction with its log row), goal < 2 s.
// Rounds move 1,000 to 1 and back again, the same work each time.
// Run with KAVON_TEST_ENGINE=sqlite or pg (KAVON_TEST_PG set).
#include <QApplication>
#include <cstdio>

#include "bench/bench_figures.h"
#include "database/connection.h"
#include "secretariat/admin/sanad_move.h"
#include "tests/support/test_database.h"

using namespace kavon;
using kavon::bench::engine_figure;
using kavon::bench::median_ms;

namespace {

constexpr int letters = 1000000;
constexpr int rounds = 5;

const QStringList tables{"kavon_sanad", "kavon_arja", "kavon_copy", "kavon_arja_int", "kavon_copy_int", "Kavon_inbox",
                         "pictures", "data_public", "Data_wav", "Data_sign", "kavon_carbar_control", "gharar_sanad",
                         "hasab_sanad_radif", "nagad_sanad", "stock_book_radif", "sale_book_radif"};

QString series(const QString& select)
{
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(letters)
        + select;
}

void fill(connection& conn)
{
    transaction tx(conn);
    for (int kind = 1; kind <= 3; ++kind)
        conn.exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, daftar_date, nameh_num, mozoh, company, no_sanad) ")
                  + series(QStringLiteral("SELECT i, '1403/01/01', 'ن/' || i, 'موضوع', 1, %1 FROM n").arg(kind)));
    conn.exec(QStringLiteral("INSERT INTO kavon_arja (daftar_num, radif, mahal, company) ")
              + series(QStringLiteral("SELECT i, 1, 'دبيرخانه', 1 FROM n")));
    // The tables the kinds share hold every kind's rows: the moved kind's
    // numbers stand among two more kinds' same numbers.
    const int pages[] = {21, 22, 24};
    for (int kind = 1; kind <= 3; ++kind) {
        conn.exec(QStringLiteral("INSERT INTO Kavon_inbox (serial, sanad, radif, company, no, mozoh) ")
                  + series(QStringLiteral("SELECT i + %1, i, 1, 1, '%2', 'موضوع' FROM n").arg((kind - 1) * letters).arg(kind)));
        conn.exec(QStringLiteral("INSERT INTO pictures (company, sanad, no_sanad, radif, number) ")
                  + series(QStringLiteral("SELECT 1, i, %1, 1, '' FROM n").arg(pages[kind - 1])));
        conn.exec(QStringLiteral("INSERT INTO data_public (company, sanad, no_sanad, radif, attach) ")
                  + series(QStringLiteral("SELECT 1, i, %1, 1, '' FROM n").arg(kind)));
        for (const char* store : {"Data_wav", "Data_sign"})
            conn.exec(QStringLiteral("INSERT INTO %1 (company, sanad, no_sanad, no, radif, attach) ").arg(QLatin1String(store))
                      + series(QStringLiteral("SELECT 1, i, %1, 2, 1, '' FROM n").arg(kind)));
    }
    tx.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return bench::run_benchmark([&] {
        std::shared_ptr<connection> conn = bench::filled_database(tables, fill, "kavon_sanad", 3 * letters, "letters");
        store::login who;
        who.conn = conn.get();
        who.company = 1;
        who.actor = {1, QStringLiteral("مدير"), 1};

        bool sound = true;
        const double move = median_ms(rounds, [&](int i) {
            const bool forth = i % 2 == 0;
            const secretariat::move_result r = secretariat::move_letter(
                who, 0, forth ? QStringLiteral("1000") : QStringLiteral("1"), forth ? QStringLiteral("1") : QStringLiteral("1000"));
            sound = sound && r.done;
        });
        // After an odd number of rounds the letter made as 1,000 stands at 1
        // and the one made as 1 at 2, each with its rows.
        const auto mark_at = [&](const QString& sql, qint64 number) { return conn->scalar(sql, {number}).toString(); };
        sound = sound && mark_at(QStringLiteral("SELECT nameh_num FROM kavon_sanad WHERE company = 1 AND no_sanad = 1 AND daftar_num = ?"), 1)
                             == QStringLiteral("ن/1000")
            && mark_at(QStringLiteral("SELECT nameh_num FROM kavon_sanad WHERE company = 1 AND no_sanad = 1 AND daftar_num = ?"), 2)
                   == QStringLiteral("ن/1")
            && mark_at(QStringLiteral("SELECT serial FROM Kavon_inbox WHERE company = 1 AND no = '1' AND sanad = ?"), 1)
                   == QStringLiteral("1000")
            && conn->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")).toInt() == rounds;
        if (!sound)
            std::puts("unexpected: a move was refused or left a row behind");
        engine_figure("move letter 1,000 to 1 (999 letters with their rows)", move, "ms", "<", 2000, sound && move < 2000);
    });
}
