#include "kit/view/shown_document.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace kavon::kit {

shown_column column_of_row(const shown_column_row& row)
{
    shown_column c = shown_text(QString::fromLatin1(row.field), QString::fromUtf8(row.caption), true);
    c.format = QString::fromLatin1(row.format);
    c.blank_at_zero = row.blank_at_zero;
    c.out_of_sight = row.shown_by[0] == '-';
    c.shown_by = c.out_of_sight ? QString() : QString::fromLatin1(row.shown_by);
    c.caption_by = QString::fromLatin1(row.caption_by);
    c.how = row.how;
    c.from = QString::fromLatin1(row.from);
    return c;
}

std::vector<shown_column> columns_of_rows(const std::vector<shown_column_row>& rows)
{
    return made_of(rows, column_of_row);
}

int column_index(const std::vector<shown_column>& columns, const QString& field)
{
    for (int c = 0; c < int(columns.size()); ++c)
        if (columns[size_t(c)].field == field)
            return c;
    return -1;
}

shown_part document_part(shown_document document)
{
    std::vector<shown_part> marks = std::move(document.marks);
    marks.push_back(stretch_part());
    std::vector<shown_part> totals;
    for (const auto& [name, caption] : document.totals) {
        if (*caption)
            totals.push_back(label_part({}, QString::fromUtf8(caption)));
        totals.push_back(label_part(QString::fromLatin1(name), QStringLiteral("0")));
    }
    totals.push_back(stretch_part());
    return column_part({cells_part(std::move(document.header), document.per_row), row_part(std::move(marks)),
                        grid_part(std::move(document.lines)).shares(1), row_part(std::move(totals))});
}

shown_part boxes_page(const QString& title, std::vector<shown_part> boxes, std::vector<shown_part> below, int per_row)
{
    const int row = (int(boxes.size()) + per_row - 1) / per_row + 1;
    int c = 0;
    for (shown_part& p : below)
        boxes.push_back(std::move(p.at(row, c++)));
    shown_part page = cells_part(std::move(boxes), per_row).with_margins().titled(title);
    page.growing_row = row + 1;
    return page;
}

void bind_unbound(std::vector<shown_part>& parts, const std::function<void(field_decl& field)>& bind)
{
    for (shown_part& p : parts) {
        bind_unbound(p.parts, bind);
        for (field_decl& f : p.fields)
            if (f.column.isEmpty())
                bind(f);
    }
}

void show_captions(shown_view& view, const std::map<QString, QString>& captions)
{
    for (const auto& [name, text] : captions) {
        if (QLabel* l = view.label(name))
            l->setText(text);
        else if (QCheckBox* c = view.check(name))
            c->setText(text);
    }
}

void show_widths(QTableWidget* grid, const std::vector<shown_column>& columns, const std::map<QString, int>& widths)
{
    for (const auto& [field, width] : widths)
        grid->setColumnWidth(column_index(columns, field), width);
}

void fill_grid_row(QTableWidget* grid, int row, const std::vector<shown_column>& columns, const field_row& line,
                   const std::function<bool(const QString& field)>& typed)
{
    for (int c = 0; c < int(columns.size()); ++c) {
        const shown_column& col = columns[size_t(c)];
        auto* item = new QTableWidgetItem(shown_cell(col, line));
        if (!typed(col.field))
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        grid->setItem(row, c, item);
    }
}

void fill_grid_rows(QTableWidget* grid, const std::vector<shown_column>& columns, const std::vector<field_row>& lines,
                    const std::function<bool(const QString& field)>& typed)
{
    const int current = grid->currentRow();
    grid->setRowCount(int(lines.size()));
    for (int r = 0; r < int(lines.size()); ++r)
        fill_grid_row(grid, r, columns, lines[size_t(r)], typed);
    if (current >= 0 && current < grid->rowCount())
        grid->setCurrentCell(current, grid->currentColumn());
}

void show_texts(shown_view& view, const std::map<QString, QString>& texts, const std::map<QString, bool>& ticks,
                bool found)
{
    for (const auto& [name, text] : texts)
        if (QLineEdit* b = view.box(name))
            b->setText(text);
    for (const auto& [name, on] : ticks)
        if (QCheckBox* c = view.check(name))
            c->setChecked(found && on);
}

void show_total(shown_view& view, const QString& name, const QString& text, std::optional<bool> red)
{
    QLabel* l = view.label(name);
    if (!l)
        return;
    l->setText(text);
    if (red)
        l->setStyleSheet(*red ? QStringLiteral("color: rgb(255, 0, 0)") : QStringLiteral("color: rgb(0, 0, 255)"));
}

} // namespace kavon::kit
