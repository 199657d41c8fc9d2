/*
 * Writes, reads, marks and withdraws referral lines of office documents together with the items
 * they put in the recipients' cartable (Kavon_inbox). A send creates a line row and an item row
 * for each new line, and the line's inbox column keeps the item's serial, which the marking and
 * withdrawing code later uses to find one from the other. refer() checks what it can before
 * locking, then takes the document through under_document and repeats the checks that depend on
 * stored data before send_lines writes. send_lines draws serials from next_serial_, so whoever
 * calls it sets that member first, within the same write. An empty pasokh means a line or item is
 * still unanswered, and updates and deletes repeat that test in their WHERE so that an answer
 * given meanwhile is kept. The two alarm functions at the end stand apart and work from the
 * caller's counter and the stored items.
 */
#include "documents/referral/referral_service.h"

#include <QSet>
#include <stdexcept>

#include "database/connection.h"
#include "database/empty_date.h"
#include "database/module_log.h"
#include "database/next_number.h"
#include "database/schema.h"
#include "database/store/logged_write.h"
#include "database/store/register_locks.h"
#include "database/system_log.h"
#include "documents/log/action_log.h"
#include "documents/posts/recipient_rule.h"
#include "documents/referral/referral_steps.h"

namespace kavon::documents {

using namespace referral_steps;

namespace {

// Returns the trimmed text, or the fallback when nothing but blanks is left, so a value of spaces
// is never stored as an action, a priority or a sender.
QString or_default(const QString& text, const QString& fallback)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? fallback : t;
}

// Reads by position, so the indexes must follow the order of item_columns below. The document
// kind's code (no) is trimmed here because it is compared and looked up as exact text, while the
// other texts stay as stored and are trimmed where they are used.
cartable_item item_from(const QVariantList& r)
{
    cartable_item i;
    i.serial = r.at(0).toLongLong();
    i.sanad = r.at(1).toLongLong();
    i.radif = r.at(2).toInt();
    i.no = r.at(3).toString().trimmed();
    i.girandeh = r.at(4).toString();
    i.faras = r.at(5).toString();
    i.pasokh = r.at(6).toString();
    i.mozoh = r.at(7).toString();
    i.status = r.at(8).toString();
    i.olaviat = r.at(9).toString();
    return i;
}

// Shared by the queries whose rows go to item_from. A column added or moved here needs the same
// change in the indexes there.
const QString item_columns = QStringLiteral("serial, sanad, radif, no, girandeh, faras, pasokh, mozoh, status, olaviat");

// What a refused write becomes.
referral_outcome outcome_of(const store::save_outcome& done)
{
    referral_outcome out;
    switch (done.what) {
    case store::save_outcome::kind::done:
        out.done = true;
        break;
    // A document that is gone and one that has changed are the same to the sender: what the screen
    // shows no longer holds, so both raise stale with one text.
    case store::save_outcome::kind::vanished:
    case store::save_outcome::kind::changed:
        out.stale = true;
        out.refusal = referral_texts::document_stale;
        break;
    // The other refusals, such as a void document or an invalid recipient, already carry their
    // text in message and are passed on as they are.
    default:
        out.refusal = done.message;
        break;
    }
    return out;
}

} // namespace

referral_service::referral_service(connection& conn, referral_actor actor, const document_kinds& kinds)
    : conn_(conn), actor_(std::move(actor)), kinds_(kinds)
{
}

// Some line tables are shared and told apart by a code in their no column; this gives the extra
// condition, or nothing when the lines have no code. The code stands in the text rather than as a
// parameter, so callers' parameter lists stay the same, and the text starts with AND, so it must
// follow an existing WHERE.
QString referral_service::where_lines(const referral_lines& lines) const
{
    return lines.code ? QStringLiteral(" AND no = %1").arg(*lines.code) : QString();
}

// MAX over no rows is NULL, which becomes -1, so that largest plus one gives 0 as the first radif
// of a document without lines.
int referral_service::largest_radif(const referral_lines& lines, qint64 number)
{
    const QVariant v = conn_.scalar(QStringLiteral("SELECT MAX(radif) FROM %1 WHERE company = ? AND daftar_num = ?")
                                            .arg(lines.table)
                                        + where_lines(lines),
                                    {actor_.company, number});
    return v.isNull() ? -1 : v.toInt();
}

void referral_service::log(const QString& stamp, const QString& amal, const QString& attach)
{
    write_action_log(conn_, actor_.company, actor_.user_serial, actor_.user_name, amal, attach, stamp);
}

