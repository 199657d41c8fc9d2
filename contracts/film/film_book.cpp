#include "contracts/film/film_book.h"

#include <QHash>
#include <cmath>

#include "contracts/reports/contract_reports.h"
#include "database/connection.h"
#include "database/store/declared_query.h"
#include "kit/report/report_frame.h"
#include "kit/search/search_panel.h"

namespace kavon::contracts {

namespace {

// Centre supplements of each of `contracts` by serial, 1 to 3 and 1 to 6:
// the first supplement row of a contract counts. The contracts are asked
// as their own query's set, not as a list of every serial.
struct supplement_sums {
    qint64 first_three = 0, all_six = 0;
};
QHash<qint64, supplement_sums> centre_supplements(connection& current, short company,
                                                  const store::declared_query& contracts)
{
    QHash<qint64, supplement_sums> out;
    store::declared_query q(current, QStringLiteral("gharar_sanad_mot"));
    QStringList columns{QStringLiteral("serial")};
    for (int n = 1; n <= 6; ++n)
        columns << QStringLiteral("center_money_mot%1").arg(n);
    q.select(columns)
        .equal(QStringLiteral("company"), company)
        .among_lines(contracts, {{QStringLiteral("serial"), QStringLiteral("serial")}});
    const routines::record_set found = q.rows();
    for (const QVariantList& r : found.rows()) {
        const qint64 serial = r.value(0).toLongLong();
        if (out.contains(serial))
            continue;
        supplement_sums s;
        for (int n = 1; n <= 6; ++n) {
            s.all_six += film_amount(r.value(n));
            if (n <= 3)
                s.first_three += film_amount(r.value(n));
        }
        out.insert(serial, s);
    }
    return out;
}

// The contract's texts a book row shows as stored, by column and field, in
// the order the book reads them (after the serial).
struct stored_text {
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
    const char* column;
    QString film_book_row::*text;
    qint64 film_book_row::*amount;
};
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
    return v.isNull() ? 0 : qint64(std::llround(v.toDouble()));
}

QString film_text(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

const QStringList& film_book_columns()
{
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

film_book_run read_film_book(connection& current, short company, kit::report_years& years,
                             const film_book_filter& filter)
{
    film_book_run run;
    // The final contracts the filter selects.
    store::declared_query chosen(current, QStringLiteral("gharar_sanad"));
    chosen.equal(QStringLiteral("company"), company).equal(QStringLiteral("final"), QStringLiteral("1"));
    kit::apply_conditions(chosen, filter.contracts);
    store::declared_query q = chosen;
    QStringList read{QStringLiteral("serial")};
    for (const stored_text& t : stored_texts)
        read << QLatin1String(t.column);
    for (const char* amount : stored_amounts)
        read << QLatin1String(amount);
    q.select(read);
    q.order_by(QStringLiteral("number")).order_by(QStringLiteral("serial"));
    const routines::record_set found = q.rows();
    if (found.empty())
        return run;

    QVariantList persons;
    persons.reserve(found.size());
    for (const QVariantList& r : found.rows())
        persons << r.value(3).toString().trimmed();
    const QHash<qint64, supplement_sums> supplements = centre_supplements(current, company, chosen);
    const QHash<QString, party_name> names = party_names(current, company, persons);
    const QHash<QString, QString> accounts = party_accounts(current, company, persons);
    const QStringList listed = accounts.values();
    film_ledger_ask ask;
    ask.group = film_payment_group();
    ask.to = filter.paid_to;
    const QHash<QString, qint64> paid = film_ledger_debits(years, company, listed, ask);
    const QHash<QString, qint64> held = film_deposits(current, company, listed);

    run.rows.reserve(found.rows().size());
    for (const QVariantList& r : found.rows()) {
        film_book_row b;
        b.serial = r.value(0).toLongLong();
        int at = 1;
        for (const stored_text& t : stored_texts)
            b.*t.field = film_text(r.value(at++));
        b.person_name = names.value(b.person).name;
        const qint64 valuation = film_amount(r.value(at++));
        b.arzyabi = QString::number(valuation);
        b.percent_projeh = film_amount(r.value(at++));
        b.money = film_amount(r.value(at++));
        b.center_money_only = film_amount(r.value(at++));
        const supplement_sums mot = supplements.value(b.serial);
        b.motam = mot.first_three;
        b.center_mot = mot.all_six;
        b.mot_total = b.center_money_only + b.center_mot;
        b.center_money = valuation + b.center_money_only + b.motam;
        b.account = accounts.value(b.person);
        if (!b.account.isEmpty()) {
            b.debit = paid.value(b.account);
            b.hoson = held.value(b.account);
        }
        b.khales = b.debit - b.hoson;
        b.mandeh = b.center_money - b.khales;
        if (filter.with_padakht && b.debit == 0)
            continue;
        film_book_sums& s = run.sums;
        s.mandeh += b.mandeh;
        s.khales += b.khales;
        s.hoson += b.hoson;
        s.debit += b.debit;
        s.center_money += b.center_money;
        s.arzyabi += valuation;
        s.center_money_only += b.center_money_only;
        s.motam += b.motam;
        s.money += b.money;
        run.rows.push_back(std::move(b));
    }
    return run;
}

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
    // The shares by place, a later row of a place in place of an earlier.
    QHash<qint64, std::pair<qint64, qint64>> shares;
    store::declared_query q(current, QStringLiteral("gharar_sanad_sharakat"));
    q.select({QStringLiteral("serial"), QStringLiteral("place"), QStringLiteral("darcad")})
        .equal(QStringLiteral("company"), company)
        .in_list(QStringLiteral("serial"), serials)
        .order_by(QStringLiteral("serial"))
        .order_by(QStringLiteral("radif"));
    const routines::record_set found = q.rows();
    for (const QVariantList& r : found.rows()) {
        const QString place = r.value(1).toString().trimmed();
        auto& share = shares[r.value(0).toLongLong()];
        if (place == QStringLiteral("مركز"))
            share.first = film_amount(r.value(2));
        else if (place == QStringLiteral("طرف قرارداد"))
            share.second = film_amount(r.value(2));
    }
    film_ledger_ask paid;
    paid.group = film_payment_group();
    film_ledger_ask held;
    held.group = film_guarantee_group(false);
    held.skip_starred = false;
    const QHash<QString, qint64> payments = film_ledger_debits(years, company, accounts, paid);
    const QHash<QString, qint64> guarantees = film_ledger_debits(years, company, accounts, held);
    out.reserve(rows.size());
    for (const film_book_row* r : rows) {
        film_project_row p;
        p.serial = r->serial;
        const auto share = shares.value(r->serial);
        p.saham_center = share.first;
        p.saham_taraf = share.second;
        p.total = r->center_money;
        if (!r->account.isEmpty()) {
            p.payments = payments.value(r->account);
            p.guarantees = guarantees.value(r->account);
        }
        p.paid_percent = p.total == 0 ? QStringLiteral("0")
                                      : QString::number(100.0 * double(p.payments) / double(p.total), 'f', 2);
        p.mandeh = p.total - p.payments;
        p.money_projeh = r->percent_projeh * p.total / 100;
        p.time = r->clock + QLatin1Char('-') + r->minute;
        out.push_back(std::move(p));
    }
    return out;
}

std::vector<film_ledger_line> film_book_lines(kit::report_years& years, short company, const film_book_row& row,
                                              const QString& paid_to)
{
    if (row.account.isEmpty())
        return {};
    film_ledger_ask ask;
    ask.group = film_payment_group();
    ask.to = paid_to;
    return film_ledger_lines(years, company, row.account, ask);
}

} // namespace kavon::contracts
