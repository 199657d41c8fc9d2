/*
 * Builds a list screen's filter row and grid from a declaration and runs the checks that precede
 * listing. calculate goes from ready to the dates and then to the row bounds, stopping at the
 * first refusal, and its result is otherwise that of the derived screen's list.
 */
#include "kit/list/range_list_screen.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "kit/child_screen.h"
#include "kit/grid/data_grid.h"
#include "services/ui/look.h"
#include "services/ui/show_form.h"

namespace kavon::kit {

range_list_screen::range_list_screen(range_list_decl decl, login_state& state, QWidget* parent)
    : QWidget(parent), state_(state), list_decl_(std::move(decl))
{
    // The parameter was moved into list_decl_, so everything from here reads the member.
    setObjectName(list_decl_.form_name);
    setWindowTitle(list_decl_.caption);
    set_child_form(this);
    if (list_decl_.form_look)
        apply_form_look(this);

    auto* row = new QHBoxLayout;
    dates_ = add_date_range(this, row);
    // Without a row length both pointers in rows_ stay null; calculate tests this and leaves the
    // row bounds at 0.
    if (list_decl_.row_length > 0)
        rows_ = add_row_range(this, row, list_decl_.row_length, list_decl_.row_width);
    for (const filter_decl& pair : list_decl_.pairs) {
        ticks_.push_back(add_check_pair(pair, this, row));
        row->addSpacing(12);
    }
    auto* calc = named_button(this, QStringLiteral("m_calc"), QStringLiteral("محاسبه"));
    row->addWidget(calc);
    // calculate calls virtual methods, which reach the derived screen because a click comes after
    // construction.
    connect(calc, &QPushButton::clicked, this, [this] { calculate(); });
    if (list_decl_.open_button) {
        auto* open = named_button(this, QStringLiteral("sanad"), QStringLiteral("سند"));
        row->addWidget(open);
        connect(open, &QPushButton::clicked, this, [this] { open_row(); });
    }
    row->addStretch(1);
    grid_ = add_list_grid(this, row);
}

range_list_screen::~range_list_screen() = default;

QCheckBox* range_list_screen::tick(const QString& name) const
{
    for (const check_pair_boxes& pair : ticks_)
        for (QCheckBox* box : {pair.first, pair.second})
            if (box->objectName() == name)
                return box;
    return nullptr;
}

void range_list_screen::finish()
{
    // Not done in the constructor, because the derived class sets up the grid's columns only after
    // this base is built.
    restore_grid_layout(grid_);
    resize(list_decl_.size);
}

bool range_list_screen::calculate()
{
    if (!ready())
        return false;
    if (!dates_accepted(dates_))
        return false;
    range_list_bounds bounds;
    if (rows_.from) {
        const auto rows = read_row_range(rows_, state_);
        if (!rows)
            return false;
        bounds.from_row = rows->first;
        bounds.to_row = rows->second;
    }
    bounds.from_date = date_bound(dates_.from);
    bounds.to_date = date_bound(dates_.to);
    return list(bounds);
}

} // namespace kavon::kit
