// Checks before a letter is saved, its numbering, the save itself and the
// void and archive marks (the delete is in letter_remove.cpp).
#include "secretariat/letters/letter_store.h"
#include "database/empty_date.h"
#include "secretariat/letters/letter_texts.h"

#include "database/store/logged_write.h"

#include <algorithm>

#include "database/connection.h"
#include "database/module_log.h"
#include "documents/kinds/document_kinds.h"
#include "documents/numbering/document_numbering.h"

namespace kavon::secretariat::letters {

using namespace kavon::documents;

namespace {

const QString cr = QStringLiteral("\r");

QString stored_date(const QString& text)
{
    return is_blank_date(text) ? empty_date_text : text;
}

// A typed number as the register reads it: blanks trimmed, 0 when it is
// no number.
qint64 number_value(const QString& text)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

store::save_outcome refusal(const QString& message, const QString& focus = {})
{
    return store::save_outcome::refused(message, focus);
}

const QString copy_line_mark = QStringLiteral("copy_line:");

// Columns the save writes from the screen (texts trimmed, dates as they
// stand); the internal screen has no actioner.
const QStringList& text_columns()
{
    static const QStringList columns{
        QStringLiteral("nameh_num"),  QStringLiteral("peavast"),   QStringLiteral("vahead_gir"), QStringLiteral("vahead_faras"),
        QStringLiteral("mozoh"),      QStringLiteral("ataf_num"),  QStringLiteral("payro_num"),  QStringLiteral("morsal"),
        QStringLiteral("nameh"),      QStringLiteral("tabag"),     QStringLiteral("olaviat"),    QStringLiteral("baygan_place"),
        QStringLiteral("attach"),     QStringLiteral("gharar"),    QStringLiteral("parvandeh"),  QStringLiteral("aghdam"),
        QStringLiteral("name_gir"),   QStringLiteral("name_faras"), QStringLiteral("faras"),     QStringLiteral("gir"),
        QStringLiteral("center"),     QStringLiteral("projeh")};
    return columns;
}

const QStringList& date_columns()
{
    static const QStringList columns{QStringLiteral("daftar_date"), QStringLiteral("nameh_date"), QStringLiteral("ataf_date"),
                                     QStringLiteral("payro_date"), QStringLiteral("baygan_date")};
    return columns;
}

// What tells a stored letter from another one under the same number.
const QStringList& identity_columns()
{
    static const QStringList columns{QStringLiteral("daftar_date"), QStringLiteral("nameh_num"), QStringLiteral("nameh_date")};
    return columns;
}

// The register's values of a letter: the row the save writes, per kind.
store::declared_row written_row(const letter& shown, letter_kind kind, qint64 number, const QString& user,
                                bool void_mark)
{
    store::declared_row row;
    row.set(QStringLiteral("daftar_num"), number);
    for (const QString& c : date_columns())
        row.set(c, stored_date(shown.text(c)));
    for (const QString& c : text_columns())
        row.set(c, shown.text(c).trimmed());
    const auto code_or_zero = [&](const QString& c) {
        const QString v = shown.text(c).trimmed();
        row.set(c, v.isEmpty() ? QStringLiteral("0") : v);
    };
    switch (kind) {
    case letter_kind::incoming:
        code_or_zero(QStringLiteral("faras"));
        row.set(QStringLiteral("gir"), QString());
        row.set(QStringLiteral("name_faras"), QString());
        code_or_zero(QStringLiteral("center"));
        code_or_zero(QStringLiteral("projeh"));
        break;
    case letter_kind::outgoing:
        code_or_zero(QStringLiteral("gir"));
        row.set(QStringLiteral("faras"), QString());
        row.set(QStringLiteral("name_gir"), QString());
        code_or_zero(QStringLiteral("center"));
        code_or_zero(QStringLiteral("projeh"));
        break;
    case letter_kind::internal:
        for (const char* c : {"faras", "gir", "center", "projeh"})
            row.set(QString::fromLatin1(c), QString());
        row.remove(QStringLiteral("aghdam"));
        break;
    }
    const auto flag = [&](const QString& c) { row.set(c, number_value(shown.text(c)) != 0 ? 1 : 0); };
    // The void mark is written with a new letter of an edition that has it;
    // a stored letter's is its box's own write.
    if (void_mark)
        flag(QStringLiteral("batel"));
    flag(QStringLiteral("baygan"));
    row.set(QStringLiteral("view_sanad"), 0);
    row.set(QStringLiteral("person_ok"), QString());
    row.set(QStringLiteral("person_save"), user.trimmed());
    return row;
}

// The marks the boxes set on their own (void, archive) and the view and
// approval marks: a save writes them, but another station's change of them
// is no change of the letter.
const QStringList& mark_columns()
{
    static const QStringList columns{QStringLiteral("batel"),        QStringLiteral("baygan"),
                                     QStringLiteral("baygan_date"),  QStringLiteral("baygan_place"),
                                     QStringLiteral("view_sanad"),   QStringLiteral("person_ok")};
    return columns;
}

// The lines an edition writes with the letter: the referral lines (date,
// place, return date, action) and the copy lines (place), numbered by their
// place in the grid; a line with neither date nor place, or without a place,
// is not stored; lines the automation sent stay as they are.
std::vector<store::child_decl> plain_lines(letter_kind kind, const edition_codes& edition)
{
    if (!edition.plain_lines)
        return {};
    const auto line = [&](const QString& table, bool referral) {
        store::child_decl c;
        c.table = table;
        c.link = {QStringLiteral("daftar_num")};
        c.order = QStringLiteral("radif");
        c.order_by_position = true;
        c.kept_if_set = {QStringLiteral("inbox"), QStringLiteral("pasokh"), QStringLiteral("status")};
        c.fit_widths = true;
        if (referral) {
            c.columns = {QStringLiteral("radif"), QStringLiteral("arja_date"), QStringLiteral("mahal"),
                         QStringLiteral("return_date"), QStringLiteral("aghdam")};
            c.needed_any = {QStringLiteral("arja_date"), QStringLiteral("mahal")};
            c.blank_as = {{QStringLiteral("arja_date"), empty_date_text}, {QStringLiteral("return_date"), empty_date_text}};
        } else {
            c.columns = {QStringLiteral("radif"), QStringLiteral("mahal")};
            c.needed_any = {QStringLiteral("mahal")};
        }
        if (kind == letter_kind::internal)
            c.blank_as.insert(QStringLiteral("no"), 1);
        return c;
    };
    switch (kind) {
    case letter_kind::incoming: return {line(QStringLiteral("kavon_arja"), true)};
    case letter_kind::outgoing: return {line(QStringLiteral("kavon_copy"), false)};
    case letter_kind::internal:
        return {line(QStringLiteral("kavon_arja_int"), true), line(QStringLiteral("kavon_copy_int"), false)};
    }
    return {};
}

} // namespace

QString copy_line_focus(int line)
{
    return copy_line_mark + QString::number(line);
}

int copy_line_of(const store::save_outcome& outcome)
{
    if (!outcome.focus.startsWith(copy_line_mark))
        return -1;
    bool ok = false;
    const int line = outcome.focus.mid(copy_line_mark.size()).toInt(&ok);
    return ok ? line : -1;
}

std::vector<store::scope_lock> letter_store::numbering_scopes() const
{
    // Every kind of the scope, or the own kind alone; the own kind's lock
    // is the one a delete or a move of the kind takes.
    std::vector<int> scope = numbering_scope(settings_.check_no_daftar, kind_);
    if (scope.empty())
        scope = {codes().code};
    std::vector<store::scope_lock> out;
    for (int k : scope)
        out.push_back(scope_lock_of(document_kinds::registry().kind(codes_of(letter_kind(k)).kind_name)));
    return out;
}

std::vector<store::scope_lock> letter_store::company_scopes() const
{
    std::vector<store::scope_lock> out = numbering_scopes();
    for (store::scope_lock& s : out)
        s.scope.insert(s.scope.begin(), {QStringLiteral("company"), who_.company});
    return out;
}

qint64 letter_store::next_free_number() const
{
    const std::vector<int> scope = numbering_scope(settings_.check_no_daftar, kind_);
    if (scope.empty())
        return 0;
    std::vector<const document_kind*> kinds;
    for (int k : scope)
        kinds.push_back(&document_kinds::registry().kind(codes_of(letter_kind(k)).kind_name));
    const qint64 first = kind_ == letter_kind::incoming   ? settings_.first_in
                         : kind_ == letter_kind::outgoing ? settings_.first_out
                                                          : settings_.first_int;
    return document_numbering(conn_).next_shared_number(kinds, who_.company, first);
}

qint64 letter_store::proposed_number() const
{
    // The numbering reads under its scope locks, held by the logged write.
    return store::logged_write<qint64>(who_, {}, [this](connection&) { return next_free_number(); });
}

bool letter_store::has_stored_lines(qint64 number, const QString& table, bool answered_only) const
{
    for (const QString& t : codes().line_tables) {
        if (!table.isEmpty() && t.compare(table, Qt::CaseInsensitive) != 0)
            continue;
        QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE company = ? AND daftar_num = ?").arg(t);
        if (answered_only)
            sql += QStringLiteral(" AND pasokh <> ''");
        if (conn_.scalar(sql + QStringLiteral(" LIMIT 1"), {who_.company, number}).isValid())
            return true;
    }
    return false;
}

std::optional<store::save_outcome> letter_store::front_checks(letter& shown, const save_request& request, bool adding,
                                                               const store::answers& agreed) const
{
    const bool out = kind_ == letter_kind::outgoing;
    const bool internal = kind_ == letter_kind::internal;
    const short company = who_.company;
    const int k = codes().code;
    const qint64 shown_number = adding ? 0 : request.loaded.number;
    const bool typed_field = number_typed(settings_, kind_, edition_);
    // A read-only register-number field holds no number of the user's.
    const QString typed = typed_field || !adding ? shown.text(QStringLiteral("daftar_num")).trimmed() : QString();
    const qint64 typed_number = typed_field ? number_value(typed) : shown_number;
    // Where an emptied register number is not refused, the stored letter
    // keeps its own.
    const auto& checks = edition().checks;
    const bool emptied_keeps = std::none_of(checks.begin(), checks.end(), [](const save_check& c) {
        return c.what == letter_check::number_emptied;
    });
    const bool number_changed = !adding && typed_number != shown_number && (typed_number != 0 || !emptied_keeps);
    const auto text = [&](const char* c) { return shown.text(QString::fromLatin1(c)); };
    const bool typed_anew = !typed.isEmpty() && typed_field && (adding || number_changed);

    for (const save_check& c : checks) {
        switch (c.what) {
        case letter_check::finalised:
            // The stored letter finalised meanwhile, read under the lock.
            if (!adding && final_flag(shown_number) == QStringLiteral("1"))
                return refusal(c.text);
            break;
        case letter_check::register_date:
            if (is_blank_date(text("daftar_date")))
                return refusal(c.text, QStringLiteral("mdaftar_date"));
            break;
        case letter_check::letter_date:
            if (is_blank_date(text("nameh_date")))
                return refusal(c.text, QStringLiteral("mnameh_date"));
            break;
        case letter_check::letter_number:
            if (out ? (!settings_.check_radif_nameh && text("nameh_num").trimmed().isEmpty())
                    : text("nameh_num").trimmed().isEmpty())
                return refusal(c.text, QStringLiteral("mnameh_num"));
            break;
        case letter_check::sender_side:
            if (internal && text("name_faras").trimmed().isEmpty() && text("vahead_faras").trimmed().isEmpty())
                return refusal(c.text, QStringLiteral("mvahead_faras"));
            break;
        case letter_check::recipient_side:
            if (internal && text("name_gir").trimmed().isEmpty() && text("vahead_gir").trimmed().isEmpty())
                return refusal(c.text, QStringLiteral("mvahead_gir"));
            break;
        case letter_check::subject:
            if (text("mozoh").trimmed().isEmpty())
                return refusal(c.text, QStringLiteral("mmozoh"));
            break;
        case letter_check::contract: {
            const QString contract = text("gharar").trimmed();
            if (!contract.isEmpty()
                && !conn_.scalar(QStringLiteral("SELECT 1 FROM gharar_sanad WHERE company = ? AND number = ? LIMIT 1"),
                                 {company, contract})
                        .isValid())
                return refusal(c.text, QStringLiteral("mgharar"));
            break;
        }
        case letter_check::archive:
            if (number_value(text("baygan")) != 0
                && (is_blank_date(text("baygan_date")) || text("baygan_place").trimmed().isEmpty()))
                return refusal(c.text, QStringLiteral("mbaygan_place"));
            break;
        case letter_check::letter_number_used: {
            // A blank number (the outgoing register's number to come) is
            // no number already used.
            if ((!adding && text("nameh_num") == request.loaded.nameh_num) || agreed.contains(letter_number_answer)
                || text("nameh_num").trimmed().isEmpty())
                break;
            const QVariant holder = conn_.scalar(
                QStringLiteral("SELECT daftar_num FROM kavon_sanad WHERE company = ? AND no_sanad = ? AND nameh_num = ?"
                               " AND daftar_num <> ? ORDER BY daftar_num LIMIT 1"),
                {company, k, text("nameh_num").trimmed(), shown_number});
            if (holder.isValid()) {
                store::save_outcome ask =
                    store::save_outcome::confirm(c.text + holder.toString() + c.tail, letter_number_answer);
                ask.focus = QStringLiteral("mnameh_num");
                return ask;
            }
            break;
        }
        case letter_check::referral_place: {
            // The first referral line with a date and no place.
            const auto lines = shown.lines.value(codes().line_tables.value(0));
            for (size_t i = 0; i < lines.size(); ++i)
                if (!is_blank_date(lines[i].text(QStringLiteral("arja_date")))
                    && lines[i].text(QStringLiteral("mahal")).trimmed().isEmpty())
                    return refusal(letter_texts::line_error + QString::number(i + 1) + cr + c.text,
                                   QStringLiteral("SSDBGrid1"));
            break;
        }
        case letter_check::number_emptied:
            if (!adding && typed_number != shown_number && typed_number == 0)
                return refusal(c.text, QStringLiteral("mdaftar_num"));
            break;
        case letter_check::between_final: {
            if (!typed_anew)
                break;
            const auto above = conn_.rows(
                QStringLiteral("SELECT final FROM kavon_sanad WHERE company = ? AND no_sanad = ? AND daftar_num > ?"
                               " ORDER BY daftar_num LIMIT 1"),
                {company, k, typed_number});
            if (!above.empty() && above.front().at(0).toInt() == 1)
                return refusal(c.text, QStringLiteral("mdaftar_num"));
            break;
        }
        case letter_check::number_taken: {
            // Under the scope's lock, so that no other station takes it
            // before the row is written.
            if (!typed_anew)
                break;
            const auto holder = conn_.rows(
                QStringLiteral("SELECT nameh_num FROM kavon_sanad WHERE company = ? AND no_sanad = ? AND daftar_num = ?"),
                {company, k, typed_number});
            if (!holder.empty())
                return refusal(c.text + holder.front().at(0).toString().trimmed() + c.tail, QStringLiteral("mdaftar_num"));
            break;
        }
        case letter_check::renumber_with_lines:
            // Plain lines move with the letter; lines the automation sent
            // stay with their number.
            if (!number_changed)
                break;
            if (edition().plain_lines) {
                for (const QString& t : codes().line_tables)
                    if (!carrying_lines(shown_number, t).isEmpty())
                        return refusal(c.text);
            } else if (request.referral_lines > 0 || !request.copy_lines.empty() || has_stored_lines(shown_number)) {
                return refusal(c.text);
            }
            break;
        case letter_check::copy_lines:
            if (internal)
                if (auto stop = copy_line_refusal(request))
                    return stop;
            break;
        case letter_check::mode:
            if (numbering_scope(settings_.check_no_daftar, kind_).empty())
                return refusal(c.text);
            break;
        case letter_check::date_order:
            if (auto stop = date_order_refusal(text("daftar_date"), adding, typed_number))
                return stop;
            break;
        }
    }
    return std::nullopt;
}

std::optional<store::save_outcome> letter_store::copy_line_refusal(const save_request& request) const
{
    for (size_t i = 0; i < request.copy_lines.size(); ++i)
        if (!request.copy_lines[i].answer.trimmed().isEmpty())
            return refusal(letter_texts::copy_answered, copy_line_focus(int(i)));
    for (size_t i = 0; i < request.copy_lines.size(); ++i) {
        const grid_line& l = request.copy_lines[i];
        const QString at = letter_texts::line_error + QString::number(i + 1) + cr;
        if (l.status.trimmed() == letter_line_status::sent_copy) {
            if (l.recipient.trimmed() != l.recipient_old.trimmed())
                return refusal(at + letter_texts::copy_recipient_changed, copy_line_focus(int(i)));
            if (l.action.trimmed() != l.action_old.trimmed())
                return refusal(at + letter_texts::copy_action_changed, copy_line_focus(int(i)));
            if (l.priority.trimmed() != l.priority_old.trimmed())
                return refusal(at + letter_texts::copy_priority_changed, copy_line_focus(int(i)));
        } else {
            if (l.recipient.trimmed().isEmpty())
                return refusal(at + letter_texts::copy_no_recipient, copy_line_focus(int(i)));
            if (l.action.trimmed().isEmpty())
                return refusal(at + letter_texts::copy_no_action, copy_line_focus(int(i)));
        }
    }
    return std::nullopt;
}

std::optional<store::save_outcome> letter_store::date_order_refusal(const QString& date, bool adding,
                                                                     qint64 number) const
{
    if (!settings_.control_date)
        return std::nullopt;
    const short company = who_.company;
    const int k = codes().code;
    const auto date_of = [&](const QString& where, const QVariantList& params) {
        QVariantList all{company, k};
        all += params;
        const auto rows = conn_.rows(
            QStringLiteral("SELECT daftar_date FROM kavon_sanad WHERE company = ? AND no_sanad = ? AND ") + where, all);
        return rows.empty() ? std::optional<QString>() : std::optional<QString>(rows.front().at(0).toString());
    };
    if (adding) {
        const auto last_date = date_of(QStringLiteral("daftar_num = (SELECT MAX(daftar_num) FROM kavon_sanad"
                                                      " WHERE company = ? AND no_sanad = ?)"),
                                       {company, k});
        if (last_date && *last_date > date)
            return refusal(letter_texts::date_before_last, QStringLiteral("mdaftar_date"));
        return std::nullopt;
    }
    const auto before = date_of(QStringLiteral("daftar_num = ?"), {number - 1});
    if (before && *before > date)
        return refusal(letter_texts::earlier_date_before, QStringLiteral("mdaftar_date"));
    const auto after = date_of(QStringLiteral("daftar_num = ?"), {number + 1});
    if (after && *after < date)
        return refusal(letter_texts::later_date_after, QStringLiteral("mdaftar_date"));
    return std::nullopt;
}

std::shared_ptr<store::register_decl> letter_store::declare()
{
    auto d = std::make_shared<store::register_decl>();
    d->table = QStringLiteral("kavon_sanad");
    d->key_columns = {QStringLiteral("daftar_num")};
    d->scope = {{QStringLiteral("no_sanad"), codes().code}};
    d->owned << QStringLiteral("daftar_num") << date_columns() << text_columns() << QStringLiteral("batel")
             << QStringLiteral("baygan") << QStringLiteral("view_sanad") << QStringLiteral("person_ok")
             << QStringLiteral("person_save");
    d->uncompared = mark_columns();
    d->children = plain_lines(kind_, edition());
    d->identity = identity_columns();
    // Dates are kept as the mask shows them; the written row trims the texts.
    d->trim = false;
    d->log_module = companies::module_log::automation;
    d->log_save = edition().audit_save;
    d->log_remove = edition().audit_remove;

    // Every write of the register holds its numbering scope first, and so
    // do a move and a referral of one of its letters.
    d->numbering_scopes = numbering_scopes();
    declare_use_and_removal(*d);
    return d;
}

store::save_outcome letter_store::save(letter& shown, const save_request& request, const store::answers& agreed)
{
    if (!may_update())
        return refusal(letter_texts::no_right);
    const bool adding = request.adding || request.loaded.empty();
    // Inside the lock, once the stored letter is known to be the one shown:
    // the checks in their order, then the number and the row to write.
    qint64 moved_from = 0; // a stored letter given another number
    store::write_hooks call;
    call.check = [&](store::register_store&, const store::declared_row*,
                     store::declared_row& row) -> std::optional<store::save_outcome> {
        if (auto stop = front_checks(shown, request, adding, agreed))
            return stop;
        // A new letter's number comes from the scope unless one was typed; a
        // stored letter keeps its own unless a new one was typed.
        const qint64 shown_number = adding ? 0 : request.loaded.number;
        qint64 number =
            number_typed(settings_, kind_, edition_) ? number_value(shown.text(QStringLiteral("daftar_num"))) : shown_number;
        // A stored letter's emptied number is its own again.
        if (number == 0)
            number = adding ? next_free_number() : shown_number;
        shown.set(QStringLiteral("daftar_num"), QString::number(number));
        if (kind_ == letter_kind::outgoing && settings_.check_radif_nameh)
            shown.set(QStringLiteral("nameh_num"), QString::number(number));
        const store::declared_row written = written_row(shown, kind_, number, who_.actor.name, adding && edition().void_mark);
        for (int i = 0; i < written.size(); ++i)
            row.set(written.columns().at(i), written.values().at(i));
        moved_from = !adding && number != shown_number ? shown_number : 0;
        return std::nullopt;
    };
    // A renumbered letter takes its pages and files along.
    call.after = [&](store::register_store&, const store::declared_row& row, bool removed) {
        if (removed || moved_from == 0)
            return;
        const qint64 number = row.value(QStringLiteral("daftar_num")).toLongLong();
        store::move_attachments(conn_, QStringLiteral("pictures"), {who_.company, codes().picture_code, moved_from}, number);
        store::move_attachments(conn_, QStringLiteral("data_public"), {who_.company, codes().code, moved_from}, number);
    };
    store::register_store rows(*decl_, who_);
    // Plain lines go with the letter; the row is the check hook's.
    store::declared_record typed;
    for (const store::child_decl& c : decl_->children) {
        // An empty date cell reads as empty text, whatever mask it shows.
        std::vector<store::declared_row> lines = shown.lines.value(c.travel_name());
        for (store::declared_row& line : lines)
            for (const QString& d : {QStringLiteral("arja_date"), QStringLiteral("return_date")})
                if (line.contains(d) && is_blank_date(line.text(d)))
                    line.set(d, QString());
        typed.lines.insert(c.travel_name(), lines);
    }
    if (adding)
        return rows.save(typed, nullptr, agreed, call);
    const store::declared_record loaded = record_of(request.loaded);
    store::save_outcome out = rows.save(typed, &loaded, agreed, call);
    // A letter that another station's delete moved to another number while
    // its own now holds another letter is not stored again as new: the
    // screen says so and shows the register again.
    if (out.what == store::save_outcome::kind::vanished && find(request.loaded.number))
        out = store::save_outcome::changed();
    if (out.what == store::save_outcome::kind::vanished)
        out.message = kind_ == letter_kind::outgoing ? letter_texts::vanished_question_out
                                                     : letter_texts::vanished_question;
    else if (out.what == store::save_outcome::kind::changed)
        out.message = letter_texts::changed_meanwhile;
    return out;
}

store::save_outcome letter_store::mark(const loaded_letter& loaded, const store::declared_row& marks,
                                       const QString& amal)
{
    // Only the marks are written, whatever else was typed; the letter must
    // still be the one shown under its number.
    store::register_decl d;
    d.table = decl_->table;
    d.key_columns = decl_->key_columns;
    d.scope = decl_->scope;
    d.owned = marks.columns();
    d.uncompared = marks.columns();
    d.identity = identity_columns();
    d.trim = false;
    d.log_module = decl_->log_module;
    d.log_save = decl_->log_save;
    d.log_update_word = amal;
    d.numbering_scopes = decl_->numbering_scopes;
    d.hooks.check = [&marks](store::register_store&, const store::declared_row*, store::declared_row& row,
                             const store::answers&) -> std::optional<store::save_outcome> {
        row = marks;
        return std::nullopt;
    };
    store::declared_record record;
    store::declared_record as_loaded;
    as_loaded.row = loaded.stored;
    as_loaded.row.set(QStringLiteral("daftar_num"), loaded.number);
    return store::register_store(d, who_).save(record, &as_loaded);
}

store::save_outcome letter_store::set_void(const loaded_letter& loaded, bool void_mark)
{
    if (!may_update())
        return store::save_outcome::refused(letter_texts::no_right);
    if (loaded.empty())
        return store::save_outcome::refused({});
    return mark(loaded, {{QStringLiteral("batel"), void_mark ? 1 : 0}},
                void_mark ? QStringLiteral("باطل نمودن") : QStringLiteral("عدم باطل"));
}

store::save_outcome letter_store::set_archive(const loaded_letter& loaded, bool archived, const QString& date,
                                              const QString& place)
{
    if (!may_update())
        return store::save_outcome::refused(letter_texts::no_right);
    if (loaded.empty())
        return store::save_outcome::refused({});
    if (archived && (is_blank_date(date) || place.trimmed().isEmpty()))
        return store::save_outcome::refused(letter_texts::archive_needs_place);
    store::save_outcome out = mark(loaded,
                                   {{QStringLiteral("baygan"), archived ? 1 : 0},
                                    {QStringLiteral("baygan_date"), stored_date(date)},
                                    {QStringLiteral("baygan_place"), place.trimmed()}},
                                   archived ? QStringLiteral("بايگاني نمودن") : QStringLiteral("عدم بايگاني"));
    if (out.ok() && kind_ == letter_kind::outgoing)
        out.message = archived ? letter_texts::archived_notice : letter_texts::unarchived_notice;
    return out;
}

} // namespace kavon::secretariat::letters
