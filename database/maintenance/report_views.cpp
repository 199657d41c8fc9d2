#include "database/maintenance/report_views.h"

#include <QRegularExpression>

#include "database/connection.h"
#include "database/dialect.h"
#include "database/dialect_extra_maintenance.h"
#include "database/year_store.h"

namespace kavon::maintenance {

const std::vector<report_view>& report_view_list()
{
    static const std::vector<report_view> list = {
        {"sale_View", "sale_book", true, false},
        {"sale_radif_View", "sale_book_radif", true, false},
        {"stock_View", "stock_book", true, false},
        {"stock_radif_View", "stock_book_radif", true, false},
        {"sanad_View", "Hasab_sanad", true, false},
        {"sanad_radif_View", "Hasab_sanad_radif", true, false},
        {"hasab_View", "hasab_hasab", true, true},
        {"nagad_View", "nagad_sanad", true, false},
        {"projeh_View", "projeh", true, true},
        {"center_View", "center", true, true},
        {"gharar_View", "gharar_sanad", true, false},
        {"file_person_View", "file_person", true, true},
        {"part_View", "stock_part", true, true},
        {"anbar_View", "stock_stock", true, true},
        {"person_View", "person_person", false, false},
        {"person_hogog_view", "person_hogog", false, false},
        {"person_ahkam_view", "person_ahkam_new", false, false},
        {"person_ahkam_adding_view", "person_ahkam_new_adding", false, false},
        {"person_ahkam_menus_view", "person_ahkam_new_menus", false, false},
        {"nagad_radif_view", "nagad_sanad_radif", false, false},
        {"nagad_factor_view", "nagad_sanad_factor", false, false},
    };
    return list;
}

QString report_view_texts::role_connected(const QString& role)
{
    return QStringLiteral(" کاربر") + role + QStringLiteral(" در حال استفاده ميباشد ") + QStringLiteral("\r\r")
           + QStringLiteral("براي ادامه بايد کاربر") + role + QStringLiteral(" خارج گردد");
}

QString report_view_texts::earlier_views_missing(const QString& year)
{
    return QStringLiteral("فايلهاي View در سال مالي ") + year + QStringLiteral(" بوجود نيامده است ") + QStringLiteral("\r\n")
           + QStringLiteral("امکان ادامه وجود ندارد");
}

namespace {

// An earlier year the views read: its year and the schema its views are
// linked into.
struct earlier_year {
    QString year;
    QString schema;
};

// The select of an earlier year's part of a view: the current table's
// columns by name, empty where that year lacks one.
QString earlier_select(connection& conn, const earlier_year& e, const QString& view, const catalogue_table& table)
{
    const QStringList have = schema_columns(conn, e.schema, view);
    QStringList columns;
    for (const catalogue_column& c : table.columns)
        columns << (have.contains(c.name.toLower()) ? quoted_name(c.name.toLower()) : QStringLiteral("NULL"));
    return QStringLiteral("SELECT %1 FROM %2.%3").arg(columns.join(QStringLiteral(", ")), quoted_name(e.schema),
                                                      quoted_name(view.toLower()));
}

} // namespace

report_views_outcome create_report_views(connection& conn, const QString& role, const QString& password,
                                         const QString& year, bool earlier_years)
{
    report_views_outcome out;
    const bool with_role = has_reading_role(conn.engine());
    if (with_role) {
        static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
        if (!plain.match(role).hasMatch()) {
            out.message = report_view_texts::bad_role;
            return out;
        }
        if (password.isEmpty()) {
            out.message = report_view_texts::no_password;
            return out;
        }
        if (role_connected(conn, role)) {
            out.message = report_view_texts::role_connected(role);
            return out;
        }
    }
    // The earlier years whose databases exist, the year before first.
    QStringList present;
    if (earlier_years) {
        out.notes << report_view_texts::earlier_years_on;
        if (!views_read_other_databases(conn.engine()) || !year_store::valid_year(year))
            out.notes << report_view_texts::earlier_years_unreadable;
        else
            for (int back : {1, 2}) {
                const QString earlier = QString::number(year.toInt() - back);
                if (other_database_exists(conn, year_store::database_name(earlier)))
                    present << earlier;
            }
    }
    QStringList all_views;
    for (const report_view& v : report_view_list())
        if (v.checked)
            all_views << QString::fromLatin1(v.name);
    const catalogue tables = conn.sql().read_catalogue(conn);
    {
        transaction tx(conn);
        std::vector<earlier_year> linked;
        if (!present.isEmpty()) {
            // The link is made whole or not at all: a refusal leaves the
            // views to the current year.
            conn.exec(QStringLiteral("SAVEPOINT earlier_years"));
            try {
                for (const QString& earlier : present)
                    linked.push_back({earlier, link_other_database_views(conn, year_store::database_name(earlier), all_views)});
                conn.exec(QStringLiteral("RELEASE SAVEPOINT earlier_years"));
            } catch (const db_error&) {
                conn.exec(QStringLiteral("ROLLBACK TO SAVEPOINT earlier_years"));
                conn.exec(QStringLiteral("RELEASE SAVEPOINT earlier_years"));
                linked.clear();
                out.notes << report_view_texts::earlier_years_unreadable;
            }
        }
        // An earlier year must have built its own views first.
        for (const earlier_year& e : linked)
            if (schema_columns(conn, e.schema, QStringLiteral("sale_view")).isEmpty()) {
                out.message = report_view_texts::earlier_views_missing(e.year);
                return out;
            }
        for (const report_view& v : report_view_list()) {
            const QString name = catalogue_spelling(conn.engine(), QLatin1String(v.name));
            drop_view(conn, name);
            const auto table = tables.find(QString::fromLatin1(v.table).toLower());
            if (table == tables.end())
                continue;
            QString body = QStringLiteral("SELECT * FROM %1").arg(quoted_name(table->second.name));
            bool joined = false;
            if (v.checked)
                for (const earlier_year& e : linked)
                    if (!schema_columns(conn, e.schema, name).isEmpty()) {
                        body += (v.distinct ? QStringLiteral(" UNION ") : QStringLiteral(" UNION ALL "))
                                + earlier_select(conn, e, name, table->second);
                        joined = true;
                    }
            // A view joined over years is not updatable, so it takes no
            // check option; it is read-only to its readers either way.
            if (v.checked && !joined)
                body += view_check_option(conn.engine());
            conn.exec(QStringLiteral("CREATE VIEW %1 AS %2").arg(quoted_name(name), body));
            out.views << name;
        }
        tx.commit();
        for (const earlier_year& e : linked)
            out.earlier_years << e.year;
    }
    if (with_role)
        grant_view_reader(conn, role, password, out.views);
    out.ok = true;
    out.message = report_view_texts::built;
    return out;
}

} // namespace kavon::maintenance
