#pragma once
#include <initializer_list>
#include <vector>

#include "kit/search/search_panel.h"

// The filters the asset books share, over the columns of the asset card.
namespace kavon::assets::card_filters {

// The label range, compared by the label's bytes, with its "تا" button.
kit::filter_decl label_range(const char* box, const char* to_box, const char* button, const char* caption);
// Ticked: the condition `build` adds.
kit::filter_decl ticked_by(const char* box, const char* caption, kit::condition_builder build);
// Ticked: the card stands in a place of that kind (neither blank nor the
// code 0, which the card stores for none).
kit::filter_decl placed(const char* box, const char* caption, const char* column);
// Ticked: each of the flags is 0.
kit::filter_decl none_of(const char* box, const char* caption, std::initializer_list<const char*> flags);
// "اموال موجود": neither sold, lost, scrapped nor lent.
kit::filter_decl at_hand();
// The depreciation method: one of the three, or blank for none.
kit::filter_decl method(const char* box, const char* caption);
// The item code begins with the text typed.
kit::filter_decl item_code(const char* box);
// The description holds the text typed anywhere (% and _ wildcards).
kit::filter_decl notes(const char* box);
// The placement lists: deputy, office, branch, building and room (base
// lists 28 to 32), then centre and project by their codes.
std::vector<kit::filter_decl> placements();
// The state boxes: sold, scrapped, vehicle.
std::vector<kit::filter_decl> sold_scrapped_vehicle();

} // namespace kavon::assets::card_filters
