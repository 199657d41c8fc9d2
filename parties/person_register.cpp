/*
 * Declares how person cards are stored in file_person, once for natural and once for legal
 * persons: columns, unique rules, side lines, usage question and hooks. The prepare hook turns the
 * screen's text into column values and has to come before check, which measures the padded code.
 * After a save, attachments and history follow the code; on removal they are deleted. Both kinds
 * share the table and one run of codes per company, told apart by no_person. Attachments and
 * history hang on the code's number, not its text, and code_number makes that step.
 */
#include "parties/person_register.h"

#include "database/connection.h"
#include "database/routines/tables_status.h"
#include "database/store/attachment_store.h"
#include "parties/party_settings.h"
#include "services/data/decimal.h"
#include "services/data/document_history.h"
#include "services/data/persian_date.h"
#include "services/data/text_helpers.h"
#include "services/login_state.h"
#include "services/ui/key_filters.h"

namespace kavon::parties {

namespace {

using store::declared_row;
using store::save_outcome;

const QString serial = QStringLiteral("serial");
const QString twenty_blanks = QString(20, u' ');

QString s(const char* text) { return QString::fromLatin1(text); }

// Columns the card reads (every column but the unused pictures).
const QStringList read_columns{
    s("serial"),   s("date"),    s("name"),     s("family"),    s("laghab"),  s("sex"),      s("address"),
    s("attach"),   s("city"),    s("ostan"),    s("mantageh"),  s("nahiyeh"), s("tabag"),    s("artabat"),
    s("shoghol"),  s("faliat"),  s("bakhsh"),   s("economy"),   s("post_code"), s("e_mail"), s("internet"),
    s("shenaseh"), s("person"),  s("sabat"),    s("mobile"),    s("FAX1"),    s("FAX2"),     s("FAX3"),
    s("kharej"),   s("dollat"),  s("active"),   s("no_person"), s("hasab"),   s("person_sale"), s("matrix"),
    s("tob"),      s("nagsh"),   s("atabar"),   s("atabar2"),   s("atabar3"), s("atabar4"),  s("atabar5"),
    s("atabar_date"), s("char_name"),
};

// Any whole number but 0 gives 1; blank text and words give 0.
int flag(const QString& text) { return text.trimmed().toInt() != 0 ? 1 : 0; }

// The number a list entry "serial<TAB>name" (or a bare number) starts with.
int leading_number(const QString& text)
{
    // For 12, a tab and a name, value goes to 1, then 12, and the tab ends the loop. Text that
    // starts with anything but a digit, a minus sign too, gives 0.
    int value = 0;
    for (QChar c : text.trimmed()) {
        c = to_ascii_digit(c);
        if (!c.isDigit())
            break;
        value = value * 10 + c.digitValue();
    }
    return value;
}

int code_width(store::register_store& st) { return read_party_settings(st.conn(), st.who().company).serial_width; }

// The screen's typed values as the columns hold them.
void shape_row(store::register_store& st, person_kind kind, declared_row& r, const declared_row* loaded)
{
    const bool natural = kind == person_kind::natural;
    const QString code = r.text(serial).trimmed();
    // Only a new or changed code is padded: with width 6, 42 becomes 000042. An untouched one
    // stays exactly as stored, so saving a card does not by itself change its code.
    if (!code.isEmpty() && (!loaded || r.text(serial) != loaded->text(serial)))
        r.set(serial, zero_pad(code, code_width(st)));
    // A new card gets today's date whatever the row held; the server is asked only when the
    // session has no date. On a stored card a blank date becomes the empty-date text.
    if (!loaded) {
        QString today = st.who().today;
        if (today.isEmpty())
            today = server_date_time(st.conn()).left(10);
        r.set(QStringLiteral("date"), today);
    } else if (r.contains(QStringLiteral("date")) && r.text(QStringLiteral("date")).trimmed().isEmpty()) {
        r.set(QStringLiteral("date"), empty_date_text);
    }
    r.set(QStringLiteral("char_name"), r.text(QStringLiteral("family")).trimmed().left(1));
    // Each kind leaves the other kind's boxes as the register always kept them.
    if (natural) {
        // set writes a fixed value over the other kind's field, while remove takes the field out
        // of the row altogether. The twenty blanks go to columns that declare() lists as
        // untrimmed.
        r.set(QStringLiteral("faliat"), twenty_blanks);
        r.set(QStringLiteral("bakhsh"), twenty_blanks);
        r.set(QStringLiteral("sabat"), QString());
        r.remove(QStringLiteral("dollat"));
    } else {
        r.set(QStringLiteral("name"), QString());
        r.set(QStringLiteral("sex"), QString());
        r.set(QStringLiteral("shoghol"), twenty_blanks);
        r.remove(QStringLiteral("person"));
        if (r.contains(QStringLiteral("dollat")))
            r.set(QStringLiteral("dollat"), flag(r.text(QStringLiteral("dollat"))));
    }
    // no_person belongs to the register's scope, so the row must not bring its own.
    r.remove(QStringLiteral("no_person"));
    for (const char* c : {"kharej", "active"})
        if (r.contains(s(c)))
            r.set(s(c), flag(r.text(s(c))));
    // A whole number as it stands (a negative one too), else the number a
    // list entry starts with.
    if (r.contains(QStringLiteral("matrix"))) {
        // The text -3 is a whole number and stays -3, where leading_number would stop at the sign
        // and give 0. A list entry of 7, a tab and a name fails toInt and gives 7.
        bool whole = false;
        const int stored = r.text(QStringLiteral("matrix")).trimmed().toInt(&whole);
        r.set(QStringLiteral("matrix"), whole ? stored : leading_number(r.text(QStringLiteral("matrix"))));
    }
    // A credit figure no whole amount stands for (beyond 64 bits) stays as
    // typed, for the store to refuse naming its box.
    for (const char* c : {"atabar", "atabar2", "atabar3", "atabar4", "atabar5"})
        if (r.contains(s(c)))
            if (const std::optional<qint64> v = read_whole_amount(r.text(s(c))))
                r.set(s(c), *v);
    if (r.contains(QStringLiteral("atabar_date")) && r.text(QStringLiteral("atabar_date")).trimmed().isEmpty())
        r.set(QStringLiteral("atabar_date"), empty_date_text);
}

// The side lines as stored: phones and staff keep their grid positions,
// an index needs its name, a goods line its item, a price whole units.
void shape_lines(store::declared_record& record)
{
    // Null when the record does not carry that list, which then stays untouched; a list that is
    // there but empty is a different case.
    const auto lines = [&record](const QString& name) -> std::vector<declared_row>* {
        auto it = record.lines.find(name);
        return it == record.lines.end() ? nullptr : &*it;
    };
    if (auto* phones = lines(person_lines::phones))
        for (size_t i = 0; i < phones->size(); ++i)
            (*phones)[i].set(QStringLiteral("radif"), qint64(i));
    if (auto* members = lines(person_lines::members))
        for (size_t i = 0; i < members->size(); ++i) {
            (*members)[i].set(QStringLiteral("radif"), qint64(i));
            (*members)[i].set(QStringLiteral("tel"), QString());
        }
    const auto keep_with = [](std::vector<declared_row>* l, const QString& column) {
        if (l)
            std::erase_if(*l, [&column](const declared_row& r) { return r.text(column).trimmed().isEmpty(); });
    };
    keep_with(lines(person_lines::indices), QStringLiteral("shakhes"));
    keep_with(lines(person_lines::goods), QStringLiteral("part"));
    if (auto* goods = lines(person_lines::goods))
        for (declared_row& g : *goods)
            g.set(QStringLiteral("fee"), whole_amount(g.text(QStringLiteral("fee"))));
}

// Inside the lock: a code and a name are given, a code is free over both
// kinds (else the next free one is offered in the outcome's key) and has
// the company's width.
std::optional<save_outcome> check_card(store::register_store& st, person_kind kind, const declared_row* stored,
                                       const declared_row& r)
{
    // The first failed test answers, in this order: code missing, name missing, title too long,
    // code taken, wrong width. A natural person needs a name or a family name, a legal one the
    // family.
    const bool natural = kind == person_kind::natural;
    const QString code = r.text(serial).trimmed();
    if (code.isEmpty())
        return save_outcome::refused(person_texts::code_missing, QStringLiteral("mserial"));
    const QString name = r.text(QStringLiteral("name")).trimmed();
    const QString family = r.text(QStringLiteral("family")).trimmed();
    if (natural ? name.isEmpty() && family.isEmpty() : family.isEmpty())
        return save_outcome::refused(natural ? person_texts::natural_name_missing : person_texts::legal_name_missing,
                                     QStringLiteral("mfamily"));
    if (natural && r.text(QStringLiteral("laghab")).trimmed().size() > person_texts::title_longest)
        return save_outcome::refused(person_texts::title_too_long, QStringLiteral("mlaghab"));
    // An unchanged code is not looked up, as the card would find itself. The query leaves out
    // no_person and so covers both kinds.
    if (!stored || code != stored->text(serial).trimmed()) {
        const bool taken = store::declared_query(st.conn(), QStringLiteral("file_person"))
                               .equal(QStringLiteral("company"), st.who().company)
                               .equal(serial, code)
                               .exists();
        if (taken) {
            save_outcome out = save_outcome::refused(person_texts::code_taken, QStringLiteral("mserial"));
            // The refusal carries the next code as an offer. For a legal person with width 4, a
            // next number of 999 has three digits and adds nothing, while 1000 fills the width and
            // adds the second message.
            out.key = next_person_code(st.conn(), st.who().company);
            if (!natural && QString::number(code_number(out.key.toString())).size() >= code_width(st))
                out.message += QStringLiteral("\r\r") + person_texts::code_full;
            return out;
        }
    }
    // Runs for unchanged codes too, which shape_row does not pad, so one stored with another width
    // is refused.
    if (code.size() != code_width(st))
        return save_outcome::refused(person_texts::width_wrong, QStringLiteral("mserial"));
    return std::nullopt;
}

// What hangs on a person's number in the shared stores.
void follow_code(store::register_store& st, const person_kind_codes& codes, const declared_row& row,
                 const declared_row* before)
{
    connection& conn = st.conn();
    const short company = st.who().company;
    const qint64 number = code_number(row.text(serial));
    const bool moved = before && before->text(serial).trimmed() != row.text(serial).trimmed();
    // Clearing the new number comes before the move: the other way round it would delete what was
    // just moved.
    if (!before || moved) {
        // A number never inherits what an earlier holder of the code left.
        store::remove_attachments(conn, QStringLiteral("pictures"), {company, codes.scans, number});
        store::remove_attachments(conn, QStringLiteral("data_public"), {company, codes.files, number});
    }
    if (moved) {
        const qint64 old_number = code_number(before->text(serial));
        store::move_attachments(conn, QStringLiteral("pictures"), {company, codes.scans, old_number}, number);
        store::move_attachments(conn, QStringLiteral("data_public"), {company, codes.files, old_number}, number);
        move_document_history(conn, company, codes.history, old_number, number);
    }
    login_state who;
    who.current_company = company;
    who.current_user_serial = st.who().actor.serial;
    who.current_user_name = st.who().actor.name;
    // Logged after the history has moved, under the new number, so the entry joins the card's
    // earlier ones.
    log_document_action(conn, who, number, codes.history, before ? history_action::save : history_action::insert);
}

// Clears the same stores that follow_code carries along. A store added there has to be cleared
// here too, or its entries outlive the card.
void forget_code(store::register_store& st, const person_kind_codes& codes, const declared_row& row)
{
    const short company = st.who().company;
    const qint64 number = code_number(row.text(serial));
    store::remove_attachments(st.conn(), QStringLiteral("pictures"), {company, codes.scans, number});
    store::remove_attachments(st.conn(), QStringLiteral("data_public"), {company, codes.files, number});
    remove_document_history(st.conn(), company, codes.history, number);
}

store::child_decl lines_of(const QString& name, const char* table, const char* link, QStringList columns,
                           const QString& order = {})
{
    store::child_decl c;
    c.name = name;
    c.table = s(table);
    c.link = {s(link)};
    c.columns = std::move(columns);
    c.order = order;
    return c;
}

std::shared_ptr<store::register_decl> declare(person_kind kind)
{
    const bool natural = kind == person_kind::natural;
    const person_kind_codes codes = codes_of(kind);
    auto d = std::make_shared<store::register_decl>();
    d->table = QStringLiteral("file_person");
    d->key_columns = {serial};
    d->scope = {{QStringLiteral("no_person"), codes.no_person}};
    d->columns = read_columns;
    d->untrimmed = {QStringLiteral("shoghol"), QStringLiteral("faliat"), QStringLiteral("bakhsh")};
    d->log_save = codes.log_text;
    d->log_remove = codes.log_text;
    d->stamps = {int(routines::status_table::file_person)};

    const auto holder = [](const declared_row& h) {
        return QStringLiteral("\r\r شماره سريال ") + h.text(serial).trimmed() + person_texts::taken_tail;
    };
    store::unique_rule name;
    // A natural person is matched on name and family together, a legal one on family alone. Unlike
    // the exact rules below, this one leaves fold at its default.
    name.columns = natural ? QStringList{QStringLiteral("name"), QStringLiteral("family")}
                           : QStringList{QStringLiteral("family")};
    name.message = person_texts::name_taken;
    name.focus = QStringLiteral("mfamily");
    name.company_wide = true;
    // Keeps holder by reference, which works only while declare() runs; the rule itself gets a
    // copy and can outlive it.
    const auto exact = [&holder](const char* column, const QString& message, const char* box, bool company_wide) {
        store::unique_rule u;
        u.columns = {s(column)};
        u.message = message;
        u.focus = s(box);
        u.fold = false;
        u.detail = holder;
        u.company_wide = company_wide;
        return u;
    };
    d->unique = {name, exact("mobile", person_texts::mobile_taken, "MMOBILE", true)};
    // Legal persons have only the name and mobile rules; this declaration lets their shenaseh and
    // economy values repeat.
    if (natural) {
        d->unique.push_back(exact("shenaseh", person_texts::national_taken, "mshenaseh", false));
        d->unique.push_back(exact("economy", person_texts::economy_taken, "meconomy", true));
    }

    d->children.push_back(lines_of(person_lines::phones, "file_person_tel", "serial",
                                   {s("radif"), s("tel"), s("mahal")}, s("radif")));
    if (!natural) {
        store::child_decl members = lines_of(person_lines::members, "file_person_member", "serial",
                                             {s("radif"), s("sex"), s("laghab"), s("name"), s("family"), s("samat"),
                                              s("inner_tel"), s("tel_new"), s("tel")},
                                             s("radif"));
        members.skip_blank = false;   // every staff row is kept, blank ones too
        d->children.push_back(members);
    }
    d->children.push_back(lines_of(person_lines::indices, "file_shakhes", "person", {s("shakhes"), s("description")}));
    d->children.push_back(lines_of(person_lines::goods, "file_person_part", "serial", {s("part"), s("fee"), s("attach")}));
    store::child_decl samples = lines_of(person_lines::signatures, "pictures", "sanad", {s("radif"), s("picture")},
                                         s("radif"));
    // Signature pictures share the pictures table with the scans; the no_sanad value keeps the two
    // apart, so codes.signatures must differ from codes.scans.
    samples.scope = {{QStringLiteral("no_sanad"), codes.signatures}};
    d->children.push_back(samples);

    store::usage_decl use;
    use.domain = codes.usage_domain;
    use.column = serial;
    // The first letter filed with the name stays with the name kept.
    use.keep = natural ? QStringList{serial, QStringLiteral("name"), QStringLiteral("family"), QStringLiteral("char_name")}
                       : QStringList{serial, QStringLiteral("family"), QStringLiteral("char_name")};
    use.question = (natural ? person_texts::natural_in_use : person_texts::legal_in_use) + person_texts::in_use_tail;
    use.ask_always = true;
    use.question_names_use = true;
    d->usage = use;

    // The hooks outlive this function, so they capture kind and codes by value. A missing loaded
    // record means a new card and is passed on as null.
    d->hooks.prepare = [kind](store::register_store& st, store::declared_record& record,
                              const store::declared_record* loaded) {
        shape_row(st, kind, record.row, loaded ? &loaded->row : nullptr);
        shape_lines(record);
    };
    d->hooks.check = [kind](store::register_store& st, const declared_row* stored, declared_row& row,
                            const store::answers&) { return check_card(st, kind, stored, row); };
    d->hooks.after_save = [codes](store::register_store& st, const declared_row& row, const declared_row* before) {
        follow_code(st, codes, row, before);
    };
    // Acts only on removal; saves are dealt with in after_save.
    d->hooks.after = [codes](store::register_store& st, const declared_row& row, bool removed) {
        if (removed)
            forget_code(st, codes, row);
    };
    // A card whose code reads as number 0 is refused removal: 0000, a blank code, or one with
    // letters.
    d->hooks.before_remove = [](store::register_store&, const declared_row& stored) -> std::optional<save_outcome> {
        if (code_number(stored.text(serial)) == 0)
            return save_outcome::refused(QString());
        return std::nullopt;
    };
    return d;
}

} // namespace

// The code 0042 gives 42. Blank text, letters and numbers beyond 64 bits all give 0, so a result
// of 0 does not prove that a zero was typed.
qint64 code_number(const QString& code)
{
    bool ok = false;
    const qint64 n = code.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

// Grouping signs and letters are dropped first: 1,250 reads as 1250, and text with no digit, point
// or minus gives 0. Fractions round to the nearest whole number, ties to the even one: 12.5 is 125
// over 10 and gives 12, while 13.5 gives 14. No value comes back when decimal cannot parse what is
// left, and shape_row then keeps the typed text.
std::optional<qint64> read_whole_amount(const QString& text)
{
    QString digits;
    for (QChar c : text) {
        c = to_ascii_digit(c);
        if (c.isDigit() || c == u'.' || c == u'-')
            digits += c;
    }
    if (digits.isEmpty())
        return qint64(0);
    const std::optional<decimal> d = decimal::parse(digits);
    if (!d)
        return std::nullopt;
    qint64 scale = 1;
    for (int i = 0; i < d->scale(); ++i)
        scale *= 10;
    return divide_half_even(d->units(), scale);
}

// Unreadable text becomes 0 here, so a caller that must tell it from a real 0 uses
// read_whole_amount, as shape_row does for the credit figures.
qint64 whole_amount(const QString& text) { return read_whole_amount(text).value_or(0); }

QString next_person_code(connection& conn, short company)
{
    // Looks at the company's cards of both kinds, takes the last in serial order and adds 1: after
    // 0041 comes 42, padded to 0042 at width 4. With no card yet the number is 1. Padding to one
    // width is what makes the order of the texts follow the order of the numbers.
    const QVariant largest = store::declared_query(conn, QStringLiteral("file_person"))
                                 .equal(QStringLiteral("company"), company)
                                 .last(serial)
                                 .navigated_key()
                                 .value_or(QVariant());
    const qint64 next = largest.isValid() ? code_number(largest.toString()) + 1 : 1;
    return zero_pad(QString::number(next), read_party_settings(conn, company).serial_width);
}

// Both declarations are built on the first call, whichever kind is asked for, and shared from then
// on. Static locals are set up once even when several threads arrive together, and the const
// pointer keeps callers from changing what the others see.
std::shared_ptr<const store::register_decl> person_register(person_kind kind)
{
    static const std::shared_ptr<const store::register_decl> natural = declare(person_kind::natural);
    static const std::shared_ptr<const store::register_decl> legal = declare(person_kind::legal);
    return kind == person_kind::natural ? natural : legal;
}

} // namespace kavon::parties
