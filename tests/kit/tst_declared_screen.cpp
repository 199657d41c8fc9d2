// A record screen that only declares its register: typed records go through
// the register store, a refusal sends the focus to its box, and a question
// the store asks is asked once and the save sent again with the answer.
#include <QApplication>
#include <QLineEdit>
#include <QtTest>

#include "database/connection.h"
#include "database/store/register_store.h"
#include "database/store/usage_registry.h"
#include "kit/record/record_screen.h"
#include "services/login_state.h"
#include "services/ui/messages.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::record;

namespace {

// Both texts are compared whole with what the dialogue hook receives, so their outer spaces and
// their Arabic kaf and yeh count.
const QString name_taken = QStringLiteral(" نام انبار تكراري است ");
const QString in_use = QStringLiteral(" انبار داراي گردش است ... ادامه ");

// Describes the register behind the screen: serial is the key, name must be unique, and the usage
// part ties a record to the "warehouse" domain. The name column listed there is the one the test
// expects to keep its stored value when the user agrees to save a warehouse that is in use.
std::shared_ptr<const store::register_decl> warehouses()
{
    auto d = std::make_shared<store::register_decl>();
    d->table = QStringLiteral("stock_stock");
    d->key_columns = {QStringLiteral("serial")};
    d->columns = {QStringLiteral("serial"), QStringLiteral("name"), QStringLiteral("attach")};
    // A unique rule joins the column, the text shown on refusal and the box that gets the focus,
    // so "Mname" must be spelled as in the screen's field list.
    d->unique = {{{QStringLiteral("name")}, name_taken, QStringLiteral("Mname")}};
    d->usage = store::usage_decl{QStringLiteral("warehouse"), {}, {QStringLiteral("name")}, in_use};
    d->log_save = QStringLiteral(" انبار ");
    return d;
}

record_screen_declaration warehouse_declaration()
{
    record_screen_declaration d;
    d.form_name = QStringLiteral("stock_test");
    d.caption = QStringLiteral("انبار");
    d.reg = warehouses();
    d.key_box = QStringLiteral("Mserial");
    d.fields = {kit::field(QStringLiteral("Mserial"), QStringLiteral("كد"), QStringLiteral("serial"), 5),
                kit::field(QStringLiteral("Mname"), QStringLiteral("نام"), QStringLiteral("name"), 30),
                kit::field(QStringLiteral("Mattach"), QStringLiteral("ملاحظات"), QStringLiteral("attach"), 100)};
    return d;
}

// The tests use the pointer from box() without checking it, so pass only box names declared in
// warehouse_declaration().
class warehouse_screen : public record_screen {
public:
    warehouse_screen() : record_screen(warehouse_declaration(), kit::screen_access{true}) {}
    QLineEdit* box(const char* name) const { return field_as<QLineEdit>(QLatin1String(name)); }
};

} // namespace

class tst_declared_screen : public QObject {
    Q_OBJECT

    QStringList shown_;
    // Replies the hook gives to coming questions, taken from the front. Once the list is empty
    // each dialogue is answered with 1.
    QList<short> answers_;

private slots:
    void initTestCase()
    {
        std::unique_ptr<connection> conn = test::fresh_database();
        QStringList tables{QStringLiteral("stock_stock"), QStringLiteral("carbar_control")};
        // Every table in which a warehouse can be used must exist. stock_part_place, filled
        // further down, is not in the fixed list and has to come from this domain.
        for (const store::usage_place& p : store::usage_registry::domain(QStringLiteral("warehouse")).places())
            if (!tables.contains(p.table))
                tables << p.table;
        test::create_tables(*conn, tables);
        // release() hands the connection over to the shared pointer, which is then its one owner
        // until cleanupTestCase() resets it.
        current_login().shared_connection = std::shared_ptr<connection>(conn.release());
        // The stock_part_place row inserted later carries company 1 as well.
        current_login().current_company = 1;
        set_dialogue_hook([this](message_kind, const QString& text) -> short {
            shown_ << text;
            return answers_.isEmpty() ? short(1) : answers_.takeFirst();
        });
    }

    void cleanupTestCase()
    {
        // The hook captures this test object, so it is taken away before the object goes.
        set_dialogue_hook({});
        current_login().shared_connection.reset();
    }

    void typed_records_go_through_the_register()
    {
        connection& conn = *current_login().shared_connection;
        warehouse_screen s;
        s.show();
        // focusWidget() gives nothing while no window of the program is active, so the focus check
        // below depends on this activation and the wait after it.
        QApplication::setActiveWindow(&s);
        QVERIFY(QTest::qWaitForWindowActive(&s));
        s.append();
        s.box("Mserial")->setText(QStringLiteral("01"));
        s.box("Mname")->setText(QString::fromUtf8("انبار مركزي"));
        QVERIFY(s.save());
        QCOMPARE(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM carbar_control")).toInt(), 1);

        // The same name in the other forms of kaf and yeh: refused, and the
        // focus goes to the name.
        s.append();
        s.box("Mserial")->setText(QStringLiteral("02"));
        s.box("Mname")->setText(QString::fromUtf8("انبار مرکزی"));
        shown_.clear();
        QVERIFY(!s.save());
        QCOMPARE(shown_, QStringList{name_taken});
        QCOMPARE(QApplication::focusWidget(), s.box("Mname"));
        // The refused record is still on the screen: only the name is replaced, and the next save
        // stores it under key 02.
        s.box("Mname")->setText(QString::fromUtf8("انبار فرعي"));
        QVERIFY(s.save());

        // A used warehouse: the question once; "no" keeps everything as it
        // was, "yes" saves the remarks and keeps the name.
        conn.exec(QStringLiteral("INSERT INTO stock_part_place (part, stock, company) VALUES ('p', '02', 1)"));
        QVERIFY(s.show_key(QStringLiteral("02")));
        s.box("Mname")->setText(QStringLiteral("x"));
        s.box("Mattach")->setText(QStringLiteral("note"));
        shown_.clear();
        // 0 answers "no" and 1 answers "yes". The reply is queued before save() because the
        // question comes up inside that call.
        answers_ = {0};
        QVERIFY(!s.save());
        QCOMPARE(shown_, QStringList{in_use});
        // An empty QString equals a null one here, so the row passes whether the column holds NULL
        // or an empty text.
        QCOMPARE(conn.scalar(QStringLiteral("SELECT attach FROM stock_stock WHERE serial = '02'")).toString(), QString());
        shown_.clear();
        answers_ = {1};
        QVERIFY(s.save());
        // Counts the question alone, so other messages may appear, but a second asking when the
        // save is sent again would fail.
        QCOMPARE(shown_.count(in_use), 1);
        QCOMPARE(conn.scalar(QStringLiteral("SELECT attach FROM stock_stock WHERE serial = '02'")).toString(),
                 QStringLiteral("note"));
        // The typed "x" has given way to the stored name in the box itself, not just in the table.
        QCOMPARE(s.box("Mname")->text(), QString::fromUtf8("انبار فرعي"));
    }
};

KAVON_DB_TEST_MAIN(tst_declared_screen)
#include "tst_declared_screen.moc"
