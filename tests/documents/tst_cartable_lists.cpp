// The personal cartable's lists on the engine under test: the kind texts,
// the received and the substitute lists, the answered and sent lists'
// queries.
#include <QtTest>

#include "database/connection.h"
#include "database/store/declared_query.h"
#include "documents/cartable/cartable_lists.h"
#include "tests/documents/cartable_fixture.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::documents;

namespace {

// Posts that the items name as recipient and sender. The same constants are passed as the user
// when a list is asked for, so the stored name and the name searched for cannot differ in
// spelling.
const QString mehdi = QStringLiteral("مهدي");
const QString ali = QStringLiteral("علي");
const QString sara = QStringLiteral("سارا");

// The kind texts of the cartable, code by code, as the cartable shows them
// (kaf U+0643 in two, keheh U+06A9 in six, every yeh U+064A).
const QStringList part_texts = {
    QStringLiteral("پيام"), QStringLiteral("نامه وارده"), QStringLiteral("نامه صادره"), QStringLiteral("نامه داخلي"),
    QStringLiteral("بايگاني و آرشيو"), QStringLiteral("گردش كار"), QStringLiteral("مديريت فكس"),
    QStringLiteral("مديريت پيام"), QString(), QStringLiteral("دفتر يادداشت"), QStringLiteral("مديريت ايميل"),
    QStringLiteral("فيش حقوق"), QStringLiteral("تحرير نامه"), QStringLiteral("سند حسابداري"),
    QStringLiteral("دريافت نقدي"), QStringLiteral("پرداخت نقدي"), QStringLiteral("دريافت چک"),
    QStringLiteral("پرداخت چک"), QStringLiteral("رسيد انبار"), QStringLiteral("حواله انبار"),
    QStringLiteral("درخواست کالا"), QStringLiteral("فاکتور خريد"), QStringLiteral("مرجوع خريد"),
    QStringLiteral("درخواست خريد"), QStringLiteral("فاکتور فروش"), QStringLiteral("مرجوع فروش"),
    QStringLiteral("درخواست خريد مشتري"), QStringLiteral("پيش فاکتور"), QStringLiteral("درخواست خدمات"),
    QStringLiteral("برگه خدمات"), QStringLiteral("قراردادها")};

// Serials in the order of the rows, so comparing the result with a list checks the sorting as well
// as which items entered.
QList<qint64> serials(const std::vector<cartable_row>& rows)
{
    QList<qint64> out;
    for (const cartable_row& r : rows)
        out << r.serial;
    return out;
}

// The same for a list that is only declared as a query: rows() runs it here, and the serial is
// read by column name, so the query has to select a column called serial.
QList<qint64> serials(const store::declared_query& q)
{
    QList<qint64> out;
    const routines::record_set rows = q.rows();
    for (int r = 0; r < rows.size(); ++r)
        out << rows.value(r, QStringLiteral("serial")).toLongLong();
    return out;
}

} // namespace

