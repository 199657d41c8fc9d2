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
#include "database/store/declared_query.h"
#include "database/store/log_rows.h"
#include "database/store/logged_write.h"
#include "database/store/register_locks.h"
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

// One answer as its steps see it: the request, the item read again under
// the document's locks, its kind, lines and sentences, and the moment of
// the answer from one reading of the server's clock.
struct referral_service::answer_work {
    const answer_request& request;
    QString answer;                     // trimmed
    const document_kind* kind = nullptr;
    cartable_item item;
    const referral_lines* lines = nullptr;
    const item_sentences* says = nullptr;
    QString stamp{};                    // the server's stamp as read
    QString now{};                      // trimmed
    QString today{};                    // its date
    QString number() const { return QString::number(item.sanad); }
};

// The item again, under the locks of its document (taken first: a delete
// or move of an earlier document renumbers it meanwhile), still on the
// document the screen showed, the user's to answer and unanswered.
cartable_item referral_service::answered_item(const answer_request& request, const document_kind* kind)
{
    if (kind && !kind->document_table.isEmpty())
        store::lock_numbering(conn_, document_register(*kind), actor_.company);
    const auto it = item(request.serial);
    if (!it)
        throw refused{referral_texts::item_gone};
    if (request.document && it->sanad != *request.document)
        throw refused{referral_texts::document_stale};
    if (!may_answer(*it))
        throw refused{referral_texts::not_recipient};
    if (!unanswered(it->pasokh))
        throw refused{referral_texts::answered_no_answer};
    return *it;
}

// In the order the view asks: a void document, a line without recipient,
// lines without a file, a recipient outside the rule.
void referral_service::check_re_referrals(const answer_work& w)
{
    const answer_request& request = w.request;
    if (request.re_referrals.empty())
        return;
    if (!w.lines || w.lines->name == QLatin1String("copy") || !request.reply)
        throw std::invalid_argument("only referral lines are referred again");
    if (document_void(*w.kind, w.item.sanad))
        throw refused{referral_texts::void_rerefer};
    for (size_t i = 0; i < request.re_referrals.size(); ++i)
        if (request.re_referrals[i].recipient.trimmed().isEmpty())
            throw refused{referral_texts::line_error + QString::number(i + 1) + u'\r'
                          + referral_texts::recipient_missing};
    if (!w.kind->code_in(QStringLiteral("referral_files")).isEmpty())
        for (const referral_line& l : request.re_referrals)
            if (l.files.empty())
                throw refused{referral_texts::no_file_ticked};
    if (const int i = refused_recipient(*w.kind, request.re_referrals); i >= 0)
        throw refused{referral_texts::line_error + QString::number(i + 1) + u'\r' + referral_texts::recipient_invalid};
}

// The lines of the item's document in `lines`' table that carry its item:
// every line of the answer's writes and checks.
store::declared_query referral_service::item_lines(const answer_work& w) const
{
    store::declared_query line(conn_, w.lines->table);
    line.equal(QStringLiteral("company"), actor_.company)
        .equal(QStringLiteral("daftar_num"), w.item.sanad)
        .equal(QStringLiteral("inbox"), w.item.serial);
    if (w.lines->code)
        line.equal(QStringLiteral("no"), *w.lines->code);
    return line;
}

// The answer goes only onto a referral line still unanswered; a line
// there and answered meanwhile refuses it.
void referral_service::answer_line(const answer_work& w)
{
    if (!w.lines)
        return;
    std::vector<std::pair<QString, QVariant>> values{{QStringLiteral("pasokh"), w.answer},
                                                     {QStringLiteral("return_date"), w.today},
                                                     {QStringLiteral("person_pasokh"), text(actor_.user_name)},
                                                     {QStringLiteral("zaman_pasokh"), w.now}};
    if (w.request.ok)
        values.emplace_back(QStringLiteral("ok"), *w.request.ok ? 1 : 0);
    if (item_lines(w).blank(QStringLiteral("pasokh")).update(values) >= 1)
        return;
    if (item_lines(w).exists())
        throw refused{referral_texts::answered_no_answer};
}

