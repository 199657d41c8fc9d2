/*
 * Reads from the database what the film forms print about one contract and returns it as plain
 * structs. One reader takes the contract's own terms; the forms pair it with either the payment
 * control reader or the card ledger reader. Rows of the contract's tables are found by company and
 * serial, treasury cheques by the contract number, and ledger entries by the account. A value with
 * no row behind it stays zero or unset, and the forms rely on that difference.
 */
#include "contracts/film/film_control.h"

#include <algorithm>

#include "database/connection.h"
#include "database/store/declared_query.h"
#include "kit/report/report_frame.h"
#include "services/reports/number_format.h"

namespace kavon::contracts {

namespace {

// Callers add their own columns, order and limit. The contract's tables are read by company and
// serial together, so both conditions belong here.
store::declared_query of_contract(connection& current, const char* table, short company, qint64 serial)
{
    store::declared_query q(current, QString::fromLatin1(table));
    q.equal(QStringLiteral("company"), company).equal(QStringLiteral("serial"), serial);
    return q;
}

} // namespace

qint64 film_contract_terms::first_supplements() const
{
    // Supplements 4 to 6 stay out of the sum: 100, 200, 300, 400, 0, 0 gives 600.
    return supplements ? (*supplements)[0] + (*supplements)[1] + (*supplements)[2] : 0;
}

film_contract_terms read_film_terms(connection& current, short company, qint64 serial)
{
    film_contract_terms t;
    {
        store::declared_query q = of_contract(current, "gharar_sanad_sharakat", company, serial);
        // The order decides the result: with two rows for one place, 60 and then 50, the later
        // assignment leaves 50. A place matching none of the four names is passed over.
        q.select({QStringLiteral("place"), QStringLiteral("darcad")}).order_by(QStringLiteral("radif"));
        const routines::record_set found = q.rows();
        for (const QVariantList& r : found.rows()) {
            const QString place = film_text(r.value(0));
            const qint64 percent = film_amount(r.value(1));
            if (place == QStringLiteral("مركز"))
                t.shares.center = percent;
            else if (place == QStringLiteral("طرف قرارداد"))
                t.shares.taraf = percent;
            else if (place == QStringLiteral("ساير"))
                t.shares.sayar = percent;
            else if (place == QStringLiteral("استان"))
                t.shares.ostan = percent;
        }
    }
    {
        store::declared_query q = of_contract(current, "gharar_sanad_aghsat", company, serial);
        // The position in this list, not `aghsat` itself, becomes the instalment's number on the
        // forms. `radif` settles equal values: rows with `aghsat` 1, 3 and 3 print as the first,
        // second and third instalments.
        q.select({QStringLiteral("mablag"), QStringLiteral("name")})
            .order_by(QStringLiteral("aghsat"))
            .order_by(QStringLiteral("radif"));
        const routines::record_set found = q.rows();
        for (const QVariantList& r : found.rows())
            t.instalments.push_back({film_amount(r.value(0)), film_text(r.value(1))});
    }
    {
        store::declared_query q = of_contract(current, "gharar_sanad_mot", company, serial);
        // Asked for in supplement order, so that value(0) below is supplement 1 and value(5)
        // supplement 6.
        QStringList columns;
        for (int n = 1; n <= 6; ++n)
            columns << QStringLiteral("center_money_mot%1").arg(n);
        q.select(columns).limit(1);
        const routines::record_set found = q.rows();
        if (!found.rows().empty()) {
            std::array<qint64, 6> mot{};
            for (int n = 0; n < 6; ++n)
                mot[size_t(n)] = film_amount(found.rows().front().value(n));
            // Set only when a row was found; the forms then leave the boxes blank for a missing
            // row.
            t.supplements = mot;
        }
    }
    return t;
}

film_payment_control read_payment_control(connection& current, kit::report_years& every_year, short company,
                                          const film_book_row& row)
{
    film_payment_control c;
    {
        store::declared_query q = of_contract(current, "gharar_sanad_zamanat", company, row.serial);
        c.has_guarantee = !q.select({QStringLiteral("serial")}).limit(1).rows().rows().empty();
    }
    {
        store::declared_query q = of_contract(current, "gharar_sanad", company, row.serial);
        const routines::record_set found = q.select({QStringLiteral("moaf")}).limit(1).rows();
        if (!found.rows().empty())
            c.licensed = film_text(found.rows().front().value(0)) == QLatin1String("1");
    }
    {
        store::declared_query q = of_contract(current, "gharar_sanad_pardakhat", company, row.serial);
        q.select({QStringLiteral("date"), QStringLiteral("num_check"), QStringLiteral("money"), QStringLiteral("babat")})
            .order_by(QStringLiteral("radif"));
        const routines::record_set found = q.rows();
        // The struct takes `babat` before the amount, so column 3 is read ahead of column 2; the
        // cheques below do the same.
        for (const QVariantList& r : found.rows())
            c.payments.push_back({r.value(0).toString(), film_text(r.value(1)), film_text(r.value(3)),
                                  film_amount(r.value(2))});
    }
    // The paid cheques quoting the number, of every year, by date.
    std::vector<film_control_payment> cheques;
    // A blank number would be compared with `gharar` as an empty text and could pick up cheques
    // that quote no contract, so no year is asked then.
    const QString number = row.number.trimmed();
    if (!number.isEmpty())
        every_year.each([&](const QString&, connection& year) {
            store::declared_query q(year, QStringLiteral("nagad_sanad"));
            q.select({QStringLiteral("date"), QStringLiteral("number_check"), QStringLiteral("money_pay"),
                      QStringLiteral("babat")})
                .equal(QStringLiteral("company"), company)
                .equal(QStringLiteral("gharar"), number)
                .equal(QStringLiteral("no_sanad"), 4)
                .equal(QStringLiteral("batel"), 0)
                .order_by(QStringLiteral("date"))
                .order_by(QStringLiteral("serial"));
            const routines::record_set found = q.rows();
            for (const QVariantList& r : found.rows())
                cheques.push_back({r.value(0).toString(), film_text(r.value(1)),
                                   r.value(3).isNull() ? QString() : r.value(3).toString(), film_amount(r.value(2))});
        });
    // Each year comes sorted, but the years are appended one after another, so the joined list
    // needs its own sort. Dates compare as text, and cheques of one date keep the order they were
    // read in.
    std::stable_sort(cheques.begin(), cheques.end(),
                     [](const film_control_payment& a, const film_control_payment& b) { return a.date < b.date; });
    // Joined after the sort, so the recorded payments stay in front even when a cheque is older.
    c.payments.insert(c.payments.end(), cheques.begin(), cheques.end());
    for (const film_control_payment& p : c.payments)
        c.total += p.amount;
    return c;
}

film_card_ledger read_card_ledger(connection& current, kit::report_years& up_to_current, short company,
                                  const film_book_row& row)
{
    film_card_ledger out;
    // Without an account there is nothing to look up: the card gets no payment rows and zero
    // totals.
    if (row.account.trimmed().isEmpty())
        return out;
    film_ledger_ask paid;
    paid.group = film_payment_group();
    out.lines = film_ledger_lines(up_to_current, company, row.account, paid);
    for (const film_ledger_line& l : out.lines)
        out.gross += l.debit;
    film_ledger_ask held;
    held.group = film_guarantee_group(true);
    held.skip_starred = false;
    // The account is handed over as it stands, but its result is looked up under the trimmed text.
    out.guarantees = film_ledger_debits(up_to_current, company, {row.account}, held).value(row.account.trimmed());
    out.deposit = film_deposits(current, company, {row.account}).value(row.account.trimmed());
    return out;
}

QString film_paid_percent(qint64 paid, qint64 base)
{
    // Keeps the division below from a zero divisor.
    if (base == 0)
        return QStringLiteral("0");
    // The share is not capped: 1500 paid of 1000 gives 150. Working in double keeps the fraction,
    // as 1 of 8 gives 12.5.
    return format_value(100.0 * double(paid) / double(base), QStringLiteral("##.##"));
}

} // namespace kavon::contracts
