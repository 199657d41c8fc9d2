#include "secretariat/cartable/messages/message_send.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "database/connection.h"
#include "database/dialect.h"
#include "database/system_log.h"
#include "documents/kinds/document_kinds.h"
#include "database/whole_file.h"

namespace kavon::secretariat {

using namespace kavon::documents;

namespace {

const document_kind& workflow() { return document_kinds::registry().kind(QStringLiteral("workflow")); }

message_outcome refused(const QString& text, const QString& focus = {})
{
    message_outcome out;
    out.refusal = text;
    out.focus = focus;
    return out;
}

bool ends_as_folder(const QString& path) { return path.endsWith(u'/') || path.endsWith(u'\\'); }

} // namespace

std::vector<message_user> message_users(connection& conn, short company)
{
    std::vector<message_user> out;
    const auto rows = conn.rows(QStringLiteral("SELECT name, computer_name FROM (SELECT DISTINCT name, computer_name FROM carbar "
                                               "WHERE active = 0 AND company = ?) u ORDER BY %1, computer_name")
                                    .arg(conn.sql().persian_order(QStringLiteral("name"))),
                                {company});
    for (const auto& r : rows)
        out.push_back({r.at(0).toString().trimmed(), r.at(1).toString().trimmed()});
    return out;
}

QStringList every_message_user(connection& conn, short company)
{
    QStringList names;
    for (const message_user& u : message_users(conn, company))
        if (!names.contains(u.name))
            names << u.name;
    return names;
}

message_outcome check_message(const message_input& input, QByteArray* bytes)
{
    const QString text = input.text.trimmed();
    if (text.isEmpty())
        return refused(message_texts::no_text, QStringLiteral("mmessage"));
    if (text.size() > message_longest)
        return refused(message_texts::too_long, QStringLiteral("mmessage"));
    if (input.recipients.isEmpty())
        return refused(message_texts::no_recipient, QStringLiteral("SSDBGrid1"));
    const QString path = input.path.trimmed();
    if (!path.isEmpty()) {
        if (ends_as_folder(path)) {
            // A folder answers with its first file: a folder that holds one
            // is no file to send; an empty or missing one is no path at all.
            const bool holds_files = !QDir(path).entryList(QDir::Files | QDir::Hidden).isEmpty();
            return refused(holds_files ? message_texts::folder_path : message_texts::bad_path, QStringLiteral("mpath"));
        }
        const QFileInfo info(path);
        if (!info.isFile())
            return refused(message_texts::bad_path, QStringLiteral("mpath"));
        if (bytes) {
            QFile f;
            if (!open_outside_file(f, path))
                return refused(message_texts::bad_path, QStringLiteral("mpath"));
            *bytes = f.readAll();
        }
    }
    return {};
}

send_request message_request(const store::login& who, const message_input& input, const QByteArray& bytes)
{
    send_request r;
    r.kind = &workflow();
    r.document_register = workflow_document_register();
    const QString today = who.today.isEmpty() ? companies::server_stamp(who.db()).left(10) : who.today;
    r.record = workflow_record(today, message_texts::subject, input.text, who.actor.name);
    r.subject = message_texts::subject;
    r.insert_log = message_texts::insert_log;
    r.refer_log = message_texts::refer_log;
    // One line per named grid row, a name picked twice included; blank rows
    // are passed over and keep their place in the numbering.
    for (int row = 0; row < input.recipients.size(); ++row) {
        const QString name = input.recipients.at(row).trimmed();
        if (name.isEmpty())
            continue;
        referral_line l;
        l.radif = row;
        l.recipient = name;
        l.action = message_texts::action;
        l.priority = referral_texts::urgent;
        r.lines.push_back(l);
    }
    // Any active user of the company, whether or not a post names them:
    // read under the send's lock, so a user made inactive meanwhile is
    // refused at the grid row that names them.
    r.recipient_check = [company = who.company](connection& conn, const std::vector<referral_line>& lines) {
        QSet<QString> active;
        for (const message_user& u : message_users(conn, company))
            active.insert(u.name);
        for (const referral_line& l : lines)
            if (!active.contains(l.recipient.trimmed()))
                return referral_texts::line_error + QString::number(l.radif + 1) + u'\r' + referral_texts::recipient_invalid;
        return QString();
    };
    const QString path = input.path.trimmed();
    if (!path.isEmpty())
        r.files.push_back({path, input.text.trimmed(), bytes});
    return r;
}

message_outcome send_message(const store::login& who, const message_input& input)
{
    if (!who.allowed(message_right))
        return refused(message_texts::no_access);
    QByteArray bytes;
    message_outcome out = check_message(input, &bytes);
    if (!out.refusal.isEmpty())
        return out;
    const referral_actor actor{who.company, who.actor.serial, who.actor.name, who.today};
    const send_outcome sent = send_document(who.db(), actor, message_request(who, input, bytes));
    if (!sent.done)
        return refused(sent.refusal, QStringLiteral("SSDBGrid1"));
    out.done = true;
    out.number = sent.number;
    out.serials = sent.serials;
    return out;
}

} // namespace kavon::secretariat
