// Rows made through a field order are the rows the fields added one by one
// would make: every name found under its value, a name given twice holding
// its later value, whatever order and case the names come in.
#include <QtTest>

#include "kit/fields/field_order.h"
#include "tests/support/test_main.h"

using namespace kavon;
using namespace kavon::kit;

class tst_field_order : public QObject {
    Q_OBJECT

private slots:
    void rows_as_added_in_turn_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::newRow("none") << QStringList{};
        QTest::newRow("one") << QStringList{QStringLiteral("radif")};
        QTest::newRow("in key order") << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        QTest::newRow("reversed, mixed case")
            << QStringList{QStringLiteral("taf_ok"), QStringLiteral("number5"), QStringLiteral("TAF_name"),
                           QStringLiteral("number"), QStringLiteral("c_dollar"), QStringLiteral("hasab_name")};
        QTest::newRow("a name twice") << QStringList{QStringLiteral("part"), QStringLiteral("fee"), QStringLiteral("part"),
                                                     QStringLiteral("amount")};
    }

    void rows_as_added_in_turn()
    {
        QFETCH(QStringList, names);
        const field_order order(names);
        for (int round = 0; round < 2; ++round) {
            const auto value = [&](int i) { return QVariant(QStringLiteral("%1:%2").arg(round).arg(i)); };
            QMap<QString, QVariant> in_turn;
            for (int i = 0; i < names.size(); ++i)
                in_turn.insert(names.at(i), value(i));
            const QMap<QString, QVariant> made = order.row(value);
            QCOMPARE(made, in_turn);
            for (auto it = in_turn.cbegin(); it != in_turn.cend(); ++it)
                QCOMPARE(made.value(it.key()), it.value());
        }
    }
};

KAVON_TEST_MAIN(tst_field_order)
#include "tst_field_order.moc"
