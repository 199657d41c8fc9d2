#pragma once
// The print layouts of the statements' tabs: one column table per family
// (ledger, cheque, stock, invoice, letters, assets, merged, pro-forma,
// desk, per item, requests), each layout a register outline over it with
// its fixed title, header arrangement and name field.
#include <QString>
#include <vector>

#include "services/reports/register_layout.h"

class QAbstractItemModel;
class QWidget;

namespace kavon {
struct print_form_def;
struct report_context;
}

namespace kavon::statements {

struct statement_decl;
struct statement_tab;
struct tab_result;

// A layout's header texts: the period and the subject's name, and where
// they stand.
struct print_header {
    QString name_field;     // "MCENTER" ...
    QString name_label;     // ": مركز"
    QString from_field = QStringLiteral("MDATE1"), to_field = QStringLiteral("MDATE2");
};

// The layout of a print form by its name (nullptr for a name none has).
struct statement_layout {
    QString form;
    QString layout_file;    // without ".rpx"
    register_outline outline;
    print_header header;
    bool centred = false;   // its preview opens centred across the area
};
const statement_layout* statement_layout_of(const QString& form);
// Every layout, in the order of the tabs (centre, project, person).
const std::vector<statement_layout>& statement_layouts();

// A layout's print form, as every print of a tab makes it.
print_form_def statement_print_def(const statement_layout& layout);
// Declares every layout's print form with the print registry.
void declare_statement_prints();

// The print of a tab over the grid's rows (every row read, in the grid's
// sort and filter), its header the subject and period the tab was computed
// with; nullptr when the tab has no form or no rows.
QWidget* show_statement_print(const statement_decl& decl, const statement_tab& tab, const tab_result& result,
                              QAbstractItemModel& rows, const report_context& context);

} // namespace kavon::statements
