// The register store: a register declared once, written with its lines in
// one transaction under its lock, with the stale-row check of the record
// and its lines, the use check, unique values, numbering and the log row.
#include <QApplication>
#include <QtTest>

#include "database/connection.h"
#include "database/db_error.h"
#include "database/routines/tables_status.h"
#include "database/store/register_store.h"
#include "database/store/usage_registry.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::store;

namespace {

const QString name_taken = QStringLiteral(" نام انبار تكراري است ");
const QString in_use_question = QStringLiteral(" انبار داراي گردش است ... كد و نام تغيير نميكند . ادامه ");

// Warehouses with phone lines: a register with a code typed by the user,
// a name no two warehouses share, a use domain and child lines.
register_decl warehouses()
{
    register_decl d;
    d.table = QStringLiteral("stock_stock");
    d.key_columns = {QStringLiteral("serial")};
    d.columns = {QStringLiteral("serial"), QStringLiteral("name"), QStringLiteral("attach")};
    d.identity = {QStringLiteral("name")};
    d.unique = {{{QStringLiteral("name")}, name_taken, QStringLiteral("Mname")}};
    d.usage = usage_decl{QStringLiteral("warehouse"), {}, {QStringLiteral("serial"), QStringLiteral("name")},
                         in_use_question};
    child_decl phones;
    phones.name = QStringLiteral("phones");
    phones.table = QStringLiteral("file_person_tel");
    phones.link = {QStringLiteral("serial")};
    phones.columns = {QStringLiteral("radif"), QStringLiteral("mahal"), QStringLiteral("tel")};
    phones.order = QStringLiteral("radif");
    phones.number_lines = true;
    d.children = {phones};
    d.log_save = QStringLiteral(" انبار ");
    d.stamps = {int(routines::status_table::stock)};
    return d;
}

// Positions numbered by the store, at most three.
register_decl positions()
{
    register_decl d;
    d.table = QStringLiteral("person_pos");
    d.key_columns = {QStringLiteral("serial")};
    d.columns = {QStringLiteral("serial"), QStringLiteral("name")};
    d.number = {QStringLiteral("serial"), 3, QStringLiteral(" كد پر شده است ")};
    d.log_save = QStringLiteral(" سمت ");
    return d;
}

login who(connection& conn, short company = 1)
{
    login l;
    l.conn = &conn;
    l.company = company;
    l.actor = {7, QStringLiteral("tester"), company};
    return l;
}

declared_record warehouse(const QString& serial, const QString& name, const QStringList& phones = {})
{
    declared_record r;
    r.row = {{QStringLiteral("serial"), serial}, {QStringLiteral("name"), name}, {QStringLiteral("attach"), QString()}};
    std::vector<declared_row> lines;
    for (const QString& tel : phones)
        lines.push_back({{QStringLiteral("mahal"), QStringLiteral("دفتر")}, {QStringLiteral("tel"), tel}});
    r.lines.insert(QStringLiteral("phones"), lines);
    return r;
}

QString u(const char* s) { return QString::fromUtf8(s); }

} // namespace

