// Hostile values at the store, the last line behind the screens, on the
// engine under test: a text holding a control character, or longer than
// its column, is refused before any statement (a search as the refused
// value, a save as the invalid-value text) and nothing is written; the
// engine's own message (an unterminated string, a pattern too complex)
// never comes up. Texts that fit are looked for and stored as typed.
#include <QtTest>

#include "database/connection.h"
#include "database/db_error.h"
#include "database/store/declared_query.h"
#include "database/store/register_store.h"
#include "database/store/store_texts.h"
#include "database/store/typed_value.h"
#include "tests/support/store_login.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::store;

namespace {

// Warehouses (name up to 30 characters, remarks up to 1000) with phone
// lines (place up to 40).
register_decl warehouses()
{
    register_decl d;
    d.table = QStringLiteral("stock_stock");
    d.key_columns = {QStringLiteral("serial")};
    d.columns = {QStringLiteral("serial"), QStringLiteral("name"), QStringLiteral("attach")};
    child_decl phones;
    phones.name = QStringLiteral("phones");
    phones.table = QStringLiteral("file_person_tel");
    phones.link = {QStringLiteral("serial")};
    phones.columns = {QStringLiteral("radif"), QStringLiteral("mahal"), QStringLiteral("tel")};
    phones.order = QStringLiteral("radif");
    phones.number_lines = true;
    d.children = {phones};
    return d;
}

declared_record warehouse(const QString& name, const QString& remarks, const QString& place)
{
    declared_record r;
    r.row = {{QStringLiteral("serial"), QStringLiteral("01")}, {QStringLiteral("name"), name},
             {QStringLiteral("attach"), remarks}};
    r.lines.insert(QStringLiteral("phones"),
                   {{{QStringLiteral("mahal"), place}, {QStringLiteral("tel"), QStringLiteral("021")}}});
    return r;
}

const QString persian = QStringLiteral("انبار");
const QString nul(QChar(u'\0'));

} // namespace

