#pragma once
// What the assets' numbered records of one asset (production records,
// major repairs) share: keyed by `serial`, numbered 1..n within the
// company without gaps (the number given at save under the table's lock,
// the gap closed at delete in the same transaction), written to the
// assets' log.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "database/store/register_store.h"

namespace kavon::assets {

using record_check = std::function<std::optional<store::save_outcome>(store::register_store&, store::declared_row&)>;

// The register of `table` over `columns`, its saves and deletes logged with
// `log_save` and `log_remove`, `check` run on each save.
store::register_decl numbered_record_register(const QString& table, QStringList columns, const QString& log_save,
                                              const QString& log_remove, record_check check);

// The number a new record of `table` would get now: the company's
// highest + 1.
qint64 next_record_serial(connection& conn, const QString& table, short company);

// The `columns` of the asset card of `label` (`amval_sanad`), trimmed; as
// many empty texts when the register holds no such label.
QStringList card_texts(connection& conn, short company, const QString& label, const QStringList& columns);

} // namespace kavon::assets
