#include "contracts/contract_register.h"
#include "contracts/field_names.h"

#include "contracts/contract_line_math.h"
#include "contracts/contract_register_parts.h"

#include <QLocale>
#include <cmath>

#include "database/connection.h"
#include "database/schema.h"
#include "database/store/declared_query.h"
#include "database/store/register_locks.h"
#include "documents/kinds/document_kinds.h"
#include "documents/numbering/document_numbering.h"
#include "database/store/store_texts.h"
#include "kit/finalise/period_finalise.h"
#include "services/data/decimal.h"
#include "services/data/document_history.h"
#include "services/data/persian_date.h"

namespace kavon::contracts {

using store::declared_query;
using store::declared_row;
using store::save_outcome;

namespace {

const QString serial = QStringLiteral("serial");
const QString number = QStringLiteral("number");
const int history_kind = 28;


// A number box's text in ASCII: digits of any script, separators dropped.
QString ascii_number(const QVariant& value)
{
    QString t = value.toString().trimmed();
    QString ascii;
    for (const QChar c : t) {
        if (c.isDigit())
            ascii += QChar(u'0' + c.digitValue());
        else if (c == u'.' || c == u'/' || c == u'\u066B')
            ascii += u'.';
        else if (c == u'-' && ascii.isEmpty())
            ascii += c;
    }
    return ascii;
}

// A number box's value; 0 when empty or no number.
double number_of(const QVariant& value)
{
    bool ok = false;
    const double v = ascii_number(value).toDouble(&ok);
    return ok ? v : 0;
}

// The stored row of a serial (the final flag, the date), read now.
std::optional<declared_row> stored_row(connection& conn, short company, qint64 at, const QStringList& columns)
{
    declared_query q(conn, latin_name("gharar_sanad"));
    q.select(columns).equal(latin_name("company"), company).equal(serial, at).limit(1);
    const auto rows = q.rows();
    if (rows.empty())
        return std::nullopt;
    declared_row r;
    for (int i = 0; i < columns.size(); ++i)
        r.set(columns.at(i), rows.rows().front().value(i));
    return r;
}

bool is_final(connection& conn, short company, qint64 at)
{
    const std::optional<declared_row> row = stored_row(conn, company, at, {latin_name("final")});
    return row && row->text(latin_name("final")).trimmed() == QLatin1String("1");
}

// Another contract of the company holds the trimmed number (any but the
// serial's own unless a new one is typed).
bool number_taken(connection& conn, short company, const QString& typed, qint64 own, bool adding)
{
    declared_query q(conn, latin_name("gharar_sanad"));
    q.equal(latin_name("company"), company).equal(number, typed.trimmed());
    if (!adding)
        q.not_equal(serial, own);
    return q.exists();
}

// `film`: the film contracts' checks, which end with the party.
std::optional<contract_refusal> field_refusal(const declared_row& row, bool film = false)
{
    const auto refuse = [](const QString& reason, const char* focus) {
        return contract_refusal{contract_texts::refusal(reason), QString::fromLatin1(focus)};
    };
    if (row.text(number).trimmed().isEmpty())
        return refuse(contract_texts::no_number, "mnumber");
    if (is_blank_date(row.text(latin_name("date"))))
        return refuse(contract_texts::no_date, "MDATE");
    if (is_blank_date(row.text(latin_name("date_begin"))))
        return refuse(contract_texts::no_begin, "mdate_begin");
    if (is_blank_date(row.text(latin_name("date_end"))))
        return refuse(contract_texts::no_end, "mdate_end");
    const QString party = row.text(latin_name("person")).trimmed();
    if (party.isEmpty() || party == QLatin1String("0"))
        return refuse(contract_texts::no_party, "person_list");
    if (film)
        return std::nullopt;
    if (number_of(row.value(latin_name("money"))) == 0)
        return refuse(contract_texts::no_amount, "mmoney");
    if (row.text(latin_name("no")).trimmed().isEmpty())
        return refuse(contract_texts::no_kind, "mno");
    const bool currency = number_of(row.value(latin_name("dollar"))) != 0;
    const bool type = !row.text(latin_name("no_dollar")).trimmed().isEmpty();
    const bool rate = number_of(row.value(latin_name("dollar_change"))) != 0;
    if (currency && !type)
        return refuse(contract_texts::currency_no_type, "mNO_DOLLAR");
    if (currency && !rate)
        return refuse(contract_texts::currency_no_rate, "mdollar_change");
    if (!currency && type)
        return refuse(contract_texts::type_no_currency, "mNO_DOLLAR");
    if (!currency && rate)
        return refuse(contract_texts::rate_no_currency, "mdollar_change");
    if (row.text(latin_name("situation")).trimmed().isEmpty())
        return refuse(contract_texts::no_situation, "msituation");
    return std::nullopt;
}

// Step 15: a goods line with an item code naming no item of the company.
std::optional<contract_refusal> goods_refusal(connection& conn, short company,
                                              const std::vector<declared_row>& goods)
{
    for (size_t i = 0; i < goods.size(); ++i) {
        const QString code = goods[i].text(latin_name("part")).trimmed();
        if (code.isEmpty())
            continue;
        declared_query q(conn, latin_name("stock_part"));
        q.equal(latin_name("company"), company).equal(number, code);
        if (!q.exists())
            return contract_refusal{contract_texts::line_head + QString::number(i + 1) + QStringLiteral("\r")
                                        + contract_texts::line_tail,
                                    {}};
    }
    return std::nullopt;
}

// The date order of the save, when the settings ask for it: a saved
// contract against the serials beside it, a new one against the last.
std::optional<QString> date_order_refusal(connection& conn, short company, const QString& date,
                                          std::optional<qint64> own)
{
    const QString typed = date.trimmed();
    if (own) {
        if (const auto before = stored_row(conn, company, *own - 1, {latin_name("date")}))
            if (before->text(latin_name("date")).trimmed() > typed)
                return contract_texts::earlier_later;
        if (const auto after = stored_row(conn, company, *own + 1, {latin_name("date")}))
            if (after->text(latin_name("date")).trimmed() < typed)
                return contract_texts::later_earlier;
        return std::nullopt;
    }
    declared_query last(conn, latin_name("gharar_sanad"));
    last.select({latin_name("date")}).equal(latin_name("company"), company).order_by(serial, true).limit(1);
    const auto rows = last.rows();
    if (!rows.empty() && rows.rows().front().value(0).toString().trimmed() > typed)
        return contract_texts::before_last;
    return std::nullopt;
}

// A whole amount of a number box; a number beyond 64 bits stays as typed,
// for the store to refuse.
QVariant whole_amount(const QVariant& value)
{
    // Read exactly, never through a double: the widest amount goes in
    // digit for digit, a fraction rounded half away from zero.
    const QString ascii = ascii_number(value);
    if (ascii.isEmpty())
        return qlonglong(0);
    if (const std::optional<qint64> whole = kavon::whole_amount(ascii))
        return qlonglong(*whole);
    // No number is 0; one beyond 64 bits stays as typed.
    return number_of(value) == 0 ? QVariant(qlonglong(0)) : QVariant(value.toString());
}

// The header as it is stored: texts trimmed by the store, amounts whole,
// the currency amount with two decimals, the flag of a new contract "0";
// schedule rows without a date or without an amount (an amount of 0 is
// one) and deductions without a name or an amount dropped.
void prepare(store::register_store&, store::declared_record& record, const store::declared_record*)
{
    declared_row& row = record.row;
    for (const char* c : {"money", "kavon", "dollar_change", "rasmi"})
        row.set(latin_name(c), whole_amount(row.value(latin_name(c))));
    row.set(latin_name("dollar"), std::nearbyint(number_of(row.value(latin_name("dollar"))) * 100) / 100);
    for (const char* c : {"date", "date_begin", "date_end"})
        if (is_blank_date(row.text(latin_name(c))))
            row.set(latin_name(c), empty_date_text);
    for (const char* c : {"center", "projeh"})
        if (!row.contains(latin_name(c)))
            row.set(latin_name(c), QString());
    std::vector<declared_row>& schedule = record.lines[contract_lines::schedule];
    // A schedule row goes with its date and an amount typed, 0 too.
    std::erase_if(schedule, [](const declared_row& l) {
        return is_blank_date(l.text(latin_name("date"))) || l.text(latin_name("money")).trimmed().isEmpty();
    });
    for (declared_row& l : schedule)
        l.set(latin_name("money"), whole_amount(l.value(latin_name("money"))));
    std::vector<declared_row>& deductions = record.lines[contract_lines::deductions];
    std::erase_if(deductions, [](const declared_row& l) {
        return l.text(latin_name("name")).trimmed().isEmpty() || number_of(l.value(latin_name("money"))) == 0;
    });
    for (declared_row& l : deductions)
        l.set(latin_name("money"), whole_amount(l.value(latin_name("money"))));
    std::vector<declared_row>& goods = record.lines[contract_lines::goods];
    // A line without an item code is not stored (the child's needed
    // column); it still counts in the lines' positions the check names.
    // Quantities keep two decimals, prices and amounts are whole, each
    // rounded half to even.
    for (declared_row& l : goods) {
        l.remove(latin_name("part_name"));
        l.set(latin_name("quantity"), hundredths_text(hundredths(l.text(latin_name("quantity")))));
        // A whole price or amount keeps all its digits (to either end of
        // 64 bits); one with decimals is rounded.
        for (const char* c : {"fee", "amount"}) {
            bool whole = false;
            const qint64 stored = l.text(latin_name(c)).trimmed().toLongLong(&whole);
            l.set(latin_name(c), qlonglong(whole ? stored : whole_half_even(hundredths(l.text(latin_name(c))))));
        }
    }
}

store::child_decl lines_of(const QString& table, QStringList columns)
{
    store::child_decl c;
    c.table = table;
    c.link = {serial};
    c.columns = std::move(columns);
    // Lines have no order column: they are given back as stored.
    c.sorted = false;
    return c;
}

} // namespace

QString contract_texts::refusal(const QString& reason) { return reason + QStringLiteral("\r\r") + refused_tail; }

QStringList contract_kinds()
{
    return {QStringLiteral("خريد"),      QStringLiteral("فروش"),       QStringLiteral("ساخت و توليد"),
            QStringLiteral("خريد خدمات"), QStringLiteral("فروش خدمات"), QStringLiteral("متفرقه")};
}

QStringList contract_situations()
{
    return {QStringLiteral("در حال اجرا"), QStringLiteral("پايان يافته"), QStringLiteral("معوق شده")};
}

const documents::document_kind& contract_kind()
{
    return documents::document_kinds::registry().kind(QStringLiteral("contract"));
}

const store::settings_decl& contract_setup()
{
    static const store::settings_decl decl = [] {
        store::settings_decl d;
        d.table = QStringLiteral("gharar_setup");
        return d;
    }();
    return decl;
}

bool dates_in_order(const store::login& who)
{
    store::settings_row settings(contract_setup(), who);
    return settings.load().value(QStringLiteral("control_date")).toInt() == 1;
}

namespace {

std::optional<contract_refusal> duplicate_refusal(connection& conn, short company, const QString& typed, qint64 own,
                                                  bool adding)
{
    if (!number_taken(conn, company, typed, own, adding))
        return std::nullopt;
    return contract_refusal{contract_texts::refusal(contract_texts::duplicate_number), QStringLiteral("mnumber")};
}

// The checks of a save on the record as typed, in their order: the stored
// contract final, the boxes, the number typed held by another contract,
// the goods lines' items.
std::optional<contract_refusal> typed_refusal(connection& conn, short company, bool final_stored, qint64 own,
                                              bool adding, const declared_row& row,
                                              const QMap<QString, std::vector<declared_row>>& lines,
                                              bool film = false)
{
    if (final_stored)
        return contract_refusal{contract_texts::refusal(contract_texts::final_document), {}};
    if (std::optional<contract_refusal> r = field_refusal(row, film))
        return r;
    if (std::optional<contract_refusal> r = duplicate_refusal(conn, company, row.text(number), own, adding))
        return r;
    const auto goods = lines.constFind(contract_lines::goods);
    if (goods != lines.cend())
        return goods_refusal(conn, company, *goods);
    return std::nullopt;
}

save_outcome refused_by(const contract_refusal& r) { return save_outcome::refused(r.message, r.focus); }

// Inside the save, under the lock: the checks of the record as typed, then
// a quoted number kept as stored (the use and the keeping said on the
// way; the use step puts it back), and the date order when the settings
// ask for it.
std::optional<save_outcome> save_refusal(store::register_store& rs, const declared_row* stored, const declared_row& row,
                                         const QMap<QString, std::vector<declared_row>>& lines, bool film = false)
{
    connection& conn = rs.conn();
    const short company = rs.who().company;
    const qint64 own = stored ? stored->value(serial).toLongLong() : 0;
    // A register that does not own the flag reads it here.
    const bool final_stored = stored && (stored->contains(latin_name("final"))
                                             ? stored->text(latin_name("final")).trimmed() == QLatin1String("1")
                                             : is_final(conn, company, own));
    if (std::optional<contract_refusal> r = typed_refusal(conn, company, final_stored, own, !stored, row, lines, film))
        return refused_by(*r);
    if (stored) {
        const QString kept = stored->text(number).trimmed();
        if (const std::optional<QString> use = rs.use_of(kept)) {
            if (!use->isEmpty())
                rs.tell(*use);
            if (row.text(number).trimmed() != kept) {
                rs.tell(contract_texts::number_kept);
                if (std::optional<contract_refusal> r = duplicate_refusal(conn, company, stored->text(number), own, false))
                    return refused_by(*r);
            }
        }
    }
    if (dates_in_order(rs.who()))
        if (std::optional<QString> r = date_order_refusal(conn, company, row.text(latin_name("date")),
                                                          stored ? std::optional<qint64>(own) : std::nullopt))
            return save_outcome::refused(*r, QStringLiteral("MDATE"));
    return std::nullopt;
}

} // namespace

std::optional<contract_refusal> check_contract(connection& conn, short company, const store::declared_record& record,
                                               bool adding)
{
    const qint64 own = record.row.value(serial).toLongLong();
    return typed_refusal(conn, company, !adding && is_final(conn, company, own), own, adding, record.row,
                         record.lines);
}

std::optional<contract_refusal> check_film_contract(connection& conn, short company,
                                                    const store::declared_record& record, bool adding)
{
    const qint64 own = record.row.value(serial).toLongLong();
    return typed_refusal(conn, company, !adding && is_final(conn, company, own), own, adding, record.row,
                         record.lines, true);
}

namespace {
// The film contracts' save refusal: their seven checks, the quoted number
// kept, the date order.
std::optional<save_outcome> film_save_refusal(store::register_store& rs, const declared_row* stored,
                                              const declared_row& row,
                                              const QMap<QString, std::vector<declared_row>>& lines)
{
    return save_refusal(rs, stored, row, lines, true);
}
} // namespace

std::optional<qint64> find_by_serial(connection& conn, short company, const QString& typed)
{
    bool ok = false;
    const qint64 wanted = typed.trimmed().toLongLong(&ok);
    if (!ok || wanted <= 0)
        return std::nullopt;
    if (!stored_row(conn, company, wanted, {serial}))
        return std::nullopt;
    return wanted;
}

std::optional<qint64> find_by_number(connection& conn, short company, const QString& typed)
{
    declared_query q(conn, latin_name("gharar_sanad"));
    q.select({serial}).equal(latin_name("company"), company).equal(number, typed.trimmed()).limit(1);
    const QVariant found = q.scalar();
    if (!found.isValid() || found.isNull())
        return std::nullopt;
    return found.toLongLong();
}

QString contract_change_refusal(const store::login& who, qint64 at, bool inside_write, contract_change what)
{
    if (!who.allowed(contract_rights::update))
        return kit::finalise_texts::no_right;
    connection& conn = who.db();
    if (inside_write)
        store::lock_numbering(conn, *contract_register(), who.company);
    const std::optional<declared_row> row = at > 0 ? stored_row(conn, who.company, at, {latin_name("final")}) : std::nullopt;
    if (!row)
        return store::texts::changed_meanwhile;
    if (what != contract_change::new_page && row->text(latin_name("final")).trimmed() == QLatin1String("1"))
        return contract_texts::refusal(contract_texts::final_document);
    return {};
}

store::attachment_owner contract_pages(short company, qint64 at, int series)
{
    int code = 0;
    int seen = 0;
    for (const documents::store_code& c : contract_kind().codes)
        if (c.store == QLatin1String("pictures") && seen++ == series)
            code = c.code.toInt();
    return {company, code, at, {}, {}, store::numbering_locks(*contract_register(), company)};
}

store::attachment_owner contract_files(short company, qint64 at)
{
    store::attachment_owner owner = contract_pages(company, at, 0);
    owner.kind = contract_kind().code_in(latin_name("data_public")).toInt();
    return owner;
}

std::optional<contract_delete_block> contract_delete_refusal(store::register_store& contracts, qint64 at)
{
    connection& conn = contracts.conn();
    const std::optional<declared_row> row = stored_row(conn, contracts.who().company, at, {latin_name("final"), number});
    if (!row)
        return std::nullopt;
    if (row->text(latin_name("final")).trimmed() == QLatin1String("1"))
        return contract_delete_block{contract_delete_block::cause::final, contract_texts::final_remove};
    if (std::optional<QString> use = contracts.use_of(row->text(number).trimmed()))
        return contract_delete_block{contract_delete_block::cause::quoted, *use};
    return std::nullopt;
}

std::shared_ptr<const store::register_decl> contract_register()
{
    static const std::shared_ptr<const store::register_decl> declared = [] {
        auto d = std::make_shared<store::register_decl>();
        d->table = QStringLiteral("gharar_sanad");
        d->key_columns = {serial};
        // The screen's own columns; the film columns and the flags no
        // contract screen sets keep what they hold.
        d->owned = {serial,        number,        latin_name("number_main"), latin_name("rasmi"),   latin_name("date"),    latin_name("date_begin"),
                    latin_name("date_end"), latin_name("person"),   latin_name("money"),       latin_name("mozoh"),   latin_name("no"),      latin_name("situation"),
                    latin_name("takhir"),   latin_name("attach"),   latin_name("final"),       latin_name("center"),  latin_name("projeh"),  latin_name("kavon"),
                    latin_name("no_kavon"), latin_name("dollar"),   latin_name("no_dollar"),   latin_name("dollar_change"), latin_name("payman")};
        // The final flag is read under the lock by the check, which says so
        // in its own words.
        d->uncompared = {latin_name("final")};
        d->untrimmed = {latin_name("date"), latin_name("date_begin"), latin_name("date_end")};
        d->number = {serial};
        d->numbering_scopes = {documents::scope_lock_of(contract_kind())};
        d->children = {lines_of(contract_lines::goods, {latin_name("part"), latin_name("quantity"), latin_name("fee"), latin_name("amount"), latin_name("explain")}),
                       lines_of(contract_lines::schedule, {latin_name("date"), latin_name("money"), latin_name("attach")}),
                       lines_of(contract_lines::deductions, {latin_name("name"), latin_name("money"), latin_name("attach")})};
        d->children[0].shown = {{latin_name("part_name"), latin_name("part"), latin_name("stock_part"), number, latin_name("name")}};
        d->children[0].needed = {latin_name("part")};
        // A quoted contract keeps its number; the delete's use check is the
        // register's own (after the final flag).
        store::usage_decl usage;
        usage.domain = QStringLiteral("contract");
        usage.column = number;
        usage.keep = {number};
        usage.refuse_delete = false;
        d->usage = usage;
        d->log_module = companies::module_log::gharar;
        d->log_save = contract_texts::log_save;
        d->log_remove = contract_texts::log_remove;
        d->log_detail = [](const declared_row& row) { return row.text(number).trimmed(); };

        d->hooks.prepare = prepare;
        // A date that is no day of the calendar: the date box's own reason.
        d->value_text = date_refusal_text(contract_texts::refusal);
        d->hooks.check = [](store::register_store& rs, const declared_row* stored, declared_row& row,
                            const store::answers&) -> std::optional<save_outcome> {
            if (!rs.who().allowed(contract_rights::update))
                return save_outcome::refused(kit::finalise_texts::no_right);
            // The flag is the finalising dialogs' own: "0" on a new contract.
            // Finalised meanwhile is read under the lock by the checks.
            row.set(latin_name("final"), stored ? stored->value(latin_name("final")) : QVariant(QStringLiteral("0")));
            return std::nullopt;
        };
        // Every other check, in its order, once the lines are at hand.
        d->hooks.check_lines = [](store::register_store& rs, const declared_row* stored, const declared_row& row,
                                  const QMap<QString, std::vector<declared_row>>& lines) {
            return save_refusal(rs, stored, row, lines);
        };
        d->hooks.after_save = [](store::register_store& rs, const declared_row& row, const declared_row* before) {
            log_document_action(rs.who(), row.value(serial).toLongLong(), history_kind,
                                before ? history_action::save : history_action::insert);
        };
        d->hooks.before_remove = [](store::register_store& rs,
                                    const declared_row& stored) -> std::optional<save_outcome> {
            if (!rs.who().allowed(contract_rights::remove))
                return save_outcome::refused(kit::finalise_texts::no_right);
            if (std::optional<contract_delete_block> block =
                    contract_delete_refusal(rs, stored.value(serial).toLongLong())) {
                if (block->why == contract_delete_block::cause::final)
                    return save_outcome::refused(block->message);
                return save_outcome::refused(block->message + QStringLiteral("\r\r") + contract_texts::quoted_remove);
            }
            return std::nullopt;
        };
        // The numbering removes the contract with every row hanging on its
        // serial and moves the later contracts down.
        d->hooks.erase = [](store::register_store& rs, const declared_row& stored) {
            return documents::erase_document(rs, contract_kind(), stored);
        };
        return d;
    }();
    return declared;
}

const contract_register_parts& contract_parts()
{
    static const contract_register_parts parts{prepare, film_save_refusal, number_of, whole_amount};
    return parts;
}

} // namespace kavon::contracts
