#include "secretariat/settings/automation_settings.h"

#include "database/connection.h"
#include "database/system_log.h"
#include "secretariat/log/action_log.h"

namespace kavon::secretariat {

namespace {

const QString read_sql = QStringLiteral(
    "SELECT check_no_daftar, first_in, first_out, first_int, in_nameh_in, in_nameh_out, in_nameh_int, control_date, "
    "check_date_report, check_clear_screen, check_radif_nameh, delete_arja, tablo FROM Kavon_setup WHERE company = ?");

} // namespace

int register_mode_to_store(int ticked, int stored)
{
    if (ticked >= 1 && ticked <= 3)
        return ticked;
    return stored == 4 || stored == 5 ? stored : 1;
}

automation_settings automation_settings_store::load()
{
    std::vector<QVariantList> rows = conn_.rows(read_sql, {company_});
    if (rows.empty()) {
        transaction tx(conn_);
        // Two stations opening at once must not both add the row.
        if (!conn_.scalar(QStringLiteral("SELECT 1 FROM Kavon_setup WHERE company = ?"), {company_}).isValid())
            conn_.exec(QStringLiteral("INSERT INTO Kavon_setup (company) VALUES (?)"), {company_});
        tx.commit();
        rows = conn_.rows(read_sql, {company_});
    }
    const QVariantList& r = rows.front();
    automation_settings s;
    s.check_no_daftar = r.at(0).toInt();
    s.first_in = r.at(1).toLongLong();
    s.first_out = r.at(2).toLongLong();
    s.first_int = r.at(3).toLongLong();
    s.in_nameh_in = r.at(4).toInt() != 0;
    s.in_nameh_out = r.at(5).toInt() != 0;
    s.in_nameh_int = r.at(6).toInt() != 0;
    s.control_date = r.at(7).toInt() != 0;
    s.check_date_report = r.at(8).toInt() == 1 ? 1 : 2;
    s.check_clear_screen = r.at(9).toInt() != 0;
    s.check_radif_nameh = r.at(10).toInt() != 0;
    s.delete_arja = r.at(11).toInt() != 0;
    s.tablo = r.at(12).toString();
    return s;
}

QString automation_settings_store::save(const automation_settings& s, const companies::log_actor& actor)
{
    const QString tablo = s.tablo.trimmed();
    if (tablo.size() > 100)
        return settings_texts::tablo_too_long;
    transaction tx(conn_);
    const QVariant stored_arja = conn_.scalar(QStringLiteral("SELECT delete_arja FROM Kavon_setup WHERE company = ?"), {company_});
    const QVariant stored_mode = conn_.scalar(QStringLiteral("SELECT check_no_daftar FROM Kavon_setup WHERE company = ?"), {company_});
    conn_.exec(QStringLiteral("DELETE FROM Kavon_setup WHERE company = ?"), {company_});
    conn_.exec(QStringLiteral("INSERT INTO Kavon_setup (company, control_date, check_no_daftar, check_clear_screen, "
                              "check_base_copy, check_date_report, edit_nameh_in, edit_nameh_out, edit_nameh_int, first_in, "
                              "first_out, first_int, check_radif_nameh, delete_arja, in_nameh_in, in_nameh_out, in_nameh_int, "
                              "tablo) VALUES (?, ?, ?, ?, 0, ?, 0, 0, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {company_, int(s.control_date), register_mode_to_store(s.check_no_daftar, stored_mode.toInt()),
                int(s.check_clear_screen), s.check_date_report == 1 ? 1 : 2, s.first_in, s.first_out, s.first_int,
                int(s.check_radif_nameh), stored_arja.isValid() ? stored_arja.toInt() : int(s.delete_arja),
                int(s.in_nameh_in), int(s.in_nameh_out), int(s.in_nameh_int), tablo});
    write_action_log(conn_, company_, actor.serial, actor.name, companies::log_words::update, settings_texts::log_attach);
    tx.commit();
    return {};
}

} // namespace kavon::secretariat