// Finds the item within the actor's company alone; nullopt when the serial isn't there.
std::optional<cartable_item> referral_service::item(qint64 serial)
{
    const auto rows = conn_.rows(QStringLiteral("SELECT %1 FROM Kavon_inbox WHERE company = ? AND serial = ?").arg(item_columns),
                                 {actor_.company, serial});
    if (rows.empty())
        return std::nullopt;
    return item_from(rows.front());
}

store::login login_of(connection& conn, const referral_actor& actor)
{
    store::login w;
    w.conn = &conn;
    w.company = actor.company;
    w.actor = {actor.user_serial, actor.user_name, actor.company};
    w.today = actor.today;
    return w;
}

store::login referral_service::who() const { return login_of(conn_, actor_); }

// Builds the smallest register that can hold a document: its table, its number as key, the kind's
// own value where several kinds share a table, and the kind's numbering lock. The number is the
// one column declared, so a hold through this register compares nothing else of the document, and
// refer() has to ask for batel separately.
store::register_decl referral_steps::document_register(const document_kind& kind)
{
    store::register_decl d;
    d.table = kind.document_table;
    d.key_columns = {kind.number_column};
    if (!kind.kind_column.isEmpty())
        d.scope = {{kind.kind_column, kind.kind_value}};
    d.columns = {kind.number_column};
    d.owned = d.columns;
    d.numbering_scopes = {scope_lock_of(kind)};
    return d;
}

// Runs work while the document is held, in one of three ways. With a register given by the screen,
// the document as loaded is held, so a change since then can refuse the write. A kind without a
// document table has no row to hold and work gets null. Otherwise the kind's own row under the
// number is held. Work returns nullopt to go on and an outcome to stop.
store::save_outcome referral_service::under_document(const document_kind& kind, qint64 number,
                                                     const refer_request* shown, const document_work& work)
{
    if (shown && shown->document_register)
        return store::register_store(*shown->document_register, who())
            .hold(shown->loaded_document, [&](const store::declared_row& stored) { return work(&stored); });
    // No document row exists to compare, so work runs in a plain logged write, and its nullopt has
    // to be turned into done here.
    if (kind.document_table.isEmpty())
        return store::logged_write<store::save_outcome>(who(), {}, [&](connection&) {
            const auto stop = work(nullptr);
            return stop ? *stop : store::save_outcome::done();
        });
    // The kind's document row under the locks a new number of the kind
    // takes, which its saves, deletes and moves hold.
    const store::register_decl d = document_register(kind);
    // Only the number is known here, so it is the one value set on the record to be held.
    store::declared_record document;
    document.row.set(kind.number_column, number);
    return store::register_store(d, who()).hold(document, [&](const store::declared_row& stored) { return work(&stored); });
}

// Returns the index from 0 of the first unsent line whose recipient isn't selectable, or -1 when
// there is none; callers add one or use line_place for the text shown. An unset kind_text falls
// back to the kind's post text, while a set but empty one is passed on as empty. Lines already
// sent are skipped, so an old recipient who is no longer selectable doesn't block new lines.
int referral_service::refused_recipient(const document_kind& kind, const std::vector<referral_line>& lines,
                                        const std::optional<QString>& kind_text)
{
    // The rule read once for the batch: a referral of fifty lines asks the
    // posts once, not fifty times.
    QSet<QString> allowed;
    for (const recipient_post& p : selectable_recipients(conn_, actor_.company, actor_.user_name,
                                                         kind_text ? *kind_text : kind.post_text))
        allowed.insert(p.name);
    for (size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].sent && !allowed.contains(lines[i].recipient.trimmed()))
            return int(i);
    return -1;
}

// The item may be answered by the recipient it names, or by the user entered as person_add on that
// recipient's post in the same company. The name comparison comes first and spares the query in
// the usual case.
bool referral_service::may_answer(const cartable_item& item)
{
    const QString user = actor_.user_name.trimmed();
    if (item.girandeh.trimmed() == user)
        return true;
    return conn_.scalar(QStringLiteral("SELECT 1 FROM Kavon_adari WHERE company = ? AND name = ? AND TRIM(person_add) = ? "
                                       "LIMIT 1"),
                        {actor_.company, item.girandeh.trimmed(), user})
        .isValid();
}

