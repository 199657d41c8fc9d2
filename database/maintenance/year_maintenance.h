#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace kavon {

class connection;

// The service commands of the system information screen that change a
// whole year database: the letter conversions, tab removal, the row
// identifiers and the sales-data conversion. Table and column names come
// from the database's own catalogue and are quoted; values are bound.
namespace maintenance {

// Replaces letters in every text column of every table: `to_persian` turns
// Arabic yeh and kaf into Persian yeh and keheh, otherwise the reverse.
// Then clears the recorded keyboard setting of the company's login rows.
// One transaction; returns the number of columns that held such letters.
int convert_letters(connection& conn, bool to_persian, short company);

// Removes every tab character from every text column of every table, in
// one transaction; returns the number of columns changed.
int remove_tabs(connection& conn);

struct rowguid_outcome {
    bool supported = true;     // false on an engine without row identifiers
    QStringList changed;       // tables given (or rid of) `rowguid`
    QStringList kept;          // tables whose key made them stay as they were
};

// Gives every table without a `rowguid` column and without a primary key a
// generated `rowguid` primary key.
rowguid_outcome build_rowguids(connection& conn);
// Removes `rowguid` from every table that has it; a primary key is dropped
// only when it is exactly (rowguid), and a table whose key joins rowguid
// with other columns is kept as it is.
rowguid_outcome delete_rowguids(connection& conn);

struct sale_move_outcome {
    std::vector<qint64> moved;   // invoice serials converted
    QStringList failed;          // "serial: reason" of invoices left as they were
};

// Splits every live sales invoice of the company with a by-pass amount into
// the invoice and a return-from-sale document: one transaction per invoice,
// so an invoice that cannot be converted is left whole and the others go on.
// `before_each` is called with an invoice's serial before it is converted.
sale_move_outcome move_sales(connection& conn, short company, const std::function<void(qint64)>& before_each = {});

} // namespace maintenance
} // namespace kavon
