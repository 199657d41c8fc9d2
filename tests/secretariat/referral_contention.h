#pragma once
// Stations saving, deleting and referring incoming letters at once, each a
// thread on a connection of its own, and the check of what their referrals
// left behind: every referral a station was told was done must stand, line
// and cartable item, on the letter the station had on its screen. Shared by
// the referral test and its benchmark.
#include <QRandomGenerator>
#include <QThread>
#include <memory>
#include <vector>

#include "database/connection.h"
#include "documents/kinds/document_kinds.h"
#include "documents/referral/referral_service.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/support/many_stations.h"

namespace kavon::test {

struct contention_result {
    int referred = 0;    // referrals the service reported done
    int stale = 0;       // refused: the letter moved or vanished meanwhile
    int deleted = 0;
    int saved = 0;
    int lost = 0;        // done referrals not stored as done, or stored on another letter
    int orphans = 0;     // referral lines without their item, items without their line
    double seconds = 0;
    QString failure;     // what a station threw
};

// The recipient posts of the stations.
inline QString station_post(int station) { return QStringLiteral("کاربر %1").arg(station); }

// Company 1 with `letters` incoming letters (letter numbers "N-<number>"),
// a register mode and one post per station.
inline void prepare_contention(connection& conn, int stations, int letters)
{
    put_station_letters(conn, stations, letters, 100, station_post);
}

namespace detail {

// One done referral as its station saw it: the letter by its own number
// (unique in these runs) and the cartable item written.
struct done_referral {
    QString nameh_num;
    QString recipient;
    qint64 serial = 0;
};

inline void station_work(connection& conn, int station, int rounds, std::vector<done_referral>& done,
                         contention_result& counts)
{
    using namespace secretariat;
    login_state session = letter_session();
    letters::letter_store register_(letter_login(conn, session), letters::letter_kind::incoming);
    documents::referral_service service(conn, {1, session.current_user_serial, session.current_user_name,
                                    QStringLiteral("1403/05/10")});
    const documents::document_kind& in = documents::document_kinds::registry().kind(QStringLiteral("letter_in"));
    QRandomGenerator random(quint32(station * 7919));
    for (int round = 0; round < rounds; ++round) {
        const int op = int(random.bounded(10));
        if (op < 2) {
            letters::letter typed = new_letter(letters::letter_kind::incoming);
            typed.set(QStringLiteral("nameh_num"), QStringLiteral("S%1-%2").arg(station).arg(round));
            letters::save_request request;
            request.kind = letters::letter_kind::incoming;
            request.adding = true;
            if (register_.save(typed, request).ok())
                ++counts.saved;
            continue;
        }
        const qint64 largest =
            conn.scalar(QStringLiteral("SELECT MAX(daftar_num) FROM kavon_sanad WHERE company = 1 AND no_sanad = 1")).toLongLong();
        if (largest < 1)
            continue;
        const std::optional<letters::letter> shown = register_.find(1 + qint64(random.bounded(quint32(largest))));
        if (!shown)
            continue;
        const letters::loaded_letter loaded = register_.loaded(*shown);
        QThread::usleep(500 * random.bounded(4));   // the user looks at the letter
        if (op < 5) {
            if (register_.remove(loaded).ok())
                ++counts.deleted;
            continue;
        }
        documents::referral_line line;
        line.recipient = station_post(1 + int(random.bounded(quint32(6))));
        documents::refer_request request{&in, QStringLiteral("arja"), loaded.number, shown->text(QStringLiteral("mozoh")), {line}};
        request.document_register = register_.declaration_ptr();
        request.loaded_document.row = loaded.stored;
        request.loaded_document.row.set(QStringLiteral("daftar_num"), loaded.number);
        const documents::referral_outcome out = service.refer(request);
        if (out.done) {
            ++counts.referred;
            done.push_back({loaded.nameh_num.trimmed(), line.recipient, out.serials.front()});
        } else if (out.stale) {
            ++counts.stale;
        }
    }
}

} // namespace detail

// Runs `stations` stations of `rounds` actions each on the database of
// `params` (prepared by prepare_contention) and checks what they left.
inline contention_result run_contention(const connection_params& params, int stations, int rounds)
{
    const size_t count = size_t(stations);
    std::vector<std::vector<detail::done_referral>> done(count);
    std::vector<contention_result> counts(count);
    std::vector<QString> failures(count);
    contention_result total;
    total.seconds = run_stations(
        params, stations,
        [&](connection& conn, int s) { detail::station_work(conn, s, rounds, done[size_t(s - 1)], counts[size_t(s - 1)]); },
        [&](int s, const std::exception& e) { failures[size_t(s - 1)] = QString::fromUtf8(e.what()); });
    for (int s = 0; s < stations; ++s) {
        total.referred += counts[size_t(s)].referred;
        total.stale += counts[size_t(s)].stale;
        total.deleted += counts[size_t(s)].deleted;
        total.saved += counts[size_t(s)].saved;
        if (total.failure.isEmpty())
            total.failure = failures[size_t(s)];
    }
    auto conn = connection::open(params);
    // Each done referral: its item and its line, both on the letter that
    // carries the letter number the station had on its screen.
    for (const auto& station : done)
        for (const detail::done_referral& d : station) {
            const auto rows = conn->rows(
                QStringLiteral("SELECT s.nameh_num, i.girandeh FROM Kavon_inbox i "
                               "JOIN kavon_arja a ON a.company = i.company AND a.inbox = i.serial AND a.daftar_num = i.sanad "
                               "AND a.radif = i.radif AND a.mahal = i.girandeh "
                               "JOIN kavon_sanad s ON s.company = i.company AND s.no_sanad = 1 AND s.daftar_num = i.sanad "
                               "WHERE i.company = 1 AND i.no = '1' AND i.serial = ?"),
                {d.serial});
            if (rows.size() != 1 || rows.front().at(0).toString().trimmed() != d.nameh_num
                || rows.front().at(1).toString().trimmed() != d.recipient)
                ++total.lost;
        }
    total.orphans = referral_orphans(*conn);
    return total;
}

} // namespace kavon::test
