#pragma once

class QAbstractItemModel;
class QWidget;

namespace kavon {
struct print_form_def;
struct report_context;
}

namespace kavon::centres {

struct centre_kind;

// The printed list of a register: `CENTER_CENTER_REP` for centres (its
// layout file "center_center_rep.rpx" is written when missing and used from
// then on) and `projeh_REP` for projects (always its built-in layout, with
// the page number in its footer).
print_form_def list_report(const centre_kind& kind);
// The print's context for that report: the project list has no layout file.
report_context list_report_context(const centre_kind& kind, const report_context& context);

// Shows the list report over the register's list rows as the grid shows
// them (its sort and filter); null when the grid has no row.
QWidget* show_list_report(const centre_kind& kind, QAbstractItemModel& rows, const report_context& context);

} // namespace kavon::centres
