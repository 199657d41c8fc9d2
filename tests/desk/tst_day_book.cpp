// The day book of one kind and day on the engine under test: loading in
// time order with the register's names, saving the grid's named lines with
// its log row, and a day changed at another station meanwhile.
#include <QThread>
#include <QtTest>

#include "database/connection.h"
#include "database/db_error.h"
#include "desk/day_book.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/second_station.h"
#include "tests/support/store_login.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::desk;

namespace {

const QString day = QStringLiteral("1404/02/10");

const day_book_kind& incoming() { return day_book_kinds().at(0); }
const day_book_kind& visits() { return day_book_kinds().at(3); }

day_line line(const QString& name, const QString& time, const QString& code = {})
{
    return day_line{name, time, {}, {}, {}, code, {}};
}

} // namespace

class tst_day_book : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    test::tables_fixture fixture_;

    day_book_store store_of(connection& conn, const day_book_kind& kind = incoming(), short company = 1)
    {
        return day_book_store(test::store_login(conn, company), kind);
    }
    int count(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params).toInt(); }
    int day_rows(int kind = 1) { return count(QStringLiteral("SELECT COUNT(*) FROM monshi_rozaneh WHERE no_sanad = ? AND date = ?"), {kind, day}); }
    int log_rows() { return count(QStringLiteral("SELECT COUNT(*) FROM carbar_control")); }
    // The day loaded afresh and saved with `grid`.
    static store::save_outcome fresh(day_book_store s, const QString& date, const std::vector<day_line>& grid)
    {
        day_entries d = s.load(date);
        return s.save(d, grid);
    }
    static QStringList names(const day_entries& d)
    {
        QStringList out;
        for (const day_line& l : d.lines)
            out << l.name;
        return out;
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {QStringLiteral("monshi_rozaneh"), QStringLiteral("file_person"), QStringLiteral("carbar_control"),
                                 QStringLiteral("projeh"), QStringLiteral("center")});
    }
    void init()
    {
        fixture_.wipe();
        test::party_rows::person(*conn_, 1, QStringLiteral("10"), QStringLiteral("احمدي"),
                                 {{QStringLiteral("name"), QStringLiteral("علي")}, {QStringLiteral("laghab"), QStringLiteral("دكتر")},
                                  {QStringLiteral("no_person"), 1}});
        test::party_rows::person(*conn_, 1, QStringLiteral("11"), QStringLiteral("شركت نور"), {{QStringLiteral("no_person"), 2}});
    }

    // Times come back as text: "10:00" before "9:30"; a row with a time and
    // no name is not stored; a free-text name keeps no code.
    void save_and_load_in_time_order()
    {
        day_book_store s = store_of(*conn_);
        day_entries empty = s.load(day);
        QVERIFY(empty.lines.empty());
        day_line typed = line(QStringLiteral(" مهمان "), QStringLiteral("9:30"));
        typed.subject = QStringLiteral("پيگيري");
        typed.project = QStringLiteral("0");
        typed.description = QStringLiteral(" it's 50% done ");
        const auto out = s.save(empty, {typed, line(QString(), QStringLiteral("11:00")),
                                        line(QStringLiteral("x"), QStringLiteral("10:00"), QStringLiteral("10"))});
        QVERIFY(out.ok());
        QCOMPARE(day_rows(), 2);
        const day_entries loaded = s.load(day);
        QCOMPARE(names(loaded), (QStringList{QStringLiteral("احمدي علي دكتر"), QStringLiteral("مهمان")}));
        QCOMPARE(loaded.lines[0].person_kind, QStringLiteral("1"));
        QCOMPARE(loaded.lines[0].code, QStringLiteral("10"));
        QCOMPARE(loaded.lines[1].code, QString());
        QCOMPARE(loaded.lines[1].person_kind, QString());
        QCOMPARE(loaded.lines[1].project, QStringLiteral("0"));
        QCOMPARE(loaded.lines[1].description, QStringLiteral("it's 50% done"));
        const auto stored = conn_->rows(QStringLiteral("SELECT center, date_next, company, person_name FROM monshi_rozaneh "
                                                       "WHERE person = '10'"));
        QCOMPARE(stored.at(0).at(0).toString(), QString());
        QCOMPARE(stored.at(0).at(1).toString(), QStringLiteral("    /  /  "));
        QCOMPARE(stored.at(0).at(2).toInt(), 1);
        QCOMPARE(stored.at(0).at(3).toString(), QStringLiteral("x"));
        const auto log = conn_->rows(QStringLiteral("SELECT amal, attach, serial, company FROM carbar_control"));
        QCOMPARE(log.size(), size_t(1));
        QCOMPARE(log[0][0].toString(), QStringLiteral("بروزآوري"));
        QCOMPARE(log[0][1].toString(), QStringLiteral(" منشي - تماسهاي تلفني به شركت در تاريخ ") + day);
        QCOMPARE(log[0][2].toInt(), 7);
    }

    // A row shows the register's present name; a person gone from the
    // register shows the stored name and no kind.
    void register_name_or_stored_name_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("kind");
        QTest::newRow("register person") << "11" << QStringLiteral("شركت نور  ") << "2";
        QTest::newRow("person gone") << "99" << QStringLiteral("نام ثبت شده") << "";
        QTest::newRow("no code") << "" << QStringLiteral("نام ثبت شده") << "";
    }
    void register_name_or_stored_name()
    {
        QFETCH(QString, code);
        QFETCH(QString, shown);
        QFETCH(QString, kind);
        day_book_store s = store_of(*conn_);
        // A person stands when the row is saved; "gone" leaves the register after.
        if (code == QLatin1String("99"))
            test::party_rows::person(*conn_, 1, code, QStringLiteral("رفته"));
        QVERIFY(fresh(s, day, {line(QStringLiteral("نام ثبت شده"), QStringLiteral("08:00"), code)}).ok());
        conn_->exec(QStringLiteral("DELETE FROM file_person WHERE serial = '99'"));
        const day_entries d = s.load(day);
        QCOMPARE(d.lines.size(), size_t(1));
        QCOMPARE(d.lines[0].name, shown);
        QCOMPARE(d.lines[0].person_kind, kind);
    }

    // Each kind sees and replaces only its own rows; an empty grid deletes
    // the day of its kind and still logs.
    void empty_grid_deletes_its_kind_only()
    {
        day_book_store in = store_of(*conn_);
        day_book_store hozor = store_of(*conn_, visits());
        QVERIFY(fresh(in, day, {line(QStringLiteral("الف"), QStringLiteral("1"))}).ok());
        QVERIFY(fresh(hozor, day, {line(QStringLiteral("ب"), QStringLiteral("2"))}).ok());
        QVERIFY(fresh(store_of(*conn_, incoming(), 2), day, {line(QStringLiteral("ج"), QString())}).ok());
        QCOMPARE(names(in.load(day)), QStringList{QStringLiteral("الف")});
        QCOMPARE(names(hozor.load(day)), QStringList{QStringLiteral("ب")});
        QVERIFY(fresh(in, day, {line(QStringLiteral("  "), QStringLiteral("5"))}).ok());
        QCOMPARE(day_rows(1), 1);   // company 2's row
        QCOMPARE(day_rows(4), 1);
        QCOMPARE(log_rows(), 4);
    }

    // Without the right, or for a date that is no day, nothing is written.
    void refusals_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("message");
        QTest::newRow("no right") << day << false << day_book_texts::no_right;
        QTest::newRow("empty cell") << "1404/02/00" << true << day_book_texts::pick_valid_date;
        QTest::newRow("Esfand 30 of a common year") << "1404/12/30" << true << day_book_texts::pick_valid_date;
    }
    void refusals()
    {
        QFETCH(QString, date);
        QFETCH(bool, right);
        QFETCH(QString, message);
        store::login who = test::store_login(*conn_);
        if (!right)
            who.may = [](const QString& key) { return key != day_book_right; };
        day_book_store s(who, incoming());
        const auto out = fresh(s, date, {line(QStringLiteral("الف"), QStringLiteral("1"))});
        QCOMPARE(int(out.what), int(store::save_outcome::kind::refused));
        QCOMPARE(out.message, message);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM monshi_rozaneh")), 0);
        QCOMPARE(log_rows(), 0);
    }

    // A subject longer than its column fails the save whole: the day's old
    // rows stay and no log row is written.
    void failed_save_leaves_the_day()
    {
        day_book_store s = store_of(*conn_);
        QVERIFY(fresh(s, day, {line(QStringLiteral("قديم"), QStringLiteral("1"))}).ok());
        day_line long_subject = line(QStringLiteral("جديد"), QStringLiteral("2"));
        long_subject.subject = QString(21, QChar(u'م'));
        QVERIFY_THROWS_EXCEPTION(db_error, fresh(s, day, {line(QStringLiteral("ب"), QStringLiteral("1")), long_subject}));
        QCOMPARE(names(s.load(day)), QStringList{QStringLiteral("قديم")});
        QCOMPARE(log_rows(), 1);
    }

    // Two stations load one day; the first saves; the second, waiting on
    // the day's lock meanwhile, is refused and the first's rows stay.
    void second_station_refused()
    {
        day_entries mine = store_of(*conn_).load(day);
        day_entries also_mine = mine;
        QString failure;
        store::save_outcome theirs;
        {
            transaction tx(*conn_);
            QVERIFY(store_of(*conn_).save(mine, {line(QStringLiteral("اول"), QStringLiteral("1"))}).ok());
            QThread* station = test::start_second_station(conn_->params(), failure, [&](connection& conn2) {
                theirs = store_of(conn2).save(also_mine, {line(QStringLiteral("دوم"), QStringLiteral("2"))});
            });
            tx.commit();
            QVERIFY(station->wait(60000));
            delete station;
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(int(theirs.what), int(store::save_outcome::kind::changed));
        QCOMPARE(names(store_of(*conn_).load(day)), QStringList{QStringLiteral("اول")});
        QCOMPARE(log_rows(), 1);
        // Loaded again, the second station saves.
        QVERIFY(fresh(store_of(*conn_), day, {line(QStringLiteral("دوم"), QStringLiteral("2"))}).ok());
        QCOMPARE(names(store_of(*conn_).load(day)), QStringList{QStringLiteral("دوم")});
    }
};

KAVON_DB_TEST_MAIN(tst_day_book)
#include "tst_day_book.moc"
