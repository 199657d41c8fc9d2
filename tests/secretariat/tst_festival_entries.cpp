// The festival entry register through its store: numbering at save, the
// values it stores, deletes moving the later entries and their pages down,
// other stations, rights; and its search over the screen's filters.
#include <QCheckBox>
#include <QLineEdit>
#include <QThread>
#include <QtTest>

#include "secretariat/festival_entries/festival_entries.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "database/store/attachment_store.h"
#include "database/store/declared_query.h"
#include "database/store/register_store.h"
#include "database/store/store_texts.h"
#include "database/system_log.h"
#include "kit/search/search_panel.h"
#include "services/data/persian_date_edit.h"
#include "tests/support/second_station.h"
#include "tests/support/store_login.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using store::declared_record;
using store::declared_row;
using store::register_store;
using store::save_outcome;

namespace {

// Turns UTF-8 bytes into a QString at run time, so it also serves the char pointers in the arrays
// of fill_five(), where QStringLiteral cannot be used.
QString fu(const char* s) { return QString::fromUtf8(s); }

// The login's day is fixed to this value in who(), so the dates stored can be compared without
// regard to the clock. The "date range" search row relies on the same day.
const QString today = QStringLiteral("1405/02/03");

// Builds a new entry as the screen would hand it over, with the date box showing its empty mask.
// The extra values are set last, so they replace the title or the date where they name the same
// column.
declared_record entry(const QString& title, const QVariantMap& more = {})
{
    declared_record r;
    r.row.set(QStringLiteral("text1"), title);
    r.row.set(QStringLiteral("date"), QStringLiteral("    /  /  "));
    for (auto it = more.begin(); it != more.end(); ++it)
        r.row.set(it.key(), it.value());
    return r;
}

} // namespace

