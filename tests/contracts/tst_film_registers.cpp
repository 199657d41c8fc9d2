// The nine film registers through their stores: one table of cases over
// every declaration (numbering, the save's checks, moves, deletes closing
// the gap, other stations, rights, failures), then what each register adds
// (its search, film codes, amounts, empty line grids, slots).
#include <QThread>
#include <QtTest>

#include "contracts/registers/film_register_parts.h"
#include "contracts/registers/film_registers.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "database/store/declared_query.h"
#include "database/store/register_store.h"
#include "database/store/store_texts.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/second_station.h"
#include "tests/support/store_login.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::contracts;
using store::declared_record;
using store::declared_row;
using store::register_store;
using store::save_outcome;

// QtTest carries the enum through a QVariant in addColumn and QFETCH, which needs this
// registration. It stands at global scope, outside any namespace, so the type is spelled in full.
Q_DECLARE_METATYPE(kavon::contracts::film_register)

namespace {

// For the Persian texts, whose literals are read as UTF-8 bytes; QStringLiteral serves the plain
// ASCII ones.
QString u(const char* s) { return QString::fromUtf8(s); }

// The travel name of the register's lines that tests fill (empty: none).
QString lines_of(film_register which)
{
    // The name returned is the key into declared_record::lines. For the registers under default
    // the tests skip their checks on lines. A festival has more grids than this one;
    // festival_lines fills two others itself.
    switch (which) {
    case film_register::festivals_in: return QStringLiteral("SSDBGrid3");
    case film_register::sales_center:
    case film_register::sales_uncenter: return QStringLiteral("SSDBGrid1");
    default: return {};
    }
}

// A record of the register holding every required value, `tag` in its
// first required column, and one line where the register has lines.
declared_record sample(film_register which, const QVariant& serial, const QString& tag)
{
    // The pointer is used unchecked, so each register needs a declaration, and one with at least
    // one required column, because front() is called on that list below.
    const store::register_decl& d = *film_register_decl(which);
    declared_record r;
    // The serial is taken as a QVariant because callers pass it both as text ("1") and as a number
    // (2), and the store has to take either.
    r.row.set(QStringLiteral("serial"), serial);
    // The other required columns get "x", so a blank tag leaves exactly one required column
    // unfilled and the refusal can be matched to that column's own message.
    for (const store::required_column& c : d.required)
        r.row.set(c.column, c.column == d.required.front().column ? tag : QStringLiteral("x"));
    const QString lines = lines_of(which);
    // The line carries the tag too: "r4" gives "r4-win" here and "r4-line" for the sales.
    // moves_and_deletes uses this prefix to see that lines travel with their record.
    if (which == film_register::festivals_in)
        r.lines.insert(lines, {{{QStringLiteral("film"), tag + QStringLiteral("-win")}}});
    else if (!lines.isEmpty())
        r.lines.insert(lines, {{{QStringLiteral("sale_place"), tag + QStringLiteral("-line")},
                                {QStringLiteral("sale_money"), QStringLiteral("5")}}});
    return r;
}

// Reads the column sample() put the tag in, so the two must keep choosing the same one, the first
// required column.
QString tag_of(film_register which, const declared_record& r)
{
    return r.row.text(film_register_decl(which)->required.front().column);
}

} // namespace

