// The major repairs on the engine under test: the three checks, the amount
// with separators, the item code from the card, numbering at save (two
// stations get 1 and 2), a delete closing the gap, the log rows, the card
// left alone.
#include <QThread>
#include <QtTest>

#include "assets/depreciation/repair_records.h"
#include "database/connection.h"
#include "database/store/register_store.h"
#include "database/store/store_texts.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/second_station.h"
#include "tests/support/store_login.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::assets;
using store::declared_record;
using store::save_outcome;

namespace {

const QStringList repair_tables{QStringLiteral("amval_sanad"), QStringLiteral("amval_tamir"),
                                QStringLiteral("amval_carbar_control")};

QString u8(const char* text) { return QString::fromUtf8(text); }

// The amount is passed as text so that a test can give it with separators, or empty, as a person
// would type it.
declared_record typed(const QString& label, const QString& shop, const QString& amount)
{
    declared_record r;
    r.row.set(QStringLiteral("serial"), 0);
    r.row.set(QStringLiteral("date"), QStringLiteral("1402/05/01"));
    r.row.set(QStringLiteral("label"), label);
    // Left empty on purpose: the P7 found in the stored row can then come only from the card.
    r.row.set(QStringLiteral("part"), QString());
    r.row.set(QStringLiteral("tamir_name"), shop);
    // A date with nothing typed in, only the separators and blanks of its mask. The save must
    // accept it.
    r.row.set(QStringLiteral("tamir_date"), QStringLiteral("    /  /  "));
    r.row.set(QStringLiteral("tamir_tel"), QStringLiteral("021"));
    r.row.set(QStringLiteral("tamir_money"), amount);
    r.row.set(QStringLiteral("attach"), QString());
    return r;
}

} // namespace

class tst_repair_records : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;

    static store::register_store repairs(connection& conn) { return store::register_store(*repair_register(), test::store_login(conn)); }
    QStringList rows(const QString& sql) { return test::joined_rows(*conn_, sql); }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, repair_tables);
    }
    void init()
    {
        for (const QString& t : repair_tables)
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(t));
        // The daftar value is here to be compared after a save, which must not change the card.
        test::put_row(*conn_, QStringLiteral("amval_sanad"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("label"), QStringLiteral("10")},
                       {QStringLiteral("part"), QStringLiteral("P7")}, {QStringLiteral("daftar"), 5000}});
    }

    // Each row breaks a single rule and keeps the other values valid, so the message and the focus
    // show which check answered. Blanks count as empty for the label and the shop, and an empty
    // amount is treated like 0.
    void checks_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shop");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no label") << " " << "shop" << "100" << repair_texts::label_missing << "MLABEL";
        QTest::newRow("no shop") << "10" << "  " << "100" << repair_texts::shop_missing << "mtamir_name";
        QTest::newRow("amount 0") << "10" << "shop" << "0" << repair_texts::amount_missing << "mtamir_money";
        QTest::newRow("amount empty") << "10" << "shop" << "" << repair_texts::amount_missing << "mtamir_money";
    }
    void checks()
    {
        QFETCH(QString, label);
        QFETCH(QString, shop);
        QFETCH(QString, amount);
        const save_outcome out = repairs(*conn_).save(typed(label, shop, amount), nullptr);
        QVERIFY(!out.ok());
        QTEST(out.message, "message");
        QTEST(out.focus, "focus");
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM amval_tamir")), QStringList{"0"});
    }

    void stored_as_typed()
    {
        // The separators are dropped on the way in: 1,250,000 is stored as 1250000.
        QVERIFY(repairs(*conn_).save(typed(QStringLiteral("10"), u8("تعميرگاه مركزي"), QStringLiteral("1,250,000")), nullptr).ok());
        // A label no card holds is refused: a save names only a label that
        // stands.
        const save_outcome unknown = repairs(*conn_).save(typed(QStringLiteral("77"), u8("ديگر"), QStringLiteral("5")), nullptr);
        // This refusal comes with the store's general message, not one of the repair texts, and
        // its focus is the column name label where the empty label gives the box MLABEL.
        QCOMPARE(unknown.message, store::texts::invalid_value);
        QCOMPARE(unknown.focus, QStringLiteral("label"));
        // One row only, so the refused repair left nothing in the table; the log below likewise
        // has a single entry.
        QCOMPARE(rows(QStringLiteral("SELECT serial, label, part, tamir_money FROM amval_tamir ORDER BY serial")),
                 (QStringList{"1|10|P7|1250000"}));
        QCOMPARE(rows(QStringLiteral("SELECT attach FROM amval_carbar_control ORDER BY attach")),
                 (QStringList{u8("اموال سند تعمير به شماره 1")}));
        QCOMPARE(rows(QStringLiteral("SELECT daftar FROM amval_sanad")), QStringList{"5000"});
    }

    void two_stations_numbered_apart()
    {
        QString failure;
        QThread* other = nullptr;
        {
            // The transaction keeps the first repair uncommitted while the second station is
            // started on a connection of its own.
            transaction tx(*conn_);
            QVERIFY(repairs(*conn_).save(typed(QStringLiteral("10"), QStringLiteral("a"), QStringLiteral("1")), nullptr).ok());
            other = test::start_second_station(conn_->params(), failure, [](connection& conn2) {
                const save_outcome out = repairs(conn2).save(typed(QStringLiteral("10"), QStringLiteral("b"), QStringLiteral("2")), nullptr);
                if (!out.ok())
                    throw std::runtime_error(out.message.toStdString());
            });
            // Ends the transaction before the thread is waited for, so a second save blocked by it
            // can go on.
            tx.commit();
        }
        QVERIFY(other->wait(60000));
        delete other;
        // Read only after the thread has ended, as it may be written until then.
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(rows(QStringLiteral("SELECT serial, tamir_name FROM amval_tamir ORDER BY serial")), (QStringList{"1|a", "2|b"}));
    }

    void delete_closes_the_gap()
    {
        // The shop name repeats the number each repair gets at first, so it shows where a repair
        // ends up after the delete.
        for (int i = 1; i <= 5; ++i)
            QVERIFY(repairs(*conn_).save(typed(QStringLiteral("10"), QString::number(i), QStringLiteral("9")), nullptr).ok());
        store::register_store st = repairs(*conn_);
        const std::optional<declared_record> third = st.load(3);
        QVERIFY(third);
        QVERIFY(st.remove(*third).ok());
        // Repair 3 is gone; those named 4 and 5 now have the numbers 3 and 4, while 1 and 2 stay
        // as they were.
        QCOMPARE(rows(QStringLiteral("SELECT serial, tamir_name FROM amval_tamir ORDER BY serial")),
                 (QStringList{"1|1", "2|2", "3|4", "4|5"}));
        // The pattern asks for two blanks before the 3. The text logged by a save has one blank
        // there, so the entry for saving repair 3 does not match and only the delete is found.
        QCOMPARE(rows(QStringLiteral("SELECT amal FROM amval_carbar_control WHERE attach LIKE '%  3'")), QStringList{u8("حذف")});
    }
};

// The test class is declared in this .cpp file, so the moc output has to be included here at its
// end, after the class is complete.
KAVON_DB_TEST_MAIN(tst_repair_records)
#include "tst_repair_records.moc"
