#include "database/maintenance/report_views.h"

#include <QRegularExpression>

#include "database/connection.h"
#include "database/dialect.h"
#include "database/dialect_extra_maintenance.h"

namespace kavon::maintenance {

const std::vector<report_view>& report_view_list()
{
    static const std::vector<report_view> list = {
        {"sale_View", "sale_book", true},
        {"sale_radif_View", "sale_book_radif", true},
        {"stock_View", "stock_book", true},
        {"stock_radif_View", "stock_book_radif", true},
        {"sanad_View", "Hasab_sanad", true},
        {"sanad_radif_View", "Hasab_sanad_radif", true},
        {"hasab_View", "hasab_hasab", true},
        {"nagad_View", "nagad_sanad", true},
        {"projeh_View", "projeh", true},
        {"center_View", "center", true},
        {"gharar_View", "gharar_sanad", true},
        {"file_person_View", "file_person", true},
        {"part_View", "stock_part", true},
        {"anbar_View", "stock_stock", true},
        {"person_View", "person_person", false},
        {"person_hogog_view", "person_hogog", false},
        {"person_ahkam_view", "person_ahkam_new", false},
        {"person_ahkam_adding_view", "person_ahkam_new_adding", false},
        {"person_ahkam_menus_view", "person_ahkam_new_menus", false},
        {"nagad_radif_view", "nagad_sanad_radif", false},
        {"nagad_factor_view", "nagad_sanad_factor", false},
    };
    return list;
}

QString report_view_texts::role_connected(const QString& role)
{
    return QStringLiteral(" کاربر") + role + QStringLiteral(" در حال استفاده ميباشد ") + QStringLiteral("\r\r")
           + QStringLiteral("براي ادامه بايد کاربر") + role + QStringLiteral(" خارج گردد");
}

report_views_outcome create_report_views(connection& conn, const QString& role, const QString& password)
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
    const catalogue tables = conn.sql().read_catalogue(conn);
    {
        transaction tx(conn);
        for (const report_view& v : report_view_list()) {
            const QString name = catalogue_spelling(conn.engine(), QLatin1String(v.name));
            drop_view(conn, name);
            const auto table = tables.find(QString::fromLatin1(v.table).toLower());
            if (table == tables.end())
                continue;
            conn.exec(QStringLiteral("CREATE VIEW %1 AS SELECT * FROM %2%3")
                          .arg(quoted_name(name), quoted_name(table->second.name),
                               v.checked ? view_check_option(conn.engine()) : QString()));
            out.views << name;
        }
        tx.commit();
    }
    if (with_role)
        grant_view_reader(conn, role, password, out.views);
    out.ok = true;
    out.message = report_view_texts::built;
    return out;
}

} // namespace kavon::maintenance
