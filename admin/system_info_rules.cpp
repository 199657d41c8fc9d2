#include "admin/system_info_rules.h"

#include <QDir>
#include <QFileInfo>

#include "access/password_hash.h"
#include "access/user_repository.h"
#include "database/connection.h"
#include "database/data_root.h"
#include "database/db_error.h"
#include "database/dialect.h"
#include "database/dialect_extra_maintenance.h"
#include "database/store/logged_write.h"
#include "database/store/settings_row.h"
#include "services/login_state.h"

namespace kavon::system_info {

namespace {
const QString help_name = QStringLiteral("help_account");
}

const QStringList& week_days()
{
    static const QStringList days{QStringLiteral("شنبه"),     QStringLiteral("يکشنبه"),   QStringLiteral("دو شنبه"),
                                  QStringLiteral("سه شنبه"),  QStringLiteral("چهار شنبه"), QStringLiteral("پنج شنبه"),
                                  QStringLiteral("جمعه")};
    return days;
}

QString week_day_text(int number)
{
    return week_days().value(number - 1, week_days().first());
}

int week_day_number(const QString& text)
{
    const qsizetype i = week_days().indexOf(text);
    return i < 0 ? 1 : int(i) + 1;
}

int first_day_of_year(connection& conn)
{
    return store::main_setup_value(conn, QStringLiteral("first_day_year")).toInt();
}

int store_first_day_of_year(connection& conn, const QString& text)
{
    const int day = week_day_number(text);
    store::set_main_setup_value(conn, QStringLiteral("first_day_year"), day);
    return day;
}

const QStringList& zoom_rows()
{
    static const QStringList rows{QStringLiteral("12"), QStringLiteral("25"), QStringLiteral("50"),
                                  QStringLiteral("75")};
    return rows;
}

void store_zoom(connection& conn, login_state& state, const QString& zoom_text)
{
    const short zoom = short(zoom_text.trimmed().toInt());
    user_repository(conn).set_zoom(state.current_user_serial, zoom);
    state.zoom_percent = zoom;
}

int delete_grid_layouts(const QString& folder)
{
    if (folder.trimmed().isEmpty())
        return 0;
    QDir dir(folder);
    int removed = 0;
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        if (QFile::remove(f.absoluteFilePath()))
            ++removed;
    return removed;
}

bool service_code_matches(const QString& typed)
{
    const QString hash = installation_settings::value(QStringLiteral("service_code"));
    return !hash.isEmpty() && !typed.isEmpty() && verify_password(hash, typed);
}

bool set_service_code(const QString& code, QString* error)
{
    return installation_settings::set_value(QStringLiteral("service_code"), hash_password(code), error);
}

QUrl remote_support_address()
{
    const QUrl url(installation_settings::value(QStringLiteral("remote_support_download_address")).trimmed(),
                   QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return {};
    return url;
}

bool help_database_installed(connection& conn)
{
    return conn.sql().database_names(conn.params()).contains(help_name);
}

QString install_help_database(connection& conn, const QString& folder)
{
    const QString file = QDir(folder.trimmed()).filePath(QStringLiteral("help_account_data")
                                                         + shipped_database_suffix(conn.engine()));
    if (!QFileInfo(file).isFile())
        return texts::help_missing;
    try {
        install_shipped_database(conn, help_name, file);
    } catch (const db_error& e) {
        return e.description();
    }
    return {};
}

QString run_statement(connection& conn, const companies::log_actor& actor, bool administrator,
                      const QString& statement)
{
    if (!administrator)
        return texts::statement_refused;
    const QString text = statement.trimmed();
    if (text.isEmpty())
        return {};
    try {
        store::logged_write(store::login{.conn = &conn, .company = actor.company, .actor = actor}, QString(),
                            [&](connection& c) { c.exec(text); }, store::write_log{QStringLiteral("دستور"), text, {}});
    } catch (const db_error& e) {
        return e.description();
    }
    return {};
}

QString keyboard_probe()
{
    return installation_settings::value(QStringLiteral("farsi_saz"));
}

QString keyboard_test_message(const QString& received)
{
    if (received.contains(QChar(0x0643)))
        return texts::keyboard_converter_installed;
    if (received.contains(QChar(0x06A9)))
        return texts::keyboard_converter_missing;
    return {};
}

bool mixed_keyboard_clients(connection& conn, short company)
{
    const QString probe = QStringLiteral("SELECT 1 FROM carbar_control WHERE company = ? AND farsi_saz = ? LIMIT 1");
    return conn.scalar(probe, {company, QStringLiteral("دارد")}).isValid()
        && conn.scalar(probe, {company, QStringLiteral("ندارد")}).isValid();
}

} // namespace kavon::system_info
