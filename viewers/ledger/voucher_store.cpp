#include "viewers/ledger/voucher_store.h"

#include <tuple>

#include "database/connection.h"
#include "database/store/declared_query.h"
#include "kit/view/view_reads.h"
#include "viewers/ledger/voucher_rules.h"

namespace kavon::viewers::ledger {

namespace {

// The columns of a voucher and of its lines that the viewer shows, links
// and counts with, as its layout declares them, with the voucher's
// `no_sanad` and the lines' `radif` and `number`. The rest (the keys the
// statement fixes, who saved and approved it, its final marks) stay
// unread: a voucher of a thousand lines is read on every open.
const QStringList& read_header_columns()
{
    static const QStringList columns = [] {
        QStringList shown{QStringLiteral("no_sanad")};
        for (const kit::shown_part& part : voucher_layout())
            shown << kit::shown_fields(part);
        return kit::table_fields(QStringLiteral("hasab_sanad"), shown);
    }();
    return columns;
}

const QStringList& read_line_columns()
{
    static const QStringList columns = kit::table_fields(
        QStringLiteral("hasab_sanad_radif"),
        kit::shown_fields(kit::shown_grid{{}, voucher_columns()}) << QStringLiteral("radif") << QStringLiteral("number"));
    return columns;
}

// The names and flags joined in from the chart, as the lines carry them: a
// flag reads "1" or "0", a name stays null where none was found.
const std::pair<const char*, kit::read_field> joined[] = {
    {"m.name", {QStringLiteral("hasab_name")}},
    {"t.name", {QStringLiteral("TAF_name")}},
    {"m.quantity", {QStringLiteral("c_quantity"), kit::kept_flag}},
    {"m.dollar", {QStringLiteral("c_dollar"), kit::kept_flag}},
    {"m.group_taf", {QStringLiteral("c_group_taf"), kit::kept_flag}},
    {"m.control_save", {QStringLiteral("c_control_save"), kit::kept_flag}},
    {"m.control_aghdam", {QStringLiteral("c_control_aghdam"), kit::kept_flag}},
    {"m.taf_ok", {QStringLiteral("taf_ok"), kit::kept_flag}}};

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
    QStringList select = kit::qualified(QStringLiteral("r"), line_columns);
    for (const auto& [item, field] : joined)
        select << QString::fromLatin1(item);
    static const kit::read_shape shape = [&line_columns] {
        std::vector<kit::read_field> fields = kit::made_of(line_columns, [](const QString& c) { return kit::read_field{c}; });
        for (const auto& [item, field] : joined)
            fields.push_back(field);
        return kit::read_shape(std::move(fields));
    }();
    out.lines = shape.rows(kit::select_rows(conn, select,
                                            "FROM hasab_sanad_radif r "
                                            "LEFT JOIN hasab_hasab m ON m.company = r.company AND m.level_hasab = 4 "
                                            "AND m.number3 = r.number3 AND m.number4 = r.number4 "
                                            "LEFT JOIN hasab_hasab t ON t.company = r.company AND t.level_hasab = 5 "
                                            "AND t.number5 = r.number5 AND r.number5 <> '' "
                                            "WHERE r.company = ? AND r.serial = ? ORDER BY r.radif",
                                            {company, out.serial}));
    return out;
}

QString name_of(connection& conn, short company, coded_name what, const QString& code)
{
    // Each name's table, its column and its code's column (the chart's at a level).
    static const std::tuple<const char*, const char*, const char*, int> coded[] = {
        {"hasab_hasab", "name", "number3", 3}, {"center", "center_name", "center_code", 0},
        {"projeh", "projeh_name", "projeh_code", 0}};
    if (code.trimmed().isEmpty())
        return {};
    const auto& [table, name, code_column, level] = coded[int(what)];
    store::declared_query q(conn, QString::fromLatin1(table));
    q.select({QString::fromLatin1(name)}).equal(QStringLiteral("company"), company).equal(QString::fromLatin1(code_column), code);
    if (level)
        q.equal(QStringLiteral("level_hasab"), level);
    return q.limit(1).scalar().toString().trimmed();
}

} // namespace kavon::viewers::ledger
