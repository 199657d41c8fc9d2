// The notebook's notes and daily reminder, the phone book, and the
// alarm and substitute settings of the user's post, on the engine under
// test.
#include <QThread>
#include <QtTest>

#include "database/connection.h"
#include "database/system_log.h"
#include "secretariat/cartable/notebook/cartable_settings_rules.h"
#include "secretariat/cartable/notebook/notebook_rules.h"
#include "documents/posts/recipient_rule.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/second_station.h"
#include "tests/support/store_login.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;
using store::save_outcome;

namespace {

// Runs the notebook, phone book and settings stores against a real database that is built once and
// wiped before each test. A store is bound to a connection and a login, so tests play two users by
// building two stores over the same connection. Writes go through the stores, then raw SQL on that
// connection checks the rows, including columns a store does not hand back. Starting rows are
// inserted by SQL too, which lets a test set up states such as a post changed behind a loaded
// copy.
const QStringList tables = {QStringLiteral("Kavon_auto_daily"), QStringLiteral("Kavon_auto_tel"),
                            QStringLiteral("Kavon_inbox"),      QStringLiteral("Kavon_adari"),
                            QStringLiteral("Kavon_adari_vahead"), QStringLiteral("Kavon_adari_sanad"),
                            QStringLiteral("carbar"),           QStringLiteral("carbar_control"),
                            QStringLiteral("data_public")};

const QString ali = QStringLiteral("علي");
const QString sara = QStringLiteral("سارا");

// Only the user name is replaced; the rest of the login stays as the test helper made it. The
// default company 1 matches the company that the row helpers below insert under.
store::login login_of(connection& conn, const QString& user, short company = 1)
{
    store::login l = test::store_login(conn, company);
    l.actor.name = user;
    return l;
}

// Fills the first three fields and leaves the other three empty, which is enough for whole-entry
// comparisons in the phone book test.
phone_entry entry(const QString& name, const QString& family, const QString& tel = {})
{
    return phone_entry{name, family, tel, {}, {}, {}};
}

} // namespace

