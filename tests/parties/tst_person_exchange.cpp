// Persons carried as the five exchange files: what the export writes and
// keeps whole, what the import refuses with nothing written, and what it
// brings into another company in either mode.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QPushButton>
#include <QtTest>

#include "database/connection.h"
#include "database/schema.h"
#include "database/whole_file.h"
#include "database/store/register_store.h"
#include "database/store/usage_registry.h"
#include "parties/parties_usage.h"
#include "parties/person_exchange.h"
#include "parties/person_exchange_forms.h"
#include "kit/grid/data_grid.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include <QLineEdit>
#include <QRadioButton>
#include "services/files/recordset_xml.h"
#include "services/files/table_recordset.h"
#include "services/data/text_helpers.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"
#include "tests/support/test_main.h"

using namespace kavon;
using namespace kavon::parties;

namespace {

QString fa(const char* text) { return QString::fromUtf8(text); }

// Stops the work once it has come `after` units into the step named `step`.
class stop_after : public work_progress {
public:
    // With `after` 0 the stop is asked as the step begins, before any unit of it is done.
    stop_after(QString step, qint64 after) : step_(std::move(step)), after_(after) {}
    void begin_step(const QString& what, qint64 units) override
    {
        work_progress::begin_step(what, units);
        // The step's text only has to contain the name. The flag is set anew at each step, so
        // units reported in a later step do not count.
        in_step_ = what.contains(step_);
        if (in_step_ && after_ == 0)
            ask_stop();
    }
    void set_done(qint64 units) override
    {
        work_progress::set_done(units);
        // At least, not exactly: a report that jumps past the wanted unit still stops the work.
        if (in_step_ && units >= after_)
            ask_stop();
    }

private:
    QString step_;
    qint64 after_;
    bool in_step_ = false;
};

} // namespace

