#include <QtTest>

#include "database/connection.h"
#include "database/copy/base_copy.h"
#include "database/dialect_extra_maintenance.h"
#include "database/schema_builder.h"
#include "database/store/period_run.h"
#include "tests/support/stopping_progress.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

int count(connection& conn, const QString& table, const QString& where = {}, const QVariantList& params = {})
{
    return conn.scalar(QStringLiteral("select count(*) from %1 %2").arg(table, where), params).toInt();
}

QStringList keys_of(copy_kind kind)
{
    QStringList out;
    for (const base_group* g : offered_groups(kind))
        out << g->key;
    return out;
}

const QStringList tables{"hasab_hasab", "hasab_moein_taf", "center",            "pictures",
                         "company",     "stock_part",      "stock_part_similar", "stock_part_place",
                         "stock_part_shakhes"};

// Accounts, centres, pictures of three kinds and items for a company.
void fill(connection& c, short company, const QString& tag)
{
    for (int i = 1; i <= 3; ++i) {
        c.exec(QStringLiteral("insert into hasab_hasab (number, name, debit, credit, company) values (?, ?, 500, 700, ?)"),
               {QStringLiteral("%1%2").arg(tag).arg(i), QStringLiteral("حساب %1 %2").arg(tag).arg(i), company});
        c.exec(QStringLiteral("insert into hasab_moein_taf (company, moein, taf) values (?, ?, ?)"),
               {company, tag, QString::number(i)});
        c.exec(QStringLiteral("insert into center (center_code, center_name, center_debit, company) values (?, ?, 9, ?)"),
               {QStringLiteral("%1%2").arg(tag).arg(i), QStringLiteral("مرکز ") + tag, company});
    }
    for (int kind : {6, 7, 99})
        for (int radif : {1, 2, 3})
            c.exec(QStringLiteral("insert into pictures (company, sanad, no_sanad, radif, picture, person) "
                                  "values (?, 1, ?, ?, ?, ?)"),
                   {company, kind, radif, QByteArray("\x00\x01pic", 5), tag});
    c.exec(QStringLiteral("insert into stock_part (number, name, name1, quantity, last_sale, company) "
                          "values (?, ?, '', 40, 12, ?)"),
           {tag + QStringLiteral("1"), QStringLiteral("کالا"), company});
}

} // namespace

