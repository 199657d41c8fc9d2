#pragma once
#include <QString>
#include <QStringList>
#include <memory>

#include "database/store/register_store.h"

namespace kavon {
class connection;
}

namespace kavon::items {

// The costing methods the two lists offer, in their order; the estimated
// list offers all but the last.
const QStringList& costing_methods();
QStringList estimated_costing_methods();

// Digits of a typed warehouse code, left-padded with zeros to three.
QString padded_warehouse_code(const QString& typed);

// The warehouse register `stock_stock` of a company, declared once: its
// own columns (the balances `debit` and `credit` stay as stored), the code
// padded to three digits and unique, the name unique (a changed name meets
// the warehouse's own row as well, so a change of letter case alone is
// refused), the costing methods from their lists, the ledger account of an
// account pair taking details, the use check that keeps a used
// warehouse's code and name after asking, the change stamp and a row of
// the stock log naming the code and the name.
std::shared_ptr<const store::register_decl> warehouse_register();

// The name of the ledger (level 4) or detail (level 5) account.
QString account_name(connection& conn, short company, int level, const QString& number);

} // namespace kavon::items
