/*
 * Prices a sales line from rows of stored rules: each lookup lets the database narrow and order
 * the candidates, then walks them in that order and stops at the first whose bands hold the line.
 * Quantities, amounts and rates come back as text and are compared as exact decimals, so no band
 * edge is lost to binary rounding. The discount lookup reads a blank or zero upper bound as open,
 * while the price lookup takes quantity bounds as written and falls back to the item's own list
 * price. A value that cannot be read as a number ends the lookup with a db_error instead of
 * passing for zero.
 */
#include "services/data/sale_pricing.h"

#include <QSqlQuery>
#include <QVariant>

#include "database/connection.h"
#include "database/same_text.h"
#include "services/data/persian_date.h"

namespace kavon {

namespace {

// Tells whether a stored date bound leaves its side of the band open: a database null or a text
// that counts as a blank date.
bool blank_value(const QVariant& value)
{
    return value.isNull() || is_blank_date(value.toString());
}

// `what` is the column's name and serves only the error text, so a bad row can be found from the
// message.
decimal number(const QVariant& value, const char* what)
{
    const std::optional<decimal> d = decimal::from_variant(value);
    if (!d)
        throw db_error(-1, QStringLiteral("sale_pricing"),
                       QStringLiteral("%1 holds no number: \"%2\"").arg(QLatin1String(what), value.toString()));
    return *d;
}

// The rounding helpers return no value when the result does not fit; that becomes an error here,
// so an overflow is never taken for a discount of 0.
qint64 whole(std::optional<qint64> amount)
{
    if (!amount)
        throw db_error(-1, QStringLiteral("sale_discount"), QStringLiteral("the discount is beyond the range of an amount"));
    return *amount;
}

// Numbers are read as text so they stay exact on both engines.
QString as_text(const char* column)
{
    return QStringLiteral("CAST(%1 AS VARCHAR(40))").arg(QLatin1String(column));
}

// Descending order puts a filled code before a blank one, since blank and null both become the
// empty text. A row for the customer thus precedes a general row even when the general one is
// newer; the agent, the date and the serial decide only between equals.
const QString rule_order = QStringLiteral(
    " ORDER BY coalesce(rtrim(person), '') DESC, coalesce(rtrim(person_sale), '') DESC, "
    "coalesce(date, '') DESC, serial DESC");

} // namespace

qint64 sale_discount(connection& conn, int company, const QString& agent_code, const QString& customer_code,
                     const QString& item_code, const decimal& quantity, qint64 line_amount,
                     const QString& line_date)
{
    // The order of the selected columns fixes the indexes used in the loop: 0 fee, 1 darsad, 2 and
    // 3 quantity, 4 and 5 money, 6 and 7 dates.
    const QString sql =
        QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, date1, date2 FROM sale_takhfif "
                       "WHERE batel = 0 AND company = ? AND rtrim(part) = ? "
                       "AND (rtrim(coalesce(person_sale, '')) = '' OR rtrim(person_sale) = ?) "
                       "AND (rtrim(coalesce(person, '')) = '' OR rtrim(person) = ?)")
            .arg(as_text("fee"), as_text("darsad"), as_text("quantity1"), as_text("quantity2"), as_text("money1"),
                 as_text("money2"))
        + rule_order;
    // The values follow the question marks, so the agent stands before the customer although the
    // ordering ranks the customer first.
    QSqlQuery q = conn.exec(sql, {company, trim_trailing_blanks(item_code), trim_trailing_blanks(agent_code),
                                  trim_trailing_blanks(customer_code)});

    // An upper bound of 0 is open; these are the bounds that stand for it.
    const decimal open_quantity = decimal::from_integer(99999999999LL);
    const decimal open_amount = decimal::from_integer(999999999999LL);
    const decimal amount = decimal::from_integer(line_amount);
    while (q.next()) {
        const decimal quantity1 = number(q.value(2), "quantity1");
        decimal quantity2 = number(q.value(3), "quantity2");
        if (quantity2.is_zero())
            quantity2 = open_quantity;
        // Both ends belong to the band: with bounds 10 and 0, quantities 10 and 500 pass and 9
        // does not.
        if (quantity < quantity1 || quantity > quantity2)
            continue;

        const decimal money1 = number(q.value(4), "money1");
        decimal money2 = number(q.value(5), "money2");
        if (money2.is_zero())
            money2 = open_amount;
        if (amount < money1 || amount > money2)
            continue;

        const QString date1 = blank_value(q.value(6)) ? empty_date_text : q.value(6).toString();
        const QString date2 = blank_value(q.value(7)) ? QStringLiteral("9999/99/99") : q.value(7).toString();
        // Dates are compared as text, which follows the calendar because year, month and day stand
        // in that order at fixed width; 9999/99/99 sorts after every real date.
        if (line_date < date1 || line_date > date2)
            continue;

        // A missing unit discount counts as none, and the percentage applies.
        const decimal fee = number(q.value(0), "fee");
        // A unit discount wins over a percentage in the same rule: 3 pieces at 250 give 750. With
        // no unit discount, 5 percent of 1050 is 52.5, which rounds to the even 52.
        if (!fee.is_zero())
            return whole(multiply_half_even(quantity, fee));
        return whole(percent_half_even(line_amount, number(q.value(1), "darsad")));
    }
    return 0;
}

decimal sale_unit_price(connection& conn, int company, const QString& agent_code, const QString& customer_code,
                        const QString& item_code, const decimal& quantity, const QString& line_date)
{
    QString sql = QStringLiteral("SELECT %1, %2, %3, date1, date2 FROM sale_price "
                                 "WHERE batel = 0 AND company = ? AND rtrim(part) = ?")
                      .arg(as_text("fee"), as_text("quantity1"), as_text("quantity2"));
    QVariantList params{company, trim_trailing_blanks(item_code)};
    // A given customer or agent finds only the rows written for it.
    if (!trim_trailing_blanks(customer_code).isEmpty()) {
        // Each added condition must append its value at the same moment, or the question marks and
        // values fall out of step.
        sql += QStringLiteral(" AND rtrim(person) = ?");
        params << trim_trailing_blanks(customer_code);
    }
    if (!trim_trailing_blanks(agent_code).isEmpty()) {
        sql += QStringLiteral(" AND rtrim(person_sale) = ?");
        params << trim_trailing_blanks(agent_code);
    }
    QSqlQuery q = conn.exec(sql + rule_order, params);

    const bool dated = !line_date.trimmed().isEmpty() && !is_empty_date_text(line_date);
    decimal price;
    while (q.next()) {
        // Both quantity bounds are literal here: an upper bound of 0 holds
        // no quantity but 0.
        if (!quantity.is_zero()
            && (quantity < number(q.value(1), "quantity1") || quantity > number(q.value(2), "quantity2")))
            continue;
        if (dated && (line_date < q.value(3).toString() || line_date > q.value(4).toString()))
            continue;
        // The first row that fits ends the search even when its fee is 0; the item's list price is
        // then used, not a later row.
        price = number(q.value(0), "fee");
        break;
    }
    if (!price.is_zero())
        return price;

    const QVariant list_price = conn.scalar(
        QStringLiteral("SELECT %1 FROM stock_part WHERE company = ? AND rtrim(number) = ?").arg(as_text("price")),
        {company, trim_trailing_blanks(item_code)});
    return number(list_price, "price");
}

} // namespace kavon
