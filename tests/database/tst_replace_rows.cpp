// A set of rows saved whole: the company's rows of the set replaced in one
// transaction under the set's lock, with its log row; rows of another
// company or set untouched; a refused row keeps the stored rows as they were.
#include <QApplication>
#include <QThread>
#include <QtTest>

#include "database/connection.h"
#include "database/db_error.h"
#include "database/routines/tables_status.h"
#include "database/store/replace_rows.h"
#include "tests/support/second_station.h"
#include "tests/support/store_login.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::store;

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

// A user's phone book: the rows of one user of the company.
row_set phone_book(const QString& user)
{
    row_set s;
    s.table = QStringLiteral("Kavon_auto_tel");
    s.scope = {{QStringLiteral("carbar"), user}};
    s.columns = {QStringLiteral("name"), QStringLiteral("family"), QStringLiteral("tel")};
    return s;
}

std::vector<QVariantList> numbered(int count, const QString& family)
{
    std::vector<QVariantList> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({QStringLiteral("n%1").arg(i), family, QString::number(1000 + i)});
    return rows;
}

} // namespace

class tst_replace_rows : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    test::tables_fixture tables_;

    // Every row of the table, every column as stored, in one order.
    QStringList dump(const QString& table, const QString& order)
    {
        QStringList out;
        for (const QVariantList& r : conn_->rows(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, order))) {
            QStringList values;
            for (const QVariant& v : r)
                values << (v.isNull() ? QStringLiteral("<null>") : QLatin1Char('[') + v.toString() + QLatin1Char(']'));
            out << values.join(u',');
        }
        return out;
    }

    QStringList phones() { return dump(QStringLiteral("Kavon_auto_tel"), QStringLiteral("company, carbar, tel, name")); }

    // The set's rows as name/family/tel.
    QStringList set_of(short company, const QString& user)
    {
        QStringList out;
        for (const QVariantList& r : conn_->rows(QStringLiteral("SELECT name, family, tel FROM Kavon_auto_tel "
                                                                "WHERE company = ? AND carbar = ? ORDER BY tel"),
                                                 {company, user}))
            out << r[0].toString() + u'/' + r[1].toString() + u'/' + r[2].toString();
        return out;
    }

    int count(const QString& sql) { return conn_->scalar(sql).toInt(); }

    void put(short company, const QString& user, const QString& name, const QString& tel)
    {
        conn_->exec(QStringLiteral("INSERT INTO Kavon_auto_tel (company, name, family, tel, mobile, fax, attach, carbar) "
                                   "VALUES (?, ?, ?, ?, '', '', ?, ?)"),
                    {company, name, u(" خانواده  "), tel, u("يادداشت "), user});
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        tables_.create(*conn_, {QStringLiteral("Kavon_auto_tel"), QStringLiteral("carbar_control"),
                                QStringLiteral("kavon_carbar_control"), QStringLiteral("tables_status"),
                                QStringLiteral("Printer_driver"), QStringLiteral("help_system")});
    }

    void init()
    {
        tables_.wipe();
        put(1, QStringLiteral("ali"), u("  رضا"), QStringLiteral("0911"));
        put(1, QStringLiteral("ali"), u("مينا "), QStringLiteral("0912"));
        put(1, QStringLiteral("sara"), u("حسن"), QStringLiteral("0913"));
        put(2, QStringLiteral("ali"), u("رضا"), QStringLiteral("0914"));
    }

    // The set holds the rows given and nothing else, each with the company
    // and the scope written in; rows of another user or company stay as
    // they were. Many rows take several statements.
    void the_set_is_replaced_and_nothing_else_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("three rows") << 3;
        QTest::newRow("none") << 0;
        QTest::newRow("more than one statement holds") << 2500;
    }

    void the_set_is_replaced_and_nothing_else()
    {
        QFETCH(int, rows);
        const QStringList others_before = QStringList{set_of(1, QStringLiteral("sara")) + set_of(2, QStringLiteral("ali"))};
        const std::vector<QVariantList> given = numbered(rows, u("نو"));
        const save_outcome out = replace_rows(test::store_login(*conn_), phone_book(QStringLiteral("ali")), given);
        QVERIFY(out.ok());
        QCOMPARE(out.key.toInt(), rows);

        QStringList expected;
        for (const QVariantList& r : given)
            expected << r[0].toString() + u'/' + r[1].toString() + u'/' + r[2].toString();
        QCOMPARE(set_of(1, QStringLiteral("ali")), expected);
        QCOMPARE(QStringList{set_of(1, QStringLiteral("sara")) + set_of(2, QStringLiteral("ali"))}, others_before);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_auto_tel")), rows + 2);
        // The columns a row does not give take the table's defaults.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_auto_tel WHERE company = 1 AND carbar = 'ali' "
                                      "AND mobile = '' AND attach = ''")),
                 rows);
    }

    // A row the table refuses, first or among many: the stored rows stay
    // byte for byte, and no log row or stamp is written.
    void a_refused_row_keeps_the_stored_rows_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("refused");
        QTest::newRow("the first row") << 3 << 0;
        QTest::newRow("in a later statement") << 2500 << 2200;
    }

    void a_refused_row_keeps_the_stored_rows()
    {
        QFETCH(int, rows);
        QFETCH(int, refused);
        const QStringList before = phones();
        std::vector<QVariantList> given = numbered(rows, u("نو"));
        given[size_t(refused)][0] = QVariant();   // a name is required
        row_set set = phone_book(QStringLiteral("ali"));
        set.log = write_log{u("تغيير"), u(" دفتر تلفن "), {}};
        set.stamps = {int(routines::status_table::stock)};
        QVERIFY_THROWS_EXCEPTION(db_error, replace_rows(test::store_login(*conn_), set, given));
        QCOMPARE(phones(), before);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM carbar_control")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tables_status")), 0);
    }

    // The log row (here a module's log) and the stamps are written with the
    // rows, as the login's user and company; a check that stops the save
    // leaves rows, log and stamps alone.
    void the_log_row_goes_with_the_rows()
    {
        row_set set = phone_book(QStringLiteral("ali"));
        set.log = write_log{u("تغيير"), u(" دفتر تلفن "), companies::module_log::automation};
        set.stamps = {int(routines::status_table::stock)};
        const QStringList before = phones();
        set.check = [](connection&) -> std::optional<save_outcome> {
            return save_outcome::confirm(u("خالي شود؟"), QStringLiteral("empty"));
        };
        QCOMPARE(replace_rows(test::store_login(*conn_, 2), set, {}).what, save_outcome::kind::confirm);
        QCOMPARE(phones(), before);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tables_status")), 0);

        set.check = {};
        QVERIFY(replace_rows(test::store_login(*conn_, 2), set, numbered(1, u("نو"))).ok());
        QCOMPARE(set_of(2, QStringLiteral("ali")), QStringList{u("n0/نو/1000")});
        QCOMPARE(set_of(1, QStringLiteral("ali")).size(), 2);
        const auto log = conn_->rows(QStringLiteral("SELECT amal, attach, serial, company FROM kavon_carbar_control"));
        QCOMPARE(int(log.size()), 1);
        QCOMPARE(log[0][0].toString().trimmed(), u("تغيير"));
        QCOMPARE(log[0][1].toString(), u(" دفتر تلفن "));
        QCOMPARE(log[0][2].toInt(), 7);
        QCOMPARE(log[0][3].toInt(), 2);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM carbar_control")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tables_status WHERE company = 2")), 1);
    }

    // A set named by a text as typed (a report's page settings) finds its
    // rows trimmed and regardless of case; a table without a company column
    // is named by its scope alone.
    void a_set_named_by_text()
    {
        conn_->exec(QStringLiteral("INSERT INTO Printer_driver (Report_name, carbar_name, company, printer_no_form) "
                                   "VALUES ('Main ', '', 1, 1), ('main', '', 2, 1), ('other', '', 1, 1)"));
        row_set pages;
        pages.table = QStringLiteral("printer_driver");
        pages.scope = {{QStringLiteral("report_name"), QStringLiteral("main")}};
        pages.scope_folded = {QStringLiteral("report_name")};
        pages.columns = {QStringLiteral("printer_no_form"), QStringLiteral("carbar_name")};
        QVERIFY(replace_rows(test::store_login(*conn_), pages, {{2, QString(QLatin1String(""))}}).ok());
        QCOMPARE(dump(QStringLiteral("Printer_driver"), QStringLiteral("company, Report_name"))
                     .filter(QStringLiteral("[main]")),
                 (QStringList{QStringLiteral("[2],<null>,<null>,<null>,<null>,<null>,<null>,<null>,[main],[],<null>,[1]"),
                              QStringLiteral("[1],<null>,<null>,<null>,<null>,<null>,<null>,<null>,[main],[],<null>,[2]")}));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Printer_driver")), 3);

        conn_->exec(QStringLiteral("INSERT INTO help_system (name, caption) VALUES ('a', 'old'), ('a', 'older'), ('b', 'kept')"));
        row_set topic;
        topic.table = QStringLiteral("help_system");
        topic.company_column.clear();
        topic.scope = {{QStringLiteral("name"), QStringLiteral("a")}};
        topic.columns = {QStringLiteral("caption")};
        QVERIFY(replace_rows(test::store_login(*conn_), topic, {{QStringLiteral("new")}}).ok());
        QCOMPARE(dump(QStringLiteral("help_system"), QStringLiteral("name")).join(u' '),
                 QStringLiteral("[a],[new],[],[0],[0] [b],[kept],[],[0],[0]"));
    }

    // Two stations save one set at once: the later waits for the earlier's
    // lock and replaces its rows whole; the two never mix.
    void two_stations_replace_one_after_the_other()
    {
        const connection_params params = conn_->params();
        transaction tx(*conn_);
        QVERIFY(replace_rows(test::store_login(*conn_), phone_book(QStringLiteral("ali")), numbered(2, u("اول"))).ok());
        QString failure;
        QThread* other = test::start_second_station(params, failure, [](connection& conn2) {
            replace_rows(test::store_login(conn2), phone_book(QStringLiteral("ali")), numbered(3, u("دوم")));
        });
        tx.commit();
        QVERIFY(other->wait(60000));
        delete other;
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(set_of(1, QStringLiteral("ali")),
                 (QStringList{u("n0/دوم/1000"), u("n1/دوم/1001"), u("n2/دوم/1002")}));
    }

    // A set declared wrong is refused before anything is written.
    void a_wrong_declaration_is_refused_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("width");
        QTest::newRow("an undeclared column") << QStringLiteral("nothing") << 1;
        QTest::newRow("the scope's column given again") << QStringLiteral("carbar") << 1;
        QTest::newRow("a row of another width") << QStringLiteral("mobile") << 2;
    }

    void a_wrong_declaration_is_refused()
    {
        QFETCH(QString, column);
        QFETCH(int, width);
        const QStringList before = phones();
        row_set set = phone_book(QStringLiteral("ali"));
        set.columns = {column};
        QVERIFY_THROWS_EXCEPTION(db_error,
                                 replace_rows(test::store_login(*conn_), set, {QVariantList(width, QStringLiteral("x"))}));
        QCOMPARE(phones(), before);
    }
};

KAVON_DB_TEST_MAIN(tst_replace_rows)
#include "tst_replace_rows.moc"
