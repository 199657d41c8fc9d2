#include "viewers/treasury/treasury_records.h"

#include <optional>

#include "database/connection.h"
#include "database/store/named_select.h"
#include "viewers/frame/record_texts.h"

namespace kavon::viewers::treasury {

namespace {

// The rows of one document, by line.
std::vector<QVariantMap> document_rows(connection& conn, short company, int no_sanad, qint64 serial)
{
    const QString s = QStringLiteral("s");
    return store::named_select(QStringLiteral("nagad_sanad s "
                                              "LEFT JOIN file_person p ON p.company = s.company AND p.serial = s.person "
                                              "LEFT JOIN file_person t ON t.company = s.company AND t.serial = RTRIM(s.person_trans)"))
        .columns_of(s, QStringLiteral("nagad_sanad"))
        .items_of(QStringLiteral("p"), person_parts, QStringLiteral("p."))
        .item(QStringLiteral("no_person"), QStringLiteral("p.no_person"))
        .items_of(QStringLiteral("t"), person_parts, QStringLiteral("t."))
        .item(QStringLiteral("t.serial"), QStringLiteral("t.serial"))
        .name_by_code(QStringLiteral("center_name"), {QStringLiteral("center"), QStringLiteral("center_name"), QStringLiteral("center_code")}, s,
                      QStringLiteral("center"))
        .name_by_code(QStringLiteral("projeh_name"), {QStringLiteral("projeh"), QStringLiteral("projeh_name"), QStringLiteral("projeh_code")}, s,
                      QStringLiteral("projeh"))
        .rows(conn, QStringLiteral("WHERE s.company = ? AND s.no_sanad = ? AND s.serial = ? ORDER BY s.radif"), {company, no_sanad, serial});
}

} // namespace

viewer_document treasury_document(connection& conn, short company, int no_sanad, qint64 serial)
{
    viewer_document out;
    std::vector<QVariantMap> rows;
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
    for (QVariantMap& line : rows) {
        line.insert(QStringLiteral("person_name"), take_person_title(line, QStringLiteral("p.")));
        const QString hand_over = take_person_title(line, QStringLiteral("t."));
        const QVariant t_serial = line.take(QStringLiteral("t.serial"));
        // The hand-over person: both empty when the line names none or an unknown one.
        const bool known = !t_serial.isNull() && !line.value(QStringLiteral("person_trans")).toString().trimmed().isEmpty();
        line.insert(QStringLiteral("person_trans_name"), known ? hand_over : QString());
        line.insert(QStringLiteral("person_trans_code"), known ? t_serial.toString().trimmed() : QString());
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
    const QString number = cheque.trimmed();
    if (number.isEmpty())
        return {};
    std::vector<kit::field_row> out =
        store::named_select(QStringLiteral("nagad_sanad_situation h"))
            .items_of(QStringLiteral("h"), {QStringLiteral("situation_name"), QStringLiteral("date"), QStringLiteral("bank"),
                                            QStringLiteral("ruved_bank"), QStringLiteral("hasab")})
            .rows(conn, QStringLiteral("WHERE h.company = ? AND h.serial = ? AND h.check_hasab = ? ORDER BY h.radif"),
                  {company, serial, number});
    for (kit::field_row& row : out) {
        for (const QString& c : {QStringLiteral("situation_name"), QStringLiteral("date"), QStringLiteral("ruved_bank")})
            row.insert(c, row.value(c).toString().trimmed());
        row.insert(QStringLiteral("account"), account_text(conn, company, row.value(QStringLiteral("bank")).toLongLong()));
    }
    return out;
}

std::vector<kit::field_row> invoice_links(connection& conn, short company, int no_sanad, qint64 serial)
{
    const QStringList texts = {QStringLiteral("forosh"), QStringLiteral("kharid"), QStringLiteral("number_check")};
    const QStringList marks = {QStringLiteral("year"), QStringLiteral("no_kharid_forosh"), QStringLiteral("vagozar")};
    std::vector<kit::field_row> out =
        store::named_select(QStringLiteral("nagad_sanad_factor f"))
            .items_of(QStringLiteral("f"), texts + marks + QStringList{QStringLiteral("amount")})
            .rows(conn, QStringLiteral("WHERE f.company = ? AND f.no_sanad = ? AND f.serial = ?"), {company, no_sanad, serial});
    for (kit::field_row& link : out) {
        for (const QString& c : texts)
            link.insert(c, link.value(c).toString().trimmed());
        for (const QString& c : marks)
            link.insert(c, link.value(c).toInt());
        link.insert(QStringLiteral("amount"), link.value(QStringLiteral("amount")).toLongLong());
    }
    return out;
}

} // namespace kavon::viewers::treasury
