// Finalising and un-finalising asset cards over a range of labels on the
// engine under test: the proposals, the labels compared by their bytes
// ("10" lies between "1" and "9"), the history row per card changed keyed
// by the label's number, the asset log's row in one transaction, other
// companies untouched, the rights, a failure that leaves nothing, and a run
// beside a card saved or finalised at another station.
#include <QtTest>

#include "assets/asset_card.h"
#include "assets/asset_finalise.h"
#include "assets/asset_sums.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "database/store/register_store.h"
#include "tests/assets/booked_sums.h"
#include "tests/assets/typed_card.h"
#include "tests/support/second_station.h"
#include "tests/support/store_login.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::assets;
using kit::finalise_range;
using kit::period_action;
using kit::period_finalise;
using store::declared_record;
using store::save_outcome;

namespace {

const QString reversed = QStringLiteral(" خطا : شماره ابتدا از شماره انتها بزرگتر است ") + QStringLiteral("\r\r")
                       + QStringLiteral(" لطفا تصحيح نماييد ");
const int fin = int(period_action::finalise);
const int un = int(period_action::unfinalise);

} // namespace

class tst_asset_finalise : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;

    store::login who(connection& conn, bool allowed = true)
    {
        store::login l = test::store_login(conn, 1);
        if (!allowed)
            l.may = [](const QString&) { return false; };
        return l;
    }
    store::login who(bool allowed = true) { return who(*conn_, allowed); }
    const kit::finalise_member& member(int action)
    {
        return action == fin ? asset_finalise_member() : asset_unfinalise_member();
    }

    void put(const QString& label, int final, short company = 1)
    {
        conn_->exec(QStringLiteral("INSERT INTO amval_sanad (label, final, company) VALUES (?, ?, ?)"),
                    {label, QString::number(final), company});
    }
    // "label:final" of every card, labels in their byte order.
    QString finals(short company = 1)
    {
        QStringList out;
        for (const QVariantList& r :
             conn_->rows(QStringLiteral("SELECT label, final FROM amval_sanad WHERE company = ? ORDER BY label"), {company}))
            out << r[0].toString() + u':' + r[1].toString();
        return out.join(u' ');
    }
    QStringList rows(const QString& sql)
    {
        QStringList out;
        for (const QVariantList& r : conn_->rows(sql)) {
            QStringList cells;
            for (const QVariant& v : r)
                cells << v.toString();
            out << cells.join(u'|');
        }
        return out;
    }
    QStringList history()
    {
        return rows(QStringLiteral("SELECT sanad, no_sanad, amal, carbar, company FROM amval_sanad_save ORDER BY sanad, amal"));
    }
    QStringList log() { return rows(QStringLiteral("SELECT serial, name, amal, attach, company FROM amval_carbar_control")); }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, {QStringLiteral("amval_sanad"), QStringLiteral("amval_situation"),
                                     QStringLiteral("amval_shakhas"), QStringLiteral("amval_asset"),
                                     QStringLiteral("amval_sanad_save"), QStringLiteral("amval_carbar_control"),
                                     QStringLiteral("amval_setup"), QStringLiteral("amval_machine"),
                                     QStringLiteral("amval_tamir"), QStringLiteral("amval_gardan"),
                                     QStringLiteral("amval_asset_line_sums")});
        test::create_tables(*conn_, test::card_code_tables);
        test::put_card_codes(*conn_);
    }

    void init()
    {
        for (const QString& t : {QStringLiteral("amval_sanad"), QStringLiteral("amval_sanad_save"),
                                 QStringLiteral("amval_carbar_control"), QStringLiteral("amval_asset"),
                                 QStringLiteral("amval_asset_line_sums")})
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(t));
    }

    // The values each dialog offers, labels in byte order ("10" < "2" <
    // "9"): finalising from the highest finalised label (the lowest of all
    // before any is final) to the highest of all; un-finalising from the
    // lowest of all to the highest finalised (the highest of all before any
    // is final); empty without cards.
    void proposals_data()
    {
        QTest::addColumn<QString>("cards");   // label:final ...
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("some final") << "10:1 2:1 3:0 9:0" << fin << "2" << "2" << "9";
        QTest::newRow("none final") << "10:0 2:0 9:0" << fin << "" << "10" << "9";
        QTest::newRow("no card") << "" << fin << "" << "" << "";
        QTest::newRow("un: some final") << "10:0 2:1 3:0 9:0" << un << "2" << "10" << "2";
        QTest::newRow("un: none final") << "10:0 2:0 9:0" << un << "" << "10" << "9";
        QTest::newRow("un: no card") << "" << un << "" << "" << "";
    }
    void proposals()
    {
        QFETCH(QString, cards);
        QFETCH(int, action);
        QFETCH(QString, last);
        QFETCH(QString, from);
        QFETCH(QString, to);
        for (const QString& c : cards.split(u' ', Qt::SkipEmptyParts))
            put(c.section(u':', 0, 0), c.section(u':', 1).toInt());
        // Another company's cards play no part.
        put(QStringLiteral("0"), 1, 2);
        put(QStringLiteral("99"), 1, 2);
        const finalise_range r = period_finalise(member(action), who(), period_action(action)).proposal();
        QCOMPARE(r.last_final, last);
        QCOMPARE(r.from, from);
        QCOMPARE(r.to, to);
    }

    // A run changes the cards of its range in byte order, both ends
    // included; one history row per card whose flag changes, numbered by
    // its label's number; one log row in the assets' words; cards outside
    // the range and of another company keep theirs. A range holding
    // nothing to change still logs.
    void runs_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QStringList>("history");
        QTest::addColumn<QString>("amal");
        const auto h = [](const char* numbers, const char* word) {
            QStringList out;
            for (const QString& s : QString::fromLatin1(numbers).split(u' ', Qt::SkipEmptyParts))
                out << s + QStringLiteral("|27|") + QString::fromUtf8(word) + QStringLiteral("|tester|1");
            return out;
        };
        QTest::newRow("1 to 9 takes 10") << fin << "1" << "9" << "1:1 10:1 2:1 9:1 A7:0" << h("1 2 10", "قطعي")
                                         << "قطعي نمودن";
        QTest::newRow("text labels") << fin << "9" << "B" << "1:0 10:0 2:0 9:1 A7:1" << h("0", "قطعي") << "قطعي نمودن";
        QTest::newRow("nothing in range") << fin << "C" << "D" << "1:0 10:0 2:0 9:1 A7:0" << QStringList{}
                                          << "قطعي نمودن";
        QTest::newRow("un-finalise") << un << "1" << "9" << "1:0 10:0 2:0 9:0 A7:0" << h("1 9", "غير قطعي")
                                     << "غير قطعي نمودن";
    }
    void runs()
    {
        QFETCH(int, action);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, flags);
        QFETCH(QStringList, history);
        QFETCH(QString, amal);
        put(QStringLiteral("1"), 0);
        put(QStringLiteral("10"), 0);
        put(QStringLiteral("2"), 0);
        put(QStringLiteral("9"), 1);
        put(QStringLiteral("A7"), 0);
        put(QStringLiteral("1"), 1, 2);
        put(QStringLiteral("10"), 0, 2);
        if (action == un)
            conn_->exec(QStringLiteral("UPDATE amval_sanad SET final = '1' WHERE company = 1 AND label = '1'"));
        const save_outcome out = period_finalise(member(action), who(), period_action(action)).run(from, to);
        QVERIFY2(out.ok(), qPrintable(out.message));
        QCOMPARE(finals(), flags);
        QCOMPARE(finals(2), QStringLiteral("1:1 10:0"));
        QCOMPARE(this->history(), history);
        QCOMPARE(log(), (QStringList{QStringLiteral("7|tester|") + amal + QStringLiteral("| اموال از پلاك ") + from
                                     + QStringLiteral(" تا پلاك ") + to + QStringLiteral("|1")}));
    }

    // On an engine where an update changing any index key writes the row
    // anew into every index of its table, finalising and un-finalising a
    // range change no key: each card's new version stays on its page
    // beside the old one, written into no index (the server's own count of
    // the transaction's updates). A card table with twenty indexes would
    // otherwise be rewritten into each of them, card by card.
    void a_run_rewrites_no_index_data()
    {
        QTest::addColumn<int>("action");
        QTest::newRow("finalise") << fin;
        QTest::newRow("un-finalise") << un;
    }
    void a_run_rewrites_no_index()
    {
        QFETCH(int, action);
        if (!conn_->sql().rewrites_every_index())
            QSKIP("the engine rewrites only the indexes holding a changed column");
        for (const char* label : {"1", "10", "2", "9"})
            put(QLatin1String(label), action == fin ? 0 : 1);
        // The counts this session has not handed to the server's totals
        // yet: the earlier tests' updates among them.
        const auto updates = [&] {
            const std::vector<QVariantList> r = conn_->rows(QStringLiteral(
                "SELECT n_tup_upd, n_tup_hot_upd FROM pg_stat_xact_user_tables WHERE relname = 'amval_sanad'"));
            return r.empty() ? std::pair<qint64, qint64>{0, 0}
                             : std::pair<qint64, qint64>{r[0].value(0).toLongLong(), r[0].value(1).toLongLong()};
        };
        transaction tx(*conn_);
        const auto [updated, in_place] = updates();
        QVERIFY(period_finalise(member(action), who(), period_action(action))
                    .run(QStringLiteral("1"), QStringLiteral("9"))
                    .ok());
        const auto [updated_after, in_place_after] = updates();
        QCOMPARE(updated_after - updated, qint64(4));
        QCOMPARE(in_place_after - in_place, qint64(4));
    }

    // The depreciation a card booked counts in the voucher's line sums
    // while it is final: finalising a range brings its cards' rows in,
    // un-finalising takes them out, cards outside the range and another
    // company's keep theirs.
    void booked_rows_follow_the_flag()
    {
        put(QStringLiteral("1"), 0);
        put(QStringLiteral("10"), 1);
        put(QStringLiteral("2"), 0);
        put(QStringLiteral("9"), 1);
        put(QStringLiteral("1"), 1, 2);
        for (const auto& [label, company] : std::vector<std::pair<const char*, short>>{{"1", 1}, {"10", 1}, {"2", 1}, {"9", 1}, {"1", 2}})
            for (const char* date : {"1402/01/31", "1402/02/31"})
                conn_->exec(QStringLiteral("INSERT INTO amval_asset (company, label, date, asset, moein, center)"
                                           " VALUES (?, ?, ?, 100, '11', ?)"),
                            {company, QLatin1String(label), QLatin1String(date), QLatin1String(label)});
        store::read_sums_again(*conn_, line_sums(), 1);
        store::read_sums_again(*conn_, line_sums(), 2);
        const auto centres = [&] {
            return test::joined_rows(*conn_, QStringLiteral("SELECT company, center, SUM(asset) FROM amval_asset_line_sums"
                                                            " GROUP BY company, center ORDER BY company, center"));
        };
        QCOMPARE(centres(), (QStringList{"1|10|200", "1|9|200", "2|1|200"}));
        QVERIFY(period_finalise(member(fin), who(), period_action::finalise).run(QStringLiteral("1"), QStringLiteral("10")).ok());
        QCOMPARE(test::kept_line_sums(*conn_), test::line_sums_of_rows(*conn_));
        QCOMPARE(centres(), (QStringList{"1|1|200", "1|10|200", "1|9|200", "2|1|200"}));
        QVERIFY(period_finalise(member(un), who(), period_action::unfinalise).run(QStringLiteral("10"), QStringLiteral("9")).ok());
        QCOMPARE(test::kept_line_sums(*conn_), test::line_sums_of_rows(*conn_));
        QCOMPARE(centres(), (QStringList{"1|1|200", "2|1|200"}));
    }

    // Refusals change nothing: a first label after the last in byte order
    // ("9" after "10"), no update right to finalise, no un-finalise right
    // at `ok`.
    void refusals_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("message");
        const QString no_right = kit::finalise_texts::no_right;
        QTest::newRow("9 to 10") << fin << "9" << "10" << true << reversed;
        QTest::newRow("un: 9 to 10") << un << "9" << "10" << true << reversed;
        QTest::newRow("no update right") << fin << "1" << "9" << false << no_right;
        QTest::newRow("no un-finalise right") << un << "1" << "9" << false << no_right;
    }
    void refusals()
    {
        QFETCH(int, action);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, allowed);
        QFETCH(QString, message);
        put(QStringLiteral("1"), 1);
        put(QStringLiteral("5"), 0);
        store::login l = who(allowed);
        if (!allowed) {
            // Only the other action's right is held.
            const QString held = action == fin ? asset_finalise_forms::unfinalise_right : asset_rights::update;
            l.may = [held](const QString& key) { return key == held; };
        }
        const save_outcome out = period_finalise(member(action), l, period_action(action)).run(from, to);
        QVERIFY(!out.ok());
        QCOMPARE(out.message, message);
        QCOMPARE(finals(), QStringLiteral("1:1 5:0"));
        QCOMPARE(history(), QStringList{});
        QCOMPARE(log(), QStringList{});
    }

    // A failure inside the run (the log row cannot be written) leaves no
    // history row, no flag changed and no log row.
    void failure_leaves_nothing()
    {
        put(QStringLiteral("1"), 0);
        put(QStringLiteral("2"), 0);
        conn_->exec(QStringLiteral("DROP TABLE amval_carbar_control"));
        bool thrown = false;
        try {
            period_finalise(asset_finalise_member(), who()).run(QStringLiteral("1"), QStringLiteral("9"));
        } catch (const db_error&) {
            thrown = true;
        }
        test::create_tables(*conn_, {QStringLiteral("amval_carbar_control")});
        QVERIFY(thrown);
        QCOMPARE(finals(), QStringLiteral("1:0 2:0"));
        QCOMPARE(history(), QStringList{});
        QCOMPARE(log(), QStringList{});
    }

    // A run beside another station's card save waits for it under the
    // cards' lock and finalises the card saved meanwhile; a second run over
    // the same range finds nothing left to change.
    void beside_another_station_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QStringList>("history");
        QTest::newRow("saved") << "save" << "1:1 5:1" << QStringList{"1|قطعي", "5|قطعي"};
        QTest::newRow("finalised") << "finalise" << "1:1" << QStringList{"1|قطعي"};
    }
    void beside_another_station()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, flags);
        QFETCH(QStringList, history);
        put(QStringLiteral("1"), 0);
        QString failure;
        save_outcome theirs;
        {
            transaction tx(*conn_);
            if (meanwhile == QLatin1String("save")) {
                const declared_record r = test::typed_card(QStringLiteral("5"));
                const save_outcome saved = store::register_store(*asset_card_register(), who()).save(r, nullptr);
                QVERIFY2(saved.ok(), qPrintable(saved.message));
                conn_->exec(QStringLiteral("DELETE FROM amval_sanad_save"));
            } else {
                QVERIFY(period_finalise(asset_finalise_member(), who()).run(QStringLiteral("1"), QStringLiteral("9")).ok());
            }
            QThread* other = test::start_second_station(conn_->params(), failure, [&](connection& conn2) {
                theirs = period_finalise(asset_finalise_member(), who(conn2)).run(QStringLiteral("1"), QStringLiteral("9"));
            });
            tx.commit();
            QVERIFY(other->wait(60000));
            delete other;
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(theirs.ok(), qPrintable(theirs.message));
        QCOMPARE(finals(), flags);
        QCOMPARE(rows(QStringLiteral("SELECT sanad, amal FROM amval_sanad_save WHERE amal = 'قطعي' ORDER BY sanad")),
                 history);
    }
};

KAVON_DB_TEST_MAIN(tst_asset_finalise)
#include "tst_asset_finalise.moc"
