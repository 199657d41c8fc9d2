/*
 * Builds the databases that company tests run on and puts companies into them. The two table lists
 * feed company_database, which creates those tables plus the register's settings tables in a fresh
 * database. add_company then goes through the real company register, so its tables must exist
 * first. count reads back single numbers.
 */
#include "tests/support/company_database.h"

#include "admin/company_register.h"
#include "tests/support/test_database.h"

namespace kavon::test {

QStringList module_log_tables()
{
    return {QStringLiteral("person_carbar_control"), QStringLiteral("tolid_carbar_control"),
            QStringLiteral("hasab_carbar_control"),  QStringLiteral("nagad_carbar_control"),
            QStringLiteral("bojeh_carbar_control"),  QStringLiteral("stock_carbar_control"),
            QStringLiteral("anbar_carbar_control"),  QStringLiteral("sale_carbar_control"),
            QStringLiteral("kharid_carbar_control"), QStringLiteral("amval_carbar_control"),
            QStringLiteral("kavon_carbar_control"),  QStringLiteral("gharar_carbar_control")};
}

QStringList company_register_tables()
{
    return QStringList{QStringLiteral("company"),        QStringLiteral("company_collection"),
                       QStringLiteral("carbar"),         QStringLiteral("carbar_control"),
                       QStringLiteral("Printer_driver"), QStringLiteral("file_person")}
        + module_log_tables();
}

std::unique_ptr<connection> company_database(const QStringList& tables)
{
    auto conn = fresh_database();
    // The settings tables' names come from the register itself, so the caller passes only the
    // other tables, such as company_register_tables().
    create_tables(*conn, tables + companies::company_register::settings_tables());
    return conn;
}

short add_company(connection& conn, const QString& name)
{
    const companies::log_actor installer{1, QStringLiteral("نصب"), 1};
    companies::company_record c;
    c.name = name;
    // The key the save returns is taken as the new company's code and narrowed to short, the type
    // the row helpers take for a company.
    return short(companies::company_register(conn).save(c, nullptr, installer).key.toInt());
}

int count(connection& conn, const QString& sql, const QVariantList& params)
{
    return conn.scalar(sql, params).toInt();
}

} // namespace kavon::test
