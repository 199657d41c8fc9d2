// Finalising letters by registration date on the engine under test: the
// dates the dialog proposes, what a range finalises and writes, its
// refusals, and the dialog as the letter screen's `final` button opens it.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "database/connection.h"
#include "kit/opener.h"
#include "kit/finalise/finalise_dialog.h"
#include "kit/session.h"
#include "secretariat/finalise/period_finalise.h"
#include "secretariat/letters_ui/letter_form.h"
#include "secretariat/letters_ui/letter_variant.h"
#include "secretariat/secretariat_forms.h"
#include "services/data/persian_date.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;

namespace {

// Ten characters, as long as a real date, with spaces in place of the digits. It stands both for a
// letter without a registration date and for an empty date box, so the same text serves as test
// data and as expected value.
const QString blank = QStringLiteral("    /  /  ");

} // namespace

// The rules of a range are tested on kit::period_finalise directly, with no window; the dialog and
// the letter screen follow in tests of their own. The tests share one database, which init()
// empties before each test function and each data row, so a row stores the letters it needs and
// may run alone.
class tst_letter_finalise : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    login_state state_;
    test::dialogue_recorder dialogues_;
    // Both references point into dialogues_, so dialogues_ has to stay declared above them:
    // members are initialised in the order they are declared.
    QStringList& shown_ = dialogues_.shown;
    short& answer_ = dialogues_.answer;

    // "number:date:final" items of kind `kind` in `company`.
    void put(int kind, const QString& letters, short company = 1)
    {
        // Items are split at spaces, so a blank date cannot be passed this way; finalise() stores
        // its undated letter directly. A missing third part reads as 0: "2:1403/02/10" is an open
        // letter, "1:1403/01/05:1" a final one.
        for (const QString& item : letters.split(u' ', Qt::SkipEmptyParts)) {
            const QStringList p = item.split(u':');
            test::put_letter(*conn_, kind, p[0].toLongLong(), {}, p[1], company, p.value(2).toInt());
        }
    }

    // The final letters of a kind and company as "number:person_ok" items.
    QString finals(int kind, short company = 1)
    {
        QStringList out;
        for (const QVariantList& r :
             conn_->rows(QStringLiteral("SELECT daftar_num, person_ok FROM kavon_sanad WHERE no_sanad = ? AND company = ?"
                                        " AND final = 1 ORDER BY daftar_num"),
                         {kind, company}))
            out << r[0].toString() + u':' + r[1].toString().trimmed();
        // Gives an empty text when no letter is final, which the tests compare with QString().
        return out.join(u' ');
    }

    // Counts the whole table without a company or kind, so it gives the rows of one call just when
    // the log was empty before it.
    int log_rows() { return conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")).toInt(); }

private slots:
    void initTestCase()
    {
        // release() ends the temporary's ownership, so that the shared pointer is the single owner
        // of the connection.
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        test::create_tables(*conn_, test::letter_tables);
    }

    void init()
    {
        test::clear_letter_tables(*conn_);
        test::grant_letter_rights();
        // The 7 and the 1 come back as serial and company of the log row in finalise(), and the
        // name set below as its user name and as person_ok.
        state_ = test::admin_session(conn_, 7, 1);
        state_.current_user_name = QStringLiteral("مهدي");
        dialogues_.start();
    }

    void cleanup()
    {
        // Done here and not at the end of a test, because a failed QCOMPARE leaves the test
        // function at once while cleanup() still runs.
        dialogues_.stop();
        current_rights().clear();
    }

    // The start is the last finalised date of the kind (before any, its
    // first date); the end its last open date, or the start when all are
    // final. Other kinds and companies play no part.
    void proposal_data()
    {
        QTest::addColumn<QString>("letters");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("no letters") << "" << blank << blank << blank;
        // The numbers do not follow the dates: letter 3 is dated between letters 1 and 2. An end
        // taken from the highest number would be 1403/01/20 instead of 1403/02/10.
        QTest::newRow("none final") << "1:1403/01/05 2:1403/02/10 3:1403/01/20" << blank << "1403/01/05"
                                    << "1403/02/10";
        // Letter 4 is open and dated 1403/01/10, before the last final date. The start stays at
        // 1403/01/20 all the same, so the proposed range does not reach that letter.
        QTest::newRow("some final") << "1:1403/01/05:1 2:1403/01/20:1 3:1403/02/10 4:1403/01/10"
                                    << "1403/01/20" << "1403/01/20" << "1403/02/10";
        QTest::newRow("all final") << "1:1403/01/05:1 2:1403/01/20:1" << "1403/01/20" << "1403/01/20"
                                   << "1403/01/20";
    }

    void proposal()
    {
        QFETCH(QString, letters);
        QFETCH(QString, last);
        QFETCH(QString, from);
        QFETCH(QString, to);
        put(1, letters);
        // These dates lie before and after those of the rows, some final and some open. One that
        // leaked in would move the start, the end or the last final date, and in the row without
        // letters would replace a blank.
        put(2, QStringLiteral("1:1402/01/01:1 2:1404/12/01"));
        put(1, QStringLiteral("1:1401/01/01 2:1405/01/01:1"), 2);
        const finalise_range r = kit::period_finalise(*finalise_member_of_kind(1), kit::store_login(state_)).proposal();
        QCOMPARE(r.last_final, last);
        QCOMPARE(r.from, from);
        QCOMPARE(r.to, to);
    }

    // A range finalises the kind's letters of the company dated inside it,
    // both ends included, final ones again under the user's name, with one
    // log row; a refusal changes nothing.
    void finalise_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("finals");
        // What a refusal must leave behind: letter 1 is final from the start and keeps the earlier
        // name, and the others stay open.
        const QString none = QStringLiteral("1:علي");
        // Letters 1 and 3 sit exactly on the two ends. Letter 1 was final already and still gets
        // the new name; letter 4, dated 1403/02/01, and the undated letter 5 are left out.
        QTest::newRow("both ends included") << "1403/01/10" << "1403/01/20" << true << QString()
                                            << "1:مهدي 2:مهدي 3:مهدي";
        QTest::newRow("one day") << "1403/01/20" << "1403/01/20" << true << QString() << "1:علي 3:مهدي";
        // Letter 2, dated 1403/01/15, lies before the start and stays open although letters 3 and
        // 4 after it become final.
        QTest::newRow("before the last final stays open") << "1403/01/20" << "1403/03/01" << true << QString()
                                                           << "1:علي 3:مهدي 4:مهدي";
        QTest::newRow("start after the end") << "1403/01/21" << "1403/01/20" << true
                                             << finalise_texts::range_reversed << none;
        QTest::newRow("without the update right") << "1403/01/10" << "1403/01/20" << false << finalise_texts::no_right
                                                  << none;
        // As text 1403/13/01 is later than the start, so the order of the two ends gives no reason
        // to refuse; the month does.
        QTest::newRow("end not a date") << "1403/01/10" << "1403/13/01" << true << date_messages::month_range << none;
        // Two blank ends are accepted and match letter 5 alone, whose stored date is the same
        // blank text.
        QTest::newRow("empty range: only undated letters") << blank << blank << true << QString() << "1:علي 5:مهدي";
    }

    void finalise()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, right);
        QFETCH(QString, refusal);
        QFETCH(QString, finals);
        put(1, QStringLiteral("1:1403/01/10:1 2:1403/01/15 3:1403/01/20 4:1403/02/01"));
        test::put_letter(*conn_, 1, 5, {}, blank);
        // Runs while letter 1 is the one final letter in the table, so it needs no filter on
        // number, kind or company.
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET person_ok = 'علي' WHERE final = 1"));
        put(2, QStringLiteral("1:1403/01/15"));
        put(1, QStringLiteral("1:1403/01/15"), 2);
        test::grant_letter_rights(right);

        const store::save_outcome outcome = kit::period_finalise(*finalise_member_of_kind(1), kit::store_login(state_)).finalise(from, to);
        QCOMPARE(outcome.message, refusal);
        QCOMPARE(outcome.ok(), refusal.isEmpty());
        // The fetched column hides the method of the same name, hence this->.
        QCOMPARE(this->finals(1), finals);
        QCOMPARE(this->finals(2), QString());
        QCOMPARE(this->finals(1, 2), QString());
        // The log gets one row for the range and not one per letter: three letters finalised in
        // the first data row still give 1.
        QCOMPARE(log_rows(), refusal.isEmpty() ? 1 : 0);
        if (refusal.isEmpty()) {
            const QVariantList log = conn_->rows(QStringLiteral("SELECT amal, attach, serial, name, company FROM kavon_carbar_control")).front();
            QCOMPARE(log[0].toString(), QStringLiteral("قطعي نمودن"));
            QCOMPARE(log[1].toString(),
                     QStringLiteral(" اسناد اتوماسيون اداري نامه هاي وارده از تاريخ ") + from + QStringLiteral(" تا تاريخ ") + to);
            QCOMPARE(log[2].toInt(), 7);
            QCOMPARE(log[3].toString(), QStringLiteral("مهدي"));
            QCOMPARE(log[4].toInt(), 1);
        }
    }

    // The dialog proposes its dates, keeps its start, asks before it
    // finalises and closes with its notice; a "no" changes nothing.
    void dialog_finalises_after_the_question()
    {
        put(2, QStringLiteral("1:1403/01/05 2:1403/01/10 3:1403/01/20"));
        kit::finalise_dialog dialog(*finalise_member_of_kind(2), state_);
        QCOMPARE(dialog.objectName(), QStringLiteral("kavon_auto_nameh_out_final"));
        QCOMPARE(dialog.last_final()->text(), blank);
        QCOMPARE(dialog.from()->date_text(), QStringLiteral("1403/01/05"));
        QCOMPARE(dialog.to()->date_text(), QStringLiteral("1403/01/20"));
        QVERIFY(dialog.from()->isReadOnly());
        QCOMPARE(dialog.from()->focusPolicy(), Qt::NoFocus);

        // Moves the end back from the proposed 1403/01/20, so letter 3 has to stay open. The
        // result then shows that the dialog finalises up to the date in its box and not up to its
        // proposal.
        dialog.to()->set_date_text(QStringLiteral("1403/01/10"));
        answer_ = 0;
        QVERIFY(!dialog.finalise());
        QCOMPARE(shown_, QStringList{finalise_texts::question});
        QCOMPARE(finals(2), QString());

        answer_ = 1;
        // The recorder keeps adding to the list; without this the first question would still stand
        // in front of the two expected texts.
        shown_.clear();
        QVERIFY(dialog.finalise());
        QCOMPARE(shown_, (QStringList{finalise_texts::question, finalise_texts::done}));
        QCOMPARE(finals(2), QStringLiteral("1:مهدي 2:مهدي"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const QString attach = conn_->scalar(QStringLiteral("SELECT attach FROM kavon_carbar_control")).toString();
        QCOMPARE(attach, QStringLiteral(" اسناد کاونخانه نامه هاي صادره از تاريخ 1403/01/05 تا تاريخ 1403/01/10"));
    }

    // The screen's `final` button opens its register's dialog and does not
    // change the state it shows.
    void final_button_opens_the_dialog()
    {
        put(3, QStringLiteral("1:1403/01/05:1"));
        current_login() = state_;
        register_secretariat_forms();
        letter_form form(letter_variant_of(3), state_);
        form.machine();
        QVERIFY(form.final_button()->isEnabled());
        // Checked because the one letter of kind 3 is final. A click on a checkable button toggles
        // it by itself, so the same check after the click shows that the state was kept or put
        // back.
        QVERIFY(form.final_button()->isChecked());
        QString opened;
        // Queued before the click, because click() does not return while the modal dialog is open.
        // The timer fires inside the dialog's event loop, notes its name and closes it; without it
        // the test would wait for ever. With no modal window the name stays empty and the
        // comparison fails.
        QTimer::singleShot(0, [&opened] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened = modal->objectName();
                modal->close();
            }
        });
        form.final_button()->click();
        QCOMPARE(opened, QStringLiteral("kavon_auto_nameh_int_final"));
        QVERIFY(form.final_button()->isChecked());
    }
};

KAVON_DB_TEST_MAIN(tst_letter_finalise)
#include "tst_letter_finalise.moc"
