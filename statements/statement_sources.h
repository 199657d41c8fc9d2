#pragma once
// What the activity statements read: for one centre, project or person and
// a period, the final documents of the other programs that name it, one
// typed source per kind. Each source is a declared query over the line
// table (the header's conditions through its lines' documents), ordered by
// document and line, with the header's and the registers' names filled a
// page at a time, and its totals as one aggregate statement. Every value is
// bound; a blank date (the empty mask) is an open bound.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

#include "database/store/declared_query.h"
#include "database/store/query_model.h"

namespace kavon {
class connection;
}

namespace kavon::statements {

// Whose statement it is.
enum class side { centre, project, person };

// The inputs of one computation, as the boxes stood.
struct statement_inputs {
    side who = side::centre;
    QString code;      // the subject's code, trimmed
    QString from, to;  // Persian dates as typed; the empty mask: no bound
    short company = 1;
};

// A tab's rows: the query, the columns filled for each page read, and how.
struct tab_source {
    store::declared_query rows;
    QStringList computed{};
    store::query_model::page_fill fill{};
};

// The first and last voucher dates of the company (nullopt when it has no
// dated voucher).
struct ledger_span {
    QString first, last;
};
std::optional<ledger_span> ledger_date_span(connection& conn, short company);

// The person's detail account number (`number5` of the account that names
// the person); empty when none does.
QString person_detail_account(connection& conn, short company, const QString& person);

// Voucher lines of final vouchers; for a person, the lines of its detail
// account `detail` (none without one). Columns: serial, radif, date, hasab,
// hasab_name, number5, taf_name, center, projeh, explain, debit, credit.
tab_source ledger_lines(connection& conn, const statement_inputs& in, const QString& detail = {});
struct ledger_totals {
    qint64 debit = 0, credit = 0;
};
ledger_totals ledger_sums(const tab_source& lines);

// Final treasury documents: receipts (kinds 1 and 3) or payments (2 and
// 4). Columns: serial, no, date, resead_date, vosol_date, person,
// person_name, bank_name, babat, situation_name, center, projeh,
// money_res, money_pay.
enum class treasury_side { receipts, payments };
tab_source treasury_rows(connection& conn, const statement_inputs& in, treasury_side which);
// The receipts' or the payments' total.
qint64 treasury_sum(const tab_source& rows, treasury_side which);

// Quantity, amount and the average price amount / quantity (blank at a
// quantity of 0) of a tab of goods.
struct goods_totals {
    double quantity = 0, amount = 0;
    std::optional<double> fee;
};
goods_totals goods_sums(const tab_source& lines);

// Lines of stock documents whose accounting is final, receipts (kind 1) or
// issues (2). Columns: serial, radif, date, part, part_name, stock_name,
// person_code, person_name, in_out, center, center_name, projeh,
// projeh_name, quantity, fee, amount.
tab_source stock_lines(connection& conn, const statement_inputs& in, int kind);

// Lines of final invoices: sales (kind 1), purchases (2) or pro-formas (3;
// `invoiced_only`: only those made into an invoice). Columns: serial,
// factor, date, part, part_name, stock_name, person, person_name,
// person_sale_name, center, center_name, station, carton, takhfif,
// quantity, fee, amount.
tab_source invoice_lines(connection& conn, const statement_inputs& in, int kind, bool invoiced_only = false);

// Final letters, incoming (kind 1) or outgoing (2), by register number; an
// empty bound is no bound. A person's are those it sent (incoming) or
// received (outgoing). Columns: daftar_num, daftar_date, nameh_num,
// nameh_date, peavast, faras_name, gir_name, vahead_gir, vahead_faras,
// mozoh.
tab_source letters(connection& conn, const statement_inputs& in, int kind);

// The assets of a centre or project by item: count, purchase and full
// cost, the average purchase price; an empty bound is no bound.
struct asset_rows {
    std::vector<QVariantList> lines;   // part, name, unit, quantity, fee, kharid, tamam
    qint64 count = 0, kharid = 0, tamam = 0;
};
asset_rows assets_of(connection& conn, const statement_inputs& in);

// The personnel of a centre or project, by personnel number; the dates
// play no part.
tab_source personnel_of(connection& conn, const statement_inputs& in);

// A person's day-book rows: calls (kinds 1 and 2) or visits and
// appointments (4 and 3), `kind` 0 both of them, by date and time.
// Columns: date, time, person_name, attach, situation.
enum class desk_side { calls, meetings };
tab_source desk_rows(connection& conn, const statement_inputs& in, desk_side which, int kind);

// Goods bought (kind 2) or sold (1) by a person, one line per item.
struct item_filter {
    QString tabag, band;        // blank: no condition
    QString pattern;            // "%" or blank: no condition; % and _ wildcards
    bool with_returns = false;  // " با مرجوعي"
    bool returns_only = false;  // "فقط مرجوعي"
};
struct item_line {
    QString part, part_name, unit;
    double quantity = 0;
    qint64 amount = 0;
    std::optional<qint64> fee;  // amount / quantity, whole; none at quantity 0
};
std::vector<item_line> trade_by_item(connection& conn, const statement_inputs& in, int kind, const item_filter& f);

// A person's customer requests (not void), by request and line. Columns:
// serial, radif, date, part, part_name, quantity, attach.
tab_source customer_requests(connection& conn, const statement_inputs& in);

// The trimmed entries of base list `code` (15 goods classes, 16 goods
// groups) of the company, in the list's order.
QStringList base_list_entries(connection& conn, short company, int code);
// A person's kind (`no_person`: "1" natural, "2" legal) as stored; empty
// when the register has no such person.
QString person_kind(connection& conn, short company, const QString& person);

// The hours of a time text: its leading digits ("10:30" gives "10").
QString leading_number(const QString& text);

} // namespace kavon::statements
