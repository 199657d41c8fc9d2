/*
 * Builds the detail grids and one figure of the contract status screens as declarations whose
 * queries run later, when a grid asks for its rows. Each grid's lambda takes the contract row
 * under the cursor, picks its number, party or serial out of it and turns them into filters.
 * Documents, lines and deliveries are read year by year, while the goods and the schedule of
 * amounts come from the current connection alone. Shared filters decide which invoices and stock
 * receipts count, so that a list and the totals beside it rest on the same conditions. Rows of
 * several years are gathered first and put in one order at the end, and their values must stand in
 * the order of the declared columns.
 */
#include "contracts/reports/contract_status_details.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "database/connection.h"
#include "database/db_error.h"
#include "database/store/declared_query.h"
#include "database/store/grouped_counts.h"
#include "kit/report/report_screen.h"
#include "services/data/decimal.h"

namespace kavon::contracts {

namespace {

using kit::report_column;
using kit::report_shows;

const QString company_key = QStringLiteral("company");

QString text_of(const QVariantMap& row, const QString& name)
{
    // A name the row does not hold gives an empty text and no error, so a misspelt column would
    // silently filter on an empty value.
    return row.value(name).toString().trimmed();
}

// A stored number as a whole number when it is one, else as a decimal
// (decimal columns come as text on some engines).
QVariant number_of(const QVariant& v)
{
    return stored_number(v);
}

// Whole amounts added wide, refused past an amount's range.
QVariant added(const QVariant& a, const QVariant& b)
{
    const QVariant x = number_of(a), y = number_of(b);
    // The sum is formed in 128 bits because two 64-bit amounts near the limit would overflow
    // before checked_amount could look at them.
    if (x.typeId() == QMetaType::LongLong && y.typeId() == QMetaType::LongLong)
        return checked_amount(__int128(x.toLongLong()) + y.toLongLong(), QStringLiteral("contract_status"));
    // One decimal side is enough to bring the sum here. The result goes through number_of again,
    // so 2.5 + 1.5 can return to being the whole number 4 and take the exact branch at the next
    // addition.
    return number_of(x.toDouble() + y.toDouble());
}

// Runs `read` on every year that opens; a year whose statement fails is
// named and left out.
template <typename Read>
void each_year(kit::report_years& years, Read&& read)
{
    // A year without a connection is passed over here without a call to fail; only a statement
    // that throws leads to one. Errors other than db_error leave the loop and end the whole read.
    for (const QString& year : years.years()) {
        connection* conn = years.at(year);
        if (!conn)
            continue;
        try {
            // Nothing is rolled back when this throws: what `read` had already put into a captured
            // container stays there. That is why the document and line lists finish all statements
            // of a year before they append its rows.
            read(year, *conn);
        } catch (const db_error&) {
            years.fail(year);
        }
    }
}

// code -> the named column of the rows of `table` whose `key` is among `codes`.
QHash<QString, QVariantList> rows_by_code(connection& conn, const QString& table, short company, const QString& key,
                                          const QStringList& columns, const QVariantList& codes)
{
    QHash<QString, QVariantList> out;
    // With no codes there is nothing to look up, so no statement is run with an empty list.
    if (codes.isEmpty())
        return out;
    QStringList select{key};
    select << columns;
    store::declared_query q(conn, table);
    q.select(select).equal(company_key, company).in_list(key, codes);
    const routines::record_set rows = q.rows();
    // The key is trimmed here, so lookups must use trimmed text too. The stored list leaves the
    // key out: the first of `columns` is at position 0. Should a code come twice, the later row
    // replaces the earlier one.
    for (const QVariantList& r : rows.rows())
        out.insert(r.value(0).toString().trimmed(), r.mid(1));
    return out;
}

QString name_in(const QHash<QString, QVariantList>& names, const QVariant& code)
{
    // Works only on maps whose first column is the name. An unknown code passes through an empty
    // list and an invalid value to an empty text, so callers need no test of their own.
    return names.value(code.toString().trimmed()).value(0).toString().trimmed();
}

// The final invoices of `kind` of the party that count as performed (or,
// with `passed`, the pass-through ones).
store::declared_query counted_invoices(connection& year, short company, int kind, const QString& party, bool passed)
{
    // No columns are selected here: the query serves as the header condition that quoting_lines
    // attaches to the lines. Ordinary and pass-through invoices differ in `by_pass` alone, so an
    // invoice can fall in one of the two sets but not in both.
    store::declared_query q(year, QStringLiteral("sale_book"));
    q.equal(company_key, company)
        .equal(QStringLiteral("no_sanad"), kind)
        .equal(QStringLiteral("final"), 1)
        .equal(QStringLiteral("batel"), 0)
        .equal(QStringLiteral("by_pass"), passed ? 1 : 0)
        .equal(QStringLiteral("person"), party);
    return q;
}

// The final stock receipts made by a production card.
store::declared_query production_receipts(connection& year, short company)
{
    // The production list, the delivered quantities and the produced figure all take their
    // receipts from here; a change of these conditions moves the three together.
    store::declared_query q(year, QStringLiteral("stock_book"));
    q.equal(company_key, company)
        .equal(QStringLiteral("no_sanad"), 1)
        .equal(QStringLiteral("final"), 1)
        .not_equal(QStringLiteral("tolid"), 0);
    return q;
}

// A line agrees with its header on the company, the serial and the kind.
const QStringList header_link = {QStringLiteral("company"), QStringLiteral("serial"), QStringLiteral("no_sanad")};

// The lines of `table` quoting `number` under headers `headers` selects.
store::declared_query quoting_lines(connection& year, const QString& table, short company, int kind, const QString& number,
                                    const store::declared_query& headers)
{
    // The contract number is tested on the line, while finality, party and the like are tested on
    // the header through the link. The columns are left open, since one caller lists the lines and
    // another sums them.
    store::declared_query q(year, table);
    q.equal(company_key, company)
        .equal(QStringLiteral("no_sanad"), kind)
        .equal(QStringLiteral("gharar"), number)
        .has_line(headers, header_link);
    return q;
}

// The lines `lines` selects, each with its header's date and warehouse
// (and, from invoices, the number), the item's and warehouse's names.
std::vector<QVariantList> listed_lines(connection& year, short company, const QString& header_table, int kind,
                                       store::declared_query lines, bool invoice, bool with_serial)
{
    // `lines` is a copy, so the caller's query stays without columns and order. The positions 0 to
    // 4 used below follow this list, and the order by serial and `radif` is what the later stable
    // sorts preserve inside one document.
    lines.select({QStringLiteral("serial"), QStringLiteral("part"), QStringLiteral("quantity"), QStringLiteral("fee"),
                  QStringLiteral("amount")})
        .order_by(QStringLiteral("serial"))
        .order_by(QStringLiteral("radif"));
    const routines::record_set found = lines.rows();
    std::vector<QVariantList> out;
    if (found.empty())
        return out;
    QVariantList serials;
    // Many lines share a header, so each serial is asked for once: lines of serials 7, 7, 9 give
    // the list 7, 9. The set spares a search through the list for each line.
    QSet<qint64> seen;
    for (const QVariantList& r : found.rows())
        if (!seen.contains(r.value(0).toLongLong())) {
            seen.insert(r.value(0).toLongLong());
            serials << r.value(0).toLongLong();
        }
    // Once the serial is cut off below, a header holds the date at 0, the warehouse at 1 and, for
    // invoices, the number at 2. A new column belongs after these, or the positions read further
    // down shift.
    QStringList head_columns{QStringLiteral("date"), QStringLiteral("stock")};
    if (invoice)
        head_columns << QStringLiteral("factor");
    store::declared_query heads(year, header_table);
    QStringList select{QStringLiteral("serial")};
    select << head_columns;
    heads.select(select).equal(company_key, company).equal(QStringLiteral("no_sanad"), kind).in_list(QStringLiteral("serial"), serials);
    QHash<qint64, QVariantList> head;
    const routines::record_set head_rows = heads.rows();
    for (const QVariantList& h : head_rows.rows())
        head.insert(h.value(0).toLongLong(), h.mid(1));
    // Headers sharing a warehouse put its code here more than once; the name map still ends up
    // with one entry for it.
    QVariantList stocks;
    for (const QVariantList& h : head)
        stocks << h.value(1).toString().trimmed();
    const auto stock_names = rows_by_code(year, QStringLiteral("stock_stock"), company, QStringLiteral("serial"),
                                          {QStringLiteral("name")}, stocks);
    const auto part_names = rows_by_code(year, QStringLiteral("stock_part"), company, QStringLiteral("number"),
                                         {QStringLiteral("name")}, distinct_texts(found.rows(), 1));
    // Walks the lines and not the headers, so the order of the first statement is kept. A line
    // whose header was not read is still listed, with an empty date and, for an invoice, an empty
    // number.
    for (const QVariantList& r : found.rows()) {
        const QVariantList h = head.value(r.value(0).toLongLong());
        QVariantList line;
        if (invoice)
            line << h.value(2).toString().trimmed();
        else
            line << r.value(0).toLongLong();
        line << h.value(0).toString().trimmed() << r.value(1).toString().trimmed() << name_in(part_names, r.value(1))
             << name_in(stock_names, h.value(1)) << number_of(r.value(2)) << number_of(r.value(3))
             << number_of(r.value(4));
        // The serial goes last so that invoice_lines can take it off the end without knowing how
        // many columns stand before it.
        if (with_serial)
            line << r.value(0).toLongLong();
        out.push_back(line);
    }
    return out;
}

std::vector<report_column> line_columns(bool invoice, bool with_serial)
{
    // Must match, position by position, the rows listed_lines builds: eight values, and the
    // invoice serial as the ninth when asked for.
    std::vector<report_column> c;
    if (invoice)
        c.push_back({QStringLiteral("factor"), QStringLiteral("فاكتور"), report_shows::text, 1000});
    else
        c.push_back({QStringLiteral("serial"), QStringLiteral("سند"), report_shows::text, 800});
    c.push_back({QStringLiteral("date"), QStringLiteral("تاريخ"), report_shows::text, 1100});
    c.push_back({QStringLiteral("part"), QStringLiteral("كد كالا"), report_shows::text, 1200});
    c.push_back({QStringLiteral("part_name"), QStringLiteral("نام كالا"), report_shows::text, 2500});
    c.push_back({QStringLiteral("stock_name"), QStringLiteral("انبار"), report_shows::text, 1500});
    c.push_back({QStringLiteral("quantity"), QStringLiteral("تعداد"), report_shows::quantity, 1000});
    c.push_back({QStringLiteral("fee"), QStringLiteral("في"), report_shows::quantity, 1200});
    c.push_back({QStringLiteral("amount"), QStringLiteral("مبلغ"), report_shows::amount, 1500});
    if (with_serial)
        c.push_back({QStringLiteral("serial"), QStringLiteral("سريال فاكتور"), report_shows::text, 900});
    return c;
}

// Rows of several years in one order: by the column `by`, a year's rows
// keeping their own order among equals.
void order_rows(std::vector<QVariantList>& rows, int by, bool numeric)
{
    // Stability matters because the rows arrive year by year, already ordered inside each year.
    // Numbers need their own comparison, since as text "10" would come before "9"; dates compare
    // correctly as text as long as they are written year first with fixed widths.
    std::stable_sort(rows.begin(), rows.end(), [by, numeric](const QVariantList& a, const QVariantList& b) {
        if (numeric)
            return a.value(by).toLongLong() < b.value(by).toLongLong();
        return a.value(by).toString() < b.value(by).toString();
    });
}

} // namespace

QVariantList distinct_texts(const std::vector<QVariantList>& rows, int column)
{
    QVariantList out;
    QSet<QString> seen;
    for (const QVariantList& r : rows) {
        // A row too short for `column` counts as an empty text, and the empty text is kept once
        // like any other. Trimming comes before the test, so "A1 " and "A1" are one entry.
        const QString t = r.value(column).toString().trimmed();
        if (!seen.contains(t)) {
            seen.insert(t);
            out << t;
        }
    }
    return out;
}

// `money_column` serves both as the name of the grid column and as the column read from the table,
// so it must be a real column of `nagad_sanad`.
kit::report_detail treasury_documents(const QString& money_column, const QString& tab, const QVariantList& kinds)
{
    kit::report_detail d;
    d.grid = QStringLiteral("SSDBGrid5");
    d.tab = tab;
    // The year a document was found in travels with it, out of sight.
    d.columns = {{QStringLiteral("year"), QStringLiteral("سال"), report_shows::text, 600, true},
                 {QStringLiteral("serial"), QStringLiteral("سريال"), report_shows::text, 800},
                 {QStringLiteral("date"), QStringLiteral("تاريخ"), report_shows::text, 1100},
                 {QStringLiteral("no"), QStringLiteral("نوع"), report_shows::text, 1000},
                 {QStringLiteral("resead_date"), QStringLiteral("سر رسيد"), report_shows::text, 1100},
                 {QStringLiteral("bank_name"), QStringLiteral("حساب"), report_shows::text, 2500},
                 {QStringLiteral("situation"), QStringLiteral("وضعيت"), report_shows::cheque_state, 1200},
                 {QStringLiteral("babat"), QStringLiteral("بابت"), report_shows::text, 2500},
                 {money_column, QStringLiteral("مبلغ"), report_shows::amount, 1500}};
    // The captures are copies because the lambda outlives this call; a reference to the parameters
    // would dangle by the time the grid is filled.
    d.rows = [money_column, kinds](connection&, kit::report_years& years, short company, const QVariantMap& row) {
        std::vector<QVariantList> out;
        each_year(years, [&](const QString& year, connection& conn) {
            store::declared_query q(conn, QStringLiteral("nagad_sanad"));
            q.select({QStringLiteral("serial"), QStringLiteral("date"), QStringLiteral("no"), QStringLiteral("resead_date"),
                      QStringLiteral("bank"), QStringLiteral("situation"), QStringLiteral("babat"), money_column})
                .equal(company_key, company)
                .in_list(QStringLiteral("no_sanad"), kinds)
                .equal(QStringLiteral("final"), QStringLiteral("1"))
                .equal(QStringLiteral("batel"), 0)
                .equal(QStringLiteral("gharar"), text_of(row, QStringLiteral("number")))
                .equal(QStringLiteral("person"), text_of(row, QStringLiteral("person")))
                .order_by(QStringLiteral("date"))
                .order_by(QStringLiteral("serial"));
            const routines::record_set docs = q.rows();
            if (docs.empty())
                return;
            // The accounts of a year are fetched in one statement after the documents, each
            // account once, instead of one statement per document.
            QVariantList banks;
            for (const QVariantList& r : docs.rows())
                if (!banks.contains(r.value(4).toLongLong()))
                    banks << r.value(4).toLongLong();
            const auto accounts = rows_by_code(conn, QStringLiteral("nagad_bank"), company, QStringLiteral("serial"),
                                               {QStringLiteral("bank"), QStringLiteral("shoab"), QStringLiteral("num_hasab")},
                                               banks);
            std::vector<QVariantList> found;
            for (const QVariantList& r : docs.rows()) {
                // Accounts are asked for by number but found by text, as rows_by_code keys its map
                // by trimmed text: account 12 is looked up as "12".
                const auto account = accounts.constFind(r.value(4).toString().trimmed());
                if (account == accounts.constEnd())
                    continue;
                // An empty part keeps its comma: "A", "B", "12" become "A,B,12", and without a
                // branch "A,,12".
                QStringList parts;
                for (const QVariant& p : *account)
                    parts << p.toString().trimmed();
                // Nine values in the order of `d.columns`, with the hidden year first. A value
                // added before the date would also move the position order_rows sorts by.
                found.push_back({year, r.value(0), r.value(1).toString().trimmed(), r.value(2).toString().trimmed(),
                                 r.value(3).toString().trimmed(), parts.join(QLatin1Char(',')), r.value(5),
                                 r.value(6).toString().trimmed(), number_of(r.value(7))});
            }
            out.insert(out.end(), found.begin(), found.end());
        });
        // Position 2 is the date. Documents of the same date stay in the order the years were
        // read, and by serial inside a year.
        order_rows(out, 2, false);
        return out;
    };
    return d;
}

kit::report_detail invoice_lines(int kind, const QString& tab)
{
    // Decides only whether the serial is shown; it is read for both kinds, because the order
    // depends on it.
    const bool with_serial = kind == 2;
    kit::report_detail d;
    d.grid = QStringLiteral("SSDBGrid6");
    d.tab = tab;
    d.columns = line_columns(true, with_serial);
    d.rows = [kind, with_serial](connection&, kit::report_years& years, short company, const QVariantMap& row) {
        std::vector<QVariantList> out;
        // The sort key travels beside the row, since the sale grid's rows do not contain the
        // serial they are ordered by.
        std::vector<std::pair<qint64, QVariantList>> keyed;
        each_year(years, [&](const QString&, connection& conn) {
            const store::declared_query lines =
                quoting_lines(conn, QStringLiteral("sale_book_radif"), company, kind, text_of(row, QStringLiteral("number")),
                              counted_invoices(conn, company, kind, text_of(row, QStringLiteral("person")), false));
            // The last argument is true whatever the kind, so the takeLast below removes the
            // serial and never the amount. For purchases it is then put back as the ninth value
            // that line_columns declares.
            for (QVariantList& r : listed_lines(conn, company, QStringLiteral("sale_book"), kind, lines, true, true)) {
                const qint64 serial = r.takeLast().toLongLong();
                if (with_serial)
                    r << serial;
                keyed.emplace_back(serial, r);
            }
        });
        // Comparing serials alone keeps the lines of one invoice in their `radif` order. Where two
        // years use the same serial, the lines of the year read first come first.
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& k : keyed)
            out.push_back(std::move(k.second));
        return out;
    };
    return d;
}

