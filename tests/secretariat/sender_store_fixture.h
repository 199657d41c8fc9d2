#pragma once
// Shared set-up of the sender store tests: the tables a request, notice or
// drafted letter reaches, logins of two users of a company, documents as a
// screen types them and rows written straight into the tables.
#include <QStringList>
#include <QTest>

#include "database/connection.h"
#include "secretariat/workflow/sender_store.h"
#include "tests/support/store_login.h"
#include "tests/support/test_database.h"

Q_DECLARE_METATYPE(kavon::secretariat::sender_kind)

namespace kavon::test {

inline const QStringList sender_tables = {
    QStringLiteral("kavon_auto_car"), QStringLiteral("kavon_auto_payam"), QStringLiteral("kavon_sanad"),
    QStringLiteral("Kavon_setup"),    QStringLiteral("kavon_auto_arja"),  QStringLiteral("Kavon_inbox"), QStringLiteral("issued_number"),
    QStringLiteral("data_public"),    QStringLiteral("Data_wav"),         QStringLiteral("Data_sign"),
    QStringLiteral("pictures"),       QStringLiteral("kavon_carbar_control"), QStringLiteral("hasab_sanad_radif"),
    QStringLiteral("nagad_sanad"),    QStringLiteral("stock_book_radif"), QStringLiteral("sale_book_radif"),
    QStringLiteral("file_sanad_save"), QStringLiteral("kavon_auto_arja_radif")};

inline void clear_sender_tables(connection& conn)
{
    for (const QString& t : sender_tables)
        conn.exec(QStringLiteral("DELETE FROM %1").arg(t));
}

// The login of a user of the company, every right held unless `rights`
// says which are.
inline store::login sender_login(connection& conn, const QString& user = QStringLiteral("مهدي"), short company = 1,
                                 std::function<bool(const QString&)> rights = {})
{
    store::login who = store_login(conn, company);
    who.actor = {7, user, company};
    who.may = std::move(rights);
    return who;
}

// A document as its screen holds it before the first save.
inline secretariat::sender_document typed_document(secretariat::sender_kind kind, const QString& date,
                                                   const QString& subject, const QString& text = QStringLiteral("متن"))
{
    secretariat::sender_document d;
    const bool drafted = kind == secretariat::sender_kind::drafted;
    d.fields.set(drafted ? QStringLiteral("daftar_date") : QStringLiteral("date"), date);
    d.fields.set(QStringLiteral("mozoh"), subject);
    d.fields.set(QStringLiteral("attach"), text);
    return d;
}

inline const secretariat::sender_kind all_sender_kinds[] = {
    secretariat::sender_kind::request, secretariat::sender_kind::notice, secretariat::sender_kind::drafted};

inline QString kind_label(secretariat::sender_kind kind)
{
    switch (kind) {
    case secretariat::sender_kind::request: return QStringLiteral("request");
    case secretariat::sender_kind::notice: return QStringLiteral("notice");
    case secretariat::sender_kind::drafted: break;
    default: break; // the fixture makes only the kinds above
    }
    return QStringLiteral("drafted");
}

// The log text of a document's save and delete, before its number.
inline QString saved_text(secretariat::sender_kind kind)
{
    switch (kind) {
    case secretariat::sender_kind::request: return QStringLiteral(" مديريت گردش كار به شماره سند ");
    case secretariat::sender_kind::notice: return QStringLiteral(" مديريت اطلاع رساني به شماره سند ");
    case secretariat::sender_kind::drafted: break;
    default: break; // the fixture makes only the kinds above
    }
    return QStringLiteral(" مديريت تحرير نامه به شماره سند ");
}

// A table of cases with one row per kind, in the column "kind" (the test
// declares the metatype).
inline void add_kind_rows()
{
    QTest::addColumn<secretariat::sender_kind>("kind");
    for (const secretariat::sender_kind k : all_sender_kinds)
        QTest::newRow(qPrintable(kind_label(k))) << k;
}

// The line table code of the kind's referral lines (`no` of kavon_auto_arja).
inline int line_no(secretariat::sender_kind kind)
{
    return kind == secretariat::sender_kind::request ? 5 : kind == secretariat::sender_kind::notice ? 7 : 11;
}

// A referral line of a document, written straight into the table.
inline void add_line(connection& conn, secretariat::sender_kind kind, qint64 number, int radif,
                     const QString& recipient, const QString& answer = {}, short company = 1,
                     const QString& sender = QStringLiteral("مهدي"))
{
    conn.exec(QStringLiteral("INSERT INTO kavon_auto_arja (daftar_num, company, radif, no, mahal, pasokh, faras, status) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, 'ارجاع شده')"),
              {number, company, radif, line_no(kind), recipient, answer, sender});
}

} // namespace kavon::test
