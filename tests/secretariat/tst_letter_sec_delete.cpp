// The delete of a letter on the engine under test: the letter goes with
// every row that hangs on it and the later letters of its kind move down
// by one with theirs; the refusals of each edition; a failure changes
// nothing.
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

#include "database/connection.h"
#include "database/db_error.h"
#include "kit/opener.h"
#include "secretariat/letters/letter_store.h"
#include "secretariat/letters/letter_texts.h"
#include "secretariat/letters_ui/letter_form.h"
#include "secretariat/secretariat_forms.h"
#include "services/ui/form_host.h"
#include "services/ui/show_form.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat::letters;

// Fills two companies with eight letters of each kind plus their dependent rows, deletes letter 5
// through letter_store, and compares the tables before and after. Each row carries a mark naming
// the letter it was made for, and the mark stays while the number moves, so a row that followed
// the wrong letter is noticed. numbers() reads the state and expected() works out from an earlier
// reading what a correct delete leaves. The refusal and failure tests use the same readings to
// show that nothing moved. The last test takes the path through the screen's delete button and its
// dialogues.
Q_DECLARE_METATYPE(kavon::secretariat::letters::letter_kind)
Q_DECLARE_METATYPE(kavon::secretariat::letters::letter_edition)

namespace {

// Every table a letter's number reaches, with the column holding the
// number, the kind code beside it, and a text column marking the letter
// the row was made for ("<company>/<kind>/<number>").
struct hanging {
    QString table;
    QString number;
    QString kind_column;   // empty: a line table of its own kind
    QString mark;
};

// numbers() walks this list, so a table missing here goes unchecked. The mark goes into whichever
// text column the table offers, for a letter its own nameh_num, and the number column is the one
// the delete has to shift.
const std::vector<hanging> hangings = {
    {QStringLiteral("kavon_sanad"), QStringLiteral("daftar_num"), QStringLiteral("no_sanad"), QStringLiteral("nameh_num")},
    {QStringLiteral("kavon_arja"), QStringLiteral("daftar_num"), {}, QStringLiteral("mahal")},
    {QStringLiteral("kavon_copy"), QStringLiteral("daftar_num"), {}, QStringLiteral("mahal")},
    {QStringLiteral("kavon_arja_int"), QStringLiteral("daftar_num"), {}, QStringLiteral("mahal")},
    {QStringLiteral("kavon_copy_int"), QStringLiteral("daftar_num"), {}, QStringLiteral("mahal")},
    {QStringLiteral("Kavon_inbox"), QStringLiteral("sanad"), QStringLiteral("no"), QStringLiteral("mozoh")},
    {QStringLiteral("pictures"), QStringLiteral("sanad"), QStringLiteral("no_sanad"), QStringLiteral("number")},
    {QStringLiteral("data_public"), QStringLiteral("sanad"), QStringLiteral("no_sanad"), QStringLiteral("attach")},
    {QStringLiteral("Data_wav"), QStringLiteral("sanad"), QStringLiteral("no_sanad"), QStringLiteral("attach")},
    {QStringLiteral("Data_sign"), QStringLiteral("sanad"), QStringLiteral("no_sanad"), QStringLiteral("attach")},
};

// Indexed by the kind code, so index 0 is an empty filler. Internal letters have two line tables,
// and refusals() takes the last one, which must not be tried on the empty entry.
const QStringList line_tables_of[] = {{},
                                      {QStringLiteral("kavon_arja")},
                                      {QStringLiteral("kavon_copy")},
                                      {QStringLiteral("kavon_arja_int"), QStringLiteral("kavon_copy_int")}};

// Company 1, kind 3, number 5 gives "1/3/5". The mark must stay free of blanks, because expected()
// splits rows at blanks first and then the mark at its slashes.
QString mark_of(int company, int kind, qint64 number)
{
    return QStringLiteral("%1/%2/%3").arg(company).arg(kind).arg(number);
}

} // namespace

