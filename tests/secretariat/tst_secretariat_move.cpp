// The letter move of both editions on the engine under test: each edition
// moves a letter with every row its number reaches (notes in Data_sign
// too), leaves rows numbered 0 where they are, refuses under its own menu
// right with its own texts, and rolls a failed move back whole. Then the
// secretariat's dialog as its menu item opens it.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "database/connection.h"
#include "database/db_error.h"
#include "kit/opener.h"
#include "kit/session.h"
#include "secretariat/admin/sanad_move.h"
#include "secretariat/admin/sanad_move_form.h"
#include "documents/numbering/document_numbering.h"
#include "secretariat/secretariat_forms.h"
#include "services/login_state.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/secretariat/move_fixture.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::test::move;

Q_DECLARE_METATYPE(const kavon::secretariat::move_declaration*)

namespace {

const std::vector<std::pair<QByteArray, const move_declaration*>> editions()
{
    return {{"secretariat", &secretariat_move()}, {"automation", &automation_move()}};
}

} // namespace

class tst_secretariat_move : public QObject {
    Q_OBJECT

    move_session s_;
    std::shared_ptr<connection>& conn_ = s_.conn;
    login_state& state_ = s_.state;
    test::dialogue_recorder& dialogues_ = s_.dialogues;

    store::login who(const QString& right)
    {
        store::login w = test::letter_login(*conn_, state_);
        w.may = [right](const QString& key) { return key == right; };
        return w;
    }
    int log_count() { return conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")).toInt(); }
    // Rows of any letter table standing at a negative number (a parked letter).
    int parked()
    {
        int n = 0;
        for (const place& p : places)
            n += conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 < 0").arg(p.table, p.number)).toInt();
        return n;
    }

private slots:
    void initTestCase() { s_.open(); }
    void init() { s_.start(); }
    void cleanup() { s_.stop(); }

    // 5 to 2 and 2 to 5 in each kind and edition: every dependent row
    // (lines, pages, files, cartable rows, recordings and notes) follows
    // its letter, a final letter between moves along, rows numbered 0 and
    // other kinds and companies stay, and one log row names the move.
    void moves_every_dependent_data()
    {
        QTest::addColumn<const move_declaration*>("edition");
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("to");
        for (const auto& [name, edition] : editions())
            for (int kind = 1; kind <= 3; ++kind) {
                const QByteArray k = name + ", " + move_kinds()[kind - 1].kind.toUtf8();
                QTest::newRow(k + ": 5 to 2") << edition << kind << qint64(5) << qint64(2);
                QTest::newRow(k + ": 2 to 5") << edition << kind << qint64(2) << qint64(5);
            }
    }
    void moves_every_dependent()
    {
        QFETCH(const move_declaration*, edition);
        QFETCH(int, kind);
        QFETCH(qint64, from);
        QFETCH(qint64, to);
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET final = 1, final_final = 1 WHERE daftar_num = 3"));
        const QStringList want = expected(*conn_, kind, moving(from, to));
        const int notes = conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM Data_sign WHERE company = 1 AND no_sanad = ? "
                                                      "AND sanad = ?"),
                                       {kind, from})
                              .toInt();
        QCOMPARE(notes, 2);
        const move_result r = move_letter(*edition, who(edition->right), kind - 1, QString::number(from),
                                          QString::number(to));
        QVERIFY2(r.done, qPrintable(r.message));
        QCOMPARE(numbers(*conn_), want);
        // The moved letter's notes, its own and its referral line's, now at the target.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM Data_sign WHERE company = 1 AND no_sanad = ? "
                                             "AND sanad = ? AND attach LIKE ?"),
                              {kind, to, mark_of(1, kind, from) + QStringLiteral("/%")})
                     .toInt(),
                 2);
        QCOMPARE(parked(), 0);
        QCOMPARE(log_lines(*conn_), QStringList{move_log_line(move_kinds()[kind - 1].text, from, to)});
    }

    // Refused before anything moves, each with its text and focus, in both
    // editions; "12,5" is refused as no number in the secretariat and as a
    // number no letter holds in the automation; each edition runs under its
    // own menu right only.
    void refusals_data()
    {
        QTest::addColumn<const move_declaration*>("edition");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<qint64>("final");   // incoming letter made final (0: none)
        QTest::addColumn<qint64>("quoted");  // incoming letter a contract quotes (0: none)
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus");
        const QString final_tail = QStringLiteral(" قطعي شده ميباشد .... جابجايي در بين اسناد قطعي امكان پذير نيست ");
        const QString no_number = QStringLiteral(" شماره رديف وارد نشده است ");
        const int none = int(move_box::none), from_box = int(move_box::from), to_box = int(move_box::to);
        for (const auto& [name, edition] : editions()) {
            const QString right = edition->right;
            const QByteArray n = name + ": ";
            QTest::newRow(n + "final source") << edition << right << "5" << "2" << qint64(5) << qint64(0)
                                              << QStringLiteral(" رديف 5") + final_tail << none;
            QTest::newRow(n + "final target") << edition << right << "5" << "2" << qint64(2) << qint64(0)
                                              << QStringLiteral(" رديف 2") + final_tail << none;
            QTest::newRow(n + "missing target") << edition << right << "5" << "11" << qint64(0) << qint64(0)
                                                << QStringLiteral(" شماره رديف  11 وجود ندارد ") << none;
            QTest::newRow(n + "12,5 as source")
                << edition << right << "12,5" << "2" << qint64(0) << qint64(0)
                << (edition->other_text_as_blank ? no_number : QStringLiteral(" شماره رديف  12,5 وجود ندارد "))
                << from_box;
            QTest::newRow(n + "12,5 as target")
                << edition << right << "5" << "12,5" << qint64(0) << qint64(0)
                << (edition->other_text_as_blank ? no_number : QStringLiteral(" شماره رديف  12,5 وجود ندارد "))
                << to_box;
            QTest::newRow(n + "blank source") << edition << right << " " << "2" << qint64(0) << qint64(0) << no_number
                                              << from_box;
            QTest::newRow(n + "quoted letter between")
                << edition << right << "5" << "2" << qint64(0) << qint64(3)
                << QStringLiteral(" سند شماره 3 در قرارداد شماره G-12 ثبت شده است .... جابجايي امكان پذير نيست ") << none;
            const QString other = edition == &secretariat_move() ? automation_move().right : secretariat_move().right;
            QTest::newRow(n + "the other edition's right only")
                << edition << other << "5" << "2" << qint64(0) << qint64(0)
                << QStringLiteral(" شما مجوز اين عمل را نداريد ") << none;
        }
    }
    void refusals()
    {
        QFETCH(const move_declaration*, edition);
        QFETCH(QString, right);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(qint64, final);
        QFETCH(qint64, quoted);
        QFETCH(QString, message);
        QFETCH(int, focus);
        if (final)
            conn_->exec(QStringLiteral("UPDATE kavon_sanad SET final = 1 WHERE daftar_num = ? AND no_sanad = 1 AND company = 1"),
                        {final});
        if (quoted)
            conn_->exec(QStringLiteral("INSERT INTO gharar_sanad (serial, number, company, kavon, no_kavon) "
                                       "VALUES (1, 'G-12', 1, ?, 'وارده')"),
                        {quoted});
        const QStringList before = numbers(*conn_);
        const move_result r = move_letter(*edition, who(right), 0, from, to);
        QVERIFY(!r.done);
        QCOMPARE(r.message, message);
        QCOMPARE(int(r.focus), focus);
        QCOMPARE(numbers(*conn_), before);
        QCOMPARE(log_count(), 0);
        QCOMPARE(conn_->transaction_depth(), 0);
        if (quoted)
            conn_->exec(QStringLiteral("DELETE FROM gharar_sanad"));
    }

    // A failure after the rows were parked and shifted (the log row cannot
    // be written) leaves every number as it was and nothing parked.
    void failure_leaves_nothing_parked()
    {
        const QStringList before = numbers(*conn_);
        conn_->exec(QStringLiteral("DROP TABLE kavon_carbar_control"));
        QVERIFY_THROWS_EXCEPTION(db_error, move_letter(secretariat_move(), who(secretariat_move().right), 2,
                                                       QStringLiteral("5"), QStringLiteral("2")));
        QCOMPARE(conn_->transaction_depth(), 0);
        test::create_tables(*conn_, {QStringLiteral("kavon_carbar_control")});
        QCOMPARE(numbers(*conn_), before);
        QCOMPARE(parked(), 0);
        QCOMPARE(log_count(), 0);
    }

    // The secretariat menu's form name opens its dialog with its caption;
    // `ok` asks, moves under the secretariat right and says so; with only
    // the automation's right it refuses and nothing moves.
    void dialog_through_its_menu_name()
    {
        current_login() = state_;
        current_rights().clear();
        rights_result granted;
        granted.held.insert(secretariat_move().right);
        current_rights().set(granted);
        register_secretariat_forms();
        std::unique_ptr<QWidget> opened(form_registry::instance().create(QStringLiteral("kavon_sanad_move")));
        auto* dialog = qobject_cast<sanad_move_form*>(opened.get());
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), QStringLiteral("kavon_sanad_move"));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("فرم جابجايي اسناد کاونخانه & کاونخانه"));
        QCOMPARE(dialog->kind_box()->currentText(), QStringLiteral("نامه هاي وارده"));
        dialog->show();
        dialog->kind_box()->setCurrentIndex(2);
        QTest::keyClicks(dialog->from_box(), QStringLiteral("5"));
        QTest::keyClicks(dialog->to_box(), QStringLiteral("2"));

        dialogues_.answer = 1;
        const QStringList want = expected(*conn_, 3, moving(5, 2));
        dialog->button(QStringLiteral("ok"))->click();
        QCOMPARE(dialogues_.shown, (QStringList{move_texts::question, move_texts::done}));
        QCOMPARE(numbers(*conn_), want);
        QVERIFY(dialog->isVisible());

        rights_result automation_only;
        automation_only.held.insert(automation_move().right);
        current_rights().set(automation_only);
        dialogues_.shown.clear();
        QVERIFY(!dialog->move());
        QCOMPARE(dialogues_.shown, (QStringList{move_texts::question, move_texts::no_right}));
        QCOMPARE(numbers(*conn_), want);
        current_rights().clear();
    }
};

KAVON_DB_TEST_MAIN(tst_secretariat_move)
#include "tst_secretariat_move.moc"
