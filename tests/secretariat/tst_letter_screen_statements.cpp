// The letter screen stepped through its letters prepares each statement of
// a step once on its connection and then only runs it again.
#include <QtTest>

#include "access/user_rights.h"
#include "database/connection.h"
#include "secretariat/letters/letter_texts.h"
#include "secretariat/letters_ui/letter_form.h"
#include "secretariat/letters_ui/letter_variant.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;

namespace {

const QStringList tables = test::letter_tables + test::letter_screen_tables;

constexpr int letters_stored = 30;

} // namespace

class tst_letter_screen_statements : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    test::dialogue_recorder dialogues_;

private slots:
    void initTestCase()
    {
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        fixture_.create(*conn_, tables);
        transaction tx(*conn_);
        for (int number = 1; number <= letters_stored; ++number)
            conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, daftar_date, nameh_num, nameh_date, mozoh, "
                                       "company, no_sanad, faras, gir) VALUES (?, '1403/01/10', ?, '1403/01/09', ?, 1, 1,"
                                       " '0', '0')"),
                        {number, QStringLiteral("A/%1").arg(number), QStringLiteral("موضوع %1").arg(number)});
        tx.commit();
        rights_result r;
        r.flags.right_kavon_auto_updateable = true;
        r.held.insert(letters::letter_rights::update.toUpper());
        current_rights().set(r);
        dialogues_.start();
    }

    void cleanupTestCase()
    {
        dialogues_.stop();
        current_rights().clear();
    }

    // 100 steps back and forth over the incoming letters: each shows the
    // letter it should, and once every statement of a step in each
    // direction has run, no step prepares anything more.
    void a_hundred_steps_prepare_each_statement_once()
    {
        login_state state = test::admin_session(conn_, 5, 1);
        state.today_persian = QStringLiteral("1403/02/01");
        letter_form form(letter_variant_of(1), state);
        form.machine();   // the opening load
        QCOMPARE(form.shown().number, qint64(letters_stored));

        qint64 expected = letters_stored;
        const qint64 opened = conn_->prepared_count();
        const int kept_opened = conn_->kept_count();
        qint64 warmed = -1;
        int kept_warm = -1;
        for (int i = 0; i < 100; ++i) {
            // Ten back, ten forth, and again.
            const bool back = (i / 10) % 2 == 0;
            form.go(back ? record::step::previous : record::step::next);
            expected += back ? -1 : 1;
            QCOMPARE(form.shown().number, expected);
            if (i == 19) {   // a step each way and more
                warmed = conn_->prepared_count();
                kept_warm = conn_->kept_count();
            }
        }
        QVERIFY(shown_nothing());
        QCOMPARE(conn_->prepared_count(), warmed);
        QCOMPARE(conn_->kept_count(), kept_warm);
        // Each statement the warm-up prepared is one kept: none twice.
        QCOMPARE(warmed - opened, qint64(kept_warm - kept_opened));
    }

private:
    bool shown_nothing() const { return dialogues_.shown.isEmpty(); }
};

KAVON_DB_TEST_MAIN(tst_letter_screen_statements)
#include "tst_letter_screen_statements.moc"
