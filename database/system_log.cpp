/*
 * Appends rows to the log tables, stamping them with the database server's clock in Persian
 * calendar form instead of the clock of this machine. The writers share one row layout and cut the
 * attachment text to 500 characters; they differ in how the table is picked: fixed, by module, or
 * by name through the schema. A log_rows object keeps one prepared statement for a caller with
 * many rows. Only advance_log_background opens a transaction here; the writers leave that to their
 * caller.
 */
#include "database/system_log.h"

#include "database/module_log.h"

#include <QCalendar>
#include <QDateTime>

#include "database/connection.h"
#include "database/dialect.h"
#include "database/schema.h"

namespace kavon::companies {

QString server_stamp(connection& conn)
{
    // Nineteen characters are exactly "yyyy-MM-dd HH:mm:ss", so a fraction of a second or a zone
    // suffix is dropped before the strict parse.
    const QString now = conn.scalar(conn.sql().server_now_sql()).toString().left(19);
    const QDateTime at = QDateTime::fromString(now, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // A null or empty answer also ends here, so no row is stored with a made-up time.
    if (!at.isValid())
        throw db_error(-42, QStringLiteral("server_stamp"), QStringLiteral("unreadable server time: %1").arg(now));
    const QCalendar jalali(QCalendar::System::Jalali);
    const QDate d = at.date();
    // Zero padding keeps the width fixed, so stamps compare as text in time order: 2023-03-21
    // 14:05:09 gives "1402/01/01  14:05:09 ".
    return QStringLiteral("%1/%2/%3  %4 ")
        .arg(d.year(jalali), 4, 10, QLatin1Char('0'))
        .arg(d.month(jalali), 2, 10, QLatin1Char('0'))
        .arg(d.day(jalali), 2, 10, QLatin1Char('0'))
        .arg(at.time().toString(QStringLiteral("HH:mm:ss")));
}

void write_log_row(connection& conn, const log_actor& actor, const QString& amal, const QString& attach)
{
    conn.exec(QStringLiteral("INSERT INTO carbar_control (datetime, serial, name, amal, attach, company) "
                             "VALUES (?, ?, ?, ?, ?, ?)"),
              {server_stamp(conn), actor.serial, actor.name, amal, attach.left(500), actor.company});
}

void write_log_row(connection& conn, const log_actor& actor, const QString& amal, const QString& attach,
                   const log_row_extra& extra)
{
    // A stamp that is given is stored as it stands, with no check of its form.
    conn.exec(QStringLiteral("INSERT INTO carbar_control (datetime, serial, name, amal, attach, company, farsi_saz, "
                             "computer_name, computer_ip) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {extra.stamp.isEmpty() ? server_stamp(conn) : extra.stamp, actor.serial, actor.name, amal,
               attach.left(500), actor.company, extra.farsi_saz, extra.computer_name, extra.computer_ip});
}

void write_module_log_row(connection& conn, module_log log, const log_actor& actor, const QString& amal,
                          const QString& attach)
{
    // A table name cannot be a bound parameter, so it is put into the text from this fixed list. A
    // new module_log value needs a case here, or the INSERT would name no table.
    QString table;
    switch (log) {
    case module_log::stock: table = QStringLiteral("stock_carbar_control"); break;
    case module_log::automation: table = QStringLiteral("kavon_carbar_control"); break;
    case module_log::kharid: table = QStringLiteral("kharid_carbar_control"); break;
    case module_log::personnel: table = QStringLiteral("person_carbar_control"); break;
    case module_log::gharar: table = QStringLiteral("gharar_carbar_control"); break;
    case module_log::amval: table = QStringLiteral("amval_carbar_control"); break;
    }
    conn.exec(QStringLiteral("INSERT INTO %1 (datetime, serial, name, amal, attach, company) VALUES (?, ?, ?, ?, ?, ?)")
                  .arg(table),
              {server_stamp(conn), actor.serial, actor.name, amal, attach.left(500), actor.company});
}

void write_log_row_to(connection& conn, const QString& table, const log_actor& actor, short company,
                      const QString& amal, const QString& attach)
{
    // The null stamp makes the longer overload read the server's clock. The company stored is the
    // parameter, not actor.company.
    write_log_row_to(conn, table, actor, company, amal, attach, QString());
}

namespace {

QString log_row_sql(const QString& table)
{
    return QStringLiteral("INSERT INTO %1 (datetime, serial, name, amal, attach, company) VALUES (?, ?, ?, ?, ?, ?)")
        .arg(schema::year().table(table).name);
}

// The order of the values must match the column list in log_row_sql().
QVariantList log_row_values(connection& conn, const log_actor& actor, short company, const QString& amal,
                            const QString& attach, const QString& stamp)
{
    // Qt binds a null QString as SQL NULL; this turns it into an empty text first.
    const auto text = [](const QString& t) { return t.isNull() ? QStringLiteral("") : t; };
    return {stamp.isEmpty() ? server_stamp(conn) : stamp, actor.serial, text(actor.name), text(amal),
            text(attach.left(500)), company};
}

} // namespace

void write_log_row_to(connection& conn, const QString& table, const log_actor& actor, short company,
                      const QString& amal, const QString& attach, const QString& stamp)
{
    conn.exec(log_row_sql(table), log_row_values(conn, actor, company, amal, attach, stamp));
}

struct log_rows::state {
    // Held by reference, so the connection must outlive the log_rows object; the actor is a copy.
    connection& conn;
    statement insert;
    log_actor actor;
    short company;
};

log_rows::log_rows(connection& conn, const QString& table, const log_actor& actor, short company)
    : state_(new state{conn, conn.prepare(log_row_sql(table)), actor, company})
{
}

log_rows::~log_rows() = default;

void log_rows::write(const QString& stamp, const QString& amal, const QString& attach)
{
    // With an empty stamp each call costs one more server read, so a caller with many rows gains
    // by passing one.
    state_->insert.exec(log_row_values(state_->conn, state_->actor, state_->company, amal, attach, stamp));
}

int advance_log_background(connection& conn, short company, int serial, int count)
{
    transaction tx(conn);
    int next = 1;
    const QVariant last = conn.scalar(
        QStringLiteral("SELECT MAX(background) FROM carbar_control WHERE company = ? AND serial = ?"), {company, serial});
    // MAX gives NULL when the user has no rows or none was counted yet; next then stays 1.
    if (last.isValid() && !last.isNull())
        next = last.toInt() + 1;
    // With count 5, a stored 4 gives 5, and a stored 5 gives 6, which wraps to 1.
    if (next > count || next < 1)
        next = 1;
    // All the user's rows are set, not just the latest: after a wrap to 1, an older row still
    // holding 5 would remain the MAX. A user without rows stores nothing and gets 1 again next
    // time.
    conn.exec(QStringLiteral("UPDATE carbar_control SET background = ? WHERE company = ? AND serial = ?"),
              {next, company, serial});
    tx.commit();
    return next;
}

} // namespace kavon::companies
