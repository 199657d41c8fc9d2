#pragma once
#include <QString>
#include <optional>
#include <vector>

#include "kit/collection/collection_screen.h"

namespace kavon {
class connection;
}

namespace kavon::contracts {

// Fixed texts of the contract collections.
namespace contract_collection_texts {
inline const QString form = QStringLiteral("gharar_collection");
inline const QString caption = QStringLiteral("مجموع قرارداد & قراردادها");
inline const QString no_lines = QStringLiteral(" قراردادها وارد نشده است .... ثبت امكان پذير نيست ");
inline const QString in_account = QStringLiteral(" مجموع قرارداد در حسابهاي معين با کد ");
inline const QString log_save = QStringLiteral(" تعريف مجموع قراردادها به شماره ");
inline const QString log_remove = QStringLiteral(" تعريف مجموع قرارداد به شماره ");
} // namespace contract_collection_texts

// How the contract collections are stored: one row of `gharar_collection`
// per member contract number, numbered per company without gaps under the
// table's lock; names may repeat; the lines come back in the text order of
// their numbers; an account of `hasab_hasab` bound to a collection refuses
// its delete and follows the later ones down; log rows in the contracts'
// activity log.
store::collection_decl contract_collection_decl();

// The contracts a collection takes: the company's final contracts whose
// party is in the party register, by number (bytewise), each with its
// party's name (family, name and title joined by blanks).
// The page of `limit` that the drop-down shows for `typed`: from the first
// contract whose number contains it, or from the first contract when none
// does (or nothing is typed). A text of one or two characters, which the
// numbers' contains-search index cannot narrow, is looked for among the
// company's first 50,000 numbers only.
std::vector<store::collection_member> listed_contracts_near(connection& conn, short company, const QString& typed,
                                                           int limit = 50);
// The listed contract of exactly this number; nullopt when none is.
std::optional<store::collection_member> listed_contract(connection& conn, short company, const QString& number);
// The party name a member line shows: the company's contract of that
// number, final or not, with its party; empty when either is gone.
QString contract_party_name(connection& conn, short company, const QString& number);

// The screen `gharar_collection` over the collection kit.
kit::collection_screen_decl contract_collection_screen();

} // namespace kavon::contracts
