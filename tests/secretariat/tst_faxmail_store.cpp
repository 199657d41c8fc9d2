// The fax and e-mail registers on the engine under test: the save in place
// beside the columns other modules own, the lines locking the header, the
// date order, a document changed or deleted meanwhile, two stations
// numbering at once, the void mark with its log row, the delete with every
// dependent row and the numbers after it, the lines carrying files, and
// the two registers never touching each other's rows.
#include <QThread>
#include <QtTest>

#include "database/connection.h"
#include "database/db_error.h"
#include "database/dialect.h"
#include "database/schema_builder.h"
#include "secretariat/letters/letter_store.h"
#include "documents/referral/referral_service.h"
#include "secretariat/settings/automation_settings.h"
#include "secretariat/workflow/fax_files_rows.h"
#include "tests/secretariat/faxmail_fixture.h"
#include "tests/support/second_station.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;

namespace {

// The blanks at both ends belong to the stored text: the tests append the document number and
// compare the attach column for equality, so the log row of document 1 must read exactly this text
// followed by "1".
const QString saved_log_fax = QStringLiteral(" مديريت فكس به شماره سند ");
const QString saved_log_email = QStringLiteral(" مديريت ايميل به شماره سند ");

// Two-way choice: a kind other than fax gets the e-mail text.
QString saved_log(sender_kind kind) { return kind == sender_kind::fax ? saved_log_fax : saved_log_email; }

} // namespace

// The slots share one connection and lean on the order QtTest calls them in: initTestCase once,
// then init before each test function and again before each of its data rows. Every test therefore
// starts on cleared tables, which is why the first saved document can be expected under number 1.
// A slot ending in _data only supplies rows for the slot of the same name.
class tst_faxmail_store : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;

    // Reads straight from the tables, past the store under test, so a check does not depend on the
    // store's own reading. The params fill the ? marks in order.
    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params); }
    // Besides COUNT(*) queries this reads single integer columns such as batel, which is
    // meaningful only while the table holds one row. A null turns into 0 through toInt, so a 0
    // does not prove that a zero was stored.
    int count(const QString& sql, const QVariantList& params = {}) { return value(sql, params).toInt(); }

    // Built with the fax kind even when the test runs on e-mail: the register written to is
    // decided by the kind of the sender_store that saves it, not by this document.
    sender_document typed(const QString& date, const QString& subject = QStringLiteral("موضوع"),
                          const QString& remarks = QStringLiteral("ملاحظه"))
    {
        return test::typed_document(sender_kind::fax, date, subject, remarks);
    }

    // The null second argument means that nothing was loaded, so the store inserts and picks the
    // number itself; callers read it from the outcome's key. On cleared tables the first call
    // gives 1 and the next 2.
    store::save_outcome save_new(sender_kind kind, const QString& date = QStringLiteral("1403/02/01"))
    {
        sender_store s(test::sender_login(*conn_), kind);
        return s.save(typed(date), nullptr);
    }

    // Switches the date order rule for company 1, the company these tests work in.
    void set_control_date(bool on)
    {
        // Loaded before the UPDATE because an UPDATE that finds no row for the company changes
        // nothing and raises no error, which would leave the rule as it was.
        automation_settings_store(*conn_, 1).load();
        conn_->exec(QStringLiteral("UPDATE Kavon_setup SET control_date = ? WHERE company = 1"), {on ? 1 : 0});
    }

    // Every row of both registers and of every store, as text: what an
    // operation on the other register must leave alone.
    QStringList rows_of(sender_kind kind)
    {
        // Two snapshots are compared as whole lists, so every query has an ORDER BY; without it
        // equal rows could come back in another order and look like a change. A null and an empty
        // text give the same cell.
        QStringList out;
        const auto dump = [&](const QString& sql, const QVariantList& params) {
            for (const QVariantList& r : conn_->rows(sql, params)) {
                QStringList cells;
                for (const QVariant& v : r)
                    cells << v.toString();
                out << cells.join(u'|');
            }
        };
        dump(QStringLiteral("SELECT serial, date, mozoh, attach, batel, final FROM %1 ORDER BY serial")
                 .arg(sender_traits_of(kind).table),
             {});
        // The registers have a table each, but the stores from here on are shared by both and told
        // apart by a code in no_sanad or no. That code is looked up per store, since one register
        // need not have the same code everywhere.
        dump(QStringLiteral("SELECT sanad, radif, attach FROM data_public WHERE no_sanad = ? ORDER BY sanad, radif"),
             {test::register_code(kind, "data_public")});
        dump(QStringLiteral("SELECT daftar_num, radif, mahal FROM kavon_auto_arja WHERE no = ? ORDER BY daftar_num, radif"),
             {test::register_code(kind, "referral")});
        dump(QStringLiteral("SELECT daftar_num, radif, inbox, pasokh FROM kavon_auto_arja_radif WHERE no = ? "
                            "ORDER BY daftar_num, inbox, radif"),
             {test::register_code(kind, "referral_files")});
        // In Kavon_inbox the code is kept as text, so it is bound as a string here and in the
        // other queries on that table.
        dump(QStringLiteral("SELECT sanad, serial, mozoh FROM Kavon_inbox WHERE no = ? ORDER BY serial"),
             {QString::number(test::register_code(kind, "inbox"))});
        for (const char* media : {"Data_wav", "Data_sign"})
            dump(QStringLiteral("SELECT sanad, no, radif, attach FROM %1 WHERE no_sanad = ? ORDER BY sanad, no, radif")
                     .arg(QLatin1String(media)),
                 {test::register_code(kind, media)});
        return out;
    }