// Writes each unsent line as a line row, a cartable item, rows for its files if it has any, and a
// log entry, adding the serial and radif given to out. It checks neither recipients nor the
// document's state and opens no write of its own: the caller does both, and sets next_serial_
// beforehand.
void referral_service::send_lines(const document_kind& kind, const referral_lines& lines, qint64 number,
                                  const QString& subject, const std::vector<referral_line>& lines_in,
                                  const QString& log_word, const line_log& log_text, const QString& stamp,
                                  referral_outcome& out, const QString& line_return_date)
{
    // Stored in the item's no column, and the code by which seen() and delete_sent_item() find the
    // kind again.
    const QString code = kind.inbox_code();
    // Fax and e-mail: a line carries some of the document's files, each on
    // a per-file row of its own under the line's item.
    const QString files_code = kind.code_in(QStringLiteral("referral_files"));
    std::optional<statement> insert_file;
    int next_radif = largest_radif(lines, number) + 1;
    // The no column and its placeholder come last and are present only for lines with a code, so
    // the value can simply be appended to the row further down.
    const QString referral_sql =
        QStringLiteral("INSERT INTO %1 (daftar_num, radif, mahal, arja_date, return_date, aghdam, pasokh, company, "
                       "faras, olaviat, inbox, status, zaman_arja%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?%3)")
            .arg(lines.table, lines.code ? QStringLiteral(", no") : QString(),
                 lines.code ? QStringLiteral(", ?") : QString());
    const QString item_sql = QStringLiteral(
        "INSERT INTO Kavon_inbox (serial, sanad, radif, date, return_date, girandeh, company, no, pasokh, mozoh, "
        "faras, olaviat, aghdam, zaman_arja, status, person_pasokh, pasokh2) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, '', '')");
    // Prepared once for the batch: a referral of fifty lines should not
    // parse its three statements fifty times.
    statement insert_line = conn_.prepare(referral_sql);
    statement insert_item = conn_.prepare(item_sql);
    companies::log_rows insert_log(conn_, action_log_table, {actor_.user_serial, actor_.user_name, actor_.company},
                                   actor_.company);
    // One moment for the whole action, read once from the server's clock.
    const QString now = stamp.trimmed();
    const QString today = date_of(stamp);
    for (const referral_line& line : lines_in) {
        if (line.sent)
            continue;
        // A line may bring its own radif; a negative one asks for the next free number. With 4 the
        // largest stored, lines bringing -1, 7 and -1 get 5, 7 and 8: the given 7 moves the
        // counter past itself so that later lines don't repeat it. A given number below the
        // counter leaves the counter alone.
        const int radif = line.radif >= 0 ? line.radif : next_radif++;
        if (radif >= next_radif)
            next_radif = radif + 1;
        // One serial for both rows: it becomes the item's serial and the line's inbox value. This
        // is the link between them.
        const qint64 serial = next_serial_++;
        const QString recipient = line.recipient.trimmed();
        const QString action = or_default(line.action, referral_texts::default_action);
        const QString priority = or_default(line.priority, referral_texts::normal);
        const QString sender = or_default(line.sender, actor_.user_name);
        // A line may carry a referral date of its own, which goes to the line row and the file
        // rows. The item below takes today's date from the stamp whatever the line says.
        const QString date = is_blank_date(line.date) ? today : line.date;
        // The values follow the column order of referral_sql. The empty text is pasokh, which
        // marks the line unanswered.
        QVariantList row{number, radif, recipient, text(date), text(line_return_date), action, text({}), actor_.company,
                         sender, priority, serial, text(lines.status), now};
        if (lines.code)
            row << *lines.code;
        insert_line.exec(row);
        // The item's sender is the acting user, even when the line names another sender;
        // delete_sent_item() looks for that name. The answer columns are empty literals in the
        // statement and so have no value here.
        insert_item.exec({serial, number, radif, today, empty_date_text, recipient,
                              actor_.company, text(code), text(subject.trimmed()), text(actor_.user_name.trimmed()),
                              priority, action, now, text(lines.item_status)});
        if (!line.files.empty()) {
            // Files on a line of a kind without a code for them are a caller's mistake, not
            // something the user can correct, hence an exception rather than a refusal.
            if (files_code.isEmpty())
                throw std::invalid_argument("the document kind carries no files on its lines");
            // Prepared at the first line that has files, so a batch without files never prepares
            // it.
            if (!insert_file)
                insert_file.emplace(conn_.prepare(QStringLiteral(
                    "INSERT INTO kavon_auto_arja_radif (daftar_num, arja_date, company, radif, no, pasokh, inbox, status) "
                    "VALUES (?, ?, ?, ?, ?, '', ?, '')")));
            // Here radif holds the file's number, not the line's, and no holds the files code; the
            // item's serial in inbox ties the rows to their line.
            for (const int file : line.files)
                insert_file->exec({number, text(date), actor_.company, file, files_code.toInt(), serial});
        }
        insert_log.write(stamp, log_word, log_text(recipient));
        out.serials.push_back(serial);
        out.radifs.push_back(radif);
    }
}

