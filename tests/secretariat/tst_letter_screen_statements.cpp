// The letter screen stepped through its letters prepares each statement of
// a step once on its connection and then only runs it again; a step on the
// letter, request, archive and fax screens sends the statements it must and
// no more.
#include <QtTest>

#include "access/user_rights.h"
#include "database/connection.h"
#include "database/dialect.h"
#include "secretariat/letters/letter_texts.h"
#include "secretariat/letters_ui/letter_form.h"
#include "secretariat/letters_ui/letter_variant.h"
#include "secretariat/workflow/sender_form.h"
#include "tests/secretariat/sender_screen_fixture.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;


namespace {

const QStringList tables = [] {
    QStringList all = test::letter_tables + test::letter_screen_tables;
    for (const QString& t : test::sender_screen_tables())
        if (!all.contains(t, Qt::CaseInsensitive))
            all << t;
    return all;
}();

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
        // Requests of the user's and of another's, archive documents and
        // faxes of the same numbers.
        for (int number = 1; number <= letters_stored; ++number) {
            conn_->exec(QStringLiteral("INSERT INTO kavon_auto_car (serial, company, date, mozoh, attach, faras, final, batel)"
                                       " VALUES (?, 1, '1403/01/10', 'خريد', 'متن', ?, 0, 0)"),
                        {number, number % 3 == 0 ? QStringLiteral("رضا") : QStringLiteral("مهدي")});
            conn_->exec(QStringLiteral("INSERT INTO kavon_auto_fax (serial, company, date, mozoh, attach, final, batel)"
                                       " VALUES (?, 1, '1403/01/10', 'خريد', 'متن', 0, 0)"),
                        {number});
            conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, daftar_date, mozoh, company, no_sanad, final,"
                                       " batel) VALUES (?, '1403/01/10', 'سند', 1, 4, 0, 0)"),
                        {number});
        }
        tx.commit();
        qRegisterMetaType<sender_kind>();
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

    // A warm step (each of its statements run once before) sends the
    // statements it needs and no more: the next or previous record with its
    // row, then the referral lines and the files of each file grid; the
    // lists' change times come with the row on a server, else in one read.
    void a_step_sends_few_statements_data()
    {
        QTest::addColumn<int>("screen");   // a letter kind, or -1 - a sender kind
        QTest::addColumn<int>("most");
        QTest::addColumn<int>("stride");   // numbers a step passes (0: one or two)
        QTest::newRow("incoming letter") << 1 << 3 << 1;
        // Sent and answer files.
        QTest::newRow("request, another's passed") << -1 - int(sender_kind::request) << 4 << 0;
        QTest::newRow("archive") << -1 - int(sender_kind::archive) << 3 << 1;
        QTest::newRow("fax") << -1 - int(sender_kind::fax) << 3 << 1;
    }

    void a_step_sends_few_statements()
    {
        QFETCH(int, screen);
        QFETCH(int, most);
        QFETCH(int, stride);
        if (!conn_->sql().statements_travel())
            ++most;   // the change times read apart
        login_state state = screen > 0 ? test::admin_session(conn_, 5, 1) : test::sender_screen_session(conn_);
        state.today_persian = QStringLiteral("1403/02/01");
        current_login() = state;
        std::unique_ptr<record::record_screen> form;
        if (screen > 0) {
            form = std::make_unique<letter_form>(letter_variant_of(screen), state);
        } else {
            auto sender = std::make_unique<sender_form>(sender_kind(-1 - screen), state);
            sender->set_opening_key(QVariant(qint64(letters_stored / 2)));
            form = std::move(sender);
        }
        form->machine();   // the opening load
        const auto shown = [&] { return form->machine().loaded_key().toLongLong(); };
        QStringList sent;
        conn_->watch_statements([&](const QString& sql) { sent << sql.simplified(); });
        int worst = 0;
        QStringList worst_step;
        for (int i = 0; i < 12; ++i) {
            const bool back = (i / 3) % 2 == 0;
            const qint64 from = shown();
            sent.clear();
            form->go(back ? record::step::previous : record::step::next);
            const qint64 to = shown();
            // A request of another's is passed over.
            const qint64 moved = back ? from - to : to - from;
            QVERIFY2(stride ? moved == stride : (moved == 1 || moved == 2),
                     qPrintable(QStringLiteral("%1 -> %2").arg(from).arg(to)));
            if (stride == 0)
                QVERIFY(to % 3 != 0);
            if (i >= 6 && sent.size() > worst) {   // both ways warm
                worst = int(sent.size());
                worst_step = sent;
            }
        }
        conn_->watch_statements({});
        if (worst > most)
            for (const QString& sql : worst_step)
                qInfo("%s", qPrintable(sql.left(300)));
        QCOMPARE(worst, most);
        QVERIFY(shown_nothing());
    }

private:
    bool shown_nothing() const { return dialogues_.shown.isEmpty(); }
};

KAVON_DB_TEST_MAIN(tst_letter_screen_statements)
#include "tst_letter_screen_statements.moc"
