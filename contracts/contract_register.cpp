#include "contracts/contract_register.h"

#include "contracts/contract_line_math.h"

#include <QLocale>
#include <cmath>

#include "database/connection.h"
#include "database/schema.h"
#include "database/store/declared_query.h"
#include "documents/kinds/document_kinds.h"
#include "documents/numbering/document_numbering.h"
#include "database/store/store_texts.h"
#include "kit/finalise/period_finalise.h"
#include "services/data/document_history.h"
#include "services/data/persian_date.h"
#include "services/login_state.h"

namespace kavon::contracts {

using store::declared_query;
using store::declared_row;
using store::save_outcome;

namespace {

const QString serial = QStringLiteral("serial");
const QString number = QStringLiteral("number");
const int history_kind = 28;

QString s(const char* text) { return QString::fromLatin1(text); }

// A number box's value: digits of any script, separators dropped; 0 when
// empty or no number.
double number_of(const QVariant& value)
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
    bool ok = false;
    const double v = ascii.toDouble(&ok);
    return ok ? v : 0;
}

// The stored row of a serial (the final flag, the date), read now.
std::optional<declared_row> stored_row(connection& conn, short company, qint64 at, const QStringList& columns)
{
    declared_query q(conn, s("gharar_sanad"));
    q.select(columns).equal(s("company"), company).equal(serial, at).limit(1);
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
    const std::optional<declared_row> row = stored_row(conn, company, at, {s("final")});
    return row && row->text(s("final")).trimmed() == QLatin1String("1");
}

// Another contract of the company holds the trimmed number (any but the
// serial's own unless a new one is typed).
bool number_taken(connection& conn, short company, const QString& typed, qint64 own, bool adding)
{
    declared_query q(conn, s("gharar_sanad"));
    q.equal(s("company"), company).equal(number, typed.trimmed());
    if (!adding)
        q.not_equal(serial, own);
    return q.exists();
}

std::optional<contract_refusal> field_refusal(const declared_row& row)
{
    const auto refuse = [](const QString& reason, const char* focus) {
        return contract_refusal{contract_texts::refusal(reason), QString::fromLatin1(focus)};
    };
    if (row.text(number).trimmed().isEmpty())
        return refuse(contract_texts::no_number, "mnumber");
    if (is_blank_date(row.text(s("date"))))
        return refuse(contract_texts::no_date, "MDATE");
    if (is_blank_date(row.text(s("date_begin"))))
        return refuse(contract_texts::no_begin, "mdate_begin");
    if (is_blank_date(row.text(s("date_end"))))
        return refuse(contract_texts::no_end, "mdate_end");
    const QString party = row.text(s("person")).trimmed();
    if (party.isEmpty() || party == QLatin1String("0"))
        return refuse(contract_texts::no_party, "person_list");
    if (number_of(row.value(s("money"))) == 0)
        return refuse(contract_texts::no_amount, "mmoney");
    if (row.text(s("no")).trimmed().isEmpty())
        return refuse(contract_texts::no_kind, "mno");
    const bool currency = number_of(row.value(s("dollar"))) != 0;
    const bool type = !row.text(s("no_dollar")).trimmed().isEmpty();
    const bool rate = number_of(row.value(s("dollar_change"))) != 0;
    if (currency && !type)
        return refuse(contract_texts::currency_no_type, "mNO_DOLLAR");
    if (currency && !rate)
        return refuse(contract_texts::currency_no_rate, "mdollar_change");
    if (!currency && type)
        return refuse(contract_texts::type_no_currency, "mNO_DOLLAR");
    if (!currency && rate)
        return refuse(contract_texts::rate_no_currency, "mdollar_change");
    if (row.text(s("situation")).trimmed().isEmpty())
        return refuse(contract_texts::no_situation, "msituation");
    return std::nullopt;
}

// Step 15: a goods line with an item code naming no item of the company.
std::optional<contract_refusal> goods_refusal(connection& conn, short company,
                                              const std::vector<declared_row>& goods)
{
    for (size_t i = 0; i < goods.size(); ++i) {
        const QString code = goods[i].text(s("part")).trimmed();
        if (code.isEmpty())
            continue;
        declared_query q(conn, s("stock_part"));
        q.equal(s("company"), company).equal(number, code);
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
        if (const auto before = stored_row(conn, company, *own - 1, {s("date")}))
            if (before->text(s("date")).trimmed() > typed)
                return contract_texts::earlier_later;
        if (const auto after = stored_row(conn, company, *own + 1, {s("date")}))
            if (after->text(s("date")).trimmed() < typed)
                return contract_texts::later_earlier;
        return std::nullopt;
    }
    declared_query last(conn, s("gharar_sanad"));
    last.select({s("date")}).equal(s("company"), company).order_by(serial, true).limit(1);
    const auto rows = last.rows();
    if (!rows.empty() && rows.rows().front().value(0).toString().trimmed() > typed)
        return contract_texts::before_last;
    return std::nullopt;
}

// A whole amount of a number box; a number beyond 64 bits stays as typed,
// for the store to refuse.
QVariant whole_amount(const QVariant& value)
{
    const double v = number_of(value);
    return std::fabs(v) < 9.2e18 ? QVariant(qlonglong(std::llround(v))) : QVariant(value.toString());
}

// The header as it is stored: texts trimmed by the store, amounts whole,
// the currency amount with two decimals, the flag of a new contract "0";
// schedule rows without a date or an amount and deductions without a name
// or an amount dropped.
void prepare(store::register_store&, store::declared_record& record, const store::declared_record*)
{
    declared_row& row = record.row;
    for (const char* c : {"money", "kavon", "dollar_change", "rasmi"})
        row.set(s(c), whole_amount(row.value(s(c))));
    row.set(s("dollar"), std::nearbyint(number_of(row.value(s("dollar"))) * 100) / 100);
    for (const char* c : {"date", "date_begin", "date_end"})
        if (is_blank_date(row.text(s(c))))
            row.set(s(c), empty_date_text);
    for (const char* c : {"center", "projeh"})
        if (!row.contains(s(c)))
            row.set(s(c), QString());
    std::vector<declared_row>& schedule = record.lines[contract_lines::schedule];
    std::erase_if(schedule, [](const declared_row& l) {
        return is_blank_date(l.text(s("date"))) || number_of(l.value(s("money"))) == 0;
    });
    for (declared_row& l : schedule)
        l.set(s("money"), whole_amount(l.value(s("money"))));
    std::vector<declared_row>& deductions = record.lines[contract_lines::deductions];
    std::erase_if(deductions, [](const declared_row& l) {
        return l.text(s("name")).trimmed().isEmpty() || number_of(l.value(s("money"))) == 0;
    });
    for (declared_row& l : deductions)
        l.set(s("money"), whole_amount(l.value(s("money"))));
    std::vector<declared_row>& goods = record.lines[contract_lines::goods];
    // A line without an item code is not stored (the child's needed
    // column); it still counts in the lines' positions the check names.
    // Quantities keep two decimals, prices and amounts are whole, each
    // rounded half to even.
    for (declared_row& l : goods) {
        l.remove(s("part_name"));
        l.set(s("quantity"), double(hundredths(l.text(s("quantity")))) / 100);
        for (const char* c : {"fee", "amount"})
            l.set(s(c), qlonglong(whole_half_even(hundredths(l.text(s(c))))));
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

std::optional<contract_refusal> check_contract(connection& conn, short company, const store::declared_record& record,
                                               bool adding)
{
    const qint64 own = record.row.value(serial).toLongLong();
    if (!adding && is_final(conn, company, own))
        return contract_refusal{contract_texts::refusal(contract_texts::final_document), {}};
    if (std::optional<contract_refusal> r = field_refusal(record.row))
        return r;
    if (number_taken(conn, company, record.row.text(number), own, adding))
        return contract_refusal{contract_texts::refusal(contract_texts::duplicate_number), QStringLiteral("mnumber")};
    const auto goods = record.lines.constFind(contract_lines::goods);
    if (goods != record.lines.cend())
        return goods_refusal(conn, company, *goods);
    return std::nullopt;
}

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
    declared_query q(conn, s("gharar_sanad"));
    q.select({serial}).equal(s("company"), company).equal(number, typed.trimmed()).limit(1);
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
        documents::document_numbering(conn).lock_scope(contract_kind(), who.company);
    const std::optional<declared_row> row = at > 0 ? stored_row(conn, who.company, at, {s("final")}) : std::nullopt;
    if (!row)
        return store::texts::changed_meanwhile;
    if (what != contract_change::new_page && row->text(s("final")).trimmed() == QLatin1String("1"))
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
    store::scope_lock lock = documents::scope_lock_of(contract_kind());
    lock.scope.insert(lock.scope.begin(), {s("company"), company});
    return {company, code, at, {}, {}, {lock}};
}

store::attachment_owner contract_files(short company, qint64 at)
{
    store::attachment_owner owner = contract_pages(company, at, 0);
    owner.kind = contract_kind().code_in(s("data_public")).toInt();
    return owner;
}

std::optional<QString> contract_delete_refusal(store::register_store& contracts, qint64 at)
{
    connection& conn = contracts.conn();
    const std::optional<declared_row> row = stored_row(conn, contracts.who().company, at, {s("final"), number});
    if (!row)
        return std::nullopt;
    if (row->text(s("final")).trimmed() == QLatin1String("1"))
        return contract_texts::final_remove;
    if (std::optional<QString> use = contracts.use_of(row->text(number).trimmed()))
        return *use;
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
        d->owned = {serial,        number,        s("number_main"), s("rasmi"),   s("date"),    s("date_begin"),
                    s("date_end"), s("person"),   s("money"),       s("mozoh"),   s("no"),      s("situation"),
                    s("takhir"),   s("attach"),   s("final"),       s("center"),  s("projeh"),  s("kavon"),
                    s("no_kavon"), s("dollar"),   s("no_dollar"),   s("dollar_change"), s("payman")};
        // The final flag is read under the lock by the check, which says so
        // in its own words.
        d->uncompared = {s("final")};
        d->untrimmed = {s("date"), s("date_begin"), s("date_end")};
        d->number = {serial};
        d->numbering_scopes = {documents::scope_lock_of(contract_kind())};
        d->children = {lines_of(contract_lines::goods, {s("part"), s("quantity"), s("fee"), s("amount"), s("explain")}),
                       lines_of(contract_lines::schedule, {s("date"), s("money"), s("attach")}),
                       lines_of(contract_lines::deductions, {s("name"), s("money"), s("attach")})};
        d->children[0].shown = {{s("part_name"), s("part"), s("stock_part"), number, s("name")}};
        d->children[0].needed = {s("part")};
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
        d->value_text = [](const QString& table, const QString& column, const QVariant& value) {
            const column_def* c = schema::year().table(table).column(column);
            const QString problem = c && c->date ? date_text_problem(value.toString()) : QString();
            return problem.isEmpty() ? QString() : contract_texts::refusal(problem);
        };
        d->hooks.check = [](store::register_store& rs, const declared_row* stored, declared_row& row,
                            const store::answers&) -> std::optional<save_outcome> {
            if (!rs.who().allowed(contract_rights::update))
                return save_outcome::refused(kit::finalise_texts::no_right);
            // Finalised meanwhile: read under the lock.
            if (stored && stored->text(s("final")).trimmed() == QLatin1String("1"))
                return save_outcome::refused(contract_texts::refusal(contract_texts::final_document));
            // The flag is the finalising dialogs' own: "0" on a new contract.
            row.set(s("final"), stored ? stored->value(s("final")) : QVariant(QStringLiteral("0")));
            if (std::optional<contract_refusal> r = field_refusal(row))
                return save_outcome::refused(r->message, r->focus);
            return std::nullopt;
        };
        d->hooks.check_lines = [](store::register_store& rs, const declared_row* stored, const declared_row& row,
                                  const QMap<QString, std::vector<declared_row>>& lines) -> std::optional<save_outcome> {
            connection& conn = rs.conn();
            const short company = rs.who().company;
            const qint64 own = stored ? stored->value(serial).toLongLong() : 0;
            // A quoted number stays as stored (the usage step puts it back).
            const QString kept = stored && rs.use_of(stored->text(number).trimmed()) ? stored->text(number)
                                                                                     : row.text(number);
            if (number_taken(conn, company, kept, own, !stored))
                return save_outcome::refused(contract_texts::refusal(contract_texts::duplicate_number),
                                             QStringLiteral("mnumber"));
            const auto goods = lines.constFind(contract_lines::goods);
            if (goods != lines.cend())
                if (std::optional<contract_refusal> r = goods_refusal(conn, company, *goods))
                    return save_outcome::refused(r->message, r->focus);
            if (dates_in_order(rs.who()))
                if (std::optional<QString> r = date_order_refusal(
                        conn, company, row.text(s("date")), stored ? std::optional<qint64>(own) : std::nullopt))
                    return save_outcome::refused(*r, QStringLiteral("MDATE"));
            return std::nullopt;
        };
        d->hooks.after_save = [](store::register_store& rs, const declared_row& row, const declared_row* before) {
            login_state who;
            who.current_company = rs.who().company;
            who.current_user_serial = rs.who().actor.serial;
            who.current_user_name = rs.who().actor.name;
            log_document_action(rs.conn(), who, row.value(serial).toLongLong(), history_kind,
                                before ? history_action::save : history_action::insert);
        };
        d->hooks.before_remove = [](store::register_store& rs,
                                    const declared_row& stored) -> std::optional<save_outcome> {
            if (!rs.who().allowed(contract_rights::remove))
                return save_outcome::refused(kit::finalise_texts::no_right);
            if (std::optional<QString> why = contract_delete_refusal(rs, stored.value(serial).toLongLong())) {
                if (*why == contract_texts::final_remove)
                    return save_outcome::refused(*why);
                return save_outcome::refused(*why + QStringLiteral("\r\r") + contract_texts::quoted_remove);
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

namespace {
// The general columns the film screen has no boxes for.
const QStringList& general_only_columns()
{
    static const QStringList columns{s("number_main"), s("rasmi"),     s("payman"),
                                     s("dollar"),      s("no_dollar"), s("dollar_change")};
    return columns;
}
} // namespace

const QStringList& film_contract_columns()
{
    static const QStringList columns = [] {
        // The general columns the film screen leaves alone.
        QStringList out;
        for (const QString& c : contract_register()->owned)
            if (!general_only_columns().contains(c))
                out << c;
        out << QStringList{s("film_name"),    s("cargardan"),     s("clock"),        s("minute"),
                           s("center_number"), s("center_money"), s("ghast1"),       s("ghast2"),
                           s("ghast3"),        s("ghast4"),        s("ghast5"),       s("ghast6"),
                           s("saham_center"),  s("saham_gharar"),  s("saham_cargardan"), s("month3"),
                           s("month6"),        s("month9"),        s("month12"),      s("pish_tolid"),
                           s("tasvir"),        s("tadvin"),        s("mix"),          s("namayesh"),
                           s("attach_takmil"), s("no_film"),       s("ghanar"),       s("moaf"),
                           s("moaf_date"),     s("moaf_number"),   s("percent_projeh"), s("arzyabi")};
        return out;
    }();
    return columns;
}

std::vector<store::usage_wording> film_contract_uses()
{
    std::vector<store::usage_wording> out;
    for (const store::usage_place& p : store::usage_registry::domain(QStringLiteral("contract")).places())
        out.push_back({p.position});
    return out;
}

std::shared_ptr<const store::register_decl> film_contract_register()
{
    static const std::shared_ptr<const store::register_decl> declared = [] {
        auto d = std::make_shared<store::register_decl>(*contract_register());
        d->owned = film_contract_columns();
        d->untrimmed << s("moaf_date");
        // The film screen's lines are its own tables; the general lines of
        // a film contract stay as they are.
        d->children.clear();
        // What is handed in for the boxes the film screen has not is neither
        // checked nor written.
        d->hooks.prepare = [general = d->hooks.prepare](store::register_store& rs, store::declared_record& record,
                                                        const store::declared_record* loaded) {
            for (const QString& c : general_only_columns())
                record.row.remove(c);
            general(rs, record, loaded);
        };
        d->usage->places = std::make_shared<const store::usage_registry>(
            store::usage_registry::domain(QStringLiteral("contract")).arranged(film_contract_uses()));
        d->log_save = film_contract_texts::log_save;
        d->log_remove = film_contract_texts::log_remove;
        return d;
    }();
    return declared;
}

} // namespace kavon::contracts
