// Finalising and un-finalising the automation's nine kinds of document by
// registration date on the engine under test: the dates each action
// proposes, what a range changes and logs, the letters ultimately finalised,
// other companies and kinds left alone, a failure undoing the whole run, and
// the un-finalise window as its menu item opens it.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

#include "access/user_rights.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "kit/finalise/period_finalise.h"
#include "kit/finalise/period_range_panel.h"
#include "kit/finalise/unfinalise_screen.h"
#include "kit/opener.h"
#include "kit/session.h"
#include "secretariat/finalise/period_finalise.h"
#include "secretariat/secretariat_forms.h"
#include "services/login_state.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using kit::period_action;

namespace {

// A date box with its slashes and no digits, ten characters long like a real date. The tests
// expect it wherever there is no date to show, such as the last finalised date of a kind with
// nothing final.
const QString blank = QStringLiteral("    /  /  ");

// One kind: its finalise dialog, its un-finalise entry, the texts of both
// log rows, its table and its kind in the letter table (0: a table of its
// own).
struct kind_row {
    // Finds the kind's rules through finalise_member_named and picks the kind in kind_of. It is
    // read as Latin-1, so it has to stay plain ASCII.
    const char* form;
    const char* entry;
    // Both prefixes begin and end with a blank, because the run's log text is built by putting the
    // start date straight after them.
    const char* finalise_prefix;
    // Kept apart from the finalise prefix because the wording differs for some kinds. The two fax
    // prefixes differ in the letter kaf alone, so the texts must not be normalised or merged.
    const char* unfinalise_prefix;
    // Five kinds share kavon_sanad, so for those the table name does not identify the kind and
    // letter_kind has to go with it.
    const char* table;
    // Stored in no_sanad. Zero also steers put() and listed() to the serial column and decides
    // which finalise proposal is expected.
    int letter_kind;
};

// In the un-finalise list's order.
const kind_row kinds[] = {
    {"kavon_auto_nameh_in_final", "نامه هاي وارده", " اسناد اتوماسيون اداري نامه هاي وارده از تاريخ ", " اسناد کاونخانه نامه هاي وارده از تاريخ ", "kavon_sanad", 1},
    {"kavon_auto_nameh_out_final", "نامه هاي صادره", " اسناد کاونخانه نامه هاي صادره از تاريخ ", " اسناد کاونخانه نامه هاي صادره از تاريخ ", "kavon_sanad", 2},
    {"kavon_auto_nameh_int_final", "نامه هاي داخلي", " اسناد اتوماسيون اداري نامه هاي داخلي از تاريخ ", " اسناد کاونخانه نامه هاي داخلي از تاريخ ", "kavon_sanad", 3},
    {"kavon_auto_baygan_final", "بايگاني و آرشيو", " اسناد بايگاني و آرشيو از تاريخ ", " اسناد بايگاني و آرشيو از تاريخ ", "kavon_sanad", 4},
    {"kavon_auto_car_final", "مديريت گردش کار", " اسناد مديريت گردش کار از تاريخ ", " اسناد مديريت گردش کار از تاريخ ", "kavon_auto_car", 0},
    {"kavon_auto_fax_final", "مديريت فكس", " اسناد مديريت فكس از تاريخ ", " اسناد مديريت فکس از تاريخ ", "kavon_auto_fax", 0},
    {"kavon_auto_email_final", "مديريت ايميل", " اسناد مديريت ايميل از تاريخ ", " اسناد مديريت ايميل از تاريخ ", "kavon_auto_email", 0},
    {"kavon_auto_payam_final", "مديريت اطلاع رساني", " اسناد مديريت اطلاع رساني از تاريخ ", " اسناد مديريت اطلاع رساني از تاريخ ", "kavon_auto_payam", 0},
    {"kavon_auto_nameh_final", "مديريت تحرير نامه", " اسناد تحرير نامه از تاريخ ", " اسناد تحرير نامه از تاريخ ", "kavon_sanad", 5},
};

// Returns a reference into the static array, not a copy: neighbours(), put_neighbours() and
// proposal() recognise the kind under test by comparing addresses.
const kind_row& kind_of(const QString& form)
{
    for (const kind_row& k : kinds)
        if (form == QLatin1String(k.form))
            return k;
    // An unknown name is a mistake in the test data, so the program stops here. qFatal does not
    // return, which is why no value follows.
    qFatal("no kind %s", qPrintable(form));
}

const char* action_name(period_action a) { return a == period_action::finalise ? "finalise" : "unfinalise"; }

} // namespace

