#pragma once
#include <QString>
#include <vector>

#include "kit/finalise/period_finalise.h"

namespace kavon::secretariat {

namespace finalise_texts = kit::finalise_texts;
using kit::finalise_member;
using kit::finalise_proposal;
using kit::finalise_range;

// The automation's members of the finalise family, under its update right:
// the letters, drafted letters and archive documents of one kind of `kavon_sanad` by
// registration date, and the workflow requests, notices, faxes and e-mails
// of their own tables by date, that a range makes final under the user's
// name.
const std::vector<finalise_member>& finalise_members();
// The member of a dialog name, or of a kind of the letter table (null when
// there is none).
const finalise_member* finalise_member_named(const QString& form_name);
const finalise_member* finalise_member_of_kind(int kind);
// The members the un-finalise window lists, in its order, under its menu
// right.
const std::vector<const finalise_member*>& unfinalise_members();
inline const QString unfinalise_right = QStringLiteral("menu_kavon_auto_unfinal");

// The plain secretariat's members: its incoming, outgoing and internal
// letters by registration date, finalised under its update right by the
// dialogs of its letter screens (which stay open once run), un-finalised
// under its own menu right, and final-finalised (finalised letters made
// final for good) under the right of the settings screen that opens that
// window. In the order of both windows' lists.
const std::vector<finalise_member>& secretariat_finalise_members();
const std::vector<const finalise_member*>& secretariat_period_members();
inline const QString secretariat_update_right = QStringLiteral("right_kavon_updateable");
inline const QString secretariat_unfinalise_right = QStringLiteral("menu_kavon_unfinal");

} // namespace kavon::secretariat