// Each carried file's answer onto its own per-file row.
void referral_service::answer_files(const answer_work& w)
{
    if (w.request.file_answers.empty())
        return;
    const QString files = w.kind ? w.kind->code_in(QStringLiteral("referral_files")) : QString();
    if (files.isEmpty())
        throw std::invalid_argument("the document kind carries no files on its lines");
    for (const auto& [radif, file_answer] : w.request.file_answers)
        store::declared_query(conn_, QStringLiteral("kavon_auto_arja_radif"))
            .equal(QStringLiteral("company"), actor_.company)
            .equal(QStringLiteral("daftar_num"), w.item.sanad)
            .equal(QStringLiteral("inbox"), w.item.serial)
            .equal(QStringLiteral("no"), files.toInt())
            .equal(QStringLiteral("radif"), radif)
            .update({{QStringLiteral("pasokh"), text(file_answer.trimmed())}});
}

// The item itself, only while still unanswered. The item's document in
// the condition keeps the engines on the (company, serial) index.
void referral_service::answer_item(const answer_work& w)
{
    const int answered = store::declared_query(conn_, QStringLiteral("Kavon_inbox"))
                             .equal(QStringLiteral("company"), actor_.company)
                             .equal(QStringLiteral("serial"), w.item.serial)
                             .equal(QStringLiteral("sanad"), w.item.sanad)
                             .blank(QStringLiteral("pasokh"))
                             .update({{QStringLiteral("pasokh"), w.answer},
                                      {QStringLiteral("return_date"), w.today},
                                      {QStringLiteral("zaman_pasokh"), w.now},
                                      {QStringLiteral("person_pasokh"), text(actor_.user_name)}});
    if (answered < 1)
        throw refused{referral_texts::answered_no_answer};
}

// The reply that goes back to the sender, in the kind's sentence.
void referral_service::send_reply(const answer_work& w, referral_outcome& out)
{
    if (!w.request.reply)
        return;
    const cartable_item& it = w.item;
    QString sentence;
    if (w.says && !w.says->reply.isEmpty())
        sentence = fill_sentence(w.says->reply, {it.sanad, it.faras, {},
                                                 document_values(*w.kind, it.sanad, sentence_columns(w.says->reply))});
    else
        sentence = w.kind && !w.kind->reply_prefix.isEmpty()
            ? w.kind->reply_prefix + w.number() + w.kind->reply_tail
            : (w.kind ? w.kind->cartable_text : QString()) + QStringLiteral(" به شماره سند ") + w.number()
                + QStringLiteral(" پاسخ داده شد ");
    out.reply_serial = next_serial_++;
    store::insert_declared(conn_, QStringLiteral("Kavon_inbox"),
                      {{QStringLiteral("serial"), out.reply_serial},
                       {QStringLiteral("sanad"), it.sanad},
                       {QStringLiteral("radif"), 0},
                       {QStringLiteral("date"), w.today},
                       {QStringLiteral("return_date"), empty_date_text},
                       {QStringLiteral("girandeh"), text(it.faras)},
                       {QStringLiteral("company"), actor_.company},
                       {QStringLiteral("no"), referral_texts::reply_code},
                       {QStringLiteral("pasokh"), QStringLiteral("")},
                       {QStringLiteral("mozoh"), text(it.mozoh.trimmed())},
                       {QStringLiteral("faras"), text(actor_.user_name.trimmed())},
                       {QStringLiteral("olaviat"), referral_texts::urgent},
                       {QStringLiteral("aghdam"), sentence},
                       {QStringLiteral("pasokh2"), w.answer},
                       {QStringLiteral("zaman_arja"), w.now},
                       {QStringLiteral("status"), QStringLiteral("")},
                       {QStringLiteral("person_pasokh"), QStringLiteral("")}});
}

