/*
 * Recomputes trade documents held as rows of cell texts: cells are parsed into ten-thousandths,
 * worked on as integers and written back as texts into the same rows. Sales and purchase
 * recalculations share sum_lines for the line totals and taxable bases, then work out the
 * additions; in sales the ordinary ones come first, since a tax addition builds on them as well as
 * on the taxable lines. Because results go back into the cells, the next run starts from them.
 * Typing goes through edit_line, which changes one row and leaves the totals to a later
 * recalculation.
 */
#include "viewers/trade/trade_lines.h"

#include <QVariant>

#include "database/store/declared_query.h"
#include "services/data/sale_pricing.h"
#include "services/reports/number_format.h"

namespace kavon::viewers::trade {

namespace {

// Amounts in between are held in ten-thousandths (kit::fixed).
using kit::fixed;
using kit::fixed_of;
using kit::fixed_text;
using kit::percent_of;
using kit::whole;
constexpr fixed one = kit::fixed_one;
constexpr auto cell = &kit::fixed_cell;

const QString grouped = QStringLiteral("###,###");
const QString quantities = QStringLiteral("###,##0.0#");

QString amount_text(qint64 amount)
{
    return format_value(amount, grouped);
}

int flag(const kit::field_row& row, const char* column)
{
    return int(whole(cell(row, QString::fromLatin1(column))));
}

QString trimmed(const kit::field_row& row, const char* column)
{
    return row.value(QString::fromLatin1(column)).toString().trimmed();
}

// A sales addition's amount worked out: its `percent_add` of `base`
// (rounded whole first when `whole_share`) added where `no_add` is 1 and
// taken off otherwise; without a percentage a fixed amount (`num_add` 0)
// is taken off unless `no_add` is 1, any other as it stands. The row shows
// it whole; `sum` counts it (whole when `rounded_sum`).
fixed worked_addition(kit::field_row& row, fixed base, bool whole_share, bool rounded_sum, fixed& sum)
{
    fixed amount = cell(row, QStringLiteral("amount"));
    const fixed percent = cell(row, QStringLiteral("percent_add"));
    if (percent != 0) {
        // A base of 1003 at 10 percent gives 100.3: whole_share makes it 100 before the sign is
        // set, otherwise the fraction stays in the returned amount.
        const fixed share = whole_share ? whole(percent_of(base, percent)) * one : percent_of(base, percent);
        amount = flag(row, "no_add") == 1 ? share : -share;
    } else if (cell(row, QStringLiteral("num_add")) == 0 && flag(row, "no_add") != 1 && amount > 0) {
        // Only an amount above 0 is turned, so a deduction that a former run already wrote as -500
        // stays -500 instead of flipping back to 500.
        amount = -amount;
    }
    // The cell gets the whole amount, while the sum and the returned value may keep a fraction:
    // 100.3 shows as 100 and counts as 100 only with rounded_sum. The caller builds its tax bases
    // from the unrounded return value.
    sum += rounded_sum ? whole(amount) * one : amount;
    row.insert(QStringLiteral("amount"), QString::number(whole(amount)));
    return amount;
}

// The lines' amounts A, quantities Q, discounts D1 and company discounts D2
// (where `company_discount`), and the taxable bases before the line
// discounts, VG, and after them, VN: a line whose item `facts` know is
// taxable where the item's `arzesh` is 0, and says so in `sample2` where
// `mark`.
struct line_sums {
    // Callers unpack these by position, and all six share one type, so a changed order would
    // compile and mix up the sums.
    fixed A = 0, Q = 0, D1 = 0, D2 = 0, VG = 0, VN = 0;
};
line_sums sum_lines(std::vector<kit::field_row>& lines, const item_facts& facts, bool company_discount, bool mark)
{
    line_sums s;
    for (kit::field_row& l : lines) {
        const fixed amount = cell(l, QStringLiteral("amount"));
        const fixed takhfif = cell(l, QStringLiteral("takhfif"));
        const fixed takhfif_s = company_discount ? cell(l, QStringLiteral("takhfif_s")) : 0;
        const auto it = facts.arzesh.find(trimmed(l, "part"));
        // A line with an empty or unknown item code still counts in A, Q, D1 and D2 below, but
        // enters neither taxable base and keeps the sample2 it had.
        if (it != facts.arzesh.end()) {
            const bool taxable = it->second == 0;
            if (taxable) {
                s.VG += amount;
                s.VN += amount - takhfif - takhfif_s;
            }
            if (mark)
                l.insert(QStringLiteral("sample2"), taxable ? QStringLiteral("1") : QStringLiteral("0"));
        }
        s.A += amount;
        s.Q += cell(l, QStringLiteral("quantity"));
        s.D1 += takhfif;
        s.D2 += takhfif_s;
    }
    return s;
}

constexpr qint64 largest_amount = 999999999999LL;

// quantity × fee rounded whole; empty beyond the largest amount.
void line_total(kit::field_row& line)
{
    const fixed q = cell(line, QStringLiteral("quantity"));
    const fixed f = cell(line, QStringLiteral("fee"));
    // Both factors are in ten-thousandths, so their product is in hundred-millionths and needs 128
    // bits; dividing by one twice brings it back to whole. 2.5 × 1000 is 25000 × 10000000 /
    // 100000000 = 2500. A failed division stands in as one above the limit, so it blanks the cell
    // as well.
    const qint64 amount = divide_half_even(__int128(q) * f, __int128(one) * one).value_or(largest_amount + 1);
    line.insert(QStringLiteral("amount"), amount > largest_amount || amount < -largest_amount
                                              ? QString()
                                              : QString::number(amount));
}

} // namespace

item_facts read_item_facts(connection& conn, short company, const std::vector<kit::field_row>& lines)
{
    item_facts out;
    QVariantList parts;
    for (const kit::field_row& l : lines) {
        const QString part = trimmed(l, "part");
        if (!part.isEmpty() && !parts.contains(part))
            parts << part;
    }
    if (parts.isEmpty())
        return out;
    const routines::record_set rows = store::declared_query(conn, QStringLiteral("stock_part"))
                                          .select({QStringLiteral("number"), QStringLiteral("arzesh"),
                                                   QStringLiteral("zarib1")})
                                          .equal(QStringLiteral("company"), company)
                                          .in_list(QStringLiteral("number"), parts)
                                          .rows();
    for (int r = 0; r < rows.size(); ++r) {
        const QString number = rows.value(r, QStringLiteral("number")).toString().trimmed();
        out.arzesh[number] = rows.value(r, QStringLiteral("arzesh")).toInt();
        out.zarib1[number] = decimal::from_variant(rows.value(r, QStringLiteral("zarib1"))).value_or(decimal{});
    }
    return out;
}

trade_totals sales_recalc(connection& conn, short company, sales_variant variant, const sales_header& header,
                          std::vector<kit::field_row>& lines, std::vector<kit::field_row>& additions)
{
    const bool request = variant == sales_variant::customer_request;
    const bool company_discount = variant != sales_variant::sales_return;
    const bool rounded_sum = variant == sales_variant::invoice;
    trade_totals out;

    // 1. The company discount of every line with an item.
    if (company_discount)
        for (kit::field_row& l : lines) {
            const QString part = trimmed(l, "part");
            if (part.isEmpty())
                continue;
            // The discount goes into the cell before sum_lines reads it, so D2, the taxable base
            // VN and the final total all rest on the new value. The line's quantity and amount are
            // taken from its cells.
            const qint64 d = sale_discount(conn, company, header.agent, header.customer, part,
                                           cell_number(l.value(QStringLiteral("quantity"))),
                                           whole(cell(l, QStringLiteral("amount"))), header.date);
            l.insert(QStringLiteral("takhfif_s"), QString::number(d));
        }

    // 2. The lines' totals and the taxable bases.
    const item_facts facts = request ? item_facts{} : read_item_facts(conn, company, lines);
    // The customer request passes empty facts, which saves the item query and leaves sample2
    // unmarked, as it has no tax step. The pro-forma invoice does work out the taxable bases but
    // sets no marks.
    const auto [A, Q, D1, D2, VG, VN] = sum_lines(lines, facts, company_discount, variant != sales_variant::proforma);
    out.quantity = format_value(fixed_text(Q), quantities);
    out.amount = amount_text(whole(A));
    if (request) {
        out.takhfif = amount_text(whole(D1));
        out.takhfif_s = amount_text(whole(D2));
        const fixed F = A - D1 - D2;
        out.final_amount = amount_text(whole(F));
        out.coloured = false;
        out.final_red = F <= 0;
        return out;
    }
    out.takhfif = amount_text(whole(variant == sales_variant::sales_return ? D1 : D1 + D2));

    // 3. The ordinary additions, each on the lines alone.
    fixed S = 0, P = 0, N = 0, T = 0;
    for (kit::field_row& row : additions) {
        if (trimmed(row, "name").isEmpty())
            continue;
        // T is gathered before the row is reworked, so it takes the amount the cell held when this
        // run began, and before the tax test, so a tax row marked takhfif counts too. A deduction
        // is negative here, hence the minus in step 6.
        if (flag(row, "takhfif") == 1)
            T += cell(row, QStringLiteral("amount"));
        if (flag(row, "arzesh") != 0)
            continue;
        const fixed amount = worked_addition(row, flag(row, "mabna_takhfif") == 1 ? A : A - D1 - D2, true, rounded_sum, S);
        // P holds only what was added, N the additions and deductions together. With taxable lines
        // of 1000, line discounts of 100 and additions of 50 and -30, a tax row works on VG + P =
        // 1050 or, where its mabna is 1, on VN + N = 900 + 20 = 920.
        if (amount > 0)
            P += amount;
        N += amount;
    }

    // 4. The tax additions, on the taxable lines and the ordinary additions.
    for (kit::field_row& row : additions)
        if (!trimmed(row, "name").isEmpty() && flag(row, "arzesh") == 1)
            worked_addition(row, flag(row, "mabna") != 1 ? VG + P : VN + N, false, rounded_sum, S);

    // 6. A document discount spread over the lines by their amounts, the
    // first line taking what the rounding leaves.
    if (T != 0 && !lines.empty()) {
        // A discount of 100 over three lines of 100 each gives shares of 33, which add up to 99,
        // so the first line ends with 34. Where the lines add up to 0 every share is 0 and the
        // first line takes the whole discount.
        const qint64 spread = -whole(T);
        const qint64 total = whole(A);
        qint64 sum = 0;
        for (kit::field_row& l : lines) {
            const qint64 share =
                total == 0 ? 0 : divide_half_even(__int128(spread) * cell(l, QStringLiteral("amount")), __int128(total) * one).value_or(0);
            l.insert(QStringLiteral("sample1"), QString::number(share));
            sum += share;
        }
        if (sum != spread)
            lines.front().insert(QStringLiteral("sample1"),
                                 QString::number(whole(cell(lines.front(), QStringLiteral("sample1"))) + spread - sum));
    }

    // 7. The final total.
    const fixed F = A + S - D1 - (variant == sales_variant::sales_return ? 0 : D2);
    out.final_amount = amount_text(whole(F));
    out.sayer = amount_text(whole(S));
    // The colours go by the unrounded sums: a total of 0.4 is not drawn red although its text
    // rounds to 0.
    out.final_red = F <= 0;
    out.sayer_red = S <= 0;
    return out;
}

std::map<QString, int> read_addition_definitions(connection& conn, short company)
{
    std::map<QString, int> out;
    const routines::record_set rows = store::declared_query(conn, QStringLiteral("sale_add_menus"))
                                          .select({QStringLiteral("serial"), QStringLiteral("arzesh")})
                                          .equal(QStringLiteral("company"), company)
                                          .rows();
    for (int r = 0; r < rows.size(); ++r)
        out[rows.value(r, QStringLiteral("serial")).toString().trimmed()] = rows.value(r, QStringLiteral("arzesh")).toInt();
    return out;
}

trade_totals purchase_recalc(const item_facts& facts, std::vector<kit::field_row>& lines,
                             std::vector<kit::field_row>& additions, const std::map<QString, int>& definitions)
{
    trade_totals out;
    const auto [A, Q, D1, D2, VG, VN] = sum_lines(lines, facts, false, true);
    out.quantity = format_value(fixed_text(Q), quantities);
    out.amount = amount_text(whole(A));

    fixed O = 0, V = 0;
    for (kit::field_row& row : additions) {
        const int tik = flag(row, "tik");
        const auto def = definitions.find(trimmed(row, "serial"));
        if (tik != -1 && !trimmed(row, "name").isEmpty()) {
            const fixed percent = cell(row, QStringLiteral("percent_add"));
            const fixed num_add = cell(row, QStringLiteral("num_add"));
            fixed amount = cell(row, QStringLiteral("amount"));
            // With A at 1000, VG at 600 and 9 percent, a row that adds gives 54 under a tax
            // definition and 90 under an ordinary one; a row that takes off gives -90 whatever its
            // definition. An adding percentage whose code has no definition keeps the amount
            // already in the cell.
            if (percent != 0) {
                if (flag(row, "no_add") != 1)
                    amount = -percent_of(A, percent);
                else if (def != definitions.end())
                    amount = percent_of(def->second == 1 ? VG : A, percent);
            } else if (num_add == 0 && flag(row, "no_add") != 1 && amount > 0) {
                amount = -amount;
            }
            row.insert(QStringLiteral("amount"), fixed_text(amount));
        }
        if (def == definitions.end())
            continue;
        const fixed amount = cell(row, QStringLiteral("amount"));
        if (def->second == 1)
            V += amount;
        else if (tik == 0)
            O += amount;
    }
    out.sayer = amount_text(whole(O));
    out.sayer_red = O <= 0;
    out.tax = amount_text(whole(V));
    const fixed F = A + V + O;
    out.final_amount = amount_text(whole(F));
    out.final_red = F <= 0;
    return out;
}

trade_totals quantity_totals(const std::vector<kit::field_row>& lines)
{
    trade_totals out;
    fixed asked = 0, approved = 0;
    for (const kit::field_row& l : lines) {
        asked += cell(l, QStringLiteral("quantity"));
        approved += cell(l, QStringLiteral("quantity_ok"));
    }
    out.quantity = format_value(fixed_text(asked), quantities);
    out.approved = format_value(fixed_text(approved), quantities);
    return out;
}

// The parameter hides the file's cell reader inside this function. Carton and free-text columns
// take every key; the rest go through number_key, which is told whether the column is a discount.
bool key_allowed(line_cell cell, char16_t key)
{
    const bool discount = cell == line_cell::takhfif_s || cell == line_cell::takhfif;
    return cell == line_cell::carton || cell == line_cell::other || kit::number_key(key, discount);
}

void edit_line(connection& conn, const line_edit_context& c, kit::field_row& line, line_cell edited)
{
    // The quantity is rewritten with up to two decimals whatever changed.
    const fixed quantity = cell(line, QStringLiteral("quantity"));
    // The value read above stays unrounded for the amount case, while line_total reads the cell
    // again and so multiplies the quantity as written here.
    line.insert(QStringLiteral("quantity"), format_value(fixed_text(quantity), QStringLiteral("#########.##")));
    switch (edited) {
    case line_cell::quantity:
        // A price already in the cell is kept unless the fee column is locked. The looked-up price
        // has to be in the row before line_total, which reads it from there.
        if (c.look_up_price && (c.locked_fee || cell(line, QStringLiteral("fee")) == 0)) {
            const decimal price = sale_unit_price(conn, c.company, c.header.agent, c.header.customer,
                                                  trimmed(line, "part"), cell_number(line.value(QStringLiteral("quantity"))),
                                                  c.header.date);
            line.insert(QStringLiteral("fee"), price.to_string());
        }
        line_total(line);
        break;
    case line_cell::carton: {
        const fixed cartons = cell(line, QStringLiteral("carton"));
        if (cartons == 0)
            break;
        const item_facts facts = read_item_facts(conn, c.company, {line});
        const auto it = facts.zarib1.find(trimmed(line, "part"));
        const decimal zarib = it == facts.zarib1.end() ? decimal{} : it->second;
        if (zarib.is_zero())
            break;
        // Both factors are in ten-thousandths, so a single division by one restores the scale: a
        // zarib1 of 12 and 3 cartons give 120000 × 30000 / 10000 = 360000, a quantity of 36.
        const fixed q = divide_half_even(__int128(fixed_of(zarib)) * cartons, one).value_or(0);
        line.insert(QStringLiteral("quantity"), (q >= 0 ? QStringLiteral(" ") : QString()) + fixed_text(q));
        line_total(line);
        break;
    }
    case line_cell::fee:
        line_total(line);
        break;
    case line_cell::amount: {
        if (quantity == 0)
            break;
        // amount / quantity to two decimals, half to even.
        const fixed amount = cell(line, QStringLiteral("amount"));
        // The ten-thousandths cancel out, so the factor 100 makes the result hundredths, and 100
        // more makes it fixed again: 1000 / 3 gives 33333, then 3333300, a fee of 333.33. A price
        // above 999999999999.99 blanks the cell.
        const std::optional<qint64> hundredths = divide_half_even(__int128(amount) * 100, quantity);
        line.insert(QStringLiteral("fee"),
                    !hundredths || *hundredths > largest_amount * 100 + 99 ? QString() : fixed_text(*hundredths * 100));
        break;
    }
    case line_cell::takhfif_s:
    case line_cell::takhfif: {
        const QString column = edited == line_cell::takhfif ? QStringLiteral("takhfif") : QStringLiteral("takhfif_s");
        line.insert(column, discount_cell(line.value(column).toString(), whole(cell(line, QStringLiteral("amount")))));
        break;
    }
    case line_cell::other:
        break;
    }
}

} // namespace kavon::viewers::trade
