// The automation's settings row and the organisation chart on the engine
// under test.
#include <QApplication>
#include <QtTest>

#include "database/connection.h"
#include "database/db_error.h"
#include "database/system_log.h"
#include "documents/chart/org_chart.h"
#include "secretariat/settings/automation_settings.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;

namespace {
// Only the settings row, its log and the chart are needed; nothing is seeded, so each test starts
// from empty tables.
const QStringList tables = {QStringLiteral("Kavon_setup"), QStringLiteral("kavon_carbar_control"),
                            QStringLiteral("Kavon_auto_chart")};
// The 5 reappears as serial in the log rows that a save writes.
const companies::log_actor actor{5, QStringLiteral("مدير"), 1};
} // namespace

// The settings tests go through automation_settings_store alone. The chart tests separate
// org_chart, which holds the rules for inserting and removing in memory, from org_chart_store,
// which reads and writes whole sets of rows. A rule broken in memory comes back as a message,
// while a failure in the database is thrown.
class tst_automation_setup : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    test::tables_fixture fixture_;

    int count(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params).toInt(); }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, tables);
    }
    void init()
    {
        fixture_.wipe();
    }

    void first_opening_stores_the_defaults()
    {
        // Loading is not a pure read: with no row for the company it stores one with the defaults.
        // The second load finds that row and adds no other.
        const automation_settings s = automation_settings_store(*conn_, 1).load();
        QCOMPARE(s, automation_settings{});
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_setup WHERE company = 1")), 1);
        automation_settings_store(*conn_, 1).load();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_setup")), 1);
    }

    // A ticked box wins over the stored mode. With none ticked the stored mode stays, so 4 and 5
    // survive, but a stored 0 is no mode to keep and becomes 1.
    void register_mode_data()
    {
        QTest::addColumn<int>("ticked");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("written");
        QTest::newRow("box 2") << 2 << 1 << 2;
        QTest::newRow("box 3 over mode 4") << 3 << 4 << 3;
        QTest::newRow("none over mode 4") << 0 << 4 << 4;
        QTest::newRow("none over mode 5") << 0 << 5 << 5;
        QTest::newRow("none over mode 0") << 0 << 0 << 1;
    }

    void register_mode()
    {
        QFETCH(int, ticked);
        QFETCH(int, stored);
        QFETCH(int, written);
        conn_->exec(QStringLiteral("INSERT INTO Kavon_setup (company, check_no_daftar) VALUES (1, ?)"), {stored});
        automation_settings_store store(*conn_, 1);
        automation_settings s = store.load();
        // Takes the place of the form's boxes. When this is 0, the mode that gets written cannot
        // have come from s.
        s.check_no_daftar = ticked;
        QVERIFY(store.save(s, actor).isEmpty());
        QCOMPARE(count(QStringLiteral("SELECT check_no_daftar FROM Kavon_setup WHERE company = 1")), written);
    }

    void save_writes_every_column_and_its_log_row()
    {
        // Company 1 starts with four flags set that the save must clear. Company 2 has the same
        // flags and shows that the save keeps to its own company.
        conn_->exec(QStringLiteral("INSERT INTO Kavon_setup (company, delete_arja, edit_nameh_in, edit_nameh_out, edit_nameh_int, "
                                   "check_base_copy) VALUES (1, 0, 1, 1, 1, 1), (2, 1, 1, 1, 1, 1)"));
        automation_settings_store store(*conn_, 1);
        automation_settings s = store.load();
        s.first_in = 100;
        s.check_date_report = 2;
        s.control_date = true;
        s.in_nameh_out = true;
        s.delete_arja = true;   // not the screen's to change
        s.tablo = QStringLiteral("  جلسه ساعت ده  ");
        QVERIFY(store.save(s, actor).isEmpty());
        // Saving the same settings twice leaves one settings row but two log rows, so an unchanged
        // save is logged as well.
        QVERIFY(store.save(s, actor).isEmpty());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_setup WHERE company = 1")), 1);
        // The sum is 0 only when all four flags, which started at 1, have been cleared.
        QCOMPARE(count(QStringLiteral("SELECT edit_nameh_in + edit_nameh_out + edit_nameh_int + check_base_copy FROM Kavon_setup "
                                      "WHERE company = 1")),
                 0);
        QCOMPARE(count(QStringLiteral("SELECT edit_nameh_in FROM Kavon_setup WHERE company = 2")), 1);
        automation_settings back = store.load();
        // The expected settings differ from the saved ones in two points: delete_arja keeps its
        // stored value 0, and the board's text loses its outer spaces.
        s.delete_arja = false;
        s.tablo = s.tablo.trimmed();
        QCOMPARE(back, s);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE company = 1 AND amal = ? AND attach = ? "
                                      "AND serial = 5"),
                       {companies::log_words::update, settings_texts::log_attach}),
                 2);
    }

    void a_notice_board_too_long_changes_nothing()
    {
        automation_settings_store store(*conn_, 1);
        automation_settings s = store.load();
        // A text of 101 letters is over the limit. The refusal must come before any write, so the
        // row keeps its defaults and the log stays empty.
        s.tablo = QString(101, QChar(0x0628));
        QCOMPARE(store.save(s, actor), settings_texts::tablo_too_long);
        QCOMPARE(store.load(), automation_settings{});
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")), 0);
    }

    // An empty refusal means the insert is accepted. The new unit is given with spaces around it
    // to show trimming, and the unit already in the tree sits under another parent, because a name
    // must be unique in the whole chart, not just among its siblings.
    void chart_insert_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("new unit") << QStringLiteral("اداره کل امور مالي") << QStringLiteral(" حسابداري ") << QString();
        QTest::newRow("blank") << QStringLiteral("مدير عامل") << QStringLiteral("  ") << chart_texts::pick_unit;
        QTest::newRow("nothing selected") << QString() << QStringLiteral("حسابداري") << chart_texts::pick_unit;
        QTest::newRow("already deep in the tree") << QStringLiteral("هيات مديره") << QStringLiteral("اداره کل تدارکات و خدمات")
                                                  << chart_texts::already_there;
        QTest::newRow("51 letters") << QStringLiteral("مدير عامل") << QString(51, QChar(0x0628)) << chart_texts::too_long;
    }

    void chart_insert()
    {
        QFETCH(QString, parent);
        QFETCH(QString, node);
        QFETCH(QString, refusal);
        org_chart chart;
        chart.set_rows(org_chart::sample());
        QCOMPARE(chart.insert(parent, node), refusal);
        QCOMPARE(int(chart.rows().size()), refusal.isEmpty() ? 27 : 26);
        // An accepted unit goes after its parent's existing children, under its trimmed name.
        if (refusal.isEmpty())
            QCOMPARE(chart.children(parent).last(), node.trimmed());
    }

    void chart_sample_stored_only_when_saved()
    {
        org_chart_store store(*conn_, 1);
        // Unlike the settings, loading an empty chart stores nothing and returns no rows.
        QVERIFY(store.load().empty());
        store.save(org_chart::sample());
        const auto rows = conn_->rows(QStringLiteral("SELECT node, parent, radif FROM Kavon_auto_chart WHERE company = 1 ORDER BY radif"));
        QCOMPARE(int(rows.size()), 26);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_auto_chart WHERE parent = ''")), 1);
        for (int i = 0; i < 26; ++i) {
            // The saved rows are numbered from 1 in list order, and it is this number that
            // restores the order on loading.
            QCOMPARE(rows[i].at(2).toInt(), i + 1);
            QCOMPARE(rows[i].at(0).toString(), org_chart::sample()[i].node);
        }
        QCOMPARE(store.load(), org_chart::sample());
    }

    void chart_delete_removes_the_subtree_and_keeps_the_order()
    {
        org_chart chart;
        chart.set_rows(org_chart::sample());
        QVERIFY(chart.insert(QStringLiteral("مديريت امور مالي"), QStringLiteral("حسابداري")).isEmpty());
        QVERIFY(chart.insert(QStringLiteral("حسابداري"), QStringLiteral("حقوق و دستمزد")).isEmpty());
        chart.remove(QStringLiteral("مديريت امور مالي"));
        // The two inserts make 28 rows. The removal takes five: the unit, its two sample children
        // and the two new ones, one of them a level deeper. That leaves 23.
        QCOMPARE(int(chart.rows().size()), 26 - 3);
        QVERIFY(!chart.contains(QStringLiteral("حقوق و دستمزد")));
        QVERIFY(!chart.contains(QStringLiteral("اداره کل امور مالي")));
        org_chart_store store(*conn_, 1);
        store.save(chart.rows());
        // Read back, every parent comes before its children and nothing is lost.
        org_chart again;
        again.set_rows(store.load());
        QCOMPARE(again.rows(), chart.rows());
        QCOMPARE(count(QStringLiteral("SELECT MAX(radif) FROM Kavon_auto_chart")), 23);
        // Removing the root empties the chart, and saving an empty chart must clear the table
        // instead of leaving the old rows.
        chart.remove(QStringLiteral("هيات مديره"));
        store.save(chart.rows());
        QVERIFY(store.load().empty());
    }

    void a_failing_chart_save_keeps_the_old_chart()
    {
        org_chart_store store(*conn_, 1);
        store.save(org_chart::sample());
        std::vector<chart_row> rows = org_chart::sample();
        // The row is added by hand because insert() would refuse so long a name before it reached
        // the database. It comes last, after 26 good rows, so the old chart survives only if the
        // save is undone as a whole.
        rows.push_back({QString(60, QChar(0x0628)), QStringLiteral("مدير عامل")});
        QVERIFY_THROWS_EXCEPTION(db_error, store.save(rows));
        QCOMPARE(store.load(), org_chart::sample());
    }
};

KAVON_DB_TEST_MAIN(tst_automation_setup)
#include "tst_automation_setup.moc"