// Most tests store documents with put(), act through a fresh rules() object and read the tables
// back as short texts with finals(), named() and log_row(). The last one goes through the window
// instead. The database is created once, and its rows and the session are reset before each test.
class tst_period_ops : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    // The user who acts in the tests: serial 7, company 1, named in init(). The log row is
    // expected to carry these same values.
    login_state state_;
    // Keeps the messages shown and gives the reply to questions; in the window test 0 declines and
    // 1 accepts.
    test::dialogue_recorder dialogues_;

    // Replaces the whole set of rights, so grant(false) also takes the un-finalise right away from
    // a session that already had it.
    void grant(bool unfinalise_right = true)
    {
        rights_result r;
        // Stays on in both cases, so a refusal after grant(false) can come only from the one right
        // left out below.
        r.flags.right_kavon_auto_updateable = true;
        if (unfinalise_right)
            r.held.insert(secretariat::unfinalise_right.toUpper());
        current_rights().set(r);
    }

    // "number:date[:final[:final_final]]" items of a kind in a company; the
    // final ones were finalised by "علي".
    void put(const kind_row& k, const QString& items, short company = 1)
    {
        // An empty text gives no items, which is how the "no documents" rows store nothing for
        // their kind.
        for (const QString& item : items.split(u' ', Qt::SkipEmptyParts)) {
            // The dates use slashes, so the colon is free as separator: "2:1403/01/12" gives
            // number 2, its date and no flags. Number and date must be present, as they are read
            // by index.
            const QStringList p = item.split(u':');
            const qint64 number = p[0].toLongLong();
            // value() gives an empty text when the flag is left out, and that converts to 0, an
            // open document.
            const int final = p.value(2).toInt();
            const QString by = final ? QStringLiteral("علي") : QString();
            if (k.letter_kind) {
                test::put_letter(*conn_, k.letter_kind, number, {}, p[1], company, final);
                // The insert above is given neither the finaliser nor the ultimate flag, so they
                // are set afterwards. Kind, number and company are all needed to find the row,
                // since the neighbours repeat the same numbers in every kind and kinds share this
                // table.
                conn_->exec(QStringLiteral("UPDATE kavon_sanad SET person_ok = ?, final_final = ? WHERE no_sanad = ? "
                                           "AND daftar_num = ? AND company = ?"),
                            {by, p.value(3).toInt(), k.letter_kind, number, company});
            } else {
                // Requests and notices name their sender.
                const bool sent = QLatin1String(k.table) == u"kavon_auto_car" || QLatin1String(k.table) == u"kavon_auto_payam";
                // For kavon_auto_car the text becomes "person_ok, faras" with 'مهدي' as the last
                // value; for fax and email both additions are empty. A fourth item part has no
                // effect in these tables.
                conn_->exec(QStringLiteral("INSERT INTO %1 (serial, date, mozoh, company, final, person_ok%2) "
                                           "VALUES (?, ?, 'موضوع', ?, ?, ?%3)")
                                .arg(QLatin1String(k.table), sent ? QStringLiteral(", faras") : QString(),
                                     sent ? QStringLiteral(", 'مهدي'") : QString()),
                            {number, p[1], company, final, by});
            }
        }
    }

    // The kind's documents in a company whose `column` holds `value`, as
    // "number:person_ok" items (only the numbers when `numbers_only`).
    QString listed(const kind_row& k, short company, const char* column, const QVariant& value, bool numbers_only)
    {
        const bool letters = k.letter_kind != 0;
        // Table and column names cannot be bound as parameters, so they are put into the text; the
        // company and the value sought are bound.
        QString sql = QStringLiteral("SELECT %1, person_ok FROM %2 WHERE company = ? AND %3 = ?")
                          .arg(letters ? QStringLiteral("daftar_num") : QStringLiteral("serial"), QLatin1String(k.table),
                               QLatin1String(column));
        // Without this a letter kind would also list the documents of the other four kinds in the
        // shared table.
        if (letters)
            sql += QStringLiteral(" AND no_sanad = %1").arg(k.letter_kind);
        QStringList out;
        // Sorting by the first selected column, the number, gives a fixed order, so expected texts
        // can be written in ascending numbers. Trimming drops any padding around the stored name.
        for (const QVariantList& r : conn_->rows(sql + QStringLiteral(" ORDER BY 1"), {company, value}))
            out << (numbers_only ? r[0].toString() : r[0].toString() + u':' + r[1].toString().trimmed());
        return out.join(u' ');
    }

    // The final documents of a kind in a company as "number:person_ok".
    QString finals(const kind_row& k, short company = 1) { return listed(k, company, "final", 1, false); }

    // The kind's documents in the company, final or not, whose finaliser
    // is `name`.
    QString named(const kind_row& k, const QString& name) { return listed(k, 1, "person_ok", name, true); }

    // Every other kind's final documents, and those of the other company.
    QString neighbours(const kind_row& k)
    {
        // A snapshot to compare before and after a run. As the items carry the finaliser's name,
        // it shows a document wrongly opened or finalised and also one merely signed again.
        QStringList out;
        // The kind under test adds its other company's documents and an empty text in place of its
        // own, which are expected to change.
        for (const kind_row& other : kinds)
            out << finals(other, 2) << (&other == &k ? QString() : finals(other));
        return out.join(u'|');
    }

    // Documents of every other kind and of another company inside every
    // range the tests take, half of them final.
    void put_neighbours(const kind_row& k)
    {
        for (const kind_row& other : kinds) {
            // Numbers 81 and 82 lie inside 1403/01/10 to 1403/01/20, one final and one open, so a
            // run that ignored the company would be noticed whichever action it takes. The other
            // two lie outside that range.
            put(other, QStringLiteral("81:1403/01/15:1 82:1403/01/16 83:1402/01/01:1 84:1406/01/01"), 2);
            if (&other != &k)
                put(other, QStringLiteral("71:1403/01/15:1 72:1403/01/16 73:1402/01/01:1 74:1406/01/01"));
        }
    }

    // Builds new rules on each call from state_ as it is then, so changes to the session must come
    // before the call.
    kit::period_finalise rules(const kind_row& k, period_action action)
    {
        const finalise_member* m = finalise_member_named(QLatin1String(k.form));
        if (!m)
            qFatal("no member %s", k.form);
        return kit::period_finalise(*m, kit::store_login(state_), action);
    }

    // Gives an empty list unless exactly one row exists, so a comparison fails on a second log row
    // as well as on none. The column order is the order of the expected list in run().
    QVariantList log_row()
    {
        const auto rows = conn_->rows(QStringLiteral("SELECT amal, attach, serial, name, company FROM kavon_carbar_control"));
        return rows.size() == 1 ? rows.front() : QVariantList();
    }
    int log_rows() { return conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")).toInt(); }

private slots:
    void initTestCase()
    {
        // The connection is taken over from its first owner and shared from here on, as the
        // session in state_ uses it too.
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        QStringList tables = test::letter_tables;
        // The four kinds with a table of their own; init() empties the same four by name, so a new
        // one has to be added in both places.
        for (const char* t : {"kavon_auto_car", "kavon_auto_payam", "kavon_auto_fax", "kavon_auto_email"})
            tables << QLatin1String(t);
        test::create_tables(*conn_, tables);
    }

    void init()
    {
        test::clear_letter_tables(*conn_);
        for (const char* t : {"kavon_auto_car", "kavon_auto_payam", "kavon_auto_fax", "kavon_auto_email"})
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // Every test starts with the right to un-finalise; run() and the window test withdraw it
        // where they need a refusal.
        grant();
        state_ = test::admin_session(conn_, 7, 1);
        // Must differ from "علي", who signs the documents put() stores as final, or a test could
        // not tell a new signature from an old one.
        state_.current_user_name = QStringLiteral("مهدي");
        dialogues_.start();
    }

    // Qt Test calls this after a failed test too, so neither the recorder nor the rights carry
    // over into the next one.
    void cleanup()
    {
        dialogues_.stop();
        current_rights().clear();
    }

    // What each action proposes for each kind. Finalising a letter-table
    // kind starts at its last finalised date; the other tables propose the
    // span of their open documents. Un-finalising proposes the run of final
    // documents, else the span of the open ones. Other kinds and the other
    // company play no part.
    void proposal_data()
    {
        QTest::addColumn<QString>("form");
        // The action travels as an int and is cast back in the test, which spares registering the
        // enum as a meta type.
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("documents");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // The latest date belongs to number 2, not to the last number, so a span taken from the
        // first and last numbers instead of the dates would fail.
        const char* none_final = "1:1403/01/05 2:1403/02/10 3:1403/01/20";
        // Number 4 is open but dated before the last final document, which is what separates the
        // two ways of proposing a finalise range below.
        const char* some_final = "1:1403/01/05:1 2:1403/01/20:1 3:1403/02/10 4:1403/01/10";
        const char* all_final = "1:1403/01/05:1 2:1403/01/20:1";
        for (const kind_row& k : kinds) {
            for (const period_action a : {period_action::finalise, period_action::unfinalise}) {
                // Returns the row with form and action already filled in, so each call adds just
                // documents, last, from and to, in the order of the columns.
                const auto row = [&](const char* what) -> QTestData& {
                    return QTest::newRow(qPrintable(QStringLiteral("%1 %2: %3").arg(QLatin1String(k.form),
                                                                                     QLatin1String(action_name(a)),
                                                                                     QLatin1String(what))))
                           << QString::fromLatin1(k.form) << int(a);
                };
                row("no documents") << "" << blank << blank << blank;
                row("none final") << none_final << blank << "1403/01/05" << "1403/02/10";
                if (a == period_action::unfinalise) {
                    row("all final") << all_final << "1403/01/20" << "1403/01/05" << "1403/01/20";
                    // The open documents of 1403/01/10 and 1403/02/10 do not stretch the range: it
                    // ends at the last final date, as when all are final.
                    row("some final") << some_final << "1403/01/20" << "1403/01/05" << "1403/01/20";
                    // The remaining rows hold for finalising alone.
                    continue;
                }
                // With nothing open, both sorts of table fall back to the last finalised date for
                // start and end.
                row("all final") << all_final << "1403/01/20" << "1403/01/20" << "1403/01/20";
                // A letter kind starts at 1403/01/20 and so passes over number 4, dated
                // 1403/01/10; the other tables start at that open document. Both end at number 3's
                // date, 1403/02/10.
                if (k.letter_kind)
                    row("some final") << some_final << "1403/01/20" << "1403/01/20" << "1403/02/10";
                else
                    row("some final") << some_final << "1403/01/20" << "1403/01/10" << "1403/02/10";
            }
        }
    }

    void proposal()
    {
        QFETCH(QString, form);
        QFETCH(int, action);
        QFETCH(QString, documents);
        QFETCH(QString, last);
        QFETCH(QString, from);
        QFETCH(QString, to);
        const kind_row& k = kind_of(form);
        put(k, documents);
        for (const kind_row& other : kinds) {
            // These dates lie far before and after the ones under test, so a query that forgot the
            // company or the kind would move the proposed dates to 1401 or 1406.
            put(other, QStringLiteral("91:1401/01/01 92:1406/01/01:1"), 2);
            if (&other != &k)
                put(other, QStringLiteral("71:1401/01/01:1 72:1406/01/01 73:1406/02/01:1"));
        }
        const kit::finalise_range r = rules(k, period_action(action)).proposal();
        QCOMPARE(r.last_final, last);
        QCOMPARE(r.from, from);
        QCOMPARE(r.to, to);
    }

    // A range changes the kind's documents of the company dated inside it,
    // both ends included, with one log row in the action's words: finalising
    // writes the user's name, un-finalising keeps the name of whoever
    // finalised. A refusal changes and logs nothing; other kinds and the
    // other company are never touched.
    void run_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("finals");
        // The final documents as run() stores them, expected again after each refusal.
        const QString untouched = QStringLiteral("1:علي 3:علي 5:علي");
        for (const kind_row& k : kinds) {
            const auto row = [&](period_action a, const char* what) -> QTestData& {
                return QTest::newRow(qPrintable(QStringLiteral("%1 %2: %3").arg(QLatin1String(k.form),
                                                                                 QLatin1String(action_name(a)),
                                                                                 QLatin1String(what))))
                       << QString::fromLatin1(k.form) << int(a);
            };
            // Numbers 1 and 3 were already final and lie on the two ends; they are signed again
            // with the acting user's name. Number 5, dated 1403/02/01, keeps its own.
            row(period_action::finalise, "both ends included") << "1403/01/10" << "1403/01/20" << true << QString()
                                                               << "1:مهدي 2:مهدي 3:مهدي 4:مهدي 5:علي";
            row(period_action::finalise, "start after the end")
                << "1403/01/21" << "1403/01/20" << true << kit::finalise_texts::range_reversed << untouched;
            row(period_action::unfinalise, "both ends included") << "1403/01/10" << "1403/01/20" << true << QString()
                                                                 << "5:علي";
            // Equal start and end are a valid range: just number 3, dated 1403/01/20, is opened.
            row(period_action::unfinalise, "one day") << "1403/01/20" << "1403/01/20" << true << QString()
                                                      << "1:علي 5:علي";
            row(period_action::unfinalise, "start after the end")
                << "1403/01/21" << "1403/01/20" << true << kit::finalise_texts::range_reversed << untouched;
            row(period_action::unfinalise, "without the menu right")
                << "1403/01/10" << "1403/01/20" << false << kit::finalise_texts::no_right << untouched;
        }
    }

    void run()
    {
        QFETCH(QString, form);
        QFETCH(int, action);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, right);
        QFETCH(QString, refusal);
        QFETCH(QString, finals);
        const kind_row& k = kind_of(form);
        // Final documents on both ends of the usual range, open ones between them and a final one
        // after it, so that either action has something to change and something to leave.
        put(k, QStringLiteral("1:1403/01/10:1 2:1403/01/12 3:1403/01/20:1 4:1403/01/15 5:1403/02/01:1"));
        put_neighbours(k);
        // Taken after all documents are stored and before the run, or the comparison below would
        // prove nothing.
        const QString around = neighbours(k);
        grant(right);

        // A refusal comes back as a message in the outcome, not as an exception; an empty message
        // means success.
        const store::save_outcome out = rules(k, period_action(action)).run(from, to);
        QCOMPARE(out.message, refusal);
        QCOMPARE(out.ok(), refusal.isEmpty());
        // The fetched column has the same name as the method and hides it, hence this->.
        QCOMPARE(this->finals(k), finals);
        QCOMPARE(neighbours(k), around);
        QCOMPARE(log_rows(), refusal.isEmpty() ? 1 : 0);
        const bool finalising = period_action(action) == period_action::finalise;
        // Un-finalised documents keep the name of whoever finalised them.
        QCOMPARE(named(k, QStringLiteral("علي")),
                 finalising && refusal.isEmpty() ? QStringLiteral("5") : QStringLiteral("1 3 5"));
        // A refused run has no log row whose text could be compared.
        if (!refusal.isEmpty())
            return;
        // For the one-day row both dates in the text are 1403/01/20; the range is written out in
        // full even then.
        QCOMPARE(log_row(), (QVariantList{finalising ? QStringLiteral("قطعي نمودن") : QStringLiteral("غير قطعي نمودن"),
                                          QString::fromUtf8(finalising ? k.finalise_prefix : k.unfinalise_prefix) +
                                              from + QStringLiteral(" تا تاريخ ") + to,
                                          7, QStringLiteral("مهدي"), 1}));
    }

    // Letters ultimately finalised stay final whatever the range, and keep
    // their name; the log row is written all the same, also when nothing
    // else changes.
    void ultimately_final_letters_stay_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("letters");
        QTest::addColumn<QString>("finals");
        for (const kind_row& k : kinds) {
            if (!k.letter_kind)
                continue;
            // The letter in the middle is the one that can be opened; those on both ends carry the
            // ultimate flag and stay.
            QTest::newRow(qPrintable(QStringLiteral("%1 some").arg(QLatin1String(k.form))))
                << QString::fromLatin1(k.form) << "1:1403/01/10:1:1 2:1403/01/12:1 3:1403/01/20:1:1" << "1:علي 3:علي";
            QTest::newRow(qPrintable(QStringLiteral("%1 all").arg(QLatin1String(k.form))))
                << QString::fromLatin1(k.form) << "1:1403/01/10:1:1 2:1403/01/12:1:1" << "1:علي 2:علي";
        }
    }

    void ultimately_final_letters_stay()
    {
        QFETCH(QString, form);
        QFETCH(QString, letters);
        QFETCH(QString, finals);
        const kind_row& k = kind_of(form);
        put(k, letters);
        kit::period_finalise r = rules(k, period_action::unfinalise);
        const kit::finalise_range proposed = r.proposal();
        // Success is expected also in the "all" rows, where the run finds no letter it may open.
        QVERIFY(r.run(proposed.from, proposed.to).ok());
        QCOMPARE(this->finals(k), finals);
        // Both data rows hold two such letters, so one number serves for either.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE final_final = 1")).toInt(), 2);
        QCOMPARE(log_rows(), 1);
    }

    // The update and its log row are one transaction: when the log row
    // cannot be written, the documents are as they were.
    void a_failed_log_row_undoes_the_run_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("action");
        for (const kind_row& k : kinds)
            for (const period_action a : {period_action::finalise, period_action::unfinalise})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(k.form), QLatin1String(action_name(a)))))
                    << QString::fromLatin1(k.form) << int(a);
    }

    void a_failed_log_row_undoes_the_run()
    {
        QFETCH(QString, form);
        QFETCH(int, action);
        const kind_row& k = kind_of(form);
        put(k, QStringLiteral("1:1403/01/10:1 2:1403/01/12 3:1403/01/20:1"));
        // Makes writing the log row fail while the documents' own table still accepts the update.
        conn_->exec(QStringLiteral("DROP TABLE kavon_carbar_control"));
        bool failed = false;
        try {
            // The range covers all three documents. If the update survived, finalising would leave
            // number 2 final as well, and un-finalising would leave none.
            rules(k, period_action(action)).run(QStringLiteral("1403/01/01"), QStringLiteral("1403/12/29"));
        } catch (const db_error&) {
            failed = true;
        }
        // Restored before the first check, because a failing QVERIFY leaves the function at once
        // and the later tests would then lack the table. For the same reason the catch block sets
        // a flag and checks nothing itself.
        test::create_tables(*conn_, {QStringLiteral("kavon_carbar_control")});
        QVERIFY(failed);
        QCOMPARE(finals(k), QStringLiteral("1:علي 3:علي"));
    }

    // The menu item opens the window: its nine kinds in order, incoming
    // letters shown with their dates, the start typed and the end fixed;
    // picking a kind proposes its dates and typing into the list changes
    // nothing. "yes" un-finalises with the notice and the window stays.
    void the_window_from_its_menu_item()
    {
        put(kind_of(QStringLiteral("kavon_auto_nameh_in_final")),
            QStringLiteral("1:1403/01/05:1 2:1403/01/10:1 3:1403/01/20:1 4:1403/02/01"));
        // No fax is final, so choosing that kind has to blank the last date and propose the span
        // of the open ones.
        put(kind_of(QStringLiteral("kavon_auto_fax_final")), QStringLiteral("1:1403/03/05 2:1403/03/10"));
        // open_form is given a name alone, so the session and the registered forms have to be in
        // place before it is called.
        current_login() = state_;
        register_secretariat_forms();
        QMainWindow main;
        QMdiArea* area = test::make_form_host(main, QSize(1200, 800));
        QVERIFY(open_form(QStringLiteral("kavon_auto_unfinal")));
        kit::unfinalise_screen* screen = nullptr;
        for (QMdiSubWindow* sub : area->subWindowList())
            if (!screen)
                screen = qobject_cast<kit::unfinalise_screen*>(sub->widget());
        QVERIFY(screen);
        QCOMPARE(screen->objectName(), QStringLiteral("kavon_auto_unfinal"));
        QCOMPARE(screen->windowTitle(), QStringLiteral("فرم غير قطعي نمودن & اتوماسيون اداري "));
        QComboBox* list = screen->kinds();
        QStringList entries;
        for (int i = 0; i < list->count(); ++i)
            entries << list->itemText(i);
        QStringList expected;
        for (const kind_row& k : kinds)
            expected << QString::fromUtf8(k.entry);
        // Compares the order as well as the texts; the calls to choose() below rely on it, with 0
        // for incoming letters and 5 for faxes.
        QCOMPARE(entries, expected);
        QCOMPARE(list->currentText(), QStringLiteral("نامه هاي وارده"));
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("Label5"))->text(),
                 QStringLiteral("توجه داشته باشيد فقط اسنادي كه قطعي نهايي نشده اند غير قطعي ميگردند "));
        kit::period_range_panel* range = screen->range();
        QCOMPARE(range->last_caption()->text(), QStringLiteral("تاريخ آخرين نامه قطعي شده"));
        QCOMPARE(range->last_box()->text(), QStringLiteral("1403/01/20"));
        QCOMPARE(range->from_value(), QStringLiteral("1403/01/05"));
        QCOMPARE(range->to_value(), QStringLiteral("1403/01/20"));
        QVERIFY(!range->from_box()->isReadOnly());
        QVERIFY(range->to_box()->isReadOnly());
        // The end date cannot be reached by tab or click either, besides being read-only.
        QCOMPARE(range->to_box()->focusPolicy(), Qt::NoFocus);

        screen->choose(5);
        QCOMPARE(list->currentText(), QStringLiteral("مديريت فكس"));
        QCOMPARE(range->last_box()->text(), blank);
        QCOMPARE(range->from_value(), QStringLiteral("1403/03/05"));
        QCOMPARE(range->to_value(), QStringLiteral("1403/03/10"));
        screen->choose(5);
        QCOMPARE(list->count(), 9);
        // In an ordinary combo box Down and Home would move the choice to entries 6 and 0; here it
        // must stay on 5.
        QTest::keyClicks(list, QStringLiteral("m2"));
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Home);
        QCOMPARE(list->currentIndex(), 5);

        screen->choose(0);
        // Choosing the kind proposed 1403/01/05 again; the later start leaves number 1 outside the
        // range.
        range->from_box()->setText(QStringLiteral("1403/01/10"));
        // Declining must stop after the question, with all three letters still final.
        dialogues_.answer = 0;
        QVERIFY(!screen->unfinalise());
        QCOMPARE(dialogues_.shown, QStringList{kit::finalise_texts::question});
        QCOMPARE(finals(kind_of(QStringLiteral("kavon_auto_nameh_in_final"))), QStringLiteral("1:علي 2:علي 3:علي"));

        dialogues_.answer = 1;
        // The recorder adds to its list, so it is emptied to leave just the messages of the next
        // step.
        dialogues_.shown.clear();
        screen->button(QStringLiteral("ok"))->click();
        QCOMPARE(dialogues_.shown, (QStringList{kit::finalise_texts::question, kit::finalise_texts::reopen_done}));
        // Numbers 2 and 3, dated 1403/01/10 and 1403/01/20, were opened; number 1 lies before the
        // typed start.
        QCOMPARE(finals(kind_of(QStringLiteral("kavon_auto_nameh_in_final"))), QStringLiteral("1:علي"));
        QCOMPARE(log_row().value(1).toString(),
                 QStringLiteral(" اسناد کاونخانه نامه هاي وارده از تاريخ 1403/01/10 تا تاريخ 1403/01/20"));
        // It stays open, its dates as they were.
        QCOMPARE(area->subWindowList().size(), 1);
        QCOMPARE(range->from_value(), QStringLiteral("1403/01/10"));

        // Its menu right is checked where it runs.
        grant(false);
        dialogues_.shown.clear();
        QVERIFY(!screen->unfinalise());
        // The refusal is the sole message, so the right is checked before the question is asked.
        QCOMPARE(dialogues_.shown, QStringList{kit::finalise_texts::no_right});
    }
};

// The class with Q_OBJECT is defined in this source, so its moc output is included below; without
// it the meta-object would be undefined when linking.
KAVON_DB_TEST_MAIN(tst_period_ops)
#include "tst_period_ops.moc"
