/*
 * Reduces this program's layout to a SHA-256 digest that `write_layout_stamp` stores and
 * `layout_stamped` compares, so a stamp stops matching once the version, a declaration file or a
 * repair name differs.
 */
#include "database/layout_stamp.h"

#include <QCryptographicHash>
#include <QFile>

#include "database/connection.h"
#include "database/conversions.h"
#include "database/schema.h"
#include "database/upgrade_repairs.h"

namespace kavon {

QByteArray layout_digest()
{
    // Computed once per process; if a declaration file cannot be opened, the throw leaves the
    // static unset and the next call tries again.
    static const QByteArray digest = [] {
        // The declarations are loaded first: that registers their resources.
        schema::year();
        conversion_set::year();
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(QByteArray::number(layout_version));
        for (const char* name : {":/kavon/schema/year.tables", ":/kavon/schema/year.conversions"}) {
            QFile file(QString::fromLatin1(name));
            if (!file.open(QIODevice::ReadOnly))
                throw std::runtime_error("the year-database declarations are missing");
            hash.addData(file.readAll());
        }
        hash.addData(repair_names().join(u'\n').toUtf8());
        return hash.result().toHex();
    }();
    return digest;
}

bool layout_stamped(connection& conn)
{
    try {
        const auto rows = conn.rows(QStringLiteral("SELECT version, digest FROM layout_stamp"));
        // The row count is tested first, so an empty table gives false without touching `rows[0]`,
        // and two rows are refused as well.
        return rows.size() == 1 && rows[0][0].toInt() == layout_version
            && rows[0][1].toString().toLatin1() == layout_digest();
    } catch (const db_error&) {
        // No stamp table: the database predates the stamp.
        return false;
    }
}

void write_layout_stamp(connection& conn)
{
    transaction tx(conn);
    conn.exec(QStringLiteral("DELETE FROM layout_stamp"));
    conn.exec(QStringLiteral("INSERT INTO layout_stamp (version, digest) VALUES (?, ?)"),
              {layout_version, QString::fromLatin1(layout_digest())});
    tx.commit();
}

} // namespace kavon