class tst_notebook : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    test::tables_fixture fixture_;

    // Also used to read one stored number, such as alarm_time. A value that does not convert reads
    // as 0, so a 0 alone does not prove that a row exists.
    int count(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params).toInt(); }
    // The first ten characters of the stamp are the date, in the same yyyy/mm/dd form the notes
    // are saved under, such as 1404/02/03.
    QString today() { return companies::server_stamp(*conn_).left(10); }

    // A reminder is recognised by its receiver in girandeh together with no = '9'.
    int reminders(const QString& user)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox WHERE girandeh = ? AND no = '9'"), {user});
    }

    // The fixed values are reference points for the settings tests: alarm_time 3 must be read back
    // by a load and survive a refused save, while vahead and arja_car must survive a successful
    // one.
    void add_post(int serial, const QString& name, short company = 1)
    {
        conn_->exec(QStringLiteral("INSERT INTO Kavon_adari (company, serial, name, vahead, alarm_time, arja_car) "
                                   "VALUES (?, ?, ?, 'اداري', 3, 1)"),
                    {company, serial, name});
    }
    // active 0 means the user is in use; settings_refusals passes 1 to get a substitute who must
    // be turned down.
    void add_user(int serial, const QString& name, int active = 0)
    {
        test::put_row(*conn_, QStringLiteral("carbar"),
                      {{QStringLiteral("serial"), serial}, {QStringLiteral("name"), name}, {QStringLiteral("company"), 1},
                       {QStringLiteral("active"), active}});
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, tables);
    }
    // Qt calls this before every test function and again before every data row, so fixed serials
    // such as 4 and 41 can be used repeatedly.
    void init() { fixture_.wipe(); }

    // A day keeps one note; each user sees only his own; each save logs.
    void one_note_a_day()
    {
        notebook_store mine(login_of(*conn_, ali));
        mine.save(QStringLiteral("1404/02/03"), {QStringLiteral(" اول "), true});
        // Differs from the first save in both text and flag, so the checks below show that the
        // later save replaced both.
        mine.save(QStringLiteral("1404/02/03"), {QStringLiteral("دوم"), false});
        notebook_store(login_of(*conn_, sara)).save(QStringLiteral("1404/02/03"), {QStringLiteral("سارا"), true});
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_auto_daily WHERE carbar = ?"), {ali}), 1);
        const auto note = mine.note(QStringLiteral("1404/02/03"));
        QVERIFY(note);
        QCOMPARE(note->text, QStringLiteral("دوم"));
        QVERIFY(!note->alarm);
        // A day without a note gives an empty result, not a note with blank text.
        QVERIFY(!mine.note(QStringLiteral("1404/02/04")));
        // The log is searched by its text and not by user, so ali's two saves and sara's one add
        // up to 3. The replaced note still counts.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM carbar_control WHERE attach = ?"),
                       {notebook_texts::note_log + QStringLiteral("1404/02/03")}),
                 3);
    }

    // Today's flagged note gives one reminder a day, however often the
    // cartable opens.
    void one_reminder_a_day_data()
    {
        QTest::addColumn<bool>("alarm");
        QTest::addColumn<bool>("on_today");
        // Serves both as the expected number of rows and, compared with 1, as the expected answer
        // of the first call.
        QTest::addColumn<int>("written");
        QTest::newRow("flagged today") << true << true << 1;
        QTest::newRow("not flagged") << false << true << 0;
        QTest::newRow("flagged another day") << true << false << 0;
    }
    void one_reminder_a_day()
    {
        QFETCH(bool, alarm);
        QFETCH(bool, on_today);
        QFETCH(int, written);
        // Another user's reminder of today and an older item of the company.
        conn_->exec(QStringLiteral("INSERT INTO Kavon_inbox (serial, company, girandeh, no, date) VALUES (41, 1, ?, '9', ?)"),
                    {sara, today()});
        notebook_store mine(login_of(*conn_, ali));
        // 1390/01/01 is long past, so it can never coincide with the server's today.
        mine.save(on_today ? today() : QStringLiteral("1390/01/01"), {QStringLiteral("يادداشت"), alarm});
        QCOMPARE(mine.write_todays_reminder(), written == 1);
        // False for every data row: either the first call already wrote the reminder or there is
        // no flagged note for today.
        QVERIFY(!mine.write_todays_reminder());
        QCOMPARE(reminders(ali), written);
        // Without a reminder the query below finds no row, and r[0] would read past the end.
        if (!written)
            return;
        const auto r = conn_->rows(QStringLiteral("SELECT serial, sanad, radif, date, return_date, faras, mozoh, aghdam, "
                                                  "pasokh, olaviat, zaman_arja FROM Kavon_inbox WHERE girandeh = ?"),
                                   {ali});
        // One past the 41 of sara's row, so the serial runs on across users instead of starting
        // afresh for ali.
        QCOMPARE(r[0][0].toLongLong(), 42);
        QCOMPARE(r[0][1].toLongLong(), 0);
        QCOMPARE(r[0][2].toInt(), 0);
        QCOMPARE(r[0][3].toString(), today());
        // No return date is stored as a blank mask of ten characters, four, two and two spaces
        // between the slashes, not as an empty string.
        QCOMPARE(r[0][4].toString(), QStringLiteral("    /  /  "));
        QCOMPARE(r[0][5].toString(), ali);
        QCOMPARE(r[0][6].toString(), notebook_texts::reminder_subject);
        QCOMPARE(r[0][7].toString(), notebook_texts::reminder_action);
        // A null and an empty QString compare equal, so this check accepts either in the column.
        QCOMPARE(r[0][8].toString(), QString());
        QCOMPARE(r[0][9].toString(), QString());
        // Only the date part is compared, as the time of writing cannot be known beforehand.
        QVERIFY(r[0][10].toString().startsWith(today()));
    }

    // Two openings at once: the second waits for the first and finds its
    // reminder.
    void two_openings_at_once_make_one_reminder()
    {
        notebook_store(login_of(*conn_, ali)).save(today(), {QStringLiteral("يادداشت"), true});
        QString failure;
        // Starts as true so that a station that never reaches its assignment fails the check
        // below.
        bool theirs = true;
        {
            // Held open across the start of the second station, so that its call meets a reminder
            // that is written but not yet committed.
            transaction tx(*conn_);
            QVERIFY(notebook_store(login_of(*conn_, ali)).write_todays_reminder());
            QThread* station = test::start_second_station(conn_->params(), failure, [&](connection& conn2) {
                theirs = notebook_store(login_of(conn2, ali)).write_todays_reminder();
            });
            // Must come before the wait: the second station is waiting for this transaction, and
            // joining it first would leave both stuck until the 60 seconds run out.
            tx.commit();
            QVERIFY(station->wait(60000));
            delete station;
        }
        // Checked before the result, so an error in the other thread shows its own text and not
        // just a wrong answer.
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(!theirs);
        QCOMPARE(reminders(ali), 1);
    }

    // The grid replaces the book; an entry without name and family is
    // dropped; a grid left empty asks before it clears the book.
    void phone_book()
    {
        phone_book_store mine(login_of(*conn_, ali));
        // Sara's entry is there to show that replacing and clearing ali's book leaves hers alone;
        // the last line counts it.
        phone_book_store(login_of(*conn_, sara)).save({entry(QStringLiteral("ب"), {})});
        save_outcome out = mine.save({entry(QStringLiteral(" ج "), QStringLiteral("د"), QStringLiteral(" 021 ")),
                                      entry({}, {}, QStringLiteral("0912")), entry({}, QStringLiteral("الف"))});
        QVERIFY(out.ok());
        // Three entries went in and two come back, trimmed. The one with only a family name was
        // given last but is returned first, so the order is not that of the grid.
        QCOMPARE(mine.entries(), (std::vector<phone_entry>{entry({}, QStringLiteral("الف")),
                                                           entry(QStringLiteral("ج"), QStringLiteral("د"), QStringLiteral("021"))}));

        // Only an entry without a name: the same as an empty grid.
        for (const auto& grid : {std::vector<phone_entry>{}, std::vector<phone_entry>{entry({}, {}, QStringLiteral("1"))}}) {
            out = mine.save(grid);
            QCOMPARE(out.what, save_outcome::kind::confirm);
            QCOMPARE(out.message, notebook_texts::phone_book_emptied);
            // Still the two entries from the first save: a save that asks for confirmation has not
            // touched the book.
            QCOMPARE(mine.entries().size(), size_t(2));
        }
        // The answer carried by the last confirm outcome is handed back as the consent, and the
        // same empty grid now clears the book.
        QVERIFY(mine.save({}, {out.answer}).ok());
        QVERIFY(mine.entries().empty());
        // Nothing stored: nothing to ask.
        QVERIFY(mine.save({}).ok());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_auto_tel WHERE carbar = ?"), {sara}), 1);
    }

    // The minutes box stores its leading number; the check boxes and the
    // substitute go with it in one update of the post.
    void settings_save_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("stored");
        QTest::newRow("15") << "15" << qint64(15);
        // Reading stops at the comma, so 1,5 gives 1, neither 15 nor rounded to 2.
        QTest::newRow("1,5") << "1,5" << qint64(1);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("Persian digits") << QStringLiteral("۲۰") << qint64(20);
        // A digit behind other text is not a leading number. The save still succeeds and stores 0,
        // as for an empty box.
        QTest::newRow("no number") << "x5" << qint64(0);
    }
    void settings_save()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, stored);
        add_post(4, ali);
        // The substitute has to be a user in use, so without this row the save would be refused.
        add_user(2, sara);
        cartable_settings_store settings(login_of(*conn_, ali));
        const auto loaded = settings.load();
        QVERIFY(loaded);
        QCOMPARE(loaded->row.value(QStringLiteral("alarm_time")).toLongLong(), 3);
        // The first flag lands in alarm_all and the second in alarm_fori. The name is typed with
        // spaces around it, yet is accepted and stored trimmed.
        const save_outcome out = settings.save({true, false, typed, QStringLiteral(" سارا ")}, loaded);
        QVERIFY2(out.ok(), qPrintable(out.message));
        const auto r = conn_->rows(QStringLiteral("SELECT alarm_time, alarm_all, alarm_fori, person_add, vahead, arja_car "
                                                  "FROM Kavon_adari WHERE serial = 4"));
        QCOMPARE(r[0][0].toLongLong(), stored);
        QCOMPARE(r[0][1].toInt(), 1);
        QCOMPARE(r[0][2].toInt(), 0);
        QCOMPARE(r[0][3].toString(), sara);
        // The save leaves the post's other columns as add_post set them.
        QCOMPARE(r[0][4].toString(), QStringLiteral("اداري"));
        QCOMPARE(r[0][5].toInt(), 1);
    }

    // Refusals write nothing: a substitute not in use, a user without a
    // post; a post changed or gone meanwhile is told apart.
    void settings_refusals()
    {
        add_post(4, ali);
        add_user(2, sara, 1);
        cartable_settings_store settings(login_of(*conn_, ali));
        auto loaded = settings.load();
        save_outcome out = settings.save({false, true, QStringLiteral("5"), sara}, loaded);
        QCOMPARE(out.what, save_outcome::kind::refused);
        QCOMPARE(out.focus, QStringLiteral("mperson_add"));
        QCOMPARE(count(QStringLiteral("SELECT alarm_time FROM Kavon_adari WHERE serial = 4")), 3);

        // Sara has a row as a user but no post, so what she loads and passes on holds none.
        out = cartable_settings_store(login_of(*conn_, sara)).save({}, cartable_settings_store(login_of(*conn_, sara)).load());
        QCOMPARE(out.what, save_outcome::kind::refused);
        QCOMPARE(out.message, cartable_settings_texts::no_post);

        conn_->exec(QStringLiteral("UPDATE Kavon_adari SET alarm_time = 9 WHERE serial = 4"));
        // The loaded copy still has alarm_time 3 while the row now has 9. The substitute is left
        // empty so that the earlier refusal cannot hide this outcome.
        QCOMPARE(settings.save({false, true, QStringLiteral("5"), {}}, loaded).what, save_outcome::kind::changed);
        QCOMPARE(count(QStringLiteral("SELECT alarm_time FROM Kavon_adari WHERE serial = 4")), 9);
        // Loaded again so that the copy matches the row; the deletion is then the sole difference,
        // and the outcome is vanished instead of changed.
        loaded = settings.load();
        conn_->exec(QStringLiteral("DELETE FROM Kavon_adari"));
        QCOMPARE(settings.save({false, true, QStringLiteral("5"), {}}, loaded).what, save_outcome::kind::vanished);
    }

    // The personal rows of a name keep it as the cartable's rows do.
    void names_with_personal_rows_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("kept");
        QTest::newRow("phone book") << "INSERT INTO Kavon_auto_tel (company, carbar) VALUES (1, ?)" << true;
        QTest::newRow("notebook") << "INSERT INTO Kavon_auto_daily (company, carbar) VALUES (1, ?)" << true;
        // Counts with sanad 0 and no_sanad 99; the last data row has 3 and 11 in the same table
        // and does not.
        QTest::newRow("personal file") << "INSERT INTO data_public (company, sanad, no_sanad, radif, carbar) VALUES (1, 0, 99, 0, ?)"
                                       << true;
        QTest::newRow("substitute") << "INSERT INTO Kavon_adari (company, serial, name, person_add) VALUES (1, 1, 'x', ?)" << true;
        // A name in the post's own name column does not count, whereas the same name in person_add
        // does.
        QTest::newRow("own post only") << "INSERT INTO Kavon_adari (company, serial, name) VALUES (1, 1, ?)" << false;
        QTest::newRow("another company") << "INSERT INTO Kavon_auto_tel (company, carbar) VALUES (2, ?)" << false;
        QTest::newRow("another kind of file") << "INSERT INTO data_public (company, sanad, no_sanad, radif, carbar) VALUES (1, 3, 11, 0, ?)"
                                              << false;
    }
    void names_with_personal_rows()
    {
        QFETCH(QString, row);
        QFETCH(bool, kept);
        conn_->exec(row, {ali});
        // The leading space shows that the name is trimmed before it is looked up.
        QCOMPARE(name_has_cartable_rows(*conn_, 1, QStringLiteral(" ") + ali), kept);
        // The same row must not count for another name, so a check that merely found the table
        // filled would fail here.
        QVERIFY(!name_has_cartable_rows(*conn_, 1, sara));
    }
};

KAVON_DB_TEST_MAIN(tst_notebook)
#include "tst_notebook.moc"
