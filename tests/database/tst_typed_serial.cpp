// A register whose serial the user types: New's proposal, the save's checks
// in their order, the clash under the lock (also between two stations), a
// record moved to another serial with its lines, a delete closing the gap
// in the record's table and its line tables, the right the store asks and
// a failure leaving nothing behind.
#include <QThread>
#include <QtTest>

#include "database/connection.h"
#include "database/db_error.h"
#include "database/store/register_store.h"
#include "database/store/store_texts.h"
#include "tests/support/second_station.h"
#include "tests/support/store_login.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::store;

namespace {

// Compared character for character with the store's message, so the blanks at both ends matter.
// The same text answers a blank serial, 0, one that is too long and one that is not a number.
const QString serial_missing = QStringLiteral(" كد سريال وارد نشده است . ");
const QString serial_taken = QStringLiteral(" كد سريال قبلا ثبت شده است .... لطفا تصحيح بفرماييد ");
const QString name_missing = QStringLiteral(" نام جشنواره وارد نشده است . ");
const QString right_key = QStringLiteral("MENU_KAVON_UPDATEABLE");

// Festivals with their winners: the serial typed, the name required, the
// winners numbered from 0 by their place.
register_decl festivals()
{
    register_decl d;
    d.table = QStringLiteral("gharar_film_ayad_in");
    d.key_columns = {QStringLiteral("serial")};
    d.columns = {QStringLiteral("serial"), QStringLiteral("name"), QStringLiteral("attach")};
    // The message for a missing serial, the message for a taken one, and the name that a refusal
    // hands back in save_outcome::focus for both.
    d.serial = typed_serial{serial_missing, serial_taken, QStringLiteral("mserial")};
    d.required = {{QStringLiteral("name"), name_missing, QStringLiteral("mname")}};
    d.right = right_key;
    d.renumber_on_delete = true;
    child_decl winners;
    winners.name = QStringLiteral("win");
    winners.table = QStringLiteral("gharar_film_ayad_in_win");
    // The winners' columns leave out serial and company. The store fills them from the festival,
    // which is why the tests can count lines by either.
    winners.link = {QStringLiteral("serial")};
    winners.columns = {QStringLiteral("radif"), QStringLiteral("film")};
    winners.order = QStringLiteral("radif");
    // radif comes from a line's place in the list, so festival() never sets it: of two films the
    // first is stored with 0 and the second with 1.
    winners.order_by_position = true;
    d.children = {winners};
    // The log text is this prefix with the serial straight after it, for saves and deletes alike.
    d.log_save = QStringLiteral(" تعريف جشنواره هاي داخلي به شماره ");
    d.log_module = companies::module_log::gharar;
    return d;
}

// The serial is a QVariant so that a test can pass a number or text as a user would type it. A
// record without films still carries an empty "win" list.
declared_record festival(const QVariant& serial, const QString& name, const QStringList& films = {})
{
    declared_record r;
    r.row = {{QStringLiteral("serial"), serial}, {QStringLiteral("name"), name}, {QStringLiteral("attach"), QString()}};
    std::vector<declared_row> lines;
    for (const QString& film : films)
        lines.push_back({{QStringLiteral("film"), film}});
    r.lines.insert(QStringLiteral("win"), lines);
    return r;
}

} // namespace

