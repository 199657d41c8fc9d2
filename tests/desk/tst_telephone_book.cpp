// The telephone book on the engine under test: the index letters with both
// forms of kaf and yeh, the class and relation boxes listing active persons
// only, the detail of the current person and the card by kind.
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

#include "database/connection.h"
#include "desk/telephone_book_screen.h"
#include "kit/grid/data_grid.h"
#include "services/login_state.h"
#include "tests/support/contract_report_years.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::desk;

// As with the day book, the rows are put once and only read afterwards, so each expected list
// depends on the whole set of persons in initTestCase.
class tst_telephone_book : public QObject {
    Q_OBJECT

    test::contract_report_years years_;
    test::report_session session_;

    // Sorting as text is enough while the serials have one digit; "10" would come before "2".
    // Duplicates are kept, so a person listed twice fails the comparison.
    static QStringList serials(telephone_book_screen& s)
    {
        QStringList out;
        for (int r = 0; r < s.persons()->row_count(); ++r)
            out << test::grid_text(s.persons(), r, QStringLiteral("serial"));
        // Listed by name in the Persian order; compared as a set here.
        out.sort();
        return out;
    }

private slots:
    void initTestCase()
    {
        years_.open_current({QStringLiteral("file_person"), QStringLiteral("file_person_tel"), QStringLiteral("file_person_member"),
                             QStringLiteral("list_group"), QStringLiteral("tables_status")});
        connection& c = *years_.current;
        // Every person gets the same city and kind. The address is stored with a blank at each end
        // so that detail() can see it trimmed.
        const auto person = [&c](const char* serial, const char* family, const char* letter, int active, const char* tabag,
                                 const char* artabat) {
            test::party_rows::person(c, 1, QString::fromLatin1(serial), QString::fromUtf8(family),
                                     {{"char_name", QString::fromUtf8(letter)}, {"active", active}, {"tabag", QString::fromUtf8(tabag)},
                                      {"artabat", QString::fromUtf8(artabat)}, {"no_person", 1}, {"city", QStringLiteral("تهران")},
                                      {"address", QStringLiteral(" خيابان يك ")}});
        };
        // Persons 1 and 2 differ in the form of kaf, 3 and 4 in the form of yeh. Person 2 is
        // inactive and shares a class with 1 and a relation with 3, which lets the box cases show
        // inactive persons being left out.
        person("1", "كاظمي", "ك", 1, "مشتري", "");
        person("2", "کريمي", "ک", 0, "مشتري", "دوست");
        person("3", "يزدي", "ي", 1, "", "دوست");
        person("4", "یگانه", "ی", 1, "", "");
        person("5", "احمدي", "ا", 0, "", "");
        // Files a person of company 2 under kaf, so serial 9 in a list would show that the company
        // was not applied.
        test::party_rows::person(c, 2, QStringLiteral("9"), QStringLiteral("كاوه"), {{"char_name", QStringLiteral("ك")}});
        // The phone with radif 2 is put first, so the order of insertion differs from the order of
        // radif that detail() expects.
        for (const auto& [tel, radif] : {std::pair{"0912", 2}, std::pair{"021", 1}})
            test::put_row(c, QStringLiteral("file_person_tel"), {{"serial", "1"}, {"mahal", QStringLiteral(" دفتر ")}, {"tel", tel}, {"company", 1}, {"radif", radif}});
        test::put_row(c, QStringLiteral("file_person_member"),
                      {{"serial", "1"}, {"radif", 1}, {"company", 1}, {"tel", "021"}, {"inner_tel", "12"}, {"samat", QStringLiteral("مدير")},
                       {"family", QStringLiteral("رضايي")}, {"name", QStringLiteral("سارا")}, {"laghab", ""}, {"sex", QStringLiteral("خانم")}});
    }
    void init() { session_.start(years_.current); }
    void cleanup() { session_.stop(); }

