// The shorthand builders of declared fields that need more than the
// header's inline ones.
#include "kit/fields/declared_fields.h"

#include "services/data/pick_lists.h"

namespace kavon::kit {

// The moved arguments go through `field`, so everything not set here keeps its default. `columns`
// is stored even when empty; the default pair of columns is applied where the list is read.
field_decl account_field(QString box, QString caption, QString column, int longest, lookup_list list, QStringList columns)
{
    field_decl d = field(std::move(box), std::move(caption), std::move(column), longest, field_kind::account);
    d.shared = list;
    d.shared_columns = std::move(columns);
    return d;
}

field_decl chart_account_field(QString box, QString caption, QString column, chart_level level)
{
    if (level == chart_level::detail)
        return account_field(std::move(box), std::move(caption), std::move(column), 20, lookup_list::hasab_taf)
            .with_headings({QStringLiteral("تفصيلي"), QStringLiteral("نام حساب")});
    // The order of these columns is the order of the cells in each row, which both `more` and the
    // headings below depend on.
    field_decl f = account_field(std::move(box), std::move(caption), std::move(column), 20, lookup_list::hasab_moein,
                                 {QStringLiteral("number"), QStringLiteral("name"), QStringLiteral("taf_ok")});
    // Index 2 is `taf_ok`, the third column asked for. A row of only two cells gives an empty text
    // there, so it shows "خير".
    f.more = [](const QStringList& row) {
        return row.value(2) == QLatin1String("1") ? QStringLiteral("بله") : QStringLiteral("خير");
    };
    return f.with_headings({QStringLiteral("معين"), QStringLiteral("نام حساب"), QStringLiteral("تفصيلي پذير")});
}

field_decl choice_field(QString box, QString caption, QString column, std::vector<std::pair<QVariant, QString>> items)
{
    field_decl d = field(std::move(box), std::move(caption), std::move(column), 0, field_kind::choice);
    d.items = std::move(items);
    return d;
}

field_decl text_choice_field(QString box, QString caption, QString column, const QStringList& texts)
{
    // With texts A and B the list has three items, so a text at index i of `texts` stands at i + 1
    // in the drop-down.
    std::vector<std::pair<QVariant, QString>> items{{QVariant(QStringLiteral("")), QString()}};
    for (const QString& t : texts)
        items.emplace_back(t, t);
    return choice_field(std::move(box), std::move(caption), std::move(column), std::move(items));
}

field_decl list_field(QString box, QString caption, QString column, int longest, list_rows rows)
{
    // `rows` is kept and called later, each time the list is read, so whatever it captures must
    // live as long as the field.
    field_decl d = field(std::move(box), std::move(caption), std::move(column), longest, field_kind::list);
    d.rows = std::move(rows);
    return d;
}

field_decl lines_field(QString box, QString caption, QString travel, std::vector<line_grid::column> columns)
{
    // The length 0 sets no limit on the whole field; each grid column carries its own. `refused`
    // pairs cell c of a line with `grid[c]`, so the order matters.
    field_decl d = field(std::move(box), std::move(caption), std::move(travel), 0, field_kind::lines);
    d.grid = std::move(columns);
    return d;
}

} // namespace kavon::kit
