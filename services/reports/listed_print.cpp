/*
 * Builds a print form over a list's rows, setting the given texts before the rows are bound;
 * without a model or rows it returns null, which callers must check.
 */
#include "services/reports/listed_print.h"

#include <QAbstractItemModel>

namespace kavon {

std::unique_ptr<print_form> listed_print_form(const print_form_def& def, const report_context& context,
                                              QAbstractItemModel* rows, const print_texts& texts)
{
    if (!rows || rows->rowCount() == 0)
        return nullptr;
    auto form = std::make_unique<print_form>(def, context);
    for (const auto& [control, text] : texts)
        form->set_text(control, text);
    form->bind_rows(*rows);
    return form;
}

} // namespace kavon
