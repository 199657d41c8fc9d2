#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "database/db_error.h"
#include "items/item_form.h"
#include "items/item_store.h"
#include "kit/fields/declared_fields.h"
#include "kit/grid/line_grid.h"
#include "kit/session.h"
#include "services/data/pick_lists.h"
#include "services/login_state.h"

// The item screen's side grids of places and substitutes on the entry page.
// Each shows the lines of one of the item's side tables as the field row
// carries them (a list of column maps under the lines' name) and gives them
// back the same way; the places grid shows a warehouse's name and keeps its
// code hidden. The attributes grid is a declared field of lines.
namespace kavon::items {

using kit::field_row;

namespace {

kit::line_grid* side_grid(QWidget* parent, const char* name, std::vector<kit::line_grid::column> columns)
{
    auto* g = new kit::line_grid(QLatin1String(name), std::move(columns), parent);
    g->verticalHeader()->setDefaultSectionSize(22);
    g->setMinimumHeight(110);
    return g;
}

// Each grid column's line column, in the grid's order. The places grid
// shows the warehouse's name and keeps its code in the hidden last column.
const QStringList& place_columns()
{
    static const QStringList c{QStringLiteral("stock_name"), QStringLiteral("vorood"), QStringLiteral("room"),
                               QStringLiteral("ghafas"),     QStringLiteral("radif"),  QStringLiteral("stock")};
    return c;
}
const QStringList& substitute_columns()
{
    static const QStringList c{QStringLiteral("part_similar"), QStringLiteral("name")};
    return c;
}
std::vector<QStringList> grid_lines(const QVariant& lines, const QStringList& columns,
                                    const std::function<QString(const QString&, const QString&)>& shown)
{
    std::vector<QStringList> out;
    for (const QVariant& line : lines.toList()) {
        const QVariantMap values = line.toMap();
        QStringList cells;
        for (const QString& c : columns)
            cells << shown(c, values.value(c).toString());
        out.push_back(cells);
    }
    return out;
}

QVariantList field_lines(const std::vector<QStringList>& lines, const QStringList& columns)
{
    QVariantList out;
    for (const QStringList& cells : lines) {
        QVariantMap values;
        for (int i = 0; i < columns.size(); ++i)
            values.insert(columns.at(i), cells.value(i));
        out << values;
    }
    return out;
}

} // namespace

void item_form::build_sides()
{
    // Places and substitutes side by side; attributes on their inner tab.
    // The warehouse is picked by its name from the company's warehouses,
    // which fills the hidden code; a substitute by its code or its name
    // from the company's items. Both lists are read as they open.
    using column = kit::line_grid::column;
    const auto warehouses = [this] { return shared_rows(lookup_list::stock, QStringLiteral("serial")); };
    const auto items = [this](const QString& typed) {
        try {
            return kit::shared_page_columns(conn(), state_, lookup_list::part, typed,
                                            {QStringLiteral("number"), QStringLiteral("name")});
        } catch (const db_error& e) {
            report_db_error(e);
        }
        return std::vector<QStringList>{};
    };
    const QStringList warehouse_captions{QStringLiteral("كد انبار"), QStringLiteral("نام انبار")};
    const QStringList item_captions{QStringLiteral("كد كالا"), QStringLiteral("نام كالا")};
    places_ = side_grid(entry_fields(), "SSDBGrid1",
                        {column{QStringLiteral("stock"), QStringLiteral("انبار"), 50, {}, false,
                                kit::line_grid::pick_list{warehouse_captions, 1, warehouses, {{0, 5}}}},
                         column{QStringLiteral("vorood"), QStringLiteral("ورودي"), 10},
                         column{QStringLiteral("room"), QStringLiteral("اتاق"), 10},
                         column{QStringLiteral("ghafas"), QStringLiteral("قفسه"), 10},
                         column{QStringLiteral("radif"), QStringLiteral("رديف"), 10},
                         column{QStringLiteral("stock_code"), QStringLiteral("stock_code"), 0, {}, true}});
    places_->setColumnHidden(5, true);
    substitutes_ = side_grid(entry_fields(), "SSDBGrid2",
                             {column{QStringLiteral("NUMBER"), item_captions[0], 20, {}, false,
                                     kit::line_grid::pick_list{item_captions, 0, {}, {{1, 1}}, items}},
                              column{QStringLiteral("NAME"), item_captions[1], 40, {}, false,
                                     kit::line_grid::pick_list{item_captions, 1, {}, {{0, 0}}, items}}});
    // The attributes grid is declared on its inner tab.
    attributes_ = fields()->box_as<kit::line_grid>(QStringLiteral("SSDBGrid_shakhes"));
    auto* sides = new QHBoxLayout;
    auto* place_box = new QGroupBox(QStringLiteral("محلهاي استقرار كالا"), entry_fields());
    (new QVBoxLayout(place_box))->addWidget(places_);
    auto* similar_box = new QGroupBox(QStringLiteral("كالاهاي مشابه"), entry_fields());
    (new QVBoxLayout(similar_box))->addWidget(substitutes_);
    sides->addWidget(place_box, 3);
    sides->addWidget(similar_box, 2);
    static_cast<QVBoxLayout*>(entry_fields()->layout())->addLayout(sides);
}

void item_form::show_lines(const field_row& row)
{
    // A place's "0" (none typed) shows blank; names trimmed.
    const auto place = [](const QString& column, const QString& t) {
        if (column == QLatin1String("stock_name"))
            return t.trimmed();
        if (column == QLatin1String("stock"))
            return t;
        return t.trimmed() == QLatin1String("0") ? QString() : t;
    };
    const auto trimmed_name = [](const QString& column, const QString& t) {
        return column == QLatin1String("name") ? t.trimmed() : t;
    };
    places_->set_lines(grid_lines(row.value(place_lines), place_columns(), place));
    substitutes_->set_lines(grid_lines(row.value(substitute_lines), substitute_columns(), trimmed_name));
}

void item_form::put_lines(field_row& row) const
{
    row.insert(place_lines, field_lines(places_->lines(), place_columns()));
    row.insert(substitute_lines, field_lines(substitutes_->lines(), substitute_columns()));
}

std::vector<QStringList> item_form::shared_rows(lookup_list list, const QString& code_column)
{
    try {
        return kit::shared_columns(conn(), state_, list, {code_column, QStringLiteral("name")});
    } catch (const db_error& e) {
        report_db_error(e);
    }
    return {};
}


} // namespace kavon::items
