#include "viewers/treasury/treasury_records.h"

#include <optional>

#include "database/connection.h"
#include "database/schema.h"
#include "viewers/frame/record_texts.h"

namespace kavon::viewers::treasury {

namespace {

// Every declared column of a document's line, as its rows carry them.
const QStringList& document_columns()
{
    static const QStringList columns = schema::year().table(QStringLiteral("nagad_sanad")).column_names();
    return columns;
}

// The rows of one document, by line.
std::vector<QVariantList> document_rows(connection& conn, short company, int no_sanad, qint64 serial)
{
    QStringList select;
    for (const QString& c : document_columns())
        select << QStringLiteral("s.") + c;
    select << QStringLiteral("p.family") << QStringLiteral("p.name") << QStringLiteral("p.laghab")
           << QStringLiteral("p.no_person") << QStringLiteral("t.family") << QStringLiteral("t.name")
           << QStringLiteral("t.laghab") << QStringLiteral("t.serial")
           << QStringLiteral("(SELECT MIN(c.center_name) FROM center c WHERE c.company = s.company AND c.center_code = RTRIM(s.center))")
           << QStringLiteral("(SELECT MIN(j.projeh_name) FROM projeh j WHERE j.company = s.company AND j.projeh_code = RTRIM(s.projeh))");
    return conn.rows(QStringLiteral("SELECT %1 FROM nagad_sanad s "
                                    "LEFT JOIN file_person p ON p.company = s.company AND p.serial = s.person "
                                    "LEFT JOIN file_person t ON t.company = s.company AND t.serial = RTRIM(s.person_trans) "
                                    "WHERE s.company = ? AND s.no_sanad = ? AND s.serial = ? ORDER BY s.radif")
                         .arg(select.join(QStringLiteral(", "))),
                     {company, no_sanad, serial});
}

} // namespace

viewer_document treasury_document(connection& conn, short company, int no_sanad, qint64 serial)
{
    viewer_document out;
    std::vector<QVariantList> rows;
    if (serial != 0)
        rows = document_rows(conn, company, no_sanad, serial);
    if (rows.empty()) {
        const QVariant newest = conn.scalar(QStringLiteral("SELECT MAX(serial) FROM nagad_sanad WHERE company = ? AND no_sanad = ?"),
                                            {company, no_sanad});
        if (newest.isNull())
            return out;
        serial = newest.toLongLong();
        rows = document_rows(conn, company, no_sanad, serial);
        if (rows.empty())
            return out;
    }
    for (const QVariantList& r : rows) {
        kit::field_row line;
        int i = 0;
        for (const QString& c : document_columns())
            line.insert(c, r.at(i++));
        const QVariant family = r.at(i++), name = r.at(i++), title = r.at(i++);
        line.insert(QStringLiteral("person_name"), person_title(family, name, title));
        line.insert(QStringLiteral("no_person"), r.at(i++));
        const QVariant t_family = r.at(i++), t_name = r.at(i++), t_title = r.at(i++);
        const QVariant t_serial = r.at(i++);
        // The hand-over person: both empty when the line names none or an unknown one.
        const bool known = !t_serial.isNull() && !line.value(QStringLiteral("person_trans")).toString().trimmed().isEmpty();
        line.insert(QStringLiteral("person_trans_name"), known ? person_title(t_family, t_name, t_title) : QString());
        line.insert(QStringLiteral("person_trans_code"), known ? t_serial.toString().trimmed() : QString());
        line.insert(QStringLiteral("center_name"), r.at(i++));
        line.insert(QStringLiteral("projeh_name"), r.at(i++));
        out.lines.push_back(line);
    }
    out.header = out.lines.front();
    out.found = true;
    out.key = out.serial = serial;
    return out;
}

namespace {

// An account's bank, branch and number, trimmed; none when the company has no such account.
std::optional<QStringList> account_parts(connection& conn, short company, qint64 account)
{
    const auto rows = conn.rows(QStringLiteral("SELECT bank, shoab, num_hasab FROM nagad_bank WHERE company = ? AND serial = ?"),
                                {company, account});
    if (rows.empty())
        return std::nullopt;
    const QVariantList& r = rows.front();
    return QStringList{r.at(0).toString().trimmed(), r.at(1).toString().trimmed(), r.at(2).toString().trimmed()};
}

} // namespace

QString account_text(connection& conn, short company, qint64 account, bool delivery)
{
    const std::optional<QStringList> p = account_parts(conn, company, account);
    if (!p)
        return {};
    return delivery ? p->at(0) + u',' + p->at(1) + u',' + p->at(2) : p->at(2) + u',' + p->at(1) + u',' + p->at(0);
}

QString account_name(connection& conn, short company, qint64 account)
{
    std::optional<QStringList> p = account_parts(conn, company, account);
    if (!p)
        return {};
    p->removeAll(QString());
    return p->join(u',');
}

std::vector<kit::field_row> cheque_history(connection& conn, short company, qint64 serial, const QString& cheque)
{
    std::vector<kit::field_row> out;
    const QString number = cheque.trimmed();
    if (number.isEmpty())
        return out;
    const auto rows = conn.rows(QStringLiteral("SELECT situation_name, date, bank, ruved_bank, hasab, radif "
                                               "FROM nagad_sanad_situation WHERE company = ? AND serial = ? "
                                               "AND check_hasab = ? ORDER BY radif"),
                                {company, serial, number});
    for (const QVariantList& r : rows) {
        kit::field_row row;
        row.insert(QStringLiteral("situation_name"), r.at(0).toString().trimmed());
        row.insert(QStringLiteral("date"), r.at(1).toString().trimmed());
        row.insert(QStringLiteral("bank"), r.at(2));
        row.insert(QStringLiteral("account"), account_text(conn, company, r.at(2).toLongLong()));
        row.insert(QStringLiteral("ruved_bank"), r.at(3).toString().trimmed());
        row.insert(QStringLiteral("hasab"), r.at(4));
        out.push_back(row);
    }
    return out;
}

std::vector<kit::field_row> invoice_links(connection& conn, short company, int no_sanad, qint64 serial)
{
    std::vector<kit::field_row> out;
    const auto rows = conn.rows(QStringLiteral("SELECT forosh, kharid, number_check, amount, year, no_kharid_forosh, vagozar "
                                               "FROM nagad_sanad_factor WHERE company = ? AND no_sanad = ? AND serial = ?"),
                                {company, no_sanad, serial});
    for (const QVariantList& r : rows) {
        kit::field_row link;
        link.insert(QStringLiteral("forosh"), r.at(0).toString().trimmed());
        link.insert(QStringLiteral("kharid"), r.at(1).toString().trimmed());
        link.insert(QStringLiteral("number_check"), r.at(2).toString().trimmed());
        link.insert(QStringLiteral("amount"), r.at(3).toLongLong());
        link.insert(QStringLiteral("year"), r.at(4).toInt());
        link.insert(QStringLiteral("no_kharid_forosh"), r.at(5).toInt());
        link.insert(QStringLiteral("vagozar"), r.at(6).toInt());
        out.push_back(link);
    }
    return out;
}

} // namespace kavon::viewers::treasury
