/*
 * Asks the server for a certificate and its database names, counts the year databases among them,
 * and turns the result into one of three message texts.
 */
#include "database/maintenance/encryption_status.h"

#include <QRegularExpression>
#include <QStringList>

#include "database/connection.h"
#include "database/dialect.h"
#include "database/dialect_extra_maintenance.h"

namespace kavon::maintenance {

encryption_status read_encryption_status(connection& conn)
{
    encryption_status status;
    status.certificate = server_has_encryption_certificate(conn);
    // Anchored at both ends with exactly four digits: `account1403` counts, while `account140` and
    // `account1403_old` do not.
    static const QRegularExpression year(QStringLiteral("^account[0-9]{4}$"));
    for (const QString& name : conn.sql().database_names(conn.params()))
        if (year.match(name).hasMatch())
            ++status.unprotected_years;   // none is encrypted without the certificate
    return status;
}

QString encryption_report(const encryption_status& status)
{
    const QString gap = QStringLiteral("\r\r");
    // Tested before the count, so without a certificate the report is the same for 0 or 5 year
    // databases; the count only chooses between the two remaining texts.
    if (!status.certificate)
        return QStringLiteral(" اين سرور داراي گواهينامه امنيتي نميباشد ") + gap
               + QStringLiteral(" حتما با شرکت تيروان تماس بگيريد ");
    if (status.unprotected_years > 0)
        return QStringLiteral(" اين سرور داراي گواهينامه امنيتي ميباشد ") + gap
               + QStringLiteral(" تعدادي از اطلاعات سالهاي مالي موجود مورد حفاظت قرار نگرفته است ") + gap
               + QStringLiteral(" حتما با شرکت تيروان تماس بگيريد ");
    return QStringLiteral(" اين سرور داراي گواهينامه امنيتي ميباشد ") + gap
           + QStringLiteral(" تمامي اطلاعات سالهاي مالي موجود مورد حفاظت قرار گرفته است ") + gap
           + QStringLiteral(" موفق باشيد ");
}

} // namespace kavon::maintenance
