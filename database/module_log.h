#pragma once
#include <QString>

#include <memory>

#include "database/system_log.h"

namespace kavon::companies {

// The activity logs of the modules, laid out as `carbar_control`'s first
// six columns (datetime, serial, name, amal, attach, company).
enum class module_log { stock, automation, kharid, personnel, gharar, amval };

// Appends one row to a module's activity log (`stock_carbar_control`, the
// automation's `kavon_carbar_control`, the purchase family's `kharid_carbar_control`, the
// personnel's `person_carbar_control`, the contracts' `gharar_carbar_control`,
// the assets' `amval_carbar_control`),
// joining the caller's transaction; `attach` is cut to the column's 500.
void write_module_log_row(connection& conn, module_log log, const log_actor& actor, const QString& amal,
                          const QString& attach);

// Appends one row to the declared activity log `table` (the system log or
// a module's), joining the caller's transaction; the company is `company`,
// a missing name is written as an empty text, `attach` is cut to 500.
void write_log_row_to(connection& conn, const QString& table, const log_actor& actor, short company,
                      const QString& amal, const QString& attach);
// The same with the stamp the caller read once (the rows of one action that
// share their `datetime`); an empty stamp reads the server's.
void write_log_row_to(connection& conn, const QString& table, const log_actor& actor, short company,
                      const QString& amal, const QString& attach, const QString& stamp);

// The rows of one action in one activity log `table` (a referral of fifty
// lines writes fifty), through one statement prepared for the batch, each
// joining the caller's transaction with the stamp the caller read once; a
// missing text is written empty, `attach` is cut to 500.
class log_rows {
public:
    log_rows(connection& conn, const QString& table, const log_actor& actor, short company);
    ~log_rows();
    log_rows(const log_rows&) = delete;
    log_rows& operator=(const log_rows&) = delete;
    void write(const QString& stamp, const QString& amal, const QString& attach);

private:
    struct state;
    std::unique_ptr<state> state_;
};

} // namespace kavon::companies