// Sends the new lines of a request under the document's locks. Missing recipients are found before
// a lock is taken, as that needs no stored data; the void state, the caller's own check and the
// recipient rule are asked under the locks, so they hold for the moment of writing. A wrong kind
// or line table throws, while what a user can cause comes back as a refusal.
referral_outcome referral_service::refer(const refer_request& request)
{
    if (!request.kind)
        throw std::invalid_argument("refer needs a document kind");
    const document_kind& kind = *request.kind;
    // An empty table name means the kind's first lines; a kind without lines gives null and throws
    // below.
    const referral_lines* lines = request.line_table.isEmpty()
        ? (kind.lines.empty() ? nullptr : &kind.lines.front())
        : kind.lines_named(request.line_table);
    if (!lines)
        throw std::invalid_argument("the document kind has no such referral lines");
    referral_outcome out;
    bool any = false;
    // True when at least one line is still to be sent. Without one the request still goes through
    // the document hold, so a stale document is reported, but nothing is written and the outcome
    // is done with no serials.
    for (const referral_line& l : request.lines)
        any = any || !l.sent;
    out.refusal = missing_recipient(request.lines);
    if (!out.refusal.isEmpty())
        return out;
    const store::save_outcome done = under_document(
        kind, request.number, &request, [&](const store::declared_row* stored) -> std::optional<store::save_outcome> {
            // A write the engine broke for a deadlock runs again from here.
            out.serials.clear();
            out.radifs.clear();
            if (!any)
                return std::nullopt;
            // The held row answers this without a query when its register carries batel. The
            // register made by document_register has the number alone, so document_void then asks
            // the table.
            const bool is_void = stored && stored->contains(QStringLiteral("batel"))
                ? stored->value(QStringLiteral("batel")).toInt() == 1
                : document_void(kind, request.number);
            if (is_void)
                return store::save_outcome::refused(referral_texts::void_refer);
            // Asked after the void test and before the recipient rule, so its refusal is the one
            // shown when both it and a recipient would refuse.
            if (request.check_locked)
                if (const QString refusal = request.check_locked(); !refusal.isEmpty())
                    return store::save_outcome::refused(refusal);
            if (const int i = refused_recipient(kind, request.lines); i >= 0)
                return store::save_outcome::refused(referral_texts::line_error + QString::number(i + 1) + u'\r'
                                                    + referral_texts::recipient_invalid);
            // Read inside the write, and again on each run of it, so a repeated run doesn't go on
            // with serials counted in the broken one. send_lines then counts up from here, one for
            // each line.
            next_serial_ = next_issued_number(conn_, QStringLiteral("Kavon_inbox"), QStringLiteral("serial"),
                                       {{QStringLiteral("company"), actor_.company}});
            const QString prefix = request.refer_log.isEmpty() ? kind.refer_prefix : request.refer_log;
            send_lines(kind, *lines, request.number, request.subject, request.lines, lines->refer_word,
                       [&](const QString& to) { return prefix + QString::number(request.number) + lines->refer_joiner + to; },
                       companies::server_stamp(conn_), out);
            return std::nullopt;
        });
    // out may hold serials and radifs of lines that were not kept, so a failed write returns the
    // fresh outcome without them. Only a finished one returns out.
    const referral_outcome result = outcome_of(done);
    if (!result.done)
        return result;
    out.done = true;
    return out;
}

namespace {
// A refused line is named by its place from 1: the row it stands on in the
// sender's grid when it brings one (blank rows between lines keep theirs),
// else its place in the batch.
int line_place(const std::vector<referral_line>& lines, size_t i)
{
    // For example, the second line of a batch is named 5 when it brings radif 4, and 2 when its
    // radif is -1.
    return lines[i].radif >= 0 ? lines[i].radif + 1 : int(i) + 1;
}
} // namespace

// Gives the text for the first unsent line with a blank recipient, or an empty text when there is
// none. It reads no stored data, so it can run before any lock.
QString referral_service::missing_recipient(const std::vector<referral_line>& lines)
{
    for (size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].sent && lines[i].recipient.trimmed().isEmpty())
            return referral_texts::line_error + QString::number(line_place(lines, i)) + u'\r'
                + referral_texts::recipient_missing;
    return {};
}

