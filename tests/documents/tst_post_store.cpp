// Posts on the engine under test: save in place keeping what other screens
// own, the name checks, the list rows, delete with the four tables shifted,
// and what the recipient picker reads of them.
#include <QApplication>
#include <QtTest>

#include "database/connection.h"
#include "documents/posts/post_store.h"
#include "documents/posts/recipient_picker_rules.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::documents;
using store::declared_row;
using store::save_outcome;

namespace {

// The fixture creates these once per run and wipes them before each test. The four Kavon_adari
// tables hold the posts; list_group feeds the picker and Kavon_inbox the cartable checks.
const QStringList tables = {QStringLiteral("Kavon_adari"),      QStringLiteral("Kavon_adari_vahead"),
                            QStringLiteral("Kavon_adari_sanad"), QStringLiteral("Kavon_adari_radif"),
                            QStringLiteral("Kavon_inbox"),       QStringLiteral("Kavon_auto_chart"),
                            QStringLiteral("list_group"),        QStringLiteral("carbar"),
    QStringLiteral("Kavon_auto_tel"), QStringLiteral("Kavon_auto_daily"), QStringLiteral("data_public")};

// A complete row for save(), as a filled-in screen would give it. An active of 0 is a post in use;
// the picker tests pass 1 for a post that must not be offered.
declared_row post(const QString& name, const QString& unit = {}, int active = 0)
{
    declared_row r;
    for (const QString& c : post_owned_columns())
        r.set(c, 0);
    // The loop above gave each owned column a 0, so the text columns are set again here. The order
    // matters: run the other way round, the zeros would overwrite the texts.
    for (const char* c : {"name", "vahead", "attach", "login_name", "person", "email", "mobile", "person_add"})
        r.set(QLatin1String(c), QString());
    r.set(QStringLiteral("name"), name);
    r.set(QStringLiteral("vahead"), unit);
    r.set(QStringLiteral("active"), active);
    return r;
}

} // namespace

