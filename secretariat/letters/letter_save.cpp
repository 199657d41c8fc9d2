// Checks before a letter is saved, its numbering, the save itself, the
// delete and the void and archive marks.
#include "secretariat/letters/letter_store.h"

#include "database/connection.h"
#include "secretariat/kinds/document_kinds.h"
#include "secretariat/numbering/document_numbering.h"
#include "secretariat/log/action_log.h"
#include "services/login_state.h"

namespace kavon::secretariat::letters {

namespace {

const QString cr = QStringLiteral("\r");

bool is_blank_date(const QString& text)
{
    QString t = text;
    t.remove(u'/');
    return t.trimmed().isEmpty();
}

QString stored_date(const QString& text)
{
    return is_blank_date(text) ? blank_date : text;
}

// A typed number as the register reads it: blanks trimmed, 0 when it is
// no number.
qint64 number_value(const QString& text)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

letter_save refusal(const QString& message, const QString& focus = {}, int line = -1)
{
    letter_save out;
    out.outcome = store::save_outcome::refused(message);
    out.focus = focus;
    out.line = line;
    return out;
}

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
store::declared_row written_row(const letter& shown, letter_kind kind, qint64 number, const QString& user)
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
    flag(QStringLiteral("batel"));
    flag(QStringLiteral("baygan"));
    row.set(QStringLiteral("view_sanad"), 0);
    row.set(QStringLiteral("person_ok"), QString());
    row.set(QStringLiteral("person_save"), user.trimmed());
    return row;
}

bool same_text(const QVariant& a, const QVariant& b)
{
    return a.toString().trimmed() == b.toString().trimmed();
}

} // namespace

void letter_store::lock_register() const
{
    // Every kind of the scope, in rising order, or the own kind alone; the
    // own kind's lock is the one a delete of the kind takes.
    document_numbering numbering(conn_);
    std::vector<int> scope = numbering_scope(settings_.check_no_daftar, kind_);
    if (scope.empty())
        scope = {codes().code};
    for (int k : scope)
        numbering.lock_scope(document_kinds::registry().kind(codes_of(letter_kind(k)).kind_name), state_.current_company);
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
    return document_numbering(conn_).next_shared_number(kinds, state_.current_company, first);
}

qint64 letter_store::proposed_number() const
{
    transaction tx(conn_);
    const qint64 n = next_free_number();
    tx.commit();
    return n;
}

bool letter_store::has_stored_lines(qint64 number, const QString& table, bool answered_only) const
{
    for (const QString& t : codes().line_tables) {
        if (!table.isEmpty() && t.compare(table, Qt::CaseInsensitive) != 0)
            continue;
        QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE company = ? AND daftar_num = ?").arg(t);
        if (answered_only)
            sql += QStringLiteral(" AND pasokh <> ''");
        if (conn_.scalar(sql + QStringLiteral(" LIMIT 1"), {state_.current_company, number}).isValid())
            return true;
    }
    return false;
}

void letter_store::write_log(const QString& amal, qint64 number) const
{
    write_action_log(conn_, state_.current_company, state_.current_user_serial, state_.current_user_name, amal,
                     codes().audit_text + QString::number(number));
}

