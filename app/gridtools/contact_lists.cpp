#include "app/gridtools/contact_lists.h"

#include <QHash>
#include <QSaveFile>
#include <QSet>

#include "database/connection.h"
#include "services/files/code_page.h"
#include "services/files/safe_name.h"

namespace kavon::gridtools {

namespace {

QString right_trimmed(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return text.left(end);
}

QString joined(const QString& a, const QString& b, const QString& c)
{
    return a + u' ' + b + u' ' + c;
}

QString quoted(const QString& text)
{
    QString inner = text;
    inner.replace(u'"', QLatin1String("\"\""));
    return u'"' + inner + u'"';
}

} // namespace

std::vector<person_contact> gather_persons(connection& conn, short company, const QStringList& names)
{
    // One read of the company's persons; each grid row is then looked up in
    // memory.
    const auto rows = conn.rows(QStringLiteral("SELECT family, name, laghab, e_mail, FAX1, FAX2, mobile, serial "
                                               "FROM file_person WHERE company = ? ORDER BY serial"),
                                {int(company)});
    QHash<QString, person_contact> by_name;
    for (const QVariantList& r : rows) {
        const QString family = r[0].toString(), first = r[1].toString(), title = r[2].toString();
        const QString key = right_trimmed(joined(family, first, title));
        if (by_name.contains(key))
            continue;   // the first by code wins
        person_contact p;
        p.name = joined(title, first, family).trimmed();
        p.e_mail = r[3].toString().trimmed();
        p.fax = (r[4].toString() + r[5].toString()).trimmed();
        p.mobile = r[6].toString().trimmed();
        p.serial = r[7].toString().trimmed();
        by_name.insert(key, p);
    }
    std::vector<person_contact> out;
    for (const QString& name : names) {
        const auto it = by_name.constFind(right_trimmed(name));
        if (it != by_name.constEnd())
            out.push_back(*it);
    }
    return out;
}

QByteArray sms_list_bytes(const std::vector<person_contact>& persons)
{
    QSet<QPair<QString, QString>> seen;
    QString text;
    for (const person_contact& p : persons) {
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

bool write_list_file(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace kavon::gridtools
