/*
 * Turns depreciation lines into voucher lines and reworks them, without touching the screen.
 * `build_voucher` writes a debit and a credit for each source line and passes them through
 * `summarise`, which also serves lines already edited. Lines are lists of text cells addressed by
 * the `voucher_cell` numbers, so amounts are parsed on the way in and written as plain digits on
 * the way out. The database is only read here, for the setup, the expense accounts and the terms
 * of each account.
 */
#include "assets/depreciation/voucher_lines.h"

#include <QList>
#include <algorithm>
#include <map>
#include <tuple>

#include "database/connection.h"

namespace kavon::assets {

namespace {

QString text_of(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// What a summary line is grouped by, in the order of its cells.
struct summary_key {
    // Amounts in the key are numbers, so "1,000" and "1000" fall into the same group.
    QString hasab, taf, center, projeh;
    qint64 dollar = 0;
    QString no_dollar;
    qint64 dollar_change = 0;
    QString number1, number2, number3, number4;
    // Every member must be listed here: one left out would let lines that differ in it merge.
    auto tied() const
    {
        return std::tie(hasab, taf, center, projeh, dollar, no_dollar, dollar_change, number1, number2, number3, number4);
    }
    bool operator<(const summary_key& o) const { return tied() < o.tied(); }
};

struct summary_sums {
    qint64 debit = 0, credit = 0, dollar = 0;
    int first = 0;   // the position of the group's first line
};

// `value` gives an empty text for a cell past the end, so short lines can be read as well.
QString cell_of(const voucher_line& line, int cell) { return line.value(cell).trimmed(); }

} // namespace

ledger_setup read_ledger_setup(connection& conn, short company)
{
    ledger_setup s;
    const auto rows = conn.rows(QStringLiteral("SELECT col_width, first_sanad FROM hasab_setup WHERE company = ?"), {company});
    if (!rows.empty()) {
        // Any stored width other than 4 is taken as 3. A company without a row keeps the defaults
        // of `ledger_setup`.
        s.col_width = rows.front()[0].toInt() == 4 ? 4 : 3;
        s.first_sanad = rows.front()[1].toLongLong();
    }
    return s;
}

// All cells exist from the start, because the callers assign them by index.
voucher_line blank_voucher_line()
{
    voucher_line line;
    for (int c = 0; c < voucher_cell::count; ++c)
        line << QString();
    return line;
}

// Reads "1,250" as 1250. Empty text, a fraction such as "12.5" or a number too large for 64 bits
// gives 0, with no error reported.
qint64 cell_amount(const QString& cell)
{
    QString t = cell.trimmed();
    t.remove(u',');
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    return ok ? v : 0;
}

// Writes the account and the parts derived from it. With width 3, code 12345678 gives 1, 12, 123
// and 5678: the character right after the group, here the 4, belongs to no part. The line must
// already have all its cells.
void set_account(voucher_line& line, const QString& code, int col_width)
{
    const QString c = code.trimmed();
    const int width = col_width == 3 ? 3 : 4;
    line[voucher_cell::account] = c;
    line[voucher_cell::number1] = c.left(1);
    line[voucher_cell::number2] = c.left(2);
    line[voucher_cell::number3] = c.left(width);
    line[voucher_cell::number4] = c.mid(width + 1);
}

QString summary_description(bool year_to_date, const QString& month_text)
{
    return (year_to_date ? voucher_texts::year_description : voucher_texts::month_description) + month_text;
}

QHash<QString, QString> expense_accounts(connection& conn, short company)
{
    QHash<QString, QString> out;
    for (const QVariantList& r : conn.rows(QStringLiteral("SELECT number, moein FROM amval_moein WHERE company = ?"), {company})) {
        const QString number = text_of(r[0]).trimmed();
        // The first row read for a number wins; later duplicates are ignored.
        if (!out.contains(number))
            out.insert(number, text_of(r[1]));
    }
    return out;
}

// Each source line becomes a pair: 500 of depreciation is a debit of 500 on the expense account,
// with detail, center and project, and a credit of 500 on `moein`, without them.
built_voucher build_voucher(const std::vector<depreciation_line>& source, const QHash<QString, QString>& expense_of,
                            int col_width, const QString& description)
{
    built_voucher out;
    std::vector<voucher_line> lines;
    lines.reserve(source.size() * 2);
    for (const depreciation_line& s : source) {
        // The line's own `moein_asset` comes first, and the company's table is asked only when it
        // is empty. If neither has one, the account stays empty.
        QString expense = s.moein_asset.trimmed();
        if (expense.isEmpty())
            expense = expense_of.value(s.moein.trimmed());
        voucher_line debit = blank_voucher_line();
        set_account(debit, expense, col_width);
        debit[voucher_cell::detail] = s.taf_asset.trimmed();
        debit[voucher_cell::center] = s.center.trimmed();
        debit[voucher_cell::projeh] = s.projeh.trimmed();
        debit[voucher_cell::debit] = QString::number(s.asset_month);
        voucher_line credit = blank_voucher_line();
        set_account(credit, s.moein, col_width);
        credit[voucher_cell::credit] = QString::number(s.asset_month);
        for (voucher_line* l : {&debit, &credit})
            for (const int c : {voucher_cell::dollar, voucher_cell::dollar_change, voucher_cell::nagad, voucher_cell::no_nagad})
                (*l)[c] = QStringLiteral("0");
        debit[voucher_cell::credit] = QStringLiteral("0");
        credit[voucher_cell::debit] = QStringLiteral("0");
        lines.push_back(std::move(debit));
        lines.push_back(std::move(credit));
        out.total += s.asset_month;
    }
    // Assets sharing the same accounts and dimensions come out as one line.
    out.lines = summarise(lines, description);
    return out;
}

// Merges lines with equal keys: debits of 300 and 200 on the same key become one of 500. A debit
// and a credit on one key are added up separately in the same line and are not set off against
// each other.
std::vector<voucher_line> summarise(const std::vector<voucher_line>& lines, const QString& description)
{
    std::map<summary_key, summary_sums> groups;
    int position = 0;
    for (const voucher_line& l : lines) {
        summary_key k{cell_of(l, voucher_cell::account), cell_of(l, voucher_cell::detail), cell_of(l, voucher_cell::center),
                      cell_of(l, voucher_cell::projeh), cell_amount(l.value(voucher_cell::dollar)),
                      cell_of(l, voucher_cell::no_dollar), cell_amount(l.value(voucher_cell::dollar_change)),
                      cell_of(l, voucher_cell::number1), cell_of(l, voucher_cell::number2),
                      cell_of(l, voucher_cell::number3), cell_of(l, voucher_cell::number4)};
        // `first` is set only when the group is new, so it keeps the position of the earliest
        // line.
        const auto [at, fresh] = groups.try_emplace(std::move(k));
        if (fresh)
            at->second.first = position;
        at->second.debit += cell_amount(l.value(voucher_cell::debit));
        at->second.credit += cell_amount(l.value(voucher_cell::credit));
        // The foreign amount is both key and sum: three lines of 100 merge into one of 300, while
        // a line of 200 stays apart.
        at->second.dollar += cell_amount(l.value(voucher_cell::dollar));
        ++position;
    }
    // The pointers lead into the map, which must not change until the output is written.
    std::vector<std::pair<const summary_key*, const summary_sums*>> kept;
    for (const auto& [k, s] : groups)
        if (s.debit + s.credit > 0)
            kept.emplace_back(&k, &s);
    // Credit is compared first, so pure debit lines, with credit 0, come before the credit lines,
    // which follow in rising amount. Account, detail and first position settle ties.
    std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
        return std::tie(a.second->credit, a.first->hasab, a.first->taf, a.second->first)
               < std::tie(b.second->credit, b.first->hasab, b.first->taf, b.second->first);
    });
    std::vector<voucher_line> out;
    out.reserve(kept.size());
    for (const auto& [k, s] : kept) {
        // Cells not assigned below stay empty, the contract and the links to other documents among
        // them.
        voucher_line l = blank_voucher_line();
        l[voucher_cell::account] = k->hasab;
        l[voucher_cell::detail] = k->taf;
        l[voucher_cell::center] = k->center;
        l[voucher_cell::projeh] = k->projeh;
        l[voucher_cell::desc] = description;
        l[voucher_cell::debit] = QString::number(s->debit);
        l[voucher_cell::credit] = QString::number(s->credit);
        l[voucher_cell::dollar] = QString::number(s->dollar);
        l[voucher_cell::no_dollar] = k->no_dollar;
        l[voucher_cell::dollar_change] = QString::number(k->dollar_change);
        l[voucher_cell::number1] = k->number1;
        l[voucher_cell::number2] = k->number2;
        l[voucher_cell::number3] = k->number3;
        l[voucher_cell::number4] = k->number4;
        out.push_back(std::move(l));
    }
    return out;
}

