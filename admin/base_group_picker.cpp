/*
 * Shows the groups picked for a copy as a two-column grid, caption in column 0 and key in the
 * hidden column 1, and hands the keys out in row order. A choice from the list that opens in a
 * caption cell goes through the delegate into choose(), which fills both cells of the row. The
 * hidden key is what counts: the caption is for display, and keys() skips a row without a key.
 * Each change to the rows ends in ensure_empty_row(), which keeps a blank last row for the next
 * choice.
 */
#include "admin/base_group_picker.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "services/ui/messages.h"

namespace kavon::admin {

namespace {

const QString delete_question = QStringLiteral(" انتخاب شده ها حذف ميگردند ..... آيا شما مطمئن هستيد ");

// The list of groups that opens in a caption cell.
class group_list_delegate : public QStyledItemDelegate {
public:
    group_list_delegate(copy_kind kind, base_group_picker* picker)
        : QStyledItemDelegate(picker), kind_(kind), picker_(picker)
    {
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        for (const base_group* g : offered_groups(kind_))
            box->addItem(g->caption(kind_).trimmed(), g->key);
        return box;
    }
    // The row is matched by its hidden key, not by its caption. A blank row has no key, so its
    // list opens on the first group.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        const int at = box->findData(index.sibling(index.row(), 1).data());
        box->setCurrentIndex(at < 0 ? 0 : at);
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        // Written through the picker rather than the model, so that the caption, the key and the
        // next blank row change together.
        picker_->choose(index.row(), static_cast<QComboBox*>(editor)->currentData().toString());
    }

private:
    copy_kind kind_;
    base_group_picker* picker_;
};

} // namespace

base_group_picker::base_group_picker(copy_kind kind, QWidget* parent) : QWidget(parent), kind_(kind)
{
    grid_ = new QTableWidget(0, 2, this);
    grid_->setObjectName(QStringLiteral("SSDBGrid1"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("اطلاعات پايه"), QStringLiteral("كليد")});
    grid_->setColumnHidden(1, true);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The grid does not own its delegate; the picker, as the delegate's parent, deletes it.
    grid_->setItemDelegateForColumn(0, new group_list_delegate(kind, this));
    grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);

    auto* all = new QPushButton(QStringLiteral("كليه اطلاعات پايه"), this);
    all->setObjectName(QStringLiteral("msupervisor"));
    auto* remove = new QPushButton(QStringLiteral("حذف رديف"), this);
    remove->setObjectName(QStringLiteral("del_row"));
    connect(all, &QPushButton::clicked, this, &base_group_picker::select_all);
    connect(remove, &QPushButton::clicked, this, [this] { delete_selected(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(all);
    buttons->addWidget(remove);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    layout->addLayout(buttons);
    ensure_empty_row();
}

void base_group_picker::ensure_empty_row()
{
    // With no rows this is -1 and a first row is added; a last row still without a key is reused.
    const int last = grid_->rowCount() - 1;
    if (last >= 0 && (!grid_->item(last, 1) || grid_->item(last, 1)->text().isEmpty()))
        return;
    grid_->insertRow(grid_->rowCount());
}

void base_group_picker::choose(int row, const QString& key)
{
    const base_group* g = find_base_group(key);
    if (!g || row < 0 || row >= grid_->rowCount())
        return;
    grid_->setItem(row, 0, new QTableWidgetItem(g->caption(kind_).trimmed()));
    grid_->setItem(row, 1, new QTableWidgetItem(g->key));
    ensure_empty_row();
}

void base_group_picker::select_all()
{
    grid_->setRowCount(0);
    for (const base_group* g : offered_groups(kind_)) {
        const int row = grid_->rowCount();
        grid_->insertRow(row);
        grid_->setItem(row, 0, new QTableWidgetItem(g->caption(kind_)));
        grid_->setItem(row, 1, new QTableWidgetItem(g->key));
    }
    ensure_empty_row();
}

bool base_group_picker::delete_selected()
{
    QList<int> rows;
    for (const QModelIndex& i : grid_->selectionModel()->selectedRows())
        rows << i.row();
    if (rows.isEmpty() || !msg_yesno(delete_question, this))
        return false;
    // From the bottom up, since each removal moves the lower rows: with 1 and 3 selected, removing
    // 1 first would make 3 point at the old row 4.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (int r : rows)
        grid_->removeRow(r);
    ensure_empty_row();
    return true;
}

QStringList base_group_picker::keys() const
{
    QStringList out;
    for (int r = 0; r < grid_->rowCount(); ++r)
        if (const QTableWidgetItem* key = grid_->item(r, 1); key && !key->text().trimmed().isEmpty())
            out << key->text().trimmed();
    return out;
}

int base_group_picker::row_count() const
{
    // Counts the keys, not the grid's rows: three groups and the blank row give 3.
    return int(keys().size());
}

} // namespace kavon::admin
