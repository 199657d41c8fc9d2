/*
 * Shows rows held in memory so that the user can pick one key. Typing in a filter box narrows the
 * rows through the grid's proxy, and filtering, moving or clicking refreshes the key box from the
 * current row. The button copies the key box's text into a dialog property and accepts, so the
 * caller reads the property after the dialog closes. Rows of the grid's model are shown positions,
 * while the filter works on rows of the memory model.
 */
#include "kit/list/picking_list.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "kit/child_screen.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/grid_proxy.h"
#include "kit/report/report_screen.h"

namespace kavon::kit {

picking_list::picking_list(const picking_list_decl& decl, std::vector<text_column> texts, QWidget* parent)
    : QDialog(parent), key_column_(decl.key_column)
{
    setObjectName(decl.form);
    setWindowTitle(decl.caption);
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    auto* column = new QVBoxLayout(this);

    auto* boxes = new QHBoxLayout;
    std::vector<report_column> columns;
    for (int c = 0; c < int(decl.columns.size()); ++c) {
        const picking_column& p = decl.columns[size_t(c)];
        // A box's place in filters_ is its column number; filter() and the handler below both
        // depend on that.
        auto* box = filters_.emplace_back(new QLineEdit(this));
        box->setObjectName(p.name);
        box->setToolTip(p.tip);
        boxes->addWidget(box);
        connect(box, &QLineEdit::textChanged, this, [this, c](const QString& typed) { filter_by(c, typed); });
        columns.push_back({p.name, p.caption});
    }
    column->addLayout(boxes);

    model_ = new report_memory_rows(columns, this);
    model_->set_columns(std::move(texts));
    grid_ = new data_grid(QStringLiteral("SSDBGrid1"), this);
    grid_->set_source(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setStretchLastSection(true);
    // Widths come after set_source, which gives the grid the columns to size.
    for (int c = 0; c < int(decl.columns.size()); ++c)
        if (decl.columns[size_t(c)].width > 0)
            grid_->setColumnWidth(c, decl.columns[size_t(c)].width);
    // A heading orders the shown rows by its column; the filter stays.
    grid_->horizontalHeader()->setSectionsClickable(true);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { grid_->proxy()->sort_by(c, Qt::AscendingOrder); });
    column->addWidget(grid_, 1);
    connect(grid_, &data_grid::position_changed, this, [this] { follow_current(); });
    connect(grid_, &QTableView::clicked, this, [this] { follow_current(); });

    auto* bottom = new QHBoxLayout;
    key_ = new QLineEdit(this);
    key_->setObjectName(decl.key_box);
    key_->setReadOnly(true);
    hand_back_ = named_button(this, decl.button, decl.button_caption);
    if (!decl.button_style.isEmpty())
        hand_back_->setStyleSheet(decl.button_style);
    // Buttons in a QDialog are auto-default, so without this Enter in a filter box could press the
    // button and close the dialog.
    hand_back_->setAutoDefault(false);
    // The property name is kept as bytes inside the handler, since setProperty takes a char
    // pointer and `decl` may be gone by the click. The property is set before accept, so whoever
    // reacts to acceptance finds the key.
    connect(hand_back_, &QPushButton::clicked, this, [this, property = decl.property.toLatin1()] {
        setProperty(property.constData(), key_->text().trimmed());
        accept();
    });
    bottom->addWidget(key_);
    bottom->addWidget(hand_back_);
    bottom->addStretch(1);
    column->addLayout(bottom);
    resize(decl.size);
    // Making a row current can call follow_current through position_changed, so key_ must exist by
    // now. The direct call after it also covers an empty list.
    if (model_->rowCount() > 0)
        grid_->setCurrentIndex(grid_->model()->index(0, key_column_));
    follow_current();
}

void picking_list::filter_by(int column, const QString& typed)
{
    const QString piece = typed.trimmed();
    // Only the box changed last filters; emptied, every row shows again.
    if (piece.isEmpty()) {
        grid_->proxy()->clear_row_filter();
    } else {
        // The proxy keeps this filter after the call, so the piece is copied in. For example, "ab"
        // keeps a row whose text is "xABy".
        grid_->proxy()->set_row_filter([texts = model_, column, piece](const QAbstractItemModel&, int row) {
            return texts->text(row, column).contains(piece, Qt::CaseInsensitive);
        });
    }
    // The filter may have hidden the row the key came from, so the key is read again.
    follow_current();
}

void picking_list::follow_current()
{
    // With no current row the key box empties, and the button then hands back an empty text.
    const int row = grid_->current_row();
    key_->setText(row >= 0 ? grid_->model()->index(row, key_column_).data().toString() : QString());
}

QStringList picking_list::shown_keys() const
{
    QStringList out;
    for (int r = 0; r < grid_->model()->rowCount(); ++r)
        out << grid_->model()->index(r, key_column_).data().toString();
    return out;
}

} // namespace kavon::kit