class tst_letter_sec_delete : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    login_state session_ = test::letter_session();
    test::dialogue_recorder dialogues_;

    int count(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params).toInt(); }

    // Letters 1..8 of kinds 1-3 in companies 1 and 2, each with a row in
    // every table that hangs on it: its plain lines (none on letter 5 when
    // `lines` is off), a cartable item, pages, files, voices and signs.
    void fill(bool lines)
    {
        // Tests delete and renumber letters, so each fill starts from emptied tables. Otherwise
        // the numbers would collide with those left by the test before.
        test::clear_letter_tables(*conn_);
        transaction tx(*conn_);
        for (short company : {1, 2})
            for (int kind : {1, 2, 3})
                for (qint64 n = 1; n <= 8; ++n) {
                    const QString m = mark_of(company, kind, n);
                    test::put_letter(*conn_, kind, n, m, QStringLiteral("1403/01/10"), company);
                    if (lines || n != 5)
                        for (const QString& t : line_tables_of[kind])
                            conn_->exec(QStringLiteral("INSERT INTO %1 (company, daftar_num, radif, mahal) VALUES (?, ?, 1, ?)")
                                            .arg(t),
                                        {company, n, m});
                    // The serial is made from company, kind and number, which keeps it unique:
                    // letter 5 of kind 3 in company 1 gets 1305, the item refusals() links a line
                    // to. The kind is stored as text in this table.
                    conn_->exec(QStringLiteral("INSERT INTO Kavon_inbox (serial, company, sanad, no, radif, mozoh) VALUES (?, ?, ?, ?, 0, ?)"),
                                {company * 1000 + kind * 100 + n, company, n, QString::number(kind), m});
                    // Pages use codes of their own for the kind: 21 and 22 for kinds 1 and 2, but
                    // 24 for kind 3. A delete that used the plain kind here would leave the pages
                    // behind.
                    const int picture = kind == 3 ? 24 : 20 + kind;
                    conn_->exec(QStringLiteral("INSERT INTO pictures (company, sanad, no_sanad, radif, number) VALUES (?, ?, ?, 1, ?)"),
                                {company, n, picture, m});
                    conn_->exec(QStringLiteral("INSERT INTO data_public (company, sanad, no_sanad, radif, attach) VALUES (?, ?, ?, 0, ?)"),
                                {company, n, kind, m});
                    for (const char* t : {"Data_wav", "Data_sign"})
                        conn_->exec(QStringLiteral("INSERT INTO %1 (company, sanad, no_sanad, no, radif, attach) VALUES (?, ?, ?, 2, 0, ?)")
                                        .arg(QLatin1String(t)),
                                    {company, n, kind, m});
                }
        tx.commit();
    }

    // Every row of every hanging table as "table number mark", sorted.
    QStringList numbers()
    {
        // A row reads like "kavon_arja 5 1/1/5". The mark is trimmed so that blanks around a
        // stored text cannot spoil the comparison, and sorting makes the result independent of the
        // order in which the engine returns rows.
        QStringList out;
        for (const hanging& h : hangings)
            for (const QVariantList& r : conn_->rows(QStringLiteral("SELECT %1, %2 FROM %3").arg(h.number, h.mark, h.table)))
                out << QStringLiteral("%1 %2 %3").arg(h.table, r.at(0).toString(), r.at(1).toString().trimmed());
        out.sort();
        return out;
    }

    // What numbers() holds after letter `number` of `kind` in company 1 is
    // deleted: its rows gone, the later ones of the kind one lower.
    QStringList expected(const QStringList& before, int kind, qint64 number)
    {
        // Works on the strings alone and never asks the database, so the expectation does not
        // depend on the code under test. `before` must be read while numbers and marks still
        // agree, that is, after fill() and before any delete.
        QStringList out;
        for (const QString& row : before) {
            const QStringList f = row.split(u' ');
            const QStringList m = f[2].split(u'/');
            // Rows of company 2 or of another kind pass through unchanged. This is what catches a
            // delete that renumbers too widely.
            if (m[0] != u"1" || m[1].toInt() != kind) {
                out << row;
                continue;
            }
            // The old number is taken from the mark. For a delete of 5, "kavon_arja 6 1/1/6"
            // becomes "kavon_arja 5 1/1/6", the row marked 5 is dropped, and the row marked 4
            // keeps its number.
            const qint64 was = m[2].toLongLong();
            if (was == number)
                continue;
            out << QStringLiteral("%1 %2 %3").arg(f[0]).arg(was > number ? was - 1 : was).arg(f[2]);
        }
        // Lowering the numbers breaks the order: 7 with mark 1/1/7 becomes 6 and now belongs
        // before 6 with mark 1/2/6. Without a second sort the lists would differ even after a
        // correct delete.
        out.sort();
        return out;
    }

    // The edition is the part that changes the rules of a delete, so the tests pass it in, while
    // the use stays that of the register screen.
    letter_store store_of(letter_kind kind, letter_edition edition)
    {
        return letter_store(test::letter_login(*conn_, session_), kind, store_use::register_screen, edition);
    }

    // Gives action and text joined by a bar. No order is asked for, which is enough because the
    // tests expect one log row or none.
    QStringList log_texts()
    {
        QStringList out;
        for (const QVariantList& r : conn_->rows(QStringLiteral("SELECT amal, attach FROM kavon_carbar_control")))
            out << r.at(0).toString() + u'|' + r.at(1).toString();
        return out;
    }

