/*
 * Decides what a view of a referred document may answer, correct and open, leaving the display to
 * its caller. Opening comes first: it re-reads the settings, loads the document and keeps the
 * item, the asked key and the document, which the later steps check themselves against. An answer
 * goes to the referral service as one request, with a request approver's own writes hooked into
 * it. A flag is written directly as one column, while following a link only reads and returns the
 * target's form and key. Refusals come back as messages in the results, and database errors of an
 * answer or a flag as a failure.
 */
#include "documents/item_views/document_view_rules.h"

#include "access/user_rights.h"
#include "database/connection.h"
#include "database/module_log.h"
#include "database/store/declared_query.h"
#include "database/store/register_store.h"
#include "database/store/replace_rows.h"
#include "database/store/settings_row.h"
#include "database/store/store_texts.h"
#include "documents/cartable/cartable_lists.h"
#include "services/data/decimal.h"
#include "services/data/document_history.h"
#include "services/data/persian_date.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace kavon::documents {

document_view_rules::document_view_rules(const document_view_decl& decl, connection& conn, referral_actor actor,
                                         bool may_view_documents)
    : decl_(decl), conn_(conn), actor_(std::move(actor)), may_view_(may_view_documents)
{
}

const document_kind& document_view_rules::kind() const
{
    return document_kinds::registry().kind(decl_.kind);
}

// Trimmed because item_matches and answer compare it with the item's trimmed `no`; a blank left on
// one side would make the item look like one of another kind.
QString document_view_rules::kind_text() const
{
    return documents::kind_text(kind().inbox_code(), cartable_list::received).trimmed();
}

// Runs on each opening and replaces the row kept for each declared table, so a view that shows
// another document also picks up changed settings.
void document_view_rules::read_settings()
{
    const store::login who = login_of(conn_, actor_);
    for (const QString& table : decl_.settings) {
        store::settings_decl d;
        d.table = table;
        settings_[table] = store::settings_row(d, who).load();
    }
}

// A table the declaration does not list gives an empty row, not an error.
store::declared_row document_view_rules::settings(const QString& table) const
{
    const auto it = settings_.find(table);
    return it == settings_.end() ? store::declared_row{} : it->second;
}

// True only when the item's kind text and its document number both agree with the document really
// loaded. An item for document 12 does not match when the loader came back with 15, nor when
// nothing was found.
bool document_view_rules::item_matches() const
{
    return item_ && document_.found && item_->no.trimmed() == kind_text() && item_->sanad == document_.key;
}

QString document_view_rules::earlier_answer() const
{
    return item_ && (item_->tab == 1 || item_->tab == 2) ? item_->pasokh : QString();
}

QString document_view_rules::open(const std::optional<captured_item>& item, qint64 key)
{
    item_ = item;
    key_ = key;
    // Cleared before anything can return, so a display-only view or a missing document never keeps
    // the permission to answer of the document shown before.
    seen_written_ = answer_enabled_ = false;
    read_settings();
    document_ = decl_.load ? decl_.load(conn_, actor_.company, key) : shown_document{};
    // Drops whatever the loader filled in before it gave up, so no stray key, serial or header is
    // left beside found = false.
    if (!document_.found)
        document_ = shown_document{};
    QString message;
    if (!document_.found && decl_.missing_message)
        // The key as a number in a text: a blank before it, a minus sign in its place when negative.
        message = view_texts::missing_head + (key < 0 ? QString() : QStringLiteral(" ")) + QString::number(key)
            + view_texts::missing_tail;
    if (decl_.role == view_role::display_only)
        return message;
    // A request approver gets no seen row here and may answer as soon as there is an item, even
    // one for another document; answer compares the item with the document again before it writes.
    const bool request = decl_.role == view_role::request_approver;
    if (!request && item_matches()) {
        referral_service(conn_, actor_).log_seen(kind(), {}, document_.key, item_->faras.trimmed());
        seen_written_ = true;
    }
    // A request is answered whatever the item; the others only for the
    // document shown, from the received and the substitute lists.
    answer_enabled_ = request ? item_.has_value() : item_matches() && item_->may_answer();
    return message;
}