// Most tests write through register_store and then read the tables back with plain SQL, so the
// store's own reading does not vouch for its writing. who() gives the login and fill_five() the
// common stock of entries.
class tst_festival_entries : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {festival::table, QStringLiteral("pictures"), QStringLiteral("kavon_carbar_control")});
    }

    // Runs before each data row. The tests count on it, since the first entry saved must get
    // serial 1.
    void init() { fixture_.wipe(); }

    void id_number_data()
    {
        // The typed text is cut to its leading digits and read as a number: "007" gives 7 and
        // "12a" gives 12, while an empty text or one that starts with a letter gives 0.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("leading zeros") << QStringLiteral("007") << QStringLiteral("7");
        QTest::newRow("empty") << QString() << QStringLiteral("0");
        QTest::newRow("digits then letters") << QStringLiteral("12a") << QStringLiteral("12");
        QTest::newRow("letters") << QStringLiteral("a1") << QStringLiteral("0");
    }

    // The first entry gets 1 and today's date whatever the box showed; the
    // identification text is stored as its leading number; the log row.
    void id_number()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        register_store s(*festival::entry_register(), who());
        // Each of these values must come back changed: the typed date gives way to today, the code
        // loses its blanks and text37 is stored as 0 although 5 was given.
        declared_record r = entry(fu("فيلم"), {{QStringLiteral("ID_number"), typed},
                                                {QStringLiteral("date"), QStringLiteral("1399/01/01")},
                                                {QStringLiteral("number"), QStringLiteral("  A7  ")},
                                                {QStringLiteral("text37"), 5}});
        // A null second argument marks a new entry. An edit passes the record as it was loaded,
        // which lets the store compare it with what is stored now.
        const save_outcome out = s.save(r, nullptr);
        QVERIFY2(out.ok(), qPrintable(out.message));
        const declared_record back = *s.load(1);
        QCOMPARE(back.row.text(QStringLiteral("ID_number")), stored);
        QCOMPARE(back.row.text(QStringLiteral("date")), today);
        QCOMPARE(back.row.text(QStringLiteral("number")), QStringLiteral("A7"));
        QCOMPARE(back.row.value(QStringLiteral("text37")).toInt(), 0);
        QCOMPARE(log_rows(companies::log_words::insert, festival::texts::log_text + QStringLiteral("1")), 1);

        // An edit keeps the date shown and logs its update.
        declared_record edited = back;
        // The edit starts from a copy of the loaded record, so the serial and the date go along
        // and only text2 differs.
        edited.row.set(QStringLiteral("text2"), QStringLiteral("90"));
        QVERIFY(s.save(edited, &back).ok());
        QCOMPARE(s.load(1)->row.text(QStringLiteral("date")), today);
        QCOMPARE(log_rows(companies::log_words::update, festival::texts::log_text + QStringLiteral("1")), 1);
    }

    // A title stored already is found for the warning, and the entry is
    // stored all the same; an over-long synopsis is refused with nothing
    // written; an edited entry keeps its pages.
    void titles_widths_and_pages()
    {
        register_store s(*festival::entry_register(), who());
        QVERIFY(s.save(entry(fu("مستند")), nullptr).ok());
        // The title is looked up without its outer blanks and the entry's serial comes back; 0
        // means that no entry has it. The lookup only informs, so the save after it still goes
        // through.
        QCOMPARE(festival::entry_with_title(who(), fu("  مستند ")), qint64(1));
        QVERIFY(s.save(entry(fu("مستند")), nullptr).ok());
        QCOMPARE(count(festival::table), 2);
        QCOMPARE(festival::entry_with_title(who(), fu("ديگر")), qint64(0));

        // The synopsis may hold 5000 characters: 5001 is refused and the count stays at 2, and
        // exactly 5000 is stored as the third entry.
        const save_outcome too_long =
            s.save(entry(fu("بلند"), {{QStringLiteral("text20"), QString(5001, QLatin1Char('x'))}}), nullptr);
        QVERIFY(!too_long.ok());
        QCOMPARE(count(festival::table), 2);
        QVERIFY(s.save(entry(fu("بلند"), {{QStringLiteral("text20"), QString(5000, QLatin1Char('x'))}}), nullptr).ok());

        // The pages hang on the entry by its serial alone, in a table of their own. An edit that
        // deleted and inserted the entry through the moving delete would lose or shift them.
        put_page(1, 2, 1, "p1");
        put_page(1, 2, 2, "p2");
        const declared_record two = *s.load(2);
        declared_record edited = two;
        edited.row.set(QStringLiteral("text3"), fu("کارگردان"));
        QVERIFY(s.save(edited, &two).ok());
        QCOMPARE(pages(1), QStringList({QStringLiteral("2|1|p1"), QStringLiteral("2|2|p2")}));
    }

    // Two stations saving new entries at once get n and n+1.
    void two_stations_number_apart()
    {
        register_store s(*festival::entry_register(), who());
        QVERIFY(s.save(entry(QStringLiteral("a")), nullptr).ok());
        QString failure;
        save_outcome second;
        {
            // The transaction stays open while the second station is started, so "first" holds
            // serial 2 without being committed. A numbering that did not wait for it could hand
            // out 2 again.
            transaction tx(*conn_);
            QVERIFY(s.save(entry(QStringLiteral("first")), nullptr).ok());
            QThread* station = test::start_second_station(conn_->params(), failure, [&](connection& conn2) {
                // The second store works on the station's own connection; on conn_ it would share
                // the open transaction and the two saves would not compete.
                register_store b(*festival::entry_register(), who(conn2));
                second = b.save(entry(QStringLiteral("second")), nullptr);
            });
            // The commit has to come before the wait: a station held up by this transaction could
            // not finish otherwise. The time limit turns a lasting block into a failed test
            // instead of a hanging one.
            tx.commit();
            QVERIFY(station->wait(60000));
            delete station;
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(second.ok(), qPrintable(second.message));
        // "a" took serial 1, so the two competing entries must be 2 and 3, in the order in which
        // they got the number.
        QCOMPARE(s.load(2)->row.text(QStringLiteral("text1")), QStringLiteral("first"));
        QCOMPARE(s.load(3)->row.text(QStringLiteral("text1")), QStringLiteral("second"));
    }

    // Deleting 3 of 5: 4 and 5 and their pages become 3 and 4, the
    // deleted entry's pages go, another company and another kind's pages
    // stay; the log names 3. A failure inside the delete changes nothing.
    void delete_moves_later_entries_down()
    {
        fill_five();
        register_store s(*festival::entry_register(), who());
        store::write_hooks fail;
        // The hook throws from inside the delete. The error must reach the caller and the whole
        // work be undone, the moving of the later entries and pages included.
        fail.after = [](register_store&, const declared_row&, bool) {
            throw db_error(-1, QStringLiteral("test"), QStringLiteral("injected"));
        };
        const QStringList before = pages(1);
        QVERIFY_THROWS_EXCEPTION(db_error, s.remove(*s.load(3), {}, fail));
        QCOMPARE(titles(1), QStringList({"e1", "e2", "e3", "e4", "e5"}));
        QCOMPARE(pages(1), before);

        const save_outcome out = s.remove(*s.load(3));
        QVERIFY2(out.ok(), qPrintable(out.message));
        // titles() shows the order but not the serials, and a gap left at 3 would look the same.
        // Loading entry 3 next proves that e4 has moved into it.
        QCOMPARE(titles(1), QStringList({"e1", "e2", "e4", "e5"}));
        QCOMPARE(s.load(3)->row.text(QStringLiteral("text1")), QStringLiteral("e4"));
        // Entry 3 had the pages e3 and e3b, which are gone. Both pages of entry 4 now stand under
        // 3 with their page numbers 1 and 2 kept, and e5 went from 4|1's old place at 5 to 4.
        QCOMPARE(pages(1), QStringList({"1|1|e1", "2|1|e2", "3|1|e4", "3|2|e4b", "4|1|e5"}));
        QCOMPARE(titles(2), QStringList({"o1", "o2", "o3", "o4", "o5"}));
        QCOMPARE(pages(2), QStringList({"4|1|o4"}));
        QCOMPARE(other_kind_pages(), QStringList({"4|x"}));
        QCOMPARE(log_rows(companies::log_words::remove, festival::texts::log_text + QStringLiteral("3")), 1);
    }

    // B deletes the entry A shows: A's save is refused and writes nothing.
    void save_after_another_delete_refused()
    {
        fill_five();
        register_store a(*festival::entry_register(), who());
        // After B's delete serial 3 belongs to e4. A save that went by the serial alone would
        // write the old e3 over it, so the store must compare with the record A was shown.
        const declared_record shown = *a.load(3);
        register_store b(*festival::entry_register(), who());
        QVERIFY(b.remove(*b.load(3)).ok());
        declared_record mine = shown;
        mine.row.set(QStringLiteral("text2"), QStringLiteral("mine"));
        const save_outcome out = a.save(mine, &shown);
        // Both outcomes are accepted, as the serial still exists but holds another entry; what
        // matters is that nothing is written.
        QVERIFY(out.what == save_outcome::kind::changed || out.what == save_outcome::kind::vanished);
        QCOMPARE(titles(1), QStringList({"e1", "e2", "e4", "e5"}));
        QCOMPARE(count_where(QStringLiteral("text2 = 'mine'")), 0);
    }

    void rights_data()
    {
        QTest::addColumn<bool>("update");
        QTest::addColumn<bool>("remove");
        QTest::newRow("update only") << true << false;
        QTest::newRow("delete only") << false << true;
        QTest::newRow("neither") << false << false;
    }

    // Each right alone: the update right saves, the delete right deletes.
    void rights()
    {
        QFETCH(bool, update);
        QFETCH(bool, remove);
        fill_five();
        store::login l = who();
        // Only the two register rights are governed by the data row and every other key is
        // granted. The entries are stored beforehand under the full login, so the limits apply to
        // the two calls tested.
        l.may = [update, remove](const QString& key) {
            return key == festival::update_right ? update : key == festival::delete_right ? remove : true;
        };
        register_store s(*festival::entry_register(), l);
        const save_outcome saved = s.save(entry(QStringLiteral("new")), nullptr);
        QCOMPARE(saved.ok(), update);
        if (!update)
            QCOMPARE(saved.message, store::texts::no_right);
        const save_outcome removed = s.remove(*s.load(1));
        QCOMPARE(removed.ok(), remove);
        if (!remove)
            QCOMPARE(removed.message, store::texts::no_right);
        // Starting from five entries, the update right alone leaves 6, the delete right alone 4
        // and neither 5.
        QCOMPARE(count_where(QStringLiteral("company = 1")), 5 + (update ? 1 : 0) - (remove ? 1 : 0));
    }

    // Pages of the entry shown: a third page is page 3, deleting page 2 of
    // 3 leaves 1 and 2, each write carrying the entry as it was loaded.
    void pages_of_the_shown_entry()
    {
        fill_five();
        register_store s(*festival::entry_register(), who());
        store::attachment_owner owner = festival::entry_pages(1, 3);
        // The owner carries entry 3 as it was loaded, besides its company and serial. This lets
        // the page store notice when the serial has passed to another entry.
        owner.document = {festival::entry_register(), std::make_shared<const declared_record>(*s.load(3))};
        store::page_store pages_of_3(*conn_, owner);
        int page = 0;
        // An empty text means success, and anything else is the reason for a refusal. Entry 3 has
        // two pages from fill_five(), so the new one must be number 3.
        QCOMPARE(pages_of_3.add(QByteArray("third"), {}, &page), QString());
        QCOMPARE(page, 3);
        QCOMPARE(pages_of_3.count(), 3);
        QCOMPARE(pages_of_3.remove(2, {}), QString());
        QCOMPARE(pages_of_3.pages(), QVector<int>({1, 2}));
        // Page 3 has moved to 2; its bytes tell it from the page deleted, which the page numbers
        // alone would not.
        QCOMPARE(*pages_of_3.page(2), QByteArray("third"));
        // Nobody else's pages moved.
        QCOMPARE(pages(2), QStringList({"4|1|o4"}));
        QCOMPARE(other_kind_pages(), QStringList({"4|x"}));
    }

    // A deletes entry 3 while B stores a page on entry 3 as B loaded it:
    // B waits for A, then is refused; nothing lands on the entry that took
    // the serial.
    void page_on_an_entry_deleted_meanwhile()
    {
        fill_five();
        register_store s(*festival::entry_register(), who());
        // The owner is made before the delete and so still describes e3. Loading it later would
        // give e4 and the page would rightly be accepted.
        store::attachment_owner owner = festival::entry_pages(1, 3);
        owner.document = {festival::entry_register(), std::make_shared<const declared_record>(*s.load(3))};
        QString failure;
        QString refusal;
        {
            transaction tx(*conn_);
            QVERIFY(s.remove(*s.load(3)).ok());
            QThread* station = test::start_second_station(conn_->params(), failure, [&](connection& conn2) {
                store::page_store b(conn2, owner);
                refusal = b.add(QByteArray("late"), {});
            });
            // The station can go on only once the delete is committed, so the commit comes before
            // the wait. The refusal is read after the thread has ended, when nobody writes to it
            // any more.
            tx.commit();
            QVERIFY(station->wait(60000));
            delete station;
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(!refusal.isEmpty());
        // The same pages as after a delete without a second station: "late" must not appear as a
        // third page of e4, which now holds serial 3.
        QCOMPARE(pages(1), QStringList({"1|1|e1", "2|1|e2", "3|1|e4", "3|2|e4b", "4|1|e5"}));
    }

    void declaration_line_data()
    {
        // Every section brings a blank on both sides, so two neighbouring sections stand two
        // blanks apart. The expected texts keep these blanks, and tidying them would break the
        // comparison.
        QTest::addColumn<QList<bool>>("marks");
        QTest::addColumn<QString>("sections");
        QTest::newRow("no mark") << QList<bool>{false, false, false, false, false} << QString();
        QTest::newRow("marks 1 and 3") << QList<bool>{true, false, true, false, false}
                                       << fu(" بلند  کوتاه ");
        QTest::newRow("all five") << QList<bool>{true, true, true, true, true}
                                  << fu(" بلند  نيمه بلند  کوتاه  بخش کارآفريني ") + u' ' +
                                         festival::texts::named_award + u' ';
    }

    // The application form's line: the sections ticked, in their order,
    // between the applicant's words and " هستم ".
    void declaration_line()
    {
        QFETCH(QList<bool>, marks);
        QFETCH(QString, sections);
        const std::array<bool, 5> ticked{marks[0], marks[1], marks[2], marks[3], marks[4]};
        QCOMPARE(festival::declaration_line(fu("مريم"), fu("کارگردان"), fu("دريا"), ticked),
                 fu(" اينجانب مريم به عنوان کارگردان فيلم مستند دريا متقاضي شرکت در بخش مسابقه ملي مستندهاي ") +
                     sections + fu(" هستم "));
    }

    void search_data()
    {
        QTest::addColumn<QVariantMap>("typed");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("all empty") << QVariantMap{} << QStringList{"e1", "e2", "e3", "e4", "e5"};
        QTest::newRow("mark 1") << QVariantMap{{"Check1a", true}} << QStringList{"e1"};
        // fill_five() sets mark i on entry i alone, so each of the five boxes must find exactly
        // one entry, and a box tied to the wrong column shows at once.
        QTest::newRow("mark 2") << QVariantMap{{"Check2a", true}} << QStringList{"e2"};
        QTest::newRow("mark 3") << QVariantMap{{"Check3a", true}} << QStringList{"e3"};
        QTest::newRow("mark 4") << QVariantMap{{"Check4a", true}} << QStringList{"e4"};
        QTest::newRow("mark 5") << QVariantMap{{"Check5a", true}} << QStringList{"e5"};
        QTest::newRow("photo") << QVariantMap{{"maksa", true}} << QStringList{"e1", "e3", "e5"};
        QTest::newRow("subtitles") << QVariantMap{{"mzira", true}} << QStringList{"e2"};
        QTest::newRow("void") << QVariantMap{{"mbatela", true}} << QStringList{"e4"};
        // Filters are joined by AND: the photo finds e1, e3 and e5, mark 3 finds e3, and e3 is
        // what remains.
        QTest::newRow("marks together") << QVariantMap{{"maksa", true}, {"Check3a", true}} << QStringList{"e3"};
        // Codes compare as text: "9" sorts above "10".
        QTest::newRow("code from 9") << QVariantMap{{"mnumbera1", "9"}} << QStringList{"e2"};
        // An empty code sorts before every code.
        QTest::newRow("code up to 10") << QVariantMap{{"mnumbera2", "10"}} << QStringList{"e1", "e3", "e4", "e5"};
        QTest::newRow("without code") << QVariantMap{{"without_number", true}} << QStringList{"e3", "e4", "e5"};
        // An empty code sorts below "1", so no entry can meet both conditions and the result is
        // empty.
        QTest::newRow("without code, a lower code")
            << QVariantMap{{"without_number", true}, {"mnumbera1", "1"}} << QStringList{};
        QTest::newRow("serial range") << QVariantMap{{"mserial1", "2"}, {"mserial2", "3"}} << QStringList{"e2", "e3"};
        QTest::newRow("serials 0 open") << QVariantMap{{"mserial1", "0"}, {"mserial2", "0"}}
                                        << QStringList{"e1", "e2", "e3", "e4", "e5"};
        QTest::newRow("director contains") << QVariantMap{{"mtext3a", fu("رضا")}} << QStringList{"e1", "e3"};
        // The percent sign works as a wildcard in this box: the two letters with anything between
        // them occur in the directors of e1 and e3. Taken literally it would find nothing.
        QTest::newRow("wildcard %") << QVariantMap{{"mtext3a", fu("ر%ا")}} << QStringList{"e1", "e3"};
        QTest::newRow("apostrophe") << QVariantMap{{"mtext21a", "O'Neil"}} << QStringList{"e5"};
        // The entries were stored through the register, which gave them all today's date, so a
        // range of that single day finds all five.
        QTest::newRow("date range") << QVariantMap{{"mdate1", "1405/02/03"}, {"mdate2", "1405/02/03"}}
                                    << QStringList{"e1", "e2", "e3", "e4", "e5"};
    }

    // The search tab's filters over the register, ordered by serial.
    void search()
    {
        QFETCH(QVariantMap, typed);
        QFETCH(QStringList, found);
        fill_five();
        kit::search_panel panel(festival::entry_screen_declaration().search_filters);
        for (auto it = typed.begin(); it != typed.end(); ++it) {
            QWidget* box = panel.box(it.key());
            QVERIFY2(box, qPrintable(it.key()));
            // The kind of widget decides how the value is entered. A box of some other kind fails
            // the test, so a filter cannot go unfilled and still seem to work.
            if (auto* check = qobject_cast<QCheckBox*>(box))
                check->setChecked(it.value().toBool());
            else if (auto* date = qobject_cast<persian_date_edit*>(box))
                date->set_date_text(it.value().toString());
            else if (auto* line = qobject_cast<QLineEdit*>(box))
                line->setText(it.value().toString());
            else
                QFAIL(qPrintable(it.key()));
        }
        register_store s(*festival::entry_register(), who());
        // The conditions are added to the store's own query, which must already be limited to the
        // login's company: an entry of company 2 would show as a title beginning with "o".
        store::declared_query q = s.query();
        kit::apply_conditions(q, panel.conditions());
        QStringList got;
        const routines::record_set read = q.select({QStringLiteral("text1")}).order_by(QStringLiteral("serial")).rows();
        for (const QVariantList& r : read.rows())
            got << r.value(0).toString();
        QCOMPARE(got, found);
    }

private:
    store::login who() { return who(*conn_); }
    // The connection and company can be chosen, for a second station or for the entries of company
    // 2. The fixed day is set here, so every login made by who() stores the same date.
    store::login who(connection& conn, short company = 1)
    {
        store::login l = test::store_login(conn, company);
        l.today = today;
        return l;
    }

    // Five entries in company 1 (marks, codes, directors and pages set
    // apart) and five in company 2; a page of another kind at 4.
    void fill_five()
    {
        const char* codes[] = {"10", "9", "", "", ""};
        const char* directors[] = {"رضا", "علي", "غلامرضا", "حسن", "مريم"};
        // Both companies get serials 1 to 5, so an action that overlooks the company meets an
        // entry under the same number. The entries go through the store, which numbers and dates
        // them.
        for (short company : {short(1), short(2)}) {
            register_store s(*festival::entry_register(), who(*conn_, company));
            for (int i = 1; i <= 5; ++i) {
                const QString tag = QStringLiteral("%1%2").arg(company == 1 ? "e" : "o").arg(i);
                QVariantMap more{{QStringLiteral("number"), QLatin1String(codes[i - 1])},
                                 {QStringLiteral("text3"), fu(directors[i - 1])},
                                 {QStringLiteral("check%1").arg(i), 1},
                                 {QStringLiteral("aks"), i % 2},
                                 {QStringLiteral("zir"), i == 2 ? 1 : 0},
                                 {QStringLiteral("batel"), i == 4 ? 1 : 0},
                                 {QStringLiteral("text21"), i == 5 ? QStringLiteral("O'Neil") : QString()}};
                const save_outcome out = s.save(entry(tag, more), nullptr);
                // A failed check here leaves only fill_five(), not the test that called it; the
                // failure is recorded but the test runs on with fewer entries.
                QVERIFY2(out.ok(), qPrintable(out.message));
            }
        }
        for (int i = 1; i <= 5; ++i)
            put_page(1, i, 1, QStringLiteral("e%1").arg(i).toLatin1());
        // Entries 3 and 4 get a second page, so a delete of 3 has to remove more than one page and
        // move more than one.
        put_page(1, 3, 2, "e3b");
        put_page(1, 4, 2, "e4b");
        put_page(2, 4, 1, "o4");
        // A page of another kind under the same company and serial 4. A delete of entry 3 that
        // moved pages by serial alone would carry it to 3.
        conn_->exec(QStringLiteral("INSERT INTO pictures (company, no_sanad, sanad, radif, person) VALUES (1, 23, 4, 1, 'x')"));
    }

    // Writes the row directly, without the page store and without picture bytes. The mark goes
    // into the person column, where pages() reads it to tell which page ended up where.
    void put_page(short company, qint64 serial, int page, const QByteArray& mark)
    {
        conn_->exec(QStringLiteral("INSERT INTO pictures (company, no_sanad, sanad, radif, person) VALUES (?, 57, ?, ?, ?)"),
                    {company, serial, page, QString::fromLatin1(mark)});
    }

    // Gives each page as serial|page|mark in a fixed order, so "3|2|e4b" is the second page of the
    // entry that now has serial 3. The kind 57 must agree with put_page().
    QStringList pages(short company)
    {
        QStringList out;
        for (const QVariantList& r :
             conn_->rows(QStringLiteral("SELECT sanad, radif, person FROM pictures WHERE company = ? AND no_sanad = 57 "
                                        "ORDER BY sanad, radif"),
                         {company}))
            out << QStringLiteral("%1|%2|%3").arg(r[0].toString(), r[1].toString(), r[2].toString());
        return out;
    }

    QStringList other_kind_pages()
    {
        QStringList out;
        for (const QVariantList& r :
             conn_->rows(QStringLiteral("SELECT sanad, person FROM pictures WHERE no_sanad <> 57 ORDER BY sanad")))
            out << QStringLiteral("%1|%2").arg(r[0].toString(), r[1].toString());
        return out;
    }

    QStringList titles(short company)
    {
        QStringList out;
        for (const QVariantList& r :
             conn_->rows(QStringLiteral("SELECT text1 FROM kavon_velmora WHERE company = ? ORDER BY serial"), {company}))
            out << r[0].toString();
        return out;
    }

    // Counts the rows of all companies, as count_where() does unless its condition names one.
    int count(const QString& table)
    {
        return conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }

    int count_where(const QString& condition)
    {
        return conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_velmora WHERE ") + condition).toInt();
    }

    int log_rows(const QString& amal, const QString& attach)
    {
        return conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal = ? AND attach = ?"),
                             {amal, attach})
            .toInt();
    }

    std::unique_ptr<connection> conn_;
    // Declared after conn_ and therefore destroyed before it. wipe() is given no connection, so
    // create() in initTestCase() must have run first.
    test::tables_fixture fixture_;
};

KAVON_DB_TEST_MAIN(tst_festival_entries)
#include "tst_festival_entries.moc"
