#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "kit/search/search_panel.h"
#include "services/data/pick_lists.h"

// The asset card's pick lists, its result list's columns and column groups,
// and its search criteria.
namespace kavon::assets::card_lists {

// A base list's names (the company's pick list `code`).
std::function<QStringList()> names_of(int code);
// A shared list's code and name, for the placement grid and the search.
std::vector<QStringList> shared_rows(lookup_list list, const char* code, const char* name);
// The items a card may name: active, and active for assets; code, name,
// unit, class, group.
std::vector<QStringList> asset_items();
// The company's asset accounts: number and name.
std::vector<QStringList> asset_accounts();

// The columns of the result list, in order, with their captions.
const std::vector<std::pair<const char*, const char*>>& list_columns();
struct column_width {
    const char* column;
    int twips;
};
// The groups of `code1` to `code7`, each column with its width (0: the
// grid's own).
const std::vector<std::vector<column_width>>& column_groups();
// Columns every group leaves shown: the label, the item and the name.
bool always_shown(const QString& column);
// A typed drop-down of the base list `code` taking only its names.
kit::filter_decl listed(const char* box, const char* caption, const char* column, int code);
// A drop-down of named codes (code and name rows, under `headings`): the
// column holds the chosen row's code.
kit::filter_decl coded(const char* box, const char* caption, const char* column,
                       std::function<std::vector<QStringList>()> rows, QStringList headings);
// A drop-down of a shared list (centres, projects, warehouses) under the
// list's own headings.
kit::filter_decl shared_coded(const char* box, const char* caption, const char* column, lookup_list list);
// The headings of the asset accounts' drop-downs: those of the ledger's.
QStringList account_headings();
// A drop-down of the company's asset accounts: the column holds the chosen
// account's number.
kit::filter_decl account_coded(const char* box, const char* caption, const char* column);
// The name of an item whatever its state (an item no longer offered still
// names the cards that hold it); empty when there is none.
QString item_name(const QString& code);
// One check box: ticked, the column holds `value` (1 when unset).
kit::filter_decl tick(const char* box, const char* caption, const char* column, QVariant value = {});
// A whole number the column equals; 0 or blank is no condition.
kit::filter_decl number_filter(const char* box, const char* caption, const char* column);
// The search tab's criteria.
std::vector<kit::filter_decl> criteria();

} // namespace kavon::assets::card_lists