// Works on the decimal text, never through a double, so 1.005 is a true half: 1.01 away from zero,
// 1.00 to even. Commas are dropped and one leading sign is taken off. Empty text, a second point,
// or anything but ASCII digits gives 0.00.
QString two_decimals(const QVariant& value, rounding round)
{
    QString t = value.toString().trimmed().remove(u',');
    bool negative = t.startsWith(u'-');
    if (negative || t.startsWith(u'+'))
        t.remove(0, 1);
    const QString whole = t.section(u'.', 0, 0);
    const QString fraction = t.section(u'.', 1);
    bool ok = true;
    for (const QChar c : whole + fraction)
        ok = ok && c.isDigit() && c.unicode() < 128;
    // Beyond 30 digits no amount: none.
    if (!ok || (whole.isEmpty() && fraction.isEmpty()) || t.count(u'.') > 1 || whole.size() > 30)
        return QStringLiteral("0.00");
    // Wide: the hundredths of the widest amount pass 64 bits.
    __int128 hundredths = 0;
    // The amount as one whole number of hundredths, the fraction padded or cut to two digits: 12.5
    // becomes 1250, and 12.345 becomes 1234 with "5" left over for the rounding below.
    for (const QChar c : whole + fraction.left(2).leftJustified(2, u'0'))
        hundredths = hundredths * 10 + (c.unicode() - u'0');
    const QString rest = fraction.mid(2);
    if (!rest.isEmpty()) {
        const QChar first = rest.at(0);
        // A half is exact only when nothing but zeros follows the 5: 0.12500 is a half, 0.12501 is
        // above it and goes up in both modes.
        const bool more = rest.mid(1).contains(QRegularExpression(QStringLiteral("[1-9]")));
        const bool above = first > u'5' || (first == u'5' && more);
        const bool half = first == u'5' && !more;
        // The sign is held apart, so adding one always moves away from zero. To even, only an odd
        // count goes up: 1.015 gives 1.02, while 1.025 stays 1.02.
        if (above || (half && (round == rounding::half_away_from_zero || hundredths % 2 == 1)))
            ++hundredths;
    }
    // Tested after the rounding, so -0.004 gives 0.00 and not -0.00.
    if (hundredths == 0)
        negative = false;
    QString units;
    // Runs at least once, so 50 hundredths give "0.50" with its leading zero.
    for (__int128 w = hundredths / 100; units.isEmpty() || w > 0; w /= 10)
        units.prepend(QChar(u'0' + int(w % 10)));
    return (negative ? QStringLiteral("-") : QString()) + units + u'.'
        + QString::number(int(hundredths % 100)).rightJustified(2, u'0');
}

namespace {

// The request's approval, its lines and its history, inside the answer.
void write_approval(connection& conn, const request_approval& a, const referral_actor& actor,
                    const approval_context& c)
{
    // A rejection leaves the request's marks and its lines untouched; only the history below may
    // still be written for it.
    if (c.approved) {
        const QString today = a.server_date ? server_date_time(conn).left(10) : actor.today;
        conn.exec(QStringLiteral("UPDATE %1 SET attach_ok = ?, tayid = 1, tayid_date = ?, person_ok = '', "
                                 "name_person_ok = ? WHERE company = ? AND serial = ?")
                      .arg(a.table),
                  {c.answer, today, actor.user_name.trimmed(), actor.company, c.key});
        // Every line of the view counts; a line without its code is left out.
        std::vector<QVariantList> rows;
        // Without lines of the view's own, the document's lines as loaded are written.
        const std::vector<kit::field_row>& lines = c.lines ? *c.lines : c.document->lines;
        // The code comes first, then the declared columns; each row below carries its line number
        // and then its values in this same order.
        QStringList columns{a.code_column};
        columns << a.line_columns;
        for (size_t i = 0; i < lines.size(); ++i) {
            const kit::field_row& line = lines[i];
            const QString code = line.value(a.code_column).toString().trimmed();
            if (code.isEmpty())
                continue;
            // The number is the line's place in the view, skipped lines included: with the second
            // of three lines lacking its code, the rows are written as 1 and 3.
            QVariantList row{int(i + 1), code};
            for (const QString& col : a.line_columns)
                // Exactly: a whole amount as a whole number, never a double.
                row << (a.amounts.contains(col) ? stored_number(two_decimals(line.value(col), a.round))
                                                : QVariant(line.value(col).toString().trimmed()));
            rows.push_back(row);
        }
        store::rewrite_lines(conn, a.lines_table,
                             {{QStringLiteral("company"), actor.company}, {QStringLiteral("serial"), c.key}},
                             QStringLiteral("radif"), columns, rows);
    }
    // Kind 0 turns the history off. Otherwise an approval is always logged, and a rejection only
    // when the declaration asks for it.
    if (a.history_kind != 0 && (c.approved || a.history_on_rejection))
        log_document_action(store::login{&conn, actor.company, {actor.user_serial, actor.user_name, actor.company}}, c.key,
                            a.history_kind, a.history_action);
}

} // namespace

