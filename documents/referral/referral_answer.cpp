// The answer of a cartable item and what an item view's opening writes:
// the seen row, the answer with its reply, re-referrals, per-file answers,
// voice, note and files, each text from the kind's sentences.
#include <map>
#include <stdexcept>

#include "database/connection.h"
#include "database/empty_date.h"
#include "database/next_number.h"
#include "database/schema.h"
#include "database/store/attachment_store.h"
#include "database/store/log_rows.h"
#include "database/store/logged_write.h"
#include "database/module_log.h"
#include "database/system_log.h"
#include "documents/referral/referral_service.h"
#include "documents/referral/referral_steps.h"

namespace kavon::documents {

using namespace referral_steps;

QString referral_service::blank_refusal(const document_kind* kind, const QString& line_table)
{
    const item_sentences* says = kind ? kind->sentences_of(line_table) : nullptr;
    return says && !says->blank.isEmpty() ? says->blank : referral_texts::blank_answer;
}

void referral_service::log_seen(const document_kind& kind, const QString& line_table, qint64 number,
                                const QString& sender)
{
    const QString table = line_table.isEmpty() && !kind.lines.empty() ? kind.lines.front().name : line_table;
    const item_sentences* says = kind.sentences_of(table);
    const QString attach = says && !says->seen.isEmpty()
        ? fill_sentence(says->seen, {number, sender, {}, {}})
        : kind.seen_prefix + u' ' + QString::number(number) + referral_texts::seen_joiner + sender.trimmed();
    store::logged_write(who(), {}, [&](connection&) {
        log(companies::server_stamp(conn_), referral_texts::seen_row, attach.left(500));
    });
}

QVariantMap referral_service::document_values(const document_kind& kind, qint64 number, const QStringList& columns)
{
    QVariantMap out;
    if (columns.isEmpty() || kind.document_table.isEmpty())
        return out;
    // The columns come from the registry, checked against the schema when it was read.
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE company = ? AND %3 = ?")
                      .arg(columns.join(QStringLiteral(", ")), kind.document_table, kind.number_column);
    QVariantList params{actor_.company, number};
    if (!kind.kind_column.isEmpty()) {
        sql += QStringLiteral(" AND %1 = ?").arg(kind.kind_column);
        params << kind.kind_value;
    }
    const auto rows = conn_.rows(sql + QStringLiteral(" LIMIT 1"), params);
    for (int i = 0; i < columns.size(); ++i)
        out.insert(columns[i], rows.empty() ? QString() : rows.front().at(i).toString());
    return out;
}

void referral_service::store_files(const std::vector<answer_file>& files, qint64 number)
{
    // A file without a number of its own follows the document's largest,
    // read under the lock of that numbering: two answers at once never
    // share one.
    std::map<QString, qint64> next;
    for (const answer_file& f : files) {
        if (f.store != QLatin1String("data_public") || f.code.isEmpty())
            throw std::invalid_argument("answer files go into data_public under a kind code");
        const int code = f.code.toInt();
        qint64 radif = f.radif;
        if (radif < 0) {
            auto it = next.find(f.code);
            if (it == next.end())
                it = next.emplace(f.code, next_number(conn_, QStringLiteral("data_public"), QStringLiteral("radif"),
                                                      {{QStringLiteral("company"), actor_.company},
                                                       {QStringLiteral("no_sanad"), code},
                                                       {QStringLiteral("sanad"), number}}))
                         .first;
            radif = it->second++;
        }
        store::file_store(conn_, {actor_.company, code, number, {}, {}}).put(int(radif), f.path, f.desc, f.bytes);
    }
}

referral_outcome referral_service::answer(const answer_request& request)
{
    referral_outcome out;
    const auto first = item(request.serial);
    const document_kind* first_kind = first ? kinds_.by_inbox_code(first->no) : nullptr;
    const referral_lines* first_lines = first_kind ? first_kind->lines_for_item(first->status) : nullptr;
    const QString answer = request.answer.trimmed();
    if (answer.isEmpty()) {
        // Stored empty, the item would look unanswered.
        out.refusal = blank_refusal(first_kind, first_lines ? first_lines->name : QString());
        return out;
    }
    if (!first) {
        out.refusal = referral_texts::item_gone;
        return out;
    }
    try {
        store::logged_write(who(), {}, [&](connection&) {
            out.serials.clear();
            out.radifs.clear();
            // The locks of the item's document before the item is read again: a
            // delete or move of an earlier document renumbers it meanwhile.
            const document_kind* kind = first_kind;
            if (kind && !kind->document_table.isEmpty())
                document_numbering(conn_, kinds_).lock_scope(*kind, actor_.company);
            const auto it = item(request.serial);
            if (!it)
                throw refused{referral_texts::item_gone};
            // The item and the document the screen showed, compared under
            // the lock: an item now on another document was moved or
            // renumbered meanwhile.
            if (request.document && it->sanad != *request.document)
                throw refused{referral_texts::document_stale};
            if (!may_answer(*it))
                throw refused{referral_texts::not_recipient};
            if (!unanswered(it->pasokh))
                throw refused{referral_texts::answered_no_answer};
            const referral_lines* lines = kind ? kind->lines_for_item(it->status) : nullptr;
            const item_sentences* says = kind ? kind->sentences_of(lines ? lines->name : QString()) : nullptr;
            const bool rerefer = !request.re_referrals.empty();
            if (rerefer) {
                if (!lines || lines->name == QLatin1String("copy") || !request.reply)
                    throw std::invalid_argument("only referral lines are referred again");
                // In the order the view asks: a void document, a line without
                // recipient, lines without a file, a recipient outside the rule.
                if (document_void(*kind, it->sanad))
                    throw refused{referral_texts::void_rerefer};
                for (size_t i = 0; i < request.re_referrals.size(); ++i)
                    if (request.re_referrals[i].recipient.trimmed().isEmpty())
                        throw refused{referral_texts::line_error + QString::number(i + 1) + u'\r'
                                      + referral_texts::recipient_missing};
                if (!kind->code_in(QStringLiteral("referral_files")).isEmpty())
                    for (const referral_line& l : request.re_referrals)
                        if (l.files.empty())
                            throw refused{referral_texts::no_file_ticked};
                if (const int i = refused_recipient(*kind, request.re_referrals); i >= 0)
                    throw refused{referral_texts::line_error + QString::number(i + 1) + u'\r'
                                  + referral_texts::recipient_invalid};
            }
            if (request.check_locked)
                if (const QString refusal = request.check_locked(); !refusal.isEmpty())
                    throw refused{refusal};
            // Every date and time of the answer from one reading of the server's clock.
            const QString stamp = companies::server_stamp(conn_);
            const QString now = stamp.trimmed();
            const QString today = date_of(stamp);
            if (request.reply)
                next_serial_ = next_issued_number(conn_, QStringLiteral("Kavon_inbox"), QStringLiteral("serial"),
                                           {{QStringLiteral("company"), actor_.company}});
            if (lines) {
                // The answer goes only onto a line still unanswered.
                QVariantList values{answer, today, text(actor_.user_name), now};
                if (request.ok)
                    values << (*request.ok ? 1 : 0);
                values << actor_.company << it->sanad << it->serial;
                auto q = conn_.exec(QStringLiteral("UPDATE %1 SET pasokh = ?, return_date = ?, person_pasokh = ?, zaman_pasokh = ?%2 "
                                                   "WHERE company = ? AND daftar_num = ? AND inbox = ? "
                                                   "AND (pasokh IS NULL OR pasokh = '')")
                                            .arg(lines->table, request.ok ? QStringLiteral(", ok = ?") : QString())
                                        + where_lines(*lines),
                                    values);
                if (q.numRowsAffected() < 1
                    && conn_.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE company = ? AND daftar_num = ? AND inbox = ?")
                                            .arg(lines->table)
                                        + where_lines(*lines),
                                    {actor_.company, it->sanad, it->serial})
                           .isValid())
                    throw refused{referral_texts::answered_no_answer};
            }
            if (!request.file_answers.empty()) {
                // Each carried file's answer onto its own per-file row.
                const QString files = kind ? kind->code_in(QStringLiteral("referral_files")) : QString();
                if (files.isEmpty())
                    throw std::invalid_argument("the document kind carries no files on its lines");
                statement put = conn_.prepare(QStringLiteral("UPDATE kavon_auto_arja_radif SET pasokh = ? WHERE company = ? "
                                                             "AND daftar_num = ? AND inbox = ? AND no = ? AND radif = ?"));
                for (const auto& [radif, file_answer] : request.file_answers)
                    put.exec({text(file_answer.trimmed()), actor_.company, it->sanad, it->serial, files.toInt(), radif});
            }
            // Only while still unanswered. The item's document in the
            // condition keeps the engines on the (company, serial) index.
            auto q = conn_.exec(QStringLiteral("UPDATE Kavon_inbox SET pasokh = ?, return_date = ?, zaman_pasokh = ?, person_pasokh = ? "
                                               "WHERE company = ? AND serial = ? AND sanad = ? AND COALESCE(pasokh, '') = ''"),
                                {answer, today, now, text(actor_.user_name), actor_.company, it->serial, it->sanad});
            if (q.numRowsAffected() < 1)
                throw refused{referral_texts::answered_no_answer};

            const QString number = QString::number(it->sanad);
            if (request.reply) {
                QString sentence;
                if (says && !says->reply.isEmpty())
                    sentence = fill_sentence(says->reply, {it->sanad, it->faras, {},
                                                           document_values(*kind, it->sanad, sentence_columns(says->reply))});
                else
                    sentence = kind && !kind->reply_prefix.isEmpty()
                        ? kind->reply_prefix + number + kind->reply_tail
                        : (kind ? kind->cartable_text : QString()) + QStringLiteral(" به شماره سند ") + number
                            + QStringLiteral(" پاسخ داده شد ");
                out.reply_serial = next_serial_++;
                conn_.exec(QStringLiteral("INSERT INTO Kavon_inbox (serial, sanad, radif, date, return_date, girandeh, company, no, "
                                          "pasokh, mozoh, faras, olaviat, aghdam, pasokh2, zaman_arja, status, person_pasokh) "
                                          "VALUES (?, ?, 0, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, '', '')"),
                           {out.reply_serial, it->sanad, today, empty_date_text, text(it->faras), actor_.company,
                            referral_texts::reply_code, text(it->mozoh.trimmed()), text(actor_.user_name.trimmed()),
                            referral_texts::urgent, sentence, answer, now});
            }

            if (rerefer) {
                std::vector<referral_line> fresh = request.re_referrals;
                for (auto& l : fresh) {
                    l.radif = -1;   // numbered after the document's largest line
                    l.sent = false;
                    l.sender = actor_.user_name;
                }
                const QString sentence = says ? says->rerefer : QString();
                send_lines(*kind, *lines, it->sanad, it->mozoh, fresh, referral_texts::rerefer_word,
                           [&](const QString& to) {
                               return sentence.isEmpty()
                                   ? kind->refer_prefix + number + lines->refer_joiner + to
                                   : fill_sentence(sentence, {it->sanad, it->faras, to, {}});
                           },
                           stamp, out);
            }
            if (kind && lines) {
                // Labelled by the line they answer; the bytes travel bound.
                const QString label = QStringLiteral("automation/%1").arg(it->radif);
                if (request.voice)
                    replace_media(*kind, QStringLiteral("Data_wav"), it->sanad, lines->voice_no, it->radif, *request.voice,
                                  label + QStringLiteral(".wav"));
                if (request.note)
                    replace_media(*kind, QStringLiteral("Data_sign"), it->sanad, lines->voice_no, it->radif, *request.note,
                                  label + QStringLiteral(".bmp"));
            }
            store_files(request.files, it->sanad);
            if (request.write_locked)
                request.write_locked(conn_, *it);
            QString amal;
            QString attach;
            if (says && !says->answer.isEmpty()) {
                amal = says->answer_word;
                attach = fill_sentence(says->answer, {it->sanad, it->faras, {}, {}}).left(500);
            } else if (kind && lines) {
                amal = lines->answer_word;
                attach = kind->answer_prefix + number + kind->answer_joiner + it->faras.trimmed();
            }
            if (!amal.isNull()) {
                log(stamp, amal, attach);
                if (!request.also_log_to.isEmpty())
                    store::add_log_row(who(), request.also_log_to, amal, attach, stamp);
            }
        });
        out.done = true;
    } catch (const refused& r) {
        out = referral_outcome{};
        out.refusal = r.message;
    }
    return out;
}

bool referral_service::document_final(const document_kind& kind, qint64 number)
{
    if (kind.document_table.isEmpty())
        return false;
    // A register that finalises twice keeps the second mark apart.
    QStringList marks{QStringLiteral("final")};
    if (schema::year().table(kind.document_table).column(QStringLiteral("final_final")))
        marks << QStringLiteral("final_final");
    const QVariantMap row = document_values(kind, number, marks);
    for (const QString& mark : marks)
        if (row.value(mark).toInt() == 1)
            return true;
    return false;
}

} // namespace kavon::documents