// The check a screen can make before sending. Missing recipients come first, so that an empty cell
// is reported as missing and not looked up among the selectable names. Since it holds no lock,
// refer() asks the rule again when it writes.
QString referral_service::line_refusal(const document_kind& kind, const std::vector<referral_line>& lines,
                                       const std::optional<QString>& kind_text)
{
    if (QString missing = missing_recipient(lines); !missing.isEmpty())
        return missing;
    if (const int i = refused_recipient(kind, lines, kind_text); i >= 0)
        return referral_texts::line_error + QString::number(line_place(lines, size_t(i))) + u'\r'
            + referral_texts::recipient_invalid;
    return {};
}

// For a caller that is already writing the document: it takes no lock and checks neither the void
// state nor the recipients, and the stamp comes from the caller so that the lines share its
// moment. It uses the kind's first lines, and unlike refer() it passes the empty date as the
// lines' return date. Lines marked as sent are passed over, so the full list may be given.
referral_outcome referral_service::send_new_lines(const document_kind& kind, qint64 number, const QString& subject,
                                                  const std::vector<referral_line>& lines, const QString& refer_log,
                                                  const QString& stamp)
{
    if (kind.lines.empty())
        throw std::invalid_argument("the document kind has no referral lines");
    const referral_lines& table = kind.lines.front();
    referral_outcome out;
    next_serial_ = next_issued_number(conn_, QStringLiteral("Kavon_inbox"), QStringLiteral("serial"),
                               {{QStringLiteral("company"), actor_.company}});
    const QString prefix = refer_log.isEmpty() ? kind.refer_prefix : refer_log;
    send_lines(kind, table, number, subject, lines, table.refer_word,
               [&](const QString& to) { return prefix + QString::number(number) + table.refer_joiner + to; }, stamp, out,
               empty_date_text);
    out.done = true;
    return out;
}

// Puts the seen mark as the answer of an item that has none, and on its referral line when the
// item's code is 7. Returns false when nothing was marked: the item is gone, answered, or of a
// code other than 0, 7 and 9.
bool referral_service::seen(qint64 serial, bool for_substitute)
{
    return store::logged_write<bool>(who(), {}, [&](connection&) -> bool {
        const auto it = item(serial);
        const bool markable = it && unanswered(it->pasokh)
            && (it->no == QLatin1String("0") || it->no == QLatin1String("7") || it->no == QLatin1String("9"));
        if (!markable)
            return false;
        const QString stamp = companies::server_stamp(conn_);
        const QString now = stamp.trimmed();
        const QString today = date_of(stamp);
        // Only while still unanswered: an answer given meanwhile stays.
        auto q = conn_.exec(QStringLiteral("UPDATE Kavon_inbox SET pasokh = ?, return_date = ?, person_pasokh = ?, "
                                           "zaman_pasokh = ? WHERE company = ? AND serial = ? AND sanad = ? AND pasokh = ''"),
                            {referral_texts::seen, today, text(actor_.user_name), now, actor_.company, serial, it->sanad});
        // No row matched, so the item was answered, moved to another number or removed after it
        // was read. The line and the log are then left alone too.
        if (q.numRowsAffected() < 1)
            return false;
        // Items coded 0 and 9 end here, with no referral line updated and no log entry written.
        if (it->no != QLatin1String("7"))
            return true;
        const document_kind* kind = kinds_.by_inbox_code(it->no);
        // The item's status picks which of the kind's lines it belongs to. With no kind or no such
        // lines this step is skipped, and the log entry below is still written.
        if (const referral_lines* lines = kind ? kind->lines_for_item(it->status) : nullptr) {
            // Seen by a substitute, the line keeps the answerer it names.
            QString sql = QStringLiteral("UPDATE %1 SET pasokh = ?, return_date = ?, zaman_pasokh = ?").arg(lines->table);
            QVariantList params{referral_texts::seen, today, now};
            if (!for_substitute) {
                sql += QStringLiteral(", person_pasokh = ?");
                params << text(actor_.user_name);
            }
            // Parameters are bound in the order of their placeholders: the SET values, with the
            // answerer when there is one, must be in the list before these three of the WHERE.
            params << actor_.company << it->sanad << serial;
            conn_.exec(sql + QStringLiteral(" WHERE company = ? AND daftar_num = ? AND inbox = ? "
                                            "AND (pasokh IS NULL OR pasokh = '')")
                           + where_lines(*lines),
                       params);
        }
        log(stamp, referral_texts::seen_word,
            (kind ? kind->seen_prefix : QString()) + u' ' + QString::number(it->sanad) + referral_texts::seen_joiner
                + it->faras.trimmed());
        return true;
    });
}

