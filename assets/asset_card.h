#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "database/store/register_store.h"

namespace kavon::assets {

// The rights that guard the asset card's changes and deletes.
namespace asset_rights {
inline const QString update = QStringLiteral("menu_amval_updateable");
inline const QString remove = QStringLiteral("menu_amval_deleteable");
} // namespace asset_rights

// The travel names of a card's lines: placements, attributes, value rows.
namespace asset_lines {
inline const QString placements = QStringLiteral("amval_situation");
inline const QString attributes = QStringLiteral("amval_shakhas");
inline const QString values = QStringLiteral("amval_asset");
} // namespace asset_lines

// The history kind of the asset card.
inline constexpr int asset_history_kind = 27;

// Fixed texts of the asset card, as the user reads them.
namespace asset_texts {
inline const QString refused_tail = QStringLiteral(" ثبت امكان پذير نيست ");
inline const QString final_document = QStringLiteral(" سند قطعي شده ميباشد ");
inline const QString remove_refused = QStringLiteral(" حذف امكان پذير نيست ");
inline const QString duplicate = QStringLiteral(" پلاك قبلا ثبت شده است ");
inline const QString correct_it = QStringLiteral(" لطفا تصحيح بفرماييد ");
inline const QString remove_question = QStringLiteral(" سند كارت اموال بطور كامل حذف ميگردد ");
inline const QString no_such_label = QStringLiteral(" اين شماره پلاك وجود ندارد ");
inline const QString log_text = QStringLiteral(" كارت اموال به شماره پلاك ");
inline const QString saved = QStringLiteral(" ذخيره شد ");
inline const QString removed = QStringLiteral(" حذف انجام گرديد ");
// The refusal of a rule: the reason, two carriage returns and the tail.
QString refusal(const QString& reason);
// The question before a delete.
QString delete_question();
} // namespace asset_texts

// The depreciation methods, in the order the method list offers them.
QStringList depreciation_methods();

// The asset cards of a company: one row of `amval_sanad` per label, with
// its placements, attributes and value rows. A save runs, inside the
// transaction and under the card's lock, the duplicate label and the
// card's rules in their order (the stored card finalised first); it writes
// the card in place (the columns no screen sets keep what they hold), the
// placements, attributes and the value rows typed on the card; the rows
// the depreciation runs wrote (depreciation not 0), which another station
// may add while the card is open, keep their amounts, places and dates, and
// every value row of the card takes its present account, method, life and
// rate; the card's sums and book value are then taken from the stored
// rows. A change of label moves every row of the label through the
// asset-label domain. A delete of a card neither final nor held by a
// production record or repair takes its rows and history with it.
std::shared_ptr<const store::register_decl> asset_card_register();

// A refusal of the card's rules: the message and the box the focus goes to.
struct card_refusal {
    QString message;
    QString focus;
    bool operator==(const card_refusal&) const = default;
};

// The card's rules 1 to 28 in their order on the card as it will be stored
// (store::register_store's prepare done: amounts whole, an empty cost,
// life, rate or ceiling left as an empty text, `asset_add` the sum of
// every value row's added value); `cost_checks` while the settings'
// `tamam` is 0. The first that fails; nullopt when all hold.
std::optional<card_refusal> card_rule_refusal(const store::declared_row& row,
                                              const QMap<QString, std::vector<store::declared_row>>& lines,
                                              bool cost_checks);

// Whether the company's settings leave the cost checks on (`tamam` of
// `amval_setup` 0, or no row).
bool cost_checks_on(connection& conn, short company);

// The refusal of a delete of the card stored under `loaded_label` told
// before the delete's question: a finalised card; empty when none. The
// delete asks it again inside its lock.
QString card_delete_refusal(connection& conn, short company, const QString& loaded_label);

// The label a new card of the company proposes: its labels' largest
// number plus one, "1" for none.
QString next_label(connection& conn, short company);

// A whole amount as a box gives it: digits of any script, separators
// dropped, a fraction rounded half away from zero; nullopt when empty.
std::optional<qint64> typed_amount(const QVariant& value);

} // namespace kavon::assets
