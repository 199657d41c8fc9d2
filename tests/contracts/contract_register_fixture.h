#pragma once
// What the tests of the contract register and the film contract register
// do alike: a contract's number quoted by another part of the system, and
// two stations saving new contracts at once.
#include <QString>
#include <QTest>
#include <functional>

#include "database/connection.h"
#include "database/store/register_store.h"
#include "database/store/save_outcome.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/second_station.h"

namespace kavon::test {

// The contract number `number` quoted in `table` (a document of kind
// `kind`, its key `serial`) of `company`; an invoice line with its invoice.
inline void quote_contract(connection& conn, const QString& table, const QString& number, qint64 kind = 1,
                           short company = 1, qint64 serial = 9)
{
    const QString c = QStringLiteral("company");
    if (table == QLatin1String("kavon_sanad")) {
        put_row(conn, table, {{c, company}, {QStringLiteral("no_sanad"), kind},
                              {QStringLiteral("daftar_num"), serial}, {QStringLiteral("gharar"), number}});
    } else if (table == QLatin1String("sale_book_radif")) {
        put_row(conn, QStringLiteral("sale_book"), {{c, company}, {QStringLiteral("no_sanad"), kind},
                                                    {QStringLiteral("serial"), serial},
                                                    {QStringLiteral("factor"), serial + 1000}});
        put_row(conn, table, {{c, company}, {QStringLiteral("no_sanad"), kind},
                              {QStringLiteral("serial"), serial}, {QStringLiteral("gharar"), number}});
    } else if (table == QLatin1String("nagad_sanad") || table == QLatin1String("stock_book_radif")) {
        put_row(conn, table, {{c, company}, {QStringLiteral("no_sanad"), kind},
                              {QStringLiteral("serial"), serial}, {QStringLiteral("gharar"), number}});
    } else {
        put_row(conn, table, {{c, company}, {QStringLiteral("serial"), serial}, {QStringLiteral("gharar"), number}});
    }
}

// Two new contracts saved at once, the second station's while the first
// holds its transaction: `save_new(conn, n)` saves the n-th, 2 here and 3
// on the second station; each must get the serial it is numbered.
inline void new_contracts_at_once(connection& conn, const std::function<store::save_outcome(connection&, int)>& save_new)
{
    store::save_outcome mine, theirs;
    QString failure;
    QVERIFY(while_first_holds(
        conn, failure, [&] { mine = save_new(conn, 2); }, [&](connection& conn2) { theirs = save_new(conn2, 3); }));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY2(mine.ok() && theirs.ok(), qPrintable(mine.message + theirs.message));
    QCOMPARE(mine.key.toLongLong(), qint64(2));
    QCOMPARE(theirs.key.toLongLong(), qint64(3));
}

// A contract dated `date` saved through `contracts`: a new one made by
// `typed_new` when `serial` is 0, else the stored `serial` dated anew. It
// passes when `message` is empty, else it is refused with `message`, the
// focus on the date box.
inline void check_dated_save(store::register_store& contracts, qint64 serial, const QString& date,
                             const std::function<store::declared_record(const QString& date)>& typed_new,
                             const QString& message)
{
    store::save_outcome out;
    if (serial == 0) {
        out = contracts.save(typed_new(date), nullptr);
    } else {
        const std::optional<store::declared_record> loaded = contracts.load(serial);
        QVERIFY(loaded);
        store::declared_record r = *loaded;
        r.row.set(QStringLiteral("date"), date);
        out = contracts.save(r, &*loaded);
    }
    if (message.isEmpty()) {
        QVERIFY2(out.ok(), qPrintable(out.message));
    } else {
        QCOMPARE(out.message, message);
        QCOMPARE(out.focus, QStringLiteral("MDATE"));
    }
}

} // namespace kavon::test