// Deletes and inserts, so that a line keeps one recording per store however often it is replaced.
// Returns without writing when the kind has no code for the store or the store is unknown. Empty
// bytes still leave a row, which stored_lines() doesn't count as a voice or note.
void referral_service::replace_media(const document_kind& kind, const QString& store, qint64 number, int no, int radif,
                                     const QByteArray& bytes, const QString& path)
{
    const QString code = kind.code_in(store);
    const kind_store* s = kinds_.store(store);
    if (code.isEmpty() || !s)
        return;
    conn_.exec(QStringLiteral("DELETE FROM %1 WHERE company = ? AND no_sanad = ? AND sanad = ? AND no = ? AND radif = ?").arg(s->table),
               {actor_.company, code.toInt(), number, no, radif});
    conn_.exec(QStringLiteral("INSERT INTO %1 (company, no_sanad, sanad, no, radif, data, path, attach) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, '')")
                   .arg(s->table),
               {actor_.company, code.toInt(), number, no, radif, bytes, path});
}

// Reads a document's lines in radif order, each with its answer and whether it has a voice and a
// note. The recordings themselves aren't fetched; line_media() reads one when it is needed. An
// unknown line table or a kind without lines gives an empty list.
std::vector<stored_line> referral_service::stored_lines(const document_kind& kind, const QString& line_table,
                                                        qint64 number)
{
    std::vector<stored_line> out;
    const referral_lines* lines = line_table.isEmpty() ? (kind.lines.empty() ? nullptr : &kind.lines.front())
                                                       : kind.lines_named(line_table);
    if (!lines)
        return out;
    // The shared referral table keeps whether an answer approved the document.
    const bool keeps_approval = schema::year().table(lines->table).column(QStringLiteral("ok")) != nullptr;
    // Whether each line has a voice and a note, asked in the same statement.
    QVariantList params;
    // Returns the SQL for one column and also appends its four values to params. The calls must
    // therefore stay in the order in which the columns stand in the SELECT, voice before note, and
    // before the WHERE values are added. A store the kind doesn't use gives a plain 0 and adds no
    // values.
    const auto has_media = [&](const QString& store) {
        const kind_store* s = kinds_.store(store);
        const QString code = kind.code_in(store);
        if (code.isEmpty() || !s)
            return QStringLiteral("0");
        params << actor_.company << code.toInt() << number << lines->voice_no;
        return QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM %1 m WHERE m.company = ? AND m.no_sanad = ? AND m.sanad = ? "
                              "AND m.no = ? AND m.radif = l.radif AND LENGTH(m.data) > 0) THEN 1 ELSE 0 END")
            .arg(s->table);
    };
    const QString voice = has_media(QStringLiteral("Data_wav"));
    const QString note = has_media(QStringLiteral("Data_sign"));
    params << actor_.company << number;
    // The two media columns stand before the optional ok, so they stay at 13 and 14 whether or not
    // the table has it, and ok is 15 when present. The texts go in through a single arg call,
    // which doesn't search inserted text for further place markers.
    const auto rows = conn_.rows(QStringLiteral("SELECT radif, mahal, aghdam, olaviat, arja_date, faras, pasokh, inbox, "
                                                "zaman_arja, zaman_pasokh, person_pasokh, status, return_date, %4, %5%3 "
                                                "FROM %1 l WHERE company = ? AND daftar_num = ?%2 ORDER BY radif")
                                     .arg(lines->table, where_lines(*lines),
                                          keeps_approval ? QStringLiteral(", ok") : QString(), voice, note),
                                 params);
    for (const auto& r : rows) {
        stored_line l;
        l.line.radif = r.at(0).toInt();
        l.line.recipient = r.at(1).toString().trimmed();
        l.line.action = r.at(2).toString().trimmed();
        l.line.priority = r.at(3).toString().trimmed();
        l.line.date = r.at(4).toString();
        l.line.sender = r.at(5).toString().trimmed();
        l.line.sent = true;
        l.answer = r.at(6).toString().trimmed();
        l.inbox = r.at(7).toLongLong();
        l.has_voice = r.at(13).toInt() != 0;
        l.has_note = r.at(14).toInt() != 0;
        l.sent_at = r.at(8).toString();
        l.answered_at = r.at(9).toString();
        l.answered_by = r.at(10).toString();
        l.status = r.at(11).toString();
        l.return_date = r.at(12).toString();
        // Set for answered lines alone: before an answer, ok says nothing about approval, and the
        // field keeps its default.
        if (keeps_approval && !l.answer.isEmpty())
            l.approved = r.at(15).toInt() == 1;
        out.push_back(l);
    }
    return out;
}

