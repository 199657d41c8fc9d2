// A change of an asset's label on the engine under test: each check in its
// order with its text and the box it focuses, the card and every row of
// the seven tables moved to the new label (the history by the label's
// number), another company's rows and the stocktake kept, the asset log's
// row; a declined question or a failing statement writing nothing; a
// change beside another station's card save.
#include <QtTest>

#include "assets/asset_card.h"
#include "assets/asset_label_change.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "tests/assets/typed_card.h"
#include "tests/support/second_station.h"
#include "tests/support/store_login.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::assets;

namespace {

const QStringList moved{QStringLiteral("amval_sanad"),      QStringLiteral("amval_machine"), QStringLiteral("amval_shakhas"),
                        QStringLiteral("amval_tamir"),      QStringLiteral("amval_asset"),   QStringLiteral("amval_situation")};

} // namespace

class tst_asset_label_change : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    int cards_ = 0;
    store::login who(connection& conn) { return test::store_login(conn, 1); }
    store::login who() { return who(*conn_); }

    void card(const QString& label, short company = 1, int final = 0)
    {
        conn_->exec(QStringLiteral("INSERT INTO amval_sanad (label, company, final) VALUES (?, ?, ?)"),
                    {label, company, QString::number(final)});
        ++cards_;
        for (const QString& t : moved.mid(1)) {
            // The numbered records hold a serial of their own within the company.
            if (t == QLatin1String("amval_machine") || t == QLatin1String("amval_tamir"))
                conn_->exec(QStringLiteral("INSERT INTO %1 (label, company, serial) VALUES (?, ?, ?)").arg(t),
                            {label, company, cards_});
            else
                conn_->exec(QStringLiteral("INSERT INTO %1 (label, company) VALUES (?, ?)").arg(t), {label, company});
        }
        conn_->exec(QStringLiteral("INSERT INTO amval_sanad_save (sanad, no_sanad, carbar, datetime, amal, company) "
                                   "VALUES (?, 27, 'x', 'd', 'ثبت', ?)"),
                    {qlonglong(label.mid(1).toLongLong()), company});
        conn_->exec(QStringLiteral("INSERT INTO amval_gardan (label, company) VALUES (?, ?)"), {label, company});
    }
    // "table:label" of the company's rows of every table a change touches.
    QStringList labels(short company = 1)
    {
        QStringList out;
        for (const QString& t : moved + QStringList{QStringLiteral("amval_gardan")})
            for (const QVariantList& r :
                 conn_->rows(QStringLiteral("SELECT label FROM %1 WHERE company = ? ORDER BY label").arg(t), {company}))
                out << t + u':' + r.at(0).toString();
        for (const QVariantList& r : conn_->rows(
                 QStringLiteral("SELECT sanad FROM amval_sanad_save WHERE company = ? AND no_sanad = 27"), {company}))
            out << QStringLiteral("amval_sanad_save:") + r.at(0).toString();
        return out;
    }
    static QStringList at(const QString& label, const QString& stocktake, qint64 number)
    {
        QStringList out;
        for (const QString& t : moved)
            out << t + u':' + label;
        out << QStringLiteral("amval_gardan:") + stocktake << QStringLiteral("amval_sanad_save:") + QString::number(number);
        return out;
    }
    int log_rows() { return conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM amval_carbar_control")).toInt(); }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, moved + QStringList{QStringLiteral("amval_sanad_save"), QStringLiteral("amval_gardan"),
                                                        QStringLiteral("amval_carbar_control"), QStringLiteral("tables_status"),
                                                        QStringLiteral("amval_setup")});
        test::create_tables(*conn_, test::card_code_tables);
        test::put_card_codes(*conn_);
    }
    void init()
    {
        for (const QString& t : moved + QStringList{QStringLiteral("amval_sanad_save"), QStringLiteral("amval_gardan"),
                                                    QStringLiteral("amval_carbar_control")})
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(t));
    }

    // The checks in their order, the first failing one told with its box.
    void checks_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no old") << "  " << "" << label_change_texts::no_old << "part_old";
        QTest::newRow("no new") << "A7" << " " << label_change_texts::no_new << "part_new";
        QTest::newRow("old missing") << "A8" << "A7" << label_change_texts::old_missing << "part_old";
        QTest::newRow("old final") << "F1" << "Z1" << label_change_texts::old_final << "";
        QTest::newRow("new taken") << "A7" << " F1 " << label_change_texts::new_taken << "part_old";
        QTest::newRow("old of another company") << "C5" << "Z1" << label_change_texts::old_missing << "part_old";
    }
    void checks()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        card(QStringLiteral("A7"));
        card(QStringLiteral("F1"), 1, 1);
        card(QStringLiteral("C5"), 2);
        bool asked = false;
        const std::optional<label_change_refusal> out = change_label(who(), from, to, [&] { return asked = true; });
        QVERIFY(out);
        QCOMPARE(out->message, message);
        QCOMPARE(out->focus, focus);
        QVERIFY(!asked);
        QCOMPARE(log_rows(), 0);
    }

    // "A7" typed with blanks becomes "B7" in all seven tables, the history
    // keeping the number 7; the stocktake and another company's rows keep
    // "A7"; one log row.
    void moved_everywhere()
    {
        card(QStringLiteral("A7"));
        card(QStringLiteral("A7"), 2);
        QVERIFY(!change_label(who(), QStringLiteral(" A7 "), QStringLiteral("B7 ")));
        QCOMPARE(labels(), at(QStringLiteral("B7"), QStringLiteral("A7"), 7));
        QCOMPARE(labels(2), at(QStringLiteral("A7"), QStringLiteral("A7"), 7));
        QCOMPARE(conn_->rows(QStringLiteral("SELECT amal, attach, company FROM amval_carbar_control")),
                 (std::vector<QVariantList>{{QStringLiteral("تغيير"), QStringLiteral(" تغيير كد اموال از A7 به B7"), 1}}));
    }

    // A declined question writes nothing; so does a statement that fails
    // halfway (the last table moved is gone).
    void nothing_written_data()
    {
        QTest::addColumn<bool>("fail");
        QTest::newRow("declined") << false;
        QTest::newRow("failing") << true;
    }
    void nothing_written()
    {
        QFETCH(bool, fail);
        card(QStringLiteral("A7"));
        if (fail)
            conn_->exec(QStringLiteral("DROP TABLE amval_situation"));
        bool thrown = false;
        try {
            const std::optional<label_change_refusal> out =
                change_label(who(), QStringLiteral("A7"), QStringLiteral("B7"), [fail] { return fail; });
            QVERIFY(fail || (out && out->message.isEmpty()));
        } catch (const db_error&) {
            thrown = true;
        }
        if (fail) {
            test::create_tables(*conn_, {QStringLiteral("amval_situation")});
            conn_->exec(QStringLiteral("INSERT INTO amval_situation (label, company) VALUES ('A7', 1)"));
        }
        QCOMPARE(thrown, fail);
        QCOMPARE(labels(), at(QStringLiteral("A7"), QStringLiteral("A7"), 7));
        QCOMPARE(log_rows(), 0);
    }

    // A change beside another station's save of a card under the new
    // label waits for it under the asset-label lock and is refused there.
    void new_label_taken_meanwhile()
    {
        card(QStringLiteral("A7"));
        QString failure;
        std::optional<label_change_refusal> theirs;
        {
            transaction tx(*conn_);
            // A card saved with the new label holds the cards' lock.
            QVERIFY(store::register_store(*asset_card_register(), who()).save(test::typed_card(QStringLiteral("B7")), nullptr).ok());
            conn_->exec(QStringLiteral("DELETE FROM amval_carbar_control"));
            QThread* other = test::start_second_station(conn_->params(), failure, [&](connection& conn2) {
                theirs = change_label(who(conn2), QStringLiteral("A7"), QStringLiteral("B7"));
            });
            tx.commit();
            QVERIFY(other->wait(60000));
            delete other;
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(theirs);
        QCOMPARE(theirs->message, label_change_texts::new_taken);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM amval_sanad WHERE label = 'A7'")).toInt(), 1);
        QCOMPARE(log_rows(), 0);
    }
};

KAVON_DB_TEST_MAIN(tst_asset_label_change)
#include "tst_asset_label_change.moc"
