#pragma once
#include <QString>
#include <stdexcept>

namespace kavon {

// An unexpected database failure: carries the three values the error report
// shows and writes (number, source, description).
class db_error : public std::runtime_error {
public:
    db_error(long number, QString source, QString description)
        : std::runtime_error(description.toStdString()),
          number_(number), source_(std::move(source)), description_(std::move(description)) {}
    long number() const { return number_; }
    const QString& source() const { return source_; }
    const QString& description() const { return description_; }

private:
    long number_;
    QString source_;
    QString description_;
};

// The number of a failure caused by a lost link to the database server.
constexpr long connection_lost_error = -4;
// The number of a connection the server refused to open for the login
// given (no such role, a wrong password).
constexpr long login_refused_error = -12;
// The number of a statement the engine ended to break a deadlock between
// two transactions (the whole transaction was rolled back).
constexpr long deadlock_error = -6;
// The number of a statement stopped because its connection was cancelled
// (statement_cancel): the work was given up on purpose, nothing to report.
constexpr long statement_cancelled_error = -14;
// The number of a statement that waited its bounded time for a lock
// another transaction holds and was given up (the whole transaction was
// rolled back; nothing of it is kept).
constexpr long lock_wait_error = -16;

// Where unexpected errors go once a transaction has been rolled back. The
// services library installs the user-facing reporter; until then errors are
// only written to the debug log.
using error_reporter = void (*)(const db_error&);
void set_error_reporter(error_reporter reporter);
void report_db_error(const db_error& error);

} // namespace kavon
