#include "kit/view/shown_declaration.h"

#include <QTabWidget>

namespace kavon::kit {

QStringList shown_declaration::header_fields() const
{
    QStringList out = shown_fields(top);
    for (const shown_part& t : tabs)
        out << shown_fields(t);
    return out;
}

QStringList shown_declaration::line_fields() const
{
    for (const shown_part& p : top.parts)
        if (p.what == shown_part::kind::grid)
            return shown_fields(p.grid);
    return {};
}

void declare(shown_view& view, const shown_declaration& d, QTabWidget* into, int at)
{
    view.build(d.top);
    if (!d.tabs.empty())
        view.build_tabs(d.tabs, into, at < 0 ? into->count() : at);
    view.empty = d.empty;
}

} // namespace kavon::kit