// Company 1 is the source and company 2 the target. Each test starts with persons 00001 to 00003
// in company 1 and none in company 2, exports into a folder under dir_, and compares rows as text
// before and after an import.
class tst_person_exchange : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    // Unlike the rows, the files here are not wiped between tests, so a test that looks at a
    // folder's contents takes a folder name of its own.
    QTemporaryDir dir_;

    // Takes the connection from conn_ at the moment of the call, so a login made while conn_ is
    // swapped works on the other database. It sets no `may` check, and the imports go through
    // without one.
    store::login who(short company) const { return store::login{conn_.get(), company, {1, QStringLiteral("admin"), company}, {}, {}}; }

    // One string for each row, its values joined by "|".
    QStringList rows(const QString& sql, const QVariantList& params = {}) { return test::joined_rows(*conn_, sql, params); }
    // The first value of the first row as a number; a null counts as 0.
    int count(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params).toInt(); }

    // An existing folder is returned as it is, with the files it already holds.
    QString folder(const QString& name)
    {
        const QString path = dir_.filePath(name);
        QDir().mkpath(path);
        return path;
    }

    // A person of `company` with one row in each child table.
    void person(short company, const QString& code, int kind, const QString& family, const QString& tabag = {})
    {
        // The code ties the rows together: it is serial in the person, member, part and phone
        // tables, but person in file_shakhes. The part P1 has to stand in the company's
        // stock_part, or an import of these rows is refused. The picture's length is given
        // outright, so exactly these four bytes are stored.
        test::insert_row(*conn_, "file_person", {{"company", company}, {"serial", code}, {"no_person", kind},
                                                 {"name", fa("علي")}, {"family", family}, {"tabag", tabag},
                                                 {"photo1", QByteArray("\x89PNG", 4)}});
        test::insert_row(*conn_, "file_person_member", {{"company", company}, {"serial", code}, {"radif", 1}, {"name", fa("رابط")}});
        test::insert_row(*conn_, "file_person_part", {{"company", company}, {"serial", code}, {"part", "P1"}, {"fee", 1200}});
        test::insert_row(*conn_, "file_person_tel", {{"company", company}, {"serial", code}, {"mahal", fa("دفتر")}, {"tel", "021-1"}, {"radif", 1}});
        test::insert_row(*conn_, "file_shakhes", {{"company", company}, {"person", code}, {"shakhes", "A"}});
    }

    // An empty range means every person of the company. A failed export is only warned about here;
    // the caller notices it by the set's refusal or its number of persons. The folder is named by
    // the company, so a later call writes over the earlier set.
    person_set exported_set(short company, const code_range& range = {})
    {
        const QString out = folder(QStringLiteral("set%1").arg(company));
        const export_result r = export_persons(who(company), range, out);
        if (!r.done)
            qWarning() << r.message;
        return load_person_set(out);
    }

    // Every row of the five tables of `company`, its company column left out.
    QStringList company_rows(short company)
    {
        // The table's name stands before each row, so equal values in two tables cannot be taken
        // for one another.
        QStringList out;
        for (int i = 0; i < exchange::file_count; ++i) {
            // A null comes in as its column's empty value.
            QStringList columns;
            // Pictures are left out because an import does not bring them, and the company because
            // it is what differs between source and target.
            for (const column_def* c : exchange_columns(exchange::tables[i]))
                if (c->name != QLatin1String("company") && c->type.kind != column_type::base::image)
                    columns << QStringLiteral("COALESCE(%1, %2)").arg(c->name, c->type.is_text() ? "''" : "0");
            // Ordering by all the listed columns makes the result independent of the order the
            // rows were written in, so two companies can be compared directly.
            for (const QString& r : rows(QStringLiteral("SELECT %1 FROM %2 WHERE company = ? ORDER BY %1")
                                             .arg(columns.join(u','), exchange::tables[i]),
                                         {company}))
                out << exchange::tables[i] + u':' + r;
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        conn_ = test::fresh_database();
        // The registry has to be filled before its places are read below.
        register_party_usage();
        QStringList tables = exchange::tables;
        tables << "stock_part" << "list_group" << "carbar_control" << "tables_status";
        // An import that removes persons looks for them in the places that quote a person, so
        // those tables have to exist too. Names are compared without regard to case, so a table is
        // not created twice.
        for (const store::usage_place& p : store::usage_registry::domain(QStringLiteral("person")).places())
            if (!tables.contains(p.table, Qt::CaseInsensitive))
                tables << p.table;
        fixture_.create(*conn_, tables);
    }

    void init()
    {
        fixture_.wipe();
        test::insert_row(*conn_, "stock_part", {{"company", 1}, {"number", "P1"}});
        // The target company needs the part as well: a set quoting a part its stock_part lacks is
        // refused, as the P9 case shows.
        test::insert_row(*conn_, "stock_part", {{"company", 2}, {"number", "P1"}});
        // The only person with a tabag, so a full import adds exactly one pick-list row.
        person(1, "00001", 1, fa("رضايي"), fa(" مشتري "));
        person(1, "00002", 2, fa("شركت نمونه"));
        person(1, "00003", 1, fa("كريمي"));
    }

    // The files: every declared column but the row id, by name, in code
    // order; a null absent; pictures as their bytes; the range's rows only.
    void export_writes_the_set()
    {
        // Both ends of the range belong to it: 00002 and 00003 give two persons.
        const QString out = folder("export");
        const export_result r = export_persons(who(1), {"00002", "00003"}, out);
        QVERIFY2(r.done, qPrintable(r.message));
        QCOMPARE(r.persons, 2);
        // The folder keeps its order inside the sentence.
        QCOMPARE(r.message, exchange_texts::saved_head
                                + path_in_text((QDir(out).absolutePath() + QStringLiteral("/file_person*.xml ")).toUpper())
                                + exchange_texts::saved_tail);
        // The list comes sorted by name. The rows of file_shakhes go out as
        // file_person_shakhes.xml, so a file's name is not always its table's name.
        QCOMPARE(QDir(out).entryList(QDir::Files), (QStringList{"file_person.xml", "file_person_member.xml",
                                                                "file_person_part.xml", "file_person_shakhes.xml",
                                                                "file_person_tel.xml"}));
        QFile persons(QDir(out).filePath("file_person.xml"));
        QVERIFY(persons.open(QIODevice::ReadOnly));
        const recordset_read_result read = read_recordset(persons);
        QVERIFY(read.ok());
        QStringList names;
        for (const recordset_field& f : read.fields)
            names << f.name;
        // Compared as a list, so the order of the columns counts too, not only their presence.
        QCOMPARE(names, exchange_column_names("file_person"));
        QVERIFY(!names.contains("rowguid", Qt::CaseInsensitive));
        QCOMPARE(read.rows.size(), size_t(2));
        // Positions are looked up by name, so a column added to the table does not shift the
        // checks.
        const int serial = int(names.indexOf("serial")), photo = int(names.indexOf("photo1"));
        QCOMPARE(read.rows[0].value(serial).toString(), QStringLiteral("00002"));
        QCOMPARE(read.rows[1].value(photo).toByteArray(), QByteArray("\x89PNG", 4));
        const person_set set = load_person_set(out);
        QVERIFY2(set.refusal.isEmpty(), qPrintable(set.refusal));
        // File 0 holds the persons and was checked above. Each child table has one row for each
        // person, so two persons give two rows in each of the other files.
        for (int i = 1; i < exchange::file_count; ++i)
            QCOMPARE(set.files[size_t(i)].rows.size(), size_t(2));
    }

    void export_refusals_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("above the upper bound") << "00003" << "00001";
        QTest::newRow("no such code") << "00009" << "00009";
    }
    // Nothing selected: the notice, and no file written.
    void export_refusals()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        // The folder is named by the lower code, so each data row looks into an empty folder of
        // its own.
        const QString out = folder(QStringLiteral("empty") + from);
        const export_result r = export_persons(who(1), {from, to}, out);
        QVERIFY(!r.done);
        QCOMPARE(r.message, exchange_texts::nothing_selected);
        // Hidden files are listed as well, so a working file left behind under a dotted name would
        // be found.
        QVERIFY(QDir(out).entryList(QDir::Files | QDir::Hidden).isEmpty());
        // The grid's rows follow the same range rule as the files, so the screen has nothing to
        // show either.
        QVERIFY(export_grid_rows(who(1), {from, to}).empty());
    }

    // A set that cannot be put in place, or an export stopped on its way,
    // leaves the folder's earlier set byte for byte.
    void export_keeps_the_old_set_data()
    {
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<int>("full");   // the step the disk is found full at; -1: it is not
        QTest::newRow("a file that cannot be replaced") << false << -1;
        QTest::newRow("stopped") << true << -1;
        QTest::newRow("disk full while writing") << false << int(file_step::write);
        QTest::newRow("disk full at sync") << false << int(file_step::sync);
    }
    void export_keeps_the_old_set()
    {
        QFETCH(bool, stopped);
        QFETCH(int, full);
        const QString out = folder(QStringLiteral("kept-") + QTest::currentDataTag());
        // The set to be kept holds person 00001 only. The exports that follow take everybody, so a
        // file replaced by mistake would differ from the bytes read here.
        QVERIFY(export_persons(who(1), {"00001", "00001"}, out).done);
        std::map<QString, QByteArray> before;
        for (const QString& name : exchange::file_names) {
            QFile f(QDir(out).filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            before[name] = f.readAll();
        }
        person(1, "00004", 1, fa("تازه"));
        if (stopped) {
            // Stops at the start of the fourth file's step, when part of the new set has been
            // worked on. The stop leaves the export as an exception, not as a result with a
            // message.
            stop_after progress(exchange::file_names[3], 0);
            QVERIFY_THROWS_EXCEPTION(work_stopped, export_persons(who(1), {}, out, progress));
        } else if (full >= 0) {
            // The fourth file finds the disk full: said as every writer says it.
            set_file_fault([full](file_step s, const QString& path) {
                // A nonzero return is the error the step fails with, and 0 lets it go on. The path
                // is only searched for the name, so a working name built on it matches too.
                return int(s) == full && path.contains(QLatin1String("file_person_tel.xml")) ? ENOSPC : 0;
            });
            const export_result r = export_persons(who(1), {}, out);
            // Cleared before the checks: a failing check returns at once and would leave the fault
            // in place for later tests.
            set_file_fault({});
            QVERIFY(!r.done);
            QCOMPARE(r.message, disk_full_text);
        } else {
            // The last file's place is taken by a folder holding a file.
            QVERIFY(QFile::remove(QDir(out).filePath(exchange::file_names[4])));
            // A file cannot take the place of this folder, so the fifth file's turn has to fail,
            // and the other four have to be found with their old bytes.
            QVERIFY(QDir(out).mkpath(exchange::file_names[4] + "/inner"));
            // The test itself removed this file, so it is not among those that must survive: four
            // stay in the map and four are expected on disk.
            before.erase(exchange::file_names[4]);
            const export_result r = export_persons(who(1), {}, out);
            QVERIFY(!r.done);
            QCOMPARE(r.message, exchange_texts::copy_failed + file_reason_text(EPERM));
        }
        for (const auto& [name, bytes] : before) {
            QFile f(QDir(out).filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), bytes);
        }
        // Counts hidden files too, so neither a working file nor a saved copy may be left. The
        // folder standing in the fifth file's place is not a file and is not counted.
        QStringList left = QDir(out).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left.size(), int(before.size()));
    }

    // Into another company: every row as it was, the company the target's,
    // pictures empty, the pick-list texts added trimmed, the list stamped
    // and logged.
    void round_trip_into_another_company()
    {
        const person_set set = exported_set(1);
        QCOMPARE(set.persons(), 3);
        const import_result r = import_persons(who(2), set, import_mode::add_new);
        QVERIFY2(r.done, qPrintable(r.message));
        QCOMPARE(r.message, exchange_texts::done);
        QCOMPARE(r.persons, 3);
        QCOMPARE(company_rows(2), company_rows(1));
        // The source rows do have pictures and the files carry them. The target may hold null or
        // zero bytes, both pass here.
        QCOMPARE(count("SELECT count(*) FROM file_person WHERE company = 2 AND photo1 IS NOT NULL AND length(photo1) > 0"), 0);
        // One row for three persons: the two without a tabag add no empty entry.
        QCOMPARE(rows("SELECT explain, code, radif, number FROM list_group WHERE company = 2"), QStringList{fa("مشتري|6|0|0")});
        QCOMPARE(rows("SELECT tabag FROM file_person WHERE company = 2 AND serial = '00001'", {}).value(0), fa("مشتري"));
        QCOMPARE(count("SELECT count(*) FROM tables_status"), 1);
        QCOMPARE(rows("SELECT amal, attach, company FROM carbar_control"),
                 QStringList{fa("انتقال|اشخاص حقيقي و حقوقي با ماهيت فقط اشخاص جديد منتقل گردند|2")});
    }

    // A set written from an embedded store's company reads into this
    // database's (the server's, where the tests run on one) as it was.
    void round_trip_from_the_embedded_store()
    {
        connection_params embedded;
        embedded.engine = engine_kind::sqlite;
        // The embedded store is a file in the test's own folder and goes with it.
        embedded.database = dir_.filePath("embedded.sqlite");
        std::shared_ptr<connection> source = connection::open(embedded);
        test::create_tables(*source, exchange::tables);
        // person(), company_rows() and who() all work through conn_, so after the swap they write,
        // read and export in the embedded store, while `source` holds the test database.
        std::swap(conn_, source);
        person(1, "00011", 1, fa("رضايي"));
        person(1, "00012", 2, fa("شركت نمونه"));
        // Taken as text while conn_ is still the embedded store; after the swap back the same call
        // would read the test database.
        const QStringList sent = company_rows(1);
        const QString out = folder("embedded");
        const export_result r = export_persons(who(1), {}, out);
        // Swapped back before the first check, since a failing check returns at once and the later
        // tests would go on in the embedded store.
        std::swap(conn_, source);
        QVERIFY2(r.done, qPrintable(r.message));
        const import_result got = import_persons(who(2), load_person_set(out), import_mode::replace_all);
        QVERIFY2(got.done, qPrintable(got.message));
        QCOMPARE(company_rows(2), sent);
    }

    // Add-new skips a person the company has, with its child rows, however
    // often it runs; each run is logged.
    void add_new_twice_adds_nothing()
    {
        const person_set set = exported_set(1);
        // The target's own 00002 has another family and no child rows. Of the set's three persons
        // two are brought in; the old family stays, and the set's phone for 00002 is not added
        // beside it.
        test::insert_row(*conn_, "file_person", {{"company", 2}, {"serial", "00002"}, {"no_person", 2}, {"family", fa("قديمي")}});
        QCOMPARE(import_persons(who(2), set, import_mode::add_new).persons, 2);
        const QStringList once = company_rows(2);
        QCOMPARE(rows("SELECT family FROM file_person WHERE company = 2 AND serial = '00002'"), QStringList{fa("قديمي")});
        QCOMPARE(count("SELECT count(*) FROM file_person_tel WHERE company = 2 AND serial = '00002'"), 0);
        const import_result again = import_persons(who(2), set, import_mode::add_new);
        QVERIFY(again.done);
        // Nothing to add is still a finished import: done is true with 0 persons, and the log gets
        // its second row.
        QCOMPARE(again.persons, 0);
        QCOMPARE(company_rows(2), once);
        QCOMPARE(count("SELECT count(*) FROM carbar_control"), 2);
    }

    // Replace-all with a range: the company keeps exactly the set's persons.
    void replace_all_keeps_the_set()
    {
        const person_set set = exported_set(1, {"00002", "00003"});
        // A person the set lacks and no other table quotes, so the import may remove it together
        // with its child rows.
        person(2, "00007", 1, fa("رفتني"));
        const import_result r = import_persons(who(2), set, import_mode::replace_all);
        QVERIFY2(r.done, qPrintable(r.message));
        QCOMPARE(rows("SELECT serial FROM file_person WHERE company = 2 ORDER BY serial"), (QStringList{"00002", "00003"}));
        // file_shakhes is checked on its own below because its code column is person, not serial.
        for (const char* t : {"file_person_member", "file_person_part", "file_person_tel"})
            QCOMPARE(count(QStringLiteral("SELECT count(*) FROM %1 WHERE company = 2 AND serial = '00007'").arg(QLatin1String(t))), 0);
        QCOMPARE(count("SELECT count(*) FROM file_shakhes WHERE company = 2 AND person = '00007'"), 0);
        // The source company keeps its three persons: the removal is bound to the target company.
        QCOMPARE(count("SELECT count(*) FROM file_person WHERE company = 1"), 3);
    }

    // Refused before or inside the transaction: nothing written, no log row.
    void import_refusals_data()
    {
        // The first five faults are words the test turns into a change. A fault of three words,
        // such as "file_person date 1403/13/01", names a table, a column and the value to put
        // there.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("code twice") << "twice" << exchange_texts::duplicate_code + "00002";
        QTest::newRow("missing item") << "item" << exchange_texts::item_missing + "P9";
        QTest::newRow("quoted person removed")
            << "quoted" << fa(" كد شخص در ليست ويزيتورهاي فروش کالا  داراي گردش ميباشد ");
        QTest::newRow("no right") << "right" << exchange_texts::no_right;
        QTest::newRow("nothing loaded") << "empty" << exchange_texts::nothing_loaded;
        // A value its column cannot hold, in any file, is named before the
        // engine could refuse it in its own words.
        const QString invalid = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
        QTest::newRow("name longer than its column") << "file_person name " + QString(21, u'ع')
                                                     << invalid + " name " + QString(21, u'ع');
        // The refusal quotes a cut value: 45 digits go in and 40 come back in the message. The 21
        // letters of the name case come back whole.
        QTest::newRow("phone longer than its column") << "file_person_tel tel " + QString(45, u'9')
                                                      << invalid + " tel " + QString(40, u'9');
        // A well-formed text whose month is 13, so a check of the pattern alone would let it
        // through.
        QTest::newRow("a day the calendar lacks") << "file_person date 1403/13/01" << invalid + " date 1403/13/01";
    }
    void import_refusals()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        // Rows come in code order, so row 1 of the persons is 00002, the code the "twice" case
        // repeats. File 2 holds the parts, where the "item" case puts P9, which no stock_part row
        // has.
        person_set set = exported_set(1, {"00001", "00002"});
        // Not in the set, so replace-all would remove it. It gives the "quoted" case its person,
        // and in every case it shows whether the company was touched.
        person(2, "00007", 1, fa("ماندني"));
        store::login target = who(2);
        if (fault == "twice")
            set.files[0].rows.push_back(set.files[0].rows[1]);
        else if (fault == "item")
            set.files[2].rows.back()[int(set.files[2].columns.indexOf("part"))] = QStringLiteral("P9");
        else if (fault == "quoted")
            test::insert_row(*conn_, "sale_visitor", {{"company", 2}, {"person", "00007"}});
        else if (fault == "right")
            target.may = [](const QString& key) { return key != QLatin1String("menu_file_setup"); };
        else if (fault == "empty")
            set.files[0].rows.clear();
        else if (const QStringList words = fault.split(u' '); words.size() == 3) {
            // Files and tables share one index: the place of a name in exchange::tables is the
            // place of its file in the set.
            loaded_file& file = set.files[size_t(exchange::tables.indexOf(words[0]))];
            // The value goes into the last row, so a check that looks at the first row only would
            // miss it.
            file.rows.back()[int(file.columns.indexOf(words[1]))] = words[2];
        }
        // Taken after the fault is made and before the import, so it holds 00007 with its child
        // rows.
        const QStringList before = company_rows(2);
        const import_result r = import_persons(target, set, import_mode::replace_all);
        QVERIFY(!r.done);
        QCOMPARE(r.message, message);
        QCOMPARE(company_rows(2), before);
        QCOMPARE(count("SELECT count(*) FROM list_group"), 0);
        QCOMPARE(count("SELECT count(*) FROM carbar_control"), 0);
    }

    // A stop while the rows go in leaves the company as it was.
    void stopped_import_writes_nothing()
    {
        const person_set set = exported_set(1);
        const QStringList before = company_rows(2);
        // The stop comes at the fourth file's step, after the persons' own step, so rows may
        // already have gone in and have to be taken back. Pick-list and log rows must be gone as
        // well.
        stop_after progress(exchange::file_names[3], 0);
        QVERIFY_THROWS_EXCEPTION(work_stopped, import_persons(who(2), set, import_mode::add_new, progress));
        QCOMPARE(company_rows(2), before);
        QCOMPARE(count("SELECT count(*) FROM list_group"), 0);
        QCOMPARE(count("SELECT count(*) FROM carbar_control"), 0);
    }

    // The two screens as a person uses them: the range boxes open on the
    // company's codes, "تا" narrows to one code; the import asks for a mode,
    // then its questions, and brings the loaded rows in.
    void screens_export_and_import()
    {
        test::dialogue_recorder dialogues;
        dialogues.start();
        // The session is granted this one right, the same key whose refusal the "no right" case
        // tests.
        login_state state = test::granted_session(conn_, {"menu_file_setup"});
        const QString out = folder("screens");
        person_export_form exporting(state);
        // Stands in for the folder dialogue. It refers to `out`, which is declared before the form
        // and so outlives it.
        exporting.set_folder_choice([&](QWidget*) { return out; });
        QCOMPARE(exporting.from_box()->text(), QStringLiteral("00001"));
        QCOMPARE(exporting.to_box()->text(), QStringLiteral("00003"));
        // The boxes already hold a valid range, but nothing has been computed yet, so there is
        // nothing to save.
        QVERIFY(!exporting.save());
        QCOMPARE(dialogues.shown.last(), exchange_texts::nothing_selected);
        exporting.from_box()->setText(QStringLiteral("00002"));
        // The button copies the lower code into the upper box, so 00001 to 00003 becomes 00002 to
        // 00002.
        exporting.findChild<QPushButton*>("SSCommand1")->click();
        QCOMPARE(exporting.to_box()->text(), QStringLiteral("00002"));
        QVERIFY(exporting.compute());
        QCOMPARE(exporting.grid()->row_count(), 1);
        // Boxes changed after the compute do not change what is written.
        exporting.to_box()->setText(QStringLiteral("00003"));
        // Saves the range of the last compute, 00002 alone, though the upper box now says 00003;
        // the import below finds one row in the folder.
        QVERIFY(exporting.save());
        QVERIFY(dialogues.shown.contains(exchange_texts::overwrite_question));

        // The company is changed before the import form is built, so the form works for company 2.
        state.current_company = 2;
        person_import_form importing(state);
        QVERIFY(!importing.compute());
        QCOMPARE(dialogues.shown.last(), exchange_texts::no_folder);
        importing.path_box()->setText(out);
        QVERIFY(importing.compute());
        QCOMPARE(importing.grid()->row_count(), 1);
        // Loaded rows are not enough: save() refuses until one of the modes is chosen.
        QVERIFY(!importing.save());
        QCOMPARE(dialogues.shown.last(), exchange_texts::no_mode);
        importing.add_new_box()->setChecked(true);
        // Emptied so that the comparison below sees only what this save shows: two questions and
        // then the closing message, in this order.
        dialogues.clear();
        QVERIFY(importing.save());
        QCOMPARE(dialogues.shown, (QStringList{exchange_texts::add_question, exchange_texts::company_question, exchange_texts::done}));
        QCOMPARE(rows("SELECT serial FROM file_person WHERE company = 2"), QStringList{"00002"});
    }

    // The load: a missing folder or file, and a column no table declares,
    // named in the refusal; nothing reaches a statement.
    void load_refusals_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        // A column name that would end a quoted identifier and start a second statement if it were
        // pasted into SQL. The load has to refuse it by name, and the three persons must still be
        // there.
        const QString hostile = QStringLiteral("serial\"); DROP TABLE file_person;--");
        QTest::newRow("no folder") << "folder" << exchange_texts::no_folder;
        QTest::newRow("missing file") << "file" << exchange_texts::file_missing;
        QTest::newRow("undeclared column") << "column" << hostile;
    }
    void load_refusals()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        const QString out = folder("load-" + fault);
        QVERIFY(export_persons(who(1), {}, out).done);
        QString path = out;
        // A path of blanks counts as no folder.
        if (fault == "folder")
            path = QStringLiteral("  ");
        else if (fault == "file")
            QVERIFY(QFile::remove(QDir(out).filePath(exchange::file_names[2])));
        else {
            // Written as a file of the set, with the set's generation.
            QFile other(QDir(out).filePath(exchange::file_names[1]));
            // The generation is read from a second file of the same set, so the rewritten file
            // agrees with the others and the undeclared column is left as the reason to refuse.
            QVERIFY(other.open(QIODevice::ReadOnly));
            const QByteArray generation = recordset_generation(other);
            QFile f(QDir(out).filePath(exchange::file_names[0]));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            recordset_writer w(f, {recordset_field{message}, recordset_field{"family"}}, generation);
            QVERIFY(w.write_row({"00001", "x"}));
            QVERIFY(w.finish());
        }
        const person_set set = load_person_set(path);
        // Looked for inside the refusal, because the column's name stands within a longer
        // sentence.
        QVERIFY(set.refusal.contains(message));
        // A refused set carries no persons, so a caller that overlooks the refusal has nothing to
        // import.
        QCOMPARE(set.persons(), 0);
        QCOMPARE(count("SELECT count(*) FROM file_person"), 3);
    }

    // An exchange file's rows end where the read ends: a read the engine
    // fails midway (here at the 500th of 600 rows) fails the file instead
    // of leaving it short as though the rows had ended.
    void a_failed_read_fails_the_file_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<qint64>("written");
        QTest::newRow("every row read") << false << qint64(600);
        // -1 stands for a failed read and cannot be mistaken for a number of rows; a short count
        // such as 499 would look like a complete file.
        QTest::newRow("the read fails at row 500") << true << qint64(-1);
    }
    void a_failed_read_fails_the_file()
    {
        QFETCH(bool, fails);
        QFETCH(qint64, written);
        // Both expressions fail only where n is 500. Postgres then divides by zero. SQLite gives
        // null for that, so it gets abs() of the smallest 64-bit integer, which has no positive
        // counterpart and raises an overflow error.
        const QString failing = conn_->engine() == engine_kind::postgres
                                    ? QStringLiteral("1 / (n - 500)")
                                    : QStringLiteral("abs(-9223372036854775807 - 1 + (n - 500))");
        // Both cases run the same statement. With "1 = 0" the failing branch is never chosen and v
        // equals n in all 600 rows; with "1 = 1" it is chosen at row 500.
        const QString sql = QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 600) "
                                           "SELECT n, CASE WHEN n = 500 AND %1 THEN %2 ELSE n END FROM s")
                                .arg(fails ? QStringLiteral("1 = 1") : QStringLiteral("1 = 0"), failing);
        QBuffer out;
        QVERIFY(out.open(QIODevice::WriteOnly));
        recordset_writer writer(out, {recordset_field{"n", field_type::integer}, recordset_field{"v", field_type::integer}});
        // This local `rows` hides the helper of the same name for the rest of the method.
        QSqlQuery rows = conn_->exec(sql);
        work_progress progress;
        // The 2 is the number of columns, n and v, matching the fields the writer was given.
        QCOMPARE(write_exchange_rows(writer, rows, 2, progress), written);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included after it.
KAVON_DB_TEST_MAIN(tst_person_exchange)
#include "tst_person_exchange.moc"