class tst_typed_serial : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {QStringLiteral("gharar_film_ayad_in"), QStringLiteral("gharar_film_ayad_in_win"),
                                 QStringLiteral("gharar_carbar_control")});
    }

    // Qt Test calls this before every test function and every data row, so each one starts from
    // empty tables and may use serial 1 again.
    void init() { fixture_.wipe(); }

    void refusals_in_their_order_data()
    {
        QTest::addColumn<QVariant>("serial");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // Both fields are blank here, and the expected message shows that the serial is checked
        // before the name.
        QTest::newRow("blank serial before the name") << QVariant(QString()) << QString() << serial_missing
                                                      << QStringLiteral("mserial");
        QTest::newRow("serial 0") << QVariant(QStringLiteral("0")) << QStringLiteral("x") << serial_missing
                                  << QStringLiteral("mserial");
        // Six digits are too many, while the five of "00007" are accepted in
        // proposal_and_companies().
        QTest::newRow("six places") << QVariant(QStringLiteral("123456")) << QStringLiteral("x") << serial_missing
                                    << QStringLiteral("mserial");
        QTest::newRow("not digits") << QVariant(QStringLiteral("1a")) << QStringLiteral("x") << serial_missing
                                    << QStringLiteral("mserial");
        QTest::newRow("blanks only name") << QVariant(QStringLiteral("4")) << QStringLiteral("   ") << name_missing
                                          << QStringLiteral("mname");
        QTest::newRow("taken, never shown") << QVariant(QStringLiteral("1")) << QStringLiteral("x") << serial_taken
                                            << QStringLiteral("mserial");
    }

    void refusals_in_their_order()
    {
        QFETCH(QVariant, serial);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        const register_decl d = festivals();
        register_store s(d, test::store_login(*conn_));
        // Gives the taken serial its clash and leaves one record and one log row. Both counts must
        // still be 1 at the end, which shows that a refused save writes neither.
        QVERIFY(s.save(festival(1, QStringLiteral("فجر"), {QStringLiteral("الف")}), nullptr).ok());
        // The nullptr says that no loaded record stands behind this save. It is therefore a new
        // record, and serial 1 clashes instead of overwriting the first festival.
        const save_outcome out = s.save(festival(serial, name), nullptr);
        QCOMPARE(out.what, save_outcome::kind::refused);
        QCOMPARE(out.message, message);
        QCOMPARE(out.focus, focus);
        QCOMPARE(count("gharar_film_ayad_in"), 1);
        QCOMPARE(count("gharar_carbar_control"), 1);
    }

    // New offers 1 on an empty register, then the largest plus one; another
    // company's serial neither counts nor clashes.
    void proposal_and_companies()
    {
        const register_decl d = festivals();
        register_store mine(d, test::store_login(*conn_));
        register_store theirs(d, test::store_login(*conn_, 2));
        QCOMPARE(mine.proposed_key(), qint64(1));
        QVERIFY(theirs.save(festival(7, QStringLiteral("ب")), nullptr).ok());
        QCOMPARE(mine.proposed_key(), qint64(1));
        // Leading zeros are dropped: "00007" is kept as 7, so load(7) finds it, the next proposal
        // is 7 + 1 = 8 and the log text ends in 7. Company 2 already holds a 7, which does not get
        // in the way.
        QVERIFY(mine.save(festival(QStringLiteral("00007"), QStringLiteral("الف")), nullptr).ok());
        QCOMPARE(mine.proposed_key(), qint64(8));
        QCOMPARE(mine.load(7)->row.text(QStringLiteral("name")), QStringLiteral("الف"));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT attach FROM gharar_carbar_control WHERE company = 1")).toString(),
                 QStringLiteral(" تعريف جشنواره هاي داخلي به شماره 7"));
    }

    // A shown record saved under a free serial moves there with its lines;
    // under a taken one it is refused and stays.
    void moved_to_another_serial()
    {
        const register_decl d = festivals();
        register_store s(d, test::store_login(*conn_));
        for (int i = 1; i <= 4; ++i)
            QVERIFY(s.save(festival(i, QStringLiteral("ج%1").arg(i), {QStringLiteral("a%1").arg(i), QStringLiteral("b")}),
                           nullptr)
                        .ok());
        // The record as loaded is handed to both saves below. It tells the store which serial the
        // record is leaving and what the rows looked like. It stays valid for the second save
        // because the refused one changed nothing.
        const declared_record three = *s.load(3);
        declared_record taken = three;
        taken.row.set(QStringLiteral("serial"), 4);
        QCOMPARE(s.save(taken, &three).message, serial_taken);
        declared_record moved = three;
        // Typed as text, yet the outcome's key comes back as the number 9.
        moved.row.set(QStringLiteral("serial"), QStringLiteral("9"));
        const save_outcome out = s.save(moved, &three);
        QVERIFY(out.ok());
        QCOMPARE(out.key.toLongLong(), qint64(9));
        QVERIFY(!s.load(3));
        const declared_record nine = *s.load(9);
        QCOMPARE(nine.row.text(QStringLiteral("name")), QStringLiteral("ج3"));
        QCOMPARE(nine.lines.value(QStringLiteral("win")).size(), size_t(2));
        QCOMPARE(nine.lines.value(QStringLiteral("win")).front().text(QStringLiteral("film")), QStringLiteral("a3"));
        QCOMPARE(nine.lines.value(QStringLiteral("win")).front().value(QStringLiteral("radif")).toInt(), 0);
        // No line is left under the old serial, so the lines were moved and not copied.
        QCOMPARE(count("gharar_film_ayad_in_win", "serial = 3"), 0);
    }

    // Deleting 3 of 7 moves 4..7 down with their lines and logs the delete
    // of 3; the last record's delete leaves 1..5.
    void delete_closes_the_gap()
    {
        const register_decl d = festivals();
        register_store s(d, test::store_login(*conn_));
        register_store other(d, test::store_login(*conn_, 2));
        for (int i = 1; i <= 7; ++i)
            QVERIFY(s.save(festival(i, QStringLiteral("ج%1").arg(i), {QStringLiteral("f%1").arg(i)}), nullptr).ok());
        // Serial 5 lies inside the range 4..7 that is about to shift, so a renumbering that forgot
        // the company would move this festival too.
        QVERIFY(other.save(festival(5, QStringLiteral("دیگر"), {QStringLiteral("o")}), nullptr).ok());
        QVERIFY(s.remove(*s.load(3)).ok());
        QCOMPARE(count("gharar_film_ayad_in", "company = 1"), 6);
        // Festival 4 now answers to 3 and brings its own winner f4, and 7 has become 6 with f7.
        // Lines that stayed behind would show up under the wrong festival here.
        QCOMPARE(s.load(3)->row.text(QStringLiteral("name")), QStringLiteral("ج4"));
        QCOMPARE(s.load(3)->lines.value(QStringLiteral("win")).front().text(QStringLiteral("film")), QStringLiteral("f4"));
        QCOMPARE(s.load(6)->lines.value(QStringLiteral("win")).front().text(QStringLiteral("film")), QStringLiteral("f7"));
        QVERIFY(!s.load(7));
        QCOMPARE(count("gharar_film_ayad_in_win", "company = 1"), 6);
        // The other company's festival 5 and its winner stay.
        QCOMPARE(other.load(5)->lines.value(QStringLiteral("win")).size(), size_t(1));
        // Saving festival 3 logged the same text, so the amal value is needed to pick out the
        // delete.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM gharar_carbar_control WHERE amal = ? AND attach = ?"),
                               {companies::log_words::remove, QStringLiteral(" تعريف جشنواره هاي داخلي به شماره 3")})
                     .toInt(),
                 1);
    }

    // Another station's change between loading and writing refuses both the
    // save and the delete.
    void changed_meanwhile()
    {
        const register_decl d = festivals();
        register_store s(d, test::store_login(*conn_));
        QVERIFY(s.save(festival(1, QStringLiteral("الف"), {QStringLiteral("x")}), nullptr).ok());
        const declared_record loaded = *s.load(1);
        // Written past the store and only to a winner's row, while the festival's own row stays as
        // it was. The check for changes must therefore cover the lines too.
        conn_->exec(QStringLiteral("UPDATE gharar_film_ayad_in_win SET film = 'y'"));
        QCOMPARE(s.save(festival(1, QStringLiteral("ب")), &loaded).what, save_outcome::kind::changed);
        // The refused save did not refresh the loaded record, so it is still out of date and the
        // delete is refused for the same reason.
        QCOMPARE(s.remove(loaded).what, save_outcome::kind::changed);
        QCOMPARE(count("gharar_film_ayad_in"), 1);
    }

    // Without the right the store refuses every write, whoever asks.
    void no_right()
    {
        const register_decl d = festivals();
        register_store s(d, test::store_login(*conn_));
        // Saved with the full right first, so that the delete below has a record to work on.
        QVERIFY(s.save(festival(1, QStringLiteral("الف")), nullptr).ok());
        login who = test::store_login(*conn_);
        // Only this one right is denied. Loading does not need it: refused.load(1) still returns
        // the record whose delete is then refused.
        who.may = [](const QString& key) { return key != right_key; };
        register_store refused(d, who);
        QCOMPARE(refused.save(festival(2, QStringLiteral("ب")), nullptr).message, texts::no_right);
        QCOMPARE(refused.remove(*refused.load(1)).message, texts::no_right);
        QCOMPARE(count("gharar_film_ayad_in"), 1);
    }

    // A failure after the rows were written takes them back with the log row.
    void failure_leaves_nothing()
    {
        const register_decl d = festivals();
        register_store s(d, test::store_login(*conn_));
        write_hooks fail;
        // The hook runs inside save() once the rows are written, so its exception tests the
        // rollback and not an early refusal. The exception must also reach the caller, not turn
        // into a save_outcome.
        fail.after = [](register_store&, const declared_row&, bool) {
            throw db_error(-1, QStringLiteral("test"), QStringLiteral("injected"));
        };
        QVERIFY_THROWS_EXCEPTION(db_error, s.save(festival(1, QStringLiteral("الف"), {QStringLiteral("x")}), nullptr, {}, fail));
        QCOMPARE(count("gharar_film_ayad_in"), 0);
        QCOMPARE(count("gharar_film_ayad_in_win"), 0);
        QCOMPARE(count("gharar_carbar_control"), 0);
    }

    // Two stations save the serial both were offered: the second waits on
    // the first's lock and is refused with the clash.
    void two_stations_one_serial()
    {
        const register_decl d = festivals();
        register_store s(d, test::store_login(*conn_));
        QCOMPARE(s.proposed_key(), qint64(1));
        // The other thread writes to these two by reference, so they are declared outside the
        // block and read only after that thread has ended.
        QString failure;
        save_outcome second;
        {
            // The outer transaction keeps the first save uncommitted, and with it the lock, while
            // the second station starts its own save.
            transaction tx(*conn_);
            QVERIFY(s.save(festival(1, QStringLiteral("الف")), nullptr).ok());
            QThread* other = test::start_second_station(conn_->params(), failure, [&](connection& conn2) {
                // The second station works on its own connection, because the first one belongs to
                // this thread and is in the middle of a transaction.
                register_store theirs(d, test::store_login(conn2));
                second = theirs.save(festival(1, QStringLiteral("ب")), nullptr);
            });
            // The commit has to come before the wait. The other save is held up by this
            // transaction's lock, so waiting first would only run into the 60 second limit.
            tx.commit();
            QVERIFY(other->wait(60000));
            // A QThread may be deleted only once it has finished, which the wait above has
            // established.
            delete other;
        }
        // Checked before the outcome: if the second station failed, second would still hold its
        // default value and the next comparison would mislead.
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(second.message, serial_taken);
        QCOMPARE(count("gharar_film_ayad_in"), 1);
        QCOMPARE(s.load(1)->row.text(QStringLiteral("name")), QStringLiteral("الف"));
    }

private:
    // Table and condition are put into the SQL as plain text, so pass only literals from this
    // file. The default condition counts the whole table, all companies included.
    int count(const char* table, const char* where = "1 = 1")
    {
        return conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(QLatin1String(table), QLatin1String(where)))
            .toInt();
    }

    std::unique_ptr<connection> conn_;
    // Keeps hold of what create() was given, since wipe() is called without a connection. It is
    // declared after conn_ and so is destroyed before it.
    test::tables_fixture fixture_;
};

KAVON_DB_TEST_MAIN(tst_typed_serial)
#include "tst_typed_serial.moc"
