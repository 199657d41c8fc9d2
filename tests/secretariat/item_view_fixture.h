#pragma once
// What the tests of the item views lay out: the tables a view reads and
// writes, posts, letters with their lines, pages, files, voices and notes,
// and the cartable item a view is opened on.
#include <QImage>
#include <QStringList>

#include "database/connection.h"
#include "documents/cartable/captured_item.h"
#include "documents/referral/referral_service.h"
#include "services/scan/scanner.h"
#include "tests/documents/cartable_fixture.h"
#include "tests/secretariat/letter_fixture.h"

namespace kavon::test {

inline QStringList item_view_tables()
{
    QStringList out = letter_tables + letter_screen_tables;
    for (const QString& t : cartable_tables)
        if (!out.contains(t, Qt::CaseInsensitive))
            out << t;
    return out;
}

inline const QString viewer = QStringLiteral("مهدي");
inline const QString sender = QStringLiteral("علي");

inline documents::referral_actor viewer_actor()
{
    return {1, 7, viewer, QStringLiteral("1404/02/01")};
}

// A post; `right` the flag of each letter kind's history (-1: no post at all).
inline void post_with_right(connection& conn, const QString& name, int right)
{
    if (right < 0)
        return;
    conn.exec(QStringLiteral("INSERT INTO Kavon_adari (company, serial, name, person_add, active, arja_nameh_in, "
                             "arja_nameh_out, arja_nameh_int) VALUES (1, (SELECT COALESCE(MAX(serial), 0) + 1 FROM "
                             "Kavon_adari), ?, '', 0, ?, ?, ?)"),
              {name, right, right, right});
}

// One referral or copy line of a letter, with its cartable item.
inline void letter_line(connection& conn, const QString& table, qint64 number, int radif, const QString& to,
                        qint64 inbox, const QString& answer = {})
{
    conn.exec(QStringLiteral("INSERT INTO %1 (daftar_num, radif, arja_date, return_date, mahal, aghdam, pasokh, company, "
                             "faras, olaviat, inbox, status, zaman_arja, zaman_pasokh, person_pasokh) VALUES (?, ?, "
                             "'1404/01/1%2', '    /  /  ', ?, 'اقدام', ?, 1, ?, 'عادي', ?, 'ارجاع شده', "
                             "'1404/01/1%2  09:30:00', '', '')")
                  .arg(table)
                  .arg(radif % 10),
              {number, radif, to, answer.isNull() ? QStringLiteral("") : answer, sender, inbox});
}

// A voice or note row of a letter line (`store` "Data_wav" or "Data_sign").
inline void line_media_row(connection& conn, const QString& store, int code, qint64 number, int no, int radif,
                           const QByteArray& data)
{
    conn.exec(QStringLiteral("INSERT INTO %1 (company, no_sanad, sanad, no, radif, data, path, attach) "
                             "VALUES (1, ?, ?, ?, ?, ?, '', '')")
                  .arg(store),
              {code, number, no, radif, data});
}

// A page image of one colour (A4 at 100 dpi when so asked), as stored.
inline QByteArray page_bytes(const QColor& colour, const QSize& size = QSize(40, 30))
{
    QImage image(size, QImage::Format_RGB888);
    image.fill(colour);
    return kavon::page_bytes(image);
}

inline void page_row(connection& conn, int code, qint64 number, int radif, const QByteArray& picture)
{
    conn.exec(QStringLiteral("INSERT INTO pictures (company, no_sanad, sanad, radif, picture, person) VALUES (1, ?, ?, ?, ?, '')"),
              {code, number, radif, picture});
}

inline void file_row(connection& conn, int code, qint64 number, int radif, const QString& desc, const QByteArray& data)
{
    conn.exec(QStringLiteral("INSERT INTO data_public (company, no_sanad, sanad, radif, attach, path, data) "
                             "VALUES (1, ?, ?, ?, ?, ?, ?)"),
              {code, number, radif, desc, QStringLiteral("c:/files/%1.txt").arg(radif), data});
}

// The item as the cartable captures it.
inline documents::captured_item captured(qint64 serial, qint64 sanad, int radif, int tab,
                                           const QString& pasokh = {}, const QString& status = {})
{
    documents::captured_item item;
    item.tab = tab;
    item.serial = serial;
    item.sanad = sanad;
    item.radif = radif;
    item.mozoh = QStringLiteral("موضوع");
    item.faras = sender;
    item.pasokh = pasokh;
    item.status = status;
    return item;
}

// The cartable item of a line sent to the viewer.
inline void item_for(connection& conn, qint64 serial, const QString& no, qint64 sanad, int radif,
                     const QString& status = {}, const QString& pasokh = {})
{
    item_row r = item_of(serial, no, viewer, sender, QStringLiteral("1404/01/10"), pasokh);
    r.sanad = sanad;
    r.status = status;
    add_item(conn, r);
    conn.exec(QStringLiteral("UPDATE Kavon_inbox SET radif = ? WHERE company = 1 AND serial = ?"), {radif, serial});
}

} // namespace kavon::test
