#pragma once
// Pieces the person screen's files share (not for other screens).
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>
#include <vector>

#include "parties/person_form.h"

namespace kavon::parties::person_screen {

// Tabs of the declared fields that stand on the card's own pages.
constexpr int details_tab = 10;
constexpr int address_tab = 11;
constexpr int register_tab = 12;
constexpr int remarks_tab = 13;
// Tabs of the side grids, each built into the holder the card places.
constexpr int phones_tab = 14;
constexpr int indices_tab = 15;
constexpr int members_tab = 16;
constexpr int goods_tab = 17;

inline bool natural(person_kind k) { return k == person_kind::natural; }
inline QString cell_text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// The search tab's own pick lists beside the panel (collection, sales
// agent, goods): the caption of the one of that name ("" for another).
QString picked_list_caption(const QString& box);

// The list grid's columns: (caption, result column).
std::vector<std::pair<QString, QString>> list_columns(person_kind k);

} // namespace kavon::parties::person_screen

