/*
 * Passes a database error to the one installed reporter, or writes it to the debug log while none
 * is set.
 */
#include "database/db_error.h"

#include <QDebug>

namespace kavon {

namespace {
error_reporter g_reporter = nullptr;
}

void set_error_reporter(error_reporter reporter) { g_reporter = reporter; }

void report_db_error(const db_error& error)
{
    if (g_reporter)
        g_reporter(error);
    else
        qWarning().noquote() << "database error" << error.number() << error.source() << error.description();
}

} // namespace kavon
