// The contract collections on the engine under test: the contracts a
// collection is made of (final, their party registered, by number), the
// drop-down's page for what is typed, the lines in the text order of their
// numbers, the refusals of a save, names that may repeat, a delete refused
// while an account is bound and otherwise moving the later codes and the
// accounts down, the log rows in the contracts' log, a member un-finalised
// later, and two stations saving new collections at once.
#include <QRegularExpression>
#include <QThread>
#include <QtTest>

#include "contracts/contract_collections.h"
#include "database/connection.h"
#include "database/dialect.h"
#include "tests/contracts/contract_tables.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/second_station.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::contracts;
using store::collection_member;
using store::member_collection;
using store::member_collections;
using store::save_outcome;

namespace {

const companies::log_actor actor{7, QStringLiteral("مهدي"), 1};
const companies::log_actor actor2{7, QStringLiteral("مهدي"), 2};

member_collection named(const QString& name, std::vector<collection_member> lines)
{
    member_collection c;
    c.name = name;
    c.attach = QStringLiteral("ملاحظه");
    c.lines = std::move(lines);
    return c;
}

collection_member line(const char* code, const char* name) { return {QString::fromUtf8(code), QString::fromUtf8(name)}; }

} // namespace

class tst_contract_collections : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;

    member_collections store(connection& conn, short company = 1)
    {
        return member_collections(conn, contract_collection_decl(), company);
    }
    member_collections store() { return store(*conn_); }

    void contract(qint64 serial, const char* number, int final, const char* person, short company = 1)
    {
        conn_->exec(QStringLiteral("INSERT INTO gharar_sanad (serial, number, date, final, person, mozoh, company) "
                                   "VALUES (?, ?, '1403/02/01', ?, ?, 'تامين', ?)"),
                    {serial, QString::fromUtf8(number), QString::number(final), QString::fromLatin1(person), company});
    }
    void party(const char* serial, const char* family, const char* name, const char* title, short company = 1)
    {
        test::put_row(*conn_, QStringLiteral("file_person"),
                      {{QStringLiteral("serial"), QString::fromLatin1(serial)},
                       {QStringLiteral("family"), QString::fromUtf8(family)},
                       {QStringLiteral("name"), QString::fromUtf8(name)},
                       {QStringLiteral("laghab"), QString::fromUtf8(title)},
                       {QStringLiteral("date"), QStringLiteral("1403/01/01")},
                       {QStringLiteral("company"), company}});
    }
    void account(const char* number, int collection, short company = 1)
    {
        test::put_row(*conn_, QStringLiteral("hasab_hasab"),
                      {{QStringLiteral("number"), QString::fromLatin1(number)}, {QStringLiteral("level_hasab"), 4},
                       {QStringLiteral("gharar_collection"), collection}, {QStringLiteral("company"), company}});
    }
    QStringList rows(const QString& sql, bool trimmed = true)
    {
        QStringList out;
        for (const QVariantList& r : conn_->rows(sql)) {
            QStringList cells;
            for (const QVariant& v : r)
                cells << (trimmed ? v.toString().trimmed() : v.toString());
            out << cells.join(u'|');
        }
        return out;
    }
    // The engine's plan of a statement with its values (PostgreSQL plans
    // a statement with parameters only once it is prepared).
    QString plan_of(QString sql, const QVariantList& params)
    {
        QStringList lines;
        if (conn_->engine() == engine_kind::sqlite) {
            for (const QVariantList& row : conn_->rows(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params))
                lines << row.last().toString();
            return lines.join(u'\n');
        }
        for (int n = 1; sql.contains(u'?'); ++n)
            sql.replace(sql.indexOf(u'?'), 1, QStringLiteral("$%1").arg(n));
        QStringList values;
        for (const QVariant& v : params)
            values << QStringLiteral("'%1'").arg(v.toString());
        conn_->exec(QStringLiteral("PREPARE planned AS ") + sql);
        for (const QVariantList& row :
             conn_->rows(QStringLiteral("EXPLAIN EXECUTE planned (%1)").arg(values.join(QStringLiteral(", ")))))
            lines << row.last().toString();
        conn_->exec(QStringLiteral("DEALLOCATE planned"));
        return lines.join(u'\n');
    }
    QStringList codes(const std::vector<collection_member>& members)
    {
        QStringList out;
        for (const collection_member& m : members)
            out << m.code + u':' + m.name;
        return out;
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, {QStringLiteral("gharar_sanad"), QStringLiteral("gharar_collection"),
                                     QStringLiteral("hasab_hasab"), QStringLiteral("file_person"),
                                     QStringLiteral("gharar_carbar_control")});
    }

    void init()
    {
        for (const char* t : {"gharar_sanad", "gharar_collection", "hasab_hasab", "file_person", "gharar_carbar_control"})
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        party("11", "احمدي", "علي", "دكتر");
        party("12", "رضايي", "مهدي", "");
        party("13", "ديگري", "نام", "", 2);
        contract(1, "ق-2", 1, "11");
        contract(2, "ق-10", 1, "12");
        contract(3, "ق-3", 0, "11");   // open
        contract(4, "ق-4", 1, "99");   // party not registered
        contract(5, "ب-1", 1, "12");
        contract(1, "ق-5", 1, "13", 2);   // another company
    }

    // The drop-down's page: the listed contracts by number from the first
    // holding what is typed, else from the first; an open contract, one
    // whose party is not registered and another company's are not listed.
    void listed_page_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("page");
        const QString a = QStringLiteral("احمدي علي دكتر"), r = QStringLiteral("رضايي مهدي");
        QTest::newRow("nothing typed") << "" << 50 << QStringList{"ب-1:" + r, "ق-10:" + r, "ق-2:" + a};
        QTest::newRow("a page of two") << "" << 2 << QStringList{"ب-1:" + r, "ق-10:" + r};
        QTest::newRow("contains 2") << "2" << 50 << QStringList{"ق-2:" + a};
        QTest::newRow("contains ق") << "ق" << 50 << QStringList{"ق-10:" + r, "ق-2:" + a};
        QTest::newRow("a pattern's signs are letters") << "%" << 50 << QStringList{"ب-1:" + r, "ق-10:" + r, "ق-2:" + a};
        QTest::newRow("none holds it") << "ق-4" << 50 << QStringList{"ب-1:" + r, "ق-10:" + r, "ق-2:" + a};
        // One or two characters are looked for along the numbers' order.
        QTest::newRow("two characters") << "ق-" << 50 << QStringList{"ق-10:" + r, "ق-2:" + a};
        QTest::newRow("two held by an open one") << "-3" << 50 << QStringList{"ب-1:" + r, "ق-10:" + r, "ق-2:" + a};
        QTest::newRow("two held by another company's") << "-5" << 50
                                                        << QStringList{"ب-1:" + r, "ق-10:" + r, "ق-2:" + a};
        QTest::newRow("two, the last number") << "-2" << 50 << QStringList{"ق-2:" + a};
    }
    void listed_page()
    {
        QFETCH(QString, typed);
        QFETCH(int, limit);
        QFETCH(QStringList, page);
        QCOMPARE(codes(listed_contracts_near(*conn_, 1, typed, limit)), page);
    }

    // The drop-down's page over 200,000 final contracts of 2,000 parties
    // (another company's, beside the small fixture): every statement it
    // sends reads along the numbers' index, the contracts before the
    // parties, with no sort of its own (SQLite: no temporary B-tree;
    // PostgreSQL: no Sort node, no full scan of the contracts), and the
    // page is the first 50 numbers.
    void drop_down_page_reads_along_the_numbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("nothing typed") << "";
        QTest::newRow("a text no number holds") << "X";
    }
    void drop_down_page_reads_along_the_numbers()
    {
        QFETCH(QString, typed);
        const auto generated = [&](const char* table, const char* columns, const char* values, int rows) {
            transaction tx(*conn_);
            conn_->exec(QStringLiteral("INSERT INTO %1 (%2) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                       "FROM n WHERE i < %3) SELECT %4 FROM n")
                            .arg(QLatin1String(table), QLatin1String(columns), QString::number(rows), QLatin1String(values)));
            tx.commit();
        };
        generated("file_person", "serial, date, name, family, laghab, company", "'' || i, '1403/01/01', 'n', 'f', '', 3", 2000);
        generated("gharar_sanad", "serial, number, date, person, mozoh, final, company",
                  "i, 'G' || (100000 + i), '1403/01/01', '' || (i % 2000 + 1), 'm', '1', 3", 200000);
        conn_->sql().refresh_statistics(*conn_);
        QStringList sent;
        conn_->watch_statements([&](const QString& sql) { sent << sql; });
        const std::vector<collection_member> page = listed_contracts_near(*conn_, 3, typed);
        conn_->watch_statements({});
        QCOMPARE(int(page.size()), 50);
        QCOMPARE(page.front().code, QStringLiteral("G100001"));
        QCOMPARE(page.back().code, QStringLiteral("G100050"));
        QVERIFY(!sent.isEmpty());
        const bool lite = conn_->engine() == engine_kind::sqlite;
        for (const QString& sql : sent) {
            // The company, and last the typed text's pattern where it is sought.
            const bool sought = sql.contains(QLatin1String(" LIKE "));
            QVariantList params;
            for (qsizetype i = sought ? 1 : 0; i < sql.count(u'?'); ++i)
                params << 3;
            if (sought)
                params << QStringLiteral("%") + typed + u'%';
            const QString text = plan_of(sql, params);
            if (lite) {
                QVERIFY2(!text.contains(QLatin1String("TEMP B-TREE")), qPrintable(sql + u'\n' + text));
                QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("SCAN p\\b"))), qPrintable(sql + u'\n' + text));
            } else {
                QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("\\bSort\\b"))), qPrintable(sql + u'\n' + text));
                QVERIFY2(!text.contains(QLatin1String("Seq Scan on gharar_sanad")), qPrintable(sql + u'\n' + text));
            }
        }
    }

    // A typed number must be a listed contract's exactly; a loaded line's
    // party is read whatever the flag.
    void typed_number_and_party_name()
    {
        QVERIFY(listed_contract(*conn_, 1, QStringLiteral(" ق-2 ")));
        for (const char* n : {"ق-3", "ق-4", "ق-5", "ق", ""})
            QVERIFY2(!listed_contract(*conn_, 1, QString::fromUtf8(n)), n);
        QCOMPARE(contract_party_name(*conn_, 1, QStringLiteral("ق-3")), QStringLiteral("احمدي علي دكتر"));
        QCOMPARE(contract_party_name(*conn_, 1, QStringLiteral("ق-4")), QString());
        QCOMPARE(contract_party_name(*conn_, 1, QStringLiteral("ق-9")), QString());
    }

    // A save: codes per company from 1; lines without a number or a party
    // skipped, their positions counted; names repeat; loaded in the text
    // order of the numbers; a member un-finalised later stays and keeps its
    // party; the log rows in the contracts' log.
    void save_and_load()
    {
        QCOMPARE(store(*conn_, 2).create(named(QStringLiteral("ديگر"), {line("ق-5", "x")}), actor2).key.toInt(), 1);
        const save_outcome first = store().create(
            named(QStringLiteral("الف"), {line("ق-2", "احمدي علي دكتر"), line("", ""), line("ق-10", "رضايي مهدي"),
                                         line("ب-1", "")}),
            actor);
        QVERIFY2(first.ok(), qPrintable(first.message));
        QCOMPARE(first.key.toInt(), 1);
        const save_outcome second = store().create(named(QStringLiteral("الف"), {line("ب-1", "رضايي مهدي")}), actor);
        QVERIFY2(second.ok(), qPrintable(second.message));
        QCOMPARE(second.key.toInt(), 2);
        QCOMPARE(rows(QStringLiteral("SELECT serial, radif, gharar, name, attach FROM gharar_collection WHERE company = 1 "
                                     "ORDER BY serial, radif")),
                 (QStringList{"1|0|ق-2|الف|ملاحظه", "1|2|ق-10|الف|ملاحظه", "2|0|ب-1|الف|ملاحظه"}));
        conn_->exec(QStringLiteral("UPDATE gharar_sanad SET final = '0' WHERE number = 'ق-2'"));
        const std::optional<member_collection> loaded = store().load(1);
        QVERIFY(loaded);
        QStringList order;
        for (const collection_member& m : loaded->lines)
            order << m.code;
        QCOMPARE(order, (QStringList{"ق-10", "ق-2"}));
        QCOMPARE(contract_party_name(*conn_, 1, QStringLiteral("ق-2")), QStringLiteral("احمدي علي دكتر"));
        member_collection edited = *loaded;
        edited.lines = {line("ق-10", "رضايي مهدي")};
        QVERIFY(store().update(edited, *loaded, actor).ok());
        QCOMPARE(rows(QStringLiteral("SELECT serial, name, amal, attach, company FROM gharar_carbar_control ORDER BY amal, attach, company"),
                      false),
                 (QStringList{"7|مهدي|بروزآوري| تعريف مجموع قراردادها به شماره 1|1",
                              "7|مهدي|درج| تعريف مجموع قراردادها به شماره 1|1",
                              "7|مهدي|درج| تعريف مجموع قراردادها به شماره 1|2",
                              "7|مهدي|درج| تعريف مجموع قراردادها به شماره 2|1"}));
    }

    // Refusals change nothing: no name, no line with a number and a party.
    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << " " << QStringList{"ق-2"} << " نام وارد نشده است .... ثبت امكان پذير نيست ";
        QTest::newRow("no lines") << "الف" << QStringList{} << contract_collection_texts::no_lines;
        QTest::newRow("no storable line") << "الف" << QStringList{"", "ق-9"} << contract_collection_texts::no_lines;
    }
    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, codes);
        QFETCH(QString, message);
        std::vector<collection_member> lines;
        for (const QString& c : codes)
            lines.push_back({c, c == QStringLiteral("ق-2") ? QStringLiteral("احمدي علي دكتر") : QString()});
        const save_outcome out = store().create(named(name, lines), actor);
        QVERIFY(!out.ok());
        QCOMPARE(out.message, message);
        QCOMPARE(rows(QStringLiteral("SELECT serial FROM gharar_collection")), QStringList{});
        QCOMPARE(rows(QStringLiteral("SELECT amal FROM gharar_carbar_control")), QStringList{});
    }

    // Deleting 2 of 4 makes 3 and 4 into 2 and 3, and the accounts bound
    // to them follow; an account bound to the collection refuses its
    // delete, naming the account; another company's stay.
    void delete_moves_later_codes()
    {
        for (const char* n : {"يك", "دو", "سه", "چهار"})
            QVERIFY(store().create(named(QString::fromUtf8(n), {line("ق-2", "احمدي علي دكتر")}), actor).ok());
        QVERIFY(store(*conn_, 2).create(named(QStringLiteral("ديگر"), {line("ق-5", "x")}), actor2).ok());
        QVERIFY(store(*conn_, 2).create(named(QStringLiteral("ديگر"), {line("ق-5", "x")}), actor2).ok());
        account("1101", 3);
        account("1102", 4);
        account("1103", 2);
        account("2201", 3, 2);
        const save_outcome refused = store().remove(*store().load(2), actor);
        QVERIFY(!refused.ok());
        QCOMPARE(refused.message, QStringLiteral(" مجموع قرارداد در حسابهاي معين با کد 1103 داراي گردش ميباشد \r\r حذف امكان پذير نيست "));
        conn_->exec(QStringLiteral("UPDATE hasab_hasab SET gharar_collection = 0 WHERE number = '1103'"));
        QVERIFY(store().remove(*store().load(2), actor).ok());
        QCOMPARE(rows(QStringLiteral("SELECT DISTINCT serial, name FROM gharar_collection WHERE company = 1 ORDER BY serial")),
                 (QStringList{"1|يك", "2|سه", "3|چهار"}));
        QCOMPARE(rows(QStringLiteral("SELECT number, gharar_collection, company FROM hasab_hasab ORDER BY number")),
                 (QStringList{"1101|2|1", "1102|3|1", "1103|0|1", "2201|3|2"}));
        QCOMPARE(rows(QStringLiteral("SELECT DISTINCT serial FROM gharar_collection WHERE company = 2 ORDER BY serial")),
                 (QStringList{"1", "2"}));
        QCOMPARE(rows(QStringLiteral("SELECT amal, attach FROM gharar_carbar_control WHERE amal = 'حذف'"), false),
                 QStringList{"حذف| تعريف مجموع قرارداد به شماره 2"});
    }

    // Two stations saving new collections at once get two codes.
    void two_stations_get_two_codes()
    {
        QString failure;
        save_outcome theirs, mine;
        {
            transaction tx(*conn_);
            mine = store().create(named(QStringLiteral("من"), {line("ق-2", "احمدي علي دكتر")}), actor);
            QThread* other = test::start_second_station(conn_->params(), failure, [&](connection& conn2) {
                theirs = store(conn2).create(named(QStringLiteral("او"), {line("ق-10", "رضايي مهدي")}), actor);
            });
            tx.commit();
            QVERIFY(other->wait(60000));
            delete other;
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(mine.ok() && theirs.ok(), qPrintable(mine.message + theirs.message));
        QCOMPARE(mine.key.toInt(), 1);
        QCOMPARE(theirs.key.toInt(), 2);
    }
};

KAVON_DB_TEST_MAIN(tst_contract_collections)
#include "tst_contract_collections.moc"
