#include "parties/person_store.h"

#include "database/connection.h"
#include "database/dialect.h"
#include "database/routines/tables_status.h"
#include "database/store/attachment_store.h"
#include "database/store/usage_registry.h"
#include "database/system_log.h"
#include "parties/party_settings.h"
#include "services/data/decimal.h"
#include "services/data/document_history.h"
#include "services/data/text_helpers.h"
#include "services/login_state.h"
#include "services/ui/key_filters.h"

namespace kavon::parties {

namespace {

using store::declared_query;
using store::declared_row;
using store::save_outcome;

const QString serial = QStringLiteral("serial");
const QString twenty_blanks = QString(20, u' ');
const QString empty_date = QStringLiteral("    /  /  ");

// Columns the card reads (every column but the unused pictures).
const QStringList read_columns{
    QStringLiteral("serial"),    QStringLiteral("date"),      QStringLiteral("name"),      QStringLiteral("family"),
    QStringLiteral("laghab"),    QStringLiteral("sex"),       QStringLiteral("address"),   QStringLiteral("attach"),
    QStringLiteral("city"),      QStringLiteral("ostan"),     QStringLiteral("mantageh"),  QStringLiteral("nahiyeh"),
    QStringLiteral("tabag"),     QStringLiteral("artabat"),   QStringLiteral("shoghol"),   QStringLiteral("faliat"),
    QStringLiteral("bakhsh"),    QStringLiteral("economy"),   QStringLiteral("post_code"), QStringLiteral("e_mail"),
    QStringLiteral("internet"),  QStringLiteral("shenaseh"),  QStringLiteral("person"),    QStringLiteral("sabat"),
    QStringLiteral("mobile"),    QStringLiteral("FAX1"),      QStringLiteral("FAX2"),      QStringLiteral("FAX3"),
    QStringLiteral("kharej"),    QStringLiteral("dollat"),    QStringLiteral("active"),    QStringLiteral("no_person"),
    QStringLiteral("hasab"),     QStringLiteral("person_sale"), QStringLiteral("matrix"),  QStringLiteral("tob"),
    QStringLiteral("nagsh"),     QStringLiteral("atabar"),    QStringLiteral("atabar2"),   QStringLiteral("atabar3"),
    QStringLiteral("atabar4"),   QStringLiteral("atabar5"),   QStringLiteral("atabar_date"), QStringLiteral("char_name"),
};

// Texts both kinds write trimmed from their boxes.
const QStringList shared_texts{
    QStringLiteral("family"),   QStringLiteral("laghab"),    QStringLiteral("address"), QStringLiteral("attach"),
    QStringLiteral("city"),     QStringLiteral("ostan"),     QStringLiteral("mantageh"), QStringLiteral("nahiyeh"),
    QStringLiteral("tabag"),    QStringLiteral("artabat"),   QStringLiteral("economy"), QStringLiteral("post_code"),
    QStringLiteral("e_mail"),   QStringLiteral("internet"),  QStringLiteral("shenaseh"), QStringLiteral("mobile"),
    QStringLiteral("FAX1"),     QStringLiteral("FAX2"),      QStringLiteral("FAX3"),    QStringLiteral("hasab"),
    QStringLiteral("person_sale"), QStringLiteral("tob"),    QStringLiteral("nagsh"),
};

QString trimmed(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

int flag(const QString& text)
{
    return text.trimmed().toInt() != 0 ? 1 : 0;
}

// The number a list entry "serial<TAB>name" (or a bare number) starts with.
int leading_number(const QString& text)
{
    int value = 0;
    for (QChar c : text.trimmed()) {
        c = to_ascii_digit(c);
        if (!c.isDigit())
            break;
        value = value * 10 + c.digitValue();
    }
    return value;
}

} // namespace

qint64 code_number(const QString& code)
{
    bool ok = false;
    const qint64 n = code.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

qint64 whole_amount(const QString& text)
{
    QString digits;
    for (QChar c : text) {
        c = to_ascii_digit(c);
        if (c.isDigit() || c == u'.' || c == u'-')
            digits += c;
    }
    const std::optional<decimal> d = decimal::parse(digits);
    if (!d)
        return 0;
    qint64 scale = 1;
    for (int i = 0; i < d->scale(); ++i)
        scale *= 10;
    return divide_half_even(d->units(), scale).value_or(0);
}

person_store::person_store(connection& conn, const login_state& state, person_kind kind)
    : conn_(conn), state_(state), kind_(kind), codes_(codes_of(kind)),
      width_(read_party_settings(conn, state.current_company).serial_width)
{
}

declared_query person_store::persons() const
{
    declared_query q(conn_, QStringLiteral("file_person"));
    q.equal(QStringLiteral("company"), state_.current_company).equal(QStringLiteral("no_person"), codes_.no_person);
    return q;
}

std::optional<declared_row> person_store::row(const QString& code) const
{
    const auto rows = persons().select(read_columns).equal(serial, code.trimmed()).limit(1).rows();
    if (rows.empty())
        return std::nullopt;
    declared_row out;
    for (int i = 0; i < rows.columns().size(); ++i)
        out.set(rows.columns()[i], rows.rows().front()[i]);
    return out;
}

namespace {
std::optional<QString> key_text(const std::optional<QVariant>& key)
{
    if (!key)
        return std::nullopt;
    return key->toString();
}
} // namespace

std::optional<QString> person_store::first_code() const { return key_text(persons().first(serial).navigated_key()); }
std::optional<QString> person_store::last_code() const { return key_text(persons().last(serial).navigated_key()); }

std::optional<QString> person_store::code_after(const QString& code) const
{
    return key_text(persons().next_after(serial, code.trimmed()).navigated_key());
}

std::optional<QString> person_store::code_before(const QString& code) const
{
    return key_text(persons().previous_before(serial, code.trimmed()).navigated_key());
}

std::optional<QString> person_store::opening_code(const QString& handed) const
{
    if (!handed.trimmed().isEmpty() && persons().equal(serial, handed.trimmed()).exists())
        return handed.trimmed();
    return last_code();
}

loaded_person person_store::loaded(const declared_row& r) const
{
    loaded_person l;
    l.code = r.text(serial);
    l.name = r.text(QStringLiteral("name")).trimmed();
    l.family = r.text(QStringLiteral("family")).trimmed();
    l.mobile = r.text(QStringLiteral("mobile"));
    l.shenaseh = r.text(QStringLiteral("shenaseh"));
    l.economy = r.text(QStringLiteral("economy"));
    l.sabat = r.text(QStringLiteral("sabat"));
    l.stored = r;
    return l;
}

std::optional<person_card> person_store::card(const QString& code, bool with_signatures) const
{
    std::optional<declared_row> r = row(code);
    if (!r)
        return std::nullopt;
    person_card c;
    c.fields = *r;
    const QString key = r->text(serial).trimmed();
    const QVariantList by_code{state_.current_company, key};
    for (const QVariantList& p : conn_.rows(QStringLiteral("SELECT tel, mahal FROM file_person_tel WHERE company = ? "
                                                           "AND serial = ? ORDER BY radif"),
                                            by_code))
        c.phones.push_back({trimmed(p[0]), trimmed(p[1])});
    if (kind_ == person_kind::legal)
        for (const QVariantList& m :
             conn_.rows(QStringLiteral("SELECT sex, laghab, name, family, samat, inner_tel, tel_new FROM "
                                       "file_person_member WHERE company = ? AND serial = ? ORDER BY radif"),
                        by_code))
            c.members.push_back({trimmed(m[0]), trimmed(m[1]), trimmed(m[2]), trimmed(m[3]), trimmed(m[4]),
                                 trimmed(m[5]), trimmed(m[6])});
    for (const QVariantList& i : conn_.rows(
             QStringLiteral("SELECT shakhes, description FROM file_shakhes WHERE company = ? AND person = ?"), by_code))
        c.indices.push_back({i[0].toString(), i[1].toString()});
    for (const QVariantList& g :
         conn_.rows(QStringLiteral("SELECT p.part, s.name, p.fee, p.attach FROM file_person_part p JOIN stock_part s "
                                   "ON s.company = p.company AND s.number = p.part WHERE p.company = ? AND p.serial = ?"),
                    by_code))
        c.goods.push_back({trimmed(g[0]), trimmed(g[1]), trimmed(g[2]), trimmed(g[3])});
    if (with_signatures)
        c.signatures = signatures(key);
    return c;
}

signature_samples person_store::signatures(const QString& code) const
{
    store::page_store pages(conn_, {state_.current_company, codes_.signatures, code_number(code)});
    return {pages.page(1).value_or(QByteArray()), pages.page(2).value_or(QByteArray())};
}

std::vector<history_line> person_store::history(const QString& code) const
{
    std::vector<history_line> out;
    for (const QVariantList& h :
         conn_.rows(QStringLiteral("SELECT carbar, amal, datetime FROM file_sanad_save WHERE company = ? AND "
                                   "no_sanad = ? AND sanad = ? ORDER BY datetime"),
                    {state_.current_company, codes_.history, code_number(code)}))
        out.push_back({h[0].toString(), h[1].toString(), h[2].toString()});
    return out;
}

QString person_store::person_title(const QString& code) const
{
    const auto rows = conn_.rows(QStringLiteral("SELECT family, name, laghab FROM file_person WHERE company = ? AND "
                                                "serial = ?"),
                                 {state_.current_company, code.trimmed()});
    if (code.trimmed().isEmpty() || rows.empty())
        return QString();
    return rows[0][0].toString() + u' ' + rows[0][1].toString() + u' ' + rows[0][2].toString();
}

QString person_store::next_code() const
{
    const QVariant largest = declared_query(conn_, QStringLiteral("file_person"))
                                 .equal(QStringLiteral("company"), state_.current_company)
                                 .last(serial)
                                 .navigated_key()
                                 .value_or(QVariant());
    const qint64 next = largest.isValid() ? code_number(largest.toString()) + 1 : 1;
    return zero_pad(QString::number(next), width_);
}

std::optional<QString> person_store::holder(const QString& column, const QString& value, bool this_kind_only) const
{
    declared_query q(conn_, QStringLiteral("file_person"));
    q.equal(QStringLiteral("company"), state_.current_company).equal(column, value);
    if (this_kind_only)
        q.equal(QStringLiteral("no_person"), codes_.no_person);
    const QVariant code = q.select({serial}).order_by(serial).limit(1).scalar();
    if (!code.isValid())
        return std::nullopt;
    return code.toString();
}

bool person_store::taken(const QString& column, const QString& value, bool this_kind_only) const
{
    return holder(column, value, this_kind_only).has_value();
}

// Names compare as the same name when they look the same (same_text); the
// statement narrows the rows to names of the same length, the comparison
// itself folds case and the forms of kaf and yeh.
bool person_store::name_taken(const person_card& card) const
{
    const bool natural = kind_ == person_kind::natural;
    const QString typed = natural ? card.text(QStringLiteral("name")).trimmed() + card.text(QStringLiteral("family")).trimmed()
                                  : card.text(QStringLiteral("family")).trimmed();
    const QString key = same_text_key(typed);
    const QString length_sql = natural ? QStringLiteral("LENGTH(TRIM(COALESCE(name, ''))) + LENGTH(TRIM(COALESCE(family, '')))")
                                       : QStringLiteral("LENGTH(TRIM(COALESCE(family, '')))");
    for (const QVariantList& r : conn_.rows(
             QStringLiteral("SELECT name, family FROM file_person WHERE company = ? AND %1 = ?").arg(length_sql),
             {state_.current_company, qint64(typed.size())})) {
        const QString stored = natural ? trimmed(r[0]) + trimmed(r[1]) : trimmed(r[1]);
        if (same_text_key(stored) == key)
            return true;
    }
    return false;
}

card_check person_store::check(person_card& card, bool adding, const loaded_person& loaded) const
{
    const bool natural = kind_ == person_kind::natural;
    QString code = card.code();
    if (code.isEmpty())
        return {false, person_texts::code_missing, serial, card.text(serial)};
    const QString name = card.text(QStringLiteral("name")).trimmed();
    const QString family = card.text(QStringLiteral("family")).trimmed();
    if (natural ? name.isEmpty() && family.isEmpty() : family.isEmpty())
        return {false, natural ? person_texts::natural_name_missing : person_texts::legal_name_missing,
                QStringLiteral("family"), code};

    if (adding || card.text(serial) != loaded.code) {
        code = zero_pad(code, width_);
        card.fields.set(serial, code);
        if (taken(serial, code, false)) {
            const QString proposed = next_code();
            card.fields.set(serial, proposed);
            QString message = person_texts::code_taken;
            if (!natural && QString::number(code_number(proposed)).size() >= width_)
                message += QStringLiteral("\r\r") + person_texts::code_full;
            return {false, message, serial, proposed};
        }
    }
    const bool name_changed = natural ? name + family != loaded.name + loaded.family : family != loaded.family;
    if ((adding || name_changed) && name_taken(card))
        return {false, person_texts::name_taken, QStringLiteral("family"), code};

    struct unique_box {
        const char* column;
        QString loaded;
        const QString* message;
        bool natural_only;
        bool this_kind_only;
    };
    const unique_box boxes[] = {
        {"mobile", loaded.mobile, &person_texts::mobile_taken, false, false},
        {"shenaseh", loaded.shenaseh, &person_texts::national_taken, true, true},
        {"economy", loaded.economy, &person_texts::economy_taken, true, false},
    };
    for (const unique_box& box : boxes) {
        if (box.natural_only && !natural)
            continue;
        const QString column = QString::fromLatin1(box.column);
        const QString value = card.text(column).trimmed();
        if (value.isEmpty() || (!adding && value == box.loaded.trimmed()))
            continue;
        if (std::optional<QString> other = holder(column, value, box.this_kind_only))
            return {false,
                    *box.message + QStringLiteral("\r\r شماره سريال ") + *other + person_texts::taken_tail,
                    column, code};
    }
    if (code.size() != width_)
        return {false, person_texts::width_wrong, serial, code};
    return {true, QString(), QString(), code};
}

std::optional<QString> person_store::use_of(const loaded_person& loaded) const
{
    if (loaded.empty())
        return std::nullopt;
    return store::first_use(conn_, codes_.usage_domain, loaded.code.trimmed(), qint64(state_.current_company));
}

declared_row person_store::written_row(const person_card& card, bool adding) const
{
    const bool natural = kind_ == person_kind::natural;
    declared_row r;
    r.set(serial, zero_pad(card.code(), width_));
    QString date = card.text(QStringLiteral("date"));
    if (adding)
        date = state_.today_persian;
    else if (date.trimmed().isEmpty())
        date = empty_date;
    r.set(QStringLiteral("date"), date);
    for (const QString& c : shared_texts)
        r.set(c, card.text(c).trimmed());
    const QString family = card.text(QStringLiteral("family")).trimmed();
    r.set(QStringLiteral("char_name"), family.left(1));
    r.set(QStringLiteral("name"), natural ? card.text(QStringLiteral("name")).trimmed() : QString());
    r.set(QStringLiteral("sex"), natural ? card.text(QStringLiteral("sex")).trimmed() : QString());
    r.set(QStringLiteral("shoghol"), natural ? card.text(QStringLiteral("shoghol")).trimmed() : twenty_blanks);
    r.set(QStringLiteral("faliat"), natural ? twenty_blanks : card.text(QStringLiteral("faliat")).trimmed());
    r.set(QStringLiteral("bakhsh"), natural ? twenty_blanks : card.text(QStringLiteral("bakhsh")).trimmed());
    if (natural)
        r.set(QStringLiteral("person"), card.text(QStringLiteral("person")).trimmed());
    r.set(QStringLiteral("sabat"), natural ? QString() : card.text(QStringLiteral("sabat")).trimmed());
    if (!natural)
        r.set(QStringLiteral("dollat"), flag(card.text(QStringLiteral("dollat"))));
    r.set(QStringLiteral("kharej"), flag(card.text(QStringLiteral("kharej"))));
    r.set(QStringLiteral("active"), flag(card.text(QStringLiteral("active"))));
    r.set(QStringLiteral("no_person"), codes_.no_person);
    r.set(QStringLiteral("matrix"), leading_number(card.text(QStringLiteral("matrix"))));
    r.set(QStringLiteral("atabar"), whole_amount(card.text(QStringLiteral("atabar"))));
    for (const char* c : {"atabar2", "atabar3", "atabar4", "atabar5"})
        r.set(QString::fromLatin1(c), whole_amount(card.text(QString::fromLatin1(c))));
    const QString credit_date = card.text(QStringLiteral("atabar_date"));
    r.set(QStringLiteral("atabar_date"), credit_date.trimmed().isEmpty() ? empty_date : credit_date);
    return r;
}

void person_store::remove_side_tables(const QString& code)
{
    const QVariantList p{state_.current_company, code};
    conn_.exec(QStringLiteral("DELETE FROM file_person_tel WHERE company = ? AND serial = ?"), p);
    conn_.exec(QStringLiteral("DELETE FROM file_shakhes WHERE company = ? AND person = ?"), p);
    conn_.exec(QStringLiteral("DELETE FROM file_person_part WHERE company = ? AND serial = ?"), p);
    conn_.exec(QStringLiteral("DELETE FROM file_person_member WHERE company = ? AND serial = ?"), p);
}

void person_store::write_side_tables(const QString& code, const person_card& card)
{
    const short company = state_.current_company;
    statement tel = conn_.prepare(
        QStringLiteral("INSERT INTO file_person_tel (serial, tel, mahal, company, radif) VALUES (?, ?, ?, ?, ?)"));
    for (size_t i = 0; i < card.phones.size(); ++i) {
        const person_phone& p = card.phones[i];
        if (p.tel.trimmed().isEmpty() && p.mahal.trimmed().isEmpty())
            continue;
        tel.exec({code, p.tel.trimmed(), p.mahal.trimmed(), company, qint64(i)});
    }
    if (kind_ == person_kind::legal) {
        statement member = conn_.prepare(QStringLiteral(
            "INSERT INTO file_person_member (serial, radif, company, tel, tel_new, inner_tel, samat, family, name, "
            "laghab, sex) VALUES (?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?)"));
        for (size_t i = 0; i < card.members.size(); ++i) {
            const person_member& m = card.members[i];
            member.exec({code, qint64(i), company, m.tel_new.trimmed(), m.inner_tel.trimmed(), m.samat.trimmed(),
                         m.family.trimmed(), m.name.trimmed(), m.laghab.trimmed(), m.sex.trimmed()});
        }
    }
    statement index = conn_.prepare(
        QStringLiteral("INSERT INTO file_shakhes (person, shakhes, description, company) VALUES (?, ?, ?, ?)"));
    for (const person_index& i : card.indices)
        if (!i.shakhes.trimmed().isEmpty())
            index.exec({code, i.shakhes.trimmed(), i.description.trimmed(), company});
    statement good = conn_.prepare(
        QStringLiteral("INSERT INTO file_person_part (serial, part, attach, fee, company) VALUES (?, ?, ?, ?, ?)"));
    for (const person_good& g : card.goods)
        if (!g.part.trimmed().isEmpty())
            good.exec({code, g.part.trimmed(), g.attach.trimmed(), whole_amount(g.fee), company});
}

save_outcome person_store::save(person_card card, bool adding, const loaded_person& loaded)
{
    const short company = state_.current_company;
    transaction tx(conn_);
    conn_.sql().lock_scope(conn_, QStringLiteral("file_person:%1").arg(company));

    std::optional<declared_row> stored;
    if (!adding) {
        stored = row(loaded.code);
        if (!stored)
            return save_outcome::vanished();
        for (const QString& c : read_columns)
            if (trimmed(stored->value(c)) != trimmed(loaded.stored.value(c)))
                return save_outcome::changed();
    }
    const card_check checked = check(card, adding, loaded);
    if (!checked.ok)
        return save_outcome::refused(checked.message);

    const declared_row r = written_row(card, adding);
    const QString code = r.text(serial);
    const bool code_changed = !adding && code != loaded.code;
    const bool natural = kind_ == person_kind::natural;
    const bool name_changed = natural ? r.text(QStringLiteral("name")) != loaded.name
                                            || r.text(QStringLiteral("family")) != loaded.family
                                      : r.text(QStringLiteral("family")) != loaded.family;
    if (!adding && (code_changed || name_changed))
        if (std::optional<QString> use = use_of(loaded))
            return save_outcome::refused(use->isEmpty() ? (natural ? person_texts::natural_in_use
                                                                   : person_texts::legal_in_use)
                                                        : *use);

    if (adding) {
        QStringList columns = r.columns();
        columns << QStringLiteral("company");
        QVariantList values = r.values();
        values << company;
        conn_.exec(QStringLiteral("INSERT INTO file_person (%1) VALUES (%2)")
                       .arg(columns.join(QStringLiteral(", ")), QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                   values);
    } else {
        QStringList sets;
        for (const QString& c : r.columns())
            sets << c + QStringLiteral(" = ?");
        QVariantList values = r.values();
        values << company << loaded.code << codes_.no_person;
        conn_.exec(QStringLiteral("UPDATE file_person SET %1 WHERE company = ? AND serial = ? AND no_person = ?")
                       .arg(sets.join(QStringLiteral(", "))),
                   values);
        remove_side_tables(loaded.code);
    }
    routines::update_tables_status(conn_, routines::status_table::file_person, company);
    write_side_tables(code, card);

    const qint64 number = code_number(code);
    if (adding || code_changed) {
        // A number never inherits what an earlier holder of the code left.
        for (int kind : {codes_.signatures, codes_.scans})
            store::remove_attachments(conn_, QStringLiteral("pictures"), {company, kind, number});
        store::remove_attachments(conn_, QStringLiteral("data_public"), {company, codes_.files, number});
    }
    if (code_changed) {
        const qint64 old_number = code_number(loaded.code);
        for (int kind : {codes_.signatures, codes_.scans})
            store::move_attachments(conn_, QStringLiteral("pictures"), {company, kind, old_number}, number);
        store::move_attachments(conn_, QStringLiteral("data_public"), {company, codes_.files, old_number}, number);
    }
    log_document_action(conn_, state_, number, codes_.history, adding ? history_action::insert : history_action::save);
    if (code_changed)
        conn_.exec(QStringLiteral("UPDATE file_sanad_save SET sanad = ? WHERE company = ? AND no_sanad = ? AND sanad = ?"),
                   {number, company, codes_.history, code_number(loaded.code)});
    if (card.signatures) {
        store::page_store samples(conn_, {company, codes_.signatures, number});
        samples.put(1, card.signatures->first);
        samples.put(2, card.signatures->second);
    }
    companies::write_log_row(conn_, {state_.current_user_serial, state_.current_user_name, company},
                             adding ? companies::log_words::insert : companies::log_words::update,
                             codes_.log_text + code);
    tx.commit();
    return save_outcome::done(code);
}

save_outcome person_store::remove(const loaded_person& loaded)
{
    if (loaded.empty() || code_number(loaded.code) == 0)
        return save_outcome::refused(QString());
    const short company = state_.current_company;
    transaction tx(conn_);
    conn_.sql().lock_scope(conn_, QStringLiteral("file_person:%1").arg(company));
    std::optional<declared_row> stored = row(loaded.code);
    if (!stored)
        return save_outcome::vanished();
    for (const QString& c : read_columns)
        if (trimmed(stored->value(c)) != trimmed(loaded.stored.value(c)))
            return save_outcome::changed();
    if (std::optional<QString> use = use_of(loaded))
        return save_outcome::refused(*use);

    const QString code = loaded.code.trimmed();
    const qint64 number = code_number(code);
    conn_.exec(QStringLiteral("DELETE FROM file_person WHERE company = ? AND serial = ? AND no_person = ?"),
               {company, code, codes_.no_person});
    remove_side_tables(code);
    routines::update_tables_status(conn_, routines::status_table::file_person, company);
    for (int kind : {codes_.signatures, codes_.scans})
        store::remove_attachments(conn_, QStringLiteral("pictures"), {company, kind, number});
    store::remove_attachments(conn_, QStringLiteral("data_public"), {company, codes_.files, number});
    conn_.exec(QStringLiteral("DELETE FROM file_sanad_save WHERE company = ? AND no_sanad = ? AND sanad = ?"),
               {company, codes_.history, number});
    companies::write_log_row(conn_, {state_.current_user_serial, state_.current_user_name, company},
                             companies::log_words::remove, codes_.log_text + code);
    tx.commit();
    return save_outcome::done(code);
}

std::optional<QString> person_store::code_after_delete(const QString& code) const
{
    if (kind_ == person_kind::legal)
        if (std::optional<QString> next = code_after(code))
            return next;
    return last_code();
}

void person_store::set_sales_agent(const QStringList& codes, const QString& agent_code)
{
    transaction tx(conn_);
    statement set = conn_.prepare(
        QStringLiteral("UPDATE file_person SET person_sale = ? WHERE no_person = ? AND company = ? AND serial = ?"));
    for (const QString& c : codes)
        set.exec({agent_code.trimmed(), codes_.no_person, state_.current_company, c.trimmed()});
    tx.commit();
}

} // namespace kavon::parties