kit::report_detail production_lines(const QString& tab)
{
    kit::report_detail d;
    d.grid = QStringLiteral("SSDBGrid6");
    d.tab = tab;
    d.columns = line_columns(false, false);
    d.rows = [](connection&, kit::report_years& years, short company, const QVariantMap& row) {
        std::vector<QVariantList> out;
        each_year(years, [&](const QString&, connection& conn) {
            const store::declared_query lines = quoting_lines(conn, QStringLiteral("stock_book_radif"), company, 1,
                                                              text_of(row, QStringLiteral("number")),
                                                              production_receipts(conn, company));
            for (QVariantList& r : listed_lines(conn, company, QStringLiteral("stock_book"), 1, lines, false, false))
                out.push_back(std::move(r));
        });
        // Position 0 is the receipt's own serial here, not an invoice number, so the rows can be
        // sorted by it directly and need no separate key.
        order_rows(out, 0, true);
        return out;
    };
    return d;
}

kit::report_detail delivered_goods(int kind, const QString& tab)
{
    kit::report_detail d;
    d.grid = QStringLiteral("SSDBGrid4");
    d.tab = tab;
    d.columns = {{QStringLiteral("part"), QStringLiteral("كد كالا"), report_shows::text, 1200},
                 {QStringLiteral("part_name"), QStringLiteral("نام كالا"), report_shows::text, 2500},
                 {QStringLiteral("quantity"), QStringLiteral("تعداد قرارداد"), report_shows::quantity, 1200},
                 {QStringLiteral("quantity_res"), QStringLiteral("تعداد تحويلي"), report_shows::quantity, 1200},
                 {QStringLiteral("quantity_return"), QStringLiteral("تعداد برگشت خورده"), report_shows::quantity, 1200}};
    // What was agreed is read from the current connection, by the contract's serial; what was
    // delivered is read from each year, by the contract's number, which the lines quote.
    d.rows = [kind](connection& current, kit::report_years& years, short company, const QVariantMap& row) {
        std::vector<QVariantList> out;
        store::declared_query goods(current, QStringLiteral("gharar_sanad_part"));
        goods.select({QStringLiteral("part"), QStringLiteral("quantity")})
            .equal(company_key, company)
            .equal(QStringLiteral("serial"), row.value(QStringLiteral("serial")))
            .distinct()
            .order_by(QStringLiteral("part"))
            .order_by(QStringLiteral("quantity"));
        const routines::record_set pairs = goods.rows();
        if (pairs.empty())
            return out;
        // A line whose item is no longer in the item register is not listed.
        const auto names = rows_by_code(current, QStringLiteral("stock_part"), company, QStringLiteral("number"),
                                        {QStringLiteral("name")}, distinct_texts(pairs.rows(), 0));
        // Only items still in the register go into the sums below, each once, even if the contract
        // lists an item with several quantities.
        QVariantList parts;
        for (const QVariant& p : distinct_texts(pairs.rows(), 0))
            if (names.contains(p.toString()))
                parts << p;
        if (parts.isEmpty())
            return out;
        // Delivered and returned per item, summed over the years.
        QHash<QString, QVariant> delivered, returned;
        const QString number = text_of(row, QStringLiteral("number"));
        const QString party = text_of(row, QStringLiteral("person"));
        // Adds one year's sums per item to the running totals. The query is copied before it is
        // narrowed to the contract's items, so the caller's stays as it was. An item with 30 in
        // one year and 20 in the next ends at 50.
        auto sum_into = [&](QHash<QString, QVariant>& into, const store::declared_query& lines) {
            store::declared_query of_parts = lines;
            of_parts.in_list(QStringLiteral("part"), parts);
            const routines::record_set sums =
                store::grouped_counts(of_parts, {QStringLiteral("part")}, QString(), {},
                                      {{QStringLiteral("quantity"), QStringLiteral("quantity")}}, QStringLiteral("n"));
            for (const QVariantList& s : sums.rows()) {
                const QString part = s.value(0).toString().trimmed();
                into[part] = added(into.value(part), s.value(1));
            }
        };
        each_year(years, [&](const QString&, connection& conn) {
            // Kind 0 marks production, which has no invoices: deliveries come from stock receipts
            // and `returned` gets no entries. The return leaves this year's read, not the whole
            // grid.
            if (kind == 0) {
                sum_into(delivered, quoting_lines(conn, QStringLiteral("stock_book_radif"), company, 1, number,
                                                  production_receipts(conn, company)));
                return;
            }
            // The two sums differ only in the last argument: ordinary invoices count as delivered,
            // pass-through ones as returned. Returns are not subtracted from the deliveries; each
            // has its own column.
            sum_into(delivered, quoting_lines(conn, QStringLiteral("sale_book_radif"), company, kind, number,
                                              counted_invoices(conn, company, kind, party, false)));
            sum_into(returned, quoting_lines(conn, QStringLiteral("sale_book_radif"), company, kind, number,
                                             counted_invoices(conn, company, kind, party, true)));
        });
        // One row per item and quantity, while the totals are per item. If item A is agreed once
        // with 10 and once with 25 and 30 were delivered, both rows show 30, so the delivered
        // column must not be added up.
        for (const QVariantList& p : pairs.rows()) {
            const QString part = p.value(0).toString().trimmed();
            if (!names.contains(part))
                continue;
            out.push_back({part, name_in(names, part), number_of(p.value(1)), number_of(delivered.value(part)),
                           number_of(returned.value(part))});
        }
        return out;
    };
    return d;
}