// Reads one recording by the same key has_media tests in stored_lines(). Empty bytes come back
// when the lines, the store or the row aren't there, so a caller can't tell these cases apart.
QByteArray referral_service::line_media(const document_kind& kind, const QString& line_table, const QString& store,
                                        qint64 number, int radif)
{
    const referral_lines* lines = line_table.isEmpty() ? (kind.lines.empty() ? nullptr : &kind.lines.front())
                                                       : kind.lines_named(line_table);
    const QString code = kind.code_in(store);
    const kind_store* s = kinds_.store(store);
    if (!lines || code.isEmpty() || !s)
        return {};
    return conn_.scalar(QStringLiteral("SELECT data FROM %1 WHERE company = ? AND no_sanad = ? AND sanad = ? AND no = ? AND radif = ?")
                            .arg(s->table),
                        {actor_.company, code.toInt(), number, lines->voice_no, radif})
        .toByteArray();
}

// Withdraws an item its sender has sent, with the referral rows behind it. Three results are
// possible: done; a refusal text when the item is gone, answered or no longer on the document
// shown; and neither of the two for a kind outside the list, whose item is left in place.
// shown_document is compared only when given.
referral_outcome referral_service::delete_sent_item(qint64 serial, std::optional<qint64> shown_document)
{
    // The kinds whose items are withdrawn with their referral rows; items of
    // any other kind (messages, notebook reminders, pay slips, drafted
    // letters, contracts, unknown codes) stay where they are.
    static const QStringList withdrawn = [] {
        QStringList codes{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                          QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("10")};
        // Adds 13 to 29, both included. With the codes above, 0, 8, 9, 11 and 12 are among those
        // left out.
        for (int code = 13; code <= 29; ++code)
            codes << QString::number(code);
        return codes;
    }();
    referral_outcome out;
    // Matches the sender as well as the serial, so another user's item counts as not found. A
    // lambda because it runs twice, before and after the lock.
    const auto sent_item = [&]() -> std::optional<cartable_item> {
        const auto rows = conn_.rows(QStringLiteral("SELECT %1 FROM Kavon_inbox WHERE company = ? AND serial = ? AND faras = ?")
                                         .arg(item_columns),
                                     {actor_.company, serial, actor_.user_name});
        if (rows.empty())
            return std::nullopt;
        return item_from(rows.front());
    };
    try {
        out.done = store::logged_write<bool>(who(), {}, [&](connection&) -> bool {
            // The item's document scope first, as every write against the
            // document takes it, then the item again: a move renumbers the
            // item's document and its lines meanwhile.
            std::optional<cartable_item> first = sent_item();
            // The first read serves only to learn which kind's lock to take. Decisions rest on the
            // second read, made with the lock held, since the number may have changed while
            // waiting.
            if (first)
                if (const document_kind* kind = kinds_.by_inbox_code(first->no); kind && !kind->document_table.isEmpty())
                    store::lock_numbering(conn_, document_register(*kind), actor_.company);
            const std::optional<cartable_item> found = first ? sent_item() : std::nullopt;
            if (!found)
                throw refused{referral_texts::item_gone};
            const cartable_item& it = *found;
            // Thrown rather than returned, so the refusal leaves the logged write as an exception
            // and is turned into an outcome by the catch below.
            if (shown_document && it.sanad != *shown_document)
                throw refused{referral_texts::document_stale};
            if (!item_deletable(it))
                throw refused{referral_texts::answered_no_delete};
            // Returning false, not throwing, keeps this case apart from a refusal: done stays
            // false and no text is set.
            if (!withdrawn.contains(it.no))
                return false;
            // Only while still unanswered: another station may have answered
            // since the list was read.
            auto q = conn_.exec(QStringLiteral("DELETE FROM Kavon_inbox WHERE company = ? AND serial = ? AND faras = ? "
                                               "AND (pasokh IS NULL OR pasokh = '')"),
                                {actor_.company, serial, actor_.user_name});
            // The item was there a moment ago under this sender, so a delete that matches nothing
            // is reported as an answer having come in between.
            if (q.numRowsAffected() < 1)
                throw refused{referral_texts::answered_no_delete};
            if (const document_kind* kind = kinds_.by_inbox_code(it.no)) {
                // The lines are searched in each of the kind's tables by the item's serial, so the
                // item's status isn't needed to pick one; a table without the serial loses
                // nothing.
                for (const referral_lines& l : kind->lines)
                    conn_.exec(QStringLiteral("DELETE FROM %1 WHERE company = ? AND daftar_num = ? AND inbox = ? AND faras = ?")
                                       .arg(l.table)
                                   + where_lines(l),
                               {actor_.company, it.sanad, serial, actor_.user_name});
                // Per-file referral rows go whoever sent them.
                const QString files = kind->code_in(QStringLiteral("referral_files"));
                if (!files.isEmpty())
                    conn_.exec(QStringLiteral("DELETE FROM kavon_auto_arja_radif WHERE company = ? AND daftar_num = ? "
                                              "AND inbox = ? AND no = ?"),
                               {actor_.company, it.sanad, serial, files.toInt()});
            }
            return true;
        });
    } catch (const refused& r) {
        out = referral_outcome{};
        out.refusal = r.message;
    }
    return out;
}

