// The depreciation voucher's lines: the level split of an account code,
// the two lines of each group with the expense account a card names or its
// asset account gives, and the summary's merging, dropping, order,
// description and links.
#include <QtTest>

#include "assets/depreciation/voucher_lines.h"
#include "tests/support/test_main.h"

using namespace kavon;
using namespace kavon::assets;

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

// account|detail|center|projeh|debit|credit|dollar of each line.
QStringList shown(const std::vector<voucher_line>& lines)
{
    QStringList out;
    for (const voucher_line& l : lines)
        out << QStringList{l[voucher_cell::account], l[voucher_cell::detail], l[voucher_cell::center],
                           l[voucher_cell::projeh], l[voucher_cell::debit], l[voucher_cell::credit], l[voucher_cell::dollar]}
                   .join(u'|');
    return out;
}

voucher_line typed(const QString& account, qint64 debit, qint64 credit, qint64 dollar = 0, const QString& center = {})
{
    voucher_line l = blank_voucher_line();
    set_account(l, account, 3);
    l[voucher_cell::debit] = QString::number(debit);
    l[voucher_cell::credit] = QString::number(credit);
    l[voucher_cell::dollar] = QString::number(dollar);
    l[voucher_cell::center] = center;
    return l;
}

} // namespace

class tst_voucher_lines : public QObject {
    Q_OBJECT

private slots:
    void level_split_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("levels");
        QTest::newRow("width 3, seven characters") << "1101234" << 3 << QStringList{"1", "11", "110", "234"};
        QTest::newRow("width 4, eight characters") << "11015234" << 4 << QStringList{"1", "11", "1101", "234"};
        QTest::newRow("trimmed") << " 1101234 " << 3 << QStringList{"1", "11", "110", "234"};
        QTest::newRow("short code") << "11" << 3 << QStringList{"1", "11", "11", ""};
        QTest::newRow("empty") << "" << 4 << QStringList{"", "", "", ""};
    }
    void level_split()
    {
        QFETCH(QString, code);
        QFETCH(int, width);
        voucher_line l = blank_voucher_line();
        set_account(l, code, width);
        QCOMPARE(l[voucher_cell::account], code.trimmed());
        QTEST((QStringList{l[voucher_cell::number1], l[voucher_cell::number2], l[voucher_cell::number3],
                           l[voucher_cell::number4]}),
              "levels");
    }

    void cell_amounts_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<qint64>("amount");
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("grouped") << "1,234,567" << qint64(1234567);
        QTest::newRow("negative") << "-50" << qint64(-50);
        QTest::newRow("no number") << "abc" << qint64(0);
    }
    void cell_amounts()
    {
        QFETCH(QString, cell);
        QTEST(cell_amount(cell), "amount");
    }

    // Two cards of one asset account without an expense account of their
    // own, standing in two centres: two debits on the account's expense
    // account, one credit of the total; a card naming its own expense
    // account and detail keeps them; a group of 0 leaves no line.
    void built_from_the_groups()
    {
        const std::vector<depreciation_line> source{
            {QStringLiteral("1"), QStringLiteral("0"), QString(), QString(), QStringLiteral("1101001"), 300},
            {QStringLiteral("2"), QStringLiteral("0"), QString(), QString(), QStringLiteral("1101001"), 200},
            {QStringLiteral("1"), QString(), QStringLiteral("8201001"), QStringLiteral("5001"), QStringLiteral("1102001"), 50},
            {QStringLiteral("1"), QString(), QString(), QString(), QStringLiteral("1103001"), 0}};
        const QHash<QString, QString> expense{{QStringLiteral("1101001"), QStringLiteral("8101001")}};
        const QString description = summary_description(false, u8("مهر"));
        const built_voucher built = build_voucher(source, expense, 3, description);
        QCOMPARE(built.total, qint64(550));
        // Debits first by account; then the credits, the smaller first.
        QCOMPARE(shown(built.lines), (QStringList{"8101001||1|0|300|0|0", "8101001||2|0|200|0|0", "8201001|5001|1||50|0|0",
                                                  "1102001||||0|50|0", "1101001||||0|500|0"}));
        for (const voucher_line& l : built.lines) {
            QCOMPARE(l[voucher_cell::desc], u8(" استهلاك اموال براي ماه مهر"));
            QCOMPARE(l[voucher_cell::number3], l[voucher_cell::account].left(3));
        }
    }

    void built_from_nothing()
    {
        const built_voucher built = build_voucher({}, {}, 3, QString());
        QVERIFY(built.lines.empty());
        QCOMPARE(built.total, qint64(0));
    }

    // Identical lines merge, their currency amounts summed; lines that
    // differ in currency amount stay apart; a line of nothing goes; every
    // description becomes the standard one and the links are emptied;
    // debits come first, by account.
    void summary()
    {
        std::vector<voucher_line> lines{typed(QStringLiteral("1101001"), 0, 70), typed(QStringLiteral("8201001"), 10, 0, 5),
                                        typed(QStringLiteral("8201001"), 20, 0, 5), typed(QStringLiteral("8201001"), 40, 0, 7),
                                        typed(QStringLiteral("8101001"), 0, 0), typed(QStringLiteral("8101001"), -3, 0)};
        lines[1][voucher_cell::desc] = QStringLiteral("typed");
        lines[1][voucher_cell::nagad] = QStringLiteral("12");
        lines[1][voucher_cell::check] = QStringLiteral("c-1");
        const std::vector<voucher_line> merged = summarise(lines, summary_description(true, u8("آبان")));
        QCOMPARE(shown(merged), (QStringList{"8201001||||30|0|10", "8201001||||40|0|7", "1101001||||0|70|0"}));
        for (const voucher_line& l : merged) {
            QCOMPARE(l[voucher_cell::desc], u8(" استهلاك اموال ساليانه محاسبه در ماه آبان"));
            for (int c = voucher_cell::nagad; c <= voucher_cell::check; ++c)
                QVERIFY(l[c].isEmpty());
        }
    }
};

KAVON_GUILESS_TEST_MAIN(tst_voucher_lines)
#include "tst_voucher_lines.moc"
