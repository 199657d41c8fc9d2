#include "viewers/ledger/voucher_store.h"

#include "database/connection.h"
#include "database/schema.h"
#include "database/store/declared_query.h"
#include "kit/fields/field_order.h"

namespace kavon::viewers::ledger {

namespace {

// The joined names and flags, as the lines carry them.
const QStringList joined = {QStringLiteral("hasab_name"),      QStringLiteral("TAF_name"),
                            QStringLiteral("c_quantity"),      QStringLiteral("c_dollar"),
                            QStringLiteral("c_group_taf"),     QStringLiteral("c_control_save"),
                            QStringLiteral("c_control_aghdam"), QStringLiteral("taf_ok")};

// The columns of a voucher and of its lines that the viewer shows, links
// and counts with, as the layout declares them. The rest (the keys the
// statement fixes, who saved and approved it, its final marks) stay unread:
// a voucher of a thousand lines is read on every open.
const QStringList& read_header_columns()
{
    static const QStringList columns = schema::year().table(QStringLiteral("hasab_sanad")).column_names_of(
        {QStringLiteral("serial"), QStringLiteral("date"), QStringLiteral("attach"), QStringLiteral("final"),
         QStringLiteral("no_sanad"), QStringLiteral("number_ataf"), QStringLiteral("date_ataf"),
         QStringLiteral("station"), QStringLiteral("desc_ataf"), QStringLiteral("paygir"),
         QStringLiteral("radif_date"), QStringLiteral("control_green"), QStringLiteral("control_red"),
         QStringLiteral("copy")});
    return columns;
}

const QStringList& read_line_columns()
{
    static const QStringList columns = schema::year().table(QStringLiteral("hasab_sanad_radif")).column_names_of(
        {QStringLiteral("radif"),      QStringLiteral("number"),        QStringLiteral("number1"),
         QStringLiteral("number2"),    QStringLiteral("number3"),       QStringLiteral("number4"),
         QStringLiteral("number5"),    QStringLiteral("explain"),       QStringLiteral("debit"),
         QStringLiteral("credit"),     QStringLiteral("center"),        QStringLiteral("projeh"),
         QStringLiteral("dollar"),     QStringLiteral("no_dollar"),     QStringLiteral("kavon"),
         QStringLiteral("no_kavon"),   QStringLiteral("dollar_change"), QStringLiteral("kharid"),
         QStringLiteral("sale"),       QStringLiteral("check_number"),  QStringLiteral("nagad"),
         QStringLiteral("no_nagad"),   QStringLiteral("gharar"),        QStringLiteral("anbar"),
         QStringLiteral("no_anbar"),   QStringLiteral("quantity"),      QStringLiteral("quantity_change")});
    return columns;
}

} // namespace

viewer_document voucher_by_tracking(connection& conn, short company, qint64 paygir)
{
    viewer_document out;
    const QStringList& header_columns = read_header_columns();
    const QStringList& line_columns = read_line_columns();
    const routines::record_set head = store::declared_query(conn, QStringLiteral("hasab_sanad"))
                                          .select(header_columns)
                                          .equal(QStringLiteral("company"), company)
                                          .equal(QStringLiteral("paygir"), paygir)
                                          .limit(1)
                                          .rows();
    if (head.empty())
        return out;
    for (const QString& c : header_columns)
        out.header.insert(c, head.value(0, c));
    out.found = true;
    out.key = paygir;
    out.serial = head.value(0, QStringLiteral("serial")).toLongLong();

    // The subsidiary account of a line is the level-4 account under its
    // general and subsidiary codes; its detail account the level-5 one
    // under its detail code.
    QStringList select;
    for (const QString& c : line_columns)
        select << QStringLiteral("r.") + c;
    select << QStringLiteral("m.name") << QStringLiteral("t.name") << QStringLiteral("m.quantity")
           << QStringLiteral("m.dollar") << QStringLiteral("m.group_taf") << QStringLiteral("m.control_save")
           << QStringLiteral("m.control_aghdam") << QStringLiteral("m.taf_ok");
    const auto rows = conn.rows(
        QStringLiteral("SELECT %1 FROM hasab_sanad_radif r "
                       "LEFT JOIN hasab_hasab m ON m.company = r.company AND m.level_hasab = 4 "
                       "AND m.number3 = r.number3 AND m.number4 = r.number4 "
                       "LEFT JOIN hasab_hasab t ON t.company = r.company AND t.level_hasab = 5 "
                       "AND t.number5 = r.number5 AND r.number5 <> '' "
                       "WHERE r.company = ? AND r.serial = ? ORDER BY r.radif")
            .arg(select.join(QStringLiteral(", "))),
        {company, out.serial});
    // A flag reads "1" or "0"; a name stays null where none was found.
    const qsizetype first_joined = line_columns.size();
    std::vector<bool> flag(size_t(first_joined + joined.size()), false);
    for (qsizetype j = 0; j < joined.size(); ++j)
        flag[size_t(first_joined + j)] = joined.at(j).startsWith(u'c') || joined.at(j) == QLatin1String("taf_ok");
    static const kit::field_order fields(line_columns + joined);
    out.lines.reserve(rows.size());
    for (const QVariantList& r : rows)
        out.lines.push_back(fields.row([&](int i) {
            const QVariant& v = r.at(i);
            return flag[size_t(i)] ? QVariant(v.isNull() ? QStringLiteral("0") : QString::number(v.toInt())) : v;
        }));
    return out;
}

namespace {

QString name_of(connection& conn, const QString& table, const QString& column, const QVariantMap& where)
{
    store::declared_query q(conn, table);
    q.select({column});
    for (auto it = where.cbegin(); it != where.cend(); ++it)
        q.equal(it.key(), it.value());
    return q.limit(1).scalar().toString().trimmed();
}

} // namespace

QString general_account_name(connection& conn, short company, const QString& number3)
{
    if (number3.trimmed().isEmpty())
        return {};
    return name_of(conn, QStringLiteral("hasab_hasab"), QStringLiteral("name"),
                   {{QStringLiteral("company"), company}, {QStringLiteral("level_hasab"), 3},
                    {QStringLiteral("number3"), number3}});
}

QString centre_name(connection& conn, short company, const QString& code)
{
    if (code.trimmed().isEmpty())
        return {};
    return name_of(conn, QStringLiteral("center"), QStringLiteral("center_name"),
                   {{QStringLiteral("company"), company}, {QStringLiteral("center_code"), code}});
}

QString project_name(connection& conn, short company, const QString& code)
{
    if (code.trimmed().isEmpty())
        return {};
    return name_of(conn, QStringLiteral("projeh"), QStringLiteral("projeh_name"),
                   {{QStringLiteral("company"), company}, {QStringLiteral("projeh_code"), code}});
}

} // namespace kavon::viewers::ledger
