#include "sending/sending_setup.h"

#include "access/outside_secret.h"

namespace kavon::sending {

namespace {

store::settings_decl setup_decl(const sending_kind_decl& kind, const QStringList& columns)
{
    store::settings_decl d;
    d.table = kind.setup_table;
    d.columns = columns;
    if (!columns.isEmpty() && !columns.contains(QStringLiteral("company")))
        d.columns << QStringLiteral("company");
    return d;
}

// A sealed text names its form first; anything else was stored in clear.
bool is_sealed(const QString& text) { return text.startsWith(QLatin1String("kvs1:")); }

} // namespace

sending_setup::sending_setup(const sending_kind_decl& kind, const store::login& who, const QStringList& columns)
    : kind_(kind), decl_(setup_decl(kind, columns)), row_(decl_, who)
{
}

store::declared_row sending_setup::load(QString* why)
{
    store::declared_row row = row_.load();
    for (const QString& column : kind_.secret_columns) {
        if (!row.contains(column))
            continue;
        const QString stored = row.text(column);
        if (!is_sealed(stored))
            continue;
        QString reason;
        const std::optional<QString> plain = open_outside_secret(stored, &reason);
        row.set(column, plain.value_or(QString()));
        if (!plain && why)
            *why = reason;
    }
    return row;
}

store::save_outcome sending_setup::save(store::declared_row row)
{
    for (const QString& column : kind_.secret_columns)
        if (row.contains(column))
            row.set(column, seal_outside_secret(row.text(column).trimmed()));
    return row_.save(std::move(row));
}

} // namespace kavon::sending