std::optional<letter_save> letter_store::front_checks(letter& shown, const save_request& request, bool adding) const
{
    const bool out = kind_ == letter_kind::outgoing;
    const bool in = kind_ == letter_kind::incoming;
    const bool internal = kind_ == letter_kind::internal;
    const short company = state_.current_company;
    const int k = codes().code;
    const qint64 shown_number = adding ? 0 : request.loaded.number;
    const bool typed_field = number_typed(settings_, kind_);
    // A read-only register-number field holds no number of the user's.
    const QString typed = typed_field || !adding ? shown.text(QStringLiteral("daftar_num")).trimmed() : QString();
    const qint64 typed_number = typed_field ? number_value(typed) : shown_number;
    const bool number_changed = !adding && typed_number != shown_number;
    const auto text = [&](const char* c) { return shown.text(QString::fromLatin1(c)); };

    // 1. A stored letter finalised meanwhile.
    if (!adding && final_flag(shown_number) == QStringLiteral("1"))
        return refusal(out ? letter_texts::final_save_out : letter_texts::final_save);
    // 2-4. Dates and the letter number.
    if (is_blank_date(text("daftar_date")))
        return refusal(out  ? letter_texts::no_daftar_date_out
                       : in ? letter_texts::no_daftar_date_in
                            : letter_texts::no_daftar_date_int,
                       QStringLiteral("mdaftar_date"));
    if (is_blank_date(text("nameh_date")))
        return refusal(out ? letter_texts::no_nameh_date_out : letter_texts::no_nameh_date, QStringLiteral("mnameh_date"));
    if (out ? (!settings_.check_radif_nameh && text("nameh_num").isEmpty()) : text("nameh_num").trimmed().isEmpty())
        return refusal(out ? letter_texts::no_nameh_num_out : letter_texts::no_nameh_num, QStringLiteral("mnameh_num"));
    // 5-6. Both sides of an internal letter.
    if (internal && text("name_faras").trimmed().isEmpty() && text("vahead_faras").trimmed().isEmpty())
        return refusal(letter_texts::no_sender, QStringLiteral("mvahead_faras"));
    if (internal && text("name_gir").trimmed().isEmpty() && text("vahead_gir").trimmed().isEmpty())
        return refusal(letter_texts::no_recipient, QStringLiteral("mvahead_gir"));
    // 7. Subject.
    if (text("mozoh").trimmed().isEmpty())
        return refusal(out ? letter_texts::no_subject_out : letter_texts::no_subject, QStringLiteral("mmozoh"));
    // 8. Contract.
    const QString contract = text("gharar").trimmed();
    if (!contract.isEmpty()
        && !conn_.scalar(QStringLiteral("SELECT 1 FROM gharar_sanad WHERE company = ? AND number = ? LIMIT 1"),
                         {company, contract})
                .isValid())
        return refusal(letter_texts::no_contract, QStringLiteral("mgharar"));
    // 9. Archive data.
    if (number_value(text("baygan")) != 0 && (is_blank_date(text("baygan_date")) || text("baygan_place").trimmed().isEmpty()))
        return refusal(out ? letter_texts::archive_incomplete_out : letter_texts::archive_incomplete,
                       QStringLiteral("mbaygan_place"));
    // 10. A letter number the kind already holds (a question).
    if (!in && (adding || text("nameh_num") != request.loaded.nameh_num) && !request.letter_number_reuse_confirmed) {
        const QVariant holder = conn_.scalar(
            QStringLiteral("SELECT daftar_num FROM kavon_sanad WHERE company = ? AND no_sanad = ? AND nameh_num = ?"
                           " ORDER BY daftar_num LIMIT 1"),
            {company, k, text("nameh_num").trimmed()});
        if (holder.isValid()) {
            letter_save ask = refusal(letter_texts::nameh_num_used_head + holder.toString()
                                          + letter_texts::nameh_num_used_tail,
                                      QStringLiteral("mnameh_num"));
            ask.ask = letter_question::letter_number_used;
            return ask;
        }
    }
    // 11. A stored letter's number emptied.
    if (number_changed && typed_number == 0)
        return refusal(letter_texts::no_daftar_num, QStringLiteral("mdaftar_num"));
    // 12. A typed number: not between finalised letters, not taken.
    if (!typed.isEmpty() && typed_field && (adding || number_changed)) {
        const auto above = conn_.rows(
            QStringLiteral("SELECT final FROM kavon_sanad WHERE company = ? AND no_sanad = ? AND daftar_num > ?"
                           " ORDER BY daftar_num LIMIT 1"),
            {company, k, typed_number});
        if (!above.empty() && above.front().at(0).toInt() == 1)
            return refusal(letter_texts::between_final, QStringLiteral("mdaftar_num"));
        const auto holder = conn_.rows(
            QStringLiteral("SELECT nameh_num FROM kavon_sanad WHERE company = ? AND no_sanad = ? AND daftar_num = ?"),
            {company, k, typed_number});
        if (!holder.empty())
            return refusal(letter_texts::daftar_num_taken_head + holder.front().at(0).toString().trimmed()
                               + letter_texts::daftar_num_taken_tail,
                           QStringLiteral("mdaftar_num"));
    }
    // 13. A letter with lines keeps its number: referral and copy lines
    // alike, those on screen and those stored.
    if (number_changed
        && (request.referral_lines > 0 || !request.copy_lines.empty() || has_stored_lines(shown_number)))
        return refusal(letter_texts::referred_renumber);
    // 14. The copy lines of an internal letter.
    if (internal) {
        for (size_t i = 0; i < request.copy_lines.size(); ++i)
            if (!request.copy_lines[i].answer.trimmed().isEmpty())
                return refusal(letter_texts::copy_answered, {}, int(i));
        for (size_t i = 0; i < request.copy_lines.size(); ++i) {
            const grid_line& l = request.copy_lines[i];
            const QString at = letter_texts::line_error + QString::number(i + 1) + cr;
            if (l.status.trimmed() == letter_texts::sent_status) {
                if (l.recipient.trimmed() != l.recipient_old.trimmed())
                    return refusal(at + letter_texts::copy_recipient_changed, {}, int(i));
                if (l.action.trimmed() != l.action_old.trimmed())
                    return refusal(at + letter_texts::copy_action_changed, {}, int(i));
                if (l.priority.trimmed() != l.priority_old.trimmed())
                    return refusal(at + letter_texts::copy_priority_changed, {}, int(i));
            } else {
                if (l.recipient.trimmed().isEmpty())
                    return refusal(at + letter_texts::copy_no_recipient, {}, int(i));
                if (l.action.trimmed().isEmpty())
                    return refusal(at + letter_texts::copy_no_action, {}, int(i));
            }
        }
    }
    // The register mode.
    if (numbering_scope(settings_.check_no_daftar, kind_).empty())
        return refusal(letter_texts::no_mode);
    // The date order.
    if (settings_.control_date) {
        const QString date = text("daftar_date");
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
        } else {
            const auto before = date_of(QStringLiteral("daftar_num = ?"), {typed_number - 1});
            if (before && *before > date)
                return refusal(letter_texts::earlier_date_before, QStringLiteral("mdaftar_date"));
            const auto after = date_of(QStringLiteral("daftar_num = ?"), {typed_number + 1});
            if (after && *after < date)
                return refusal(letter_texts::later_date_after, QStringLiteral("mdaftar_date"));
        }
    }
    return std::nullopt;
}

