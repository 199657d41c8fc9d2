#pragma once
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "database/module_log.h"
#include "database/system_log.h"
#include "database/store/register_store.h"
#include "database/store/store_texts.h"

namespace kavon::store {

// The log row of a write: its action word and text, in the system log or
// in a module's log, or in the declared activity log `table` (laid out as
// the system log's first six columns: the sending screens' logs ...) for
// the login's company.
struct write_log {
    QString amal;
    QString text;
    std::optional<companies::module_log> module;
    QString table{};
    // The same row written to the system log as well, in the same
    // transaction (a purge of a module's log leaves its trace there).
    bool system_log_too = false;
    // A system-log row's stamp, language flag and station (a login, a
    // logout): unset, the row takes the server's time and no station.
    std::optional<companies::log_row_extra> station{};
};

// One write that is no record of a register (a code moved through every
// use, a name changed in place, a numbered set of lines, a number removed
// from every person): one transaction, under `lock` when one is named, the
// work, the change stamps of the shared lists it touched
// (routines::status_table values, for the login's company) and its log
// row. Nothing is kept when the work throws. Returns what the work
// returned.
template <typename Result>
Result logged_write(const login& who, const QString& lock, const std::function<Result(connection&)>& work,
                    const std::optional<write_log>& log = std::nullopt, const std::vector<int>& stamps = {});

void logged_write(const login& who, const QString& lock, const std::function<void(connection&)>& work,
                  const std::optional<write_log>& log = std::nullopt, const std::vector<int>& stamps = {});

// A log row by itself, for work done elsewhere (another year written, a
// login, a company changed): written alone in a unit of work of its own.
void write_log_row(const login& who, const write_log& log);

// The system-log row of a session's event at this station (a login, a
// logout, a warning): stamped `stamp` (the server's date and time as text),
// with the language flag, this machine's name and its address as the
// server sees it.
write_log station_row(connection& conn, const QString& amal, const QString& text, const QString& farsi_saz,
                      const QString& stamp);

// A session's event that is no work of its own (a logout, a warning): its
// station row by itself.
void log_station_event(const login& who, const QString& amal, const QString& text, const QString& farsi_saz,
                       const QString& stamp);

// Work that keeps its own writes (into another year or database, or in
// chunks of units of work of its own) and the log row here that records
// it: the row is written once the work has returned, in a unit of work of
// its own, when `log_of` gives one for the result. A work that throws
// (failed or stopped) logs nothing.
template <typename Result>
Result logged_after(const login& who, const std::function<Result()>& work,
                    const std::function<std::optional<write_log>(const Result&)>& log_of)
{
    Result result = work();
    if (const std::optional<write_log> log = log_of(result))
        write_log_row(who, *log);
    return result;
}

// The same with its one log row, written whenever the work returns.
template <typename Result>
Result logged_after(const login& who, const std::function<Result()>& work, const write_log& log)
{
    return logged_after<Result>(who, work, [&log](const Result&) { return std::optional<write_log>(log); });
}

// The same, with the log row chosen from what the work returned: none when
// `log_of` gives none (a work that refused writes no log row).
template <typename Result>
Result logged_write_if(const login& who, const QString& lock, const std::function<Result(connection&)>& work,
                       const std::function<std::optional<write_log>(const Result&)>& log_of,
                       const std::vector<int>& stamps = {});

// A read that must see its records whole while the work copies them
// elsewhere (into another year): one transaction on `conn` under the locks
// of `scopes`, taken first, as a save of those records takes them; the
// work; then it closes. The store writes nothing here.
void under_scopes(connection& conn, const std::vector<scope_lock>& scopes, const std::function<void(connection&)>& work);
// The same under a table's own write lock (table_lock).
void under_lock(connection& conn, const QString& lock, const std::function<void(connection&)>& work);

namespace detail {
// A second deadlock of a write, said plainly.
[[noreturn]] void busy_meanwhile();
// Opens the transaction and takes the lock; closes it with the stamps and
// the log row.
class write_frame {
public:
    write_frame(const login& who, const QString& lock);
    ~write_frame();
    void finish(const std::optional<write_log>& log, const std::vector<int>& stamps);

private:
    struct state;
    state* state_;
};
} // namespace detail

template <typename Result>
Result logged_write(const login& who, const QString& lock, const std::function<Result(connection&)>& work,
                    const std::optional<write_log>& log, const std::vector<int>& stamps)
{
    return once_more_on_deadlock(
        who.db(),
        [&] {
            detail::write_frame frame(who, lock);
            Result result = work(who.db());
            frame.finish(log, stamps);
            return result;
        },
        []() -> Result { detail::busy_meanwhile(); });
}

template <typename Result>
Result logged_write_if(const login& who, const QString& lock, const std::function<Result(connection&)>& work,
                       const std::function<std::optional<write_log>(const Result&)>& log_of,
                       const std::vector<int>& stamps)
{
    return once_more_on_deadlock(
        who.db(),
        [&] {
            detail::write_frame frame(who, lock);
            Result result = work(who.db());
            frame.finish(log_of(result), stamps);
            return result;
        },
        []() -> Result { detail::busy_meanwhile(); });
}

} // namespace kavon::store
