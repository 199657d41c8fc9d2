#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "database/store/declared_query.h"
#include "database/store/register_store.h"

namespace kavon::sending {

// The send logs (`SMS_carbar_control`, `fax_carbar_control`) are laid out as
// the system log's first six columns (datetime, serial, name, amal, attach,
// company): one row per message handed on, one per purge.

// Which rows the log tab lists: the days between two Persian dates
// "yyyy/mm/dd", both included (an empty date leaves that end open), of one
// user or of every user.
struct log_filter {
    QString from;
    QString to;
    std::optional<int> serial;
};

// The rows of `company` in `table` under the filter, oldest first, with the
// given columns. The days are asked as `datetime` from the first day up to
// the day after the last; every value is bound.
store::declared_query sending_log_query(connection& conn, const QString& table, short company,
                                        const QStringList& columns, const log_filter& filter);

// The purge row's text.
inline const QString purge_row_text = QStringLiteral(" حذف كليه اطلاعات كنترل كاربران ");

// Deletes every row of the login's company in `table` and writes the purge
// row, in one transaction: all or nothing. Other companies' rows stay. A log
// laid out otherwise (the e-mail log) is purged without the purge row.
void purge_sending_log(const store::login& who, const QString& table, bool purge_row = true);

// A send handed on as one job (an e-mail to its whole list, a fax to every
// number) cannot be stopped once it began: a stop asked meanwhile is
// answered with this after the send's own notice.
inline const QString unstoppable_send_text =
    QStringLiteral(" ارسال در حال انجام بود و قابل توقف نبود .... پيام ارسال شده قابل برگشت نيست ");

// One row of a send: what was sent and to whom.
struct log_entry {
    QString amal;
    QString attach;
};

// The rows of one send, all under the one stamp read when it started, in
// one transaction.
void write_send_log(const store::login& who, const QString& table, const QString& stamp,
                    const std::vector<log_entry>& rows);

} // namespace kavon::sending