private slots:
    // The connection is held by a shared_ptr since the admin session of the button test takes it
    // in that form. The forms must be registered before open_form can find the incoming screen by
    // its name.
    void initTestCase()
    {
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        test::create_tables(*conn_, test::letter_tables + test::letter_screen_tables);
        register_secretariat_forms();
    }

    // Runs before each data row, not just once per test. Rights are granted anew here because the
    // row without the secretariat's right takes one away.
    void init()
    {
        test::grant_edition_rights(true, true);
        dialogues_.start();
    }

    // Also runs after a failed check, so rights, recorded dialogues and form keys do not reach the
    // next row.
    void cleanup()
    {
        dialogues_.stop();
        current_rights().clear();
        forget_form_keys();
    }

    // Deleting letter 5 of 8: 6-8 become 5-7 with their lines, cartable
    // items, pages, files, voices and signs; the other kinds, whatever the
    // register mode, and the other company keep theirs. The log row holds
    // the edition's text and the number.
    void delete_five_of_eight_data()
    {
        QTest::addColumn<letter_edition>("edition");
        QTest::addColumn<letter_kind>("kind");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("lines");   // letter 5 has plain lines
        QTest::addColumn<QString>("log");
        // The automation rows have `lines` off because that edition refuses a letter that still
        // has plain lines, as refusals() shows. The secretariat deletes such a letter together
        // with its lines.
        const letter_edition sec = letter_edition::secretariat, aut = letter_edition::automation;
        QTest::newRow("secretariat incoming") << sec << letter_kind::incoming << 1 << true
                                              << " کاونخانه نامه وارده به شماره دفتر 5";
        QTest::newRow("secretariat outgoing, mode 2") << sec << letter_kind::outgoing << 2 << true
                                                      << " کاونخانه نامه صادره به شماره دفتر 5";
        QTest::newRow("secretariat internal, mode 3") << sec << letter_kind::internal << 3 << true
                                                      << " کاونخانه نامه داخلي به شماره دفتر 5";
        QTest::newRow("secretariat incoming, mode 5") << sec << letter_kind::incoming << 5 << false
                                                      << " کاونخانه نامه وارده به شماره دفتر 5";
        QTest::newRow("automation incoming, mode 2") << aut << letter_kind::incoming << 2 << false
                                                     << " اتوماسيون اداري نامه وارده به شماره دفتر 5";
        QTest::newRow("automation internal") << aut << letter_kind::internal << 1 << false
                                             << " اتوماسيون اداري نامه داخلي به شماره دفتر 5";
    }
    void delete_five_of_eight()
    {
        QFETCH(letter_edition, edition);
        QFETCH(letter_kind, kind);
        QFETCH(int, mode);
        QFETCH(bool, lines);
        QFETCH(QString, log);
        fill(lines);
        test::set_setting(*conn_, QStringLiteral("check_no_daftar"), mode);
        // The reading has to come after fill() and before remove(), as expected() derives the
        // result from it.
        const QStringList before = numbers();
        letter_store store = store_of(kind, edition);
        const loaded_letter shown = store.loaded(*store.find(5));
        // The check the screen makes before its question must find nothing here. remove() is then
        // called directly, without any dialogue.
        QCOMPARE(store.delete_refusal(shown, 0, 0), QString());
        const store::save_outcome out = store.remove(shown);
        QVERIFY2(out.ok(), qPrintable(out.message));
        QCOMPARE(numbers(), expected(before, int(kind), 5));
        // Comparing with a list of one entry checks the number of log rows as well as the text, so
        // a delete logged twice fails.
        QCOMPARE(log_texts(), QStringList{QStringLiteral("حذف|") + log});
        // The delete must have closed its own transaction. One left open would carry over into the
        // next data row on this shared connection.
        QCOMPARE(conn_->transaction_depth(), 0);
    }

    // Refused before anything changes, no log row: each edition's reasons,
    // in their order.
    void refusals_data()
    {
        QTest::addColumn<letter_edition>("edition");
        QTest::addColumn<letter_kind>("kind");
        // What stands in the way, blank-separated; "nolines": letter 5 has none.
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("before_question");   // the screen's refusal before its question says so too
        QTest::addColumn<QString>("message");
        const letter_edition sec = letter_edition::secretariat, aut = letter_edition::automation;
        // The 31 in the message is the serial of the voucher line that refusals() inserts, so the
        // two have to change together.
        const QString voucher =
            QStringLiteral(" شماره رديف انديکاتور در حسابداري مالي داراي گردش ميباشد ... سند شماره 31");
        const QString quoted = voucher + QStringLiteral("\n") + letter_texts::quoted_no_delete;
        QTest::newRow("final") << sec << letter_kind::incoming << "final" << true << letter_texts::final_no_delete_secretariat;
        // Two obstacles at once fix the order of the checks: the letter is both final and quoted,
        // and the message must be the one for final.
        QTest::newRow("final before quoted") << sec << letter_kind::outgoing << "quoted final" << true
                                             << letter_texts::final_no_delete_secretariat;
        QTest::newRow("quoted") << sec << letter_kind::incoming << "quoted" << true << quoted;
        QTest::newRow("quoted before an item") << sec << letter_kind::internal << "item quoted" << true << quoted;
        QTest::newRow("a line with an item") << sec << letter_kind::internal << "item" << true
                                             << letter_texts::referred_no_delete;
        // Deleting 5 would turn letter 7 into 6 while the contract still names 7, so a quote of a
        // later letter blocks the delete too. The check before the question lets it pass and
        // remove() refuses it.
        QTest::newRow("a later letter quoted") << sec << letter_kind::incoming << "later" << false
                                               << QStringLiteral(" سند شماره 7 در قرارداد شماره G-12 ثبت شده است .... حذف امكان پذير نيست ");
        QTest::newRow("without the secretariat's right") << sec << letter_kind::incoming << "no_right" << false
                                                         << letter_texts::no_right;
        // An empty state adds no obstacle, so the plain line from fill() is the whole reason. The
        // secretariat deletes the same letter without complaint.
        QTest::newRow("automation: a plain line") << aut << letter_kind::incoming << "" << true
                                                  << letter_texts::referred_no_delete;
        QTest::newRow("automation: a copy line first") << aut << letter_kind::outgoing << "later" << true
                                                       << letter_texts::copied_no_delete_out;
        QTest::newRow("automation: a later letter quoted") << aut << letter_kind::outgoing << "nolines later" << false
                                                           << QStringLiteral(" سند شماره 7 در قرارداد شماره G-12 ثبت شده است .... حذف امكان پذير نيست ");
    }
    void refusals()
    {
        QFETCH(letter_edition, edition);
        QFETCH(letter_kind, kind);
        QFETCH(QString, state);
        QFETCH(bool, before_question);
        QFETCH(QString, message);
        // Empty parts are skipped so that the empty state gives an empty list and not one blank
        // word.
        const QStringList states = state.split(u' ', Qt::SkipEmptyParts);
        fill(!states.contains(QStringLiteral("nolines")));
        const QString word = kind == letter_kind::incoming ? QStringLiteral("وارده")
                             : kind == letter_kind::outgoing ? QStringLiteral("صادره")
                                                              : QStringLiteral("داخلي");
        letter_store store = store_of(kind, edition);
        // The letter is loaded first and the obstacles are written afterwards, so `shown` is out
        // of date by the time of the delete. A check that relied on the loaded copy would miss
        // them.
        const loaded_letter shown = store.loaded(*store.find(5));
        // What stands in the way comes after the letter was shown.
        if (states.contains(QStringLiteral("final")))
            conn_->exec(QStringLiteral("UPDATE kavon_sanad SET final = 1 WHERE company = 1 AND no_sanad = ? AND daftar_num = 5"),
                        {int(kind)});
        if (states.contains(QStringLiteral("quoted")))
            conn_->exec(QStringLiteral("INSERT INTO hasab_sanad_radif (serial, company, kavon, no_kavon) VALUES (31, 1, 5, ?)"), {word});
        if (states.contains(QStringLiteral("later")))
            conn_->exec(QStringLiteral("INSERT INTO gharar_sanad (serial, number, company, kavon, no_kavon) VALUES (1, 'G-12', 1, 7, ?)"),
                        {word});
        // For an internal letter last() is kavon_copy_int, and 1305 is the serial fill() gave that
        // letter's cartable item. The line then counts as referred, not as a plain one.
        if (states.contains(QStringLiteral("item")))
            conn_->exec(QStringLiteral("UPDATE %1 SET inbox = 1305 WHERE company = 1 AND daftar_num = 5")
                            .arg(line_tables_of[int(kind)].last()));
        // The right is taken away after the store was made and the letter loaded, so it has to be
        // checked at the delete itself.
        if (states.contains(QStringLiteral("no_right")))
            test::grant_edition_rights(false, true);
        const QStringList before = numbers();
        // Where `before_question` is false the early check must return an empty text, while
        // remove() still refuses with the message. Both halves are needed to show which step finds
        // the obstacle.
        QCOMPARE(store.delete_refusal(shown, 0, 0), before_question ? message : QString());
        const store::save_outcome out = store.remove(shown);
        QCOMPARE(out.what, store::save_outcome::kind::refused);
        QCOMPARE(out.message, message);
        QCOMPARE(numbers(), before);
        QCOMPARE(log_texts(), QStringList());
        QCOMPARE(conn_->transaction_depth(), 0);
    }

    // A failure after every table moved (here the log row cannot be
    // written) keeps every number and leaves no log row; the same delete
    // then goes through.
    void failure_changes_nothing()
    {
        fill(true);
        const QStringList before = numbers();
        letter_store store = store_of(letter_kind::internal, letter_edition::secretariat);
        const loaded_letter shown = store.loaded(*store.find(5));
        // Without the log table the delete fails when it writes its log row, and by then the
        // renumbering must be rolled back. The exception is expected to reach the caller.
        conn_->exec(QStringLiteral("DROP TABLE kavon_carbar_control"));
        QVERIFY_THROWS_EXCEPTION(db_error, store.remove(shown));
        QCOMPARE(conn_->transaction_depth(), 0);
        // The table has to be back before the second remove(), which writes to it, and for the
        // tests that follow. The same `shown` can be used again because the letter is still number
        // 5.
        test::create_tables(*conn_, {QStringLiteral("kavon_carbar_control")});
        QCOMPARE(numbers(), before);
        QVERIFY(store.remove(shown).ok());
        QCOMPARE(numbers(), expected(before, 3, 5));
    }

    // The delete button of the secretariat's incoming screen: a quoted
    // letter is refused before the question with the quote's message; an
    // unquoted one goes after the question and its successor takes its
    // place on the screen.
    void delete_button()
    {
        fill(true);
        conn_->exec(QStringLiteral("INSERT INTO hasab_sanad_radif (serial, company, kavon, no_kavon) VALUES (31, 1, 5, 'وارده')"));
        // The login is set before the form is opened, so the screen works on the test's own
        // connection and company 1.
        current_login() = test::admin_session(conn_, 7, 1);
        QMainWindow main;
        QMdiArea* area = test::make_form_host(main, QSize(1400, 900));
        QVERIFY(open_form(QStringLiteral("kavon_nameh_in")));
        // Qt reports no active subwindow while none has the focus, which can happen in a test run,
        // so the first window in the list is taken instead.
        QMdiSubWindow* sub = area->activeSubWindow() ? area->activeSubWindow() : area->subWindowList().value(0);
        QVERIFY(sub);
        auto* screen = qobject_cast<secretariat::letter_form*>(sub->widget());
        QVERIFY(screen);
        QVERIFY(screen->show_key(5));
        QCOMPARE(screen->shown().number, qint64(5));
        const QStringList before = numbers();
        screen->button(record::record_button::remove)->click();
        // The list must hold the refusal and nothing else. A delete question shown before or after
        // it would make a second entry.
        QCOMPARE(dialogues_.shown,
                 QStringList{QStringLiteral(" شماره رديف انديکاتور در حسابداري مالي داراي گردش ميباشد ... سند شماره 31\n")
                             + letter_texts::quoted_no_delete});
        QCOMPARE(numbers(), before);

        conn_->exec(QStringLiteral("DELETE FROM hasab_sanad_radif"));
        // The earlier refusal is cleared so that entry 0 is the question of the second click. The
        // answer has to be set before the click, because the dialogue is answered while click()
        // runs.
        dialogues_.clear();
        dialogues_.answer = 1;
        screen->button(record::record_button::remove)->click();
        QCOMPARE(dialogues_.shown.value(0),
                 letter_texts::delete_warning + QStringLiteral("\r\r") + letter_texts::delete_tail);
        QCOMPARE(numbers(), expected(before, 1, 5));
        // The number on the screen is 5 again, but the mark 1/1/6 shows that it is the former
        // letter 6. The number alone could not tell a moved letter from a screen that was never
        // reloaded.
        QCOMPARE(screen->shown().number, qint64(5));
        QCOMPARE(screen->shown().nameh_num.trimmed(), QStringLiteral("1/1/6"));
        // The subwindows are closed and pending events handled while `main` still exists. The host
        // is then reset, since it would otherwise point to a window that is gone when the function
        // ends.
        area->closeAllSubWindows();
        QApplication::processEvents();
        set_form_host(nullptr);
    }
};

KAVON_DB_TEST_MAIN(tst_letter_sec_delete)
#include "tst_letter_sec_delete.moc"
