#pragma once
#include <QString>
#include <QStringList>
#include <optional>

#include "database/routines/routine.h"
#include "database/store/declared_query.h"

namespace kavon {
class connection;
}

namespace kavon::items {

// The search tab as typed. Empty texts add nothing; the code and the
// international code are patterns (`%` and `_` wildcards, else the exact
// text), the two names are looked for anywhere; ranges count only when
// both bounds are filled; a ticked box asks for its flag.
struct item_filter {
    QString number = QStringLiteral("%");   // "%" or empty: every code
    QString name;
    QString tabag, band, band1, band2, unit, fanni, country, barcode;
    QString standard_from, standard_to, price_from, price_to;
    QString min_from, min_to, max_from, max_to, limit_from, limit_to, order_from, order_to;
    bool mavad = false, sale = false, kharid = false, amval = false, stock = false, product = false;
    bool active = false, inactive = false, services = false, no_tax = false;
    QString number_latin, name_latin;
    QString date_from, date_to;             // the empty mask: unset
    QString attribute, attribute_value;     // both, or neither counts
    bool with_identifier = false, without_identifier = false;
    QString iran_code;                      // compared as typed
};

// The declared query of the items of `company` that meet every filled
// field, in code order. The attribute filter reads the matching codes
// first. Every typed value is bound.
store::declared_query item_query(connection& conn, short company, const item_filter& filter);

// The columns of the result grid, in its order.
const QStringList& result_columns();

// The matching items with the result grid's columns, in code order.
routines::record_set search_items(connection& conn, short company, const item_filter& filter);

// Stores the codes as a new item set "مجموعه کالاي نمونه" numbered the
// company's largest set number plus one, members numbered from 1, in one
// transaction under a lock on the company's sets. Returns the set number;
// 0 (nothing written) for an empty list. An item that no longer stands
// (another station changed its code) refuses the set with nothing written
// (db_error refused_value_error, store::insert_checked).
qint64 make_item_set(connection& conn, short company, const QStringList& codes);

} // namespace kavon::items
