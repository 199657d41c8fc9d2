#pragma once
// The rules of a computed report screen, without widgets: the fiscal years
// it reads, each on a connection of its own; the figures of a page of rows
// summed over every year, one grouped statement per year and figure; the
// opening period; how a figure is shown and when a row is red; what the
// party button opens.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "database/dialect_extra_rows.h"
#include "database/routines/routine.h"
#include "database/store/declared_query.h"
#include "database/work_progress.h"

class QAbstractItemModel;

namespace kavon {
class connection;
namespace store {
struct login;
class listed_keys;
class held_documents;
}
}

namespace kavon::kit {

class report_side_worker;

// The fiscal years a report reads. Each year is opened once, on a
// connection of its own, when a run first needs it, and kept; a year that
// cannot be opened or read is named in failed() and left out of the sums
// of that run, which is then partial.
class report_years {
public:
    using opener = std::function<std::unique_ptr<connection>(const QString& year)>;
    report_years(QStringList years, opener open);
    // The years beside `current` on its server, each opened beside it.
    static report_years beside(connection& current, const QStringList& years);

    const QStringList& years() const { return years_; }
    // The year's connection; nullptr when it could not be opened (named in
    // failed()).
    connection* at(const QString& year);
    void fail(const QString& year);
    const QStringList& failed() const { return failed_; }
    bool partial() const { return !failed_.isEmpty(); }
    // A new run: the failures forgotten (a year that failed is tried again).
    void start_run();
    // Calls `read` with each year that opens, in order; a year whose
    // statement fails (db_error) is named in failed() and left.
    void each(const std::function<void(const QString& year, connection& conn)>& read);
    // The worker that reads `year` beside the caller, keeping its own
    // connection to it from one read to the next; made at the first call,
    // gone with these years. A read cut into parts read at once gives each
    // part a `lane` of its own: a worker, with its connection, per lane.
    report_side_worker& side_worker(const QString& year, int lane = 0);

private:
    QStringList years_;
    opener open_;
    std::map<QString, std::unique_ptr<connection>> open_years_;
    QStringList failed_;
    std::map<std::pair<QString, int>, std::shared_ptr<report_side_worker>> workers_;
};

// One figure of a report row summed over every year: the documents of a
// year quoting the row, matched to it by the row's `match` columns.
struct report_figure {
    QString name;        // the computed column
    QStringList match;   // the page row's columns the documents quote
    // The sums of one year for the distinct match values of a page: one
    // row per match found, its match values in order, then the sum. A
    // statement that fails throws db_error.
    std::function<std::vector<QVariantList>(connection& year, short company, const std::vector<QVariantList>& match)>
        read;
    // The figure's sum over the rows of many match values at once, in one
    // statement of a year: the values trimmed, bound, each counted as
    // often as listed (the rows' sums added). Left empty, a run's totals
    // sum the figure row by row.
    std::function<QVariant(connection& year, short company, const bound_rows& match)> total{};
    // The same sum over every row stored in one part of `swept_table`
    // (stored_slices) for the match values a run lists, each counted as
    // often as listed: the parts together give `total`'s sum. On the
    // embedded engine a run listing a value for every few rows of a year's
    // table is read so, every part on its own connection, rather than
    // looking each value up. Left empty, the values are always looked up.
    // Two match columns only.
    // On an engine whose statements cannot ask the values held here (a
    // server), a figure of documents' lines has its documents read first,
    // every part of `swept_documents_table` into one list by
    // `hold_documents`, and each part of the lines summed against them
    // (`documents`; nullptr where the statement joins them itself).
    QString swept_table{};
    std::function<QVariant(connection& year, short company, const store::listed_keys& match, const stored_slice& part,
                           const store::held_documents* documents)>
        swept{};
    QString swept_documents_table{};
    std::function<void(connection& year, short company, store::held_documents& into, const stored_slice& part)>
        hold_documents{};
};

// The common figure: the `summed` column of the rows `rows` selects in a
// year, narrowed to the page's values of the first key and grouped by
// every key (the table's columns matching `match` in order), in one
// grouped statement.
report_figure summed_figure(const QString& name, const QStringList& match, const QStringList& keys,
                            const QString& summed,
                            std::function<store::declared_query(connection& year, short company)> rows);

// A column worked out of a row's values and figures by name.
struct report_derived {
    QString name;
    std::function<QVariant(const QVariantMap& row)> value;
    // The columns whose totals give this column's total through `value`
    // (it is their sum or difference); empty: summed row by row.
    QStringList sums_of{};
};

// a + b, whole while both are whole (an invalid a is none).
QVariant added(const QVariant& a, const QVariant& b);

// The key a row is matched by: its values' texts trimmed, joined.
QString match_key(const QVariantList& values);

// The computed values of each row of `page` (the figures, then the
// derived columns): the query model's page hook. Every year is read once
// per figure for the whole page.
std::vector<QVariantList> fill_report_page(const routines::record_set& page, short company,
                                           const std::vector<report_figure>& figures,
                                           const std::vector<report_derived>& derived, report_years& years);

// The totals of the `summed` columns (the query's own, figures or derived
// columns) over every row `rows` selects: the rows read forward by one
// statement and taken `chunk` at a time. When every figure has its
// `total` and every derived column summed its `sums_of`, a chunk's
// figures are each one statement a year over the chunk's match values,
// and a derived total is worked out of the others. Else each chunk's
// figures are summed as a page's are, past the first chunk. Chunks go to
// as many workers as the machine has cores (up to 16), each reading the
// years on connections of its own; the figures' reads must bear running
// in another thread. A chunk of 0 takes the engine's and the way's: where
// each statement travels to a server, fewer and longer lists; else
// shorter ones, which the embedded engine looks up faster per value. On
// the embedded engine a run read in slices of its integer first column,
// whose figures can all be read part by part (`swept`), first gathers the
// keys it lists; then each figure of a year whose table holds not many
// more rows than the run lists keys is summed by reading the table part by
// part inside the engine, which asks the keys held here row by row; the
// others by looking the keys up. A server's rows would each have to travel
// here: its figures are looked up.
// How a run of many rows with an integer first column has its figures
// summed, when every figure may be read part by part as well: chosen by
// the engine and by how many keys the run lists for the rows of each
// year's table, or always one way (on a server, swept rows are read here).
enum class totals_reading { chosen, looked_up, swept };

// A stop asked of `progress` is heard between two parts of the run's rows
// and thrown as work_stopped (the parts handed on are waited for); the
// rows read so far are its count.
QVariantMap report_totals(const store::declared_query& rows, short company, const std::vector<report_figure>& figures,
                          const std::vector<report_derived>& derived, const QStringList& summed, report_years& years,
                          int chunk = 0, totals_reading reading = totals_reading::chosen,
                          work_progress& progress = unwatched_progress());

// The opening period of a report: from the first (rule 1) or the last
// date of its register to the last; blank masks when there is none.
struct report_period {
    QString from, to;
};
struct date_span {
    QString first, last;
};
report_period default_period(const std::optional<date_span>& span, int rule);
// The setting `date_report` of a company's settings table (the one a
// report declares), read without making the row: the table's default when
// the company has none.
int period_rule(const store::login& who, const QString& setup_table);

// How a report column shows its value.
enum class report_shows {
    text,           // as stored, trimmed
    stored,         // as stored, its blanks kept
    amount,         // "###,###", zero empty, a negative with its minus sign
    absolute_amount, // the same, but on screen without its sign (a print keeps it)
    quantity,       // "###,###" when whole, else "###,###.##"
    cheque_state,   // the state code's text
    decimals,       // "###,##0.0#": one or two decimals, a zero "0.0"
};
QString report_text(report_shows shows, const QVariant& value, bool print = false);
// The text of a treasury line's state code; any other code as stored.
QString cheque_state_text(const QVariant& code);
// The sum of a column's values (Qt::EditRole) over every row, each read
// exactly and rounded to a whole number (a cell of no number counts as
// none); past an amount's range it is refused (db_error,
// amount_range_error).
qint64 column_total(const QAbstractItemModel& rows, int column);
// "همه" and the 33 letters a list of parties is narrowed by.
const QStringList& report_letters();
// The print format of a quantity or price: "###,###" when whole, else
// "###,###.##".
QString quantity_format(const QVariant& value);

// What a row's party button opens: a screen under its right.
struct party_screen {
    QString form;
    QString right;
};

} // namespace kavon::kit
