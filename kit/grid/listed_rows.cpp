/*
 * Reads again, by serial number, the table rows behind a result grid and returns them as a new
 * text model in the grid's order. The serials come from the grid, the rows from the store in
 * blocks, and a hash joins the two. The grid must have a column captioned "سريال".
 */
#include "kit/grid/listed_rows.h"

#include <QHash>
#include <QStandardItemModel>
#include <QVariantList>

#include "database/store/declared_query.h"
#include "services/reports/report_rows.h"

namespace kavon::kit {

std::unique_ptr<QStandardItemModel> listed_serial_rows(QAbstractItemModel& listed, connection& conn, short company,
                                                       const QString& table, const QStringList& fields)
{
    if (listed.rowCount() == 0)
        return nullptr;
    int serial_column = -1;
    for (int c = 0; c < listed.columnCount(); ++c)
        if (listed.headerData(c, Qt::Horizontal).toString() == QStringLiteral("سريال"))
            serial_column = c;
    if (serial_column < 0)
        return nullptr;
    // A model that loads in pages counts only the rows loaded so far, so the rest are fetched
    // before the serials are read.
    while (listed.canFetchMore({}))
        listed.fetchMore({});
    QVariantList serials;
    for (int r = 0; r < listed.rowCount(); ++r)
        serials << listed.index(r, serial_column).data().toLongLong();
    QHash<qint64, QVariantList> by_serial;
    // Bounds each query's list: 1200 serials are asked as 500, 500 and 200.
    constexpr qsizetype chunk = 500;
    for (qsizetype start = 0; start < serials.size(); start += chunk) {
        const routines::record_set rows = store::declared_query(conn, table)
                                              .select(fields)
                                              .equal(QStringLiteral("company"), company)
                                              .in_list(QStringLiteral("serial"), serials.mid(start, chunk))
                                              .rows();
        for (const QVariantList& r : rows.rows())
            by_serial.insert(r.value(0).toLongLong(), r);
    }
    auto out = std::make_unique<QStandardItemModel>(0, int(fields.size()));
    for (int c = 0; c < fields.size(); ++c)
        out->setHeaderData(c, Qt::Horizontal, fields[c], column_name_role);
    for (const QVariant& serial : serials) {
        const QVariantList values = by_serial.value(serial.toLongLong());
        // A serial with no row for this company is left out, so the result may be shorter than the
        // grid.
        if (values.isEmpty())
            continue;
        QList<QStandardItem*> items;
        for (const QVariant& v : values)
            items << new QStandardItem(v.toString().trimmed());
        out->appendRow(items);
    }
    return out;
}

} // namespace kavon::kit
