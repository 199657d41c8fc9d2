// A module's settings row: made with the table's defaults when a company has
// none, under the company's settings lock so two stations leave one row;
// saved in place with its log row, the columns a page does not own kept.
#include <QApplication>
#include <QThread>
#include <QtTest>

#include "database/connection.h"
#include "database/store/settings_row.h"
#include "tests/support/second_station.h"
#include "tests/support/store_login.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::store;

namespace {

login who(connection& conn, short company = 1) { return test::store_login(conn, company); }

// The automation's settings, as its page owns them: the notice board and
// the date control; `delete_arja` belongs to another page.
settings_decl automation()
{
    settings_decl d;
    d.table = QStringLiteral("Kavon_setup");
    d.columns = {QStringLiteral("control_date"), QStringLiteral("first_in"), QStringLiteral("delete_arja"),
                 QStringLiteral("tablo")};
    d.owned = {QStringLiteral("control_date"), QStringLiteral("first_in"), QStringLiteral("tablo")};
    d.log = {QStringLiteral("kavon_carbar_control"), QStringLiteral(" تنظيمات ")};
    return d;
}

int count(connection& conn, const QString& sql) { return conn.scalar(sql).toInt(); }

} // namespace

class tst_settings_row : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, {QStringLiteral("Kavon_setup"), QStringLiteral("kavon_carbar_control"),
                                     QStringLiteral("main_setup")});
    }

    void init()
    {
        for (const char* t : {"Kavon_setup", "kavon_carbar_control", "main_setup"})
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }

    // A first reading makes the company's row of defaults; another company
    // gets its own; a peek never makes one.
    void a_missing_row_is_made_once_per_company()
    {
        const settings_decl d = automation();
        settings_row none(d, who(*conn_, 3));
        const declared_row peeked = none.peek();
        QCOMPARE(peeked.value(QStringLiteral("first_in")).toLongLong(), qint64(1));
        QCOMPARE(peeked.text(QStringLiteral("tablo")), QString());
        QCOMPARE(count(*conn_, QStringLiteral("SELECT COUNT(*) FROM Kavon_setup")), 0);

        const declared_row row = settings_row(d, who(*conn_)).load();
        QCOMPARE(row.value(QStringLiteral("delete_arja")).toInt(), 1);
        QCOMPARE(row.value(QStringLiteral("first_in")).toLongLong(), qint64(1));
        settings_row(d, who(*conn_)).load();
        settings_row(d, who(*conn_, 2)).load();
        QCOMPARE(count(*conn_, QStringLiteral("SELECT COUNT(*) FROM Kavon_setup WHERE company = 1")), 1);
        QCOMPARE(count(*conn_, QStringLiteral("SELECT COUNT(*) FROM Kavon_setup WHERE company = 2")), 1);
    }

    // Two stations open the settings at once: the second waits for the
    // first's lock, finds the row made and adds none.
    void two_stations_leave_one_row()
    {
        const settings_decl d = automation();
        const connection_params params = conn_->params();
        transaction tx(*conn_);
        settings_row(d, who(*conn_)).load();
        QString failure;
        qint64 seen = -1;
        QThread* other = test::start_second_station(params, failure, [&](connection& conn2) {
            seen = settings_row(d, who(conn2)).load().value(QStringLiteral("first_in")).toLongLong();
        });
        tx.commit();
        QVERIFY(other->wait(60000));
        delete other;
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(seen, qint64(1));
        QCOMPARE(count(*conn_, QStringLiteral("SELECT COUNT(*) FROM Kavon_setup WHERE company = 1")), 1);
    }

    // A save writes the owned columns of the company's row only, trimmed,
    // with its log row; a column another page owns keeps its value.
    void a_save_writes_the_owned_columns_with_its_log_row()
    {
        const settings_decl d = automation();
        settings_row s(d, who(*conn_));
        conn_->exec(QStringLiteral("INSERT INTO Kavon_setup (company, delete_arja) VALUES (1, 0)"));
        settings_row(d, who(*conn_, 2)).load();
        declared_row row = s.load();
        row.set(QStringLiteral("tablo"), QStringLiteral("  جلسه فردا  "));
        row.set(QStringLiteral("first_in"), 40);
        row.set(QStringLiteral("control_date"), 1);
        row.set(QStringLiteral("delete_arja"), 1);
        QVERIFY(s.save(row).ok());
        const declared_row back = s.load();
        QCOMPARE(back.text(QStringLiteral("tablo")), QStringLiteral("جلسه فردا"));
        QCOMPARE(back.value(QStringLiteral("first_in")).toLongLong(), qint64(40));
        QCOMPARE(back.value(QStringLiteral("delete_arja")).toInt(), 0);
        QCOMPARE(settings_row(d, who(*conn_, 2)).load().value(QStringLiteral("first_in")).toLongLong(), qint64(1));
        QCOMPARE(count(*conn_, QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE company = 1 AND serial = 7")),
                 1);
    }

    // The page's check runs under the lock with the stored row: it may keep
    // a stored value, or refuse with nothing written.
    void the_check_keeps_or_refuses()
    {
        settings_decl d = automation();
        d.check = [](const declared_row& stored, declared_row& row) -> std::optional<save_outcome> {
            if (row.text(QStringLiteral("tablo")).size() > 5)
                return save_outcome::refused(QStringLiteral("بلند"), QStringLiteral("mtablo"));
            row.set(QStringLiteral("first_in"), stored.value(QStringLiteral("first_in")));
            return std::nullopt;
        };
        settings_row s(d, who(*conn_));
        declared_row row = s.load();
        row.set(QStringLiteral("tablo"), QStringLiteral("بسيار بلند"));
        const save_outcome refused = s.save(row);
        QCOMPARE(refused.what, save_outcome::kind::refused);
        QCOMPARE(refused.focus, QStringLiteral("mtablo"));
        QCOMPARE(s.load().text(QStringLiteral("tablo")), QString());
        QCOMPARE(count(*conn_, QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")), 0);

        row.set(QStringLiteral("tablo"), QStringLiteral("کوتاه"));
        row.set(QStringLiteral("first_in"), 9);
        QVERIFY(s.save(row).ok());
        QCOMPARE(s.load().value(QStringLiteral("first_in")).toLongLong(), qint64(1));
        QCOMPARE(s.load().text(QStringLiteral("tablo")), QStringLiteral("کوتاه"));
    }

    // An installation-wide row (no company column) is made and saved alike.
    void an_installation_row()
    {
        settings_decl d;
        d.table = QStringLiteral("main_setup");
        d.company_column.clear();
        d.owned = {QStringLiteral("clock_backup")};
        settings_row s(d, who(*conn_, 4));
        declared_row row = s.load();
        QCOMPARE(row.value(QStringLiteral("first_day_year")).toInt(), 1);
        row.set(QStringLiteral("clock_backup"), QStringLiteral("14"));
        QVERIFY(s.save(row).ok());
        QCOMPARE(count(*conn_, QStringLiteral("SELECT COUNT(*) FROM main_setup")), 1);
        QCOMPARE(settings_row(d, who(*conn_, 1)).load().text(QStringLiteral("clock_backup")), QStringLiteral("14"));
    }

private:
    std::unique_ptr<connection> conn_;
};

KAVON_DB_TEST_MAIN(tst_settings_row)
#include "tst_settings_row.moc"
