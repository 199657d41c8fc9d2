/*
 * Checks recipient lists from three sides: the hand-over and list file functions called directly,
 * fax_form's buttons and keys driven as a user would, and the form registry that opens the screen.
 * A test with a _data partner takes its inputs and expected results from the partner's rows. Lists
 * are flattened to text by describe() before they are compared. The tests share one database, one
 * login and one temporary folder: init() resets the tables, the login and the fax right, cleanup()
 * takes off the file chooser and the simulated disk faults, and files in the folder stay from test
 * to test.
 */
#include <QDir>
#include <QFile>
#include <cerrno>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include "services/data/text_helpers.h"
#include "access/user_rights.h"
#include "database/connection.h"
#include "database/whole_file.h"
#include "kit/opener.h"
#include "sending/fax_form.h"
#include "sending/recipient_list.h"
#include "sending/sending_forms.h"
#include "services/files/recordset_xml.h"
#include "services/login_state.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::sending;

namespace {

// Decodes the narrow literals as UTF-8, so this source must stay saved as UTF-8 or the Persian
// texts stop matching.
QString u(const char* text) { return QString::fromUtf8(text); }

// Test rows carry the kind as text because the word also serves as a file name. Any word but sms
// and email ends up as fax, so a further kind needs its own branch before a test row names it.
const sending_kind_decl& kind_named(const QString& name)
{
    if (name == QLatin1String("sms"))
        return kind_decl(sending_kind::sms);
    if (name == QLatin1String("email"))
        return kind_decl(sending_kind::email);
    return kind_decl(sending_kind::fax);
}

// The order is address, name, text, number. The default number 0 is also what rows read from a
// list file carry, so expected rows for loaded lists leave it out.
recipient row(const QString& address, const QString& name, const QString& text = {}, int radif = 0)
{
    return {address, name, text, radif};
}

// One line per recipient as text|address|name|number, so a failed comparison prints readable lists
// and a wrong order shows as well. A null text and an empty one look the same here, which lets a
// text that was null before saving match what the file gives back.
QString describe(const std::vector<recipient>& rows)
{
    QStringList out;
    for (const recipient& r : rows)
        out << QStringLiteral("%1|%2|%3|%4").arg(r.text, r.address, r.name).arg(r.radif);
    return out.join(u'\n');
}

// One row as a listing screen hands it over. The key names the address field and so decides which
// kind of screen picks the row up. The serial is the same in each row built here, so the duplicate
// tests rest on name and address alone.
QVariantMap handed(const QString& key, const QString& address, const QString& name, const QString& subject = {})
{
    QVariantMap m{{QStringLiteral("serial"), QStringLiteral("00001")}, {QStringLiteral("name"), name}, {key, address}};
    // Tests for null, not empty: without a subject the key is absent from the map, while an empty
    // subject would still be put in.
    if (!subject.isNull())
        m.insert(QStringLiteral("subject"), subject);
    return m;
}

} // namespace

// Lets the vector travel through QVariant, which addColumn() and QFETCH need. It has to stand
// outside the namespaces and ahead of the first use of the type.
Q_DECLARE_METATYPE(std::vector<kavon::sending::recipient>)