private slots:
    // The database and its tables are made once for the whole run; init only empties them between
    // tests.
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, test::faxmail_tables());
    }

    // Also called by hand in the tests that loop over both kinds, where QtTest sees one data row
    // and would not clear the tables between the fax pass and the e-mail pass.
    void init() { test::clear_faxmail_tables(*conn_); }

    // Supplies the kind value the test fetches, so the same body runs for each register.
    void a_stored_document_is_saved_in_place_data() { test::add_register_rows(); }
    void a_stored_document_is_saved_in_place()
    {
        QFETCH(sender_kind, kind);
        const QString table = sender_traits_of(kind).table;
        const store::save_outcome first = save_new(kind);
        QVERIFY2(first.ok(), qPrintable(first.message));
        QCOMPARE(first.key.toLongLong(), 1);
        // What other modules gave the document.
        conn_->exec(QStringLiteral("UPDATE %1 SET projeh = 'p1', Gharar = 'g7', person_ok = 'تاييد' WHERE serial = 1")
                        .arg(table));
        // The document is loaded after the direct UPDATE on purpose. Loaded earlier, it would
        // differ from the stored row and the save could be answered as a change by another
        // station.
        sender_store s(test::sender_login(*conn_), kind);
        const sender_document loaded = *s.find(1);
        sender_document shown = loaded;
        // The surrounding blanks test the trimming on save: the checks on mozoh and attach below
        // compare without trimming, so the store itself must have removed them.
        shown.fields.set(QStringLiteral("mozoh"), QStringLiteral("  جديد  "));
        shown.fields.set(QStringLiteral("attach"), QStringLiteral(" ملاحظه ديگر "));
        // The void mark travels with an ordinary save here and must arrive as batel = 1; set_void,
        // the other way to write it, has its own test.
        shown.voided = true;
        const store::save_outcome out = s.save(shown, &loaded);
        QVERIFY2(out.ok(), qPrintable(out.message));
        QCOMPARE(out.key.toLongLong(), 1);
        const auto row = conn_->rows(QStringLiteral("SELECT mozoh, attach, projeh, Gharar, person_ok, person_save, final, "
                                                    "batel FROM %1")
                                         .arg(table));
        // Still one row: the second save updated document 1 and did not insert a copy next to it.
        QCOMPARE(int(row.size()), 1);
        QCOMPARE(row[0][0].toString(), QStringLiteral("جديد"));
        QCOMPARE(row[0][1].toString(), QStringLiteral("ملاحظه ديگر"));
        QCOMPARE(row[0][2].toString().trimmed(), QStringLiteral("p1"));
        QCOMPARE(row[0][3].toString().trimmed(), QStringLiteral("g7"));
        // Every save clears the approver and the final mark.
        QCOMPARE(row[0][4].toString().trimmed(), QString());
        // The saving user is taken from the login, not from the document, which never set it.
        QCOMPARE(row[0][5].toString().trimmed(), QStringLiteral("مهدي"));
        QCOMPARE(row[0][6].toInt(), 0);
        QCOMPARE(row[0][7].toInt(), 1);
        // One insert row from save_new and one update row from the second save, both naming
        // document 1. Exact counts also catch a save that logs twice.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal = 'درج' AND attach = ?"),
                       {saved_log(kind) + QStringLiteral("1")}),
                 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal = 'بروزآوري' AND attach = ?"),
                       {saved_log(kind) + QStringLiteral("1")}),
                 1);
    }

    // Most rows break several rules at once, and the expected message shows which check speaks
    // first. Read together they give the order: subject length, final mark, date, subject,
    // referred lines.
    void checks_in_their_order_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<bool>("stored_line");
        QTest::addColumn<bool>("final");
        QTest::addColumn<QString>("message");
        // An empty date box still holds its separators, so a missing date reaches the store as
        // this mask and not as an empty string.
        const QString blank = QStringLiteral("    /  /  ");
        const QString d = QStringLiteral("1403/02/01");
        const QString s = QStringLiteral("موضوع");
        // Final mark, blank date and a stored line all apply; the final mark must win.
        QTest::newRow("final before the date") << blank << s << true << true << sender_texts::final_save;
        QTest::newRow("no date before no subject") << blank << QString() << false << false << sender_texts::no_date;
        QTest::newRow("no subject before the lines") << d << QString() << true << false << sender_texts::no_subject;
        QTest::newRow("a referred line") << d << s << true << false << sender_texts::referred_save;
        // An empty message stands for an accepted save; the test derives the expected ok() and the
        // number of log rows from it.
        QTest::newRow("remarks may stay empty") << d << s << false << false << QString();
        // The subject has 41 letters against a limit of 40, on a final document with a blank date
        // and a line, so only a length check made before the others yields this text.
        QTest::newRow("a subject too long, before everything")
            << blank << QString(41, u'ب') << true << true
            << QStringLiteral("موضوع") + sender_texts::too_long_head + QStringLiteral("40") + sender_texts::too_long_tail;
    }
    void checks_in_their_order()
    {
        QFETCH(QString, date);
        QFETCH(QString, subject);
        QFETCH(bool, stored_line);
        QFETCH(bool, final);
        QFETCH(QString, message);
        // Both registers are looped over inside the test because the data rows are already taken
        // up by the cases.
        for (const sender_kind kind : {sender_kind::fax, sender_kind::email}) {
            // Without this the log rows of the fax pass would still be there in the e-mail pass
            // and spoil the count at the end.
            init();
            // A valid document is stored first, and the line and the final mark are put on it
            // afterwards by direct writes, since a save would be refused once they exist.
            QVERIFY(save_new(kind).ok());
            if (stored_line)
                test::put_register_line(*conn_, kind, 1, 0, QStringLiteral("رضا"), 1);
            if (final)
                conn_->exec(QStringLiteral("UPDATE %1 SET final = 1").arg(sender_traits_of(kind).table));
            sender_store s(test::sender_login(*conn_), kind);
            // Read after the line and the final mark are in place, so the loaded copy agrees with
            // the database and the refusal comes from the rule under test.
            const sender_document loaded = *s.find(1);
            sender_document shown = typed(date, subject, QString());
            const store::save_outcome out = s.save(shown, &loaded);
            QCOMPARE(out.message, message);
            QCOMPARE(out.ok(), message.isEmpty());
            // The first save left one log row. An accepted second save makes it two; a refused one
            // must leave it at one.
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")), message.isEmpty() ? 2 : 1);
        }
    }

    // The limits are the dates of the neighbouring numbers, and both may be equalled: document 2
    // may take 1403/01/10, the date of document 1, but not 1403/01/05.
    void date_order_data()
    {
        QTest::addColumn<bool>("control");
        QTest::addColumn<qint64>("number");   // 0: a new document
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("message");
        // Documents 1 (1403/01/10), 2 (1403/01/20), 3 (1403/01/30).
        QTest::newRow("before the previous") << true << qint64(2) << "1403/01/05" << sender_texts::earlier_date;
        // Document 3 holds 1403/01/30, so moving document 2 to 1403/02/05 would pass its
        // successor.
        QTest::newRow("after the next") << true << qint64(2) << "1403/02/05" << sender_texts::later_date;
        QTest::newRow("equal to the previous") << true << qint64(2) << "1403/01/10" << QString();
        // Number 3 has no successor and therefore no upper limit.
        QTest::newRow("the last may move on") << true << qint64(3) << "1403/05/01" << QString();
        // A new document goes to the end, so it is measured only against the last one: 1403/01/29
        // is a day short of 1403/01/30, while the same day passes in the next row.
        QTest::newRow("new before the last") << true << qint64(0) << "1403/01/29" << sender_texts::before_last;
        QTest::newRow("new on the last's date") << true << qint64(0) << "1403/01/30" << QString();
        // With the rule off, a date a year before all the others is accepted for a stored document
        // and, below, for a new one.
        QTest::newRow("rule off") << false << qint64(2) << "1402/01/01" << QString();
        QTest::newRow("rule off, new") << false << qint64(0) << "1402/01/01" << QString();
    }
    void date_order()
    {
        QFETCH(bool, control);
        QFETCH(qint64, number);
        QFETCH(QString, date);
        QFETCH(QString, message);
        for (const sender_kind kind : {sender_kind::fax, sender_kind::email}) {
            init();
            set_control_date(control);
            // The number is the current row count plus one, which gives 1, 2 and 3 in the order of
            // the dates.
            for (const char* d : {"1403/01/10", "1403/01/20", "1403/01/30"})
                test::put_register_document(*conn_, kind, count(QStringLiteral("SELECT COUNT(*) FROM %1")
                                                                    .arg(sender_traits_of(kind).table)) + 1,
                                            QString(), QString::fromLatin1(d));
            // The other register's dates never count.
            test::put_register_document(*conn_, test::other_register(kind), 1, QString(), QStringLiteral("1404/12/29"));
            sender_store s(test::sender_login(*conn_), kind);
            // Number 0 leaves this empty and so passes a null pointer to save, which makes it a
            // new document; otherwise the loaded document marks the save as a change in place.
            const std::optional<sender_document> loaded = number ? s.find(number) : std::nullopt;
            const store::save_outcome out = s.save(typed(date), loaded ? &*loaded : nullptr);
            QCOMPARE(out.message, message);
            // A refusal must also name the date box, so that the screen can put the cursor there.
            // An accepted save has no box to name.
            if (!message.isEmpty())
                QCOMPARE(out.focus, sender_boxes::date);
        }
    }

    void a_document_changed_or_deleted_meanwhile_data() { test::add_register_rows(); }
    void a_document_changed_or_deleted_meanwhile()
    {
        QFETCH(sender_kind, kind);
        const QString table = sender_traits_of(kind).table;
        // Two documents, so that the one deleted later is the last: its number 2 becomes free
        // without any other document moving down.
        QVERIFY(save_new(kind, QStringLiteral("1403/02/01")).ok());
        QVERIFY(save_new(kind, QStringLiteral("1403/02/05")).ok());
        sender_store s(test::sender_login(*conn_), kind);
        const sender_document loaded = *s.find(2);
        // Changed by another station: nothing written, shown again.
        conn_->exec(QStringLiteral("UPDATE %1 SET attach = 'ديگري' WHERE serial = 2").arg(table));
        // Starts from the copy loaded before the foreign change, as a screen would that has not
        // been refreshed.
        sender_document shown = loaded;
        shown.fields.set(QStringLiteral("attach"), QStringLiteral("من"));
        // The store holds the loaded copy against the row as it is now. The remarks differ, so the
        // outcome is "changed", and the query below proves that the other station's text was not
        // overwritten.
        store::save_outcome out = s.save(shown, &loaded);
        QCOMPARE(int(out.what), int(store::save_outcome::kind::changed));
        QCOMPARE(out.message, sender_texts::changed_meanwhile);
        QCOMPARE(value(QStringLiteral("SELECT attach FROM %1 WHERE serial = 2").arg(table)).toString(),
                 QStringLiteral("ديگري"));
        // Deleted by another station: saved as a new document once agreed.
        const sender_document again = *s.find(2);
        // A second store on the same connection plays the other station. The answer to the delete
        // question is passed at once, so the removal goes through in one call.
        sender_store other(test::sender_login(*conn_), kind);
        QVERIFY(other.remove(*other.find(2), {sender_answers::remove}).ok());
        out = s.save(shown, &again);
        QCOMPARE(int(out.what), int(store::save_outcome::kind::confirm));
        QCOMPARE(out.message, sender_texts::vanished_question);
        // Same save as before, now handing back the answer the outcome carried. Only with it may
        // the store turn the change of a vanished document into an insert.
        out = s.save(shown, &again, {}, {out.answer});
        QVERIFY2(out.ok(), qPrintable(out.message));
        // The new number is again 2, as document 1 is the only one left.
        QCOMPARE(out.key.toLongLong(), 2);
        QCOMPARE(value(QStringLiteral("SELECT attach FROM %1 WHERE serial = 2").arg(table)).toString(),
                 QStringLiteral("من"));
    }

    void two_stations_saving_at_once_get_two_numbers_data() { test::add_register_rows(); }
    void two_stations_saving_at_once_get_two_numbers()
    {
        QFETCH(sender_kind, kind);
        const connection_params params = conn_->params();
        // Kept open over the first save, so number 1 is taken but not yet committed when the
        // second station starts. This is the moment in which both could arrive at the same number.
        transaction held(*conn_);
        sender_store mine(test::sender_login(*conn_), kind);
        QCOMPARE(mine.save(typed(QStringLiteral("1403/02/01")), nullptr).key.toLongLong(), 1);
        QString failure;
        qint64 theirs = 0;
        // The second station runs on its own connection opened from the same parameters. The
        // lambda writes to theirs and failure by reference, so both must outlive the thread and
        // are read only after wait().
        QThread* other = test::start_second_station(params, failure, [&](connection& conn) {
            sender_store s(test::sender_login(conn, QStringLiteral("زهرا")), kind);
            theirs = s.save(typed(QStringLiteral("1403/02/01")), nullptr).key.toLongLong();
        });
        // The commit must come before the wait: a second station held up by this transaction could
        // not finish otherwise, and the test would hang.
        held.commit();
        other->wait();
        // The thread belongs to this test, and a QThread may be destroyed only once it has
        // finished, hence after wait().
        delete other;
        // Checked before the number, since a failed station would leave theirs at 0 and the
        // comparison would hide the real reason.
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // The second save must have seen the committed number 1; another 1 would mean that it
        // counted without it.
        QCOMPARE(theirs, 2);
    }

    void the_engine_keeps_numbers_unique_data() { test::add_register_rows(); }
    void the_engine_keeps_numbers_unique()
    {
        QFETCH(sender_kind, kind);
        // The rows are put in directly, without the store's numbering, so that the database alone
        // has to refuse the repeat.
        test::put_register_document(*conn_, kind, 1, QStringLiteral("a"));
        // Another company may hold the number.
        test::put_register_document(*conn_, kind, 1, QStringLiteral("b"), QStringLiteral("1403/01/01"), 0, 2);
        // Company 1 with number 1 is already there, so the third insert must throw; the second one
        // passed because it belongs to company 2.
        bool refused = false;
        try {
            test::put_register_document(*conn_, kind, 1, QStringLiteral("c"));
        } catch (const std::exception&) {
            refused = true;
        }
        QVERIFY(refused);
    }

    // A year made before the key, holding two faxes of one number, is
    // upgraded without the key (reported missing, the rows kept); once the
    // numbers are mended the next upgrade adds it.
    void an_upgrade_over_repeated_numbers_leaves_the_key_out()
    {
        // A database of its own, as the test drops an index and upgrades the layout, which must
        // not reach the tables the other tests share.
        auto year = test::fresh_database();
        create_year_tables(*year);
        const QString key = dialect::index_name(QStringLiteral("kavon_auto_fax"), QStringLiteral("company_serial"));
        // The key has to go first, or the two rows with number 1 below could not be inserted at
        // all.
        year->exec(QStringLiteral("DROP INDEX ") + key);
        for (const char* mark : {"a", "b"})
            year->exec(QStringLiteral("INSERT INTO kavon_auto_fax (company, serial, final, attach) VALUES (1, 1, 0, ?)"),
                       {QString::fromLatin1(mark)});
        // The upgrade has to get through although the key cannot be built over the repeated pair
        // (1, 1); the checks below want the gap reported and both rows kept.
        upgrade_table_layouts(*year);
        QVERIFY(check_year_layout(*year).lines().contains(
            QStringLiteral("missing index kavon_auto_fax.company_serial (company,serial)")));
        QCOMPARE(year->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_auto_fax")).toInt(), 2);
        // Leaves the pairs (1, 1) and (1, 2), which no longer repeat, so the second upgrade can
        // add the key.
        year->exec(QStringLiteral("UPDATE kavon_auto_fax SET serial = 2 WHERE attach = 'b'"));
        upgrade_table_layouts(*year);
        QVERIFY(!check_year_layout(*year).lines().contains(
            QStringLiteral("missing index kavon_auto_fax.company_serial (company,serial)")));
        // The layout report alone would not show that the key is enforced; inserting the existing
        // pair (1, 2) again does.
        QVERIFY_THROWS_EXCEPTION(db_error, year->exec(QStringLiteral("INSERT INTO kavon_auto_fax (company, serial, final) "
                                                                     "VALUES (1, 2, 0)")));
    }

    void the_void_mark_is_written_with_its_log_row_data()
    {
        test::add_register_rows();
    }
    void the_void_mark_is_written_with_its_log_row()
    {
        QFETCH(sender_kind, kind);
        const QString table = sender_traits_of(kind).table;
        // Unlike the save rows, these texts speak of a serial number and begin differently, so
        // they are spelled out here in full and cannot be built from saved_log.
        const QString text = kind == sender_kind::fax
            ? QStringLiteral(" اتوماسيون اداري مديريت فکس به شماره سريال 1")
            : QStringLiteral(" اتوماسيون اداري مديريت ايميل به شماره سريال 1");
        QVERIFY(save_new(kind).ok());
        sender_store s(test::sender_login(*conn_), kind);
        QVERIFY(s.set_void(*s.find(1), true).ok());
        // Works as a plain read because the register holds a single document; the same goes for
        // the later checks of batel.
        QCOMPARE(count(QStringLiteral("SELECT batel FROM %1").arg(table)), 1);
        // Also unchanged, each leaving of the box writes a row.
        QVERIFY(s.set_void(*s.find(1), true).ok());
        QVERIFY(s.set_void(*s.find(1), false).ok());
        QCOMPARE(count(QStringLiteral("SELECT batel FROM %1").arg(table)), 0);
        // Two rows for the two calls with true, the second of which changed nothing, and below one
        // row for the call with false.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal = 'باطل نمودن' AND attach = ?"),
                       {text}),
                 2);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal = 'عدم باطل' AND attach = ?"),
                       {text}),
                 1);
        // Without the update right nothing is written.
        sender_store reader(test::sender_login(*conn_, QStringLiteral("مهدي"), 1,
                                               [](const QString& right) { return right != letters::letter_rights::update; }),
                            kind);
        const store::save_outcome out = reader.set_void(*reader.find(1), true);
        QVERIFY(!out.ok());
        QCOMPARE(out.message, sender_texts::no_right);
        QCOMPARE(count(QStringLiteral("SELECT batel FROM %1").arg(table)), 0);
        // One row from save_new and three from the marks set above; the refused call must not add
        // a fifth.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")), 4);
    }

    void delete_takes_every_dependent_and_moves_the_later_down_data() { test::add_register_rows(); }
    void delete_takes_every_dependent_and_moves_the_later_down()
    {
        QFETCH(sender_kind, kind);
        const sender_kind other = test::other_register(kind);
        // Documents 1..5 of both registers, each with a file, a per-file row,
        // a cartable item, a voice and a note; lines on all but 3.
        for (const sender_kind k : {kind, other})
            for (qint64 n = 1; n <= 5; ++n) {
                // A mark such as label-4 is written into each dependent row and never changes, so
                // after the renumbering it still tells which document a row first belonged to.
                const QString mark = QStringLiteral("%1-%2").arg(test::register_label(k)).arg(n);
                test::put_register_document(*conn_, k, n, mark);
                test::put_register_file(*conn_, k, n, 0, mark);
                // Document 3 is the one to be deleted, and a document with a line is refused.
                if (n != 3)
                    test::put_register_line(*conn_, k, n, 0, mark, 100 * n);
                test::put_file_answer(*conn_, k, n, 100 * n, 0, mark);
                // Both registers share this table, so the e-mail serials are shifted by one:
                // document 3 has item 300 in the fax register and 301 in the e-mail one.
                conn_->exec(QStringLiteral("INSERT INTO Kavon_inbox (serial, sanad, radif, company, no, mozoh) "
                                           "VALUES (?, ?, 0, 1, ?, ?)"),
                            {100 * n + (k == sender_kind::email ? 1 : 0), n,
                             QString::number(test::register_code(k, "inbox")), mark});
                for (const char* media : {"Data_wav", "Data_sign"})
                    for (int no : {1, 2})
                        conn_->exec(QStringLiteral("INSERT INTO %1 (company, no_sanad, sanad, no, radif, data, attach) "
                                                   "VALUES (1, ?, ?, ?, 0, ?, ?)")
                                        .arg(QLatin1String(media)),
                                    {test::register_code(k, media), n, no, QByteArray("x"), mark});
            }
        // Taken after all rows of both registers are in and before the first removal.
        const QStringList others_before = rows_of(other);
        sender_store s(test::sender_login(*conn_), kind);
        // A document with a line is kept.
        store::save_outcome out = s.remove(*s.find(2), {sender_answers::remove});
        QCOMPARE(out.message, sender_texts::referred_remove);
        // The question first, then the delete.
        out = s.remove(*s.find(3));
        QCOMPARE(int(out.what), int(store::save_outcome::kind::confirm));
        QCOMPARE(out.message, sender_texts::delete_question);
        out = s.remove(*s.find(3), {sender_answers::remove});
        QVERIFY2(out.ok(), qPrintable(out.message));
        const QString label = test::register_label(kind);
        const QString table = sender_traits_of(kind).table;
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), 4);
        // Nothing of document 3 is left in any store; 4 and 5 are 3 and 4.
        for (const auto& [number, mark] : {std::pair{3, 4}, std::pair{4, 5}}) {
            const QString m = QStringLiteral("%1-%2").arg(label).arg(mark);
            QCOMPARE(value(QStringLiteral("SELECT attach FROM %1 WHERE serial = ?").arg(table), {number}).toString(), m);
            QCOMPARE(value(QStringLiteral("SELECT attach FROM data_public WHERE no_sanad = ? AND sanad = ?"),
                           {test::register_code(kind, "data_public"), number})
                         .toString(),
                     m);
            QCOMPARE(value(QStringLiteral("SELECT mahal FROM kavon_auto_arja WHERE no = ? AND daftar_num = ?"),
                           {test::register_code(kind, "referral"), number})
                         .toString(),
                     m);
            QCOMPARE(value(QStringLiteral("SELECT pasokh FROM kavon_auto_arja_radif WHERE no = ? AND daftar_num = ?"),
                           {test::register_code(kind, "referral_files"), number})
                         .toString(),
                     m);
            QCOMPARE(value(QStringLiteral("SELECT mozoh FROM Kavon_inbox WHERE no = ? AND sanad = ?"),
                           {QString::number(test::register_code(kind, "inbox")), number})
                         .toString(),
                     m);
            for (const char* media : {"Data_wav", "Data_sign"})
                QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE no_sanad = ? AND sanad = ? AND attach = ?")
                                   .arg(QLatin1String(media)),
                               {test::register_code(kind, media), number, m}),
                         2);
        }
        // The search for leftovers goes by mark, since number 3 is in use again by the former
        // document 4. The label in the mark keeps the other register's document 3 out of the
        // counts.
        const QString gone = QStringLiteral("%1-3").arg(label);
        for (const char* t : {"data_public", "Data_wav", "Data_sign"})
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE attach = ?").arg(QLatin1String(t)), {gone}), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_auto_arja_radif WHERE pasokh = ?"), {gone}), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox WHERE mozoh = ?"), {gone}), 0);
        // The log names the number the document had when it was deleted.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal = 'حذف' AND attach = ?"),
                       {saved_log(kind) + QStringLiteral("3")}),
                 1);
        // The other register's rows of the same numbers are untouched.
        QCOMPARE(rows_of(other), others_before);
        // After the delete the document that took the number is shown.
        QCOMPARE(s.shown_after_delete(3).value_or(0), 3);
    }

    void a_final_document_is_kept_data() { test::add_register_rows(); }
    void a_final_document_is_kept()
    {
        QFETCH(sender_kind, kind);
        // The 1 after the date sets the final mark.
        test::put_register_document(*conn_, kind, 1, QString(), QStringLiteral("1403/01/01"), 1);
        sender_store s(test::sender_login(*conn_), kind);
        // Asks only for the reason and deletes nothing. A final document gives the same text for a
        // delete as for a save.
        QCOMPARE(s.delete_refusal(*s.find(1)), sender_texts::final_save);
        // A line typed on the screen is told first.
        QCOMPARE(s.delete_refusal(*s.find(1), 1), sender_texts::referred_remove);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(sender_traits_of(kind).table)), 1);
    }

    void the_lines_carry_the_ticked_files_data() { test::add_register_rows(); }
    void the_lines_carry_the_ticked_files()
    {
        // What the refer button hands the referral service: two new lines,
        // each carrying files 0 and 2, the document as loaded.
        QFETCH(sender_kind, kind);
        test::put_register_document(*conn_, kind, 1, QString());
        // The same number in the other register, so that a lookup which ignores the register code
        // would show up at the end.
        test::put_register_document(*conn_, test::other_register(kind), 1, QString());
        // Three files, of which 0 and 2 are ticked: the gap makes sure that the file's own number
        // is carried and not its position in the list.
        for (int f = 0; f < 3; ++f)
            test::put_register_file(*conn_, kind, 1, f, QStringLiteral("فايل"));
        for (const QString& name : {QStringLiteral("علي"), QStringLiteral("سارا")})
            conn_->exec(QStringLiteral("INSERT INTO Kavon_adari (company, serial, name, active) "
                                       "VALUES (1, (SELECT COALESCE(MAX(serial), 0) + 1 FROM Kavon_adari), ?, 0)"),
                        {name});
        // Earlier cartable items of the company.
        conn_->exec(QStringLiteral("INSERT INTO Kavon_inbox (serial, sanad, radif, company, no) VALUES (40, 9, 0, 1, '1')"));
        // The request below holds pointers obtained from this store, so the store has to live
        // until refer has returned.
        sender_store s(test::sender_login(*conn_), kind);
        std::vector<referral_line> lines(2);
        lines[0].recipient = QStringLiteral("علي");
        lines[1].recipient = QStringLiteral("سارا");
        for (referral_line& l : lines)
            l.files = {0, 2};
        refer_request request{&s.document(), QString(), 1, QStringLiteral("موضوع"), lines};
        request.document_register = s.declaration_ptr();
        request.loaded_document = s.loaded_record(*s.find(1));
        const referral_outcome out =
            referral_service(*conn_, {1, 7, QStringLiteral("مهدي"), QStringLiteral("1403/05/10")}).refer(request);
        QVERIFY2(out.done, qPrintable(out.refusal));
        // The highest cartable serial was 40, so the two lines get 41 and 42, in the order of the
        // lines.
        QCOMPARE(out.serials, (std::vector<qint64>{41, 42}));
        // Two lines with two files each give four rows. The ordering by inbox and radif is what
        // lets the loop compare them with the expected pairs by position.
        const auto rows = conn_->rows(QStringLiteral("SELECT inbox, radif, daftar_num, no, pasokh FROM kavon_auto_arja_radif "
                                                     "ORDER BY inbox, radif"));
        QCOMPARE(int(rows.size()), 4);
        const int code = test::register_code(kind, "referral_files");
        const std::pair<qint64, int> expected[] = {{41, 0}, {41, 2}, {42, 0}, {42, 2}};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(rows[size_t(i)][0].toLongLong(), expected[i].first);
            QCOMPARE(rows[size_t(i)][1].toInt(), expected[i].second);
            QCOMPARE(rows[size_t(i)][2].toLongLong(), 1);
            QCOMPARE(rows[size_t(i)][3].toInt(), code);
            // The answer of each file starts out empty; it is filled in only later.
            QCOMPARE(rows[size_t(i)][4].toString().trimmed(), QString());
        }
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox WHERE no = ? AND sanad = 1"),
                       {QString::number(test::register_code(kind, "inbox"))}),
                 2);
        // The text ends with the recipient's name, so each line has a log row of its own; the one
        // for the first recipient is checked.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal = 'ارجاع' AND attach = ?"),
                       {saved_log(kind) + QStringLiteral("1 ارجاع به علي")}),
                 1);
        // The answer of a line about a file, for the files tab's answer box.
        conn_->exec(QStringLiteral("UPDATE kavon_auto_arja_radif SET pasokh = 'ديده شد' WHERE inbox = 42 AND radif = 2"));
        const fax_file_rows mine(*conn_, 1, s.document(), 1);
        // Item 42 is the second line. File 2 has the answer just written, file 0 has a row with no
        // answer, and file 1 was not ticked and has no row; the last two both read as an empty
        // text.
        QCOMPARE(mine.answer(42, 2), QStringLiteral("ديده شد"));
        QCOMPARE(mine.answer(42, 0), QString());
        QCOMPARE(mine.answer(42, 1), QString());
        // Same company, document number, item and file, but the other register: only the register
        // code keeps the answer from showing there.
        const fax_file_rows others(*conn_, 1, sender_document_kind(test::other_register(kind)), 1);
        QCOMPARE(others.answer(42, 2), QString());
        // The document with a line keeps its header.
        sender_document shown = *s.find(1);
        // Nothing was edited, as the same object serves as typed and as loaded document, yet the
        // save is refused because the lines now exist.
        QCOMPARE(s.save(shown, &shown).message, sender_texts::referred_save);
    }
};

// The class is defined in a source file and uses Q_OBJECT, so the moc output has to be included
// here, after the class, for its slots to be found and run.
KAVON_DB_TEST_MAIN(tst_faxmail_store)
#include "tst_faxmail_store.moc"
