// The sender documents' register declaration and the save: the checks in
// the screens' order, the number under the kind's lock, the row in place,
// the waiting voice and note with it.
#include "secretariat/workflow/sender_store.h"


#include "database/connection.h"
#include "database/empty_date.h"
#include "database/module_log.h"
#include "database/schema.h"
#include "documents/kinds/document_kinds.h"
#include "secretariat/letters/letter_store.h"
#include "documents/numbering/document_numbering.h"
#include "secretariat/settings/automation_settings.h"

namespace kavon::secretariat {

using namespace kavon::documents;

namespace {

// The log text of a save or delete, before the number.
QString log_text(sender_kind kind)
{
    switch (kind) {
    case sender_kind::request: return QStringLiteral(" مديريت گردش كار به شماره سند ");
    case sender_kind::notice: return QStringLiteral(" مديريت اطلاع رساني به شماره سند ");
    case sender_kind::fax: return QStringLiteral(" مديريت فكس به شماره سند ");
    case sender_kind::email: return QStringLiteral(" مديريت ايميل به شماره سند ");
    case sender_kind::archive: return QStringLiteral(" بايگاني و آرشيو به شماره سند ");
    case sender_kind::drafted: break;
    }
    return QStringLiteral(" مديريت تحرير نامه به شماره سند ");
}

// A text column the screen types into, with the caption its box carries.
struct typed_column {
    const char* column;
    QString caption;
};

const std::vector<typed_column>& typed_columns(sender_kind kind)
{
    static const std::vector<typed_column> request{{"mozoh", QStringLiteral("موضوع")},
                                                   {"attach", QStringLiteral("متن درخواست")},
                                                   {"pasokh", QStringLiteral("پاسخ")}};
    static const std::vector<typed_column> notice{{"mozoh", QStringLiteral("موضوع")},
                                                  {"attach", QStringLiteral("متن پيام")}};
    static const std::vector<typed_column> drafted{
        {"mozoh", QStringLiteral("موضوع")},          {"tabag", QStringLiteral("طبقه بندي")},
        {"nameh_num", QStringLiteral("شماره نامه")}, {"name_gir", QStringLiteral("گيرنده")},
        {"baygan_place", QStringLiteral("محل بايگاني")}, {"attach", QStringLiteral("ملاحظات")}};
    static const std::vector<typed_column> registers{{"mozoh", QStringLiteral("موضوع")},
                                                     {"attach", QStringLiteral("ملاحظات")}};
    static const std::vector<typed_column> archive{
        {"mozoh", QStringLiteral("موضوع")},          {"name_gir", QStringLiteral("عنوان")},
        {"tabag", QStringLiteral("طبقه بندي")},      {"olaviat", QStringLiteral("گروه بندي")},
        {"baygan_place", QStringLiteral("محل بايگاني")}, {"attach", QStringLiteral("ملاحظات")}};
    switch (kind) {
    case sender_kind::archive: return archive;
    case sender_kind::request: return request;
    case sender_kind::notice: return notice;
    case sender_kind::fax:
    case sender_kind::email: return registers;
    case sender_kind::drafted: break;
    }
    return drafted;
}

// The voice and note stores of a document's own recording and drawing.
void replace_own_media(connection& conn, const QString& table, short company, int code, qint64 number,
                       const QByteArray& bytes, const QString& extension)
{
    conn.exec(QStringLiteral("DELETE FROM %1 WHERE company = ? AND no_sanad = ? AND sanad = ? AND no = 1 AND radif = 0")
                  .arg(table),
              {company, code, number});
    conn.exec(QStringLiteral("INSERT INTO %1 (company, no_sanad, sanad, no, radif, data, path, attach, extension) "
                             "VALUES (?, ?, ?, 1, 0, ?, '', '', ?)")
                  .arg(table),
              {company, code, number, bytes, extension});
}

} // namespace

std::shared_ptr<const store::register_decl> sender_store::declare()
{
    auto d = std::make_shared<store::register_decl>();
    const sender_traits& sp = traits();
    d->table = sp.table;
    d->key_columns = {sp.number_column};
    if (kind_ == sender_kind::archive) {
        // The same rows are kept by the secretariat edition: its columns
        // (letter numbers, sender, `final_final` ...) keep their values.
        d->scope = {{QStringLiteral("no_sanad"), 4}};
        d->owned = {QStringLiteral("daftar_num"), QStringLiteral("daftar_date"), QStringLiteral("mozoh"),
                    QStringLiteral("name_gir"),   QStringLiteral("tabag"),       QStringLiteral("olaviat"),
                    QStringLiteral("baygan_date"), QStringLiteral("baygan_place"), QStringLiteral("attach"),
                    QStringLiteral("batel")};
        d->identity = {QStringLiteral("daftar_date")};
        d->uncompared = {QStringLiteral("batel")};
    } else if (kind_ == sender_kind::drafted) {
        d->scope = {{QStringLiteral("no_sanad"), 5}};
        d->owned = {QStringLiteral("daftar_num"), QStringLiteral("daftar_date"), QStringLiteral("mozoh"),
                    QStringLiteral("tabag"),      QStringLiteral("baygan_date"), QStringLiteral("baygan_place"),
                    QStringLiteral("attach"),     QStringLiteral("nameh_num"),   QStringLiteral("name_gir"),
                    QStringLiteral("batel")};
        // Another station may edit a shared letter: a changed letter is
        // told apart from another letter moved onto the number by its date.
        d->identity = {QStringLiteral("daftar_date")};
        d->uncompared = {QStringLiteral("batel")};
    } else if (is_register_kind(kind_)) {
        // `projeh` and `Gharar` belong to other modules; the finalising
        // gives `final` and `person_ok`, which every save clears (a final
        // document is refused before).
        d->owned = {sp.number_column,           QStringLiteral("date"),        QStringLiteral("mozoh"),
                    QStringLiteral("attach"),   QStringLiteral("person_save"), QStringLiteral("person_ok"),
                    QStringLiteral("final"),    QStringLiteral("batel")};
        d->identity = {QStringLiteral("date")};
        d->uncompared = {QStringLiteral("batel"), QStringLiteral("person_save"), QStringLiteral("person_ok"),
                         QStringLiteral("final")};
    } else {
        d->owned = {sp.number_column,         QStringLiteral("date"),        QStringLiteral("mozoh"),
                    QStringLiteral("attach"), QStringLiteral("pasokh"),      QStringLiteral("person_save"),
                    QStringLiteral("batel")};
        d->identity = {QStringLiteral("faras"), QStringLiteral("date")};
        d->uncompared = {QStringLiteral("batel"), QStringLiteral("person_save")};
    }
    // Dates keep their mask; the written row trims the texts itself.
    d->trim = false;
    d->log_module = companies::module_log::automation;
    d->log_save = log_text(kind_);
    d->log_remove = log_text(kind_);

    // Every write of the register holds the kind's numbering scope first.
    d->numbering_scopes = {scope_lock_of(document())};
    // The numbering deletes the document with every row hanging on it and
    // moves the later documents of the kind down by one.
    d->hooks.erase = [this](store::register_store& rs, const store::declared_row& stored) {
        return erase_document(rs, document(), stored);
    };
    return d;
}

std::optional<store::save_outcome> sender_store::too_long(const sender_document& shown) const
{
    const table_def& table = schema::year().table(traits().table);
    for (const typed_column& c : typed_columns(kind_)) {
        const QString column = QString::fromLatin1(c.column);
        const int width = table.column(column)->type.width;
        if (width > 0 && shown.text(column).trimmed().size() > width)
            return store::save_outcome::refused(c.caption + sender_texts::too_long_head + QString::number(width)
                                                    + sender_texts::too_long_tail,
                                                QStringLiteral("m") + column);
    }
    return std::nullopt;
}

std::optional<store::save_outcome> sender_store::checks(const store::declared_row* stored, const sender_document& shown,
                                                         bool adding) const
{
    const bool drafted = kind_ == sender_kind::drafted;
    const bool archive = kind_ == sender_kind::archive;
    const QString date_column = traits().date_column;
    const QString date_box = uses_letter_table(kind_) ? sender_boxes::drafted_date : sender_boxes::date;
    // 1. A stored document finalised, also meanwhile.
    if (stored && stored->text(QStringLiteral("final")).trimmed().toInt() == 1)
        return store::save_outcome::refused(sender_texts::final_save);
    // 2-4. The boxes as typed: blanks pass and are stored empty.
    if (is_blank_date(shown.text(date_column)))
        return store::save_outcome::refused(sender_texts::no_date, date_box);
    if (shown.text(QStringLiteral("mozoh")).isEmpty())
        return store::save_outcome::refused(sender_texts::no_subject, sender_boxes::subject);
    const bool registers = is_register_kind(kind_);
    if (!drafted && !archive && !registers && shown.text(QStringLiteral("attach")).isEmpty())
        return store::save_outcome::refused(
            kind_ == sender_kind::request ? sender_texts::no_request_text : sender_texts::no_notice_text,
            sender_boxes::text);
    if (drafted)
        return std::nullopt;
    const qint64 number = stored ? stored->value(traits().number_column).toLongLong() : 0;
    // 5. An answered (or, on a notice, seen) line closes the document; a
    // fax or e-mail is closed once a line of it has been referred. Lines
    // only typed into the grid are not referred yet: they stay on screen,
    // to be referred once the document and its files are stored.
    if (registers) {
        if (stored && has_line(number))
            return store::save_outcome::refused(sender_texts::referred_save);
    } else if (stored && has_answered_line(number)) {
        return store::save_outcome::refused(sender_texts::answered_save);
    }
    // 6. The date order over the whole company, when the settings ask it.
    if (!automation_settings_store(who_.db(), who_.company).load().control_date)
        return std::nullopt;
    const QString date = shown.text(date_column);
    const QString number_column = traits().number_column;
    // The date of the document numbered `at` (the last one when none).
    const auto date_of = [&](std::optional<qint64> at) -> std::optional<QString> {
        store::declared_query q(who_.db(), traits().table);
        q.select({date_column}).equal(QStringLiteral("company"), who_.company);
        for (const auto& [column, value] : decl_->scope)
            q.equal(column, value);
        if (at)
            q.equal(number_column, *at);
        else
            q.last(number_column);
        const routines::record_set rows = q.limit(1).rows();
        if (rows.empty())
            return std::nullopt;
        return rows.rows().front().at(0).toString();
    };
    if (adding) {
        if (const auto last = date_of(std::nullopt); last && *last > date)
            return store::save_outcome::refused(archive ? sender_texts::archive_before_last : sender_texts::before_last,
                                                date_box);
        return std::nullopt;
    }
    if (const auto before = date_of(number - 1); before && *before > date)
        return store::save_outcome::refused(archive ? sender_texts::archive_earlier_date : sender_texts::earlier_date,
                                            date_box);
    if (const auto after = date_of(number + 1); after && *after < date)
        return store::save_outcome::refused(archive ? sender_texts::archive_later_date : sender_texts::later_date,
                                            date_box);
    return std::nullopt;
}

store::declared_row sender_store::written_row(const sender_document& shown, bool adding) const
{
    store::declared_row row;
    const auto trimmed = [&](const char* c) { row.set(QString::fromLatin1(c), shown.text(QString::fromLatin1(c)).trimmed()); };
    const auto dated = [&](const char* c) {
        const QString v = shown.text(QString::fromLatin1(c));
        row.set(QString::fromLatin1(c), is_blank_date(v) ? empty_date_text : v);
    };
    const QString user = who_.actor.name.trimmed();
    if (kind_ == sender_kind::archive) {
        dated("daftar_date");
        for (const char* c : {"mozoh", "name_gir", "tabag", "olaviat", "baygan_place", "attach"})
            trimmed(c);
        dated("baygan_date");
    } else if (kind_ == sender_kind::drafted) {
        dated("daftar_date");
        for (const char* c : {"mozoh", "tabag", "baygan_place", "attach", "nameh_num", "name_gir"})
            trimmed(c);
        dated("baygan_date");
    } else if (is_register_kind(kind_)) {
        dated("date");
        trimmed("mozoh");
        trimmed("attach");
        row.set(QStringLiteral("person_save"), user);
        row.set(QStringLiteral("person_ok"), QString());
        row.set(QStringLiteral("final"), 0);
    } else {
        dated("date");
        trimmed("mozoh");
        trimmed("attach");
        if (kind_ == sender_kind::request)
            trimmed("pasokh");
        else
            row.set(QStringLiteral("pasokh"), QString());
        row.set(QStringLiteral("person_save"), user);
    }
    row.set(QStringLiteral("batel"), shown.voided ? 1 : 0);
    if (adding) {
        // Only a new document takes its sender and its first marks; a stored
        // one keeps what the finalising, the projects and the approvals gave.
        row.set(QStringLiteral("final"), 0);
        if (kind_ == sender_kind::drafted) {
            row.set(QStringLiteral("final_final"), 0);
            row.set(QStringLiteral("olaviat"), QString());
        } else if (kind_ == sender_kind::archive) {
            row.set(QStringLiteral("final_final"), 0);
        } else if (!is_register_kind(kind_)) {
            row.set(QStringLiteral("faras"), user);
        }
    }
    return row;
}

void sender_store::write_media(qint64 number, const waiting_media& media) const
{
    const int code = document().code_in(QStringLiteral("Data_wav")).toInt();
    if (!media.voice.isEmpty())
        replace_own_media(who_.db(), QStringLiteral("Data_wav"), who_.company, code, number, media.voice,
                          QStringLiteral(".wav"));
    if (!media.note.isEmpty())
        replace_own_media(who_.db(), QStringLiteral("Data_sign"), who_.company, code, number, media.note,
                          QStringLiteral(".bmp"));
}

store::save_outcome sender_store::save(const sender_document& shown, const sender_document* loaded,
                                       const waiting_media& media, const store::answers& agreed)
{
    if (!who_.allowed(letters::letter_rights::update))
        return store::save_outcome::refused(sender_texts::no_right);
    // Texts that would not fit are refused before anything else.
    if (auto stop = too_long(shown))
        return *stop;
    bool adding = !loaded || loaded->number <= 0;
    // Inside the lock, the checks against the stored document, then its
    // number and the row to write; the media once the row is written.
    store::write_hooks call;
    call.check = [&](store::register_store& rs, const store::declared_row* stored,
                     store::declared_row& row) -> std::optional<store::save_outcome> {
        if (auto stop = checks(stored, shown, adding))
            return stop;
        const qint64 number = adding ? document_numbering(rs.conn()).next_number(document(), who_.company)
                                     : stored->value(traits().number_column).toLongLong();
        const store::declared_row written = written_row(shown, adding);
        for (int i = 0; i < written.size(); ++i)
            row.set(written.columns().at(i), written.values().at(i));
        row.set(traits().number_column, number);
        return std::nullopt;
    };
    call.after = [&](store::register_store&, const store::declared_row& row, bool removed) {
        if (!removed && !media.empty())
            write_media(row.value(traits().number_column).toLongLong(), media);
    };
    store::register_store rows(*decl_, who_);
    if (adding)
        return rows.save({}, nullptr, agreed, call);
    const store::declared_record as_loaded = loaded_record(*loaded);
    store::save_outcome out = rows.save({}, &as_loaded, agreed, call);
    if (out.what == store::save_outcome::kind::vanished) {
        // Deleted (or moved down) by another station meanwhile: saved as a
        // new document once the user agrees.
        if (!agreed.contains(sender_answers::save_as_new))
            return store::save_outcome::confirm(sender_texts::vanished_question, sender_answers::save_as_new);
        adding = true;
        return rows.save({}, nullptr, agreed, call);
    }
    if (out.what == store::save_outcome::kind::changed)
        out.message = sender_texts::changed_meanwhile;
    return out;
}

} // namespace kavon::secretariat