// One connection serves all the tests, while the tables are emptied before each. That is why the
// tests may name serials outright: the first post saved in a company is 1, the next 2.
class tst_post_store : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    test::tables_fixture fixture_;

    // The single value of a query as a number. QVariant turns a null, or a text that is no number,
    // into 0.
    int count(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params).toInt(); }

    // Saves a new post of company 1; its serial.
    int add(const QString& name, const QString& unit = {}, int active = 0, const post_lists& lists = {}, short company = 1)
    {
        // The std::nullopt in place of a loaded row makes this a new post; a change passes the row
        // as it was loaded.
        const save_outcome out = post_store(*conn_, company).save(post(name, unit, active), lists, std::nullopt);
        // QVERIFY and QCOMPARE leave by a plain return, which a function giving an int cannot use.
        // qFatal ends the whole run instead, so no test goes on with a post it lacks.
        if (!out.ok())
            qFatal("post not saved: %s", qPrintable(out.message));
        return out.key.toInt();
    }

    // "<table> <serial>/<name>" of company `company`, sorted.
    QStringList rows_of(short company)
    {
        QStringList out;
        for (const QString& t : {QStringLiteral("Kavon_adari"), QStringLiteral("Kavon_adari_vahead"),
                                 QStringLiteral("Kavon_adari_sanad"), QStringLiteral("Kavon_adari_radif")}) {
            // The places table has no name column of its own; its name_arja stands in, so the
            // tests store the post's name there to follow a row through a shift.
            const QString name = t == QLatin1String("Kavon_adari_radif") ? QStringLiteral("name_arja") : QStringLiteral("name");
            for (const auto& r : conn_->rows(QStringLiteral("SELECT serial, %1 FROM %2 WHERE company = ?").arg(name, t), {company}))
                out << QStringLiteral("%1 %2/%3").arg(t, r.at(0).toString(), r.at(1).toString());
        }
        // Sorted as text, so the order the engine returns rows in does not count. A list compared
        // with this one must be sorted too, or hold a single row.
        out.sort();
        return out;
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, tables);
    }
    void init()
    {
        // Runs before each test and its data row, so posts left by one row of refusals() never
        // take a name or a serial from the next.
        fixture_.wipe();
    }

    void new_posts_are_numbered_from_1_with_their_lists()
    {
        // Three unit rows go in: a plain one, a blank one and one with spaces around it. They
        // should come out as radif 1 and 3, with row 2 left as a gap.
        const int first = add(QStringLiteral("علي"), QStringLiteral("مالي"), 0,
                              {{QStringLiteral("مالي"), QString(), QStringLiteral(" اداري ")}, {QStringLiteral("نامه وارده")}});
        QCOMPARE(first, 1);
        QCOMPARE(add(QStringLiteral("سارا")), 2);
        // A blank row is skipped but keeps its place; texts are stored trimmed.
        const auto units = conn_->rows(QStringLiteral("SELECT radif, vahead, name FROM Kavon_adari_vahead WHERE serial = 1 ORDER BY radif"));
        QCOMPARE(int(units.size()), 2);
        QCOMPARE(units[0].at(0).toInt(), 1);
        QCOMPARE(units[1].at(0).toInt(), 3);
        QCOMPARE(units[1].at(1).toString(), QStringLiteral("اداري"));
        // Each unit row repeats the post's name beside the serial, so the name lives in more than
        // one table.
        QCOMPARE(units[1].at(2).toString(), QStringLiteral("علي"));
        // Reading back gives the texts in row order without the gap: two units, though their radif
        // are 1 and 3.
        QCOMPARE(post_store(*conn_, 1).lists(1).units, (QStringList{QStringLiteral("مالي"), QStringLiteral("اداري")}));
        // A new post starts with 0 in the request columns, whose default is 1.
        QCOMPARE(count(QStringLiteral("SELECT request_mor + request_kharid FROM Kavon_adari WHERE serial = 2")), 0);
    }

    void save_keeps_what_other_screens_own()
    {
        add(QStringLiteral("علي"), {}, 0, {{QStringLiteral("مالي")}, {}});
        // Written past the store, the way another screen would. Neither column is touched through
        // the row below, so a save that rewrote the whole record from its own fields would lose
        // them.
        conn_->exec(QStringLiteral("UPDATE Kavon_adari SET nameh_form = 'فرم', sms_all = 1 WHERE serial = 1"));
        conn_->exec(QStringLiteral("INSERT INTO Kavon_adari_radif (company, serial, no, name_copy, name_arja) VALUES (1, 1, 3, 'ک', 'ا')"));
        post_store posts(*conn_, 1);
        const declared_row loaded = *posts.load(1);
        declared_row changed = loaded;
        changed.set(QStringLiteral("mobile"), QStringLiteral("0912"));
        // The lists given here replace the stored units, so اداري takes the place of مالي. Places
        // are not given at all, which is why the Kavon_adari_radif row with no = 3 has to survive.
        const save_outcome out = posts.save(changed, {{QStringLiteral("اداري")}, {}}, loaded);
        QVERIFY2(out.ok(), qPrintable(out.message));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT nameh_form FROM Kavon_adari WHERE serial = 1")).toString(), QStringLiteral("فرم"));
        QCOMPARE(count(QStringLiteral("SELECT sms_all FROM Kavon_adari WHERE serial = 1")), 1);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT mobile FROM Kavon_adari WHERE serial = 1")).toString(), QStringLiteral("0912"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_adari_radif WHERE serial = 1 AND no = 3")), 1);
        QCOMPARE(posts.lists(1).units, QStringList{QStringLiteral("اداري")});
    }

    // An empty message means the save must go through; any other text is the exact refusal
    // expected. The posts علي (1) and سارا (2) exist before each row runs, and a rename starts
    // from علي.
    void refusals_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("history");   // the loaded name owns a cartable row
        QTest::addColumn<bool>("lists");
        QTest::addColumn<QString>("message");
        QTest::newRow("blank name") << true << QStringLiteral("  ") << false << false << post_texts::name_missing;
        QTest::newRow("new with a taken name") << true << QStringLiteral(" سارا ") << false << false << post_texts::name_taken_new;
        // The same name typed with the Farsi yeh U+06CC instead of the Arabic yeh U+064A. The
        // strings differ, yet the name must count as taken.
        QTest::newRow("new with a name of other letters") << true << QStringLiteral("علي").replace(QChar(0x064A), QChar(0x06CC))
                                                          << false << false << post_texts::name_taken_new;
        QTest::newRow("rename to a taken name") << false << QStringLiteral("سارا") << false << false << post_texts::name_taken_rename;
        QTest::newRow("rename with cartable rows") << false << QStringLiteral("رضا") << true << false << rename_refused_text;
        // The length is refused because list rows are saved along with the post. The next row
        // saves the same 41 letters without lists and passes.
        QTest::newRow("41 letters with lists") << true << QString(41, QChar(0x0628)) << false << true << post_texts::name_too_long;
        QTest::newRow("41 letters without lists") << true << QString(41, QChar(0x0628)) << false << false << QString();
        // Cartable rows block a change of name, not a save: this post owns one and keeps its name,
        // so it is saved.
        QTest::newRow("unchanged name with cartable rows") << false << QStringLiteral("علي") << true << false << QString();
    }

    void refusals()
    {
        QFETCH(bool, adding);
        QFETCH(QString, name);
        QFETCH(bool, history);
        QFETCH(bool, lists);
        QFETCH(QString, message);
        add(QStringLiteral("علي"));
        add(QStringLiteral("سارا"));
        // Here the name stands in faras, with a stranger in girandeh. The delete test puts it in
        // girandeh instead, so between them both columns are seen to tie a name to the cartable.
        if (history)
            conn_->exec(QStringLiteral("INSERT INTO Kavon_inbox (serial, company, girandeh, faras) VALUES (1, 1, 'x', ?)"),
                        {QStringLiteral("علي")});
        post_store posts(*conn_, 1);
        const declared_row loaded = *posts.load(1);
        declared_row row = adding ? post(name) : loaded;
        row.set(QStringLiteral("name"), name);
        const post_lists with = lists ? post_lists{{QStringLiteral("مالي")}, {}} : post_lists{};
        // Taken after the setup and just before the save, so a refused save is shown to have left
        // all four tables of the company as they were.
        const QStringList before = rows_of(1);
        const save_outcome out = posts.save(row, with, adding ? std::nullopt : std::optional<declared_row>(loaded));
        QCOMPARE(out.message, message);
        QCOMPARE(out.ok(), message.isEmpty());
        if (!message.isEmpty())
            QCOMPARE(rows_of(1), before);
    }

    void a_post_deleted_meanwhile_is_not_saved_over_another()
    {
        add(QStringLiteral("علي"));
        add(QStringLiteral("سارا"));
        post_store posts(*conn_, 1);
        // Must be loaded before the removal. Deleting post 1 moves سارا from serial 2 to 1, and
        // this row still says 2, as a screen left open would.
        const declared_row loaded = *posts.load(2);
        QVERIFY(posts.remove(*posts.load(1)).ok());
        // Serial 2 is gone: the save must not write over anything.
        QCOMPARE(posts.save(loaded, {}, loaded).what, save_outcome::kind::vanished);
        QCOMPARE(rows_of(1), QStringList{QStringLiteral("Kavon_adari 1/سارا")});
    }

    // Posts 4 and 5 must move down to 3 and 4 in each table. Each post has one row in each of the
    // four, so 16 rows are expected for company 1.
    void delete_3_of_5_shifts_the_four_tables()
    {
        const QStringList names{QStringLiteral("الف"), QStringLiteral("ب"), QStringLiteral("پ"), QStringLiteral("ت"),
                                QStringLiteral("ث")};
        // Company 2 gets the same names and serials, so a shift that forgot the company in its
        // condition would show up in its rows.
        for (short company : {short(1), short(2)})
            for (const QString& n : names) {
                const int serial = add(n, {}, 0, {{QStringLiteral("مالي")}, {QStringLiteral("نامه وارده")}}, company);
                conn_->exec(QStringLiteral("INSERT INTO Kavon_adari_radif (company, serial, no, name_arja) VALUES (?, ?, 1, ?)"),
                            {company, serial, n});
            }
        const QStringList other = rows_of(2);
        post_store posts(*conn_, 1);
        const save_outcome out = posts.remove(*posts.load(3));
        QVERIFY2(out.ok(), qPrintable(out.message));
        QStringList expected;
        // Serials 1 and 2 keep their names. From i = 2 the name is taken one further on: serial 3
        // is now names[3], ت, and serial 4 is names[4], ث.
        for (int i = 0; i < 4; ++i)
            for (const QString& t : {QStringLiteral("Kavon_adari"), QStringLiteral("Kavon_adari_vahead"),
                                     QStringLiteral("Kavon_adari_sanad"), QStringLiteral("Kavon_adari_radif")})
                expected << QStringLiteral("%1 %2/%3").arg(t).arg(i + 1).arg(names.at(i < 2 ? i : i + 1));
        expected.sort();
        QCOMPARE(rows_of(1), expected);
        QCOMPARE(rows_of(2), other);
    }

    void delete_refused_while_the_name_owns_cartable_rows()
    {
        add(QStringLiteral("علي"));
        conn_->exec(QStringLiteral("INSERT INTO Kavon_inbox (serial, company, girandeh, faras) VALUES (1, 1, ?, 'x')"),
                    {QStringLiteral("علي")});
        post_store posts(*conn_, 1);
        // The refusal can be asked for beforehand, and remove() makes the same check itself, so a
        // caller that does not ask still cannot delete the post.
        QCOMPARE(posts.delete_refusal(QStringLiteral("علي")), post_texts::delete_refused);
        const save_outcome out = posts.remove(*posts.load(1));
        QCOMPARE(out.message, post_texts::delete_refused);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_adari")), 1);
    }

    void the_256th_post_is_refused()
    {
        // Inserted directly to fill serials 1 to 255 without a gap. The save after it would need
        // 256.
        for (int s = 1; s <= 255; ++s)
            conn_->exec(QStringLiteral("INSERT INTO Kavon_adari (company, serial, name) VALUES (1, ?, ?)"),
                        {s, QStringLiteral("p%1").arg(s)});
        const save_outcome out = post_store(*conn_, 1).save(post(QStringLiteral("علي")), {}, std::nullopt);
        QCOMPARE(out.message, post_texts::serials_used_up);
    }

    void picker_offers_the_users_units_or_the_unit_list()
    {
        // Codes 27 and 28 share this table. The units come from code 27 alone, so فني must not be
        // offered, and two are expected further down.
        conn_->exec(QStringLiteral("INSERT INTO list_group (radif, explain, code, company, number) VALUES "
                                   "('1', 'مالي', 27, 1, ''), ('2', 'اداري', 27, 1, ''), ('3', 'فني', 28, 1, '')"));
        add(QStringLiteral("علي"), QStringLiteral("مالي"), 0, {{QStringLiteral("مالي")}, {}});
        add(QStringLiteral("سارا"), QStringLiteral("اداري"));
        // In the user's own unit but not in use, so it is missing from both answers below.
        add(QStringLiteral("رضا"), QStringLiteral("مالي"), 1);
        add(QStringLiteral("مينا"), QStringLiteral("مالي"));
        // The name is given with spaces around it and still finds the user. His own unit rows
        // decide: مالي alone, and of its posts the two in use.
        const picker_lists own = load_picker_lists(*conn_, 1, QStringLiteral(" علي "));
        QVERIFY(own.user_has_units);
        QCOMPARE(own.units, QStringList{QStringLiteral("مالي")});
        QStringList offered;
        for (const recipient_post& p : own.posts)
            offered << p.name;
        QCOMPARE(offered, (QStringList{QStringLiteral("علي"), QStringLiteral("مينا")}));

        // سارا has a unit in her post but no rows in the unit list, and the rows are what counts.
        // She therefore gets the whole unit list and the posts of all units.
        const picker_lists all = load_picker_lists(*conn_, 1, QStringLiteral("سارا"));
        QVERIFY(!all.user_has_units);
        QCOMPARE(all.units.size(), 2);
        QVERIFY(all.units.contains(QStringLiteral("اداري")));
        QCOMPARE(int(all.posts.size()), 3);   // every post in use
    }

    void posts_of_units_data()
    {
        QTest::addColumn<QStringList>("units");
        QTest::addColumn<QStringList>("posts");
        QTest::newRow("one unit, inactive left out") << QStringList{QStringLiteral("مالي")}
                                                      << QStringList{QStringLiteral("علي"), QStringLiteral("مينا")};
        // The names come out in one order across the units: سارا is first although her unit is
        // given last. The spaces around the second مالي do not make it another unit.
        QTest::newRow("a unit twice gives its posts once")
            << QStringList{QStringLiteral("مالي"), QStringLiteral(" مالي "), QStringLiteral("اداري")}
            << QStringList{QStringLiteral("سارا"), QStringLiteral("علي"), QStringLiteral("مينا")};
        // Blank units match no post; they do not mean all posts.
        QTest::newRow("blank rows only") << QStringList{QString(), QStringLiteral("  ")} << QStringList{};
    }

    void posts_of_units()
    {
        QFETCH(QStringList, units);
        QFETCH(QStringList, posts);
        // Saved in another order than the expected names, so an answer in order of serial would
        // fail.
        add(QStringLiteral("مينا"), QStringLiteral("مالي"));
        add(QStringLiteral("علي"), QStringLiteral("مالي"));
        add(QStringLiteral("سارا"), QStringLiteral("اداري"));
        add(QStringLiteral("رضا"), QStringLiteral("مالي"), 1);
        // Same unit but company 2, so it must not appear for company 1.
        add(QStringLiteral("نادر"), QStringLiteral("مالي"), 0, {}, 2);
        // The namespace is needed: inside the class the bare name finds this test slot, not the
        // function under test.
        QCOMPARE(documents::posts_of_units(*conn_, 1, units), posts);
    }

    void chosen_names_data()
    {
        QTest::addColumn<QStringList>("grid");
        QTest::addColumn<QStringList>("chosen");
        QTest::newRow("names below a blank row") << QStringList{QStringLiteral("علي"), QString(), QStringLiteral(" سارا ")}
                                                 << QStringList{QStringLiteral("علي"), QStringLiteral("سارا")};
        // The third entry equals the first once trimmed. The name keeps the place where it first
        // came.
        QTest::newRow("a name twice once") << QStringList{QStringLiteral("علي"), QStringLiteral("سارا"), QStringLiteral("علي ")}
                                           << QStringList{QStringLiteral("علي"), QStringLiteral("سارا")};
        QStringList many;
        for (int i = 0; i < 60; ++i)
            many << QStringLiteral("p%1").arg(i);
        QTest::newRow("more than 51") << many << many;
        QTest::newRow("empty") << QStringList{} << QStringList{};
    }

    void chosen_names()
    {
        QFETCH(QStringList, grid);
        QFETCH(QStringList, chosen);
        QCOMPARE(documents::chosen_names(grid), chosen);
    }

    // The places a user answers for go with the post in its transaction:
    // numbered by their grid row (a blank row keeps its number), read back
    // in that order; a save that does not give them keeps the stored ones;
    // an over-long place refuses the whole save.
    void places_saved_with_the_post()
    {
        post_lists lists;
        // The first place fills name_arja, the third name_copy, and the second is blank. They are
        // expected as no 1 and 3, each with its other text empty.
        lists.places = std::vector<post_place>{{QStringLiteral(" مالي "), {}}, {}, {{}, QStringLiteral("اداري")}};
        const int serial = add(QStringLiteral("علي"), {}, 0, lists);
        const auto stored = [&] {
            QStringList out;
            for (const auto& r : conn_->rows(QStringLiteral("SELECT no, name_arja, name_copy FROM Kavon_adari_radif "
                                                            "WHERE company = 1 AND serial = ? ORDER BY no"),
                                             {serial}))
                out << QStringLiteral("%1 %2/%3").arg(r.at(0).toString(), r.at(1).toString(), r.at(2).toString());
            return out;
        };
        QCOMPARE(stored(), (QStringList{QStringLiteral("1 مالي/"), QStringLiteral("3 /اداري")}));
        post_store posts(*conn_, 1);
        // Two places come back for rows 1 and 3, trimmed; the blank one between them is not
        // returned.
        QCOMPARE(*posts.lists(serial).places,
                 (std::vector<post_place>{{QStringLiteral("مالي"), {}}, {{}, QStringLiteral("اداري")}}));

        // Saved again without places: they stay.
        save_outcome out = posts.save(post(QStringLiteral("علي"), QStringLiteral("مالي")), {}, posts.load(serial));
        QVERIFY2(out.ok(), qPrintable(out.message));
        QCOMPARE(stored().size(), 2);

        // A place longer than the column: nothing written.
        post_lists too_long;
        too_long.places = std::vector<post_place>{{QString(41, QLatin1Char('x')), {}}};
        // The unit is changed in the same save on purpose: had the post been written before the
        // place was refused, اداري would show in the last check.
        out = posts.save(post(QStringLiteral("علي"), QStringLiteral("اداري")), too_long, posts.load(serial));
        QCOMPARE(out.message, post_texts::list_text_too_long);
        QCOMPARE(stored().size(), 2);
        QCOMPARE(posts.load(serial)->text(QStringLiteral("vahead")), QStringLiteral("مالي"));
    }
};

// The class has Q_OBJECT and lives in a .cpp file, so its moc output is included below; without it
// the class would not link.
KAVON_DB_TEST_MAIN(tst_post_store)
#include "tst_post_store.moc"