letter_save letter_store::check(letter& shown, const save_request& request) const
{
    if (auto refused = front_checks(shown, request, request.adding))
        return *refused;
    letter_save out;
    out.outcome = store::save_outcome::done();
    return out;
}

letter_save letter_store::save(letter& shown, const save_request& request)
{
    if (!may_update())
        return refusal(letter_texts::no_right);
    const short company = state_.current_company;
    const int k = codes().code;
    bool adding = request.adding;
    const qint64 shown_number = request.loaded.number;
    if (!adding && shown_number == 0)
        adding = true;

    transaction tx(conn_);
    lock_register();
    if (!adding) {
        // The letter on screen must still be the stored one under its number.
        const auto stored = find(shown_number);
        bool same = stored.has_value();
        for (const QString& c : identity_columns())
            same = same && same_text(stored->fields.value(c), request.loaded.stored.value(c));
        if (!same) {
            if (!request.save_vanished_as_new_confirmed) {
                letter_save out;
                out.outcome = store::save_outcome::vanished();
                out.outcome.message = kind_ == letter_kind::outgoing ? letter_texts::vanished_question_out
                                                                      : letter_texts::vanished_question;
                out.ask = letter_question::vanished_save_as_new;
                tx.commit();
                return out;
            }
            adding = true;
            if (!number_typed(settings_, kind_))
                shown.set(QStringLiteral("daftar_num"), QString());
        } else {
            const store::declared_row now = written_row(*stored, kind_, shown_number, {});
            const store::declared_row then = written_row(letter{request.loaded.stored}, kind_, shown_number, {});
            for (const QString& c : now.columns()) {
                static const QStringList marks{QStringLiteral("batel"), QStringLiteral("baygan"),
                                               QStringLiteral("baygan_date"), QStringLiteral("baygan_place"),
                                               QStringLiteral("view_sanad"), QStringLiteral("person_ok")};
                if (marks.contains(c) || same_text(now.value(c), then.value(c)))
                    continue;
                letter_save out;
                out.outcome = store::save_outcome::changed();
                out.outcome.message = letter_texts::changed_meanwhile;
                tx.commit();
                return out;
            }
            if (!same_text(stored->fields.value(QStringLiteral("person_save")),
                           request.loaded.stored.value(QStringLiteral("person_save")))) {
                letter_save out;
                out.outcome = store::save_outcome::changed();
                out.outcome.message = letter_texts::changed_meanwhile;
                tx.commit();
                return out;
            }
        }
    }
    if (auto refused = front_checks(shown, request, adding)) {
        tx.commit();
        return *refused;
    }

    // The number: a new letter's from the scope unless one was typed; a
    // stored letter keeps its own unless a new one was typed.
    const bool typed_field = number_typed(settings_, kind_);
    qint64 number = 0;
    if (adding)
        number = typed_field ? number_value(shown.text(QStringLiteral("daftar_num"))) : 0;
    else
        number = typed_field ? number_value(shown.text(QStringLiteral("daftar_num"))) : shown_number;
    if (number == 0)
        number = next_free_number();
    shown.set(QStringLiteral("daftar_num"), QString::number(number));
    if (kind_ == letter_kind::outgoing && settings_.check_radif_nameh)
        shown.set(QStringLiteral("nameh_num"), QString::number(number));

    const store::declared_row row = written_row(shown, kind_, number, state_.current_user_name);
    QStringList names = row.columns();
    QVariantList values = row.values();
    if (adding) {
        names << QStringLiteral("company") << QStringLiteral("no_sanad");
        values << company << k;
        QStringList marks;
        for (int i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        conn_.exec(QStringLiteral("INSERT INTO kavon_sanad (%1) VALUES (%2)")
                       .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                   values);
    } else {
        QStringList sets;
        for (const QString& n : names)
            sets << n + QStringLiteral(" = ?");
        values << company << k << shown_number;
        conn_.exec(QStringLiteral("UPDATE kavon_sanad SET %1 WHERE company = ? AND no_sanad = ? AND daftar_num = ?")
                       .arg(sets.join(QStringLiteral(", "))),
                   values);
        if (number != shown_number) {
            store::move_attachments(conn_, QStringLiteral("pictures"), {company, codes().picture_code, shown_number}, number);
            store::move_attachments(conn_, QStringLiteral("data_public"), {company, k, shown_number}, number);
        }
    }
    write_log(adding ? QStringLiteral("درج") : QStringLiteral("بروزآوري"), number);
    tx.commit();

    letter_save out;
    out.outcome = store::save_outcome::done(number);
    out.added = adding;
    return out;
}

QString letter_store::delete_refusal(const loaded_letter& loaded, int referral_lines, int copy_lines) const
{
    const qint64 n = loaded.number;
    switch (kind_) {
    case letter_kind::incoming:
        if (referral_lines > 0 || has_stored_lines(n, QStringLiteral("kavon_arja")))
            return letter_texts::referred_no_delete;
        break;
    case letter_kind::outgoing:
        if (referral_lines > 0 || copy_lines > 0 || has_stored_lines(n, QStringLiteral("kavon_copy")))
            return letter_texts::copied_no_delete_out;
        break;
    case letter_kind::internal:
        if (referral_lines > 0 || has_stored_lines(n, QStringLiteral("kavon_arja_int")))
            return letter_texts::referred_no_delete;
        if (copy_lines > 0 || has_stored_lines(n, QStringLiteral("kavon_copy_int")))
            return letter_texts::copied_no_delete_int;
        break;
    }
    if (final_flag(n) == QStringLiteral("1"))
        return letter_texts::final_no_delete;
    return {};
}

store::save_outcome letter_store::remove(const loaded_letter& loaded, int referral_lines, int copy_lines)
{
    if (!may_delete())
        return store::save_outcome::refused(letter_texts::no_right);
    if (loaded.empty())
        return store::save_outcome::vanished();
    transaction tx(conn_);
    lock_register();
    const QString why = delete_refusal(loaded, referral_lines, copy_lines);
    if (!why.isEmpty()) {
        tx.commit();
        return store::save_outcome::refused(why);
    }
    std::vector<std::pair<QString, QVariant>> as_loaded;
    for (const QString& c : identity_columns())
        as_loaded.push_back({c, loaded.stored.value(c)});
    const numbering_outcome done =
        document_numbering(conn_).delete_document(document(), state_.current_company, loaded.number, as_loaded);
    if (!done.done) {
        tx.commit();
        if (done.refusal == numbering_texts::changed)
            return store::save_outcome::vanished();
        return store::save_outcome::refused(done.refusal);
    }
    write_log(QStringLiteral("حذف"), loaded.number);
    tx.commit();
    return store::save_outcome::done(loaded.number);
}

namespace {

// The stored letter under the shown number is still the one shown.
bool still_shown(connection& conn, short company, int kind, const loaded_letter& loaded)
{
    const auto rows = conn.rows(
        QStringLiteral("SELECT daftar_date, nameh_num, nameh_date FROM kavon_sanad WHERE company = ? AND no_sanad = ? AND daftar_num = ?"),
        {company, kind, loaded.number});
    if (rows.empty())
        return false;
    for (int i = 0; i < identity_columns().size(); ++i)
        if (!same_text(rows.front().at(i), loaded.stored.value(identity_columns().at(i))))
            return false;
    return true;
}

} // namespace

store::save_outcome letter_store::set_void(const loaded_letter& loaded, bool void_mark)
{
    if (!may_update())
        return store::save_outcome::refused(letter_texts::no_right);
    if (loaded.empty())
        return store::save_outcome::refused({});
    transaction tx(conn_);
    lock_register();
    if (!still_shown(conn_, state_.current_company, codes().code, loaded)) {
        tx.commit();
        return store::save_outcome::vanished();
    }
    conn_.exec(QStringLiteral("UPDATE kavon_sanad SET batel = ? WHERE company = ? AND no_sanad = ? AND daftar_num = ?"),
               {void_mark ? 1 : 0, state_.current_company, codes().code, loaded.number});
    write_log(void_mark ? QStringLiteral("باطل نمودن") : QStringLiteral("عدم باطل"), loaded.number);
    tx.commit();
    return store::save_outcome::done(loaded.number);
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
    transaction tx(conn_);
    lock_register();
    if (!still_shown(conn_, state_.current_company, codes().code, loaded)) {
        tx.commit();
        return store::save_outcome::vanished();
    }
    conn_.exec(QStringLiteral("UPDATE kavon_sanad SET baygan = ?, baygan_date = ?, baygan_place = ?"
                              " WHERE company = ? AND no_sanad = ? AND daftar_num = ?"),
               {archived ? 1 : 0, stored_date(date), place.trimmed(), state_.current_company, codes().code, loaded.number});
    write_log(archived ? QStringLiteral("بايگاني نمودن") : QStringLiteral("عدم بايگاني"), loaded.number);
    tx.commit();
    store::save_outcome out = store::save_outcome::done(loaded.number);
    if (kind_ == letter_kind::outgoing)
        out.message = archived ? letter_texts::archived_notice : letter_texts::unarchived_notice;
    return out;
}

} // namespace kavon::secretariat::letters