    // At opening every person of the company, inactive too, by name.
    void letters_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("all") << QStringLiteral("همه") << QStringList{"1", "2", "3", "4", "5"};
        // Person 2 is inactive and still found: the letters do not look at active.
        QTest::newRow("Arabic kaf finds both") << QStringLiteral("ك") << QStringList{"1", "2"};
        QTest::newRow("Arabic yeh finds both") << QStringLiteral("ي") << QStringList{"3", "4"};
        QTest::newRow("alef alone") << QStringLiteral("ا") << QStringList{"5"};
    }
    void letters()
    {
        QFETCH(QString, letter);
        QFETCH(QStringList, listed);
        telephone_book_screen s(current_login());
        // The screen takes a position in the index, not the letter itself. A letter missing from
        // phone_index_entries() would give -1.
        s.choose_letter(int(phone_index_entries().indexOf(letter)));
        QCOMPARE(serials(s), listed);
    }

    // A class or a relation lists active persons only; both boxes empty
    // list everyone again, as at opening.
    void class_and_relation_data()
    {
        QTest::addColumn<QString>("tabag");
        QTest::addColumn<QString>("artabat");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("both empty: everyone") << "" << "" << QStringList{"1", "2", "3", "4", "5"};
        // Persons 1 and 2 both have this class, but 2 is inactive.
        QTest::newRow("class alone: the inactive left out") << QStringLiteral("مشتري") << "" << QStringList{"1"};
        QTest::newRow("relation alone") << "" << QStringLiteral("دوست") << QStringList{"3"};
    }
    void class_and_relation()
    {
        QFETCH(QString, tabag);
        QFETCH(QString, artabat);
        QFETCH(QStringList, listed);
        telephone_book_screen s(current_login());
        // Chooses an index entry before the boxes are read. The expected lists reach from kaf to
        // yeh and to everyone, so reading by the boxes has to replace the letter's list and not
        // narrow it.
        s.choose_letter(1);
        s.class_box()->setEditText(tabag);
        s.relation_box()->setEditText(artabat);
        // Reads both boxes together, so both texts must be set before this call.
        s.read_by_boxes();
        QCOMPARE(serials(s), listed);
    }

    // The detail follows the current person; a person without phones or
    // members leaves the grids empty.
    void detail()
    {
        telephone_book_screen s(current_login());
        // Lists persons 1 and 2. No row is made current here, so the checks below also rely on the
        // choice itself making the first one, person 1, current.
        s.choose_letter(int(phone_index_entries().indexOf(QStringLiteral("ك"))));
        QCOMPARE(s.detail_box(QStringLiteral("maddress"))->text(), QStringLiteral("خيابان يك"));
        QCOMPARE(s.phones()->rowCount(), 2);
        // radif 1 comes first, although it was put second.
        QCOMPARE(s.phones()->item(0, 0)->text(), QStringLiteral("021"));
        QCOMPARE(s.phones()->item(0, 1)->text(), QStringLiteral("دفتر"));
        QCOMPARE(s.members()->rowCount(), 1);
        QCOMPARE(s.members()->item(0, 3)->text(), QStringLiteral("رضايي"));
        // The second row is person 2, who has neither phones nor members; what person 1 left in
        // the grids must go.
        s.persons()->setCurrentIndex(s.persons()->model()->index(1, 0));
        QCOMPARE(s.phones()->rowCount(), 0);
        QCOMPARE(s.members()->rowCount(), 0);
    }

    // Needs no screen: card_of goes from the kind, given as text, to the form and the right that
    // belongs to it. An empty kind gets the right of the unreal card, so a person without a kind
    // still has a card.
    void cards()
    {
        QCOMPARE(card_of(QStringLiteral("1")).form, QStringLiteral("FILE_real"));
        QCOMPARE(card_of(QStringLiteral("1")).right, QStringLiteral("menu_file_real"));
        QCOMPARE(card_of(QStringLiteral("2")).form, QStringLiteral("FILE_unreal"));
        QCOMPARE(card_of(QString()).right, QStringLiteral("menu_file_unreal"));
    }
};

KAVON_DB_TEST_MAIN(tst_telephone_book)
#include "tst_telephone_book.moc"
