#pragma once
// Stations writing against the incoming letters at once, each a thread on a
// connection of its own: new letters, edits of a shown letter, moves,
// deletes, referrals, answers and withdrawals, mixed. Then the check of
// what they left: every write a station was told was done stands on the
// letter the station had on its screen (letters are told apart by their
// letter numbers, unique in these runs), nothing hangs on no letter or no
// item, and no station met an engine error. Shared by the race test and
// its benchmark.
#include <QRandomGenerator>
#include <QSet>
#include <QThread>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "database/connection.h"
#include "database/db_error.h"
#include "documents/kinds/document_kinds.h"
#include "documents/numbering/document_numbering.h"
#include "documents/referral/referral_service.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/support/many_stations.h"

namespace kavon::test {

struct race_result {
    int saved = 0, edited = 0, moved = 0, deleted = 0, referred = 0, answered = 0, withdrawn = 0;
    int refused = 0;          // refusals (changed meanwhile, gone, busy ...)
    int skipped = 0;          // nothing to act on (no item in the list, no letter at the number)
    int wrong_letter = 0;     // done writes standing on another letter
    int left_behind = 0;      // lines without item, items without line or letter
    int engine_errors = 0;    // engine failures a station met
    double seconds = 0;
    QString first_error;
    int done() const { return saved + edited + moved + deleted + referred + answered + withdrawn; }
};

inline QString race_post(int station) { return QStringLiteral("ايستگاه %1").arg(station); }

// Company 1 with `letters` incoming letters and one post per station.
inline void prepare_race(connection& conn, int stations, int letters)
{
    put_station_letters(conn, stations, letters, 200, race_post);
}

// The largest number of the company's incoming letters (0 with none).
inline qint64 largest_letter(connection& conn)
{
    return conn.scalar(QStringLiteral("SELECT MAX(daftar_num) FROM kavon_sanad WHERE company = 1 AND no_sanad = 1"))
        .toLongLong();
}

// A station's user looking at what it shows for a moment (0 to 0.6 ms).
inline void look_a_moment(QRandomGenerator& random) { QThread::usleep(200 * random.bounded(4)); }

// The mark of a station's round: what it writes names it.
inline QString round_mark(int station, int round) { return QStringLiteral("S%1-%2").arg(station).arg(round); }

namespace detail {

struct race_log {
    std::vector<std::pair<QString, QString>> edits;        // letter number, subject written
    std::vector<std::pair<qint64, QString>> referrals;     // item, letter number
    std::vector<std::tuple<qint64, QString, QString>> answers;   // item, letter number, answer
    QSet<qint64> withdrawn;
    QSet<QString> deleted;                                  // letter numbers
};

inline void race_station(connection& conn, int station, int rounds, race_log& log, race_result& counts)
{
    using namespace secretariat;
    login_state session = letter_session();
    letters::letter_store register_(letter_login(conn, session), letters::letter_kind::incoming);
    const QString me = race_post(station);
    documents::referral_service service(conn, {1, 200 + station, me, QStringLiteral("1403/05/10")});
    const documents::document_kind& in = documents::document_kinds::registry().kind(QStringLiteral("letter_in"));
    QRandomGenerator random(quint32(station * 104729));
    const auto largest = [&] { return largest_letter(conn); };
    const auto nameh_of = [&](qint64 number) {
        return conn.scalar(QStringLiteral("SELECT nameh_num FROM kavon_sanad WHERE company = 1 AND no_sanad = 1 AND daftar_num = ?"),
                           {number})
            .toString()
            .trimmed();
    };
    const auto looks = [&] { look_a_moment(random); };
    for (int round = 0; round < rounds; ++round) {
        const QString mark = round_mark(station, round);
        const int op = int(random.bounded(20));
        try {
            if (op < 3) {   // a new letter
                letters::letter typed = new_letter(letters::letter_kind::incoming);
                typed.set(QStringLiteral("nameh_num"), mark);
                letters::save_request request;
                request.kind = letters::letter_kind::incoming;
                request.adding = true;
                register_.save(typed, request).ok() ? ++counts.saved : ++counts.refused;
                continue;
            }
            if (op >= 13) {   // an answer or a withdrawal of an item shown in a cartable list
                const bool answering = op < 17;
                const auto items = conn.rows(
                    QStringLiteral("SELECT serial, sanad FROM Kavon_inbox WHERE company = 1 AND no = '1' AND %1 = ? "
                                   "AND pasokh = '' ORDER BY serial DESC LIMIT 5")
                        .arg(answering ? QStringLiteral("girandeh") : QStringLiteral("faras")),
                    {me});
                if (items.empty()) {
                    ++counts.skipped;
                    continue;
                }
                const QVariantList& item = items.at(size_t(random.bounded(quint32(items.size()))));
                const qint64 serial = item.at(0).toLongLong();
                const qint64 shown = item.at(1).toLongLong();
                const QString nameh = nameh_of(shown);
                looks();
                if (answering) {
                    documents::answer_request answer;
                    answer.serial = serial;
                    answer.answer = mark;
                    answer.document = shown;
                    if (service.answer(answer).done) {
                        ++counts.answered;
                        log.answers.emplace_back(serial, nameh, mark);
                    } else {
                        ++counts.refused;
                    }
                } else if (service.delete_sent_item(serial, shown).done) {
                    ++counts.withdrawn;
                    log.withdrawn.insert(serial);
                } else {
                    ++counts.refused;
                }
                continue;
            }
            const qint64 top = largest();
            if (top < 2) {
                ++counts.skipped;
                continue;
            }
            if (op < 5) {   // a move
                const qint64 from = 1 + qint64(random.bounded(quint32(top)));
                const qint64 to = 1 + qint64(random.bounded(quint32(top)));
                looks();
                documents::document_numbering(conn).move_document(in, 1, from, to).done ? ++counts.moved
                                                                                        : ++counts.refused;
                continue;
            }
            std::optional<letters::letter> shown = register_.find(1 + qint64(random.bounded(quint32(top))));
            if (!shown) {
                ++counts.skipped;
                continue;
            }
            const letters::loaded_letter loaded = register_.loaded(*shown);
            const QString nameh = loaded.nameh_num.trimmed();
            looks();
            if (op < 8) {   // an edit
                letters::save_request request;
                request.kind = letters::letter_kind::incoming;
                request.loaded = loaded;
                shown->set(QStringLiteral("mozoh"), mark);
                if (register_.save(*shown, request).ok()) {
                    ++counts.edited;
                    log.edits.emplace_back(nameh, mark);
                } else {
                    ++counts.refused;
                }
            } else if (op < 9) {   // a delete
                if (register_.remove(loaded).ok()) {
                    ++counts.deleted;
                    log.deleted.insert(nameh);
                } else {
                    ++counts.refused;
                }
            } else {   // a referral
                documents::referral_line line;
                line.recipient = race_post(1 + int(random.bounded(8u)));
                documents::refer_request request{&in, QStringLiteral("arja"), loaded.number, mark, {line}};
                request.document_register = register_.declaration_ptr();
                request.loaded_document.row = loaded.stored;
                request.loaded_document.row.set(QStringLiteral("daftar_num"), loaded.number);
                const documents::referral_outcome out = service.refer(request);
                if (out.done) {
                    ++counts.referred;
                    log.referrals.emplace_back(out.serials.front(), nameh);
                } else {
                    ++counts.refused;
                }
            }
        } catch (const db_error& e) {
            ++counts.engine_errors;
            if (counts.first_error.isEmpty())
                counts.first_error = e.description();
        }
    }
}

} // namespace detail

// Runs `stations` stations of `rounds` actions each on the database of
// `params` (prepared by prepare_race) and checks what they left.
inline race_result run_race(const connection_params& params, int stations, int rounds)
{
    const size_t count = size_t(stations);
    std::vector<detail::race_log> logs(count);
    std::vector<race_result> counts(count);
    race_result total;
    total.seconds = run_stations(
        params, stations,
        [&](connection& conn, int s) { detail::race_station(conn, s, rounds, logs[size_t(s - 1)], counts[size_t(s - 1)]); },
        [&](int s, const std::exception& e) {
            ++counts[size_t(s - 1)].engine_errors;
            counts[size_t(s - 1)].first_error = QString::fromUtf8(e.what());
        });
    QSet<QString> deleted;
    QSet<qint64> withdrawn;
    for (size_t s = 0; s < count; ++s) {
        const race_result& c = counts[s];
        total.saved += c.saved;
        total.edited += c.edited;
        total.moved += c.moved;
        total.deleted += c.deleted;
        total.referred += c.referred;
        total.answered += c.answered;
        total.withdrawn += c.withdrawn;
        total.refused += c.refused;
        total.skipped += c.skipped;
        total.engine_errors += c.engine_errors;
        if (total.first_error.isEmpty())
            total.first_error = c.first_error;
        deleted.unite(logs[s].deleted);
        withdrawn.unite(logs[s].withdrawn);
    }
    auto conn = connection::open(params);
    std::map<QString, QString> subject;   // letter number -> subject now
    for (const QVariantList& r :
         conn->rows(QStringLiteral("SELECT nameh_num, mozoh FROM kavon_sanad WHERE company = 1 AND no_sanad = 1")))
        subject[r.at(0).toString().trimmed()] = r.at(1).toString().trimmed();
    std::map<QString, QString> holder;    // subject written by an edit -> letter now holding it
    for (const auto& [nameh, mozoh] : subject)
        holder[mozoh] = nameh;
    // An item with its line, and the letter number of its letter.
    const auto item_letter = [&](qint64 serial, QString* answer) -> std::optional<QString> {
        const auto rows = conn->rows(
            QStringLiteral("SELECT s.nameh_num, i.pasokh FROM Kavon_inbox i "
                           "JOIN kavon_arja a ON a.company = i.company AND a.inbox = i.serial AND a.daftar_num = i.sanad "
                           "AND a.radif = i.radif JOIN kavon_sanad s ON s.company = i.company AND s.no_sanad = 1 "
                           "AND s.daftar_num = i.sanad WHERE i.company = 1 AND i.no = '1' AND i.serial = ?"),
            {serial});
        if (rows.size() != 1)
            return std::nullopt;
        if (answer)
            *answer = rows.front().at(1).toString().trimmed();
        return rows.front().at(0).toString().trimmed();
    };
    for (const detail::race_log& log : logs) {
        // An edit's subject is on its own letter, or overwritten since.
        for (const auto& [nameh, mark] : log.edits)
            if (const auto it = holder.find(mark); it != holder.end() && it->second != nameh)
                ++total.wrong_letter;
        for (const auto& [serial, nameh] : log.referrals) {
            const std::optional<QString> on = item_letter(serial, nullptr);
            if (on ? *on != nameh : !(withdrawn.contains(serial) || deleted.contains(nameh)))
                ++total.wrong_letter;
        }
        for (const auto& [serial, nameh, mark] : log.answers) {
            QString answer;
            const std::optional<QString> on = item_letter(serial, &answer);
            if (on ? (*on != nameh || answer != mark) : !deleted.contains(nameh))
                ++total.wrong_letter;
        }
    }
    total.left_behind = referral_orphans(*conn)
        + conn->scalar(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox i WHERE i.company = 1 AND i.no = '1' AND NOT EXISTS "
                                      "(SELECT 1 FROM kavon_sanad s WHERE s.company = i.company AND s.no_sanad = 1 "
                                      "AND s.daftar_num = i.sanad)"))
              .toInt();
    return total;
}

} // namespace kavon::test
