/*
 * Declares the store register for repair documents and the check that a row passes or is refused
 * by. The check tests label, shop and amount in that order, so the first gap decides the message
 * and the field named with it. A row that passes is altered as well: its amount loses the commas,
 * and its item code is replaced from the card read by label.
 */
#include "assets/depreciation/repair_records.h"

#include "assets/depreciation/numbered_records.h"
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
    // The commas go before the test and before storing: "1,250,000" is kept as "1250000", and an
    // amount of only commas counts as missing.
    amount.remove(u',');
    if (amount.isEmpty() || amount == u'0')
        return store::save_outcome::refused(amount_missing, QStringLiteral("mtamir_money"));
    row.set(QStringLiteral("tamir_money"), amount);
    // The item code stored is the card's present one (empty for a label
    // the register does not hold).
    row.set(QStringLiteral("part"), repaired_card_of(s.conn(), s.who().company, label).part);
    return std::nullopt;
}

} // namespace

std::shared_ptr<const store::register_decl> repair_register()
{
    // Built on the first call; later calls share the same declaration.
    static const auto decl = std::make_shared<const store::register_decl>(numbered_record_register(
        QStringLiteral("amval_tamir"),
        {QStringLiteral("serial"), QStringLiteral("date"), QStringLiteral("label"), QStringLiteral("part"),
         QStringLiteral("tamir_name"), QStringLiteral("tamir_date"), QStringLiteral("tamir_tel"),
         QStringLiteral("tamir_money"), QStringLiteral("attach")},
        repair_texts::log_text, repair_texts::log_text + u' ', check_repair));
    return decl;
}

repaired_card repaired_card_of(connection& conn, short company, const QString& label)
{
    // The texts are taken by position, so this order must match the members of `repaired_card`.
    const QStringList t =
        card_texts(conn, company, label, {QStringLiteral("part"), QStringLiteral("label_name"), QStringLiteral("unit")});
    return {t[0], t[1], t[2]};
}

} // namespace kavon::assets
