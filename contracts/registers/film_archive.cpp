// The film archive: for a film of a film contract, the checklist of the
// twelve items the archive holds of it.
#include "contracts/registers/film_register_parts.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace kavon::contracts::film_parts {

namespace {

const char* const archive_items[] = {
    "اصل فيلم",           "كپي فيلم با زير نويس", "كپي وي اچ اس فارسي", "كپي وي اچ اس انگليسي",
    "باند صدا",           "باند موسيقي",          "باند افكت",          "ديالوگ ليست فارسي",
    "ديالوگ ليست انگليسي", "عكسهاي صحنه و پشت صحنه", "نگاتيو عكسها",     "راشهاي فيلم",
};
constexpr int item_count = 12;
constexpr int slot_count = 15;

QString slot(const char* column, int i) { return QLatin1String(column) + QString::number(i); }

// The grid's columns from the right: the item, its delivered mark, its note.
enum archive_column { caption_column, delivered_column, note_column };
constexpr int note_longest = 100;

// A note is typed up to its column's width.
class note_delegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setMaxLength(note_longest);
        return editor;
    }
};

} // namespace

QTableWidget* archive_items_grid(QWidget* parent)
{
    auto* grid = new QTableWidget(item_count, 3, parent);
    grid->setObjectName(QStringLiteral("SSDBGrid1"));
    grid->setHorizontalHeaderLabels({QStringLiteral("موضوعات"), QStringLiteral("موارد تحويلي"), QStringLiteral("توضيحات")});
    grid->verticalHeader()->hide();
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setItemDelegateForColumn(note_column, new note_delegate(grid));
    for (int r = 0; r < item_count; ++r) {
        auto* caption = new QTableWidgetItem(QString::fromUtf8(archive_items[r]));
        caption->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid->setItem(r, caption_column, caption);
        auto* delivered = new QTableWidgetItem;
        delivered->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        delivered->setCheckState(Qt::Unchecked);
        grid->setItem(r, delivered_column, delivered);
        grid->setItem(r, note_column, new QTableWidgetItem);
    }
    // The item and delivered columns as wide as their texts; the user may
    // widen them, and the grid's layout file keeps that.
    grid->resizeColumnsToContents();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->resizeRowsToContents();
    // Twelve rows in view without scrolling.
    int height = grid->horizontalHeader()->sizeHint().height() + 2 * grid->frameWidth();
    for (int r = 0; r < item_count; ++r)
        height += grid->rowHeight(r);
    grid->setMinimumHeight(height);
    return grid;
}

void show_archive_items(QTableWidget& grid, const kit::field_row& row)
{
    for (int r = 0; r < item_count && r < grid.rowCount(); ++r) {
        const int i = r + 1;
        grid.item(r, delivered_column)->setCheckState(row.value(slot("tahvil", i)).toInt() != 0 ? Qt::Checked
                                                                                                : Qt::Unchecked);
        grid.item(r, note_column)->setText(row.value(slot("attach", i)).toString());
    }
    // The first row's note is current, ready for typing; making it current
    // scrolls a note column wider than the room left into view, so the view
    // goes back to its reading edge, where the items' captions stand.
    grid.setCurrentCell(0, note_column);
    grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->minimum());
}

void read_archive_items(const QTableWidget& grid, kit::field_row& row)
{
    for (int r = 0; r < item_count && r < grid.rowCount(); ++r) {
        const int i = r + 1;
        row.insert(slot("tahvil", i), grid.item(r, delivered_column)->checkState() == Qt::Checked ? 1 : 0);
        row.insert(slot("attach", i), grid.item(r, note_column)->text());
    }
}

store::register_decl archive_register()
{
    QStringList columns{QStringLiteral("serial"), QStringLiteral("gharar"), QStringLiteral("film"),
                        QStringLiteral("galab"),  QStringLiteral("zaman"),  QStringLiteral("cargardan")};
    for (int i = 1; i <= slot_count; ++i)
        columns << slot("tahvil", i) << slot("attach", i);
    store::register_decl d = base_register(film_register::archive, columns);
    d.required = {{QStringLiteral("gharar"), film_register_texts::contract_missing, QStringLiteral("mgharar")},
                  {QStringLiteral("film"), film_register_texts::film_missing, QStringLiteral("mfilm")}};
    // The twelve items are ticked or not; the three slots past them carry
    // no item.
    d.hooks.prepare = [](store::register_store&, store::declared_record& record, const store::declared_record*) {
        for (int i = 1; i <= slot_count; ++i) {
            const bool item = i <= item_count;
            record.row.set(slot("tahvil", i), item ? QVariant(record.row.value(slot("tahvil", i)).toInt() != 0 ? 1 : 0)
                                                   : QVariant(0));
            if (!item)
                record.row.set(slot("attach", i), QString());
        }
    };
    return d;
}

record::record_screen_declaration archive_screen()
{
    record::record_screen_declaration d = base_screen(film_register::archive);
    auto [contract, film] = contract_film_boxes();
    d.fields = {serial_box(),
                contract,
                film,
                text(QStringLiteral("galab"), QStringLiteral("فرمت"), 30),
                text(QStringLiteral("zaman"), QStringLiteral("زمان"), 30),
                text(QStringLiteral("cargardan"), QStringLiteral("كارگردان"), 30)};
    // The items, each a delivered mark and a note in slot order, stand in
    // the screen's items grid; the slots past them carry no item.
    for (int i = 1; i <= slot_count; ++i)
        d.hook_columns << slot("tahvil", i) << slot("attach", i);
    d.list_distinct = true;
    d.list_headers = {QStringLiteral("نام فيلم"), QStringLiteral("شماره قرارداد"), QStringLiteral("سريال")};
    d.list_columns = {QStringLiteral("film"), QStringLiteral("gharar"), QStringLiteral("serial")};
    kit::filter_decl serials = kit::range_filter(QStringLiteral("m_serial1"), QStringLiteral("m_serial2"),
                                                 QStringLiteral("SSCommand15"), QStringLiteral("كد سريال از"),
                                                 QStringLiteral("serial"))
                                   .zero_is_open()
                                   .digits();
    d.search_filters = {serials,
                        holds(QStringLiteral("mgharar1"), QStringLiteral("شماره قرارداد"), QStringLiteral("gharar")),
                        holds(QStringLiteral("mfilm1"), QStringLiteral("نام فيلم"), QStringLiteral("film"))};
    return d;
}

} // namespace kavon::contracts::film_parts
