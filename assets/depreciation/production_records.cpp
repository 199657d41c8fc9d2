#include "assets/depreciation/production_records.h"

#include "assets/depreciation/depreciation_run.h"
#include "database/connection.h"

namespace kavon::assets {

namespace {

std::optional<store::save_outcome> check_record(store::register_store& s, store::declared_row& row)
{
    using namespace production_texts;
    const QString label = row.text(QStringLiteral("label")).trimmed();
    if (label.isEmpty())
        return store::save_outcome::refused(label_missing, QStringLiteral("label"));
    // The name and the method are the card's own, read where the record is
    // written.
    const card_name_method card = card_of(s.conn(), s.who().company, label);
    if (card.name.isEmpty())
        return store::save_outcome::refused(label_unknown, QStringLiteral("label_name"));
    if (card.ravash != depreciation_texts::production)
        return store::save_outcome::refused(not_production, QStringLiteral("label"));
    // A month left empty produced nothing.
    for (int m = 1; m <= 12; ++m) {
        const QString column = QStringLiteral("month%1").arg(m);
        if (row.text(column).trimmed().isEmpty())
            row.set(column, 0);
    }
    return std::nullopt;
}

store::register_decl declare()
{
    store::register_decl d;
    d.table = QStringLiteral("amval_machine");
    d.key_columns = {QStringLiteral("serial")};
    d.columns = {QStringLiteral("serial"), QStringLiteral("label")};
    for (int m = 1; m <= 12; ++m)
        d.columns << QStringLiteral("month%1").arg(m);
    d.columns << QStringLiteral("attach");
    d.lock = QStringLiteral("amval_machine");
    d.number.column = QStringLiteral("serial");
    d.renumber_on_delete = true;
    d.log_save = production_texts::log_save;
    d.log_remove = production_texts::log_remove;
    d.log_module = companies::module_log::amval;
    d.hooks.check = [](store::register_store& s, const store::declared_row*, store::declared_row& row,
                       const store::answers&) { return check_record(s, row); };
    return d;
}

} // namespace

std::shared_ptr<const store::register_decl> production_register()
{
    static const auto decl = std::make_shared<const store::register_decl>(declare());
    return decl;
}

card_name_method card_of(connection& conn, short company, const QString& label)
{
    const auto rows = conn.rows(QStringLiteral("SELECT label_name, ravash FROM amval_sanad WHERE company = ? AND label = ?"),
                                {company, label.trimmed()});
    if (rows.empty())
        return {};
    return {rows.front()[0].toString().trimmed(), rows.front()[1].toString().trimmed()};
}

qint64 next_production_serial(connection& conn, short company)
{
    return conn.scalar(QStringLiteral("SELECT COALESCE(MAX(serial), 0) + 1 FROM amval_machine WHERE company = ?"), {company})
        .toLongLong();
}

} // namespace kavon::assets
