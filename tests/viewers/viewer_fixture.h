/*
 * Sets up a database for viewer tests and fills it with a voucher that has been referred through
 * the cartable. A test class holds one viewer_ground, calls open() once to get the connection and
 * create the tables, then before each test calls reset() and seed_voucher(). The free functions
 * supply the matching other half: an actor who is the referral's recipient, and a captured item
 * whose numbers the caller must make agree with the seeded rows.
 */
#pragma once
// The ground of the viewer tests: the tables a viewer reads and writes, a
// voucher referred from "علي" to "مهدي" (the acting user), and the cartable
// item as each list of the cartable captures it.
#include <QtTest>
#include <memory>

#include "database/connection.h"
#include "documents/cartable/captured_item.h"
#include "documents/cartable/cartable_lists.h"
#include "documents/referral/referral_service.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

namespace kavon::test {

// open() hands this whole list to the fixture, so a table that a viewer newly depends on is added
// here.
inline const QStringList viewer_tables = {
    QStringLiteral("hasab_sanad"),  QStringLiteral("hasab_sanad_radif"), QStringLiteral("hasab_hasab"),
    QStringLiteral("hasab_setup"),  QStringLiteral("hasab_sanad_save"),  QStringLiteral("Kavon_inbox"),
    QStringLiteral("kavon_auto_arja"), QStringLiteral("kavon_carbar_control"), QStringLiteral("Kavon_adari"),
    QStringLiteral("sale_book"),    QStringLiteral("stock_book"),        QStringLiteral("pictures"),
    QStringLiteral("center"),       QStringLiteral("projeh"),            QStringLiteral("stock_request"),
    QStringLiteral("stock_request_radif"), QStringLiteral("stock_sanad_save"), QStringLiteral("stock_carbar_control"),
    QStringLiteral("stock_book_radif"), QStringLiteral("stock_book_serial"), QStringLiteral("stock_setup"),
    QStringLiteral("sale_setup"),   QStringLiteral("file_person"),       QStringLiteral("stock_part"),
    QStringLiteral("stock_stock"),  QStringLiteral("tolid_generate"),    QStringLiteral("tolid_machine"),
    QStringLiteral("nagad_sanad"),  QStringLiteral("nagad_sanad_situation"), QStringLiteral("nagad_bank"),
    QStringLiteral("nagad_setup"),  QStringLiteral("nagad_sanad_factor")};

inline const QString recipient = QStringLiteral("مهدي");
inline const QString sender = QStringLiteral("علي");

inline documents::referral_actor viewer_actor()
{
    // The same constant is the recipient in seed_voucher(), so the seeded referral is addressed to
    // this actor.
    return {1, 5, recipient, QStringLiteral("1403/05/12")};
}

// The cartable item of a referral as list `tab` captures it.
inline documents::captured_item captured(int tab, qint64 serial, qint64 sanad, int kind = 13,
                                         const QString& pasokh = {})
{
    // captured(0, 5, 12) matches the defaults of seed_voucher(): item 5, tracking number 12. The
    // kind text is made for the received list whichever tab is passed.
    documents::captured_item item;
    item.tab = tab;
    item.serial = serial;
    item.sanad = sanad;
    item.radif = 1;
    item.no = documents::kind_text(QString::number(kind), documents::cartable_list::received);
    item.mozoh = QStringLiteral("بررسي سند");
    item.faras = sender;
    item.pasokh = pasokh;
    return item;
}

class viewer_ground {
public:
    // Null until open() runs, and the other methods need it. Declared before the fixture, it is
    // destroyed after it.
    std::unique_ptr<connection> conn;
    tables_fixture fixture;

    void open()
    {
        conn = fresh_database();
        fixture.create(*conn, viewer_tables);
    }
    void reset() { fixture.wipe(); }

    // Voucher 70 under tracking number 12: lines out of order, debits over
    // credits by 1,500, referred as cartable item 5.
    void seed_voucher(qint64 serial = 70, qint64 paygir = 12, qint64 item = 5)
    {
        ledger_rows::voucher(*conn, 1, serial, paygir);
        ledger_rows::line(*conn, 1, serial, 2, {{QStringLiteral("credit"), 2000}, {QStringLiteral("explain"), QStringLiteral("دوم")}});
        ledger_rows::line(*conn, 1, serial, 1, {{QStringLiteral("debit"), 3500}, {QStringLiteral("explain"), QStringLiteral("اول")}});
        referral_rows::refer(*conn, 1, 13, paygir, item, sender, recipient);
    }

    int count(const QString& sql, const QVariantList& params = {}) const
    {
        // A NULL value also reads as 0, so a result of 0 alone does not prove that a row holds 0.
        return conn->scalar(sql, params).toInt();
    }
    QString text(const QString& sql, const QVariantList& params = {}) const
    {
        return conn->scalar(sql, params).toString();
    }
};

} // namespace kavon::test
