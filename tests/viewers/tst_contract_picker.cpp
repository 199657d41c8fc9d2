// The contract picker: the company's final contracts with their party,
// ordered by number; a filter box filters by its column alone, its text a
// literal piece; a heading sorts what the filter shows; "انتقال" hands the
// number back, Esc hands nothing.
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "kit/grid/data_grid.h"
#include "tests/viewers/viewer_fixture.h"
#include "viewers/ledger/contract_picker.h"

using namespace kavon;
using namespace kavon::viewers::ledger;

// The tables are made once, but init() wipes and refills them before each test function and each
// data row, so no test sees what another left. Every test opens its own picker for company 1 and
// mostly checks shown_numbers(), the numbers in the order the grid has them.
class tst_contract_picker : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    // Declared after conn_ and so destroyed before it. It is given the connection in create();
    // wipe() takes none.
    test::tables_fixture fixture_;

    // The number serves as serial too, so it must be digits: toLongLong() gives 0 for other text.
    // The defaults make a final contract of company 1, the kind the picker lists.
    void contract(const QString& number, const QString& date, const QString& person, const QString& mozoh,
                  const QString& final = QStringLiteral("1"), short company = 1)
    {
        test::put_row(*conn_, QStringLiteral("gharar_sanad"),
                      {{QStringLiteral("serial"), number.toLongLong()}, {QStringLiteral("number"), number},
                       {QStringLiteral("date"), date}, {QStringLiteral("person"), person},
                       {QStringLiteral("mozoh"), mozoh}, {QStringLiteral("final"), final},
                       {QStringLiteral("company"), company}});
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {QStringLiteral("gharar_sanad"), QStringLiteral("file_person")});
    }

    void init()
    {
        // The wipe comes first, or the second test would add the same persons and contracts again.
        fixture_.wipe();
        for (const auto& [serial, family] : {std::pair{"p1", "احمدي"}, std::pair{"p2", "كريمي"}})
            test::put_row(*conn_, QStringLiteral("file_person"),
                          {{QStringLiteral("serial"), QString::fromLatin1(serial)}, {QStringLiteral("family"), QString::fromUtf8(family)},
                           {QStringLiteral("name"), QStringLiteral("علي")}, {QStringLiteral("laghab"), QString()},
                           {QStringLiteral("company"), 1}, {QStringLiteral("char_name"), QStringLiteral("ا")}});
        // The four contracts to be listed go in unsorted. Three more must stay out, each for one
        // reason: 140 is not final, 914 names a party p9 without a person row, 514 belongs to
        // company 2. All three contain "14", so the filter tests would show them too if they
        // slipped in.
        contract(QStringLiteral("2014"), QStringLiteral("1403/01/05"), QStringLiteral("p1"), QStringLiteral("ساخت"));
        contract(QStringLiteral("114"), QStringLiteral("1403/03/01"), QStringLiteral("p2"), QStringLiteral("خريد 50% کالا"));
        contract(QStringLiteral("1402"), QStringLiteral("1402/11/20"), QStringLiteral("p1"), QStringLiteral("نصب 'فوري'"));
        contract(QStringLiteral("300"), QStringLiteral("1403/02/02"), QStringLiteral("p2"), QStringLiteral("ساخت"));
        contract(QStringLiteral("140"), QStringLiteral("1403/02/02"), QStringLiteral("p2"), QStringLiteral("پيش نويس"),
                 QStringLiteral("0"));
        contract(QStringLiteral("914"), QStringLiteral("1403/02/02"), QStringLiteral("p9"), QStringLiteral("بدون طرف"));
        contract(QStringLiteral("514"), QStringLiteral("1403/02/02"), QStringLiteral("p1"), QStringLiteral("شرکت ديگر"),
                 QStringLiteral("1"), 2);
    }

    // Final contracts of the company with a party, by number as text.
    void lists_final_contracts_with_their_party()
    {
        contract_picker picker(*conn_, 1);
        QCOMPARE(picker.windowTitle(), QStringLiteral("ليست قراردادها "));
        // Text order: by value 300 would stand second, as text it comes after "2014".
        QCOMPARE(picker.shown_numbers(), (QStringList{"114", "1402", "2014", "300"}));
        QCOMPARE(picker.grid()->model()->index(0, pick_person).data().toString(), QStringLiteral("كريمي علي"));
        // The box holds the first row's number before anything is picked.
        QCOMPARE(picker.number_box()->text(), QStringLiteral("114"));
    }

    // The box typed into last filters alone, its text taken literally.
    void filters_data()
    {
        QTest::addColumn<QStringList>("typed");   // box=text, in order
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("14 anywhere in the number") << QStringList{"number=14"} << QStringList{"114", "1402", "2014"};
        // If the two boxes worked together, 2014 alone would be left; 300 has the subject but no
        // "14" in its number.
        QTest::newRow("the last box wins") << QStringList{"number=14", "mozoh=ساخت"} << QStringList{"2014", "300"};
        QTest::newRow("a quote is a character") << QStringList{"mozoh='"} << QStringList{"1402"};
        QTest::newRow("a percent is a character") << QStringList{"mozoh=%"} << QStringList{"114"};
        // An emptied box lifts the filter altogether; the "14" still typed in the other box does
        // not come back into force.
        QTest::newRow("emptied: every row again") << QStringList{"number=14", "mozoh=ساخت", "mozoh="}
                                                   << QStringList{"114", "1402", "2014", "300"};
        QTest::newRow("the party") << QStringList{"person_name=احمدي"} << QStringList{"1402", "2014"};
    }

    void filters()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, numbers);
        contract_picker picker(*conn_, 1);
        for (const QString& t : typed) {
            // The part before the first "=" is the object name of a line edit; the part after it
            // may be empty, as in "mozoh=".
            const QString box = t.section(u'=', 0, 0);
            picker.findChild<QLineEdit*>(box)->setText(t.section(u'=', 1));
        }
        QCOMPARE(picker.shown_numbers(), numbers);
    }

    // A heading sorts the rows the filter shows; the filter stays.
    void sorting_keeps_the_filter()
    {
        contract_picker picker(*conn_, 1);
        picker.filter(pick_number)->setText(QStringLiteral("14"));
        // Emits the header's signal in place of a mouse click. By date the order is 1402/11/20,
        // 1403/01/05, 1403/03/01, which differs from the number order 114, 1402, 2014. Contract
        // 300 would come between the last two if sorting dropped the filter.
        emit picker.grid()->horizontalHeader()->sectionClicked(pick_date);
        QCOMPARE(picker.shown_numbers(), (QStringList{"1402", "2014", "114"}));
    }

    // "انتقال" hands the number shown back; Esc or closing hands nothing,
    // though the box shows a number.
    void handing_back_data()
    {
        QTest::addColumn<bool>("transfer");
        QTest::newRow("transfer") << true;
        QTest::newRow("escape") << false;
    }

    void handing_back()
    {
        QFETCH(bool, transfer);
        contract_picker picker(*conn_, 1);
        // Row 2 in number order is 2014. The date column is made current, so the number must come
        // from the row and not from the cell.
        picker.grid()->setCurrentIndex(picker.grid()->model()->index(2, pick_date));
        QCOMPARE(picker.number_box()->text(), QStringLiteral("2014"));
        if (transfer)
            picker.hand_back()->click();
        else
            picker.reject();
        // The result travels as a dynamic property. One that was never set reads as an invalid
        // QVariant, which tells "nothing handed back" from an empty number.
        QCOMPARE(picker.property("picked_contract_number").isValid(), transfer);
        if (transfer)
            QCOMPARE(picker.property("picked_contract_number").toString(), QStringLiteral("2014"));
    }

    // A company without final contracts: an empty list hands back an empty number.
    void empty_list()
    {
        // Takes away the contracts that init() has just put in for this test too.
        fixture_.wipe({QStringLiteral("gharar_sanad")});
        contract_picker picker(*conn_, 1);
        QVERIFY(picker.shown_numbers().isEmpty());
        picker.hand_back()->click();
        QCOMPARE(picker.property("picked_contract_number").toString(), QString());
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output is included after it.
KAVON_DB_TEST_MAIN(tst_contract_picker)
#include "tst_contract_picker.moc"
