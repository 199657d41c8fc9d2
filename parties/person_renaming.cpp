/*
 * Changes a person's code or name within a company and refuses while a final or approved document
 * names that person. Both changes follow one path: checks, the question through go_on, then a
 * write that repeats the checks, as the data may change while the question is open. The code
 * change runs store::rewrite_code with a callback that moves pictures, files and history along;
 * the name change is one UPDATE in store::logged_write. Refusals return as a renaming_result;
 * database errors pass through to the caller.
 */
#include "parties/person_renaming.h"

#include "database/connection.h"
#include "database/routines/tables_status.h"
#include "database/store/attachment_store.h"
#include "database/store/code_rewrite.h"
#include "database/store/final_use.h"
#include "database/store/logged_write.h"
#include "database/store/register_store.h"
#include "parties/party_settings.h"
#include "parties/person_kind.h"
#include "parties/person_register.h"
#include "services/data/document_history.h"
#include "services/data/text_helpers.h"

namespace kavon::parties {

namespace {

// Handed to logged_write by change_person_name. change_person_code passes no lock itself and
// leaves the locking to rewrite_code.
const QString person_lock = store::table_lock(QStringLiteral("file_person"));

// The final and approved documents that keep a person from a change of
// code or name, in the order they are looked at; each text is followed by
// the document's number.
const std::vector<store::final_place>& person_final_places()
{
    // Built once, on the first call, and shared by all later ones. The entries are filled by
    // position, so their values must stay in the member order of store::final_place.
    static const std::vector<store::final_place> places = [] {
        const QString w = QStringLiteral(" كد شخص در اسناد ");
        const QString doc = QStringLiteral(" سند شماره  ");
        const QString is_final = QStringLiteral(" داراي گردش ميباشد و قطعي شده است ...");
        const QString in_use = QStringLiteral(" داراي گردش ميباشد ...");
        const QString nagad = w + QStringLiteral("نقدينگي .. ");
        const QString serial = QStringLiteral(" سريال شماره  ");
        const QString row = QStringLiteral(" رديف دفتر شماره  ");
        // The two request tables can name the person in either of two columns, as the one asking
        // or in person_ok, so both are listed for them.
        const QStringList by_person{QStringLiteral("person"), QStringLiteral("person_ok")};
        std::vector<store::final_place> p;
        p.push_back({"stock_request", nullptr, {}, "tayid", false, {},
                     w + QStringLiteral("درخواست كالا و يا تاييد درخواست كالا در انبارداري داراي گردش ميباشد و تاييد شده است ... شماره درخواست  "),
                     "serial", by_person});
        p.push_back({"kharid_request", nullptr, {}, "tayid", false, {},
                     w + QStringLiteral("درخواست خريد كالا و يا تاييد درخواست  خريد كالا داراي گردش ميباشد و تاييد شده است ... شماره درخواست  "),
                     "serial", by_person});
        p.push_back({"nagad_sanad", nullptr, {}, "final", false,
                     {nagad + QStringLiteral("دريافت نقدي") + is_final + doc,
                      nagad + QStringLiteral("پرداخت نقدي ") + is_final + doc,
                      nagad + QStringLiteral("دريافت چک ") + is_final + doc,
                      nagad + QStringLiteral("پرداخت چک") + is_final + doc,
                      nagad + QStringLiteral("دريافت تسهيلات اقساطي") + in_use + doc,
                      nagad + QStringLiteral("پرداخت تسهيلات اقساطي") + in_use + doc,
                      nagad + QStringLiteral("دريافت اسناد بهادار") + in_use + doc,
                      nagad + QStringLiteral("پرداخت اسناد بهادار") + in_use + doc},
                     w + QStringLiteral("نقدينگي") + is_final + doc, "serial"});
        // The two columns stand in the opposite order to those of sale_book below; keep each pair
        // as it is when copying an entry.
        p.push_back({"stock_book", nullptr, {QStringLiteral("no_sanad"), QStringLiteral("serial")}, "final", false,
                     {w + QStringLiteral("وارده انبار") + is_final + doc, w + QStringLiteral("صادره انبار") + is_final + doc},
                     w + QStringLiteral("انبار") + is_final + doc, "serial", {}, "stock_book_radif"});
        p.push_back({"sale_book", nullptr, {QStringLiteral("serial"), QStringLiteral("no_sanad")}, "final", false,
                     {w + QStringLiteral("فروش") + is_final + QStringLiteral(" سريال فروش شماره  "),
                      w + QStringLiteral("خريد") + is_final + QStringLiteral(" سريال خريد شماره  "),
                      w + QStringLiteral("پيش فاكتور فروش") + is_final + QStringLiteral(" سريال پيش فاكتور شماره  "),
                      w + QStringLiteral("پيش فاكتور خريد") + is_final + QStringLiteral(" سريال پيش فاكتور شماره  "),
                      w + QStringLiteral("فاكتورهاي برگشتي سال قبل سيستم فروش") + in_use + serial,
                      w + QStringLiteral(" فاكتورهاي برگشتي سال قبل سيستم خريد") + in_use + serial,
                      w + QStringLiteral(" فاكتورهاي برگشتي فروش") + in_use + serial,
                      w + QStringLiteral(" فاكتورهاي برگشتي خريد") + in_use + serial},
                     w + QStringLiteral("فروش و خريد") + is_final + serial, "serial", {}, "sale_book_radif"});
        // Letters name persons in gir and faras, and the number put after the text comes from
        // daftar_num, not from serial as in the entries above.
        p.push_back({"kavon_sanad", nullptr, {}, "final", false,
                     {w + QStringLiteral("کاونخانه .. نامه هاي وارده") + is_final + row,
                      w + QStringLiteral("کاونخانه .. نامه هاي صادره ") + is_final + row,
                      w + QStringLiteral("کاونخانه .. نامه هاي داخلي") + is_final + row},
                     w + QStringLiteral("کاونخانه") + is_final + row, "daftar_num",
                     {QStringLiteral("gir"), QStringLiteral("faras")}});
        p.push_back({"gharar_sanad", nullptr, {}, "final", false, {},
                     w + QStringLiteral("قراردادها") + is_final + QStringLiteral(" شماره قرارداد  "), "number"});
        return p;
    }();
    return places;
}

struct person_row {
    person_kind kind = person_kind::natural;
};

// Looks the person up by the exact stored code. The optional tells a missing person from a found
// one, and a no_person other than 1 counts as legal.
std::optional<person_row> person_of(connection& conn, short company, const QString& code)
{
    const QVariant kind = conn.scalar(QStringLiteral("SELECT no_person FROM file_person WHERE company = ? AND serial = ?"),
                                      {company, code});
    if (!kind.isValid())
        return std::nullopt;
    return person_row{kind.toInt() == 1 ? person_kind::natural : person_kind::legal};
}

// A refusal found inside the name change's lock: thrown through the write
// so that its unit of work keeps nothing.
struct name_refused {
    QString text;
};

// Asks without regard to the kind, because natural and legal persons share one range of codes. The
// code must already be padded: "12" would not match a stored "00012".
bool code_held(connection& conn, short company, const QString& code)
{
    return conn.scalar(QStringLiteral("SELECT 1 FROM file_person WHERE company = ? AND serial = ? LIMIT 1"), {company, code})
        .isValid();
}

} // namespace

// Both changes call this twice, once before the question and once inside the write. The returned
// text can be shown to the user as it is.
std::optional<QString> person_final_use(connection& conn, short company, const QString& code)
{
    return store::final_use(conn, person_final_places(), QStringLiteral("person"), company, code);
}

QString typed_person_code(const QString& typed, int width)
{
    const QString digits = trim_blanks(typed);
    if (digits.isEmpty())
        return {};
    // Only the digits 0 to 9 pass; Persian digits, signs and inner blanks make the whole text
    // unusable rather than being dropped.
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {};
    // An all-zero code would be 0 in code_number, the same value that stands for a code that is no
    // number.
    if (digits.count(QLatin1Char('0')) == digits.size())
        return {};
    return zero_pad(digits, width);
}

renaming_result change_person_code(connection& conn, short company, const QString& old_code, const QString& typed,
                                   const companies::log_actor& actor, const std::function<bool()>& go_on,
                                   work_progress& progress)
{
    // The old code is trimmed but not padded, so it has to be passed as it is stored.
    const QString from = old_code.trimmed();
    if (from.isEmpty())
        return renaming_result::refused(renaming_texts::person_missing, QStringLiteral("file_list"));
    const QString to = typed_person_code(typed, read_party_settings(conn, company).serial_width);
    if (to.isEmpty())
        return renaming_result::refused(renaming_texts::code_missing, QStringLiteral("mfile"));
    // The person's own code counts as held too: with width 5, typing "12" for the person 00012
    // gives "00012" and is refused as taken.
    if (code_held(conn, company, to))
        return renaming_result::refused(renaming_texts::code_taken, QStringLiteral("mfile"));
    if (const std::optional<QString> use = person_final_use(conn, company, from))
        return renaming_result::refused(*use);
    // An empty go_on means no question is asked. A no returns an empty message, which tells the
    // caller to show nothing.
    if (go_on && !go_on())
        return renaming_result::refused(QString());
    // Inside the lock the person is still there, the code still free and
    // no document turned final meanwhile; the person's history, pages and
    // files move with it, by its kind.
    const auto inside = [&](connection& c) -> std::optional<QString> {
        // Finds the person under the old code, so this callback has to run while file_person still
        // holds it; after the rewrite it would report the person as missing.
        const std::optional<person_row> person = person_of(c, company, from);
        if (!person)
            return renaming_texts::person_missing;
        if (code_held(c, company, to))
            return renaming_texts::code_taken;
        if (std::optional<QString> use = person_final_use(c, company, from))
            return use;
        const person_kind_codes codes = codes_of(person->kind);
        // Pictures, files and history are keyed by the number and not by the padded text: a change
        // from 00012 to 00345 moves them from 12 to 345. The kind decides which owner codes they
        // are kept under.
        const qint64 old_number = code_number(from);
        const qint64 new_number = code_number(to);
        // Signature samples and scanned pages share the pictures table and differ only in the
        // owner code, so each needs its own move.
        for (const int owner : {codes.signatures, codes.scans})
            store::move_attachments(c, QStringLiteral("pictures"), {company, owner, old_number}, new_number);
        store::move_attachments(c, QStringLiteral("data_public"), {company, codes.files, old_number}, new_number);
        move_document_history(c, company, codes.history, old_number, new_number);
        return std::nullopt;
    };
    // The result is a refusal text, or nullopt when the change was made.
    const std::optional<QString> refused = store::rewrite_code(
        store::login{&conn, company, actor, {}, {}}, QStringLiteral("person"), from, to,
        store::write_log{QStringLiteral("تغيير"), QStringLiteral(" تغيير كد شخص از ") + from + QStringLiteral(" به ") + to, {}},
        {int(routines::status_table::file_person)}, inside, progress);
    if (refused)
        return renaming_result::refused(*refused);
    return renaming_result::ok();
}

renaming_result change_person_name(connection& conn, short company, const QString& old_code, const QString& list_name,
                                   const QString& name, const QString& family, const companies::log_actor& actor,
                                   const std::function<bool()>& go_on)
{
    const QString code = old_code.trimmed();
    if (code.isEmpty())
        return renaming_result::refused(renaming_texts::person_missing, QStringLiteral("file_list"));
    const QString new_name = name.trimmed();
    if (new_name.isEmpty())
        return renaming_result::refused(renaming_texts::name_missing, QStringLiteral("mname"));
    // The kind is needed before the remaining checks, since it decides which columns hold the name
    // and what counts as a duplicate.
    const std::optional<person_row> person = person_of(conn, company, code);
    if (!person)
        return renaming_result::refused(renaming_texts::person_missing, QStringLiteral("file_list"));
    // A legal person's whole name is kept in the family column, so new_family takes new_name and
    // the family argument is ignored.
    const bool natural = person->kind == person_kind::natural;
    // A natural person's family name left empty stays as it is: an empty
    // box never wipes it.
    QString new_family = natural ? family.trimmed() : new_name;
    if (natural && new_family.isEmpty())
        new_family = conn.scalar(QStringLiteral("SELECT family FROM file_person WHERE company = ? AND serial = ?"),
                                 {company, code})
                         .toString()
                         .trimmed();
    // A natural person clashes on first name and family together, a legal person on the family
    // column alone. The person's own row is not left out, so entering the present name again is
    // refused as taken. The same test serves before and inside the write, on whichever connection
    // it is given.
    const auto taken = [&](connection& c) {
        return natural ? c.scalar(QStringLiteral("SELECT 1 FROM file_person WHERE company = ? AND name = ? AND family = ? LIMIT 1"),
                                  {company, new_name, new_family})
                             .isValid()
                       : c.scalar(QStringLiteral("SELECT 1 FROM file_person WHERE company = ? AND family = ? LIMIT 1"),
                                  {company, new_family})
                             .isValid();
    };
    if (taken(conn))
        return renaming_result::refused(renaming_texts::name_taken, QStringLiteral("mname"));
    if (const std::optional<QString> use = person_final_use(conn, company, code))
        return renaming_result::refused(*use);
    if (go_on && !go_on())
        return renaming_result::refused(QString());
    // char_name holds the first character of the family column: "abc" gives "a". Both UPDATEs
    // write the two together so that they stay in step.
    const QString first = new_family.isEmpty() ? QString() : new_family.left(1);
    try {
        // The callback returns no value, unlike the one for the code change, so a refusal leaves
        // it as a name_refused exception. The question has been answered by now, so the lock is
        // not held while the user is thinking.
        store::logged_write(
            store::login{&conn, company, actor, {}, {}}, person_lock,
            [&](connection& c) {
                if (!person_of(c, company, code))
                    throw name_refused{renaming_texts::person_missing};
                if (taken(c))
                    throw name_refused{renaming_texts::name_taken};
                if (std::optional<QString> use = person_final_use(c, company, code))
                    throw name_refused{*use};
                // For a legal person the name column is left untouched; only family and char_name
                // change.
                if (natural)
                    c.exec(QStringLiteral("UPDATE file_person SET family = ?, name = ?, char_name = ? WHERE serial = ? AND company = ?"),
                           {new_family, new_name, first, code, company});
                else
                    c.exec(QStringLiteral("UPDATE file_person SET family = ?, char_name = ? WHERE serial = ? AND company = ?"),
                           {new_family, first, code, company});
            },
            store::write_log{QStringLiteral("تغيير"),
                             QStringLiteral(" تغيير نام شخص از ") + list_name.trimmed() + QStringLiteral(" به ") + new_name, {}},
            {int(routines::status_table::file_person)});
    } catch (const name_refused& r) {
        // The refusals found inside the write carry no box name, so the form leaves the focus
        // where it is.
        return renaming_result::refused(r.text);
    }
    return renaming_result::ok();
}

} // namespace kavon::parties
