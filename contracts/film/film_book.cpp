/*
 * Reads the final film contracts of a company and works out, row by row and in sum, what remains
 * payable to their parties. A film_book_source first settles which contracts a filter selects and
 * looks up their parties' names, accounts, payments and deposits, so that rows_of() can fill a
 * page from memory plus one statement for its supplements. sums() reaches the totals by grouped
 * statements instead, and the arithmetic of the two has to stay the same. The project functions
 * near the end take finished book rows and add shares and ledger figures over the years handed to
 * them.
 */
#include "contracts/film/film_book.h"

#include <QHash>
#include <QSet>

#include "contracts/reports/contract_reports.h"
#include "database/connection.h"
#include "database/store/declared_query.h"
#include "database/store/grouped_counts.h"
#include "database/store/query_model.h"
#include "kit/report/report_frame.h"
#include "kit/search/search_panel.h"
#include "services/data/decimal.h"

namespace kavon::contracts {

namespace {

// Centre supplements of each of `serials`, 1 to 3 and 1 to 6: every
// supplement row of a contract counts, as the book's sums count them.
struct supplement_sums {
    // all_six includes the first three: supplements of 10, 20, 30, 1, 2 and 3 give 60 and 66.
    qint64 first_three = 0, all_six = 0;
};
// Keyed by contract serial. A contract without supplement rows gets no entry, so a lookup with
// value() gives it zeros.
QHash<qint64, supplement_sums> centre_supplements(connection& current, short company, const QVariantList& serials)
{
    QHash<qint64, supplement_sums> out;
    if (serials.isEmpty())
        return out;
    store::declared_query q(current, QStringLiteral("gharar_sanad_mot"));
    QStringList columns{QStringLiteral("serial")};
    for (int n = 1; n <= 6; ++n)
        columns << QStringLiteral("center_money_mot%1").arg(n);
    q.select(columns).equal(QStringLiteral("company"), company).in_list(QStringLiteral("serial"), serials);
    const routines::record_set found = q.rows();
    for (const QVariantList& r : found.rows()) {
        __int128 first_three = 0, all_six = 0;
        for (int n = 1; n <= 6; ++n) {
            // Column 0 holds the serial, so supplement n stands at index n.
            all_six += film_amount(r.value(n));
            if (n <= 3)
                first_three += film_amount(r.value(n));
        }
        supplement_sums& s = out[r.value(0).toLongLong()];
        // The row's sums are 128 bits wide, so the addition to the stored total is wide too and is
        // narrowed only afterwards. A contract with several rows is checked after each of them.
        s.first_three = book_figure(s.first_three + first_three);
        s.all_six = book_figure(s.all_six + all_six);
    }
    return out;
}

// The contract's texts a book row shows as stored, by column and field, in
// the order the book reads them (after the serial).
struct stored_text {
    // The name goes into the select of listed_, and rows_of() fills the field from the same
    // position. Both walk this one table, so an entry added to it is selected and read in step.
    const char* column;
    QString film_book_row::*field;
};
const stored_text stored_texts[] = {
    {"number", &film_book_row::number},       {"date", &film_book_row::date},
    {"person", &film_book_row::person},       {"film_name", &film_book_row::film_name},
    {"cargardan", &film_book_row::cargardan}, {"attach", &film_book_row::attach},
    {"no_film", &film_book_row::no_film},     {"no", &film_book_row::no},
    {"clock", &film_book_row::clock},         {"minute", &film_book_row::minute},
    {"situation", &film_book_row::situation}, {"mozoh", &film_book_row::mozoh},
    {"date_begin", &film_book_row::date_begin}, {"date_end", &film_book_row::date_end},
    {"center", &film_book_row::center},       {"projeh", &film_book_row::projeh},
};
// The amounts read after them.
const char* const stored_amounts[] = {"arzyabi", "percent_projeh", "money", "center_money"};

// Every column of a book row with the field that holds it (a text or an
// amount), in the book's column order.
struct book_field {
    // In each entry exactly one of text and amount is set and the other is null; values() and of()
    // choose by testing text.
    const char* column;
    QString film_book_row::*text;
    qint64 film_book_row::*amount;
};
// film_book_columns() takes its names from here and values() pairs name i with entry i. account
// has no entry, so code that needs it must carry it beside the columns. center_money means the
// computed total here, not the contract's stored column of that name.
const book_field book_fields[] = {
    {"serial", nullptr, &film_book_row::serial},
    {"number", &film_book_row::number, nullptr},
    {"date", &film_book_row::date, nullptr},
    {"person", &film_book_row::person, nullptr},
    {"person_name", &film_book_row::person_name, nullptr},
    {"film_name", &film_book_row::film_name, nullptr},
    {"cargardan", &film_book_row::cargardan, nullptr},
    {"attach", &film_book_row::attach, nullptr},
    {"no_film", &film_book_row::no_film, nullptr},
    {"no", &film_book_row::no, nullptr},
    {"clock", &film_book_row::clock, nullptr},
    {"minute", &film_book_row::minute, nullptr},
    {"situation", &film_book_row::situation, nullptr},
    {"mozoh", &film_book_row::mozoh, nullptr},
    {"date_begin", &film_book_row::date_begin, nullptr},
    {"date_end", &film_book_row::date_end, nullptr},
    {"center", &film_book_row::center, nullptr},
    {"projeh", &film_book_row::projeh, nullptr},
    {"arzyabi", &film_book_row::arzyabi, nullptr},
    {"percent_projeh", nullptr, &film_book_row::percent_projeh},
    {"money", nullptr, &film_book_row::money},
    {"center_money_only", nullptr, &film_book_row::center_money_only},
    {"motam", nullptr, &film_book_row::motam},
    {"center_money", nullptr, &film_book_row::center_money},
    {"center_mot", nullptr, &film_book_row::center_mot},
    {"mot_total", nullptr, &film_book_row::mot_total},
    {"debit", nullptr, &film_book_row::debit},
    {"hoson", nullptr, &film_book_row::hoson},
    {"khales", nullptr, &film_book_row::khales},
    {"mandeh", nullptr, &film_book_row::mandeh},
};

} // namespace

qint64 film_amount(const QVariant& v)
{
    return checked_amount(v, QStringLiteral("film_book"));
}

// The parameter is wide so that the range check sees the true figure. A caller has to widen before
// it adds or multiplies; two 64-bit amounts added first would overflow before they got here.
qint64 book_figure(__int128 wide)
{
    return checked_amount(wide, QStringLiteral("film_book"));
}

// The trimming also serves lookups: a row's person becomes the key into names_ and accounts_,
// which are asked for with trimmed codes.
QString film_text(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

const QStringList& film_book_columns()
{
    // Built on the first call and kept, so callers may hold the reference.
    static const QStringList columns = [] {
        QStringList out;
        for (const book_field& f : book_fields)
            out << QLatin1String(f.column);
        return out;
    }();
    return columns;
}

QVariantMap film_book_row::values() const
{
    // The names made once, in the fields' order.
    const QStringList& names = film_book_columns();
    QVariantMap out;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const book_field& f = book_fields[i];
        out.insert(names[i], f.text ? QVariant(this->*f.text) : QVariant(this->*f.amount));
    }
    return out;
}

// A column absent from the map reads as empty text or 0, which is what an invalid QVariant
// converts to. The valuation may come in as a number, as the screen's list holds it, and
// toString() turns it back into digits.
film_book_row film_book_row::of(const QVariantMap& values)
{
    film_book_row out;
    for (const book_field& f : book_fields) {
        const QVariant v = values.value(QLatin1String(f.column));
        if (f.text)
            out.*f.text = v.toString();
        else
            out.*f.amount = v.toLongLong();
    }
    return out;
}

film_book_source::film_book_source(connection& current, short company, kit::report_years& years,
                                   const film_book_filter& filter)
    : current_(current), company_(company), chosen_(current, QStringLiteral("gharar_sanad")),
      listed_(current, QStringLiteral("gharar_sanad"))
{
    // The final contracts the filter selects.
    chosen_.equal(QStringLiteral("company"), company).equal(QStringLiteral("final"), QStringLiteral("1"));
    // The conditions must be on chosen_ before it is copied below, because the party lookups are
    // meant to cover just the contracts they leave.
    kit::apply_conditions(chosen_, filter.contracts);
    every_contract_ = filter.contracts.empty();
    // Their parties, each once, as stored and trimmed.
    store::declared_query parties = chosen_;
    // Works on a copy: chosen_ has to stay without columns, since it later serves as a condition
    // inside other statements.
    parties.select({QStringLiteral("person")}).distinct();
    const routines::record_set stored = parties.rows();
    QVariantList persons;
    // The lookups get trimmed codes, while `stored` keeps the raw values for the condition on
    // person further down.
    for (const QVariantList& r : stored.rows())
        persons << r.value(0).toString().trimmed();
    for (auto [code, name] : party_names(current, company, persons).asKeyValueRange())
        names_.insert(code, name.name);
    accounts_ = party_accounts(current, company, persons);
    // Reads accounts_, so it has to come after the line that fills it.
    const QStringList listed = accounts();
    film_ledger_ask ask;
    ask.group = film_payment_group();
    // The last date bounds the payments alone; the deposits are read without it.
    ask.to = filter.paid_to;
    paid_ = film_ledger_debits(years, company, listed, ask);
    held_ = film_deposits(current, company, listed);
    // Only the parties paid something: their contracts are the book's.
    if (filter.with_padakht) {
        // The condition compares with the column in the database and so gets the code as stored,
        // whereas the account is found by the trimmed code. A party without an account, or with a
        // paid total of 0, drops out with all its contracts; a negative total stays in.
        QVariantList paid_parties;
        for (const QVariantList& r : stored.rows()) {
            const QString account = accounts_.value(r.value(0).toString().trimmed());
            if (!account.isEmpty() && paid_.value(account) != 0)
                paid_parties << r.value(0);
        }
        chosen_.in_list(QStringLiteral("person"), paid_parties);
    }
    // Copied only now, so that the list carries the payment condition too. The columns and the
    // order are added to the copy alone.
    listed_ = chosen_;
    QStringList read{QStringLiteral("serial")};
    for (const stored_text& t : stored_texts)
        read << QLatin1String(t.column);
    for (const char* amount : stored_amounts)
        read << QLatin1String(amount);
    listed_.select(read);
    // The serial settles the order of contracts with equal numbers, so that the order is the same
    // from one page to the next.
    listed_.order_by(QStringLiteral("number")).order_by(QStringLiteral("serial"));
}

QStringList film_book_source::accounts() const
{
    // Each account once, in a set's time: a register of many parties is
    // not walked once per party.
    QStringList out;
    QSet<QString> seen;
    // The accounts come out in the order of the hash, which is not sorted and not to be relied on.
    for (const QString& a : accounts_)
        if (!seen.contains(a)) {
            seen.insert(a);
            out << a;
        }
    return out;
}

std::vector<film_book_row> film_book_source::rows_of(const routines::record_set& page) const
{
    std::vector<film_book_row> out;
    if (page.empty())
        return out;
    // The reads below go by position from the serial on, so the page has to hold the columns in
    // the order the constructor selected them: serial, texts, amounts.
    const qsizetype first = page.columns().indexOf(QStringLiteral("serial"));
    QVariantList serials;
    serials.reserve(qsizetype(page.rows().size()));
    for (const QVariantList& r : page.rows())
        serials << r.value(first);
    const QHash<qint64, supplement_sums> supplements = centre_supplements(current_, company_, serials);
    out.reserve(page.rows().size());
    for (const QVariantList& r : page.rows()) {
        film_book_row b;
        qsizetype at = first;
        b.serial = r.value(at++).toLongLong();
        for (const stored_text& t : stored_texts)
            b.*t.field = film_text(r.value(at++));
        b.person_name = names_.value(b.person);
        // From here the positions follow stored_amounts: arzyabi, percent_projeh, money,
        // center_money. The stored center_money goes into center_money_only, because the row's
        // center_money is the computed total.
        const qint64 valuation = film_amount(r.value(at++));
        b.arzyabi = QString::number(valuation);
        b.percent_projeh = film_amount(r.value(at++));
        b.money = film_amount(r.value(at++));
        b.center_money_only = film_amount(r.value(at++));
        const supplement_sums mot = supplements.value(b.serial);
        b.motam = mot.first_three;
        b.center_mot = mot.all_six;
        // Own share plus all six supplements, without the valuation, whereas center_money below
        // takes the valuation and only the first three. With a valuation of 100, an own share of
        // 50 and supplements of 30 (1 to 3) and 20 (4 to 6), mot_total is 100 and center_money is
        // 180.
        b.mot_total = book_figure(__int128(b.center_money_only) + b.center_mot);
        b.center_money = book_figure(__int128(valuation) + b.center_money_only + b.motam);
        b.account = accounts_.value(b.person);
        // Without an account debit and deposit stay 0, so the whole centre share remains payable.
        // With one, the figures are the party's and not the contract's: two contracts of a party
        // both show its full payments.
        if (!b.account.isEmpty()) {
            b.debit = paid_.value(b.account);
            b.hoson = held_.value(b.account);
        }
        b.khales = book_figure(__int128(b.debit) - b.hoson);
        // Continuing with a center_money of 180: a debit of 120 and a deposit of 20 give a khales
        // of 100 and a mandeh of 80.
        b.mandeh = book_figure(__int128(b.center_money) - b.khales);
        out.push_back(std::move(b));
    }
    return out;
}

film_book_sums film_book_source::sums() const
{
    film_book_sums s;
    // The contracts' amounts by party: a party's payments count once for
    // each of its contracts. Over every contract the table is read in one
    // pass rather than along its parties' index, row by row.
    store::declared_query summed = chosen_;
    if (every_contract_)
        summed.in_stored_order();
    const routines::record_set by_party = store::grouped_counts(
        summed, {QStringLiteral("person")}, QString(), {},
        {{QStringLiteral("s_arzyabi"), QStringLiteral("arzyabi")},
         {QStringLiteral("s_money"), QStringLiteral("money")},
         {QStringLiteral("s_center_money"), QStringLiteral("center_money")}},
        QStringLiteral("n"));
    // Added up wide: a sum past an amount's range is refused, not wrapped.
    __int128 arzyabi = 0, money = 0, center_money_only = 0, debit = 0, hoson = 0;
    // The columns are the party, the three sums in the order asked for, and the number of
    // contracts at index 4.
    for (const QVariantList& r : by_party.rows()) {
        arzyabi += film_amount(r.value(1));
        money += film_amount(r.value(2));
        center_money_only += film_amount(r.value(3));
        const QString account = accounts_.value(r.value(0).toString().trimmed());
        if (account.isEmpty())
            continue;
        // Repeats what the rows show: a party with 3 contracts and payments of 100 has 100 in
        // three rows, so it adds 300 here.
        const qint64 contracts = r.value(4).toLongLong();
        debit += __int128(contracts) * paid_.value(account);
        hoson += __int128(contracts) * held_.value(account);
    }
    s.arzyabi = book_figure(arzyabi);
    s.money = book_figure(money);
    s.center_money_only = book_figure(center_money_only);
    s.debit = book_figure(debit);
    s.hoson = book_figure(hoson);
    store::declared_query mot(current_, QStringLiteral("gharar_sanad_mot"));
    // chosen_ stands in as the condition on the serials, so the supplements are narrowed by the
    // database without the serials being listed.
    mot.equal(QStringLiteral("company"), company_)
        .among_lines(chosen_, {{QStringLiteral("serial"), QStringLiteral("serial")}});
    const routines::record_set supplements = store::grouped_counts(
        mot, {QStringLiteral("company")}, QString(), {},
        {{QStringLiteral("s1"), QStringLiteral("center_money_mot1")},
         {QStringLiteral("s2"), QStringLiteral("center_money_mot2")},
         {QStringLiteral("s3"), QStringLiteral("center_money_mot3")}},
        QStringLiteral("n"));
    __int128 motam = 0;
    // The company is fixed by the condition, so there is one group at most, and none without
    // supplements, which leaves motam at 0.
    for (const QVariantList& r : supplements.rows())
        motam += __int128(film_amount(r.value(1))) + film_amount(r.value(2)) + film_amount(r.value(3));
    s.motam = book_figure(motam);
    // The same formulas as in rows_of(), applied to the sums. They contain only additions and
    // subtractions, so the result equals the sum over the rows.
    s.center_money = book_figure(__int128(s.arzyabi) + s.center_money_only + s.motam);
    s.khales = book_figure(__int128(s.debit) - s.hoson);
    s.mandeh = book_figure(__int128(s.center_money) - s.khales);
    return s;
}

film_book_run read_film_book(connection& current, short company, kit::report_years& years,
                             const film_book_filter& filter)
{
    film_book_run run;
    const film_book_source source(current, company, years, filter);
    store::query_model pages(source.contracts());
    pages.set_paged_by_key(true);
    // A streamed page is bare values; the names are put back so that rows_of() can find the
    // serial.
    const QStringList columns = source.contracts().columns();
    pages.stream_rows([&](const std::vector<QVariantList>& page) {
        for (film_book_row& r : source.rows_of(routines::record_set(columns, page)))
            run.rows.push_back(std::move(r));
        return true;
    });
    run.sums = source.sums();
    return run;
}

namespace {

// The shares of the centre and of the party by contract serial, among the
// rows of `lines` (the share table narrowed to the contracts): a later row
// of a place in place of an earlier.
using place_shares = QHash<qint64, std::pair<qint64, qint64>>;
// Takes the statement by value, so the columns and the order added here do not reach the caller's.
// The order by radif makes the last row of a place the one that counts.
place_shares shares_of(store::declared_query lines)
{
    place_shares shares;
    lines.select({QStringLiteral("serial"), QStringLiteral("place"), QStringLiteral("darcad")})
        .order_by(QStringLiteral("serial"))
        .order_by(QStringLiteral("radif"));
    const routines::record_set found = lines.rows();
    for (const QVariantList& r : found.rows()) {
        // Matched letter for letter after trimming, Arabic kaf included. A row of another place
        // sets no share, and a contract without a matching place keeps 0.
        const QString place = r.value(1).toString().trimmed();
        auto& share = shares[r.value(0).toLongLong()];
        if (place == QStringLiteral("مركز"))
            share.first = film_amount(r.value(2));
        else if (place == QStringLiteral("طرف قرارداد"))
            share.second = film_amount(r.value(2));
    }
    return shares;
}

// What the project list sums of each account over the years.
struct project_figures {
    QHash<QString, qint64> payments, guarantees;
};
// Neither question sets a last date, so the span is decided by the years passed in alone. The two
// differ in the account group and in skip_starred.
project_figures figures_of(kit::report_years& years, short company, const QStringList& accounts)
{
    film_ledger_ask paid;
    paid.group = film_payment_group();
    film_ledger_ask held;
    held.group = film_guarantee_group(false);
    held.skip_starred = false;
    return {film_ledger_debits(years, company, accounts, paid), film_ledger_debits(years, company, accounts, held)};
}

// 100 × paid / total with two decimals, exactly, the last rounded half
// away from zero as a shown figure is.
QString paid_percent(qint64 paid, qint64 total)
{
    // The factor 10000 puts the percent and its two decimals into one whole number: 1 paid of 3
    // gives 3333, shown as 33.33. The total must not be 0; project_row() answers that case itself.
    const __int128 hundredths = divide_half_away(__int128(paid) * 10000, total);
    // Digit by digit: a payment far above a small total passes 64 bits.
    QString digits;
    // At least three digits are made so that one stands before the point: 5 hundredths become 005
    // and then 0.05.
    for (__int128 left = hundredths < 0 ? -hundredths : hundredths; digits.size() < 3 || left > 0; left /= 10)
        digits.prepend(QChar(u'0' + int(left % 10)));
    digits.insert(digits.size() - 2, u'.');
    return (hundredths < 0 ? QStringLiteral("-") : QString()) + digits;
}

film_project_row project_row(const film_book_row& r, const place_shares& shares, const project_figures& figures)
{
    film_project_row p;
    p.serial = r.serial;
    const auto share = shares.value(r.serial);
    p.saham_center = share.first;
    p.saham_taraf = share.second;
    p.total = r.center_money;
    if (!r.account.isEmpty()) {
        // Taken from the figures over the given years and not from the row's debit, which was
        // summed over the source's years and up to its payment date.
        p.payments = figures.payments.value(r.account);
        p.guarantees = figures.guarantees.value(r.account);
    }
    p.paid_percent = p.total == 0 ? QStringLiteral("0") : paid_percent(p.payments, p.total);
    // Gross payments are subtracted and the deposit is left out, so this can differ from the book
    // row's mandeh.
    p.mandeh = book_figure(__int128(p.total) - p.payments);
    // Wide: a percent of the widest total passes 64 bits on its way.
    p.money_projeh = book_figure(__int128(r.percent_projeh) * p.total / 100);
    p.time = r.clock + QLatin1Char('-') + r.minute;
    return p;
}

} // namespace

// The pointers must not be null; the result has one line for each, at the same index.
std::vector<film_project_row> film_project_rows(connection& current, kit::report_years& years, short company,
                                                const std::vector<const film_book_row*>& rows)
{
    std::vector<film_project_row> out;
    if (rows.empty())
        return out;
    QVariantList serials;
    QStringList accounts;
    for (const film_book_row* r : rows) {
        serials << r->serial;
        accounts << r->account;
    }
    store::declared_query lines(current, QStringLiteral("gharar_sanad_sharakat"));
    lines.equal(QStringLiteral("company"), company).in_list(QStringLiteral("serial"), serials);
    const place_shares shares = shares_of(lines);
    const project_figures figures = figures_of(years, company, accounts);
    out.reserve(rows.size());
    for (const film_book_row* r : rows)
        out.push_back(project_row(*r, shares, figures));
    return out;
}

std::vector<film_project_line> film_project_list(const film_book_source& source, kit::report_years& years,
                                                 short company)
{
    std::vector<film_project_line> out;
    store::declared_query lines(source.contracts().conn(), QStringLiteral("gharar_sanad_sharakat"));
    lines.equal(QStringLiteral("company"), company)
        .among_lines(source.chosen(), {{QStringLiteral("serial"), QStringLiteral("serial")}});
    // Shares and figures are read before the pages start, so what a page still asks for is its
    // supplements.
    const place_shares shares = shares_of(lines);
    const project_figures figures = figures_of(years, company, source.accounts());
    store::query_model pages(source.contracts());
    pages.set_paged_by_key(true);
    const QStringList columns = source.contracts().columns();
    pages.stream_rows([&](const std::vector<QVariantList>& page) {
        for (film_book_row& r : source.rows_of(routines::record_set(columns, page))) {
            // The line is computed before r is moved into the result; the other way round it would
            // read emptied texts.
            film_project_row p = project_row(r, shares, figures);
            out.push_back({std::move(r), std::move(p)});
        }
        return true;
    });
    return out;
}

std::vector<film_ledger_line> film_book_lines(kit::report_years& years, short company, const film_book_row& row,
                                              const QString& paid_to)
{
    // Of the row only the account is used, which lets the screen pass a row that holds nothing
    // else.
    if (row.account.isEmpty())
        return {};
    film_ledger_ask ask;
    ask.group = film_payment_group();
    ask.to = paid_to;
    return film_ledger_lines(years, company, row.account, ask);
}

} // namespace kavon::contracts
