#pragma once
#include <QString>
#include <vector>

#include "kit/finalise/period_finalise.h"

namespace kavon::secretariat {

namespace finalise_texts = kit::finalise_texts;
using kit::finalise_member;
using kit::finalise_range;

// The letters' members of the finalise family: the documents of one kind of
// `kavon_sanad` that a registration-date range makes final under the user's
// name, under the automation's update right.
const std::vector<finalise_member>& finalise_members();
// The member of a dialog name or of a letter kind (null when there is none).
const finalise_member* finalise_member_named(const QString& form_name);
const finalise_member* finalise_member_of_kind(int kind);

} // namespace kavon::secretariat
