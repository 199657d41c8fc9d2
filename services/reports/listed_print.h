#pragma once
#include <QString>
#include <memory>
#include <utility>
#include <vector>

#include "services/reports/print_form.h"

class QAbstractItemModel;

namespace kavon {

// The header texts a screen gives its print form: control, text.
using print_texts = std::vector<std::pair<QString, QString>>;

// The print form of `def` over the rows a screen lists (its grid's model as
// the user sees it: its sort and its filter), given the screen's `texts`;
// null while there is no model or it lists nothing.
std::unique_ptr<print_form> listed_print_form(const print_form_def& def, const report_context& context,
                                              QAbstractItemModel* rows, const print_texts& texts = {});

} // namespace kavon
