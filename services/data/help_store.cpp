/*
 * Opens the help database of a server and reads, files and prints the topics in its help_system
 * table. open_help_database gives the connection, or null, and help_store keeps a reference to it,
 * so the connection must outlive the store. Reads share one SELECT text and topic_of; save works
 * out the group number that topics and print_rows later sort and filter by.
 */
#include "services/data/help_store.h"

#include <QFile>

#include "database/connection.h"
#include "database/data_root.h"
#include "database/dialect.h"
#include "database/schema.h"
#include "database/store/replace_rows.h"
#include "database/year_store.h"

namespace kavon::help {

const QString not_installed = QStringLiteral(" راهنماي سيستم نصب نشده است ");

namespace {

const QString help_database = QStringLiteral("help_account");

// topic_of reads these columns by position, so both must change together. The trailing blank lets
// callers append WHERE or ORDER BY.
const QString topic_columns = QStringLiteral("SELECT name, caption, attach, radif, no FROM help_system ");

help_topic topic_of(const QVariantList& r)
{
    return {r.value(0).toString().trimmed(), r.value(1).toString().trimmed(), r.value(2).toString().trimmed(),
            r.value(3).toInt(), r.value(4).toInt()};
}

} // namespace

int help_group(const QString& name, const QString& caption)
{
    const QString n = name.trimmed().toUpper();
    // 12345 marks a name that matched nothing; it leaves the function as group 20.
    int group = 12345;
    if (n == QLatin1String("MAIN"))
        group = 0;
    // MAIN above must be the whole name, while these match as beginnings: "SALE_LIST" is group 7,
    // because LIST does not stand at its start.
    static const std::pair<const char*, int> prefixes[] = {
        {"HASAB", 1}, {"NAGAD", 2}, {"BOJEH", 3}, {"STOCK", 4}, {"ANBAR", 5}, {"KHARID", 6}, {"SALE", 7},
        {"AMVAL", 8}, {"KAVON", 9}, {"GHARAR", 10}, {"MONSHI", 11}, {"FILE", 12}, {"LIST", 13}, {"PERSON", 16}};
    for (const auto& [prefix, no] : prefixes)
        if (n.startsWith(QLatin1String(prefix)))
            group = no;
    const QString title = caption.trimmed();
    // Tested after the name so that the title wins: even "main" becomes group 14 with this ending.
    if (title.endsWith(QStringLiteral("امكانات")))
        group = 14;
    if (title.endsWith(QStringLiteral("توليد")))
        group = 15;
    return group == 12345 ? 20 : group;
}

std::unique_ptr<connection> open_help_database(const server_entry& server, int timeout_seconds)
{
    connection_params p = year_store::params(server, QStringLiteral("1400"), timeout_seconds);
    // Replaces the year database's name in the parameters, so the connection goes to the help
    // data.
    p.database = server.local ? data_root::file(help_database + QStringLiteral(".sqlite")) : help_database;
    // Asked before connecting; callers must test the result for null.
    if (!dialect::make(p.engine)->database_exists(p))
        return nullptr;
    auto conn = connection::open(p);
    // A database that exists without the table gets it here, from the definition in the year
    // schema.
    if (!conn->sql().table_exists(*conn, QStringLiteral("help_system")))
        for (const QString& sql : conn->sql().create_table_sql(schema::year().table(QStringLiteral("help_system"))))
            conn->exec(sql);
    return conn;
}

bool help_edit_mode()
{
    return QFile::exists(data_root::file(QStringLiteral("help_system.txt")));
}

help_store::help_store(connection& conn) : conn_(conn) {}

std::optional<help_topic> help_store::topic(const QString& name) const
{
    const auto rows = conn_.rows(topic_columns + QStringLiteral("WHERE name = ?"), {name.trimmed()});
    if (rows.empty())
        return std::nullopt;
    return topic_of(rows.front());
}

std::vector<help_topic> help_store::topics() const
{
    std::vector<help_topic> out;
    for (const QVariantList& r : conn_.rows(topic_columns + QStringLiteral("ORDER BY no, radif")))
        out.push_back(topic_of(r));
    return out;
}

void help_store::save(const help_topic& t)
{
    const QString name = t.name.trimmed();
    const QString caption = t.caption.trimmed();
    // One topic a name: the rows of the name are replaced by this one.
    store::row_set set;
    set.table = QStringLiteral("help_system");
    set.company_column.clear();
    // Rows are matched by the trimmed name alone, with no company.
    set.scope = {{QStringLiteral("name"), name}};
    set.columns = {QStringLiteral("caption"), QStringLiteral("attach"), QStringLiteral("no"), QStringLiteral("radif")};
    // The values follow the order of set.columns. The caller's t.no is ignored in favour of the
    // computed group.
    store::replace_rows(store::login{.conn = &conn_}, set, {{caption, t.attach.trimmed(), help_group(name, caption), t.radif}});
}

std::vector<help_topic> help_store::print_rows(bool only_shown, const QString& shown_name, const QList<int>& groups) const
{
    if (only_shown) {
        std::vector<help_topic> out;
        if (auto t = topic(shown_name))
            out.push_back(*t);
        return out;
    }
    // With no group the list below would be "IN ()", which standard SQL does not allow.
    if (groups.isEmpty())
        return {};
    QString marks;
    QVariantList values;
    for (int g : groups) {
        // One mark per bound value: three groups give "?, ?, ?".
        marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        values << g;
    }
    std::vector<help_topic> out;
    for (const QVariantList& r : conn_.rows(topic_columns + QStringLiteral("WHERE no IN (") + marks +
                                                QStringLiteral(") ORDER BY no, radif"),
                                            values))
        out.push_back(topic_of(r));
    return out;
}

} // namespace kavon::help
