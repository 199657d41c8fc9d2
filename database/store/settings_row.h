#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "database/module_log.h"
#include "database/store/declared_store.h"
#include "database/store/register_store.h"
#include "database/store/save_outcome.h"

namespace kavon::store {

// Where a settings save writes its log row: the system log, or a module's
// activity log laid out like it (datetime, serial, name, amal, attach,
// company).
struct settings_log {
    QString table;           // empty: no log row
    QString text;            // the attach column
    // The module's activity log the row goes to instead of `table`.
    std::optional<companies::module_log> module{};
};

// A module's settings row (`<module>_setup`): one row per company, or one
// row for the installation when `company_column` is empty. The row is made
// with the table's defaults when a company has none.
struct settings_decl {
    QString table;
    QString company_column = QStringLiteral("company");
    QStringList columns;     // read (empty: every declared column)
    QStringList owned;       // written by a save (empty: the read columns)
    bool trim = true;
    settings_log log;
    // Inside the save's transaction, under the lock, with the stored row:
    // may adjust the row to write (keep a stored value) or refuse.
    std::function<std::optional<save_outcome>(const declared_row& stored, declared_row& row)> check;
};

// The one door to a settings row. Reading creates a missing row inside a
// transaction holding the company's settings lock, checking again under
// the lock, so two stations opening at once leave one row (the table's
// unique index on the company column backs this). A save writes the owned
// columns in place, in one transaction under the same lock, with its log
// row; the columns it does not own keep what other screens gave them.
class settings_row {
public:
    settings_row(const settings_decl& decl, const login& who);

    // The row, created with the table's defaults when missing.
    declared_row load();
    // The row without creating it: the table's defaults when missing (a
    // report or book screen reads so).
    declared_row peek() const;
    // The table's declared defaults of the read columns (the company column
    // set), as a new row would hold them.
    declared_row defaults() const;
    save_outcome save(declared_row row);

    const settings_decl& decl() const { return decl_; }

private:
    std::optional<declared_row> read() const;
    void lock();
    QStringList read_columns() const;

    const settings_decl& decl_;
    login who_;
    const table_def* table_;
};

// One value of the installation's settings row `main_setup` (no company,
// no log row): read, the table's default when there is no row; written,
// the row made first when missing.
QVariant main_setup_value(connection& conn, const QString& column);
void set_main_setup_value(connection& conn, const QString& column, const QVariant& value);

} // namespace kavon::store
