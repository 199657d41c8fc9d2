/*
 * Helpers shared by the administration screens: tests of rights, access to the connection and
 * ready-made input boxes. The right tests read the session-wide rights, not the login_state a
 * screen holds. A box belongs to the parent it is given, which deletes it.
 */
#include "admin/admin_common.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "access/user_rights.h"
#include "database/connection.h"
#include "services/login_state.h"

namespace kavon::admin {

companies::log_actor actor_of(const login_state& state)
{
    return {state.current_user_serial, state.current_user_name, state.current_company};
}

bool may(const admin_access& access, const QString& key)
{
    return access.first_run || has_right(key);
}

bool may_change_tools(const admin_access& access)
{
    return access.first_run || current_rights().flags().right_amkan_updateable;
}

connection& session_connection(login_state& state)
{
    if (!state.shared_connection)
        throw db_error(-43, QStringLiteral("session"), QStringLiteral("no database connection is open"));
    return *state.shared_connection;
}

QLineEdit* text_box(QWidget* parent, const char* name, int max_length)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(max_length);
    return box;
}

QPlainTextEdit* note_box(QWidget* parent, const char* name, int max_length)
{
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QLatin1String(name));
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, max_length] {
        const QString text = box->toPlainText();
        if (text.size() > max_length) {
            // setPlainText() emits textChanged again, so without the blocker this handler would
            // run a second time. The cut takes the end of the text: with a length of 5, pasting
            // "abcdefg" leaves "abcde".
            const QSignalBlocker block(box);
            box->setPlainText(text.left(max_length));
            // setPlainText() leaves the cursor at the start, where further typing would land.
            box->moveCursor(QTextCursor::End);
        }
    });
    return box;
}

QLineEdit* code_box(QWidget* parent, int max_length)
{
    QLineEdit* box = text_box(parent, "mserial", max_length);
    // Bars the user's typing only; setText() still fills the box, up to max_length.
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignCenter);
    return box;
}

QPlainTextEdit* remarks_box(QWidget* parent, int max_length)
{
    QPlainTextEdit* box = note_box(parent, "mattach", max_length);
    box->setToolTip(QStringLiteral("ملاحظات"));
    return box;
}

QLabel* caption_label(const QString& text, QWidget* parent)
{
    return new QLabel(text, parent);
}

} // namespace kavon::admin
