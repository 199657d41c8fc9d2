/*
 * Lists a keyless register through one query bound to the login's company, turns each page read
 * into the grid's field values, and prints what the list holds. listing() starts from key_query()
 * and adds the subclass's narrowing, the search conditions and the order. page_rows() then answers
 * each page, from the table's columns where it can and from the subclass's computed() otherwise.
 * The free functions work on an open book screen: show_listed_print() takes its rows from
 * printed_rows(), and panel_text() reads one box of the panel.
 */
#include "kit/book/listed_source.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSet>

#include "database/connection.h"
#include "database/store/query_model.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/grid_proxy.h"
#include "services/data/persian_date_edit.h"
#include "services/reports/print_form.h"
#include "services/reports/report_rows.h"
#include "services/reports/report_windows.h"
#include "services/ui/show_form.h"

namespace kavon::kit {

listed_source::listed_source(const store::login& who, QString table, QStringList columns,
                             std::vector<std::pair<QString, bool>> order)
    : who_(who), table_(std::move(table)), columns_(std::move(columns)), order_(std::move(order))
{
}

store::declared_query listed_source::key_query() const
{
    store::declared_query q(who_.db(), table_);
    q.select(columns_).equal(QStringLiteral("company"), who_.company);
    return q;
}

std::optional<store::declared_query> listed_source::listing(const std::vector<search_condition>& conditions) const
{
    store::declared_query q = key_query();
    narrow(q);
    apply_conditions(q, conditions);
    // Added in declared sequence, so the first column sorts the whole list and each later one
    // orders the rows left equal by those before it.
    for (const auto& [c, descending] : order_)
        q.order_by(c, descending);
    return q;
}

std::vector<QVariantList> listed_source::page_rows(const routines::record_set& page, const QStringList& fields) const
{
    // Must come before the loop below: computed() may rely on what the subclass looked up here for
    // the whole page.
    read_page(page);
    std::vector<int> places;
    // Places are found once per page, not once per row. With columns {a, b, c}, the fields {c, x}
    // give {2, -1}, so c is copied from the row and x goes to computed().
    for (const QString& f : fields)
        places.push_back(column(f));
    std::vector<QVariantList> out;
    out.reserve(size_t(page.size()));
    for (const QVariantList& r : page.rows()) {
        QVariantList values;
        for (size_t i = 0; i < places.size(); ++i)
            values << (places[i] >= 0 ? r.value(places[i]) : computed(fields[int(i)], r));
        out.push_back(values);
    }
    return out;
}

QVariantList listed_source::distinct_values(const routines::record_set& page, const QString& name) const
{
    // An unknown name gives -1, for which value() returns an invalid variant; its text is blank,
    // so the result is an empty list.
    const int at = column(name);
    QVariantList out;
    QSet<QString> seen;
    for (const QVariantList& r : page.rows())
        if (const QString v = r.value(at).toString().trimmed(); !v.isEmpty() && !seen.contains(v)) {
            // Values compare after trimming and keep the order of first sight: "12 ", "7", "12"
            // give "12", "7".
            seen.insert(v);
            out << v;
        }
    return out;
}

std::shared_ptr<const report_rows> printed_rows(const book_screen& screen)
{
    data_grid* grid = screen.grid();
    const store::query_model* list = screen.rows();
    const grid_proxy* proxy = grid ? grid->proxy() : nullptr;
    // A sort or row filter made in the grid lives in its proxy and not in the list's query, so
    // reading the query again would print other rows or another order; such a grid is copied as it
    // stands below.
    if (list && proxy && list->streams() && !proxy->has_row_filter() && proxy->sorted_column() < 0)
        return std::make_shared<const report_rows>(
            report_rows::gathered(list->columns(), [list](const std::function<void(const QVariantList&)>& add) {
                list->stream_rows([&add](const std::vector<QVariantList>& page) {
                    for (const QVariantList& row : page)
                        add(row);
                    return true;
                });
            }));
    return std::make_shared<const report_rows>(report_rows::snapshot(*grid->model(), Qt::EditRole));
}

QWidget* show_listed_print(const book_screen& screen, const print_form_def& def, const report_context& context,
                           const std::vector<std::pair<QString, QString>>& texts)
{
    data_grid* grid = screen.grid();
    if (!grid || !grid->model() || grid->row_count() == 0)
        return nullptr;
    auto form = std::make_unique<print_form>(def, context);
    for (const auto& [control, text] : texts)
        form->set_text(control, text);
    // The rows are bound while the form is still owned here; the preview takes the form over on
    // the next line.
    form->bind_rows(printed_rows(screen));
    auto* preview = new report_preview(std::move(form));
    show_form(preview);
    return preview;
}

QString panel_text(const search_panel& panel, const QString& box)
{
    // A null box fails each cast below and gives an empty text, as does a box of another kind.
    QWidget* w = panel.box(box);
    if (const auto* date = qobject_cast<const persian_date_edit*>(w))
        return date->date_text();
    if (const auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->currentText().trimmed();
    if (const auto* line = qobject_cast<const QLineEdit*>(w))
        return line->text().trimmed();
    return {};
}

} // namespace kavon::kit
