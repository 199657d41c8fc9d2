/*
 * Checks which key a step lands on, how a search result or a delete changes that answer, how keys
 * compare, and which buttons and tabs the machine's state leaves open. The navigator asks an
 * ordered set of keys held in memory for the first, last, neighbouring and existing keys, and the
 * tests change that set directly to act as changes made elsewhere. Keys found and keys absent are
 * both turned into text, so one comparison covers them. The record machine is tested apart, with
 * neither a navigator nor a source.
 */
#include <QtTest>
#include <set>

#include "kit/record/record_machine.h"
#include "kit/record/record_navigator.h"
#include "tests/support/test_main.h"

using namespace kavon::record;

namespace {

// A register held in memory: its keys only.
class memory_source : public record_source {
public:
    // Ordered and free of duplicates, which the lookups below rely on: begin is the smallest key
    // and rbegin the largest.
    std::set<qint64> keys;

    std::optional<QVariant> first_key() override
    {
        return keys.empty() ? std::nullopt : std::optional<QVariant>(QVariant(*keys.begin()));
    }
    std::optional<QVariant> last_key() override
    {
        return keys.empty() ? std::nullopt : std::optional<QVariant>(QVariant(*keys.rbegin()));
    }
    std::optional<QVariant> key_after(const QVariant& key) override
    {
        // upper_bound gives the first key strictly greater, so the key asked about need not be
        // stored: with 1, 3, 7 both 3 and 5 lead to 7.
        auto it = keys.upper_bound(key.toLongLong());
        return it == keys.end() ? std::nullopt : std::optional<QVariant>(QVariant(*it));
    }
    std::optional<QVariant> key_before(const QVariant& key) override
    {
        // lower_bound gives the first key not less than the one asked about, so the one before it
        // is the largest smaller key: with 1, 3, 7 a 5 finds 7 and steps back to 3.
        auto it = keys.lower_bound(key.toLongLong());
        // Nothing is smaller. This also covers an empty set, where begin equals end, and keeps
        // std::prev from leaving the range.
        if (it == keys.begin())
            return std::nullopt;
        return QVariant(*std::prev(it));
    }
    // An invalid QVariant converts to 0, so without the validity test it would match a stored key
    // 0.
    bool exists(const QVariant& key) override { return key.isValid() && keys.count(key.toLongLong()); }
};

QString shown(const std::optional<QVariant>& key)
{
    return key ? key->toString() : QStringLiteral("empty");
}

// Names other than the first three all give last, so a data row has to spell its step exactly.
step step_named(const QString& name)
{
    if (name == QLatin1String("first")) return step::first;
    if (name == QLatin1String("previous")) return step::previous;
    if (name == QLatin1String("next")) return step::next;
    return step::last;
}

} // namespace

