#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "database/system_log.h"
#include "database/work_progress.h"

namespace kavon {
class connection;
}

namespace kavon::centres {

struct centre_kind;

// What a run of a tool came to: done, or refused with the text to show and
// the box the focus goes to.
struct tool_result {
    bool done = false;
    QString message;
    QString focus;
    static tool_result ok() { return {true, {}, {}}; }
    static tool_result refused(QString message, QString focus = {}) { return {false, std::move(message), std::move(focus)}; }
};

// Moves every use of `old_code` in the company to `new_code`, an existing
// code of the register, through the rewrite list of the kind's usage
// domain (store::rewrite_code), in one transaction with the change stamp
// and its log row; a failing statement
// rolls the whole run back and throws db_error. `new_code` is trimmed and
// left-filled with zeros to three digits first. `go_on`, when given, is
// asked once the input is found good and before anything is written (the
// screen's check of final documents and its question); false stops the run
// with nothing written and no message. The rewrite is a step of `progress`;
// a stop asked meanwhile leaves nothing written (work_stopped).
tool_result change_code(connection& conn, const centre_kind& kind, int company, const QString& old_code,
                        const QString& new_code, const companies::log_actor& actor,
                        const std::function<bool()>& go_on = {}, work_progress& progress = unwatched_progress());

// Gives the record of `old_code` the name `new_name`, which no record of the
// company may have yet, in one transaction with the stamp and its log row.
tool_result change_name(connection& conn, const centre_kind& kind, int company, const QString& old_code,
                        const QString& new_name, const companies::log_actor& actor,
                        const std::function<bool()>& go_on = {});

// The tables and columns the widening rewrites besides the register
// itself: every table of the database that has the kind's code column and a
// company column (three tables excepted), and for centres the request
// header's `center_sale`, which holds a centre code under another name.
std::vector<std::pair<QString, QString>> widened_columns(connection& conn, const centre_kind& kind);

// Puts "00" before every three-character code of the company, in the
// register and in every widened column, in one transaction with the change
// stamp. A failure rolls every table back and throws db_error.
void widen_codes(connection& conn, const centre_kind& kind, int company);

} // namespace kavon::centres
