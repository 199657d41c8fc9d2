#pragma once
#include <QStringList>
#include <QVariantList>
#include <memory>

#include "database/connection.h"

namespace kavon::test {

// The modules' activity logs: a row in one of them marks a company or a
// user as in use.
QStringList module_log_tables();

// What the company register reads and writes: companies, collections,
// users, the system log, the print settings, the persons file and the
// modules' activity logs.
QStringList company_register_tables();

// A new, empty database on the engine under test with `tables` and the
// settings tables each company gets.
std::unique_ptr<connection> company_database(const QStringList& tables);

// Registers a company by that name, as the installer does; its code.
short add_company(connection& conn, const QString& name);

// The first value of the first row of `sql`, as a whole number: a COUNT(*).
int count(connection& conn, const QString& sql, const QVariantList& params = {});

} // namespace kavon::test