// Tests share one connection and one set of tables, and build their own stores on top. The slots
// ending in _data feed the slot of the same name, which then runs once per row. A second
// register_store stands for another station or company; where two saves must really overlap, a
// thread with its own connection is used.
class tst_film_registers : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test. The fixture is given the log, the line tables and the
    // other tables named here, then each register's own table.
    void initTestCase()
    {
        conn_ = test::fresh_database();
        QStringList tables{QStringLiteral("gharar_carbar_control"), QStringLiteral("gharar_sanad"),
                           QStringLiteral("list_group"),
                           QStringLiteral("gharar_film_ayad_in_sel"), QStringLiteral("gharar_film_ayad_in_davar"),
                           QStringLiteral("gharar_film_ayad_in_win"), QStringLiteral("gharar_film_ayad_in_javayaz"),
                           QStringLiteral("gharar_film_ayad_in_mosharakat")};
        // film_register_name gives the table's name as well as the label of the test row, which is
        // why count() can be called with it.
        for (const film_register which : every_film_register)
            tables << film_register_name(which);
        fixture_.create(*conn_, tables);
    }

    // QtTest calls this before each test and each data row. The tests depend on it: they expect
    // numbering to start at 1 and compare row counts over whole tables.
    void init() { fixture_.wipe(); }

    // One row per register, labelled with its table name so a failure names the register. The
    // other table-driven tests reuse these rows, so a register added to every_film_register is run
    // through all of them.
    void every_register_data()
    {
        QTest::addColumn<film_register>("which");
        for (const film_register which : every_film_register)
            QTest::newRow(qPrintable(film_register_name(which))) << which;
    }

    // New on an empty register offers 1; a record saved comes back as
    // saved, with its log row.
    void every_register()
    {
        QFETCH(film_register, which);
        const auto d = film_register_decl(which);
        register_store s(*d, test::store_login(*conn_));
        QCOMPARE(s.proposed_key(), qint64(1));
        // The second argument of save is the record as it was loaded; nullptr means a new one.
        QVERIFY(s.save(sample(which, QStringLiteral("1"), u("الف")), nullptr).ok());
        QCOMPARE(s.proposed_key(), qint64(2));
        const std::optional<declared_record> back = s.load(1);
        QVERIFY(back);
        QCOMPARE(tag_of(which, *back), u("الف"));
        if (const QString lines = lines_of(which); !lines.isEmpty())
            QCOMPARE(back->lines.value(lines).size(), size_t(1));
        // The log text is the register's phrase followed by the serial. This is counted before the
        // second company saves its own serial 1 below, because log_rows does not filter by company
        // and could then find two.
        QCOMPARE(log_rows(companies::log_words::insert, film_parts::names_of(which).log_phrase + QStringLiteral("1")), 1);

        // Blanks only in a required column are refused with its message.
        const store::required_column& first = d->required.front();
        // Serial 2 is free, so the blank column is the only thing that can be refused. The outcome
        // must also name the box to put the cursor in.
        declared_record blank = sample(which, 2, QStringLiteral("   "));
        save_outcome out = s.save(blank, nullptr);
        QCOMPARE(out.message, first.message);
        QCOMPARE(out.focus, first.focus);
        // A serial another record holds, never shown here, is refused; the
        // same serial of another company is not this company's.
        out = s.save(sample(which, 1, u("ب")), nullptr);
        QCOMPARE(out.message, film_register_texts::serial_taken);
        // The second argument selects company 2. Both stores use the same connection, so only the
        // login keeps their records apart.
        register_store other(*d, test::store_login(*conn_, 2));
        QVERIFY(other.save(sample(which, 1, u("ب")), nullptr).ok());
        // A serial of 0 counts as not given and has its own message, distinct from the one for a
        // serial already taken.
        QCOMPARE(s.save(sample(which, 0, u("ب")), nullptr).message, film_register_texts::serial_missing);
    }

    void moves_and_deletes_data() { every_register_data(); }

    // Serial 3 moved to 9; then, with 1..7, deleting 3 moves 4..7 down with
    // their lines and the log names 3.
    void moves_and_deletes()
    {
        QFETCH(film_register, which);
        const auto d = film_register_decl(which);
        register_store s(*d, test::store_login(*conn_));
        // Tags r1 to r7 match the serials at first, so after a move or a delete the tag tells
        // which record now sits at a serial.
        for (int i = 1; i <= 7; ++i)
            QVERIFY(s.save(sample(which, i, QStringLiteral("r%1").arg(i)), nullptr).ok());
        declared_record three = *s.load(3);
        // The edit is made on a copy: save needs the untouched record beside the changed one to
        // know that serial 3 is what moves to 9.
        declared_record moved = three;
        moved.row.set(QStringLiteral("serial"), QStringLiteral("9"));
        // A move leaves its old serial empty and does not pull the later ones down. Only a delete
        // closes the gap, so 3 is still free when the record returns to it below.
        QVERIFY(s.save(moved, &three).ok());
        QVERIFY(!s.load(3));
        QCOMPARE(tag_of(which, *s.load(9)), QStringLiteral("r3"));
        if (const QString lines = lines_of(which); !lines.isEmpty())
            QCOMPARE(s.load(9)->lines.value(lines).size(), size_t(1));
        // Back to 3, then delete it.
        declared_record nine = *s.load(9);
        declared_record back = nine;
        back.row.set(QStringLiteral("serial"), 3);
        QVERIFY(s.save(back, &nine).ok());
        // With 3 gone, r4 lands on 3 and r7 on 6, and nothing is left at 7. Checking both ends of
        // the run shows that the whole run moved by one.
        QVERIFY(s.remove(*s.load(3)).ok());
        QCOMPARE(tag_of(which, *s.load(3)), QStringLiteral("r4"));
        QCOMPARE(tag_of(which, *s.load(6)), QStringLiteral("r7"));
        QVERIFY(!s.load(7));
        if (const QString lines = lines_of(which); !lines.isEmpty()) {
            // The count alone would pass if the deleted record's line had stayed at 3, so the
            // line's text is checked as well: it must begin with r4, not r3.
            const declared_record now = *s.load(3);
            QCOMPARE(now.lines.value(lines).size(), size_t(1));
            const QString column = which == film_register::festivals_in ? QStringLiteral("film")
                                                                         : QStringLiteral("sale_place");
            QVERIFY(now.lines.value(lines).front().text(column).startsWith(QStringLiteral("r4")));
        }
        QCOMPARE(log_rows(companies::log_words::remove, film_parts::names_of(which).log_phrase + QStringLiteral("3")), 1);
    }

    void other_stations_data() { every_register_data(); }

    // Another station deleted the record shown: the save is refused and
    // writes nothing. Two stations saving the serial both were offered:
    // the second waits and is refused with the clash.
    void other_stations()
    {
        QFETCH(film_register, which);
        const auto d = film_register_decl(which);
        register_store s(*d, test::store_login(*conn_));
        QVERIFY(s.save(sample(which, 1, QStringLiteral("r1")), nullptr).ok());
        QVERIFY(s.save(sample(which, 2, QStringLiteral("r2")), nullptr).ok());
        // What this station has on its screen, r1 at serial 1. It is kept to be handed to save
        // after the other station has changed the table.
        const declared_record shown = *s.load(1);
        register_store theirs(*d, test::store_login(*conn_));
        // Deleting serial 1 moves r2 down into it. The serial shown therefore still exists but
        // holds a different record, so a save that looked only at the serial would overwrite r2
        // with "mine".
        QVERIFY(theirs.remove(*theirs.load(1)).ok());
        const save_outcome out = s.save(sample(which, 1, QStringLiteral("mine")), &shown);
        // Either answer is accepted, since registers may report the case as changed or as
        // vanished; what matters is that r2 is left as it was.
        QVERIFY(out.what == save_outcome::kind::changed || out.what == save_outcome::kind::vanished);
        QCOMPARE(tag_of(which, *s.load(1)), QStringLiteral("r2"));

        // One record is left, at serial 1, so both stations are offered 2.
        const qint64 offered = s.proposed_key();
        QString failure;
        save_outcome second;
        {
            // Keeps the first save uncommitted while the second station tries the same serial.
            // Without the outer transaction the first save would be finished before the other
            // began, and no overlap would be tested.
            transaction tx(*conn_);
            QVERIFY(s.save(sample(which, offered, QStringLiteral("first")), nullptr).ok());
            // The second station runs in its own thread on its own connection. The lambda writes
            // to second and the helper to failure, both locals of this test, so neither may be
            // read before the thread has ended.
            QThread* station = test::start_second_station(conn_->params(), failure, [&](connection& conn2) {
                register_store b(*d, test::store_login(conn2));
                second = b.save(sample(which, offered, QStringLiteral("second")), nullptr);
            });
            // The commit has to come before the wait: the other station is held up by this
            // transaction and could not finish while it stays open.
            tx.commit();
            QVERIFY(station->wait(60000));
            delete station;
        }
        // Checked first, because if the station broke down, second would still hold its default
        // value and the next comparison would mislead.
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(second.message, film_register_texts::serial_taken);
        QCOMPARE(tag_of(which, *s.load(offered)), QStringLiteral("first"));
    }

    void refusals_write_nothing_data() { every_register_data(); }

    // Without the right the store refuses; a failure inside the write
    // leaves no row and no log row.
    void refusals_write_nothing()
    {
        QFETCH(film_register, which);
        const auto d = film_register_decl(which);
        store::login who = test::store_login(*conn_);
        // Every right but the film registers' is granted, so the refusal can come only from that
        // one key.
        who.may = [](const QString& key) { return key != film_register_right; };
        register_store refused(*d, who);
        QCOMPARE(refused.save(sample(which, 1, QStringLiteral("r")), nullptr).message, store::texts::no_right);
        register_store s(*d, test::store_login(*conn_));
        store::write_hooks fail;
        // The hook throws from within the save, as a database error would.
        fail.after = [](register_store&, const declared_row&, bool) {
            throw db_error(-1, QStringLiteral("test"), QStringLiteral("injected"));
        };
        // A refusal comes back as a save_outcome, but a database error passes through save to the
        // caller as an exception.
        QVERIFY_THROWS_EXCEPTION(db_error, s.save(sample(which, 1, QStringLiteral("r")), nullptr, {}, fail));
        // The register's row, the log row and the festival's line must all be undone together. The
        // last count says something only for festivals_in, whose sample has a line in that table.
        QCOMPARE(count(film_register_name(which)), 0);
        QCOMPARE(count(QStringLiteral("gharar_carbar_control")), 0);
        QCOMPARE(count(QStringLiteral("gharar_film_ayad_in_win")), 0);
    }

    // The films' text boxes find values ending with the text typed; the
    // user's % stays a wildcard.
    void films_end_with_the_text_data()
    {
        // The text typed gets a wildcard in front: "abc" finds xabc but not abcx. Typing "abc%"
        // matches abc anywhere, so both are found. Blanks alone set no condition, and both come
        // back.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("ends with") << QStringLiteral("abc") << QStringList{QStringLiteral("xabc")};
        QTest::newRow("wildcard") << QStringLiteral("abc%") << QStringList{QStringLiteral("xabc"), QStringLiteral("abcx")};
        QTest::newRow("blank") << QStringLiteral("  ") << QStringList{QStringLiteral("xabc"), QStringLiteral("abcx")};
    }

    void films_end_with_the_text()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        const auto d = film_register_decl(film_register::films);
        register_store s(*d, test::store_login(*conn_));
        for (const QString& director : {QStringLiteral("xabc"), QStringLiteral("abcx")}) {
            declared_record r = sample(film_register::films, s.proposed_key(), QStringLiteral("f"));
            r.row.set(QStringLiteral("cargardan"), director);
            QVERIFY(s.save(r, nullptr).ok());
        }
        const record::record_screen_declaration screen = film_screen_declaration(film_register::films);
        // Points into screen.search_filters, so screen must stay alive and unchanged while
        // director is used.
        const kit::filter_decl* director = nullptr;
        for (const kit::filter_decl& f : screen.search_filters)
            if (f.box == QStringLiteral("mcargardan1"))
                director = &f;
        QVERIFY(director);
        store::declared_query q = s.query();
        director->condition(q, typed);
        QStringList got;
        // Ordered by serial so the result can be compared as a list: xabc was saved first, abcx
        // second.
        const routines::record_set rows = q.select({QStringLiteral("cargardan")}).order_by(QStringLiteral("serial")).rows();
        for (const QVariantList& r : rows.rows())
            got << r.value(0).toString();
        QCOMPARE(got, found);
        // Pins the number of filters on the films' search; adding or dropping one means changing
        // this number too.
        QCOMPARE(screen.search_filters.size(), size_t(27));
    }

    // The film code of an entry at a domestic festival: the code of the same
    // festival and film, else the festival's largest plus one.
    void film_codes()
    {
        const auto d = film_register_decl(film_register::entries_in);
        register_store s(*d, test::store_login(*conn_));
        // Saves a new entry and returns the code the store gave it, or -1 if refused. It sends 77
        // as the code each time, so the results also show that a code from the caller is not kept.
        const auto entry = [&](const QString& festival, const QString& film, const QString& section) {
            declared_record r;
            r.row = {{QStringLiteral("serial"), s.proposed_key()}, {QStringLiteral("jashn"), festival},
                     {QStringLiteral("film"), film}, {QStringLiteral("bakhsh"), section},
                     {QStringLiteral("jashn_code"), 77}};
            const save_outcome out = s.save(r, nullptr);
            return out.ok() ? s.load(out.key)->row.value(QStringLiteral("jashn_code")).toLongLong() : -1;
        };
        // At A the first film gets 1 and the second 2. The first film in another section keeps 1,
        // since the section plays no part, and B starts again from 1.
        QCOMPARE(entry(QStringLiteral("A"), u("فيلم1"), u("مسابقه")), 1);
        QCOMPARE(entry(QStringLiteral("A"), u("فيلم2"), u("مسابقه")), 2);
        QCOMPARE(entry(QStringLiteral("A"), u("فيلم1"), u("جنبي")), 1);
        QCOMPARE(entry(QStringLiteral("B"), u("فيلم1"), u("مسابقه")), 1);
        // Entry 2 (code 2) renamed to a film new at A takes 3, the next new 4.
        declared_record two = *s.load(2);
        declared_record renamed = two;
        renamed.row.set(QStringLiteral("film"), u("فيلم3"));
        // At this point A holds codes 1, 2 and 1. The entry's own old code 2 still counts towards
        // the largest, so the renamed film gets 3 and not 2 again.
        QVERIFY(s.save(renamed, &two).ok());
        QCOMPARE(s.load(2)->row.value(QStringLiteral("jashn_code")).toLongLong(), qint64(3));
        QCOMPARE(entry(QStringLiteral("A"), u("فيلم4"), u("مسابقه")), 4);
        // Two stations saving new films at one festival get two codes.
        QString failure;
        qint64 second = 0;
        {
            transaction tx(*conn_);
            // First film at C, so code 1, not yet committed when the other station starts.
            QCOMPARE(entry(QStringLiteral("C"), u("الف"), QString()), 1);
            QThread* station = test::start_second_station(conn_->params(), failure, [&](connection& conn2) {
                register_store b(*d, test::store_login(conn2));
                declared_record r;
                // Serial 50 is far from the serial the first station used, so the two saves
                // compete only for the film code and not for the serial.
                r.row = {{QStringLiteral("serial"), 50}, {QStringLiteral("jashn"), QStringLiteral("C")},
                         {QStringLiteral("film"), u("ب")}};
                const save_outcome out = b.save(r, nullptr);
                second = out.ok() ? b.load(50)->row.value(QStringLiteral("jashn_code")).toLongLong() : -1;
            });
            tx.commit();
            QVERIFY(station->wait(60000));
            delete station;
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // A second station that worked out its code without waiting would find C empty and also
        // get 1. The 2 shows that it counted the first station's entry.
        QCOMPARE(second, qint64(2));
    }

    // A committee cell longer than its column is refused and nothing is
    // written; amounts are the numbers their cells begin with.
    void festival_lines()
    {
        const auto d = film_register_decl(film_register::festivals_in);
        register_store s(*d, test::store_login(*conn_));
        declared_record r = sample(film_register::festivals_in, 1, u("فجر"));
        // The address has 201 characters, and the record is otherwise valid, with the prize line
        // from sample() as well.
        r.lines.insert(QStringLiteral("SSDBGrid1"), {{{QStringLiteral("name"), u("علي")}, {QStringLiteral("address"), QString(201, u'ب')}}});
        QCOMPARE(s.save(r, nullptr).message, store::texts::invalid_value);
        // Neither the festival's row nor the committee's may remain, so one bad cell in a grid
        // refuses the whole record.
        QCOMPARE(count(QStringLiteral("gharar_film_ayad_in")), 0);
        QCOMPARE(count(QStringLiteral("gharar_film_ayad_in_sel")), 0);
        // Replaces the too long line under the same key, so the same record can now be saved.
        r.lines.insert(QStringLiteral("SSDBGrid1"), {{{QStringLiteral("name"), u("علي")}, {QStringLiteral("web"), QStringLiteral("site")},
                                                      {QStringLiteral("weblag"), QStringLiteral("blog")}},
                                                     {{QStringLiteral("name"), u("رضا")}}});
        r.lines.insert(QStringLiteral("SSDBGrid5"), {{{QStringLiteral("name"), u("سيمرغ")}, {QStringLiteral("money"), QStringLiteral("12abc")}},
                                                     {{QStringLiteral("name"), u("ديپلم")}, {QStringLiteral("money"), QStringLiteral("abc")}}});
        QVERIFY(s.save(r, nullptr).ok());
        const declared_record back = *s.load(1);
        const auto& committee = back.lines.value(QStringLiteral("SSDBGrid1"));
        QCOMPARE(committee.size(), size_t(2));
        // The store numbers the lines in radif from 0 in the order given; the test never sets that
        // column.
        QCOMPARE(committee[0].value(QStringLiteral("radif")).toInt(), 0);
        QCOMPARE(committee[1].value(QStringLiteral("radif")).toInt(), 1);
        QCOMPARE(committee[0].text(QStringLiteral("web")), QStringLiteral("site"));
        QCOMPARE(committee[0].text(QStringLiteral("weblag")), QStringLiteral("blog"));
        const auto& prizes = back.lines.value(QStringLiteral("SSDBGrid5"));
        // "12abc" gives 12. "abc" begins with no number and gives 0 instead of a refusal.
        QCOMPARE(prizes[0].value(QStringLiteral("money")).toLongLong(), qint64(12));
        QCOMPARE(prizes[1].value(QStringLiteral("money")).toLongLong(), qint64(0));
        // A festival saved without lines keeps none.
        declared_record none = back;
        // The grids stay in the map with no lines in them, which tells the store to delete the
        // lines it holds.
        for (auto it = none.lines.begin(); it != none.lines.end(); ++it)
            it->clear();
        QVERIFY(s.save(none, &back).ok());
        for (const char* table : {"gharar_film_ayad_in_sel", "gharar_film_ayad_in_win", "gharar_film_ayad_in_javayaz"})
            QCOMPARE(count(QLatin1String(table)), 0);
    }

    // A sale: the lines repeat the film and the contract, amounts are their
    // leading numbers, a record without lines keeps one empty line.
    void sales_lines()
    {
        const auto d = film_register_decl(film_register::sales_center);
        register_store s(*d, test::store_login(*conn_));
        declared_record r;
        r.row = {{QStringLiteral("serial"), 1}, {QStringLiteral("gharar"), QStringLiteral("ق-1")}, {QStringLiteral("film"), u("فيلم")}};
        // Two lines with different columns filled: "12abc" is to become 12, and " 7.5" is to
        // become 7, with the leading blank skipped and the fraction dropped.
        r.lines.insert(QStringLiteral("SSDBGrid1"), {{{QStringLiteral("sale_money"), QStringLiteral("12abc")}, {QStringLiteral("attach"), QStringLiteral("a")}},
                                                     {{QStringLiteral("money_col"), QStringLiteral(" 7.5")}}});
        QVERIFY(s.save(r, nullptr).ok());
        // A sale has its lines in the register's own table, one row per line, so one record with
        // two lines counts as two rows.
        QCOMPARE(count(QStringLiteral("gharar_film_tolid_center")), 2);
        // Film and contract were set once on the record, yet both rows must carry them.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM gharar_film_tolid_center WHERE gharar = ? AND film = ?"),
                               {QStringLiteral("ق-1"), u("فيلم")}).toInt(), 2);
        declared_record back = *s.load(1);
        QCOMPARE(back.lines.value(QStringLiteral("SSDBGrid1"))[0].value(QStringLiteral("sale_money")).toLongLong(), qint64(12));
        QCOMPARE(back.lines.value(QStringLiteral("SSDBGrid1"))[1].value(QStringLiteral("money_col")).toLongLong(), qint64(7));
        declared_record empty = back;
        empty.lines[QStringLiteral("SSDBGrid1")].clear();
        QVERIFY(s.save(empty, &back).ok());
        // As the rows of this table are the record itself, writing none would lose the sale. One
        // empty row keeps it, and load(1) still finds it.
        QCOMPARE(count(QStringLiteral("gharar_film_tolid_center")), 1);
        QVERIFY(s.load(1));
    }

    // The archive's slots past the twelve items are written empty and 0.
    void archive_slots()
    {
        const auto d = film_register_decl(film_register::archive);
        register_store s(*d, test::store_login(*conn_));
        declared_record r = sample(film_register::archive, 1, QStringLiteral("ق-1"));
        // tahvil1 and attach12 lie within the twelve items and must be kept; tahvil13 and attach14
        // lie beyond them and must be dropped, though the caller filled them.
        r.row.set(QStringLiteral("tahvil1"), 1);
        r.row.set(QStringLiteral("attach12"), u("دو نسخه"));
        r.row.set(QStringLiteral("tahvil13"), 1);
        r.row.set(QStringLiteral("attach14"), QStringLiteral("x"));
        QVERIFY(s.save(r, nullptr).ok());
        // Read straight from the table, to check what was written and not what load makes of it.
        // The table has a single row, so no condition is needed.
        const QVariantList row = conn_->rows(QStringLiteral("SELECT tahvil1, attach12, tahvil13, attach14, tahvil15 FROM gharar_film_arshive")).front();
        QCOMPARE(row.value(0).toInt(), 1);
        QCOMPARE(row.value(1).toString(), u("دو نسخه"));
        QCOMPARE(row.value(2).toInt(), 0);
        // A null QString equals an empty one in Qt, so this passes for NULL as well as for an
        // empty text.
        QCOMPARE(row.value(3).toString(), QString());
        QCOMPARE(row.value(4).toInt(), 0);
    }

    // Foreign festivals write the nine columns no screen shows with their
    // fixed values; a remark over 100 characters is refused.
    void foreign_festival_fixed_values()
    {
        const auto d = film_register_decl(film_register::festivals_out);
        register_store s(*d, test::store_login(*conn_));
        declared_record r = sample(film_register::festivals_out, 1, QStringLiteral("Cannes"));
        // Tests both sides of the limit: 101 characters are refused, exactly 100 are saved.
        r.row.set(QStringLiteral("attach"), QString(101, u'ب'));
        QCOMPARE(s.save(r, nullptr).message, store::texts::invalid_value);
        r.row.set(QStringLiteral("attach"), QString(100, u'ب'));
        QVERIFY(s.save(r, nullptr).ok());
        // The test sets none of these columns, so the values found are the store's own. The date
        // is the empty mask, blanks around two slashes, and not an empty text.
        const QVariantList row = conn_->rows(QStringLiteral("SELECT year, hamayat_money, arsal_date, film, radif FROM gharar_film_ayad_out")).front();
        QCOMPARE(row.value(0).toString(), QStringLiteral("0"));
        QCOMPARE(row.value(1).toLongLong(), qint64(0));
        QCOMPARE(row.value(2).toString(), QStringLiteral("    /  /  "));
        QCOMPARE(row.value(3).toString(), QString());
        QCOMPARE(row.value(4).toLongLong(), qint64(0));
    }

    // Deliveries: both dates empty keep the mask; a return before the
    // delivery passes.
    void deliveries_dates()
    {
        const auto d = film_register_decl(film_register::deliveries);
        register_store s(*d, test::store_login(*conn_));
        declared_record r = sample(film_register::deliveries, 1, u("فيلم"));
        r.row.set(QStringLiteral("date"), QStringLiteral("    /  /  "));
        r.row.set(QStringLiteral("date_out"), QStringLiteral("    /  /  "));
        QVERIFY(s.save(r, nullptr).ok());
        // The same record is reused under a new serial; with nullptr as the loaded record it is
        // saved as another new one.
        r.row.set(QStringLiteral("serial"), 2);
        // The return on the 1st comes before the delivery on the 10th; each date is valid by
        // itself, and their order is not checked.
        r.row.set(QStringLiteral("date"), QStringLiteral("1403/05/10"));
        r.row.set(QStringLiteral("date_out"), QStringLiteral("1403/05/01"));
        QVERIFY(s.save(r, nullptr).ok());
        QCOMPARE(s.load(1)->row.text(QStringLiteral("date")), QStringLiteral("    /  /  "));
        r.row.set(QStringLiteral("serial"), 3);
        // Month 13 does not exist, so a filled date is still checked even though the empty mask is
        // let through.
        r.row.set(QStringLiteral("date"), QStringLiteral("1403/13/01"));
        QVERIFY(!s.save(r, nullptr).ok());
    }

private:
    // A table name cannot be bound as a parameter, so it goes into the SQL text; pass only names
    // fixed in the code. Rows of all companies are counted.
    int count(const QString& table)
    {
        return conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    }
    // Both texts must match in full, so the phrase with serial 3 does not also count a row for
    // serial 30.
    int log_rows(const QString& amal, const QString& attach)
    {
        return conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM gharar_carbar_control WHERE amal = ? AND attach = ?"),
                             {amal, attach})
            .toInt();
    }

    // Declared before fixture_ so that it is destroyed after it: the fixture works on this
    // connection, and wipe() uses it without being handed it again.
    std::unique_ptr<connection> conn_;
    test::tables_fixture fixture_;
};

// The class has Q_OBJECT inside a .cpp file, so its moc output must be included here, after the
// class is complete.
KAVON_DB_TEST_MAIN(tst_film_registers)
#include "tst_film_registers.moc"
