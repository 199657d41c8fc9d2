#pragma once
#include <QString>
#include <QVariantList>

#include "secretariat/letters/letter_store.h"

namespace kavon::secretariat::letters::detail {

// The statement that reads letters with their computed party columns
// (alias `s` for the letter table), and a letter from one of its rows.
QString letter_select();
letter letter_from(const QVariantList& values);
// How many values of a row letter_from reads.
int letter_columns();

} // namespace kavon::secretariat::letters::detail