kit::report_detail payment_schedule(const QString& tab)
{
    kit::report_detail d;
    d.grid = QStringLiteral("SSDBGrid2");
    d.tab = tab;
    d.columns = {{QStringLiteral("date"), QStringLiteral("تاريخ"), report_shows::text, 1100},
                 {QStringLiteral("money"), QStringLiteral("پرداخت طبق قرارداد"), report_shows::amount, 1600}};
    // The years are left unused: the schedule belongs to the contract itself and is read by its
    // serial from the current connection.
    d.rows = [](connection& current, kit::report_years&, short company, const QVariantMap& row) {
        store::declared_query q(current, QStringLiteral("gharar_sanad_money"));
        q.select({QStringLiteral("date"), QStringLiteral("money")})
            .equal(company_key, company)
            .equal(QStringLiteral("serial"), row.value(QStringLiteral("serial")))
            .order_by(QStringLiteral("date"));
        std::vector<QVariantList> out;
        const routines::record_set rows = q.rows();
        for (const QVariantList& r : rows.rows())
            out.push_back({r.value(0).toString().trimmed(), number_of(r.value(1))});
        return out;
    };
    return d;
}

kit::report_figure produced_figure(const QString& name)
{
    // Pairs the contract's `number` with the `gharar` of the lines and names `amount` as the
    // column to sum. The lambda supplies only the conditions on a year's lines, which is why no
    // contract number appears in it.
    return kit::summed_figure(name, {QStringLiteral("number")}, {QStringLiteral("gharar")}, QStringLiteral("amount"),
                              [](connection& year, short company) {
                                  // The lines get the same kind and header conditions as in
                                  // production_lines, so this figure covers the lines that grid
                                  // lists for the contract.
                                  store::declared_query q(year, QStringLiteral("stock_book_radif"));
                                  q.equal(company_key, company)
                                      .equal(QStringLiteral("no_sanad"), 1)
                                      .has_line(production_receipts(year, company), header_link);
                                  return q;
                              });
}

} // namespace kavon::contracts
