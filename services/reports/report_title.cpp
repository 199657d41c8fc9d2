/*
 * Reads, looks up and rewrites the report titles a company keeps in tittle_report, and parses the
 * built-in catalogue of default titles from an embedded resource. Saving numbers the rows by their
 * place in the vector, and loading and lookup sort by that number. The lookup does not consult the
 * catalogue, so a key without a stored row gives an empty title.
 */
#include "services/reports/report_title.h"

#include <QFile>

#include "database/connection.h"
#include "database/data_lines.h"
#include "database/store/replace_rows.h"

// Stands outside namespace kavon because Q_INIT_RESOURCE declares an external function, which
// inside the namespace would get the wrong scope and fail to link.
static void init_report_resources()
{
    Q_INIT_RESOURCE(reports);
}

namespace kavon {

const std::vector<report_title_row>& title_catalogue()
{
    // Parsed once, on the first call; if the resource does not open, the list stays empty for the
    // rest of the run.
    static const std::vector<report_title_row> rows = [] {
        init_report_resources();
        std::vector<report_title_row> out;
        QFile f(QStringLiteral(":/kavon/reports/title_catalogue.tsv"));
        if (f.open(QIODevice::ReadOnly))
            for_each_data_line(QString::fromUtf8(f.readAll()), [&](int, const QStringList& fields) {
                // The third field is the heading, not the user title, which starts empty. value()
                // gives an empty string where a line has fewer fields.
                out.push_back({fields.value(0), fields.value(1), QString(), fields.value(2)});
            });
        return out;
    }();
    return rows;
}

QString report_title(connection* conn, short company, const QString& report_key)
{
    if (!conn)
        return {};
    // Keys are stored in mixed case; the match ignores case on every engine.
    const auto rows = conn->rows(QStringLiteral("SELECT name2, name3 FROM tittle_report WHERE company = ? "
                                                "AND upper(name1) = ? ORDER BY radif"),
                                 {int(company), report_key.trimmed().toUpper()});
    if (rows.empty())
        return {};
    // With several rows for one key, the lowest radif decides. A user title of blanks only counts
    // as not chosen.
    const QString user = rows.front().value(1).toString().trimmed();
    return user.isEmpty() ? rows.front().value(0).toString().trimmed() : user;
}

bool has_report_titles(connection& conn, short company)
{
    return conn.scalar(QStringLiteral("SELECT 1 FROM tittle_report WHERE company = ? LIMIT 1"), {int(company)}).isValid();
}

std::vector<report_title_row> load_report_titles(connection& conn, short company)
{
    std::vector<report_title_row> out;
    for (const QVariantList& r : conn.rows(QStringLiteral("SELECT name1, name2, name3, category FROM tittle_report "
                                                          "WHERE company = ? ORDER BY radif, category"),
                                           {int(company)}))
        out.push_back({r.value(0).toString().trimmed(), r.value(1).toString().trimmed(),
                       r.value(2).toString().trimmed(), r.value(3).toString().trimmed()});
    return out;
}

void save_report_titles(connection& conn, short company, const std::vector<report_title_row>& rows)
{
    store::row_set set;
    set.table = QStringLiteral("tittle_report");
    set.columns = {QStringLiteral("name1"), QStringLiteral("name2"), QStringLiteral("name3"), QStringLiteral("category"),
                   QStringLiteral("radif")};
    std::vector<QVariantList> values;
    values.reserve(rows.size());
    int radif = 0;
    // Values follow the order of set.columns. Trimming comes before the cut, so two leading blanks
    // and 50 letters keep all 50 letters.
    for (const report_title_row& r : rows)
        values.push_back({r.key.trimmed(), r.default_title.trimmed().left(50), r.user_title.trimmed(), r.heading.trimmed(),
                          radif++});
    store::replace_rows(store::login{.conn = &conn, .company = company}, set, values);
}

} // namespace kavon
