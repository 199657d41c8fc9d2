#pragma once
// The contract register's own steps, for the registers declared over it
// (the film contracts): not for screens.
#include <QMap>
#include <QVariant>
#include <optional>
#include <vector>

#include "database/store/register_store.h"

namespace kavon::contracts {

struct contract_register_parts {
    // The header as the contract register stores it (amounts whole, dates
    // padded) and its lines' own preparation.
    void (*prepare)(store::register_store&, store::declared_record&, const store::declared_record*);
    // The film contracts' checks inside the save: final, number, the three
    // dates, the party, the number taken; the quoted number kept; the date
    // order.
    std::optional<store::save_outcome> (*film_refusal)(store::register_store&, const store::declared_row*,
                                                       const store::declared_row&,
                                                       const QMap<QString, std::vector<store::declared_row>>&);
    // A number box's value (digits of any script, separators dropped).
    double (*number_of)(const QVariant&);
    // A whole amount of a number box (a number beyond 64 bits as typed).
    QVariant (*whole_amount)(const QVariant&);
};

const contract_register_parts& contract_parts();

} // namespace kavon::contracts
