#pragma once
// The PostgreSQL client library, loaded when the first statement needs it
// (database/late_library.h): a station on the embedded store never maps it.
// Qt's PostgreSQL driver, itself loaded with the first server connection,
// maps the same library, so these calls reach the connection the driver
// holds. Each is written pq::PQname(...).
#include <libpq-fe.h>
#include <mutex>

#include "database/late_library.h"

namespace kavon::pq {

#define KAVON_PQ_CALLS(X)                                                                                              \
    X(PQcancel) X(PQclear) X(PQcmdTuples) X(PQerrorMessage) X(PQescapeLiteral) X(PQexec) X(PQexecParams) X(PQfname)    \
    X(PQfreemem) X(PQftype) X(PQgetCancel) X(PQfreeCancel) X(PQgetCopyData) X(PQgetResult) X(PQgetisnull)              \
    X(PQgetlength) X(PQgetvalue) X(PQnfields) X(PQntuples) X(PQputCopyData) X(PQputCopyEnd) X(PQresultErrorField)      \
    X(PQresultErrorMessage) X(PQresultStatus) X(PQsendQueryParams) X(PQsetSingleRowMode) X(PQstatus)                   \
    X(PQtransactionStatus) X(PQunescapeBytea)

KAVON_LATE_CALLS(KAVON_PQ_CALLS)

} // namespace kavon::pq
