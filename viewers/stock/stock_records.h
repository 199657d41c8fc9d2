#pragma once
// The stock family's documents as their viewers read them: a receipt or
// issue with its lines in line order, each line with its names and its
// serial entries; a goods request with its lines; a production card with
// its names. Names are looked up, never joined in as rows, so a missing
// or doubled name never drops nor repeats a line.
#include <QString>

#include "viewers/frame/viewer_descriptor.h"

namespace kavon {
class connection;
}

namespace kavon::viewers::stock {

// The kinds of `stock_book`.
inline constexpr int receipt_kind = 1;
inline constexpr int issue_kind = 2;

// The serial entries' columns a line carries, each joined with ";".
inline const QStringList entry_columns = {QStringLiteral("serial_in"), QStringLiteral("serial_out"),
                                          QStringLiteral("date1"), QStringLiteral("date2"), QStringLiteral("attach")};

// Stock document `serial` of `kind` (1 receipt, 2 issue) in `company`: the
// header with `person_name`, `no_person` and `stock_name`; the lines by
// `radif`, each with `quantity` (the kind's direction), `part_name`,
// `center_name`, `projeh_name` and the entries of its ordinal n (its
// `radif_sanad`) and trimmed item code, read in one query. Not found: no
// header. A header without lines is found.
viewer_document stock_document(connection& conn, short company, int kind, qint64 serial);

// Goods request `serial` of `company`: its header and its lines by
// `radif`, each with `part_name`.
viewer_document goods_request(connection& conn, short company, qint64 serial);

// Production card `serial` of `company`, with `part_name`, `stock_name`,
// `stock_pert_name` and `center_name`, and `projeh_name` and `machine_name`
// where the code is neither blank nor "0" and exactly one row names it.
viewer_document production_card(connection& conn, short company, qint64 serial);

} // namespace kavon::viewers::stock