// The checks run in order and the first that fails decides. A result with `closes` but not
// `written` ends the view without an answer; one with only a message leaves it open and still
// answerable, so the user can correct the input and try again.
view_answer document_view_rules::answer(bool approved, bool rejected, const QString& text,
                                        const std::vector<kit::field_row>* lines)
{
    view_answer out;
    if (!answer_enabled_ || !item_) {
        out.closes = true;
        return out;
    }
    // Another document than the item's, or an item of another kind.
    if (item_->sanad != document_.key || item_->no.trimmed() != kind_text()) {
        out.closes = true;
        return out;
    }
    // Equal means neither box is ticked or both are; exactly one choice is accepted.
    if (approved == rejected) {
        out.message = view_texts::no_choice;
        return out;
    }
    const QString answer = text.trimmed();
    if (answer.isEmpty()) {
        out.message = view_texts::no_text;
        return out;
    }
    // Measured after trimming, in UTF-16 units, so a character outside the basic plane counts as
    // two. Text over the limit is refused, never cut.
    if (answer.size() > answer_longest || answer.contains(QChar(0))) {
        out.message = store::texts::invalid_value;
        return out;
    }
    answer_request request;
    request.serial = item_->serial;
    request.document = document_.key;
    request.answer = answer;
    request.ok = approved;
    if (decl_.role == view_role::request_approver && (decl_.approve || decl_.approval)) {
        // Holds pointers to the shown document and to the caller's lines, not copies, so both must
        // stay unchanged until the service call below returns.
        const approval_context context{document_.key, answer, approved, &document_, lines};
        const referral_actor actor = actor_;
        const document_view_decl& d = decl_;
        // Run by the service as part of the answer. The declared writes come first, so the view's
        // own `approve` finds the marks and lines already written.
        request.write_locked = [context, actor, &d](connection& conn, const cartable_item&) {
            if (d.approval)
                write_approval(conn, *d.approval, actor, context);
            if (d.approve)
                d.approve(conn, context);
        };
        // The family's own log gets the answer's log row too.
        if (d.approval)
            request.also_log_to = d.approval->family_log;
    }
    try {
        const referral_outcome done = referral_service(conn_, actor_).answer(request);
        // A refusal by the service keeps answering enabled, whereas a database error closes the
        // view.
        if (!done.done) {
            out.message = done.refusal;
            return out;
        }
    } catch (const db_error& e) {
        out.failure = e;
        out.closes = true;
        return out;
    }
    out.written = out.closes = true;
    out.answer = answer;
    // A second call for the same opening now stops at the first check and closes without writing
    // again.
    answer_enabled_ = false;
    return out;
}

// Tells whether a flag may be corrected at all, by the conditions correct_flag tests again at the
// write, since the rights or the document may differ by then.
bool document_view_rules::flag_open(const view_flag& flag) const
{
    return document_.found && document_.key == key_
        && (flag.right.isEmpty() || current_rights().flags().value(flag.right));
}

view_flag_result document_view_rules::correct_flag(const view_flag& flag, bool ticked)
{
    view_flag_result out;
    if (!document_.found) {
        out.message = view_texts::flag_gone;
        return out;
    }
    // The newest document shown in place of a gone one was not the user's choice.
    if (document_.key != key_)
        return out;
    if (!flag.right.isEmpty() && !current_rights().flags().value(flag.right)) {
        out.message = view_texts::no_right;
        return out;
    }
    // The declared table and column only: never a name from outside.
    QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE company = ? AND serial = ?").arg(flag.table, flag.column);
    // The values follow the placeholders: the new value, the company, the serial, then one for
    // each kind added below. The row is found by the document's serial, not by the key shown.
    QVariantList params{ticked ? 1 : 0, actor_.company, document_.serial};
    if (!flag.kinds.isEmpty()) {
        QStringList marks;
        for (const QVariant& k : flag.kinds) {
            marks << QStringLiteral("?");
            params << k;
        }
        sql += QStringLiteral(" AND no_sanad IN (%1)").arg(marks.join(QStringLiteral(", ")));
    }
    try {
        const QSqlQuery q = conn_.exec(sql, params);
        // No row touched means none has this serial in the company with an allowed kind; the
        // header in memory then keeps its old value.
        if (q.numRowsAffected() == 0) {
            out.message = view_texts::flag_gone;
            return out;
        }
    } catch (const db_error& e) {
        out.failure = e;
        return out;
    }
    // Keeps the loaded header in step with the table, so later readers of the document see the new
    // value without another load.
    document_.header.insert(flag.column, ticked ? 1 : 0);
    out.written = true;
    return out;
}

