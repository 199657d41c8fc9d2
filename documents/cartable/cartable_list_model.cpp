/*
 * Presents cartable rows held in memory as a table for the grid. The order of the `column` enum
 * ties everything together: cells, headers, hidden columns and the column count all follow from
 * it. Rows are replaced as a whole by `set_rows`, changed singly by `set_answer`, and copied out
 * by `item` for a view that opens.
 */
#include "documents/cartable/cartable_list_model.h"

#include <QColor>

namespace kavon::documents {

cartable_list_model::cartable_list_model(cartable_list list, QObject* parent) : QAbstractTableModel(parent), list_(list) {}

void cartable_list_model::set_rows(std::vector<cartable_row> rows)
{
    // The swap must lie between the two reset calls, so that views drop their old indexes before
    // they read again.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

captured_item cartable_list_model::item(int row) const
{
    captured_item i;
    // A row outside the list gives the default item, with serial 0 and tab 0.
    if (row < 0 || row >= int(rows_.size()))
        return i;
    const cartable_row& r = rows_[size_t(row)];
    // The enum values are the tab numbers: the substitute list gives 3, for which `may_answer` is
    // true.
    i.tab = int(list_);
    i.serial = r.serial;
    i.sanad = r.sanad;
    i.radif = r.radif;
    i.no = kind_text(r.no, list_);
    i.mozoh = r.mozoh;
    i.faras = r.faras;
    i.status = r.status;
    i.pasokh = r.pasokh;
    // Other lists have no such column, so the field stays blank in the item.
    if (list_ == cartable_list::received)
        i.pasokh2 = r.pasokh2;
    i.aghdam = r.aghdam;
    return i;
}

void cartable_list_model::set_answer(int row, const QString& pasokh)
{
    if (row < 0 || row >= int(rows_.size()))
        return;
    // Trimmed as when read, so an answer of blanks alone does not count as answered.
    rows_[size_t(row)].pasokh = pasokh.trimmed();
    // The whole row is announced because the colour changes in several cells, not just in
    // `pasokh`.
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

bool cartable_list_model::hidden(int column)
{
    // Leaves columns 1 to 7 visible, `no` to `run`; the others only carry data.
    return column == serial || column >= radif;
}

int cartable_list_model::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int cartable_list_model::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // 13 columns for the received list, 12 otherwise; `pasokh2` must stay last in the enum for
    // this to hold.
    return list_ == cartable_list::received ? pasokh2 + 1 : status + 1;
}

QVariant cartable_list_model::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const cartable_row& r = rows_[size_t(index.row())];
    const int c = index.column();
    // Red covers columns 1 to 6; `run` has no text to colour.
    if (role == Qt::ForegroundRole)
        return r.answered() && c >= no && c <= mozoh ? QVariant(QColor(255, 0, 0)) : QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (c) {
    case serial: return QString::number(r.serial);
    case no: return kind_text(r.no, list_);
    case date: return r.zaman_arja;
    case olaviat: return r.olaviat;
    case faras: return r.faras;
    case aghdam: return r.aghdam;
    case mozoh: return r.mozoh;
    case run: return QString();
    case radif: return QString::number(r.radif);
    case sanad: return QString::number(r.sanad);
    case pasokh: return r.pasokh;
    case status: return r.status;
    case pasokh2: return r.pasokh2;
    default: return {};
    }
}

QVariant cartable_list_model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::UserRole))
        return QAbstractTableModel::headerData(section, orientation, role);
    // Indexed by column number, so it must keep the order of the enum. `Qt::UserRole` returns
    // these names, the display role the captions.
    static const char* const names[] = {"serial", "no",     "date",   "olaviat", "faras",  "aghdam", "mozoh",
                                        "run",    "radif",  "sanad",  "pasokh",  "status", "pasokh2"};
    if (role == Qt::UserRole)
        return section >= 0 && section <= pasokh2 ? QString::fromLatin1(names[section]) : QString();
    switch (section) {
    case no: return QStringLiteral("نوع پيام");
    case date: return QStringLiteral("تاريخ ارسال");
    case olaviat: return QStringLiteral("الويت");
    case faras: return QStringLiteral("نام فرستنده");
    case aghdam: return QStringLiteral("متن اقدام");
    case mozoh: return QStringLiteral("موضوع");
    case run: return QStringLiteral("رويت فايل");
    default: return QString();
    }
}

} // namespace kavon::documents
