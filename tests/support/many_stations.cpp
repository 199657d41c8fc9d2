/*
 * Puts many threads to work on one database at once and times them; a separate check counts the
 * rows of two linked tables that have lost their partner.
 */
#include "tests/support/many_stations.h"

#include <QElapsedTimer>
#include <QThread>
#include <vector>

namespace kavon::test {

double run_stations(const connection_params& params, int stations,
                    const std::function<void(connection&, int station)>& work,
                    const std::function<void(int station, const std::exception&)>& failed)
{
    std::vector<QThread*> threads;
    QElapsedTimer clock;
    clock.start();
    // Every thread is created before the first one starts, so the stations begin close together.
    // `s` is copied because the loop goes on changing it; the rest can be captured by reference
    // since this function waits for all threads before it returns.
    for (int s = 1; s <= stations; ++s)
        threads.push_back(QThread::create([&, s] {
            try {
                auto conn = connection::open(params);
                work(*conn, s);
            } catch (const std::exception& e) {
                failed(s, e);
            }
        }));
    for (QThread* t : threads)
        t->start();
    for (QThread* t : threads) {
        t->wait();
        delete t;
    }
    return double(clock.nsecsElapsed()) / 1e9;
}

int referral_orphans(connection& conn, short company)
{
    // A line and an item that differ only in radif add 1, not 2: just the first query compares
    // radif.
    return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_arja a WHERE a.company = ? AND NOT EXISTS (SELECT 1 FROM "
                                      "Kavon_inbox i WHERE i.company = a.company AND i.serial = a.inbox AND i.sanad = a.daftar_num "
                                      "AND i.radif = a.radif AND i.no = '1')"),
                       {int(company)})
               .toInt()
        + conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox i WHERE i.company = ? AND i.no = '1' AND NOT EXISTS "
                                     "(SELECT 1 FROM kavon_arja a WHERE a.company = i.company AND a.inbox = i.serial "
                                     "AND a.daftar_num = i.sanad)"),
                      {int(company)})
              .toInt();
}

} // namespace kavon::test
