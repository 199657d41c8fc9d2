#pragma once
// What the tests of sending a new document share: the posts, the tables a
// send writes, and the check that a refused or failed send left none of its
// rows behind.
#include <QString>
#include <QStringList>

#include "database/connection.h"

namespace kavon::test {

inline const QString mehdi = QStringLiteral("مهدي");
inline const QString ali = QStringLiteral("علي");
inline const QString sara = QStringLiteral("سارا");
inline const QString reza = QStringLiteral("رضا");

// The tables of a workflow document's send and of the recipient rule.
inline const QStringList send_tables = {QStringLiteral("Kavon_inbox"),        QStringLiteral("kavon_auto_car"),
                                        QStringLiteral("kavon_auto_arja"),    QStringLiteral("kavon_carbar_control"),
                                        QStringLiteral("data_public"),        QStringLiteral("Kavon_adari"),
                                        QStringLiteral("Kavon_adari_vahead"), QStringLiteral("Kavon_adari_sanad")};

// An open post for each of the four names.
inline void open_posts(connection& conn)
{
    int serial = 1;
    for (const QString& name : {mehdi, ali, sara, reza})
        conn.exec(QStringLiteral("INSERT INTO Kavon_adari (company, serial, name, active) VALUES (1, ?, ?, 0)"),
                  {serial++, name});
}

// The first table a send writes that holds a row; empty when none does.
inline QString table_with_sent_rows(connection& conn)
{
    for (const char* t : {"kavon_auto_car", "kavon_auto_arja", "Kavon_inbox", "kavon_carbar_control", "data_public"})
        if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(t))).toInt() != 0)
            return QString::fromLatin1(t);
    return {};
}

} // namespace kavon::test