std::vector<view_change_row> document_view_rules::change_history()
{
    std::vector<view_change_row> out;
    if (decl_.history_store.isEmpty() || !document_.found)
        return out;
    // The registry gives the store's table and column names, and the kind its code there; a kind
    // without a code in that store has an empty history, not an error.
    const kind_store* s = document_kinds::registry().store(decl_.history_store);
    const QString code = kind().code_in(decl_.history_store);
    if (!s || code.isEmpty())
        return out;
    const routines::record_set rows = store::declared_query(conn_, s->table)
                                          .select({QStringLiteral("carbar"), QStringLiteral("amal"),
                                                   QStringLiteral("datetime")})
                                          .equal(QStringLiteral("company"), actor_.company)
                                          .equal(s->code_column, code.toInt())
                                          .equal(s->number_column, document_.serial)
                                          .order_by(QStringLiteral("datetime"))
                                          .rows();
    for (int r = 0; r < rows.size(); ++r)
        out.push_back({rows.value(r, QStringLiteral("carbar")).toString().trimmed(),
                       rows.value(r, QStringLiteral("amal")).toString().trimmed(),
                       rows.value(r, QStringLiteral("datetime")).toString()});
    return out;
}

namespace {

bool exists(connection& conn, short company, const view_link_target& t, qint64 number)
{
    store::declared_query q(conn, t.table);
    q.equal(QStringLiteral("company"), company).equal(t.key_column, number);
    if (!t.kinds.isEmpty())
        q.in_list(QStringLiteral("no_sanad"), t.kinds);
    return q.limit(1).exists();
}

} // namespace

// A target's form and key are filled in only once every check has passed; an empty result with no
// message means that nothing should happen. A target with its own look-up ignores the link's
// declared order.
view_link_result document_view_rules::follow(const view_link& link, const kit::field_row& row)
{
    view_link_result out;
    if (link.targets.empty())
        return out;
    int which = link.choose ? link.choose(row) : 0;
    // A choice outside the list falls back to the first target, so the index below is always
    // valid.
    if (which < 0 || which >= int(link.targets.size()))
        which = 0;
    const view_link_target& target = link.targets[size_t(which)];
    // `silent` mutes only the not-found message; a missing right to view is still reported where
    // the order says so.
    const QString missing = link.silent ? QString() : target.missing.isEmpty() ? view_texts::link_missing : target.missing;
    const QString shown = row.value(link.number_column).toString().trimmed();
    if (target.resolve) {
        // A number kept elsewhere: the right first, then the look-up.
        if (!may_view_ || shown.isEmpty())
            return out;
        const qint64 key = target.resolve(conn_, actor_.company, shown);
        if (key == 0) {
            out.message = missing;
            return out;
        }
        out.form = target.form;
        out.key = key;
        return out;
    }
    // Text that is not a whole number reads as 0 and is treated as no number at all: "A12" acts
    // like an empty field.
    const qint64 number = shown.toLongLong();
    if (link.order == view_link_order::right_then_exists_silent) {
        if (!may_view_ || number == 0)
            return out;
        if (!exists(conn_, actor_.company, target, number)) {
            out.message = missing;
            return out;
        }
    } else if (link.order == view_link_order::zero_then_exists_then_right) {
        if (number == 0)
            return out;
        if (!exists(conn_, actor_.company, target, number)) {
            out.message = missing;
            return out;
        }
        if (!may_view_) {
            out.message = view_texts::no_view_right;
            return out;
        }
    } else {
        // Here 0 skips the look-up but not the right: without the right even an empty number gets
        // the message, and with it 0 does nothing.
        if (number != 0 && !exists(conn_, actor_.company, target, number)) {
            out.message = missing;
            return out;
        }
        if (!may_view_) {
            out.message = view_texts::no_view_right;
            return out;
        }
        if (number == 0)
            return out;
    }
    out.form = target.form;
    out.key = number;
    return out;
}

} // namespace kavon::documents
