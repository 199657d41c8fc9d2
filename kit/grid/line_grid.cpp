#include "kit/grid/line_grid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace kavon::kit {

namespace {

// The editor of a column: a drop-down of the column's entries read when the
// cell is edited, or a line with the column's longest entry.
class line_delegate : public QStyledItemDelegate {
public:
    line_delegate(const std::vector<line_grid::column>& columns, QObject* parent)
        : QStyledItemDelegate(parent), columns_(columns) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const line_grid::column& c = columns_[size_t(index.column())];
        if (c.choices) {
            auto* box = new QComboBox(parent);
            box->setEditable(true);
            box->setInsertPolicy(QComboBox::NoInsert);
            box->addItem(QString());
            box->addItems(c.choices());
            return box;
        }
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor); line && c.longest > 0)
            line->setMaxLength(c.longest);
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            box->setEditText(index.data().toString());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        QString text;
        if (auto* box = qobject_cast<QComboBox*>(editor))
            text = box->currentText();
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            text = line->text();
        else
            return QStyledItemDelegate::setModelData(editor, model, index);
        auto* grid = static_cast<line_grid*>(parent());
        if (grid->accept_cell && !grid->accept_cell(index.row(), index.column(), text))
            return;
        model->setData(index, text);
    }

private:
    const std::vector<line_grid::column>& columns_;
};

} // namespace

line_grid::line_grid(const QString& name, std::vector<column> columns, QWidget* parent)
    : QTableWidget(0, int(columns.size()), parent), columns_(std::move(columns))
{
    setObjectName(name);
    setLayoutDirection(Qt::RightToLeft);
    QStringList captions;
    for (const column& c : columns_)
        captions << c.caption;
    setHorizontalHeaderLabels(captions);
    for (int i = 0; i < int(columns_.size()); ++i)
        horizontalHeaderItem(i)->setData(Qt::UserRole, columns_[size_t(i)].field);
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    setItemDelegate(new line_delegate(columns_, this));
    connect(this, &QTableWidget::cellChanged, this, [this](int row, int col) {
        if (filling_)
            return;
        changed_ = true;
        if (cell_edited)
            cell_edited(row, col);
        keep_empty_last();
    });
    keep_empty_last();
}

int line_grid::column_of(const QString& field) const
{
    for (int i = 0; i < int(columns_.size()); ++i)
        if (columns_[size_t(i)].field == field)
            return i;
    return -1;
}

QString line_grid::cell(int row, int col) const
{
    const QTableWidgetItem* i = item(row, col);
    return i ? i->text() : QString();
}

void line_grid::set_cell(int row, int col, const QString& text)
{
    while (row >= rowCount())
        insertRow(rowCount());
    const bool was = filling_;
    filling_ = true;
    auto* i = item(row, col);
    if (!i) {
        i = new QTableWidgetItem;
        if (columns_[size_t(col)].read_only)
            i->setFlags(i->flags() & ~Qt::ItemIsEditable);
        setItem(row, col, i);
    }
    i->setText(text);
    filling_ = was;
    if (!filling_)
        keep_empty_last();
}

std::vector<QStringList> line_grid::lines() const
{
    std::vector<QStringList> out;
    const int rows = rowCount() - 1;   // the trailing empty row
    for (int r = 0; r < rows; ++r) {
        QStringList cells;
        for (int c = 0; c < columnCount(); ++c)
            cells << cell(r, c);
        out.push_back(cells);
    }
    return out;
}

void line_grid::set_lines(const std::vector<QStringList>& lines)
{
    filling_ = true;
    setRowCount(0);
    for (int r = 0; r < int(lines.size()); ++r)
        for (int c = 0; c < columnCount(); ++c)
            set_cell(r, c, lines[size_t(r)].value(c));
    filling_ = false;
    changed_ = false;
    keep_empty_last();
}

void line_grid::keep_empty_last()
{
    const auto row_empty = [this](int r) {
        for (int c = 0; c < columnCount(); ++c)
            if (!cell(r, c).isEmpty())
                return false;
        return true;
    };
    if (rowCount() == 0 || !row_empty(rowCount() - 1)) {
        const bool was = filling_;
        filling_ = true;
        insertRow(rowCount());
        for (int c = 0; c < columnCount(); ++c) {
            auto* i = new QTableWidgetItem;
            if (columns_[size_t(c)].read_only)
                i->setFlags(i->flags() & ~Qt::ItemIsEditable);
            setItem(rowCount() - 1, c, i);
        }
        filling_ = was;
    }
}

void line_grid::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete && state() != QAbstractItemView::EditingState) {
        QList<int> rows;
        for (const QModelIndex& i : selectionModel()->selectedRows())
            rows << i.row();
        if (rows.isEmpty() && currentRow() >= 0 && selectionModel()->isRowSelected(currentRow(), {}))
            rows << currentRow();
        std::sort(rows.begin(), rows.end(), std::greater<int>());
        for (int r : rows)
            if (r < rowCount() - 1) {
                removeRow(r);
                changed_ = true;
            }
        if (!rows.isEmpty())
            return;
    }
    QTableWidget::keyPressEvent(event);
}

} // namespace kavon::kit