// A batel of 1 means void. A value that isn't there converts to 0, so a document that can't be
// found counts as not void here.
bool referral_service::document_void(const document_kind& kind, qint64 number)
{
    return document_values(kind, number, {QStringLiteral("batel")}).value(QStringLiteral("batel")).toInt() == 1;
}

// Stops at the first of the kind's line tables that has a row for the number.
bool referral_service::has_lines(const document_kind& kind, qint64 number)
{
    for (const referral_lines& l : kind.lines)
        if (conn_.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE company = ? AND daftar_num = ?").arg(l.table) + where_lines(l)
                             + QStringLiteral(" LIMIT 1"),
                         {actor_.company, number})
                .isValid())
            return true;
    return false;
}

// Any non-empty pasokh counts, including a mark written by seen(). A NULL pasokh doesn't, because
// comparing NULL with <> is not true in SQL.
bool referral_service::has_answered_line(const document_kind& kind, qint64 number)
{
    for (const referral_lines& l : kind.lines)
        if (conn_.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE company = ? AND daftar_num = ? AND pasokh <> ''").arg(l.table)
                             + where_lines(l) + QStringLiteral(" LIMIT 1"),
                         {actor_.company, number})
                .isValid())
            return true;
    return false;
}

// Lines written by send_lines carry lines.status and are therefore not removable; a line with
// another status is.
bool referral_service::line_removable(const referral_lines& lines, const QString& line_status)
{
    return line_status.trimmed() != lines.status;
}

bool referral_service::item_deletable(const cartable_item& item) { return unanswered(item.pasokh); }

// Counts calls and returns true when the interval is reached, then restarts at 1 because the
// firing call belongs to the next round. With an interval of 3 and a count of 1, two calls return
// false and raise it to 3, and the third returns true. An interval of 0 never fires.
bool alarm_tick(short& tick_count, short interval_minutes)
{
    if (tick_count < interval_minutes || interval_minutes == 0) {
        ++tick_count;
        return false;
    }
    tick_count = 1;
    return true;
}

// Tells whether the user has an unanswered item to be alarmed about. The name must match exactly
// one post row with active 0 in the company; with none or several there is no alarm.
bool alarm_waiting(connection& conn, short company, const QString& user_name)
{
    const QString name = user_name.trimmed();
    const auto posts = conn.rows(QStringLiteral("SELECT alarm_fori FROM Kavon_adari WHERE name = ? AND active = 0 AND company = ?"),
                                 {name, company});
    if (posts.size() != 1)
        return false;
    QString sql = QStringLiteral("SELECT 1 FROM Kavon_inbox WHERE company = ? AND girandeh = ? AND (pasokh = '' OR pasokh IS NULL)");
    QVariantList params{company, name};
    // With alarm_fori at 1 only items of urgent priority count; with another value any unanswered
    // item does.
    if (posts.front().at(0).toInt() == 1) {
        sql += QStringLiteral(" AND olaviat = ?");
        params << referral_texts::urgent;
    }
    return conn.scalar(sql + QStringLiteral(" LIMIT 1"), params).isValid();
}

} // namespace kavon::documents
