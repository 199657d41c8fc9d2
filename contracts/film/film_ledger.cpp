#include "contracts/film/film_ledger.h"
#include "contracts/film/film_book.h"

#include <QSet>
#include <algorithm>
#include <optional>

#include "database/connection.h"
#include "database/empty_date.h"
#include "database/store/declared_query.h"
#include "database/store/grouped_counts.h"
#include "database/year_store.h"
#include "kit/report/report_frame.h"
#include "kit/report/report_side_read.h"

namespace kavon::contracts {

namespace {

// The accounts trimmed, each once, the empty ones left out.
QVariantList distinct_accounts(const QStringList& accounts)
{
    QVariantList out;
    QSet<QString> seen;
    for (const QString& a : accounts) {
        const QString t = a.trimmed();
        if (!t.isEmpty() && !seen.contains(t)) {
            seen.insert(t);
            out << t;
        }
    }
    return out;
}

// The opening and closing vouchers of a year's ledger settings; none when
// the company has no settings row there.
std::optional<std::pair<qint64, qint64>> ledger_ends(connection& year, short company)
{
    store::declared_query q(year, QStringLiteral("hasab_setup"));
    q.select({QStringLiteral("open_sanad"), QStringLiteral("end_sanad")}).equal(QStringLiteral("company"), company).limit(1);
    const routines::record_set r = q.rows();
    if (r.empty())
        return std::nullopt;
    return std::make_pair(r.rows().front().value(0).toLongLong(), r.rows().front().value(1).toLongLong());
}

// The index holding the payments' and deposits' lines with their vouchers
// and amounts, and those lines only: a query of them names its rows.
const QString account_lines_index = QStringLiteral("company_account_lines");

bool in_lines_index(const film_ledger_group& group);

// Past this many accounts the group's lines are counted under every
// account and the sums of the wanted ones kept: a longer list travels as one
// value, whose length a server's planner cannot see (it takes the list to
// meet a few lines and looks each line's voucher up alone), while the
// group's lines of every account are read from its index in one stretch.
constexpr qsizetype listed_accounts = 64;

// The lines `ask` counts under `accounts` (all of the group's past
// listed_accounts) in one year; none without the ledger's settings row.
std::optional<store::declared_query> counted_lines(connection& year, short company, const QVariantList& accounts,
                                                   const film_ledger_ask& ask)
{
    const auto ends = ledger_ends(year, company);
    if (!ends)
        return std::nullopt;
    store::declared_query vouchers(year, QStringLiteral("hasab_sanad"));
    vouchers.equal(QStringLiteral("company"), company)
        .equal(QStringLiteral("final"), QStringLiteral("1"))
        .not_equal(QStringLiteral("serial"), ends->first)
        .not_equal(QStringLiteral("serial"), ends->second);
    if (!is_blank_date(ask.to))
        vouchers.range(QStringLiteral("date"), QVariant(), ask.to);
    store::declared_query lines(year, QStringLiteral("hasab_sanad_radif"));
    lines.equal(QStringLiteral("company"), company);
    if (ask.group.number3.size() == 1)
        lines.equal(QStringLiteral("number3"), ask.group.number3.front());
    else
        lines.in_list(QStringLiteral("number3"), QVariantList(ask.group.number3.begin(), ask.group.number3.end()));
    lines.equal(QStringLiteral("number4"), ask.group.number4);
    if (in_lines_index(ask.group))
        lines.only_rows_of(account_lines_index);
    if (accounts.size() <= listed_accounts)
        lines.in_list(QStringLiteral("number5"), accounts);
    lines.not_equal(QStringLiteral("debit"), 0);
    if (ask.skip_starred)
        lines.not_equal(QStringLiteral("check_number"), QStringLiteral("*"));
    // For many accounts the counted vouchers are read once as a set (looked
    // for line by line, a planner may walk the company's vouchers for each
    // line) and only tested on the accounts' lines: leading the lines'
    // index beside the accounts, it would be crossed with them; one
    // account's few lines look their vouchers up.
    if (accounts.size() > 1)
        lines.among_lines(vouchers, {{QStringLiteral("serial"), QStringLiteral("serial")}},
                          store::declared_query::set_use::set_only);
    else
        lines.has_line(vouchers, QStringList{QStringLiteral("serial")});
    return lines;
}

bool in_lines_index(const film_ledger_group& group)
{
    const auto same = [&group](const film_ledger_group& g) {
        return group.number3 == g.number3 && group.number4 == g.number4;
    };
    return same(film_payment_group()) || same(film_deposit_group());
}

} // namespace

const film_ledger_group& film_payment_group()
{
    static const film_ledger_group g{{QStringLiteral("230")}, QStringLiteral("0003")};
    return g;
}

const film_ledger_group& film_deposit_group()
{
    static const film_ledger_group g{{QStringLiteral("300")}, QStringLiteral("0020")};
    return g;
}

film_ledger_group film_guarantee_group(bool with_cards)
{
    if (with_cards)
        return {{QStringLiteral("360"), QStringLiteral("900")}, QStringLiteral("0011")};
    return {{QStringLiteral("360")}, QStringLiteral("0011")};
}

QStringList film_ledger_years(const QStringList& years, const QString& current, film_years scope)
{
    // Only names of a year count; the current one bounds by its number.
    const QStringList named = year_store::years_among([&] {
        QStringList databases;
        for (const QString& y : years)
            databases << QStringLiteral("account") + y;
        return databases;
    }());
    const int last = current.trimmed().toInt();
    QStringList out;
    for (const QString& y : named) {
        if (scope == film_years::every_year || y.toInt() <= last)
            out << y;
    }
    return out;
}

QHash<QString, QString> party_accounts(connection& current, short company, const QVariantList& persons)
{
    QHash<QString, QString> out;
    QVariantList codes;
    QSet<QString> seen;
    for (const QVariant& p : persons) {
        const QString t = p.toString().trimmed();
        if (!t.isEmpty() && !seen.contains(t)) {
            seen.insert(t);
            codes << t;
        }
    }
    if (codes.isEmpty())
        return out;
    store::declared_query q(current, QStringLiteral("file_person"));
    q.select({QStringLiteral("serial"), QStringLiteral("hasab")})
        .equal(QStringLiteral("company"), company)
        .in_list(QStringLiteral("serial"), codes);
    const routines::record_set found = q.rows();
    for (const QVariantList& r : found.rows()) {
        const QString person = r.value(0).toString().trimmed(), account = r.value(1).toString().trimmed();
        if (!account.isEmpty() && !out.contains(person))
            out.insert(person, account);
    }
    return out;
}

QHash<QString, qint64> film_ledger_debits(kit::report_years& years, short company, const QStringList& accounts,
                                          const film_ledger_ask& ask)
{
    QHash<QString, qint64> out;
    const QVariantList keys = distinct_accounts(accounts);
    if (keys.isEmpty())
        return out;
    // Each year's sums by account, the years read side by side where the
    // engine serves that.
    const std::function<routines::record_set(connection&)> read = [company, keys, ask](connection& year) {
        const std::optional<store::declared_query> lines = counted_lines(year, company, keys, ask);
        if (!lines)
            return routines::record_set();
        return store::grouped_counts(*lines, {QStringLiteral("number5")}, QString(), {},
                                     {{QStringLiteral("paid"), QStringLiteral("debit")}}, QStringLiteral("n"));
    };
    QSet<QString> wanted;
    for (const QVariant& k : keys)
        wanted.insert(k.toString());
    for (const auto& [year, sums] : kit::read_years_side_by_side(years, read))
        for (const QVariantList& r : sums.rows()) {
            // As the list would have matched it: the stored account itself.
            const QString account = r.value(0).toString();
            if (wanted.contains(account))
                out[account] = book_figure(__int128(out.value(account)) + film_amount(r.value(1)));
        }
    return out;
}

QHash<QString, qint64> film_deposits(connection& current, short company, const QStringList& accounts)
{
    QHash<QString, qint64> out;
    const QVariantList keys = distinct_accounts(accounts);
    if (keys.isEmpty())
        return out;
    store::declared_query lines(current, QStringLiteral("hasab_sanad_radif"));
    lines.equal(QStringLiteral("company"), company)
        .equal(QStringLiteral("number3"), film_deposit_group().number3.front())
        .equal(QStringLiteral("number4"), film_deposit_group().number4)
        .only_rows_of(account_lines_index)
        .in_list(QStringLiteral("number5"), keys);
    const routines::record_set sums = store::grouped_counts(
        lines, {QStringLiteral("number5")}, QString(), {},
        {{QStringLiteral("credit_sum"), QStringLiteral("credit")}, {QStringLiteral("debit_sum"), QStringLiteral("debit")}},
        QStringLiteral("n"));
    for (const QVariantList& r : sums.rows()) {
        const QString account = r.value(0).toString().trimmed();
        out[account] = book_figure(__int128(out.value(account)) + film_amount(r.value(1)) - film_amount(r.value(2)));
    }
    return out;
}

std::vector<film_ledger_line> film_ledger_lines(kit::report_years& years, short company, const QString& account,
                                                const film_ledger_ask& ask)
{
    std::vector<film_ledger_line> out;
    const QVariantList keys = distinct_accounts({account});
    if (keys.isEmpty())
        return out;
    years.each([&](const QString& name, connection& year) {
        std::optional<store::declared_query> lines = counted_lines(year, company, keys, ask);
        if (!lines)
            return;
        lines->select({QStringLiteral("serial"), QStringLiteral("number3"), QStringLiteral("number4"),
                       QStringLiteral("number5"), QStringLiteral("gharar"), QStringLiteral("explain"),
                       QStringLiteral("debit")})
            .order_by(QStringLiteral("serial"))
            .order_by(QStringLiteral("radif"));
        const routines::record_set found = lines->rows();
        if (found.empty())
            return;
        QVariantList serials;
        for (const QVariantList& r : found.rows())
            serials << r.value(0);
        store::declared_query vouchers(year, QStringLiteral("hasab_sanad"));
        vouchers.select({QStringLiteral("serial"), QStringLiteral("date"), QStringLiteral("paygir")})
            .equal(QStringLiteral("company"), company)
            .in_list(QStringLiteral("serial"), serials);
        QHash<qint64, std::pair<QString, qint64>> heads;
        const routines::record_set heads_found = vouchers.rows();
        for (const QVariantList& v : heads_found.rows())
            heads.insert(v.value(0).toLongLong(), {v.value(1).toString(), v.value(2).toLongLong()});
        for (const QVariantList& r : found.rows()) {
            film_ledger_line l;
            l.year = name;
            l.serial = r.value(0).toLongLong();
            const auto head = heads.value(l.serial);
            l.date = head.first;
            l.paygir = head.second;
            l.number3 = r.value(1).toString().trimmed();
            l.number4 = r.value(2).toString().trimmed();
            l.number5 = r.value(3).toString().trimmed();
            l.gharar = r.value(4).toString().trimmed();
            l.explain = r.value(5).toString().trimmed();
            l.debit = r.value(6).toLongLong();
            out.push_back(std::move(l));
        }
    });
    // By date across the years; a year's own order kept within a date.
    std::stable_sort(out.begin(), out.end(),
                     [](const film_ledger_line& a, const film_ledger_line& b) { return a.date < b.date; });
    return out;
}

} // namespace kavon::contracts
