#include <QCryptographicHash>
#include <QTest>
#include <stdexcept>

#include "database/db_error.h"
#include "database/store/usage_registry.h"
#include "tests/support/test_main.h"
#include "tests/support/usage_places.h"

using namespace kavon;
using namespace kavon::store;

namespace {

// Everything a use check reads of a place, as one line.
QString describe(const usage_place& p)
{
    QStringList f{p.table, p.column};
    QStringList scope;
    for (const auto& [c, v] : p.conditions)
        scope << c + u'=' + v.toString();
    f << scope.join(u',') << p.message << p.company_column << p.detail_column << p.detail_table
      << p.detail_keys.join(u',') << p.more_columns.join(u',') << p.detail_tail << p.kind_column;
    QStringList kinds;
    for (const usage_kind_text& k : p.kinds)
        kinds << QString::number(k.kind) + u':' + k.message;
    f << kinds.join(u';') << (p.number_text ? QStringLiteral("number") : QString()) << p.other_kinds << p.label
      << p.label_column;
    return f.join(u'|');
}

// A domain's rows of a table of cases: its name, then the count and the
// hash of its lines as they were when database/ listed them all itself.
void domain_columns()
{
    QTest::addColumn<QString>("domain");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("hash");
}

// The lines hold the row's count and hash.
void compare_with_row(const QStringList& lines)
{
    QFETCH(int, count);
    QFETCH(QByteArray, hash);
    QCOMPARE(int(lines.size()), count);
    QCOMPARE(QCryptographicHash::hash(lines.join(u'\n').toUtf8(), QCryptographicHash::Sha1).toHex().left(16), hash);
}

} // namespace

// The usage domains with the places every folder contributes, as the
// program registers them at start-up.
class tst_usage_owners : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::register_usage_places(); }

    // Each domain checks the same places in the same order, with the same
    // texts, as when database/ listed them all itself: its places, read
    // field by field, hash to the value taken then.
    void domains_keep_their_places_data()
    {
        domain_columns();
        QTest::newRow("company") << QStringLiteral("company") << 14 << QByteArray("a70c24f77c4d4efa");
        QTest::newRow("user") << QStringLiteral("user") << 12 << QByteArray("74baafea121f58dc");
        QTest::newRow("centre") << QStringLiteral("centre") << 39 << QByteArray("b446ec3e7bd85541");
        QTest::newRow("project") << QStringLiteral("project") << 40 << QByteArray("3cf02857053441ea");
        QTest::newRow("person") << QStringLiteral("person") << 27 << QByteArray("3fec8304ac69a069");
        QTest::newRow("person_legal") << QStringLiteral("person_legal") << 27 << QByteArray("d3b77aa6c8f4c31f");
        QTest::newRow("item") << QStringLiteral("item") << 48 << QByteArray("b1c2753aae98ef36");
        QTest::newRow("warehouse") << QStringLiteral("warehouse") << 16 << QByteArray("25e9e571690f7999");
        QTest::newRow("cartable_name") << QStringLiteral("cartable_name") << 5 << QByteArray("175e3d7ea9063a39");
        QTest::newRow("user_name") << QStringLiteral("user_name") << 6 << QByteArray("f03e0dc65818bfb4");
        QTest::newRow("work_file") << QStringLiteral("work_file") << 1 << QByteArray("d21b2cfa2a3a0a25");
        QTest::newRow("letter_in") << QStringLiteral("letter_in") << 8 << QByteArray("a5a288c60d391113");
        QTest::newRow("letter_out") << QStringLiteral("letter_out") << 8 << QByteArray("99c7b5b4eeb23673");
        QTest::newRow("letter_int") << QStringLiteral("letter_int") << 8 << QByteArray("fe37708d62bb618f");
        QTest::newRow("contract") << QStringLiteral("contract") << 21 << QByteArray("1b463bebae4684c6");
    }

    void domains_keep_their_places()
    {
        QFETCH(QString, domain);
        QStringList lines;
        for (const usage_place& p : usage_registry::domain(domain).places())
            lines << describe(p);
        compare_with_row(lines);
    }

    // A change of a centre's or a project's code moves its uses through the
    // same tables in the same order as when database/ listed them all
    // itself, the owners' tables among them.
    void rewrites_keep_their_order_data()
    {
        domain_columns();
        QTest::newRow("centre") << QStringLiteral("centre") << 38 << QByteArray("f82817766d2c2be5");
        QTest::newRow("project") << QStringLiteral("project") << 39 << QByteArray("4a0b5d1b169ec534");
    }

    void rewrites_keep_their_order()
    {
        QFETCH(QString, domain);
        QStringList lines;
        for (const rewrite_place& p : usage_registry::domain(domain).rewrites()) {
            QStringList scope;
            for (const auto& [c, v] : p.conditions)
                scope << c + u'=' + v.toString();
            lines << QStringList{p.table, p.column, scope.join(u',')}.join(u'|');
        }
        compare_with_row(lines);
    }

    void domains_in_their_order()
    {
        QCOMPARE(usage_registry::domains(),
                 (QStringList{"company", "user", "centre", "project", "person", "person_legal", "item", "warehouse",
                              "cartable_name", "user_name", "work_file", "letter_in", "letter_out", "letter_int", "contract",
                              "asset_label"}));
    }

    // The start-up registration may run again (a test, a second login): the
    // places stay as they are. A place that takes a position another place
    // holds, or gives none, or names no domain, is a mistake of the build.
    void contributions_are_checked()
    {
        const std::vector<usage_place> before = usage_registry::domain(QStringLiteral("company")).places();
        test::register_usage_places();
        QCOMPARE(usage_registry::domain(QStringLiteral("company")).places().size(), before.size());

        usage_place clash = before.front();
        clash.table = QStringLiteral("another_table");
        QVERIFY_THROWS_EXCEPTION(std::logic_error, usage_registry::contribute(QStringLiteral("company"), clash));
        usage_place unplaced = clash;
        unplaced.position = 0;
        QVERIFY_THROWS_EXCEPTION(std::logic_error, usage_registry::contribute(QStringLiteral("company"), unplaced));
        clash.position = 7;
        QVERIFY_THROWS_EXCEPTION(db_error, usage_registry::contribute(QStringLiteral("nothing"), clash));
        QCOMPARE(usage_registry::domain(QStringLiteral("company")).places().size(), before.size());
    }
};

KAVON_GUILESS_TEST_MAIN(tst_usage_owners)
#include "tst_usage_owners.moc"