// The re-referrals, numbered after the document's largest line.
void referral_service::refer_again(const answer_work& w, referral_outcome& out)
{
    if (w.request.re_referrals.empty())
        return;
    std::vector<referral_line> fresh = w.request.re_referrals;
    for (auto& l : fresh) {
        l.radif = -1;
        l.sent = false;
        l.sender = actor_.user_name;
    }
    const QString sentence = w.says ? w.says->rerefer : QString();
    const cartable_item& it = w.item;
    send_lines(*w.kind, *w.lines, it.sanad, it.mozoh, fresh, referral_texts::rerefer_word,
               [&](const QString& to) {
                   return sentence.isEmpty() ? w.kind->refer_prefix + w.number() + w.lines->refer_joiner + to
                                             : fill_sentence(sentence, {it.sanad, it.faras, to, {}});
               },
               w.stamp, out);
}

// The voice and the note, labelled by the line they answer; the bytes
// travel bound.
void referral_service::store_answer_media(const answer_work& w)
{
    if (!w.kind || !w.lines)
        return;
    const QString label = QStringLiteral("automation/%1").arg(w.item.radif);
    if (w.request.voice)
        replace_media(*w.kind, QStringLiteral("Data_wav"), w.item.sanad, w.lines->voice_no, w.item.radif,
                      *w.request.voice, label + QStringLiteral(".wav"));
    if (w.request.note)
        replace_media(*w.kind, QStringLiteral("Data_sign"), w.item.sanad, w.lines->voice_no, w.item.radif,
                      *w.request.note, label + QStringLiteral(".bmp"));
}

// The answer's log row, in the kind's sentence or its words.
void referral_service::log_answer(const answer_work& w)
{
    QString amal;
    QString attach;
    if (w.says && !w.says->answer.isEmpty()) {
        amal = w.says->answer_word;
        attach = fill_sentence(w.says->answer, {w.item.sanad, w.item.faras, {}, {}}).left(500);
    } else if (w.kind && w.lines) {
        amal = w.lines->answer_word;
        attach = w.kind->answer_prefix + w.number() + w.kind->answer_joiner + w.item.faras.trimmed();
    }
    if (amal.isNull())
        return;
    log(w.stamp, amal, attach);
    if (!w.request.also_log_to.isEmpty())
        store::add_log_row(who(), w.request.also_log_to, amal, attach, w.stamp);
}

referral_outcome referral_service::answer(const answer_request& request)
{
    referral_outcome out;
    const auto first = item(request.serial);
    const document_kind* kind = first ? kinds_.by_inbox_code(first->no) : nullptr;
    const referral_lines* first_lines = kind ? kind->lines_for_item(first->status) : nullptr;
    const QString answer = request.answer.trimmed();
    if (answer.isEmpty()) {
        // Stored empty, the item would look unanswered.
        out.refusal = blank_refusal(kind, first_lines ? first_lines->name : QString());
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
            answer_work w{request, answer, kind, answered_item(request, kind)};
            w.lines = kind ? kind->lines_for_item(w.item.status) : nullptr;
            w.says = kind ? kind->sentences_of(w.lines ? w.lines->name : QString()) : nullptr;
            check_re_referrals(w);
            if (request.check_locked)
                if (const QString refusal = request.check_locked(); !refusal.isEmpty())
                    throw refused{refusal};
            w.stamp = companies::server_stamp(conn_);
            w.now = w.stamp.trimmed();
            w.today = date_of(w.stamp);
            if (request.reply)
                next_serial_ = next_issued_number(conn_, QStringLiteral("Kavon_inbox"), QStringLiteral("serial"),
                                                  {{QStringLiteral("company"), actor_.company}});
            answer_line(w);
            answer_files(w);
            answer_item(w);
            send_reply(w, out);
            refer_again(w, out);
            store_answer_media(w);
            store_files(request.files, w.item.sanad);
            if (request.write_locked)
                request.write_locked(conn_, w.item);
            log_answer(w);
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
