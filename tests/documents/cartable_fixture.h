#pragma once
// Cartable items as the tests of the personal cartable lay them out.
#include <QString>
#include <QStringList>

#include "database/connection.h"
#include "database/schema.h"

namespace kavon::test {

// The tables the cartable reads and writes.
inline const QStringList cartable_tables = {
    QStringLiteral("Kavon_inbox"),     QStringLiteral("Kavon_adari"),      QStringLiteral("kavon_arja"),
    QStringLiteral("kavon_copy"),      QStringLiteral("kavon_arja_int"),   QStringLiteral("kavon_copy_int"),
    QStringLiteral("kavon_auto_arja"), QStringLiteral("kavon_auto_arja_radif"), QStringLiteral("kavon_carbar_control"),
    QStringLiteral("kavon_auto_payam"), QStringLiteral("hasab_sanad"),    QStringLiteral("nagad_sanad"),
    QStringLiteral("stock_book"),      QStringLiteral("stock_request"),    QStringLiteral("sale_book"),
    QStringLiteral("kharid_request"),  QStringLiteral("sale_request"),     QStringLiteral("Kavon_setup"),
    QStringLiteral("kavon_sanad"),     QStringLiteral("Kavon_adari_vahead"), QStringLiteral("Kavon_adari_sanad")};

// Every table of the year database: the pages the cartable hosts (requests,
// phone book, notebook, files, settings) read tables of their own.
inline QStringList year_tables()
{
    QStringList out;
    for (const table_def& t : schema::year().tables())
        out << t.name;
    return out;
}

// One cartable item.
struct item_row {
    qint64 serial = 0;
    QString no = QStringLiteral("1");
    QString girandeh;
    QString faras;
    QString pasokh;
    QString date = QStringLiteral("1404/01/10");
    qint64 sanad = 7;
    QString status;
    QString aghdam = QStringLiteral("اقدام");
    QString pasokh2;
    short company = 1;
    QString zaman_arja;   // blank: the date and "10:00"
};

// Item `serial` of kind `no` from `from` to `to`, dated `date`.
inline item_row item_of(qint64 serial, const QString& no, const QString& to, const QString& from, const QString& date,
                        const QString& pasokh = {})
{
    item_row r;
    r.serial = serial;
    r.no = no;
    r.girandeh = to;
    r.faras = from;
    r.date = date;
    r.pasokh = pasokh.isNull() ? QStringLiteral("") : pasokh;
    return r;
}

inline void add_item(connection& conn, const item_row& r)
{
    conn.exec(QStringLiteral("INSERT INTO Kavon_inbox (serial, sanad, radif, date, return_date, girandeh, faras, person_pasokh, "
                             "company, no, pasokh, pasokh2, mozoh, olaviat, status, zaman_arja, zaman_pasokh, aghdam) "
                             "VALUES (?, ?, 0, ?, '    /  /  ', ?, ?, '', ?, ?, ?, ?, 'موضوع', 'عادي', ?, ?, '', ?)"),
              {r.serial, r.sanad, r.date, r.girandeh, r.faras, r.company, r.no, r.pasokh, r.pasokh2, r.status,
               r.zaman_arja.isEmpty() ? r.date + QStringLiteral("  10:00:00") : r.zaman_arja, r.aghdam});
}

// A post of the company; `substitute` the user it names to stand in.
inline void add_post(connection& conn, int serial, const QString& name, const QString& substitute = {})
{
    conn.exec(QStringLiteral("INSERT INTO Kavon_adari (company, serial, name, person_add, active) VALUES (1, ?, ?, ?, 0)"),
              {serial, name, substitute.isNull() ? QStringLiteral("") : substitute});
}

} // namespace kavon::test
