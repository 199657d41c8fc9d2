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
#include "kit/report/report_screen.h"
#include "tests/support/dialogue_recorder.h"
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
    // The screen of `decl` over these years, on the current login.
    std::unique_ptr<kit::report_screen> report(kit::report_decl& decl) const;
};

// A contract (`gharar_sanad`) of company 1, final and running; `more`
// replaces or adds columns.
void contract_row(connection& c, int serial, const QString& number, const QString& kind, const QString& person,
                  qint64 money, const QString& date, const row_values& more = {});

// The same with the subject "موضوع <number>" and `final`.
void subject_contract_row(connection& c, int serial, const QString& number, const QString& kind, const QString& person,
                          qint64 money, const QString& date, const QString& final = QStringLiteral("1"));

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

// What a report test runs in: the administrator of company 1 signed in
// over `year` and the dialogues recorded; stop() ends the recording and
// takes back the rights a test granted.
struct report_session {
    dialogue_recorder dialogues;

    void start(std::shared_ptr<connection> year);
    void stop();
};

// The text `grid` shows at `row` in the column of `field`.
QString grid_text(kit::data_grid* grid, int row, const QString& field);

} // namespace kavon::test