class tst_base_copy : public QObject {
    Q_OBJECT
    std::unique_ptr<connection> conn_;

private slots:
    void init()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, tables);
    }

    // Each screen offers its own subset in its own order.
    void catalogue()
    {
        QCOMPARE(int(base_groups().size()), 56);
        QCOMPARE(int(offered_groups(copy_kind::year).size()), 54);
        QCOMPARE(int(offered_groups(copy_kind::company).size()), 52);
        // The server copy leaves out the three groups it would copy nothing for.
        QCOMPARE(int(offered_groups(copy_kind::server).size()), 45);
        const QStringList year = keys_of(copy_kind::year), company = keys_of(copy_kind::company),
                          server = keys_of(copy_kind::server);
        QCOMPARE(year.first(), QStringLiteral("hasab_hasab"));
        QCOMPARE(year.last(), QStringLiteral("base"));
        QVERIFY(year.contains("tolid_center_mali") && !company.contains("tolid_center_mali"));
        QCOMPARE(company.indexOf("person_vam"), company.indexOf("person_base") + 1);
        QCOMPARE(company.indexOf("gharar_sanad"), company.indexOf("kavon_setup") + 1);
        for (const char* k : {"company", "company_collection", "carbar"})
            QVERIFY(!company.contains(k) && year.contains(k) && !server.contains(k));
        for (const char* k : {"sale_pas_person", "sale_masir", "sale_price", "sale_takhfif", "bojeh_stock"})
            QVERIFY(!server.contains(k));
        QCOMPARE(find_base_group("sale_porsant")->caption(copy_kind::server),
                 QStringLiteral(" فروش - تعريف نحوه پورسانت فروش "));
        QVERIFY(find_base_group("carbar")->tables(copy_kind::server).empty());
    }

    // Company to company: the target's rows become the source's, re-stamped,
    // with the amounts zeroed; other companies and other picture kinds stay;
    // copying twice gives what copying once gives.
    void company_copy()
    {
        fill(*conn_, 1, "a");
        fill(*conn_, 2, "b");
        fill(*conn_, 3, "c");
        copy_request r;
        r.kind = copy_kind::company;
        r.keys = QStringList{"hasab_hasab", "center", "file_person", "stock_part", "no_such_key"};
        r.source_company = 1;
        r.target_company = 2;
        for (int round = 0; round < 2; ++round) {
            const copy_report rep = copy_base_data(*conn_, *conn_, r);
            // file_person's own tables are absent here: that group alone is listed.
            QCOMPARE(rep.failed, QStringList{find_base_group("file_person")->caption(copy_kind::company)});
        }
        QCOMPARE(count(*conn_, "hasab_hasab", "where company = 2"), 3);
        QCOMPARE(count(*conn_, "hasab_hasab", "where company = 2 and number like 'a%' and debit = 0 and credit = 0"), 3);
        QCOMPARE(count(*conn_, "hasab_hasab", "where company = 1 and debit = 500"), 3);
        QCOMPARE(count(*conn_, "center", "where company = 2 and center_code like 'a%' and center_debit = 9"), 3);
        QCOMPARE(count(*conn_, "hasab_hasab", "where company = 3 and number like 'c%' and debit = 500"), 3);
        // The failed group left the target's pictures as they were.
        QCOMPARE(count(*conn_, "pictures", "where company = 2 and person = 'b'"), 9);
        QCOMPARE(count(*conn_, "stock_part", "where company = 2 and number = 'a1' and quantity = 0 and last_sale = 0"), 1);
        QCOMPARE(count(*conn_, "stock_part", "where company = 1 and quantity = 40"), 1);
    }

    // Contracts copied into another company come as final as they stand:
    // what the finalise dialog marked of that company's contracts is
    // forgotten (and marked anew at its next opening); the source's stays.
    void copied_contracts_forget_the_targets_spans()
    {
        test::create_tables(*conn_, {QStringLiteral("gharar_sanad"), QStringLiteral("gharar_sanad_money"),
                                     QStringLiteral("gharar_sanad_part"), QStringLiteral("period_run_spans")});
        for (const auto& [serial, date, final, company] :
             std::vector<std::tuple<int, const char*, const char*, int>>{{1, "1402/09/09", "1", 1}, {2, "1402/10/01", "0", 1},
                                                                         {1, "1402/05/01", "1", 2}, {2, "1402/07/01", "0", 2}})
            conn_->exec(QStringLiteral("insert into gharar_sanad (serial, number, date, final, company) values (?, ?, ?, ?, ?)"),
                        {serial, QString::number(serial), QLatin1String(date), QLatin1String(final), company});
        store::period_run marks;
        marks.table = QStringLiteral("gharar_sanad");
        marks.range_column = QStringLiteral("date");
        marks.lock_number = QStringLiteral("serial");
        marks.marked.push_back({QStringLiteral("final"), QStringLiteral("1"), {}});
        for (short company : {1, 2}) {
            store::login who;
            who.conn = conn_.get();
            who.company = company;
            store::mark_kept_spans(who, marks);
        }
        QCOMPARE(count(*conn_, "period_run_spans", "where table_name = 'gharar_sanad'"), 2);
        copy_request r;
        r.kind = copy_kind::company;
        r.keys = QStringList{"gharar_sanad"};
        r.source_company = 1;
        r.target_company = 2;
        QCOMPARE(copy_base_data(*conn_, *conn_, r).failed, QStringList{});
        QCOMPARE(count(*conn_, "gharar_sanad", "where company = 2 and final = '1' and date = '1402/09/09'"), 1);
        QCOMPARE(count(*conn_, "period_run_spans", "where company = 2"), 0);
        QCOMPARE(count(*conn_, "period_run_spans", "where company = 1 and high = '1402/09/09'"), 1);
    }

    // A copy stopped before its first group, midway or after its last
    // leaves the target as it was, into the same year or another.
    void stopped_copy_leaves_the_target_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("fraction");
        for (const auto& [kind, name] : {std::pair{copy_kind::company, "company"}, std::pair{copy_kind::year, "year"}})
            for (const auto& [fraction, point] : {std::pair{0.0, "before the first group"}, std::pair{0.5, "midway"},
                                                  std::pair{1.0, "after the last group"}})
                QTest::addRow("%s, %s", name, point) << int(kind) << fraction;
    }

    void stopped_copy_leaves_the_target()
    {
        QFETCH(int, kind);
        QFETCH(double, fraction);
        fill(*conn_, 1, "a");
        fill(*conn_, 2, "b");
        std::unique_ptr<connection> other;
        if (copy_kind(kind) == copy_kind::year) {
            other = test::fresh_database();
            test::create_tables(*other, tables);
            fill(*other, 1, "old");
        }
        connection& target = other ? *other : *conn_;
        const auto rows = [&] {
            std::vector<QVariantList> out =
                target.rows(QStringLiteral("select company, number, debit from hasab_hasab order by company, number"));
            for (QVariantList& r : target.rows(QStringLiteral("select company, center_code, center_debit from center "
                                                              "order by company, center_code")))
                out.push_back(std::move(r));
            return out;
        };
        const std::vector<QVariantList> before = rows();
        copy_request r;
        r.kind = copy_kind(kind);
        r.keys = QStringList{"hasab_hasab", "center", "stock_part"};
        r.source_company = 1;
        r.target_company = 2;
        r.bring_target_current = false;
        // The copy runs on connections of its own, as beside a window: a stop
        // cancels what they run.
        auto source = connection::open(conn_->params());
        auto into = other ? connection::open(other->params()) : nullptr;
        test::stopping_progress stop(1, fraction);
        QVERIFY_THROWS_EXCEPTION(work_stopped, copy_base_data(*source, into ? *into : *source, r, stop));
        QCOMPARE(rows(), before);
    }

    // Into another year: the current company's rows (or every company's),
    // the company list replaced whole, pictures only of the kinds named.
    void year_copy_data()
    {
        QTest::addColumn<bool>("all");
        QTest::newRow("current company") << false;
        QTest::newRow("every company") << true;
    }

    void year_copy()
    {
        QFETCH(bool, all);
        fill(*conn_, 1, "a");
        fill(*conn_, 2, "b");
        conn_->exec(QStringLiteral("insert into company (serial, name) values (1, 'x'), (2, 'y')"));
        auto target = test::fresh_database();
        test::create_tables(*target, tables);
        fill(*target, 1, "old");
        fill(*target, 2, "keep");
        target->exec(QStringLiteral("insert into company (serial, name) values (9, 'z')"));
        copy_request r;
        r.kind = copy_kind::year;
        r.keys = QStringList{"hasab_hasab", "company", "center"};
        r.source_company = 1;
        r.all_companies = all;
        r.bring_target_current = false;
        // Copying twice leaves what copying once leaves.
        for (int round = 0; round < 2; ++round) {
            const copy_report rep = copy_base_data(*conn_, *target, r);
            QVERIFY2(rep.failed.isEmpty(), qPrintable(rep.reasons.join(" | ")));
        }
        QCOMPARE(count(*target, "hasab_hasab", "where company = 1 and number like 'a%' and debit = 0"), 3);
        QCOMPARE(count(*target, "hasab_hasab", "where company = 1 and number like 'old%'"), 0);
        QCOMPARE(count(*target, "hasab_hasab", "where company = 2 and number like 'keep%'"), all ? 0 : 3);
        QCOMPARE(count(*target, "hasab_hasab", "where company = 2 and number like 'b%'"), all ? 3 : 0);
        QCOMPARE(count(*target, "company"), 2);
        QCOMPARE(count(*target, "company", "where serial = 9"), 0);
        QCOMPARE(count(*target, "center", "where company = 1 and center_name = ?", {QStringLiteral("مرکز a")}), 3);
        // The copied rows are measured for the planner at once.
        QVERIFY(table_has_statistics(*target, QStringLiteral("hasab_hasab")));
    }

    // A target that lacks a table of a group: that group is listed and left
    // as it was, though its first table had been copied; the others commit.
    void failing_group_rolls_back()
    {
        fill(*conn_, 1, "a");
        auto target = test::fresh_database();
        test::create_tables(*target, {"hasab_hasab", "center"});
        target->exec(QStringLiteral("insert into hasab_hasab (number, name, company) values ('old', 'old', 1)"));
        copy_request r;
        r.kind = copy_kind::year;
        r.keys = QStringList{"hasab_hasab", "center"};
        r.source_company = 1;
        r.bring_target_current = false;
        const copy_report rep = copy_base_data(*conn_, *target, r);
        QCOMPARE(rep.failed, QStringList{find_base_group("hasab_hasab")->caption(copy_kind::year)});
        QCOMPARE(count(*target, "hasab_hasab"), 1);
        QCOMPARE(count(*target, "hasab_hasab", "where number = 'old'"), 1);
        QCOMPARE(count(*target, "center", "where company = 1"), 3);
        QCOMPARE(failure_text(rep.failed), QStringLiteral(" / ") + rep.failed.first());
    }

    // Into a company of a year database elsewhere: the rows re-stamped with
    // the target company, the source untouched but for the items' missing
    // second names, which the item group fills before it copies them. The
    // copy runs on connections of its own, as beside a window.
    void server_copy()
    {
        // The source's items of an older form, where a second name may be
        // missing.
        conn_->exec(QStringLiteral("DROP TABLE stock_part"));
        conn_->exec(QStringLiteral("CREATE TABLE stock_part (company integer, number varchar(20), name varchar(100), "
                                   "name1 varchar(40), quantity numeric(18, 3), last_sale numeric(18, 3))"));
        fill(*conn_, 1, "a");
        conn_->exec(QStringLiteral("insert into stock_part (number, name, name1, quantity, company) "
                                   "values ('a2', 'بي نام', null, 7, 1)"));
        auto target = test::fresh_database();
        test::create_tables(*target, tables);
        fill(*target, 5, "old");
        fill(*target, 6, "keep");
        copy_request r;
        r.kind = copy_kind::server;
        r.keys = QStringList{"hasab_hasab", "center", "stock_part", "carbar"};
        r.source_company = 1;
        r.target_company = 5;
        r.bring_target_current = false;
        auto source = connection::open(conn_->params());
        auto into = connection::open(target->params());
        const copy_report rep = copy_base_data(*source, *into, r);
        QVERIFY2(rep.failed.isEmpty(), qPrintable(rep.reasons.join(" | ")));
        QCOMPARE(count(*target, "hasab_hasab", "where company = 5 and number like 'a%' and debit = 0"), 3);
        QCOMPARE(count(*target, "hasab_hasab", "where company = 5 and number like 'old%'"), 0);
        QCOMPARE(count(*target, "center", "where company = 6 and center_code like 'keep%'"), 3);
        QCOMPARE(count(*conn_, "hasab_hasab", "where company = 1 and debit = 500"), 3);
        QCOMPARE(count(*target, "stock_part", "where company = 5 and number like 'old%'"), 0);
        QCOMPARE(count(*target, "stock_part", "where company = 5 and name1 = '' and quantity = 0"), 2);
        QCOMPARE(count(*target, "stock_part", "where company = 6"), 1);
        QCOMPARE(count(*conn_, "stock_part", "where name1 is null"), 0);
        QCOMPARE(count(*conn_, "stock_part", "where company = 1 and quantity > 0"), 2);
    }

    // A copy stopped once the target was brought current leaves the
    // upgrade, a step of its own, and says what it did rather than that
    // nothing changed; the copy itself goes back. A target already current
    // has nothing to keep.
    void stop_after_the_upgrade_says_what_it_did()
    {
        fill(*conn_, 1, "a");
        auto target = test::fresh_database();
        test::create_tables(*target, {"hasab_hasab", "center"});
        const int planned = int(plan_table_layouts(*target).size());
        QVERIFY(planned > 0);
        copy_request r;
        r.kind = copy_kind::year;
        r.keys = QStringList{"hasab_hasab", "center"};
        r.source_company = 1;
        auto source = connection::open(conn_->params());
        auto into = connection::open(target->params());
        test::stopping_progress stop(2, 0.5);
        QVERIFY_THROWS_EXCEPTION(work_stopped, copy_base_data(*source, *into, r, stop));
        QCOMPARE(stop.kept(), QStringList{copy_texts::target_upgraded(planned, 0)});
        QCOMPARE(count(*target, "center"), 0);
        QVERIFY(plan_table_layouts(*target).empty());

        // A stopped connection stays cancelled: the next copy opens its own.
        source = connection::open(conn_->params());
        into = connection::open(target->params());
        test::stopping_progress again(2, 0.5);
        QVERIFY_THROWS_EXCEPTION(work_stopped, copy_base_data(*source, *into, r, again));
        QVERIFY(again.kept().isEmpty());
        QCOMPARE(count(*target, "center"), 0);
    }

    // A target of an older layout is brought current before it is written.
    void target_brought_current()
    {
        fill(*conn_, 1, "a");
        auto target = test::fresh_database();
        copy_request r;
        r.kind = copy_kind::year;
        r.keys = QStringList{"center"};
        r.source_company = 1;
        const copy_report rep = copy_base_data(*conn_, *target, r);
        QVERIFY2(rep.failed.isEmpty(), qPrintable(rep.reasons.join(" | ")));
        QCOMPARE(count(*target, "center"), 3);
    }
};

KAVON_DB_TEST_MAIN(tst_base_copy)
#include "tst_base_copy.moc"