// One database serves the whole class: the tables are created once and emptied before each test,
// so a test has to add all the items and posts it relies on.
class tst_cartable_lists : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    // Declared after conn_ and therefore destroyed before it, so the connection is still there
    // while the fixture goes away.
    test::tables_fixture fixture_;

    // Adds one item through the shared fixture. A blank pasokh makes it unanswered; company is set
    // afterwards because item_of leaves it at 1.
    void item(qint64 serial, const QString& no, const QString& to, const QString& from, const QString& date,
              const QString& pasokh = {}, short company = 1)
    {
        test::item_row r = test::item_of(serial, no, to, from, date, pasokh);
        r.company = company;
        // Not a time at all but a text made from the serial: it cannot stand in for the date when
        // a list is sorted, and it shows which item a row came from.
        r.zaman_arja = QStringLiteral("زمان %1").arg(serial);
        test::add_item(*conn_, r);
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, test::cartable_tables);
    }
    // Qt Test calls this before each data row too, not only once for each test function.
    void init() { fixture_.wipe(); }

    void kind_texts_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("received");
        QTest::addColumn<QString>("elsewhere");   // the other three lists
        // The index into part_texts is the code itself, so the empty entry at 8 must stay to keep
        // 9 and later in place. Code 8 has no text and is shown as its number. Code 30 has its
        // text in the received list only; the other three show "30".
        for (int code = 0; code <= 30; ++code) {
            const QString c = QString::number(code);
            const QString text = code == 8 ? c : part_texts[code];
            QTest::newRow(qPrintable(c)) << c << text << (code == 30 ? c : text);
        }
        QTest::newRow("unknown code") << QStringLiteral("31") << QStringLiteral("31") << QStringLiteral("31");
        // The code is trimmed before the lookup: " 5 " gives the text of 5.
        QTest::newRow("blanks around") << QStringLiteral(" 5 ") << part_texts[5] << part_texts[5];
    }
    // The registry's texts are the cartable's, byte for byte.
    void kind_texts()
    {
        QFETCH(QString, code);
        QFETCH(QString, received);
        QFETCH(QString, elsewhere);
        QCOMPARE(kind_text(code, cartable_list::received).toUtf8(), received.toUtf8());
        for (cartable_list l : {cartable_list::answered, cartable_list::sent, cartable_list::substitute})
            QCOMPARE(kind_text(code, l).toUtf8(), elsewhere.toUtf8());
    }

    void filter_kinds()
    {
        // The filter's own order, not the numeric one: 10 stands between 6 and 7, and 0 comes
        // after 11. The 29 codes are 0 to 29 without 8; 30 is not offered.
        const QList<int> order = {1, 2, 3, 4, 5, 6, 10, 7, 12, 11, 0, 9, 13, 14, 15, 16, 17,
                                  18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};
        QStringList texts;
        for (int code : order)
            texts << part_texts[code];
        QCOMPARE(filter_kind_texts(), texts);
        for (int code : order)
            QCOMPARE(filter_kind_code(part_texts[code]), QString::number(code));
        // The text of code 30 is not among the filter's, and it comes back as "0", the code of the
        // first part text. A blank choice gives an empty code instead, so the two cases stay
        // distinguishable.
        QCOMPARE(filter_kind_code(QStringLiteral("قراردادها")), QStringLiteral("0"));
        QCOMPARE(filter_kind_code(QStringLiteral("  ")), QString());
    }

    // Every kind enters the received list, ordered by date and serial
    // whatever the referral's time shown; answered items, other users' and
    // other companies' stay out.
    void received_list()
    {
        qint64 serial = 100;
        QList<qint64> want;
        // Code 31 gets serial 100 and day 41, code 0 gets serial 131 and day 10. Days past the
        // month's end do no harm, as the dates are stored and sorted as text. Prepending each
        // serial therefore builds the expected order, 131 down to 100.
        for (int code = 31; code >= 0; --code) {
            // Later serials on earlier dates: the date orders first.
            item(serial, QString::number(code), mehdi, ali, QStringLiteral("1404/01/%1").arg(10 + code));
            want.prepend(serial);
            ++serial;
        }
        // Items 1 and 2 share a date before all the others, so the serial decides between them.
        // Items 3, 4 and 5 are dated earlier still and would head the list if the answer, the
        // recipient or the company were not checked.
        item(1, QStringLiteral("5"), mehdi, ali, QStringLiteral("1404/01/09"));
        item(2, QStringLiteral("5"), mehdi, ali, QStringLiteral("1404/01/09"));
        item(3, QStringLiteral("5"), mehdi, ali, QStringLiteral("1404/01/01"), QStringLiteral("رويت شد"));
        item(4, QStringLiteral("5"), ali, mehdi, QStringLiteral("1404/01/01"));
        item(5, QStringLiteral("5"), mehdi, ali, QStringLiteral("1404/01/01"), {}, 2);
        want.prepend(2);
        want.prepend(1);
        // The blank before the name must not matter: the user is still found.
        const std::vector<cartable_row> rows = received_items(*conn_, 1, QStringLiteral(" ") + mehdi);
        QCOMPARE(serials(rows), want);
        QCOMPARE(rows.back().zaman_arja, QStringLiteral("زمان 100"));
        QCOMPARE(rows.back().no, QStringLiteral("31"));
    }

    // Of two posts naming the user substitute, the first by name; pay slips
    // never enter; no post: an empty list.
    void substitute_list()
    {
        // With no posts yet there is nobody to stand in for, and an empty post name gives an empty
        // list, not an error.
        QCOMPARE(stood_in_for(*conn_, 1, mehdi), QString());
        QVERIFY(substitute_items(*conn_, 1, QString()).empty());
        test::add_post(*conn_, 1, sara, mehdi);
        test::add_post(*conn_, 2, ali, mehdi);
        test::add_post(*conn_, 3, QStringLiteral("رضا"), QStringLiteral("ديگري"));
        const QString post = stood_in_for(*conn_, 1, mehdi);
        // The expected post follows QString's comparison by code unit: seen U+0633 comes before
        // ain U+0639, so sara is expected although both posts name mehdi. The third post names
        // someone else and must not count.
        QCOMPARE(post, QStringLiteral("سارا") < QStringLiteral("علي") ? sara : ali);
        const QString other = post == sara ? ali : sara;
        // Item 1 is a pay slip (code 11), item 4 belongs to the post not chosen and item 5 is
        // answered, so these stay out. Items 3 and 2 remain, in date order against their serials;
        // item 3 also shows that code 30 enters this list.
        item(1, QStringLiteral("11"), post, mehdi, QStringLiteral("1404/01/01"));
        item(2, QStringLiteral("5"), post, mehdi, QStringLiteral("1404/01/03"));
        item(3, QStringLiteral("30"), post, mehdi, QStringLiteral("1404/01/02"));
        item(4, QStringLiteral("5"), other, mehdi, QStringLiteral("1404/01/01"));
        item(5, QStringLiteral("5"), post, mehdi, QStringLiteral("1404/01/01"), QStringLiteral("پاسخ"));
        QCOMPARE(serials(substitute_items(*conn_, 1, post)), (QList<qint64>{3, 2}));
    }

    // The answered list holds the user's answered and seen items, the sent
    // list everything he sent; both by date and serial.
    void answered_and_sent_queries()
    {
        // Mehdi receives items 1 to 3 and sends 4 to 6. Item 3 has no answer and stays out of the
        // answered list. Item 6 is of company 2 and stays out of the sent list, where 4 and 5
        // enter whether answered or not.
        item(1, QStringLiteral("1"), mehdi, ali, QStringLiteral("1404/01/02"), QStringLiteral("پاسخ"));
        item(2, QStringLiteral("0"), mehdi, ali, QStringLiteral("1404/01/01"), QStringLiteral("رويت شد"));
        item(3, QStringLiteral("1"), mehdi, ali, QStringLiteral("1404/01/01"));
        item(4, QStringLiteral("1"), ali, mehdi, QStringLiteral("1404/01/03"));
        item(5, QStringLiteral("1"), sara, mehdi, QStringLiteral("1404/01/02"), QStringLiteral("پاسخ"));
        item(6, QStringLiteral("1"), sara, mehdi, QStringLiteral("1404/01/02"), {}, 2);
        QCOMPARE(serials(answered_query(*conn_, 1, mehdi)), (QList<qint64>{2, 1}));
        QCOMPARE(serials(sent_query(*conn_, 1, mehdi)), (QList<qint64>{5, 4}));
        // The columns are cut to the number of captions before the second is read, so the check
        // concerns a captioned column. It names the other party: the sender for answered items
        // (false), the recipient for sent ones (true).
        QCOMPARE(history_columns(false).mid(0, history_captions(false).size()).at(1), QStringLiteral("faras"));
        QCOMPARE(history_columns(true).mid(0, history_captions(true).size()).at(1), QStringLiteral("girandeh"));
        QCOMPARE(history_captions(false).last(), QStringLiteral("نام پاسح دهنده"));
        QCOMPARE(history_captions(true).last(), QStringLiteral("نام پاسخ دهنده"));
    }
};

KAVON_DB_TEST_MAIN(tst_cartable_lists)
#include "tst_cartable_lists.moc"
