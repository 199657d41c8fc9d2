/*
 * Replaces the layout of a built page with one described by a tree of parts. The free functions
 * only make that tree as plain values; no layout exists until `lay_out` hands the root to a
 * `placer`, which walks it recursively and turns each part into Qt layouts and group boxes. The
 * placer asks the declared fields for widgets they have already built and records which names it
 * found. `lay_out` then puts every field of the tab that was not recorded below the described
 * part, so `build` must have run for the tab first.
 */
#include "kit/fields/field_layout.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSet>

#include "kit/fields/declared_fields.h"

namespace kavon::kit {

namespace {

// The nested parts are copied into `p`, so the tree stays valid after the braced lists it was
// written with are gone.
layout_part part(layout_part::kind what, QString name, std::initializer_list<layout_part> parts)
{
    layout_part p;
    p.what = what;
    p.name = std::move(name);
    p.parts = parts;
    return p;
}

// Builds the layouts a description asks for; remembers the boxes placed.
class placer {
public:
    explicit placer(declared_fields& fields) : fields_(fields) {}

    // The parts one under the other; a box's caption in the right column,
    // the box beside it, anything else across both.
    QGridLayout* column(const std::vector<layout_part>& parts)
    {
        auto* grid = new QGridLayout;
        int r = 0;
        for (const layout_part& p : parts) {
            if (p.what == layout_part::kind::box) {
                QWidget* holder = take(p.name);
                // Skipping before `++r` means a name without a built box leaves no empty row
                // behind.
                if (!holder)
                    continue;
                if (QLabel* caption = fields_.caption(p.name)) {
                    grid->addWidget(caption, r, 0, Qt::AlignRight | Qt::AlignVCenter);
                    grid->addWidget(holder, r, 1);
                } else {
                    grid->addWidget(holder, r, 0, 1, 2);
                }
            } else if (p.what == layout_part::kind::stretch) {
                // A stretch uses up a row of its own, so the next part lands below the gap.
                grid->setRowStretch(r, 1);
            } else if (p.what == layout_part::kind::own) {
                grid->addWidget(p.widget, r, 0, 1, 2);
            } else if (p.what == layout_part::kind::group) {
                grid->addWidget(frame(p), r, 0, 1, 2);
            } else {
                // The cast gives both arms of the conditional one type, `QLayout*`; the row and
                // grid layouts are otherwise unrelated pointer types.
                grid->addLayout(p.what == layout_part::kind::row ? static_cast<QLayout*>(row(p.parts)) : column(p.parts),
                                r, 0, 1, 2);
            }
            ++r;
        }
        // Spare width goes to the boxes, while the caption column stays as wide as its widest
        // caption needs.
        grid->setColumnStretch(1, 1);
        return grid;
    }

    // The parts side by side, the first on the right; a box with its
    // caption on its right.
    QHBoxLayout* row(const std::vector<layout_part>& parts)
    {
        auto* line = new QHBoxLayout;
        for (const layout_part& p : parts) {
            switch (p.what) {
            case layout_part::kind::box:
                // A box that is not found drops its caption too. Boxes, groups and nested layouts
                // share the spare width equally, while captions and own widgets get no stretch.
                if (QWidget* holder = take(p.name)) {
                    if (QLabel* caption = fields_.caption(p.name))
                        line->addWidget(caption);
                    line->addWidget(holder, 1);
                }
                break;
            case layout_part::kind::own:
                line->addWidget(p.widget);
                break;
            case layout_part::kind::stretch:
                line->addStretch(1);
                break;
            case layout_part::kind::group:
                line->addWidget(frame(p), 1);
                break;
            case layout_part::kind::row:
                line->addLayout(row(p.parts), 1);
                break;
            case layout_part::kind::column:
                line->addLayout(column(p.parts), 1);
                break;
            }
        }
        return line;
    }

    QGroupBox* frame(const layout_part& p)
    {
        auto* frame = new QGroupBox(p.name);
        // The same placer fills the group, so boxes nested inside it are also recorded as placed.
        frame->setLayout(column(p.parts));
        return frame;
    }

    bool placed(const QString& name) const { return placed_.contains(name); }

private:
    QWidget* take(const QString& name)
    {
        QWidget* holder = fields_.holder(name);
        // Only names that gave a widget are recorded, so a misspelt name in the tree leaves the
        // real field to be added at the end.
        if (holder)
            placed_.insert(name);
        return holder;
    }

    declared_fields& fields_;
    QSet<QString> placed_;
};

} // namespace

// For example, `group("t", {row({box("a"), box("b")}), stretch()})` becomes a titled frame with a
// and b side by side and free space under them.
layout_part row(std::initializer_list<layout_part> parts) { return part(layout_part::kind::row, {}, parts); }
layout_part column(std::initializer_list<layout_part> parts) { return part(layout_part::kind::column, {}, parts); }
layout_part group(QString title, std::initializer_list<layout_part> parts)
{
    return part(layout_part::kind::group, std::move(title), parts);
}
layout_part box(QString name) { return part(layout_part::kind::box, std::move(name), {}); }
layout_part stretch() { return part(layout_part::kind::stretch, {}, {}); }

layout_part own(QWidget* widget)
{
    layout_part p = part(layout_part::kind::own, {}, {});
    p.widget = widget;
    return p;
}

void lay_out(declared_fields& fields, int tab, const layout_part& root)
{
    QWidget* page = fields.page(tab);
    if (!page)
        return;
    // The boxes stay children of the page while their first layout goes.
    delete page->layout();
    // One placer serves both passes: the described tree must be laid out first, because the loop
    // below relies on the names it recorded. With fields a, b and c on the tab and a tree naming
    // only b, `rest` becomes a and c, in declaration order.
    placer place(fields);
    auto* top = new QVBoxLayout;
    top->addLayout(place.column({root}));
    std::vector<layout_part> rest;
    for (const field_decl& d : fields.decls())
        if (d.tab == tab && !place.placed(d.box))
            rest.push_back(box(d.box));
    if (!rest.empty())
        top->addLayout(place.column(rest));
    // A widget takes a new layout only when it has none, hence the delete above. This call also
    // makes the page the parent of the own widgets and group frames placed in the layout.
    page->setLayout(top);
}

} // namespace kavon::kit
