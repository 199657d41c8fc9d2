/*
 * Defines how production records are checked and stored, and reads the card texts they depend on.
 * The register runs check_record() on a save, which looks up the card through card_of(), the same
 * lookup the screen uses for its display.
 */
#include "assets/depreciation/production_records.h"

#include "assets/depreciation/depreciation_run.h"
#include "assets/depreciation/numbered_records.h"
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
    // An empty name stands for a missing card, so a card whose name is blank is refused in the
    // same way.
    if (card.name.isEmpty())
        return store::save_outcome::refused(label_unknown, QStringLiteral("label_name"));
    // Compares the method the card's text stands for, not the text itself.
    if (method_of(card.ravash) != depreciation_method::production)
        return store::save_outcome::refused(not_production, QStringLiteral("label"));
    // A month left empty produced nothing.
    for (int m = 1; m <= 12; ++m) {
        const QString column = QStringLiteral("month%1").arg(m);
        if (row.text(column).trimmed().isEmpty())
            row.set(column, 0);
    }
    // No outcome means no objection. By now the empty months in the row hold 0.
    return std::nullopt;
}

} // namespace

std::shared_ptr<const store::register_decl> production_register()
{
    // Built on the first call and then shared by all callers; the language makes this first call
    // safe across threads. It is const, so no screen can alter the rules of another.
    static const auto decl = [] {
        QStringList columns{QStringLiteral("serial"), QStringLiteral("label")};
        for (int m = 1; m <= 12; ++m)
            columns << QStringLiteral("month%1").arg(m);
        columns << QStringLiteral("attach");
        return std::make_shared<const store::register_decl>(numbered_record_register(
            QStringLiteral("amval_machine"), columns, production_texts::log_save, production_texts::log_remove, check_record));
    }();
    return decl;
}

card_name_method card_of(connection& conn, short company, const QString& label)
{
    // Both entries exist even without a card, because card_texts() returns one text per column
    // asked for.
    const QStringList t = card_texts(conn, company, label, {QStringLiteral("label_name"), QStringLiteral("ravash")});
    return {t[0], t[1]};
}

} // namespace kavon::assets
