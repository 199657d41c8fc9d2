/*
 * Supplies the register rules, the number preview and the card lookup that the numbered asset
 * records share. The table and column names are placed in the SQL text, as they cannot be bound,
 * while company and label are bound.
 */
#include "assets/depreciation/numbered_records.h"

#include "database/connection.h"

namespace kavon::assets {

store::register_decl numbered_record_register(const QString& table, QStringList columns, const QString& log_save,
                                              const QString& log_remove, record_check check)
{
    store::register_decl d;
    d.table = table;
    d.key_columns = {QStringLiteral("serial")};
    d.columns = std::move(columns);
    d.lock = table;
    d.number.column = QStringLiteral("serial");
    d.renumber_on_delete = true;
    d.log_save = log_save;
    d.log_remove = log_remove;
    d.log_module = companies::module_log::amval;
    // The hook also receives another row and the answers, but hands just the store and the row
    // being saved to `check`.
    d.hooks.check = [check = std::move(check)](store::register_store& s, const store::declared_row*,
                                               store::declared_row& row, const store::answers&) { return check(s, row); };
    return d;
}

qint64 next_record_serial(connection& conn, const QString& table, short company)
{
    // With a highest serial of 7 this gives 8; a company without records gives 1, since MAX is
    // then null. Nothing is reserved.
    return conn.scalar(QStringLiteral("SELECT COALESCE(MAX(serial), 0) + 1 FROM %1 WHERE company = ?").arg(table), {company})
        .toLongLong();
}

QStringList card_texts(connection& conn, short company, const QString& label, const QStringList& columns)
{
    const auto rows =
        conn.rows(QStringLiteral("SELECT %1 FROM amval_sanad WHERE company = ? AND label = ?").arg(columns.join(u", ")),
                  {company, label.trimmed()});
    QStringList out;
    // Counts over the columns, not the result, so callers may index every column they asked for
    // even when no card was found.
    for (qsizetype i = 0; i < columns.size(); ++i)
        out << (rows.empty() ? QString() : rows.front()[i].toString().trimmed());
    return out;
}

} // namespace kavon::assets
