// The production records on the engine under test: the three checks, the
// number given at save (two stations get 1 and 2), a delete closing the
// gap, the log rows.
#include <QThread>
#include <QtTest>

#include "assets/depreciation/production_records.h"
#include "database/connection.h"
#include "database/store/register_store.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/second_station.h"
#include "tests/support/store_login.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::assets;
using store::declared_record;
using store::save_outcome;

namespace {

// Both the creation and the emptying before each test run over this list, so a table added here
// gets both.
const QStringList record_tables{QStringLiteral("amval_sanad"), QStringLiteral("amval_machine"),
                                QStringLiteral("amval_carbar_control")};

QString u8(const char* text) { return QString::fromUtf8(text); }

// A new record as typed: serial 0, because the number is given at save, and every month but the
// seventh an empty text. The blanks around the attach text are there to be trimmed by the save.
declared_record typed(const QString& label, qint64 month7 = 0)
{
    declared_record r;
    r.row.set(QStringLiteral("serial"), 0);
    r.row.set(QStringLiteral("label"), label);
    for (int m = 1; m <= 12; ++m)
        r.row.set(QStringLiteral("month%1").arg(m), m == 7 ? QVariant(month7) : QVariant(QString()));
    r.row.set(QStringLiteral("attach"), QStringLiteral(" note "));
    return r;
}

} // namespace

class tst_production_records : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;

    // The store is built on the connection passed in, so the second station can save through its
    // own connection instead of conn_.
    static store::register_store records(connection& conn) { return store::register_store(*production_register(), test::store_login(conn)); }
    QStringList rows(const QString& sql) { return test::joined_rows(*conn_, sql); }
    void card(const QString& label, const char* ravash)
    {
        test::put_row(*conn_, QStringLiteral("amval_sanad"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("label"), label},
                       {QStringLiteral("label_name"), u8("دستگاه ") + label}, {QStringLiteral("ravash"), u8(ravash)}});
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, record_tables);
    }
    void init()
    {
        for (const QString& t : record_tables)
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(t));
        card(QStringLiteral("10"), "توليد");
        card(QStringLiteral("20"), "مستقيم");
        // Card 30 is put in directly because the card helper always sets a name. Its method is the
        // accepted one, so the missing name is the only thing to refuse.
        test::put_row(*conn_, QStringLiteral("amval_sanad"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("label"), QStringLiteral("30")}, {QStringLiteral("ravash"), u8("توليد")}});
    }

    // Message and focus together tell which check refused the record. A label of blanks counts as
    // none, and a card without a name is answered exactly like a card that does not exist.
    void checks_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no label") << "  " << production_texts::label_missing << "label";
        QTest::newRow("no card") << "99" << production_texts::label_unknown << "label_name";
        QTest::newRow("card without name") << "30" << production_texts::label_unknown << "label_name";
        QTest::newRow("straight-line card") << "20" << production_texts::not_production << "label";
    }
    void checks()
    {
        QFETCH(QString, label);
        const save_outcome out = records(*conn_).save(typed(label), nullptr);
        QVERIFY(!out.ok());
        QTEST(out.message, "message");
        QTEST(out.focus, "focus");
        // A refused save must leave neither a record nor a log row behind.
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM amval_machine")), QStringList{"0"});
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM amval_carbar_control")), QStringList{"0"});
    }

    void stored_with_log()
    {
        // The padded label is stored as 10, the untouched months as 0, and the typed serial 0
        // becomes 1.
        QVERIFY(records(*conn_).save(typed(QStringLiteral(" 10 "), 2500), nullptr).ok());
        QCOMPARE(rows(QStringLiteral("SELECT serial, label, month1, month7, month12, attach FROM amval_machine")),
                 QStringList{"1|10|0|2500|0|note"});
        // The log text carries the number given at save, not the 0 that was typed.
        QCOMPARE(rows(QStringLiteral("SELECT attach FROM amval_carbar_control")), QStringList{u8("اموال ثبت توليدات به شماره 1")});
    }

    // Two stations saving new records at once get 1 and 2.
    void two_stations_numbered_apart()
    {
        QString failure;
        QThread* other = nullptr;
        {
            // The first save stays uncommitted until the second station has been started, so the
            // two saves can overlap.
            transaction tx(*conn_);
            QVERIFY(records(*conn_).save(typed(QStringLiteral("10"), 1), nullptr).ok());
            // A refusal is thrown because QVERIFY inside the lambda would only return from the
            // lambda, not from the test. The test looks at failure once the thread has ended.
            other = test::start_second_station(conn_->params(), failure, [](connection& conn2) {
                const save_outcome out = records(conn2).save(typed(QStringLiteral("10"), 2), nullptr);
                if (!out.ok())
                    throw std::runtime_error(out.message.toStdString());
            });
            // The commit has to come before the wait. If the second save is held up by this
            // transaction, waiting for its thread first would stall both until the time runs out.
            tx.commit();
        }
        QVERIFY(other->wait(60000));
        // Deleted only after the wait succeeded, since destroying a QThread that still runs aborts
        // the program.
        delete other;
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(rows(QStringLiteral("SELECT serial, month7 FROM amval_machine ORDER BY serial")), (QStringList{"1|1", "2|2"}));
    }

    void delete_closes_the_gap()
    {
        // Record i gets i * 100 in month7, so the amount still tells which record it was after the
        // numbers have moved.
        for (int i = 1; i <= 5; ++i)
            QVERIFY(records(*conn_).save(typed(QStringLiteral("10"), i * 100), nullptr).ok());
        store::register_store st = records(*conn_);
        const std::optional<declared_record> second = st.load(2);
        QVERIFY(second);
        QVERIFY(st.remove(*second).ok());
        // Record 2, with 200, is gone, and each later one moves down by one: 300 from number 3 to
        // 2, 400 to 3 and 500 to 4.
        QCOMPARE(rows(QStringLiteral("SELECT serial, month7 FROM amval_machine ORDER BY serial")),
                 (QStringList{"1|100", "2|300", "3|400", "4|500"}));
        // The pattern matches a word that only the delete's log text has, which leaves out the
        // rows logged by the five saves. The logged number is the one the record had before the
        // others moved.
        QCOMPARE(rows(QStringLiteral("SELECT attach FROM amval_carbar_control WHERE attach LIKE '%حد%'")),
                 QStringList{u8("اموال ثبت حد توليد به شماره 2")});
    }
};

KAVON_DB_TEST_MAIN(tst_production_records)
#include "tst_production_records.moc"
