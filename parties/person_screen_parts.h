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

// Pick lists read from other tables than the base lists.
constexpr int accounts_list = -1;
constexpr int commission_list = -2;
constexpr int agents_list = -3;

inline bool natural(person_kind k) { return k == person_kind::natural; }
inline QString cell_text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// The list grid's columns: (caption, result column).
std::vector<std::pair<QString, QString>> list_columns(person_kind k);

// The columns a side grid's cells hold, in grid order (empty: a cell shown
// only, the goods' item name).
inline const QStringList goods_cells{QStringLiteral("part"), QString(), QStringLiteral("fee"), QStringLiteral("attach")};

// A side grid's rows as child lines (a list of column maps) and back.
QVariantList grid_lines(const kit::line_grid* grid, const QStringList& cells);
void put_grid_lines(kit::line_grid* grid, const QVariant& lines, const QStringList& cells);

// The card's pick boxes.
const person_form::pick_decl* pick_decls(size_t& count);

} // namespace kavon::parties::person_screen

namespace kavon::parties {

// A pick box of the card: the column it fills, its caption, the base list
// its entries come from (0: fixed entries), the page it stands on.
struct person_form::pick_decl {
    const char* box;
    const char* caption;
    const char* column;
    int list_code;
    int tab;
    int kinds;   // 1 natural, 2 legal, 3 both
};

} // namespace kavon::parties
