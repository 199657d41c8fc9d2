#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "database/store/query_model.h"
#include "kit/cardex/cardex_screen.h"
#include "secretariat/letters/letter_store.h"

namespace kavon::secretariat::cardex {

// How a cardex finds the letters of its key: a line of the letter whose
// place (`mahal`) is the key, or a letter column holding the key.
struct letter_lookup {
    QString line_table;             // the place reports: the line table
    QString line_index;             // its index that finds a place's lines; empty: the engine's choice
    bool with_action = false;       // the line's `aghdam` is also the request's action
    QString column_in, column_out;  // else: the letter column compared with the key, by state
    QString index_in, index_out;    // the letter table's index that looks it up
    bool work_file = false;         // the key is a work dossier's serial, `parvandeh` read as a number
};

// The numbers of the finalised letters of `letters` that `request` lists, in
// register order (a place report: once for each matching line), read a
// batch at a time. A blank place, a work dossier that is no number and the
// two archive boxes ticked together list nothing.
store::key_stream cardex_letters(const letters::letter_store& letters, const letter_lookup& how,
                                 const kit::cardex_request& request);

// The values of `fields` of the letters numbered `keys`, one list per key in
// order (a letter gone: an empty list).
std::vector<QVariantList> cardex_rows(const letters::letter_store& letters, const std::vector<QVariant>& keys,
                                      const QStringList& fields);

} // namespace kavon::secretariat::cardex
