#pragma once
#include <QString>

#include "database/system_log.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace kavon {
class connection;
struct login_state;
}

namespace kavon::admin {

// How an administration screen is opened: by the menu within a session, or
// by the login on the first run, when the year database has no company or
// no user yet and nobody can hold a right.
struct admin_access {
    bool first_run = false;
};

// The acting user of the session, for log rows.
companies::log_actor actor_of(const login_state& state);

// The session holds the right (always, on the first run).
bool may(const admin_access& access, const QString& key);
// The tools' change right of the session (always, on the first run).
bool may_change_tools(const admin_access& access);

// The session's connection; throws db_error when none is open.
connection& session_connection(login_state& state);

// A one-line box with its longest entry.
QLineEdit* text_box(QWidget* parent, const char* name, int max_length);
// A several-line box; its longest entry is kept by cutting what is typed.
QPlainTextEdit* note_box(QWidget* parent, const char* name, int max_length);
// The record's code `mserial`: shown centred, never typed.
QLineEdit* code_box(QWidget* parent, int max_length);
// The remarks `mattach`, a note box that names itself in its tip.
QPlainTextEdit* remarks_box(QWidget* parent, int max_length);
QLabel* caption_label(const QString& text, QWidget* parent);

} // namespace kavon::admin