// Empties the cells that a line's account does not take. Returns the index of the first line whose
// account is not found at level 4; the lines before it are already changed, that one and those
// after it are not. No value means all lines were handled.
std::optional<int> clear_dimensions(connection& conn, short company, std::vector<voucher_line>& lines)
{
    struct terms {
        QString center, projeh, gharar;
        QVariant taf_ok;
    };
    // Accounts repeat across lines, so the terms are kept by code and each code is queried once.
    QHash<QString, std::optional<terms>> read;
    const QString forbids = QString::fromUtf8("نباشد");
    for (int i = 0; i < int(lines.size()); ++i) {
        voucher_line& l = lines[size_t(i)];
        const QString code = cell_of(l, voucher_cell::account);
        auto at = read.find(code);
        if (at == read.end()) {
            std::optional<terms> t;
            const auto rows = conn.rows(QStringLiteral("SELECT taf_ok, center, projeh, gharar FROM hasab_hasab"
                                                       " WHERE company = ? AND number = ? AND level_hasab = 4"),
                                        {company, code});
            if (!rows.empty())
                t = terms{text_of(rows.front()[1]).trimmed(), text_of(rows.front()[2]).trimmed(),
                          text_of(rows.front()[3]).trimmed(), rows.front()[0]};
            at = read.insert(code, t);
        }
        if (!*at)
            return i;
        const terms& t = **at;
        if (t.center == forbids)
            l[voucher_cell::center].clear();
        if (t.projeh == forbids)
            l[voucher_cell::projeh].clear();
        if (t.gharar == forbids)
            l[voucher_cell::gharar].clear();
        // A null `taf_ok` forbids nothing; only a stored 0 removes the detail.
        if (!t.taf_ok.isNull() && t.taf_ok.toInt() == 0)
            l[voucher_cell::detail].clear();
    }
    return std::nullopt;
}

} // namespace kavon::assets
