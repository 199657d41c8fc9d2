#pragma once
// Shared set-up of the fax and e-mail register tests: their tables beside
// the sender tables, the kinds' codes in every store, documents and their
// dependent rows written straight into the tables.
#include <QStringList>
#include <QTest>

#include "database/connection.h"
#include "documents/kinds/document_kinds.h"
#include "tests/secretariat/sender_store_fixture.h"

namespace kavon::test {

inline QStringList faxmail_tables()
{
    QStringList t = sender_tables;
    t << QStringLiteral("kavon_auto_fax") << QStringLiteral("kavon_auto_email") << QStringLiteral("Kavon_adari")
      << QStringLiteral("Kavon_adari_vahead") << QStringLiteral("Kavon_adari_sanad");
    return t;
}

inline void clear_faxmail_tables(connection& conn)
{
    for (const QString& t : faxmail_tables())
        conn.exec(QStringLiteral("DELETE FROM %1").arg(t));
}

inline QString register_label(secretariat::sender_kind kind)
{
    return kind == secretariat::sender_kind::fax ? QStringLiteral("fax") : QStringLiteral("email");
}

// A table of cases with one row per register, in the column "kind".
inline void add_register_rows()
{
    QTest::addColumn<secretariat::sender_kind>("kind");
    for (const secretariat::sender_kind k : {secretariat::sender_kind::fax, secretariat::sender_kind::email})
        QTest::newRow(qPrintable(register_label(k))) << k;
}

inline secretariat::sender_kind other_register(secretariat::sender_kind kind)
{
    return kind == secretariat::sender_kind::fax ? secretariat::sender_kind::email : secretariat::sender_kind::fax;
}

// The register's code in a store ("inbox", "referral", "referral_files",
// "data_public", "Data_wav", "Data_sign").
inline int register_code(secretariat::sender_kind kind, const char* store)
{
    return secretariat::sender_document_kind(kind).code_in(QString::fromLatin1(store)).toInt();
}

// A register document written straight into its table.
inline void put_register_document(connection& conn, secretariat::sender_kind kind, qint64 number, const QString& mark,
                                  const QString& date = QStringLiteral("1403/01/01"), int final = 0, short company = 1)
{
    conn.exec(QStringLiteral("INSERT INTO %1 (company, serial, date, mozoh, attach, final, batel) "
                             "VALUES (?, ?, ?, 'موضوع', ?, ?, 0)")
                  .arg(secretariat::sender_traits_of(kind).table),
              {company, number, date, mark, final});
}

// A referral line of a register document with its cartable item `inbox`.
inline void put_register_line(connection& conn, secretariat::sender_kind kind, qint64 number, int radif,
                              const QString& recipient, qint64 inbox, const QString& answer = {},
                              const QString& sender = QStringLiteral("مهدي"))
{
    conn.exec(QStringLiteral("INSERT INTO kavon_auto_arja (daftar_num, company, radif, no, mahal, pasokh, faras, status, inbox) "
                             "VALUES (?, 1, ?, ?, ?, ?, ?, 'ارجاع شده', ?)"),
              {number, radif, register_code(kind, "referral"), recipient, answer, sender, inbox});
}

// A line's per-file row: the line with cartable item `inbox` carries file `file`.
inline void put_file_answer(connection& conn, secretariat::sender_kind kind, qint64 number, qint64 inbox, int file,
                            const QString& answer = {})
{
    conn.exec(QStringLiteral("INSERT INTO kavon_auto_arja_radif (daftar_num, company, radif, no, pasokh, inbox, status, arja_date) "
                             "VALUES (?, 1, ?, ?, ?, ?, '', '1403/01/01')"),
              {number, file, register_code(kind, "referral_files"), answer, inbox});
}

// A stored file of a register document.
inline void put_register_file(connection& conn, secretariat::sender_kind kind, qint64 number, int radif,
                              const QString& description)
{
    conn.exec(QStringLiteral("INSERT INTO data_public (company, sanad, no_sanad, radif, attach, path, data) "
                             "VALUES (1, ?, ?, ?, ?, '/tmp/x.txt', ?)"),
              {number, register_code(kind, "data_public"), radif, description, QByteArray("x")});
}

} // namespace kavon::test
