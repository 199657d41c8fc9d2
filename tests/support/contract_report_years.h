#pragma once
// Two fiscal years for the contract reports on the engine under test: the
// server, an older and a current private year with the tables the reports
// read, and the rows the report tests seed in them.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "database/connection.h"
#include "database/year_store.h"
#include "tests/support/fixture_rows.h"

namespace kavon::test {

// Contracts with their goods and schedule, parties, treasury documents and
// banks, sales and purchase documents, stock documents, items and
// warehouses; `more` adds the tables a report reads beside them.
QStringList contract_report_tables(const QStringList& more = {});
// Those with the centres, projects, subjects and settings the contract book
// reads.
QStringList contract_book_tables();

struct contract_report_years {
    server_entry server;
    QString older_year, current_year;
    std::shared_ptr<connection> older, current;

    // Two fresh private years, each with `tables`.
    void open(const QStringList& tables = contract_report_tables());
    // Only the current year, for reports that read no other.
    void open_current(const QStringList& tables = contract_report_tables());
    // The years a report reads, the older first.
    QStringList years() const { return {older_year, current_year}; }
};

// A contract (`gharar_sanad`) of company 1, final and running; `more`
// replaces or adds columns.
void contract_row(connection& c, int serial, const QString& number, const QString& kind, const QString& person,
                  qint64 money, const QString& date, const row_values& more = {});

// A final, counted sales (kind 1) or purchase (kind 2) document of company
// 1 with one line of `part` quoting contract `number`; `head` and `line`
// replace or add columns of the document and of its line.
void contract_invoice(connection& c, qint64 serial, int kind, const QString& person, const QString& number,
                      const QString& part, const QVariant& quantity, qint64 amount, const row_values& head = {},
                      const row_values& line = {});

// The forms a report's drill buttons open, recording the key each was
// asked for instead of opening: the contract and the two party forms.
struct report_drills {
    QVariant contract, party;
    QString party_form;

    // Forgets what was opened and registers the recording forms.
    void record();
};

} // namespace kavon::test