// The lists of the sending screens: what a hand-over puts in the grid, the
// list files written and read back, a file of another kind refused with the
// grid untouched, and the screens' list buttons, on both engines.
class tst_recipient_lists : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    // The tables are created once for the class and wiped before each test, data rows included.
    test::tables_fixture fixture_;
    // The login handed to the screens. init() assigns it to current_login() as well; a test that
    // changes it later, as with the transfer folder, changes this object and not that one.
    login_state state_;
    // Collects the notices in the order shown. Tests clear it just before the action they check,
    // so that an exact comparison of the list counts that action's notices alone.
    test::dialogue_recorder dialogues_;
    // Lives as long as the test object, so files pile up across tests; a test either removes its
    // file first, overwrites it, or compares the folder before and after.
    QTemporaryDir folder_;

    // Replaces the whole set of rights with a fresh one, so flags other than the fax right fall
    // back to their defaults.
    void grant_fax(bool held)
    {
        rights_result r;
        r.flags.right_fax = held;
        current_rights().set(r);
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {QStringLiteral("fax_setup"), QStringLiteral("fax_carbar_control"),
                                 QStringLiteral("carbar"), QStringLiteral("carbar_report")});
    }
    void cleanupTestCase() { conn_.reset(); }

    // Qt Test runs this before each data row too, so a row can't see the login or table contents
    // left by the one before.
    void init()
    {
        fixture_.wipe();
        state_ = test::admin_session(conn_, 7, 1);
        state_.today_persian = QStringLiteral("1403/05/01");
        state_.file_transfer_folder = folder_.path();
        // Comes after the date and folder are filled in, so that code reading the current login
        // sees the same values as a screen given state_.
        current_login() = state_;
        grant_fax(true);
        dialogues_.start();
    }
    // Runs even when a check has failed and left its test early, which is why the hooks are taken
    // off here: a fault left in place would break the file writes of later tests.
    void cleanup()
    {
        set_file_fault({});
        dialogues_.stop();
        sending_screen::set_list_file_chooser({});
    }

    // A hand-over lists each distinct row with an address once, by name in
    // Persian order, numbered from 1; a fax loses its final comma and a lone
    // comma is no number.
    void handover_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QVariantList>("given");
        QTest::addColumn<std::vector<recipient>>("expected");
        // The blank address drops out, and the remaining two swap places by name: 0935 was given
        // last but gets number 1, and 0912 gets 2. The subject of the hand-over arrives as the
        // recipient's text.
        QTest::newRow("sms: ordered by name, blanks left out")
            << "sms"
            << QVariantList{handed("mobile", "0912", u("ياسر")), handed("mobile", "", u("بي شماره")),
                            handed("mobile", "0935", u("آرش"), u("سلام"))}
            << std::vector<recipient>{row("0935", u("آرش"), u("سلام"), 1), row("0912", u("ياسر"), {}, 2)};
        // Three rows with one number become two: the pair that agrees in name and number
        // collapses, the other name stays although its number is the same.
        QTest::newRow("sms: same name and number once, same number twice by name")
            << "sms"
            << QVariantList{handed("mobile", "0912", u("علي")), handed("mobile", "0912", u("علي")),
                            handed("mobile", "0912", u("رضا"))}
            << std::vector<recipient>{row("0912", u("رضا"), {}, 1), row("0912", u("علي"), {}, 2)};
        // "021555," becomes "021555", while the comma inside "021,12" stays. "," has nothing left
        // after the cut and drops out, and the last row has no fax field at all. By name 021,12
        // comes first.
        QTest::newRow("fax: final comma dropped, lone comma out")
            << "fax"
            << QVariantList{handed("fax", "021555,", u("دفتر")), handed("fax", ",", u("هيچ")),
                            handed("fax", "021,12", u("انبار")), handed("mobile", "0912", u("موبايل"))}
            << std::vector<recipient>{row("021,12", u("انبار"), {}, 1), row("021555", u("دفتر"), {}, 2)};
        // The second row holds a mobile number but no e_mail field, so one recipient is left.
        QTest::newRow("e-mail reads only its address")
            << "email"
            << QVariantList{handed("e_mail", "a@b.ir", u("الف")), handed("mobile", "0912", u("ب"))}
            << std::vector<recipient>{row("a@b.ir", u("الف"), {}, 1)};
    }
    void handover()
    {
        QFETCH(QString, kind);
        QFETCH(QVariantList, given);
        QFETCH(std::vector<recipient>, expected);
        QCOMPARE(describe(recipients_from_handover(kind_named(kind), given)), describe(expected));
    }

    // A list file holds the subject, name and address columns and reads back
    // as written (ordered by name): Persian, quotes, markup characters, an
    // empty list.
    void file_round_trip_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<std::vector<recipient>>("rows");
        // The first text has both kinds of quote and the name has an ampersand and angle brackets,
        // characters that XML must escape. The second name sorts ahead of the first, so the rows
        // come back in the other order.
        QTest::newRow("sms with texts")
            << "sms"
            << std::vector<recipient>{row("0912", u("شركت \"نو\" & <پارس>"), u("متن 'اول' \"دوم\"")),
                                      row("+98935", u("آرمان"), QString())};
        QTest::newRow("e-mail") << "email"
                                << std::vector<recipient>{row("x@y.ir", u("ياسمن")), row("a@b.ir", u("بهرام"))};
        // Commas are part of a fax number here and must come back untouched.
        QTest::newRow("fax with commas") << "fax" << std::vector<recipient>{row("9,021,55", u("دفتر مركزي"))};
        // An empty list must still give a readable file: the read has to return a value holding no
        // rows, which is different from a failed read.
        QTest::newRow("empty") << "fax" << std::vector<recipient>{};
    }
    void file_round_trip()
    {
        QFETCH(QString, kind);
        QFETCH(std::vector<recipient>, rows);
        const sending_kind_decl& k = kind_named(kind);
        // Named by kind, so both fax rows use the same fax.xml. The empty list is written over the
        // one with a recipient and must replace it completely.
        const QString path = folder_.filePath(kind + QStringLiteral(".xml"));
        QString why;
        QVERIFY2(write_list_file(k, path, rows, &why), qPrintable(why));
        const auto back = read_list_file(k, path, &why);
        QVERIFY2(back.has_value(), qPrintable(why));
        std::vector<recipient> expected = rows;
        // The rows go in unsorted, so the expected list is sorted with the same function that
        // defines the order for the screens.
        order_by_name(expected);
        QCOMPARE(describe(*back), describe(expected));

        // The columns in their order, each a text of 200.
        QFile in(path);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const recordset_read_result read = read_recordset(in);
        QVERIFY(read.ok());
        QStringList names;
        for (const recordset_field& f : read.fields) {
            names << f.name;
            // This width is the limit that the test of overlong values steps over by one.
            QCOMPARE(f.max_length, 200);
        }
        QCOMPARE(names, list_file_columns(k));
    }

    // A value longer than the column is refused and the old file stays.
    void an_overlong_value_is_refused()
    {
        const sending_kind_decl& k = kind_decl(sending_kind::fax);
        const QString path = folder_.filePath(QStringLiteral("long.xml"));
        QVERIFY(write_list_file(k, path, {row("021", u("الف"))}));
        // 201 characters against a column of 200: the shortest value that must be refused.
        QVERIFY(!write_list_file(k, path, {row("021", QString(201, u'ب'))}));
        QCOMPARE(read_list_file(k, path)->size(), size_t(1));
    }

    void file_names_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("name");
        // The date digits come from the stamp with the slashes taken out, hour and minute from the
        // separate time: 1402/05/12 and 9:05 give 14020512_9_5, not 09_05.
        QTest::newRow("no leading zeros") << "sms" << "1402/05/12  09:05:00 " << QTime(9, 5) << "SMS_file14020512_9_5.xml";
        QTest::newRow("e-mail") << "email" << "1403/12/30  23:59:59 " << QTime(23, 59) << "email_file14031230_23_59.xml";
        // Hour and minute 0 are each written as a single 0, and the stamp's ten seconds leave no
        // trace in the name.
        QTest::newRow("fax at midnight") << "fax" << "1404/01/01  00:00:10 " << QTime(0, 0) << "fax_file14040101_0_0.xml";
    }
    void file_names()
    {
        QFETCH(QString, kind);
        QFETCH(QString, stamp);
        QFETCH(QTime, time);
        QFETCH(QString, name);
        QCOMPARE(list_file_name(kind_named(kind), stamp, time), name);
    }

    // A file that is no list of this screen's kind is refused with the
    // notice, and the grid keeps exactly the rows it had.
    void a_foreign_file_is_refused_data()
    {
        // "email" and "persons" are labels that choose how the file is built; other content is
        // written to the file byte for byte.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        QTest::newRow("an e-mail list") << QByteArray("email") << true;
        QTest::newRow("another exchange file") << QByteArray("persons") << true;
        QTest::newRow("not xml") << QByteArray("Name,Mobile\r\n") << true;
        // Stands for a cancelled choice: no file is made and the chooser returns an empty path,
        // which must lead to the same notice as a wrong file.
        QTest::newRow("no file chosen") << QByteArray() << false;
    }
    void a_foreign_file_is_refused()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        const QString path = folder_.filePath(QStringLiteral("foreign.xml"));
        // The path is shared by the data rows, so the previous row's file has to go first.
        QFile::remove(path);
        if (content == "email") {
            // A well-formed list in every respect but its kind, so the refusal must come from the
            // columns and not from a read error.
            QVERIFY(write_list_file(kind_decl(sending_kind::email), path, {row("a@b.ir", u("الف"))}));
        } else if (content == "persons") {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            // Has a fax column of the right width among others. A matching address column alone
            // must not make a file pass as a fax list.
            recordset_writer w(out, {{QStringLiteral("serial"), field_type::text, 20},
                                     {QStringLiteral("person_name"), field_type::text, 200},
                                     {QStringLiteral("fax"), field_type::text, 200}});
            QVERIFY(w.write_row({QStringLiteral("1"), u("الف"), QStringLiteral("021")}));
            QVERIFY(w.finish());
        } else if (exists) {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            // The file is closed, and its buffer flushed, when out leaves this block, before the
            // form reads the path.
            out.write(content);
        }
        fax_form form(state_, {{recipients_arg, QVariantList{handed("fax", "021", u("دفتر"))}}});
        // Includes the row numbers, so renumbering during a refused load would fail the test too.
        const auto before = describe(form.grid()->recipients());
        // Captures the test's locals by reference; it is called within load_list() below, while
        // they still exist.
        sending_screen::set_list_file_chooser([&](QWidget*) { return exists ? path : QString(); });
        dialogues_.clear();
        QVERIFY(!form.load_list());
        QCOMPARE(dialogues_.shown, QStringList{u(" اشکالي در انتخاب فايل وجود دارد ")});
        QCOMPARE(describe(form.grid()->recipients()), before);
    }

    // The screen's buttons: the list saved under its name in the transfer
    // folder and loaded again after the rows already there; the checks
    // before the save in order.
    void the_screen_saves_and_loads_its_list()
    {
        // Sorted by name, the second entry gets number 1 as 026, its final comma gone, and the
        // first gets 2.
        fax_form form(state_, {{recipients_arg, QVariantList{handed("fax", "021", u("دفتر")),
                                                             handed("fax", "026,", u("انبار"))}}});
        QCOMPARE(form.grid()->recipient_count(), 2);
        const QString path = form.save_list();
        QVERIFY(!path.isEmpty());
        // Only the prefix is compared, because list_file_name() builds the rest from a date and a
        // time.
        QVERIFY(QFileInfo(path).fileName().startsWith(QStringLiteral("fax_file")));
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(folder_.path()).absoluteFilePath());
        // The notice shows the path with native separators and in upper case, while save_list()
        // returns it unchanged; that return value is what the chooser hands back below.
        QCOMPARE(dialogues_.shown.last(), u(" فايل ") + path_in_text(QDir::toNativeSeparators(path).toUpper()) + u(" ذخيره شد "));

        sending_screen::set_list_file_chooser([&](QWidget*) { return path; });
        QVERIFY(form.load_list());
        QCOMPARE(form.file_box()->text(), path.toUpper());
        // Loading appends: the two handed rows keep numbers 1 and 2, and the same two follow with
        // 0, since a list file has no column for the number. Duplicates of rows already there are
        // not filtered out.
        QCOMPARE(describe(form.grid()->recipients()),
                 describe({row("026", u("انبار"), {}, 1), row("021", u("دفتر"), {}, 2), row("026", u("انبار")),
                           row("021", u("دفتر"))}));

        // Nothing listed; no transfer folder; not confirmed.
        fax_form empty(state_);
        dialogues_.clear();
        QVERIFY(empty.save_list().isEmpty());
        QCOMPARE(dialogues_.shown, QStringList{u(" اطلاعاتي مشخص نشده است ... ")});
        // Two blanks must count as no folder. The form has a row listed, so the check for an empty
        // list is passed and the missing folder gives the only notice.
        state_.file_transfer_folder = QStringLiteral("  ");
        fax_form no_folder(state_, {{recipients_arg, QVariantList{handed("fax", "021", u("دفتر"))}}});
        dialogues_.clear();
        QVERIFY(no_folder.save_list().isEmpty());
        QCOMPARE(dialogues_.shown,
                 QStringList{u(" محلي براي انتقال فايلها در نظر گرفته نشده است لطفا به فرم تعريف كاربر مراجعه نماييد ")});
    }

    // The disk refuses the list (full, read-only, no right to write): the
    // screen says the save failed and the system's reason in Persian, never
    // its English text, and no file is left behind.
    void a_refused_write_says_why_data()
    {
        // The step travels as an int, so file_step needs no metatype declaration; the fault below
        // casts back the same way to compare.
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("reason");
        QTest::newRow("disk full while writing") << int(file_step::write) << ENOSPC << u(" فضاي خالي در ديسک باقي نمانده است ");
        QTest::newRow("disk full at sync") << int(file_step::sync) << ENOSPC << u(" فضاي خالي در ديسک باقي نمانده است ");
        // A used-up quota is reported with the same words as a full disk.
        QTest::newRow("quota at create") << int(file_step::create) << EDQUOT << u(" فضاي خالي در ديسک باقي نمانده است ");
        QTest::newRow("read-only disk") << int(file_step::create) << EROFS << u(" ديسک فقط خواندني است ");
        QTest::newRow("no right to write") << int(file_step::rename) << EACCES << u(" اجازه نوشتن در اين محل وجود ندارد ");
    }
    void a_refused_write_says_why()
    {
        QFETCH(int, step);
        QFETCH(int, error);
        QFETCH(QString, reason);
        // Checks the wording on its own first, so a wrong text is told apart from a wrong notice.
        QCOMPARE(file_reason_text(error), reason);
        fax_form form(state_, {{recipients_arg, QVariantList{handed("fax", "021", u("دفتر"))}}});
        // Other tests leave files here, so the folder is compared with itself rather than with
        // empty. Hidden files count, which would reveal a leftover partial file under a hidden
        // name.
        const QStringList before = QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden);
        // Returns the error number for the one step under test and 0, no fault, for the others, so
        // the save runs normally up to that step.
        set_file_fault([step, error](file_step s, const QString&) { return int(s) == step ? error : 0; });
        dialogues_.clear();
        const QString path = form.save_list();
        set_file_fault({});
        QVERIFY(path.isEmpty());
        QCOMPARE(dialogues_.shown.last(), u(" اشکالي در ذخيره اطلاعات وجود دارد ") + reason);
        QCOMPARE(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden), before);
    }

    // Enter moves on as Tab does; Delete removes the selected rows without
    // a question.
    void the_grid_moves_on_enter_and_deletes_without_a_question()
    {
        // The names are already in order, so 021, 022 and 023 get the numbers 1, 2 and 3.
        fax_form form(state_, {{recipients_arg, QVariantList{handed("fax", "021", u("الف")), handed("fax", "022", u("ب")),
                                                             handed("fax", "023", u("پ"))}}});
        recipient_grid* grid = form.grid();
        grid->setCurrentCell(0, grid->address_column());
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(grid->currentRow(), 0);
        QCOMPARE(grid->currentColumn(), grid->name_column());
        dialogues_.clear();
        // Drops whatever the Enter step left selected, so that Delete meets row index 1 alone, the
        // one with 022.
        grid->clearSelection();
        grid->selectRow(1);
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(dialogues_.shown, QStringList{});
        // The rows left keep their numbers: 1 and 3, with no renumbering to close the gap.
        QCOMPARE(describe(grid->recipients()), describe({row("021", u("الف"), {}, 1), row("023", u("پ"), {}, 3)}));
    }

    // The registered screen takes the hand-over through the opener; without
    // the right it does not open, unless the toolbar opened it.
    void the_opener_hands_over_and_checks_the_right()
    {
        // Must come before create(), which finds the screen by its name in the registry.
        register_sending_forms();
        const QVariantList list{handed("fax", "021", u("دفتر"))};
        grant_fax(false);
        dialogues_.clear();
        QVERIFY(!form_registry::instance().create(QStringLiteral("fax_form"), {{recipients_arg, list}}));
        QCOMPARE(dialogues_.shown, QStringList{u(" امکان دسترسي نداريد ")});
        // Still without the right: the argument alone makes the difference from the refused call
        // above. The pointer owns the widget, which is created without a parent.
        std::unique_ptr<QWidget> toolbar(form_registry::instance().create(
            QStringLiteral("fax_form"), {{recipients_arg, list}, {opened_by_toolbar_arg, true}}));
        QVERIFY(toolbar);
        grant_fax(true);
        std::unique_ptr<QWidget> w(form_registry::instance().create(QStringLiteral("fax_form"), {{recipients_arg, list}}));
        // Gives null for a widget of another class, so the check below guards the access to the
        // grid.
        auto* form = qobject_cast<fax_form*>(w.get());
        QVERIFY(form);
        QCOMPARE(describe(form->grid()->recipients()), describe({row("021", u("دفتر"), {}, 1)}));
    }
};

// Supplies the program's entry point. The .moc include below is needed because the Q_OBJECT class
// is defined in a .cpp.
KAVON_DB_TEST_MAIN(tst_recipient_lists)
#include "tst_recipient_lists.moc"
