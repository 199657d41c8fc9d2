#include "parties/phone_tools.h"

#include "database/store/logged_write.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "database/connection.h"
#include "database/system_log.h"
#include "database/whole_file.h"
#include "services/files/code_page.h"
#include "services/files/recordset_xml.h"
#include "services/login_state.h"

namespace kavon::parties {

namespace {

const QString administrator_right = QStringLiteral("menu_amkan_carbar");

bool is_administrator(const login_state& state)
{
    return state.right_keys.contains(administrator_right, Qt::CaseInsensitive);
}

} // namespace

bool maintenance_tools_offered(const QString& data_root, const login_state& state)
{
    return QFileInfo::exists(QDir(data_root).filePath(QStringLiteral("tirvan.txt"))) && is_administrator(state);
}

std::optional<std::vector<person_phone>> read_phone_list(const QString& path)
{
    QByteArray bytes;
    if (!QFileInfo::exists(path) || !read_bounded_file(path, 16 * 1024 * 1024, bytes))
        return std::nullopt;
    std::vector<person_phone> out;
    QString text = from_cp1256(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    for (const QString& line : lines)
        out.push_back({line.section(u'\t', 0, 0), line.contains(u'\t') ? line.section(u'\t', 1) : QString()});
    return out;
}

std::optional<int> delete_phone_everywhere(connection& conn, const login_state& state, const QString& number)
{
    const QString tel = number.trimmed();
    if (tel.isEmpty() || !is_administrator(state))
        return std::nullopt;
    store::login who;
    who.conn = &conn;
    who.company = state.current_company;
    who.actor = {state.current_user_serial, state.current_user_name, state.current_company};
    return store::logged_write<int>(
        who, {},
        [&](connection& c) {
            return c.exec(QStringLiteral("DELETE FROM file_person_tel WHERE company = ? AND tel = ?"),
                          {state.current_company, tel})
                .numRowsAffected();
        },
        store::write_log{companies::log_words::remove, QStringLiteral(" حذف شماره تلفن از اشخاص ") + tel, {}});
}

QString fax_list_name(const QString& persian_date, const QTime& local)
{
    QString digits = persian_date;
    digits.remove(u'/');
    return QStringLiteral("fax_file%1_%2_%3.xml").arg(digits).arg(local.hour()).arg(local.minute());
}

QByteArray fax_list_bytes(const std::vector<person_phone>& work_list)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    recordset_writer writer(out, {{QStringLiteral("subject"), field_type::text, 200},
                                  {QStringLiteral("person_name"), field_type::text, 200},
                                  {QStringLiteral("fax"), field_type::text, 200}});
    QSet<QString> seen;
    for (const person_phone& p : work_list) {
        const QString number = p.tel.trimmed();
        if (seen.contains(number))
            continue;
        seen.insert(number);
        writer.write_row({QStringLiteral(""), QStringLiteral(""), number});
    }
    writer.finish();
    return out.data();
}

std::vector<person_phone> winfax_list(connection& conn, short company, const std::vector<person_phone>& work_list)
{
    // The numbers the company's phone lines hold more than once, read once.
    QSet<QString> shared;
    for (const QVariantList& r : conn.rows(QStringLiteral("SELECT tel FROM file_person_tel WHERE company = ? AND tel IS NOT NULL "
                                                          "GROUP BY tel HAVING count(*) > 1"),
                                           {int(company)}))
        shared.insert(r.at(0).toString());
    std::vector<person_phone> out;
    QSet<QPair<QString, QString>> seen;
    for (const person_phone& p : work_list) {
        const QPair<QString, QString> pair{p.tel.trimmed(), p.mahal.trimmed()};
        if (seen.contains(pair))
            continue;
        seen.insert(pair);
        if (!shared.contains(pair.first))
            out.push_back({pair.first, pair.second});
    }
    return out;
}

QByteArray winfax_bytes(const std::vector<person_phone>& pairs)
{
    QString text;
    for (const person_phone& p : pairs)
        text += p.mahal.trimmed() + u',' + p.tel.trimmed() + QStringLiteral("\r\n");
    return to_cp1256(text);
}

} // namespace kavon::parties
