/*
 * Builds the SMS and e-mail lists as bytes in memory, names their files and writes them. Both
 * builders walk the persons in order, skip those without the contact they need, drop repeated
 * pairs and turn the finished text into cp1256 in one go.
 */
#include "app/gridtools/contact_lists.h"

#include <QSet>

#include "database/whole_file.h"
#include "services/files/code_page.h"
#include "services/files/safe_name.h"

namespace kavon::gridtools {

namespace {

QString quoted(const QString& text)
{
    // An inner quote is doubled so that it does not end the field early: Ali "Bob" becomes "Ali
    // ""Bob""".
    QString inner = text;
    inner.replace(u'"', QLatin1String("\"\""));
    return u'"' + inner + u'"';
}

} // namespace

QByteArray sms_list_bytes(const std::vector<person_contact>& persons)
{
    QSet<QPair<QString, QString>> seen;
    QString text;
    for (const person_contact& p : persons) {
        // The name is part of the key, so one number under two names is listed twice, although
        // only the number is written.
        if (p.mobile.isEmpty() || seen.contains({p.mobile, p.name}))
            continue;
        seen.insert({p.mobile, p.name});
        text += p.mobile + QLatin1String("\r\n");
    }
    return to_cp1256(text);
}

QByteArray mail_list_bytes(const std::vector<person_contact>& persons)
{
    QSet<QPair<QString, QString>> seen;
    QString text = QStringLiteral("\"Name\",\"E-mail\"\r\n");
    for (const person_contact& p : persons) {
        if (p.e_mail.isEmpty() || seen.contains({p.e_mail, p.name}))
            continue;
        seen.insert({p.e_mail, p.name});
        text += quoted(p.name) + u',' + quoted(p.e_mail) + QLatin1String("\r\n");
    }
    return to_cp1256(text);
}

QString sms_list_file_name(const QString& computer)
{
    return safe_file_name_component(computer) + QStringLiteral("_sms.txt");
}

QString mail_list_file_name(int user_serial)
{
    return QString::number(user_serial) + QStringLiteral("_mail.CSV");
}

bool write_list_file(const QString& path, const QByteArray& bytes, QString* error)
{
    return write_whole_file(path, bytes, error);
}

} // namespace kavon::gridtools
