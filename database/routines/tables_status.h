#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace kavon {
class connection;
}

namespace kavon::routines {

// The cached pick lists whose change time `tables_status` keeps. Only these
// names are stamped, so a typo cannot create a stamp nobody reads.
enum class status_table { stock, stock_part, file_person, center, projeh, hasab_moein, hasab_taf };

// The name stored in `tables_status`.`table_name`.
QString status_table_name(status_table table);
// The list a stored name stands for; false in *ok for any other name.
status_table parse_status_table(const QString& name, bool* ok);

// Stamps the server's present time as the change time of `table` for
// `company`: one row per name and company, updated in place or inserted.
// Each call leaves a time later than the one before, even within one tick
// of the server's clock. Runs inside the caller's transaction when one is
// open (the save that made the change), so the stamp and the change commit
// together.
void update_tables_status(connection& conn, status_table table, int company);

// The `tables_status` name of one base list: the store's name and the list
// code, "list_group_27", "list_desc_2". Only the three stores of base lists
// are named; any other store is a programming error and throws db_error.
QString base_list_status_name(const QString& store, int code);

// Stamps the change time of one base list for `company`, as
// update_tables_status does for the shared lists.
void update_base_list_status(connection& conn, const QString& store, int code, int company);

// A stored change time (text or timestamp, as the engine returns it) as a
// wall-clock reading; invalid when unreadable.
QDateTime parse_status_stamp(const QVariant& value);

} // namespace kavon::routines
