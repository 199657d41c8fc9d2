#pragma once
// The trade documents as their viewers read them: the header of a sales or
// purchase document (`sale_book`) repeated on each of its lines with the
// names joined in, the lines' serial entries, the document's additions and
// deductions, and the names of its further persons.
#include <QString>
#include <QVariantList>
#include <map>
#include <vector>

#include "viewers/frame/viewer_descriptor.h"

namespace kavon {
class connection;
}

namespace kavon::viewers::trade {

// Which documents a book read takes.
struct book_filter {
    QVariantList kinds;     // the `no_sanad` values the document may have
    int quantity_sign = 0;  // 1: lines of positive quantity only, -1: negative only, 0: every line
    qint64 serial = 0;
};

// The definition's columns an addition carries, in that order.
const QStringList& addition_definition_columns();

// The document `filter` names with its lines' serial entries and its
// additions (rows "additions"), as the invoices and returns show it.
viewer_document book_document(connection& conn, short company, const book_filter& filter);

// The names of the persons whose codes the header's `columns` hold, each
// under its column's name and "_name", by the person rule: "family name
// laghab"; empty for a 0 or blank code and a code without a person.
void add_person_names(connection& conn, short company, viewer_document& doc, const QStringList& columns);

// A customer's purchase request (`sale_request`) with its lines by `radif`:
// a line whose item is no longer in the item master is left out (the
// item's name joins the line); the customer's and agent's names joined in.
viewer_document customer_request_book(connection& conn, short company, qint64 serial);

// A purchase request (`kharid_request`) with its lines by `radif`, each
// with its item's name (left join); no lines: not found.
viewer_document kharid_request_book(connection& conn, short company, qint64 serial);

// The pro-forma's supplementary terms (`sale_pish_add`) put into its
// header: `no_pish`, `date_pish`, `place_pish`, `atabar_pish`, `money_pish`,
// `haml_pish` (the empty date without a row).
void add_proforma_terms(connection& conn, short company, viewer_document& doc);

// The sales invoice (kind 1) of `company` carrying the final number
// `factor` (trimmed): the lowest serial when several carry it; 0 when the
// number is empty or no invoice carries it.
qint64 invoice_by_factor(connection& conn, short company, const QString& factor);

} // namespace kavon::viewers::trade
