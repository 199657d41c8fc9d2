/*
 * Turns a subject (centre, project or person), a company and a period into the rows behind a
 * statement's tabs. Most functions build a declared query, wrap it in a tab_source and, where a
 * tab shows columns from other tables, add the names of those computed columns and a fill
 * function. Fill receives a page of rows, collects its distinct codes, looks them up in a few
 * queries and returns one list of values per page row, in page order. The sum functions take such
 * a tab_source and total its query instead of a page. The fill functions that look names up hold
 * the connection by reference, so it must outlive the tab_source. Asset holdings and trade per
 * item come back as finished rows instead.
 */
#include "statements/statement_sources.h"

#include <QHash>
#include <cmath>

#include "database/asset_holdings.h"
#include "database/connection.h"
#include "database/dialect.h"
#include "database/empty_date.h"
#include "kit/report/report_frame.h"

namespace kavon::statements {

namespace {

using store::declared_query;
using fig = declared_query::figure;

// A null value gives an empty text. Codes pass through here both when they are stored as hash keys
// and when they are sought, so padding blanks on one side cannot make a lookup miss.
QString text_of(const QVariant& v) { return v.toString().trimmed(); }

// A bound of a period: the empty mask (or blanks) is none.
QVariant bound_of(const QString& date)
{
    // Trimming takes the outer blanks off an empty mask but leaves the inner ones: eight blanks
    // and two slashes laid out as a date shrink to "/  /". That is why the trimmed text is
    // compared with this short form, while the constant is compared with the date as it came.
    const QString t = date.trimmed();
    if (t.isEmpty() || date == empty_date_text || t == QStringLiteral("/  /"))
        return {};
    // The date goes out untrimmed. An invalid QVariant, returned above, stands for an open end of
    // the period; trade_by_item tests for it with isValid before it adds a condition.
    return date;
}

// The lines of the documents `documents` selects, linked by `link`
// (the line's column, the document's): a person's documents are found
// first, by the person, and their lines through the document; a centre's
// or a project's lines by the centre or project, each line's document
// looked up.
void of_documents(declared_query& lines, const declared_query& documents, side who,
                  const std::vector<std::pair<QString, QString>>& link)
{
    if (who == side::person)
        lines.among_lines(documents, link);
    else
        lines.has_line(documents, link);
}

// The column naming the subject on a table's rows.
QString subject_column(side who, const QString& centre, const QString& project, const QString& person)
{
    // Callers that handle the person on a branch of their own pass an empty person column, so they
    // must not reach this with side::person: the empty name would go into a query as a column. The
    // return after the switch serves only a value outside the three enumerators.
    switch (who) {
    case side::centre: return centre;
    case side::project: return project;
    case side::person: return person;
    }
    return centre;
}

// The distinct trimmed texts of a page's column.
QVariantList keys_of(const routines::record_set& page, const QString& column)
{
    // Keys keep the order of their first appearance and blanks are dropped: the cells "12 ", "12",
    // "" and "7" give 12 and 7. A column the page does not have gives an empty list, which
    // names_by and headers_of answer with an empty hash and no query.
    QVariantList out;
    QSet<QString> seen;
    const int c = page.column(column);
    if (c < 0)
        return out;
    for (const QVariantList& r : page.rows()) {
        const QString k = text_of(r.value(c));
        if (!k.isEmpty() && !seen.contains(k)) {
            seen.insert(k);
            out << k;
        }
    }
    return out;
}

// `name` by `key` of a register's rows of the company among `keys`.
QHash<QString, QString> names_by(connection& conn, const QString& table, const QString& key, const QStringList& names,
                                 short company, const QVariantList& keys)
{
    // Without keys there is nothing to look up, so the database is not asked. Callers read the
    // hash with value(), which gives an empty text for a code that was not found, so an unknown
    // code shows as a blank name.
    QHash<QString, QString> out;
    if (keys.isEmpty())
        return out;
    // The key is selected first, so in each row position 0 is the key and the name columns start
    // at 1, in the order the caller listed them.
    QStringList select = {key};
    select << names;
    const routines::record_set rows =
        declared_query(conn, table).select(select).equal(QStringLiteral("company"), company).in_list(key, keys).rows();
    // Blank parts are left out before joining, so a missing middle part leaves no double blank:
    // the parts "A", "" and "B" give "A B". If two rows share a key, the later one replaces the
    // earlier.
    for (const QVariantList& r : rows.rows()) {
        QStringList parts;
        for (int i = 1; i < r.size(); ++i)
            if (!text_of(r.at(i)).isEmpty())
                parts << text_of(r.at(i));
        out.insert(text_of(r.at(0)), parts.join(QLatin1Char(' ')));
    }
    return out;
}

// A person's name as the registers show it: family, name and title.
QHash<QString, QString> person_names(connection& conn, short company, const QVariantList& keys)
{
    return names_by(conn, QStringLiteral("file_person"), QStringLiteral("serial"),
                    {QStringLiteral("family"), QStringLiteral("name"), QStringLiteral("laghab")}, company, keys);
}

// The same lookup for stock items, keyed by the number that the lines carry in their part column.
QHash<QString, QString> item_names(connection& conn, short company, const QVariantList& keys)
{
    return names_by(conn, QStringLiteral("stock_part"), QStringLiteral("number"), {QStringLiteral("name")}, company, keys);
}

// The header rows of a page's documents by their serial: the columns asked.
QHash<QString, QVariantList> headers_of(connection& conn, const QString& table, short company, const QVariantList& serials,
                                        const QStringList& columns, const std::optional<int>& kind = {})
{
    // The result maps a document's serial to the asked columns alone. The serial is selected in
    // front of them and cut off again by mid(1), so position 0 of a stored list is the first
    // column the caller named. Callers index the list by that order, so reordering their column
    // list means changing their indexes too.
    QHash<QString, QVariantList> out;
    if (serials.isEmpty())
        return out;
    QStringList select = {QStringLiteral("serial")};
    select << columns;
    declared_query q(conn, table);
    q.select(select).equal(QStringLiteral("company"), company).in_list(QStringLiteral("serial"), serials);
    // The hash is keyed by serial alone. Where documents of several kinds stand in one table, the
    // kind keeps a document of another kind with the same serial from overwriting the wanted one.
    if (kind)
        q.equal(QStringLiteral("no_sanad"), *kind);
    const routines::record_set rows = q.rows();
    for (const QVariantList& r : rows.rows())
        out.insert(text_of(r.at(0)), r.mid(1));
    return out;
}

// An SQL sum over no rows is null, and it counts as zero here.
double number_of(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toDouble() : 0.0; }

} // namespace

// Takes the run of digits at the start, after leading blanks: "12/3" gives "12", and "A12" gives
// an empty text. QChar::isDigit accepts the decimal digits of other scripts too, Persian ones
// included, and they are returned as written, not converted.
QString leading_number(const QString& text)
{
    const QString t = text.trimmed();
    int n = 0;
    while (n < t.size() && t.at(n).isDigit())
        ++n;
    return t.left(n);
}

// Entries come in the order of radif, and blank ones are kept, so a position in the result is the
// entry's position in the list. A code without entries gives an empty list.
QStringList base_list_entries(connection& conn, short company, int code)
{
    QStringList out;
    const routines::record_set rows = declared_query(conn, QStringLiteral("list_group"))
                                          .select({QStringLiteral("explain")})
                                          .equal(QStringLiteral("company"), company)
                                          .equal(QStringLiteral("code"), code)
                                          .order_by(QStringLiteral("radif"))
                                          .rows();
    for (const QVariantList& r : rows.rows())
        out << text_of(r.value(0));
    return out;
}

// An unknown person and a person whose kind is null both give an empty text, so a caller cannot
// tell the two apart from the result.
QString person_kind(connection& conn, short company, const QString& person)
{
    const QVariant v = declared_query(conn, QStringLiteral("file_person"))
                           .select({QStringLiteral("no_person")})
                           .equal(QStringLiteral("company"), company)
                           .equal(QStringLiteral("serial"), person.trimmed())
                           .limit(1)
                           .scalar();
    return v.isValid() && !v.isNull() ? text_of(v) : QString();
}

// Takes the earliest and latest date of the company's vouchers. The condition on the empty date
// keeps undated vouchers from becoming the minimum. There is no condition on final here, so
// vouchers that ledger_lines leaves out can still widen the span.
std::optional<ledger_span> ledger_date_span(connection& conn, short company)
{
    const QVariantList f = declared_query(conn, QStringLiteral("hasab_sanad"))
                               .equal(QStringLiteral("company"), company)
                               .after(QStringLiteral("date"), empty_date_text)
                               .figures({{fig::min, QStringLiteral("date")}, {fig::max, QStringLiteral("date")}});
    // The minimum and maximum of no rows are null, so a company without a dated voucher ends here
    // and yields no span rather than one with blank ends.
    if (f.size() < 2 || !f.at(1).isValid() || text_of(f.at(1)).isEmpty())
        return std::nullopt;
    return ledger_span{text_of(f.at(0)), text_of(f.at(1))};
}

// Rows of the person whose number5 is blank are skipped, so a result that is not empty is a usable
// account code. An empty result handed to ledger_lines as its detail gives a tab without rows.
QString person_detail_account(connection& conn, short company, const QString& person)
{
    if (person.trimmed().isEmpty())
        return {};
    const routines::record_set r = declared_query(conn, QStringLiteral("hasab_hasab"))
                                       .select({QStringLiteral("number5")})
                                       .equal(QStringLiteral("company"), company)
                                       .equal(QStringLiteral("person"), person.trimmed())
                                       .filled(QStringLiteral("number5"))
                                       .limit(1)
                                       .rows();
    return r.empty() ? QString() : text_of(r.value(0, QStringLiteral("number5")));
}

tab_source ledger_lines(connection& conn, const statement_inputs& in, const QString& detail)
{
    // The period and the final state are tested on the voucher, not on its lines. The lines are
    // tied to these conditions by has_line below, and the date shown for a line is likewise
    // fetched from its voucher in fill.
    declared_query vouchers(conn, QStringLiteral("hasab_sanad"));
    vouchers.equal(QStringLiteral("company"), in.company)
        .equal(QStringLiteral("final"), QStringLiteral("1"))
        .range(QStringLiteral("date"), bound_of(in.from), bound_of(in.to));
    declared_query lines(conn, QStringLiteral("hasab_sanad_radif"));
    lines.select({QStringLiteral("serial"), QStringLiteral("radif"), QStringLiteral("number3"), QStringLiteral("number4"),
                  QStringLiteral("number5"), QStringLiteral("center"), QStringLiteral("projeh"), QStringLiteral("explain"),
                  QStringLiteral("debit"), QStringLiteral("credit")})
        .equal(QStringLiteral("company"), in.company);
    // A person is found by the detail account passed in, not by in.code. A centre or project is
    // matched by its code on the line itself.
    if (in.who == side::person) {
        // Without a detail account of its own the person has no lines.
        if (detail.trimmed().isEmpty())
            lines.in_list(QStringLiteral("serial"), {});
        else
            lines.equal(QStringLiteral("number5"), detail.trimmed());
    } else {
        lines.equal(subject_column(in.who, QStringLiteral("center"), QStringLiteral("projeh"), {}), in.code);
    }
    lines.has_line(vouchers, {{QStringLiteral("serial"), QStringLiteral("serial")}, {QStringLiteral("company"), QStringLiteral("company")}})
        .order_by(QStringLiteral("serial"))
        .order_by(QStringLiteral("radif"));
    // The company is copied out because fill runs after this function has returned, when the
    // inputs that `in` refers to may be gone. The other sources with a fill function do the same.
    const short company = in.company;
    tab_source out{lines};
    // The values fill pushes for a row must stand in the order of these names: date, joined
    // account code, account name, detail name. Adding a column means changing both places.
    out.computed = {QStringLiteral("date"), QStringLiteral("hasab"), QStringLiteral("hasab_name"), QStringLiteral("taf_name")};
    out.fill = [&conn, company](const routines::record_set& page) {
        const auto heads = headers_of(conn, QStringLiteral("hasab_sanad"), company, keys_of(page, QStringLiteral("serial")),
                                      {QStringLiteral("date")});
        // The subsidiary account is the level-4 one under the general and
        // subsidiary codes, the detail account the level-5 one.
        QHash<QString, QString> subsidiary, details;
        // A subsidiary account is identified by two codes together, which a single in_list cannot
        // express. So the accounts of levels 4 and 5 are read for the whole company, once per
        // page, and narrowed to the page's codes in memory.
        const routines::record_set accounts =
            declared_query(conn, QStringLiteral("hasab_hasab"))
                .select({QStringLiteral("level_hasab"), QStringLiteral("number3"), QStringLiteral("number4"),
                         QStringLiteral("number5"), QStringLiteral("name")})
                .equal(QStringLiteral("company"), company)
                .in_list(QStringLiteral("level_hasab"), {4, 5})
                .rows();
        QSet<QString> wanted_sub, wanted_detail;
        for (const QVariantList& r : page.rows()) {
            // The separator keeps different pairs apart: codes "1" and "23", or "12" and "3",
            // would both become "123" without it. The account code shown in the grid is joined
            // without the separator, so it must not serve as a lookup key.
            wanted_sub.insert(text_of(r.value(page.column(QStringLiteral("number3")))) + QLatin1Char('|')
                              + text_of(r.value(page.column(QStringLiteral("number4")))));
            wanted_detail.insert(text_of(r.value(page.column(QStringLiteral("number5")))));
        }
        for (const QVariantList& r : accounts.rows()) {
            // Positions follow the select above: 0 level, 1 to 3 the codes, 4 the name. The query
            // admits only levels 4 and 5, so the else branch deals with level 5.
            if (r.value(0).toInt() == 4) {
                const QString k = text_of(r.value(1)) + QLatin1Char('|') + text_of(r.value(2));
                if (wanted_sub.contains(k))
                    subsidiary.insert(k, text_of(r.value(4)));
            } else if (wanted_detail.contains(text_of(r.value(3)))) {
                details.insert(text_of(r.value(3)), text_of(r.value(4)));
            }
        }
        std::vector<QVariantList> rows;
        for (const QVariantList& r : page.rows()) {
            const QString n3 = text_of(r.value(page.column(QStringLiteral("number3"))));
            const QString n4 = text_of(r.value(page.column(QStringLiteral("number4"))));
            const QString n5 = text_of(r.value(page.column(QStringLiteral("number5"))));
            // A line whose voucher is not in the hash gets an empty list, and value(0) of that is
            // an invalid variant. The row is still pushed with a blank date, which keeps the
            // result in step with the page.
            const QVariantList head = heads.value(text_of(r.value(page.column(QStringLiteral("serial")))));
            rows.push_back({head.value(0), n3 + n4, subsidiary.value(n3 + QLatin1Char('|') + n4), details.value(n5)});
        }
        return rows;
    };
    return out;
}

// The totals come from the tab's own query, so they follow its subject and period and cover its
// lines beyond the page on show. With no lines both sums are null and turn into 0.
ledger_totals ledger_sums(const tab_source& lines)
{
    const QVariantList f = lines.rows.figures({{fig::sum, QStringLiteral("debit")}, {fig::sum, QStringLiteral("credit")}});
    return {f.value(0).toLongLong(), f.value(1).toLongLong()};
}

tab_source treasury_rows(connection& conn, const statement_inputs& in, treasury_side which)
{
    // Kinds 1 and 3 make up the receipts, 2 and 4 the payments; 3 and 4 are the cheques, as the
    // state column in fill shows. Here company, period, final state and subject are all columns of
    // one table, so no document query is linked in.
    const bool receipts = which == treasury_side::receipts;
    declared_query q(conn, QStringLiteral("nagad_sanad"));
    q.select({QStringLiteral("serial"), QStringLiteral("radif"), QStringLiteral("no"), QStringLiteral("no_sanad"), QStringLiteral("date"),
              QStringLiteral("resead_date"), QStringLiteral("vosol_date"), QStringLiteral("person"), QStringLiteral("bank"),
              QStringLiteral("babat"), QStringLiteral("situation"), QStringLiteral("center"), QStringLiteral("projeh"),
              QStringLiteral("money_res"), QStringLiteral("money_pay")})
        .equal(QStringLiteral("company"), in.company)
        .equal(QStringLiteral("final"), QStringLiteral("1"))
        .range(QStringLiteral("date"), bound_of(in.from), bound_of(in.to))
        .in_list(QStringLiteral("no_sanad"), receipts ? QVariantList{1, 3} : QVariantList{2, 4})
        .equal(subject_column(in.who, QStringLiteral("center"), QStringLiteral("projeh"), QStringLiteral("person")), in.code)
        .order_by(QStringLiteral("date"))
        .order_by(QStringLiteral("serial"))
        .order_by(QStringLiteral("radif"));
    const short company = in.company;
    tab_source out{q};
    out.computed = {QStringLiteral("person_name"), QStringLiteral("bank_name"), QStringLiteral("situation_name")};
    out.fill = [&conn, company](const routines::record_set& page) {
        const auto persons = person_names(conn, company, keys_of(page, QStringLiteral("person")));
        const auto banks = names_by(conn, QStringLiteral("nagad_bank"), QStringLiteral("serial"), {QStringLiteral("bank")}, company,
                                    keys_of(page, QStringLiteral("bank")));
        std::vector<QVariantList> rows;
        for (const QVariantList& r : page.rows()) {
            const int kind = r.value(page.column(QStringLiteral("no_sanad"))).toInt();
            // Only a cheque has a state.
            const QString state = kind == 3 || kind == 4 ? kit::cheque_state_text(r.value(page.column(QStringLiteral("situation")))) : QString();
            rows.push_back({persons.value(text_of(r.value(page.column(QStringLiteral("person"))))),
                            banks.value(text_of(r.value(page.column(QStringLiteral("bank"))))), state});
        }
        return rows;
    };
    return out;
}

// `which` must be the side the rows were built with. The query has already fixed the kinds, and
// this only picks the money column, so the other side's value would sum the wrong column over the
// same rows.
qint64 treasury_sum(const tab_source& rows, treasury_side which)
{
    const QString column = which == treasury_side::receipts ? QStringLiteral("money_res") : QStringLiteral("money_pay");
    return rows.rows.figures({{fig::sum, column}}).value(0).toLongLong();
}

// The fee is the average weighted by quantity, not the mean of the lines' fees: 10 units at 100
// and 30 at 200 give an amount of 7000 over 40 units, so 175 rather than 150. When the quantities
// add up to zero, the division is skipped and the fee keeps its initial value. It needs a source
// with quantity and amount columns, such as stock_lines or invoice_lines.
goods_totals goods_sums(const tab_source& lines)
{
    const QVariantList f = lines.rows.figures({{fig::sum, QStringLiteral("quantity")}, {fig::sum, QStringLiteral("amount")}});
    goods_totals t;
    t.quantity = number_of(f.value(0));
    t.amount = number_of(f.value(1));
    if (t.quantity != 0)
        t.fee = t.amount / t.quantity;
    return t;
}

tab_source stock_lines(connection& conn, const statement_inputs& in, int kind)
{
    declared_query documents(conn, QStringLiteral("stock_book"));
    documents.equal(QStringLiteral("company"), in.company)
        .equal(QStringLiteral("no_sanad"), kind)
        .equal(QStringLiteral("final_acc"), 1)
        .range(QStringLiteral("date"), bound_of(in.from), bound_of(in.to));
    declared_query lines(conn, QStringLiteral("stock_book_radif"));
    lines.select({QStringLiteral("serial"), QStringLiteral("radif"), QStringLiteral("part"), QStringLiteral("center"),
                  QStringLiteral("projeh"), QStringLiteral("quantity"), QStringLiteral("fee"), QStringLiteral("amount")})
        .equal(QStringLiteral("company"), in.company)
        .equal(QStringLiteral("no_sanad"), kind);
    // The person stands on the document, the centre and project on each line. For a centre, a
    // document with lines of several centres therefore contributes only its matching lines, while
    // for a person the whole document counts.
    if (in.who == side::person)
        documents.equal(QStringLiteral("person"), in.code);
    else
        lines.equal(subject_column(in.who, QStringLiteral("center"), QStringLiteral("projeh"), {}), in.code);
    // The kind is part of the link, so a line belongs only to a document with the same serial and
    // the same kind. The fill function passes the kind to headers_of for the same reason.
    of_documents(lines, documents, in.who,
                 {{QStringLiteral("serial"), QStringLiteral("serial")},
                  {QStringLiteral("no_sanad"), QStringLiteral("no_sanad")},
                  {QStringLiteral("company"), QStringLiteral("company")}});
    lines.order_by(QStringLiteral("serial"))
        .order_by(QStringLiteral("radif"));
    const short company = in.company;
    tab_source out{lines};
    out.computed = {QStringLiteral("date"), QStringLiteral("in_out"), QStringLiteral("stock_name"), QStringLiteral("person_code"),
                    QStringLiteral("person_name"), QStringLiteral("part_name"), QStringLiteral("center_name"),
                    QStringLiteral("projeh_name")};
    out.fill = [&conn, company, kind](const routines::record_set& page) {
        const auto heads = headers_of(conn, QStringLiteral("stock_book"), company, keys_of(page, QStringLiteral("serial")),
                                      {QStringLiteral("date"), QStringLiteral("in_out"), QStringLiteral("stock"), QStringLiteral("person")},
                                      kind);
        // Store and person codes are known only from the documents, so the headers must be read
        // before these names can be looked up. The lists hold one entry per document and may
        // repeat codes or hold blanks; they serve only as search keys, so the hash's unordered
        // walk does not matter.
        QVariantList stocks, persons;
        for (const QVariantList& h : heads) {
            stocks << text_of(h.value(2));
            persons << text_of(h.value(3));
        }
        const auto stock = names_by(conn, QStringLiteral("stock_stock"), QStringLiteral("serial"), {QStringLiteral("name")}, company, stocks);
        const auto person = person_names(conn, company, persons);
        const auto items = item_names(conn, company, keys_of(page, QStringLiteral("part")));
        const auto centres = names_by(conn, QStringLiteral("center"), QStringLiteral("center_code"), {QStringLiteral("center_name")},
                                      company, keys_of(page, QStringLiteral("center")));
        const auto projects = names_by(conn, QStringLiteral("projeh"), QStringLiteral("projeh_code"), {QStringLiteral("projeh_name")},
                                       company, keys_of(page, QStringLiteral("projeh")));
        std::vector<QVariantList> rows;
        for (const QVariantList& r : page.rows()) {
            // The indexes into h follow the columns asked of headers_of: 0 date, 1 in_out, 2
            // stock, 3 person. The pushed values follow out.computed, where the store's name comes
            // before the person's code.
            const QVariantList h = heads.value(text_of(r.value(page.column(QStringLiteral("serial")))));
            rows.push_back({h.value(0), text_of(h.value(1)), stock.value(text_of(h.value(2))), text_of(h.value(3)),
                            person.value(text_of(h.value(3))), items.value(text_of(r.value(page.column(QStringLiteral("part"))))),
                            centres.value(text_of(r.value(page.column(QStringLiteral("center"))))),
                            projects.value(text_of(r.value(page.column(QStringLiteral("projeh")))))});
        }
        return rows;
    };
    return out;
}

tab_source invoice_lines(connection& conn, const statement_inputs& in, int kind, bool invoiced_only)
{
    // Kind, final state and, if asked, a filled factor are tested on the document. The period is
    // tested on the line's own date instead, unlike in stock_lines, which tests the document's.
    declared_query documents(conn, QStringLiteral("sale_book"));
    documents.equal(QStringLiteral("company"), in.company)
        .equal(QStringLiteral("no_sanad"), kind)
        .equal(QStringLiteral("final"), 1);
    if (invoiced_only)
        documents.filled(QStringLiteral("factor"));
    declared_query lines(conn, QStringLiteral("sale_book_radif"));
    lines.select({QStringLiteral("serial"), QStringLiteral("radif"), QStringLiteral("date"), QStringLiteral("part"),
                  QStringLiteral("center"), QStringLiteral("carton"), QStringLiteral("takhfif"), QStringLiteral("quantity"),
                  QStringLiteral("fee"), QStringLiteral("amount")})
        .equal(QStringLiteral("company"), in.company);
    // A person's page of sales lines is walked along the dates from the
    // period's first day, each line's invoice looked up, and stops at its
    // last row; its totals are reached through the person's invoices, the
    // dates tested on each line (through the dates they would read every
    // line of the period). Its purchases and pro-formas, a small share of
    // the lines, are found through its invoices and sorted: walked, tens
    // of thousands of other lines would be looked at for one page. A
    // centre's or a project's page is looked for along the dates as well:
    // through its own index the lines of each day would be sorted, which
    // for a large centre is most of its lines for one page; its totals
    // still seek its period through that index.
    if (in.who == side::person) {
        // Kind 1 is the sales case of the note above; other kinds take the route through the
        // person's documents. The calls differ in how the rows are reached, not in the bounds they
        // are given.
        documents.equal(QStringLiteral("person"), in.code);
        if (kind == 1)
            lines.range_along_order(QStringLiteral("date"), bound_of(in.from), bound_of(in.to));
        else
            lines.range_row_tested(QStringLiteral("date"), bound_of(in.from), bound_of(in.to));
    } else {
        lines.range_walked_first(QStringLiteral("date"), bound_of(in.from), bound_of(in.to));
        lines.equal(subject_column(in.who, QStringLiteral("center"), QStringLiteral("projeh"), {}), in.code);
    }
    of_documents(lines, documents, in.who,
                 {{QStringLiteral("serial"), QStringLiteral("serial")}, {QStringLiteral("company"), QStringLiteral("company")}});
    // The date has to stay first in the order, since the walk along the dates described above
    // yields lines in that order. Serial and radif then settle the order of lines of the same day.
    lines.order_by(QStringLiteral("date"))
        .order_by(QStringLiteral("serial"))
        .order_by(QStringLiteral("radif"));
    const short company = in.company;
    tab_source out{lines};
    out.computed = {QStringLiteral("factor"), QStringLiteral("stock_name"), QStringLiteral("person"), QStringLiteral("person_name"),
                    QStringLiteral("person_sale_name"), QStringLiteral("station"), QStringLiteral("part_name"),
                    QStringLiteral("center_name")};
    out.fill = [&conn, company, kind](const routines::record_set& page) {
        const auto heads = headers_of(conn, QStringLiteral("sale_book"), company, keys_of(page, QStringLiteral("serial")),
                                      {QStringLiteral("factor"), QStringLiteral("stock"), QStringLiteral("person"),
                                       QStringLiteral("person_sale"), QStringLiteral("station")},
                                      kind);
        // Header positions here are 0 factor, 1 stock, 2 person, 3 person_sale and 4 station. Both
        // persons of a document go into one list, so a single query names them both.
        QVariantList stocks, persons;
        for (const QVariantList& h : heads) {
            stocks << text_of(h.value(1));
            persons << text_of(h.value(2)) << text_of(h.value(3));
        }
        const auto stock = names_by(conn, QStringLiteral("stock_stock"), QStringLiteral("serial"), {QStringLiteral("name")}, company, stocks);
        const auto person = person_names(conn, company, persons);
        const auto items = item_names(conn, company, keys_of(page, QStringLiteral("part")));
        const auto centres = names_by(conn, QStringLiteral("center"), QStringLiteral("center_code"), {QStringLiteral("center_name")},
                                      company, keys_of(page, QStringLiteral("center")));
        std::vector<QVariantList> rows;
        for (const QVariantList& r : page.rows()) {
            const QVariantList h = heads.value(text_of(r.value(page.column(QStringLiteral("serial")))));
            rows.push_back({text_of(h.value(0)), stock.value(text_of(h.value(1))), text_of(h.value(2)), person.value(text_of(h.value(2))),
                            person.value(text_of(h.value(3))), text_of(h.value(4)),
                            items.value(text_of(r.value(page.column(QStringLiteral("part"))))),
                            centres.value(text_of(r.value(page.column(QStringLiteral("center")))))});
        }
        return rows;
    };
    return out;
}

tab_source letters(connection& conn, const statement_inputs& in, int kind)
{
    declared_query q(conn, QStringLiteral("kavon_sanad"));
    q.select({QStringLiteral("daftar_num"), QStringLiteral("daftar_date"), QStringLiteral("nameh_num"), QStringLiteral("nameh_date"),
              QStringLiteral("peavast"), QStringLiteral("faras"), QStringLiteral("gir"), QStringLiteral("name_faras"),
              QStringLiteral("name_gir"), QStringLiteral("vahead_gir"), QStringLiteral("vahead_faras"), QStringLiteral("mozoh")})
        .equal(QStringLiteral("company"), in.company)
        .equal(QStringLiteral("no_sanad"), kind)
        .equal(QStringLiteral("final"), 1);
    // The subject's letters are walked in register order through the
    // kind's index of the subject, the dates tested on each: read through
    // the dates, every letter of the period would be sorted for a page.
    q.range_row_tested(QStringLiteral("daftar_date"), bound_of(in.from), bound_of(in.to));
    // A person is matched against one party column, chosen by the kind: faras for kind 1, gir for
    // any other. A centre or project is matched by its own column whatever the kind.
    if (in.who == side::person)
        q.equal(kind == 1 ? QStringLiteral("faras") : QStringLiteral("gir"), in.code);
    else
        q.equal(subject_column(in.who, QStringLiteral("center"), QStringLiteral("projeh"), {}), in.code);
    // By register number, the order the register gave them their dates in.
    q.order_by(QStringLiteral("daftar_num"));
    const short company = in.company;
    tab_source out{q};
    out.computed = {QStringLiteral("faras_name"), QStringLiteral("gir_name")};
    out.fill = [&conn, company](const routines::record_set& page) {
        // Both parties' codes are gathered so that one query names them. A code found in both
        // columns is listed twice, which only repeats a search key.
        QVariantList codes = keys_of(page, QStringLiteral("faras"));
        codes << keys_of(page, QStringLiteral("gir"));
        const auto names = person_names(conn, company, codes);
        // A party outside the register is named on the letter itself.
        const auto name_of = [&](const QVariantList& r, const QString& code, const QString& own) {
            const QString n = names.value(text_of(r.value(page.column(code))));
            return n.isEmpty() ? text_of(r.value(page.column(own))) : n;
        };
        std::vector<QVariantList> rows;
        for (const QVariantList& r : page.rows())
            rows.push_back({name_of(r, QStringLiteral("faras"), QStringLiteral("name_faras")),
                            name_of(r, QStringLiteral("gir"), QStringLiteral("name_gir"))});
        return rows;
    };
    return out;
}

asset_rows assets_of(connection& conn, const statement_inputs& in)
{
    // Anything but a project is asked for as a centre, so this must not be called for a person.
    // The dates are handed over as they are, without going through bound_of.
    holdings_request r;
    r.company = in.company;
    r.place = in.who == side::project ? holding_place::projeh : holding_place::center;
    r.value = in.code;
    r.from = in.from;
    r.to = in.to;
    const asset_holdings_result h = asset_holdings(conn, r);
    asset_rows out;
    for (const holding_line& l : h.lines)
        out.lines.push_back({l.part, l.name, l.unit, l.quantity, l.fee, l.kharid, l.tamam});
    // The count is the quantity total of the holdings result, not the number of lines pushed
    // above.
    out.count = h.totals.quantity;
    out.kharid = h.totals.kharid;
    out.tamam = h.totals.tamam;
    return out;
}

tab_source personnel_of(connection& conn, const statement_inputs& in)
{
    // The period plays no part in this list. The query already holds the columns shown, so the
    // source is returned without computed columns or a fill function.
    declared_query q(conn, QStringLiteral("person_person"));
    q.select({QStringLiteral("person"), QStringLiteral("name"), QStringLiteral("family"), QStringLiteral("cart"),
              QStringLiteral("father"), QStringLiteral("number_id")})
        .equal(QStringLiteral("company"), in.company)
        .equal(subject_column(in.who, QStringLiteral("center"), QStringLiteral("projeh"), QStringLiteral("person")), in.code)
        .order_by(QStringLiteral("person"));
    return {q};
}

tab_source desk_rows(connection& conn, const statement_inputs& in, desk_side which, int kind)
{
    const bool calls = which == desk_side::calls;
    // Kind 0 stands for both kinds of the chosen side; any other value replaces the pair. It has
    // to belong to that side, because fill picks its labels by side: kind 3 asked for under calls
    // would be labelled as a call.
    QVariantList kinds = calls ? QVariantList{1, 2} : QVariantList{3, 4};
    if (kind != 0)
        kinds = {kind};
    declared_query q(conn, QStringLiteral("monshi_rozaneh"));
    q.select({QStringLiteral("date"), QStringLiteral("time"), QStringLiteral("no_sanad"), QStringLiteral("person"),
              QStringLiteral("person_name"), QStringLiteral("attach")})
        .equal(QStringLiteral("company"), in.company)
        .range(QStringLiteral("date"), bound_of(in.from), bound_of(in.to))
        .equal(QStringLiteral("person"), in.code)
        .in_list(QStringLiteral("no_sanad"), kinds)
        .order_by(QStringLiteral("date"))
        .order_by(QStringLiteral("time"));
    tab_source out{q};
    out.computed = {QStringLiteral("situation")};
    // The label depends on the row alone, so nothing is looked up and no connection is held.
    // Within a side only the even kind is tested, 2 for calls and 4 for visits, and the other text
    // covers the rest.
    out.fill = [calls](const routines::record_set& page) {
        std::vector<QVariantList> rows;
        const int k = page.column(QStringLiteral("no_sanad"));
        for (const QVariantList& r : page.rows()) {
            const int n = r.value(k).toInt();
            rows.push_back({calls ? (n == 2 ? QStringLiteral("تلفن از شركت") : QStringLiteral("تلفن به شركت"))
                                  : (n == 4 ? QStringLiteral("مراجعه") : QStringLiteral("ملاقات"))});
        }
        return rows;
    };
    return out;
}

std::vector<item_line> trade_by_item(connection& conn, const statement_inputs& in, int kind, const item_filter& f)
{
    // One statement: the lines summed per item, then each item's name and
    // unit. The person's documents are found first, by the person, and
    // their lines through the document, the dates tested on each line
    // (read through the dates, every line of the period would be looked
    // at) but weighed by their statistics, so that the lines are summed in
    // one pass rather than sorted first. Every value bound.
    QString documents = QStringLiteral(
        "SELECT s.serial FROM sale_book s WHERE s.company = ? AND s.no_sanad = ? AND s.final = 1 AND s.batel = 0 AND s.person = ?");
    // Asking for returns only narrows twice: here to documents marked by by_pass or a
    // by_pass_amount, and below to their lines with a negative quantity.
    if (f.returns_only)
        documents += QStringLiteral(" AND (s.by_pass = 1 OR s.by_pass_amount <> 0)");
    QString lines = QStringLiteral(
                        "SELECT r.company, r.part, SUM(r.quantity) AS quantity, SUM(r.amount) AS amount FROM sale_book_radif r "
                        "WHERE r.company = ? AND r.serial IN (%1)")
                        .arg(documents);
    // Values are bound by position, so they must be added in the order their question marks appear
    // in the finished text. The line's company comes first, then company, kind and person of the
    // inner document query, then the dates, the item pattern and finally tabag and band. A new
    // condition needs its value added at the matching point.
    QVariantList params = {in.company, in.company, kind, in.code};
    const QVariant from = bound_of(in.from), to = bound_of(in.to);
    // An open end adds neither condition nor value. The SQL fragment is told which ends exist, and
    // the values follow with the first day before the last.
    if (from.isValid() || to.isValid()) {
        lines += QStringLiteral(" AND ") + conn.sql().row_tested_range_sql(QStringLiteral("r.date"), from.isValid(), to.isValid());
        if (from.isValid())
            params << from;
        if (to.isValid())
            params << to;
    }
    // An empty pattern or a lone "%" sets no limit, so the condition is left out. Otherwise the
    // text works as a LIKE pattern: "12%" finds items beginning with 12, while "12" finds just
    // that item.
    const QString pattern = f.pattern.trimmed();
    if (!pattern.isEmpty() && pattern != QStringLiteral("%")) {
        lines += QStringLiteral(" AND r.part LIKE ?");
        params << pattern;
    }
    // returns_only takes precedence over with_returns. With returns included there is no condition
    // on the sign, so they are netted in the sums: lines of 10 and -3 give 7. With neither flag
    // set, only the 10 is counted.
    if (f.returns_only)
        lines += QStringLiteral(" AND r.quantity < 0");
    else if (!f.with_returns)
        lines += QStringLiteral(" AND r.quantity > 0");
    // The company is grouped along with the item so that the outer query can join stock_part on
    // both columns.
    lines += QStringLiteral(" GROUP BY r.company, r.part");
    QString sql = QStringLiteral(
                      "SELECT g.part, p.name, p.unit, g.quantity, g.amount FROM (%1) g "
                      "JOIN stock_part p ON p.number = g.part AND p.company = g.company")
                      .arg(lines);
    // These conditions concern the item register, so they apply after the sums are made and select
    // whole items. As the join is an inner one, an item without a stock_part row in the company
    // does not appear.
    QStringList items;
    if (!f.tabag.trimmed().isEmpty()) {
        items << QStringLiteral("p.tabag = ?");
        params << f.tabag.trimmed();
    }
    if (!f.band.trimmed().isEmpty()) {
        items << QStringLiteral("p.band = ?");
        params << f.band.trimmed();
    }
    if (!items.isEmpty())
        sql += QStringLiteral(" WHERE ") + items.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY g.part");
    std::vector<item_line> out;
    for (const QVariantList& r : conn.rows(sql, params)) {
        item_line l;
        l.part = text_of(r.value(0));
        l.part_name = text_of(r.value(1));
        l.unit = text_of(r.value(2));
        l.quantity = number_of(r.value(3));
        l.amount = r.value(4).toLongLong();
        // The average fee is cut toward zero, not rounded: an amount of 1000 over 3 units gives
        // 333. For returns both figures are negative, so -1000 over -3 gives 333 as well. A netted
        // quantity of zero leaves the fee at its initial value.
        if (l.quantity != 0)
            l.fee = qint64(std::trunc(double(l.amount) / l.quantity));
        out.push_back(l);
    }
    return out;
}

tab_source customer_requests(connection& conn, const statement_inputs& in)
{
    // Requests belong to a person, so in.code is matched against that column whatever in.who says.
    // Period and batel are tested on the request, and its lines are reached through the link on
    // serial and company.
    declared_query requests(conn, QStringLiteral("sale_request"));
    requests.equal(QStringLiteral("company"), in.company)
        .equal(QStringLiteral("batel"), 0)
        .equal(QStringLiteral("person"), in.code)
        .range(QStringLiteral("date"), bound_of(in.from), bound_of(in.to));
    declared_query lines(conn, QStringLiteral("sale_request_radif"));
    lines.select({QStringLiteral("serial"), QStringLiteral("radif"), QStringLiteral("part"), QStringLiteral("quantity")})
        .equal(QStringLiteral("company"), in.company)
        .has_line(requests, {{QStringLiteral("serial"), QStringLiteral("serial")}, {QStringLiteral("company"), QStringLiteral("company")}})
        .order_by(QStringLiteral("serial"))
        .order_by(QStringLiteral("radif"));
    const short company = in.company;
    tab_source out{lines};
    out.computed = {QStringLiteral("date"), QStringLiteral("attach"), QStringLiteral("part_name")};
    out.fill = [&conn, company](const routines::record_set& page) {
        // Date and attach are shown on each line but read from its request, so lines of one
        // request repeat the same values. The order of the pushed values is that of out.computed.
        const auto heads = headers_of(conn, QStringLiteral("sale_request"), company, keys_of(page, QStringLiteral("serial")),
                                      {QStringLiteral("date"), QStringLiteral("attach")});
        const auto items = item_names(conn, company, keys_of(page, QStringLiteral("part")));
        std::vector<QVariantList> rows;
        for (const QVariantList& r : page.rows()) {
            const QVariantList h = heads.value(text_of(r.value(page.column(QStringLiteral("serial")))));
            rows.push_back({h.value(0), text_of(h.value(1)), items.value(text_of(r.value(page.column(QStringLiteral("part")))))});
        }
        return rows;
    };
    return out;
}

} // namespace kavon::statements
