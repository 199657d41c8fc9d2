/*
 * Stores the daily notes and the personal phone book of the logged-in user, both keyed by company
 * and the user's trimmed name. A note is replaced by deleting and inserting its row, and a flagged
 * note of today can lead to one reminder item in the user's inbox. The phone book is written back
 * as a whole from the grid, after blank entries are dropped and, where the stored book would be
 * emptied, after a question. Writes go through the shared store helpers, which are handed the work
 * or the check to run on their connection.
 */
#include "secretariat/cartable/notebook/notebook_rules.h"

#include "database/connection.h"
#include "database/dialect.h"
#include "database/next_number.h"
#include "database/store/logged_write.h"
#include "database/store/replace_rows.h"
#include "database/system_log.h"
#include "services/data/persian_date.h"

namespace kavon::secretariat {

notebook_store::notebook_store(const store::login& who) : who_(who) {}

QString notebook_store::owner() const { return who_.actor.name.trimmed(); }

std::optional<daily_note> notebook_store::note(const QString& date) const
{
    const auto rows = who_.db().rows(
        QStringLiteral("SELECT attach, alarm FROM Kavon_auto_daily WHERE date = ? AND company = ? AND carbar = ?"),
        {date, who_.company, owner()});
    // No row means no note for the day, which differs from a stored note with an empty text.
    if (rows.empty())
        return std::nullopt;
    return daily_note{rows.front().at(0).toString(), rows.front().at(1).toLongLong() == 1};
}

void notebook_store::save(const QString& date, const daily_note& note)
{
    store::logged_write(
        who_, QStringLiteral("Kavon_auto_daily"),
        [&](connection& conn) {
            // Deleting first makes a new note and a changed one the same case and leaves one row
            // for the day. An empty text is stored too, so a day can carry an alarm without words.
            conn.exec(QStringLiteral("DELETE FROM Kavon_auto_daily WHERE date = ? AND company = ? AND carbar = ?"),
                      {date, who_.company, owner()});
            conn.exec(QStringLiteral("INSERT INTO Kavon_auto_daily (company, date, alarm, attach, carbar) "
                                     "VALUES (?, ?, ?, ?, ?)"),
                      {who_.company, date, note.alarm ? 1 : 0, note.text.trimmed(), owner()});
        },
        store::write_log{companies::log_words::update, notebook_texts::note_log + date, std::nullopt});
}

bool notebook_store::write_todays_reminder()
{
    return store::logged_write<bool>(who_, QString(), [&](connection& conn) {
        // The cartable's numbering lock first: a second opening waits here
        // and then finds the first one's reminder.
        const qint64 serial =
            next_issued_number(conn, QStringLiteral("Kavon_inbox"), QStringLiteral("serial"), {{QStringLiteral("company"), who_.company}});
        const QString stamp = companies::server_stamp(conn);
        // The first ten characters of the server's stamp are the date. It is compared as text with
        // the dates of the notes, so both must be written in the same form.
        const QString today = stamp.left(10);
        const bool alarmed = conn.scalar(QStringLiteral("SELECT 1 FROM Kavon_auto_daily WHERE date = ? AND alarm = 1 "
                                                        "AND company = ? AND carbar = ?"),
                                         {today, who_.company, owner()})
                                 .isValid();
        if (!alarmed)
            return false;
        // A reminder is recognised by company, receiver, day and its code in the no column. Other
        // items of the same day do not count, and tomorrow a new one can be made.
        const bool reminded = conn.scalar(QStringLiteral("SELECT 1 FROM Kavon_inbox WHERE company = ? AND girandeh = ? "
                                                         "AND date = ? AND no = ?"),
                                          {who_.company, owner(), today, notebook_texts::reminder_code})
                                  .isValid();
        if (reminded)
            return false;
        // The user is both receiver (girandeh) and sender (faras) of the item. The values are
        // bound by position, so a change to the column list must keep the placeholders and the
        // list below in step.
        conn.exec(QStringLiteral("INSERT INTO Kavon_inbox (serial, sanad, radif, date, return_date, girandeh, company, no, "
                                 "pasokh, pasokh2, mozoh, faras, olaviat, aghdam, zaman_arja, zaman_pasokh, status, "
                                 "person_pasokh) VALUES (?, 0, 0, ?, ?, ?, ?, ?, '', '', ?, ?, '', ?, ?, '', '', '')"),
                  {serial, today, empty_date_text, owner(), who_.company, notebook_texts::reminder_code,
                   notebook_texts::reminder_subject, owner(), notebook_texts::reminder_action, stamp.trimmed()});
        return true;
    });
}

phone_book_store::phone_book_store(const store::login& who) : who_(who) {}

QString phone_book_store::owner() const { return who_.actor.name.trimmed(); }

std::vector<phone_entry> phone_book_store::entries() const
{
    // The dialect supplies the ordering expression for Persian text, as this differs between
    // databases.
    const dialect& sql = who_.db().sql();
    std::vector<phone_entry> out;
    for (const auto& r : who_.db().rows(
             QStringLiteral("SELECT name, family, tel, mobile, fax, attach FROM Kavon_auto_tel WHERE company = ? AND carbar = ? "
                            "ORDER BY %1, %2")
                 .arg(sql.persian_order(QStringLiteral("name")), sql.persian_order(QStringLiteral("family"))),
             {who_.company, owner()}))
        out.push_back({r.at(0).toString(), r.at(1).toString(), r.at(2).toString(), r.at(3).toString(), r.at(4).toString(),
                       r.at(5).toString()});
    return out;
}

store::save_outcome phone_book_store::save(const std::vector<phone_entry>& grid, const store::answers& agreed)
{
    std::vector<phone_entry> kept;
    for (const phone_entry& e : grid) {
        const phone_entry t{e.name.trimmed(), e.family.trimmed(), e.tel.trimmed(), e.mobile.trimmed(), e.fax.trimmed(),
                            e.attach.trimmed()};
        // One of the two names is enough: a family name alone is kept, while a telephone number
        // with neither name is dropped.
        if (!t.name.isEmpty() || !t.family.isEmpty())
            kept.push_back(t);
    }
    store::row_set set;
    set.table = QStringLiteral("Kavon_auto_tel");
    set.scope = {{QStringLiteral("carbar"), owner()}};
    set.columns = {QStringLiteral("name"), QStringLiteral("family"), QStringLiteral("tel"), QStringLiteral("mobile"),
                   QStringLiteral("fax"),  QStringLiteral("attach")};
    set.lock = QStringLiteral("Kavon_auto_tel");
    set.check = [&](connection& conn) -> std::optional<store::save_outcome> {
        // The question is put only when nothing is kept, the user has not yet agreed and the book
        // still has rows. Emptying a book that is already empty passes without it. After agreement
        // the caller saves again with the answer included.
        if (kept.empty() && !agreed.contains(notebook_texts::phone_book_emptied_answer)
            && conn.scalar(QStringLiteral("SELECT 1 FROM Kavon_auto_tel WHERE company = ? AND carbar = ?"),
                           {who_.company, owner()})
                   .isValid())
            return store::save_outcome::confirm(notebook_texts::phone_book_emptied,
                                                notebook_texts::phone_book_emptied_answer);
        return std::nullopt;
    };
    std::vector<QVariantList> rows;
    rows.reserve(kept.size());
    // The values must follow the order of set.columns, since a row carries no names.
    for (const phone_entry& e : kept)
        rows.push_back({e.name, e.family, e.tel, e.mobile, e.fax, e.attach});
    const store::save_outcome out = store::replace_rows(who_, set, rows);
    // A successful outcome is reduced to a plain done; a refusal or the question goes back to the
    // caller as it is.
    return out.ok() ? store::save_outcome::done() : out;
}

} // namespace kavon::secretariat
