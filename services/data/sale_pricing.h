#pragma once
#include <QString>
#include <QtGlobal>

#include "services/data/decimal.h"

namespace kavon {

class connection;

// The discount of a sales line from the discount rules of `company`: the
// best-matching valid rule for the item (this customer's before any
// customer's, this agent's before any agent's, then the newest, then the last
// entered) whose quantity, amount and date bands hold the line. A rule with a
// unit discount gives quantity × that discount; otherwise the line amount ×
// its percentage / 100. Rounded to a whole amount, half to even; 0 when no
// rule applies. An empty agent or customer code matches only rules for any
// agent or customer. Throws db_error when the database cannot be read.
qint64 sale_discount(connection& conn, int company, const QString& agent_code, const QString& customer_code,
                     const QString& item_code, const decimal& quantity, qint64 line_amount,
                     const QString& line_date);

// The unit price of an item for a sales line: the price list's first row for
// the item (ordered as the discount rules are) among the rows of exactly this
// customer and agent when they are given, whose quantity band holds a
// non-zero quantity and whose date band holds a given date; when that gives
// no price (or 0), the item's own list price; 0 when the item has neither.
decimal sale_unit_price(connection& conn, int company, const QString& agent_code, const QString& customer_code,
                        const QString& item_code, const decimal& quantity, const QString& line_date);

} // namespace kavon
