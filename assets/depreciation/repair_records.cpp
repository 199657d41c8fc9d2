#include "assets/depreciation/repair_records.h"

#include "database/connection.h"

namespace kavon::assets {

namespace {

std::optional<store::save_outcome> check_repair(store::register_store& s, store::declared_row& row)
{
    using namespace repair_texts;
    const QString label = row.text(QStringLiteral("label")).trimmed();
    if (label.isEmpty())
        return store::save_outcome::refused(label_missing, QStringLiteral("MLABEL"));
    if (row.text(QStringLiteral("tamir_name")).trimmed().isEmpty())
        return store::save_outcome::refused(shop_missing, QStringLiteral("mtamir_name"));
    QString amount = row.text(QStringLiteral("tamir_money")).trimmed();
    amount.remove(u',');
    if (amount.isEmpty() || amount == u'0')
        return store::save_outcome::refused(amount_missing, QStringLiteral("mtamir_money"));
    row.set(QStringLiteral("tamir_money"), amount);
    // The item code stored is the card's present one (empty for a label
    // the register does not hold).
    row.set(QStringLiteral("part"), repaired_card_of(s.conn(), s.who().company, label).part);
    return std::nullopt;
}

store::register_decl declare()
{
    store::register_decl d;
    d.table = QStringLiteral("amval_tamir");
    d.key_columns = {QStringLiteral("serial")};
    d.columns = {QStringLiteral("serial"),     QStringLiteral("date"),       QStringLiteral("label"),
                 QStringLiteral("part"),       QStringLiteral("tamir_name"), QStringLiteral("tamir_date"),
                 QStringLiteral("tamir_tel"),  QStringLiteral("tamir_money"), QStringLiteral("attach")};
    d.lock = QStringLiteral("amval_tamir");
    d.number.column = QStringLiteral("serial");
    d.renumber_on_delete = true;
    d.log_save = repair_texts::log_text;
    d.log_remove = repair_texts::log_text + u' ';
    d.log_module = companies::module_log::amval;
    d.hooks.check = [](store::register_store& s, const store::declared_row*, store::declared_row& row,
                       const store::answers&) { return check_repair(s, row); };
    return d;
}

} // namespace

std::shared_ptr<const store::register_decl> repair_register()
{
    static const auto decl = std::make_shared<const store::register_decl>(declare());
    return decl;
}

repaired_card repaired_card_of(connection& conn, short company, const QString& label)
{
    const auto rows = conn.rows(QStringLiteral("SELECT part, label_name, unit FROM amval_sanad WHERE company = ? AND label = ?"),
                                {company, label.trimmed()});
    if (rows.empty())
        return {};
    return {rows.front()[0].toString().trimmed(), rows.front()[1].toString().trimmed(), rows.front()[2].toString().trimmed()};
}

qint64 next_repair_serial(connection& conn, short company)
{
    return conn.scalar(QStringLiteral("SELECT COALESCE(MAX(serial), 0) + 1 FROM amval_tamir WHERE company = ?"), {company})
        .toLongLong();
}

} // namespace kavon::assets