class tst_register_store : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        // The warehouse use check looks at every table that quotes a
        // warehouse.
        QStringList tables{QStringLiteral("stock_stock"), QStringLiteral("file_person_tel"),
                           QStringLiteral("person_pos"), QStringLiteral("carbar_control"),
                           QStringLiteral("stock_carbar_control"), QStringLiteral("tables_status")};
        for (const usage_place& p : usage_registry::domain(QStringLiteral("warehouse")).places())
            if (!tables.contains(p.table))
                tables << p.table;
        test::create_tables(*conn_, tables);
    }

    void init()
    {
        for (const char* t : {"stock_stock", "file_person_tel", "person_pos", "carbar_control", "tables_status",
                              "stock_part_place", "stock_carbar_control"})
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }

    void a_record_travels_with_its_lines()
    {
        const register_decl d = warehouses();
        register_store s(d, who(*conn_));
        QVERIFY(s.save(warehouse(QStringLiteral("01"), u("مركزي"), {QStringLiteral("111"), QStringLiteral("222")}),
                       nullptr)
                    .ok());
        // Another company's warehouse of the same code is not this one.
        register_store other(d, who(*conn_, 2));
        QVERIFY(other.save(warehouse(QStringLiteral("01"), u("مركزي"), {QStringLiteral("999")}), nullptr).ok());
        std::optional<declared_record> loaded = s.load(QStringLiteral("01"));
        QVERIFY(loaded);
        const std::vector<declared_row>& lines = loaded->lines.value(QStringLiteral("phones"));
        QCOMPARE(lines.size(), size_t(2));
        QCOMPARE(lines[0].text(QStringLiteral("tel")), QStringLiteral("111"));
        QCOMPARE(lines[1].value(QStringLiteral("radif")).toLongLong(), qint64(2));

        // A new code and one line fewer: the lines follow the code.
        declared_record edited = warehouse(QStringLiteral("02"), u("مركزي"), {QStringLiteral("333")});
        const save_outcome out = s.save(edited, &*loaded);
        QVERIFY(out.ok());
        QCOMPARE(out.key.toString(), QStringLiteral("02"));
        QVERIFY(!s.load(QStringLiteral("01")));
        QCOMPARE(s.load(QStringLiteral("02"))->lines.value(QStringLiteral("phones")).size(), size_t(1));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM file_person_tel WHERE company = 1")).toInt(), 1);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM file_person_tel WHERE company = 2")).toInt(), 1);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM carbar_control")).toInt(), 3);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM tables_status WHERE company = 1")).toInt(), 1);

        QVERIFY(s.remove(*s.load(QStringLiteral("02"))).ok());
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM file_person_tel WHERE company = 1")).toInt(), 0);
    }

    // What another station did between loading and writing.
    void meanwhile_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("outcome");
        QTest::newRow("deleted") << "DELETE FROM stock_stock WHERE serial = '01'" << int(save_outcome::kind::vanished);
        QTest::newRow("renamed: another record") << "UPDATE stock_stock SET name = 'x' WHERE serial = '01'"
                                                 << int(save_outcome::kind::vanished);
        QTest::newRow("remarks changed") << "UPDATE stock_stock SET attach = 'x' WHERE serial = '01'"
                                         << int(save_outcome::kind::changed);
        QTest::newRow("a line changed") << "UPDATE file_person_tel SET tel = '9' WHERE serial = '01'"
                                        << int(save_outcome::kind::changed);
        QTest::newRow("a line added")
            << "INSERT INTO file_person_tel (serial, mahal, tel, company, radif) VALUES ('01', '', '5', 1, 9)"
            << int(save_outcome::kind::changed);
    }

    void meanwhile()
    {
        QFETCH(QString, change);
        QFETCH(int, outcome);
        const register_decl d = warehouses();
        register_store s(d, who(*conn_));
        QVERIFY(s.save(warehouse(QStringLiteral("01"), QStringLiteral("a"), {QStringLiteral("1")}), nullptr).ok());
        const declared_record loaded = *s.load(QStringLiteral("01"));
        conn_->exec(change);
        const int logged = conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM carbar_control")).toInt();
        declared_record edited = loaded;
        edited.row.set(QStringLiteral("attach"), QStringLiteral("new"));
        QCOMPARE(int(s.save(edited, &loaded).what), outcome);
        QCOMPARE(int(s.remove(loaded).what), outcome);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM stock_stock WHERE attach = 'new'")).toInt(), 0);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM carbar_control")).toInt(), logged);
    }

    void unique_values_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("same") << u("كالاي مركزي") << true;
        QTest::newRow("persian kaf and yeh") << u("کالای مرکزی") << true;
        QTest::newRow("blanks around") << u("  كالاي مركزي ") << true;
        QTest::newRow("another name") << u("كالاي فرعي") << false;
    }

    void unique_values()
    {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        const register_decl d = warehouses();
        register_store s(d, who(*conn_));
        QVERIFY(s.save(warehouse(QStringLiteral("01"), u("كالاي مركزي")), nullptr).ok());
        const save_outcome out = s.save(warehouse(QStringLiteral("02"), typed), nullptr);
        if (refused) {
            QCOMPARE(out.what, save_outcome::kind::refused);
            QCOMPARE(out.message, name_taken);
            QCOMPARE(out.focus, QStringLiteral("Mname"));
            QVERIFY(!s.load(QStringLiteral("02")));
        } else {
            QVERIFY(out.ok());
        }
        // A record keeps its own name.
        const declared_record first = *s.load(QStringLiteral("01"));
        declared_record same = first;
        same.row.set(QStringLiteral("attach"), QStringLiteral("x"));
        QVERIFY(s.save(same, &first).ok());
    }

    void a_used_record_keeps_its_code_and_name()
    {
        const register_decl d = warehouses();
        register_store s(d, who(*conn_));
        QVERIFY(s.save(warehouse(QStringLiteral("01"), QStringLiteral("a")), nullptr).ok());
        conn_->exec(QStringLiteral("INSERT INTO stock_part_place (part, stock, company) VALUES ('p1', '01', 1)"));
        const declared_record loaded = *s.load(QStringLiteral("01"));
        declared_record edited = warehouse(QStringLiteral("05"), QStringLiteral("b"));
        edited.row.set(QStringLiteral("attach"), QStringLiteral("note"));
        save_outcome out = s.save(edited, &loaded);
        QCOMPARE(out.what, save_outcome::kind::confirm);
        QCOMPARE(out.message, in_use_question);
        QCOMPARE(s.load(QStringLiteral("01"))->row.text(QStringLiteral("attach")), QString());
        out = s.save(edited, &loaded, {out.answer});
        QVERIFY(out.ok());
        QCOMPARE(out.key.toString(), QStringLiteral("01"));
        const declared_record now = *s.load(QStringLiteral("01"));
        QCOMPARE(now.row.text(QStringLiteral("name")), QStringLiteral("a"));
        QCOMPARE(now.row.text(QStringLiteral("attach")), QStringLiteral("note"));
        // Not deleted while used: the use place's own words.
        out = s.remove(now);
        QCOMPARE(out.what, save_outcome::kind::refused);
        QVERIFY(out.message.contains(QStringLiteral("p1")));
        QVERIFY(s.load(QStringLiteral("01")));
    }

    // How the in-use question is put: asked for any edit or only when a
    // kept column changes, the use place's words in the question, on their
    // own before it, or not at all.
    void the_in_use_question_data()
    {
        QTest::addColumn<bool>("ask_always");
        QTest::addColumn<bool>("names_use");
        QTest::addColumn<bool>("use_first");
        QTest::addColumn<bool>("rename");
        QTest::addColumn<bool>("asked");
        QTest::newRow("kept column changed") << false << false << false << true << true;
        QTest::newRow("other column only") << false << false << false << false << false;
        QTest::newRow("always, other column only") << true << false << false << false << true;
        QTest::newRow("use in the question") << true << true << false << true << true;
        QTest::newRow("use shown first") << true << false << true << true << true;
    }

    void the_in_use_question()
    {
        QFETCH(bool, ask_always);
        QFETCH(bool, names_use);
        QFETCH(bool, use_first);
        QFETCH(bool, rename);
        QFETCH(bool, asked);
        register_decl d = warehouses();
        d.usage->ask_always = ask_always;
        d.usage->question_names_use = names_use;
        d.usage->use_shown_first = use_first;
        register_store s(d, who(*conn_));
        QVERIFY(s.save(warehouse(QStringLiteral("01"), QStringLiteral("a")), nullptr).ok());
        conn_->exec(QStringLiteral("INSERT INTO stock_part_place (part, stock, company) VALUES ('p1', '01', 1)"));
        const QString use = *s.use_of(QStringLiteral("01"));
        const declared_record loaded = *s.load(QStringLiteral("01"));
        declared_record edited = warehouse(QStringLiteral("01"), rename ? QStringLiteral("b") : QStringLiteral("a"));
        edited.row.set(QStringLiteral("attach"), QStringLiteral("note"));
        const save_outcome out = s.save(edited, &loaded);
        if (!asked) {
            QVERIFY(out.ok());
            return;
        }
        QCOMPARE(out.what, save_outcome::kind::confirm);
        QCOMPARE(out.message, names_use ? use + QStringLiteral("\n") + in_use_question : in_use_question);
        QCOMPARE(out.notice, use_first ? use : QString());
        QCOMPARE(s.load(QStringLiteral("01"))->row.text(QStringLiteral("attach")), QString());
    }

    // A register may word its log rows itself and send them to a module's
    // log; a new record's own rows are written with it, once.
    void module_log_and_rows_of_a_new_record()
    {
        register_decl d = warehouses();
        d.log_module = companies::module_log::stock;
        d.log_detail = [](const declared_row& row) {
            return row.text(QStringLiteral("serial")) + QStringLiteral(" / ") + row.text(QStringLiteral("name"));
        };
        int created = 0;
        d.hooks.created = [&created](register_store& s, const declared_row& row) {
            ++created;
            QCOMPARE(s.load(row.value(QStringLiteral("serial")))->row.text(QStringLiteral("name")), QStringLiteral("a"));
        };
        register_store s(d, who(*conn_));
        QVERIFY(s.save(warehouse(QStringLiteral("01"), QStringLiteral("a")), nullptr).ok());
        const declared_record loaded = *s.load(QStringLiteral("01"));
        QVERIFY(s.save(warehouse(QStringLiteral("01"), QStringLiteral("b")), &loaded).ok());
        QVERIFY(s.remove(*s.load(QStringLiteral("01"))).ok());
        QCOMPARE(created, 1);
        const auto rows = conn_->rows(QStringLiteral("SELECT amal, attach FROM stock_carbar_control ORDER BY attach"));
        QCOMPARE(int(rows.size()), 3);
        QStringList texts;
        for (const QVariantList& r : rows)
            texts << r.at(0).toString().trimmed() + QLatin1Char(':') + r.at(1).toString();
        texts.sort();
        QCOMPARE(texts, (QStringList{u("بروزآوري: انبار 01 / b"), u("حذف: انبار 01 / b"), u("درج: انبار 01 / a")}));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM carbar_control")).toInt(), 0);
    }

    void numbering_stops_at_its_limit()
    {
        const register_decl d = positions();
        register_store s(d, who(*conn_));
        for (int i = 1; i <= 3; ++i) {
            const save_outcome out = s.save({{{QStringLiteral("name"), QString::number(i)}}, {}}, nullptr);
            QVERIFY(out.ok());
            QCOMPARE(out.key.toInt(), i);
        }
        const save_outcome out = s.save({{{QStringLiteral("name"), QStringLiteral("4")}}, {}}, nullptr);
        QCOMPARE(out.what, save_outcome::kind::refused);
        QCOMPARE(out.message, QStringLiteral(" كد پر شده است "));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM person_pos")).toInt(), 3);
    }

    void a_failure_midway_leaves_nothing()
    {
        register_decl d = warehouses();
        d.hooks.after = [](register_store&, const declared_row&, bool) {
            throw db_error(-1, QStringLiteral("test"), QStringLiteral("failed"));
        };
        register_store s(d, who(*conn_));
        QVERIFY_THROWS_EXCEPTION(db_error, s.save(warehouse(QStringLiteral("01"), QStringLiteral("a"), {QStringLiteral("1")}),
                                                  nullptr));
        for (const char* t : {"stock_stock", "file_person_tel", "carbar_control", "tables_status"})
            QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))).toInt(), 0);
    }

private:
    std::unique_ptr<connection> conn_;
};

KAVON_DB_TEST_MAIN(tst_register_store)
#include "tst_register_store.moc"
