#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

#include "database/store/register_store.h"

namespace kavon::items {

// The names the item's side rows travel under in a record (and in the
// screen's field row, as lists of column maps).
inline const QString place_lines = QStringLiteral("places");
inline const QString substitute_lines = QStringLiteral("substitutes");
inline const QString attribute_lines = QStringLiteral("attributes");

// The item register `stock_part` of a company, declared once. A save
// writes the columns the item screen edits in place, so the balances and
// last prices that stock and trade documents keep in the row stay as they
// are; its places (`stock_part_place`, each kept, one without a warehouse
// under "0", read with the warehouse's name as `stock_name`), substitutes
// (`stock_part_similar`, read with the item's name as `name`) and
// attributes (`stock_part_shakhes`) are written anew under its code.
// The code is trimmed, the name and the goods identifier lose their tabs
// and returns; a new item takes the session's date (else the server's)
// as its creation date.
// Code, name and main unit are required, a factor may not pass
// largest_factor; no two items share a code or a name (names folded).
// A used item ("item" domain) is saved only after the in-use question and
// keeps its code and name; it is not deleted. A code change takes the
// pictures along, a delete removes them. The shared item list is stamped
// and a row of the stock log written.
std::shared_ptr<const store::register_decl> item_register();

// The columns the item screen writes.
const QStringList& edited_columns();

// Quick find: the highest code whose `column` (number, number_latin,
// iran_code or barcode) equals `text`.
std::optional<QString> find_item(const store::register_store& items, const QString& column, const QString& text);

// The item's creation date as its box shows it: the empty mask when blank.
QString shown_date(const QVariant& stored);

} // namespace kavon::items