class tst_record_navigator : public QObject {
    Q_OBJECT

private slots:
    void steps_never_wrap_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("expected");
        // The rule travels through the data table as an int and is cast back in the test, which
        // spares declaring a metatype for the enum.
        const int nearest = int(step_rule::nearest), adjacent = int(step_rule::adjacent);
        QTest::newRow("next") << "1,3,7" << nearest << "3" << "next" << "7";
        QTest::newRow("next past the last stays") << "1,3,7" << nearest << "7" << "next" << "7";
        QTest::newRow("previous before the first stays") << "1,3,7" << nearest << "1" << "previous" << "1";
        QTest::newRow("next from a vanished key") << "1,3,7" << nearest << "5" << "next" << "7";
        QTest::newRow("first") << "4,9" << nearest << "9" << "first" << "4";
        QTest::newRow("last") << "4,9" << nearest << "4" << "last" << "9";
        QTest::newRow("empty register") << "" << nearest << "3" << "next" << "empty";
        QTest::newRow("empty register first") << "" << nearest << "" << "first" << "empty";
        // Registers stepping by one: a missing neighbour falls back to the end.
        QTest::newRow("adjacent next") << "1,2,3" << adjacent << "2" << "next" << "3";
        // The neighbour sought is 2 + 1 = 3, which is missing, so the step lands on 6 and not on
        // the nearer 4.
        QTest::newRow("adjacent gap falls to the last") << "1,2,4,6" << adjacent << "2" << "next" << "6";
        // The row above is the one that tells the two rules apart; here nearest would also step
        // from 3 back to 1.
        QTest::newRow("adjacent gap falls to the first") << "1,3,4" << adjacent << "3" << "previous" << "1";
    }

    void steps_never_wrap()
    {
        QFETCH(QString, keys);
        QFETCH(int, rule);
        QFETCH(QString, from);
        QFETCH(QString, where);
        QFETCH(QString, expected);
        memory_source source;
        // Without SkipEmptyParts an empty text would split into one empty part, read as key 0, and
        // the register would not be empty.
        for (const QString& k : keys.split(u',', Qt::SkipEmptyParts))
            source.keys.insert(k.toLongLong());
        record_navigator nav(source, step_rule(rule));
        const QVariant start = from.isEmpty() ? QVariant() : QVariant(from.toLongLong());
        QCOMPARE(shown(nav.go(step_named(where), start)), expected);
    }

    // With a search result the steps walk the result in its order.
    void steps_walk_a_search_result()
    {
        memory_source source;
        source.keys = {1, 2, 3, 5, 7, 9};
        record_navigator nav(source);
        // The result leaves out 1, 3 and 7, so a step from 5 to 9 shows that the result is walked;
        // the register alone would give 7.
        nav.set_result({QVariant(2), QVariant(5), QVariant(9)}, 1);
        QCOMPARE(shown(nav.go(step::next, QVariant(5))), QStringLiteral("9"));
        QCOMPARE(shown(nav.go(step::next, QVariant(9))), QStringLiteral("9"));
        QCOMPARE(shown(nav.go(step::previous, QVariant(9))), QStringLiteral("5"));
        QCOMPARE(shown(nav.go(step::previous, QVariant(5))), QStringLiteral("2"));
        QCOMPARE(shown(nav.go(step::previous, QVariant(2))), QStringLiteral("2"));
        QCOMPARE(shown(nav.go(step::last, QVariant(2))), QStringLiteral("9"));
        QCOMPARE(shown(nav.go(step::first, QVariant(9))), QStringLiteral("2"));
        QCOMPARE(nav.result_row(), 0);

        // A result row whose record went away meanwhile.
        source.keys.erase(9);
        // The result's last row is 9, no longer stored. The answer 7 is the register's last key
        // and not the result's remaining row before it, 5.
        QCOMPARE(shown(nav.go(step::last, QVariant(2))), QStringLiteral("7"));
        nav.clear_result();
        QCOMPARE(shown(nav.go(step::next, QVariant(3))), QStringLiteral("5"));
    }

    // A result read as the steps reach it: its first keys set, the rest read
    // when a step passes them (next, last), each key read once; a shown key
    // beyond the keys read is found when a step needs it.
    void steps_read_a_long_result_as_they_go()
    {
        memory_source source;
        std::vector<QVariant> all;
        for (qint64 k = 1; k <= 2000; ++k) {
            source.keys.insert(k);
            // The register holds 1 to 2000 and the result its 1000 even keys, so key k stands in
            // row k / 2 - 1.
            if (k % 2 == 0)
                all.emplace_back(k);
        }
        qint64 read = 0;
        // Both ends are held to the result's size, so an offset of 1200 gives no keys rather than
        // a bad iterator. The total of keys handed out shows later whether a key was read twice.
        const auto reader = [&](qint64 offset, qint64 count) {
            const qint64 to = std::min<qint64>(qint64(all.size()), offset + count);
            read += std::max<qint64>(0, to - offset);
            return std::vector<QVariant>(all.begin() + std::min<qint64>(offset, to), all.begin() + to);
        };
        record_navigator nav(source);
        nav.set_result({all.begin(), all.begin() + 3}, reader);
        QCOMPARE(shown(nav.go(step::next, QVariant(2))), QStringLiteral("4"));
        // 6 is the last of the three keys set, so this step has to call the reader, which brings
        // 256 more.
        QCOMPARE(shown(nav.go(step::next, QVariant(6))), QStringLiteral("8"));
        QCOMPARE(int(nav.result().size()), 3 + 256);
        QCOMPARE(shown(nav.go(step::last, QVariant(8))), QStringLiteral("2000"));
        QCOMPARE(int(nav.result().size()), 1000);
        // All but the three keys set at the start: 256 read by the step from 6 and 741 by the step
        // to the last.
        QCOMPARE(read, qint64(1000 - 3));
        QCOMPARE(shown(nav.go(step::previous, QVariant(2000))), QStringLiteral("1998"));

        // The record shown before the search lies beyond the keys read.
        read = 0;
        nav.set_result({all.begin(), all.begin() + 3}, reader);
        QVERIFY(nav.select_in_result(QVariant(qint64(1500))));
        QCOMPARE(shown(nav.go(step::next, QVariant(1500))), QStringLiteral("1502"));
        QCOMPARE(shown(nav.go(step::previous, QVariant(1502))), QStringLiteral("1500"));
        // A key no result holds.
        nav.set_result({all.begin(), all.begin() + 3}, reader);
        // Selecting succeeds for an odd key too, so true does not mean that the result holds it;
        // the next step goes to the row beyond, 1502.
        QVERIFY(nav.select_in_result(QVariant(qint64(1501))));
        QCOMPARE(shown(nav.go(step::next, QVariant(1501))), QStringLiteral("1502"));
    }

    void after_delete_and_reshow()
    {
        memory_source source;
        source.keys = {1, 2, 3, 4};
        record_navigator nav(source);
        // A register that closes the gap: the record now under the key.
        source.keys = {1, 2, 3};
        QCOMPARE(shown(nav.after_delete(QVariant(2))), QStringLiteral("2"));
        // One that keeps gaps: the next larger, else the last.
        source.keys = {1, 3, 4};
        QCOMPARE(shown(nav.after_delete(QVariant(2))), QStringLiteral("3"));
        source.keys = {1, 3};
        QCOMPARE(shown(nav.after_delete(QVariant(4))), QStringLiteral("3"));
        source.keys.clear();
        QCOMPARE(shown(nav.after_delete(QVariant(1))), QStringLiteral("empty"));
        source.keys = {1, 3};
        // A missing key is shown as after a delete, by the next larger one; a key still stored is
        // kept.
        QCOMPARE(shown(nav.reshow(QVariant(2))), QStringLiteral("3"));
        QCOMPARE(shown(nav.reshow(QVariant(1))), QStringLiteral("1"));
    }

    void text_keys_compare_bytewise()
    {
        QVERIFY(compare_keys(QVariant(QStringLiteral("00010")), QVariant(QStringLiteral("00009"))) > 0);
        // The integer types differ but the values count; as texts "10" would come before "9".
        QVERIFY(compare_keys(QVariant(qint64(10)), QVariant(9)) > 0);
        QCOMPARE(compare_keys(QVariant(qint64(7)), QVariant(7)), 0);
    }

    void buttons_follow_state_and_rights_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("may_change");
        QTest::addColumn<bool>("may_delete");
        // first, previous, next, last, append, update, cancel, remove
        QTest::addColumn<QString>("enabled");
        QTest::newRow("empty") << "empty" << true << true << "00001000";
        QTest::newRow("showing") << "showing" << true << true << "11111101";
        QTest::newRow("adding") << "adding" << true << true << "00000110";
        QTest::newRow("showing, read only") << "showing" << false << false << "11110000";
        QTest::newRow("showing, no delete") << "showing" << true << false << "11111100";
        // The right to delete enables nothing while there is no record to delete.
        QTest::newRow("empty, read only") << "empty" << false << true << "00000000";
    }

    void buttons_follow_state_and_rights()
    {
        QFETCH(QString, state);
        QFETCH(bool, may_change);
        QFETCH(bool, may_delete);
        QFETCH(QString, enabled);
        record_machine m;
        // A new machine is empty already, and adding is reached by way of showing, so each state
        // needs only the calls before it.
        if (state != QLatin1String("empty"))
            m.show(QVariant(5));
        if (state == QLatin1String("adding"))
            m.begin_new();
        m.set_rights({may_change, may_delete});
        QString got;
        for (bool on : m.enabled_buttons())
            got += on ? u'1' : u'0';
        QCOMPARE(got, enabled);
    }

    void new_keeps_the_shown_key_for_cancel()
    {
        record_machine m;
        m.show(QVariant(4));
        m.begin_new();
        QVERIFY(!m.tab_allowed(1));
        QVERIFY(m.tab_allowed(0));
        // Cancel hands back the key to show again; with nothing shown before, as below, that key
        // is invalid and the state returns to empty.
        QCOMPARE(m.cancel(), QVariant(4));
        QCOMPARE(m.state(), record_state::showing);
        QVERIFY(m.tab_allowed(1));

        record_machine fresh;
        fresh.begin_new();
        QVERIFY(!fresh.cancel().isValid());
        QCOMPARE(fresh.state(), record_state::empty);
    }
};

KAVON_TEST_MAIN(tst_record_navigator)
#include "tst_record_navigator.moc"