class tst_typed_value_store : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    test::tables_fixture fixture_;

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {QStringLiteral("stock_stock"), QStringLiteral("file_person_tel"),
                                 QStringLiteral("carbar_control"), QStringLiteral("fax_setup")});
    }

    void init()
    {
        fixture_.wipe();
        conn_->exec(QStringLiteral("INSERT INTO stock_stock (serial, name, attach, company) VALUES ('07', ?, ?, 1)"),
                    {persian, QStringLiteral("شرح 50% تخفيف")});
    }

    // Each way a typed text is looked for: equal, contains, begins with, a
    // literal contains and a contains over several columns.
    void searched_text_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("found");
        const QStringList ways{QStringLiteral("equal"), QStringLiteral("contains"), QStringLiteral("begins"),
                               QStringLiteral("literal"), QStringLiteral("any")};
        for (const QString& how : ways) {
            const QByteArray w = how.toLatin1();
            QTest::newRow(w + ": as stored") << how << persian << false << 1;
            QTest::newRow(w + ": a NUL inside") << how << QString(QStringLiteral("انب") + nul + QStringLiteral("ار")) << true << 0;
            QTest::newRow(w + ": an escape") << how << QStringLiteral("\x1b[2J") << true << 0;
            QTest::newRow(w + ": a line break") << how << QStringLiteral("ان\nبار") << true << 0;
            QTest::newRow(w + ": 100,000 characters") << how << QString(100000, u'ب') << true << 0;
            QTest::newRow(w + ": one more than the column") << how << QString(31, u'ب') << true << 0;
            QTest::newRow(w + ": as long as the column") << how << QString(30, u'ب') << false << 0;
        }
        // A pattern may be longer than what it matches; a control character
        // is still refused.
        QTest::newRow("pattern: long") << QStringLiteral("matches") << (persian + QString(40, u'%')) << false << 1;
        QTest::newRow("pattern: a NUL") << QStringLiteral("matches") << (persian + nul) << true << 0;
    }
    void searched_text()
    {
        QFETCH(QString, how);
        QFETCH(QString, text);
        QFETCH(bool, refused);
        QFETCH(int, found);
        long number = 0;
        int rows = -1;
        try {
            declared_query q(*conn_, QStringLiteral("stock_stock"));
            q.equal(QStringLiteral("company"), 1);
            if (how == QLatin1String("equal"))
                q.equal(QStringLiteral("name"), text);
            else if (how == QLatin1String("contains"))
                q.contains(QStringLiteral("name"), text);
            else if (how == QLatin1String("begins"))
                q.begins_with(QStringLiteral("name"), text);
            else if (how == QLatin1String("literal"))
                q.contains_text(QStringLiteral("name"), text);
            else if (how == QLatin1String("any"))
                q.contains_any({QStringLiteral("name"), QStringLiteral("calculate")}, text);
            else
                q.matches(QStringLiteral("name"), text);
            rows = int(q.rows().rows().size());
        } catch (const db_error& e) {
            number = e.number();
        }
        if (refused) {
            QCOMPARE(number, refused_value_error);
        } else {
            QCOMPARE(number, 0L);
            QCOMPARE(rows, found);
        }
    }

    // A column without a width (a message body) still has the engines'
    // limit on a pattern: a text past it is refused, never sent.
    void patterns_without_a_width_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("refused");
        for (const char* how : {"contains", "begins", "literal", "literal wildcards", "any"}) {
            QTest::newRow(QByteArray(how) + ": 100,000") << QString::fromLatin1(how) << 100000 << true;
            QTest::newRow(QByteArray(how) + ": 10,000") << QString::fromLatin1(how) << 10000 << false;
        }
    }
    void patterns_without_a_width()
    {
        QFETCH(QString, how);
        QFETCH(int, length);
        QFETCH(bool, refused);
        const QString text = QString(length, u'پ') + (how.endsWith(QLatin1String("wildcards")) ? QStringLiteral("%_") : QString());
        long number = 0;
        try {
            declared_query q(*conn_, QStringLiteral("fax_setup"));
            if (how == QLatin1String("contains"))
                q.contains(QStringLiteral("body"), text);
            else if (how == QLatin1String("begins"))
                q.begins_with(QStringLiteral("body"), text);
            else if (how.startsWith(QLatin1String("literal")))
                q.contains_text(QStringLiteral("body"), text);
            else
                q.contains_any({QStringLiteral("body"), QStringLiteral("display_name")}, text);
            QCOMPARE(q.rows().rows().size(), size_t(0));
        } catch (const db_error& e) {
            number = e.number();
        }
        QCOMPARE(number, refused ? refused_value_error : 0L);
    }

    // A save whose text its column cannot hold is refused with the
    // invalid-value text, the record and its lines unwritten; notes keep
    // their line breaks, a text that fits is stored as typed.
    void saved_text_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("remarks");
        QTest::addColumn<QString>("place");
        QTest::addColumn<bool>("stored");
        QTest::newRow("all fit") << persian << QStringLiteral("سطر اول\r\nسطر دوم\tپايان") << QStringLiteral("دفتر") << true;
        QTest::newRow("name as long as its column") << QString(30, u'ن') << QString() << QString() << true;
        QTest::newRow("trailing blanks trimmed to fit") << (QString(30, u'ن') + QStringLiteral("   ")) << QString() << QString() << true;
        QTest::newRow("name one too long") << QString(31, u'ن') << QString() << QString() << false;
        QTest::newRow("NUL in the name") << (persian + nul) << QString() << QString() << false;
        QTest::newRow("escape in the remarks") << persian << QStringLiteral("\x1b") << QString() << false;
        QTest::newRow("remarks of 100,000") << persian << QString(100000, u'ش') << QString() << false;
        QTest::newRow("NUL in a line") << persian << QString() << (QStringLiteral("دف") + nul) << false;
        QTest::newRow("a line too long") << persian << QString() << QString(41, u'د') << false;
    }
    void saved_text()
    {
        QFETCH(QString, name);
        QFETCH(QString, remarks);
        QFETCH(QString, place);
        QFETCH(bool, stored);
        const register_decl d = warehouses();
        register_store s(d, test::store_login(*conn_));
        const save_outcome out = s.save(warehouse(name, remarks, place), nullptr);
        const int rows = conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM stock_stock WHERE serial = '01'")).toInt();
        const int lines = conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM file_person_tel WHERE serial = '01'")).toInt();
        if (stored) {
            QVERIFY2(out.ok(), qPrintable(out.message));
            QCOMPARE(rows, 1);
            QCOMPARE(s.load(QStringLiteral("01"))->row.text(QStringLiteral("attach")), remarks.trimmed());
        } else {
            QCOMPARE(int(out.what), int(save_outcome::kind::refused));
            QCOMPARE(out.message, texts::invalid_value);
            QCOMPARE(rows, 0);
            QCOMPARE(lines, 0);
        }
    }
};

KAVON_DB_TEST_MAIN(tst_typed_value_store)
#include "tst_typed_value_store.moc"
