// Moving a letter to another register number on the engine under test:
// every table that carries a letter's number follows it, rows numbered 0
// and other kinds and companies stay, one log row per move, and the
// refusals (right, blank, no such letter, final, quoted, not a whole
// number) change nothing. Then the dialog as its menu item opens it.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QStyle>
#include <QtTest>
#include <functional>

#include "database/connection.h"
#include "kit/opener.h"
#include "kit/session.h"
#include "secretariat/admin/sanad_move.h"
#include "secretariat/admin/sanad_move_form.h"
#include "documents/kinds/document_kinds.h"
#include "documents/numbering/document_numbering.h"
#include "secretariat/secretariat_forms.h"
#include "services/login_state.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/secretariat/move_fixture.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/second_station.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;

using namespace kavon::test::move;

class tst_document_move : public QObject {
    Q_OBJECT

    move_session s_;
    std::shared_ptr<connection>& conn_ = s_.conn;
    login_state& state_ = s_.state;
    test::dialogue_recorder& dialogues_ = s_.dialogues;

    store::login who(bool right = true)
    {
        store::login w = test::letter_login(*conn_, state_);
        w.may = [right](const QString& key) { return right && key == move_right; };
        return w;
    }
    QList<QVariantList> log_rows()
    {
        QList<QVariantList> out;
        for (const QVariantList& r :
             conn_->rows(QStringLiteral("SELECT amal, attach, serial, name, company FROM kavon_carbar_control")))
            out << r;
        return out;
    }

private slots:
    void initTestCase() { s_.open(); }
    void init() { s_.start(); }
    void cleanup() { s_.stop(); }

    // The letter takes the target number and the letters between move by
    // one toward the source, each with its lines, pages, files, cartable
    // rows, recordings and notes; a final letter between them moves too.
    // Rows numbered 0, the same numbers of other kinds and of company 2
    // stay. One log row names the kind and both numbers as typed.
    void moves_with_every_row_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("to");
        for (int kind = 1; kind <= 3; ++kind) {
            const QByteArray k = move_kinds()[kind - 1].kind.toUtf8();
            QTest::newRow(k + ": 10 to 4") << kind << qint64(10) << qint64(4);
            QTest::newRow(k + ": 4 to 10") << kind << qint64(4) << qint64(10);
        }
        QTest::newRow("letter_in: 1 to 2") << 1 << qint64(1) << qint64(2);
        QTest::newRow("letter_in: 7 to 7") << 1 << qint64(7) << qint64(7);
    }
    void moves_with_every_row()
    {
        QFETCH(int, kind);
        QFETCH(qint64, from);
        QFETCH(qint64, to);
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET final = 1 WHERE daftar_num = 6 AND company = 1"));
        const QStringList want = expected(*conn_, kind, moving(from, to));
        const move_result r = move_letter(who(), kind - 1, QString::number(from), QString::number(to));
        QVERIFY2(r.done, qPrintable(r.message));
        QCOMPARE(numbers(*conn_), want);
        const QList<QVariantList> log = log_rows();
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0][0].toString(), QStringLiteral("جابجايي"));
        QCOMPARE(log[0][1].toString(), QStringLiteral(" جابجايي ") + move_kinds()[kind - 1].text
                                           + QStringLiteral(" از شماره %1 به شماره %2").arg(from).arg(to));
        QCOMPARE(log[0][2].toInt(), 7);
        QCOMPARE(log[0][3].toString(), QStringLiteral("مهدي"));
        QCOMPARE(log[0][4].toInt(), 1);
    }

    // Refused before anything moves, with its text: no row changes and no
    // log row is written.
    void refusals_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("finals");     // letters of kind 1 made final
        QTest::addColumn<qint64>("quoted");      // a contract quotes this incoming letter (0: none)
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus");
        const QString final_tail = QStringLiteral(" قطعي شده ميباشد .... جابجايي در بين اسناد قطعي امكان پذير نيست ");
        const QString no_number = QStringLiteral(" شماره رديف وارد نشده است ");
        const int none = int(move_box::none), from_box = int(move_box::from), to_box = int(move_box::to);
        QTest::newRow("final source") << "10" << "4" << true << "10" << qint64(0)
                                      << QStringLiteral(" رديف 10") + final_tail << none;
        QTest::newRow("final target") << "10" << "4" << true << "4" << qint64(0)
                                      << QStringLiteral(" رديف 4") + final_tail << none;
        QTest::newRow("target past the last letter") << "10" << "11" << true << "" << qint64(0)
                                                     << QStringLiteral(" شماره رديف  11 وجود ندارد ") << none;
        QTest::newRow("missing source") << "12" << "4" << true << "" << qint64(0)
                                        << QStringLiteral(" شماره رديف  12 وجود ندارد ") << none;
        QTest::newRow("a comma is no register number") << "12,5" << "4" << true << "" << qint64(0)
                                                       << QStringLiteral(" شماره رديف  12,5 وجود ندارد ") << from_box;
        QTest::newRow("a period neither") << "10" << "4.0" << true << "" << qint64(0)
                                          << QStringLiteral(" شماره رديف  4.0 وجود ندارد ") << to_box;
        QTest::newRow("blank source") << "  " << "4" << true << "" << qint64(0) << no_number << from_box;
        QTest::newRow("zero target") << "10" << "00" << true << "" << qint64(0) << no_number << to_box;
        QTest::newRow("without the menu right") << "10" << "4" << false << "" << qint64(0)
                                                << QStringLiteral(" شما مجوز اين عمل را نداريد ") << none;
        QTest::newRow("a quoted letter between")
            << "10" << "4" << true << "" << qint64(7)
            << QStringLiteral(" سند شماره 7 در قرارداد شماره G-12 ثبت شده است .... جابجايي امكان پذير نيست ") << none;
    }
    void refusals()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, right);
        QFETCH(QString, finals);
        QFETCH(qint64, quoted);
        QFETCH(QString, message);
        QFETCH(int, focus);
        for (const QString& n : finals.split(u' ', Qt::SkipEmptyParts))
            conn_->exec(QStringLiteral("UPDATE kavon_sanad SET final = 1 WHERE daftar_num = ? AND no_sanad = 1 AND company = 1"),
                        {n.toLongLong()});
        if (quoted)
            conn_->exec(QStringLiteral("INSERT INTO gharar_sanad (serial, number, company, kavon, no_kavon) "
                                       "VALUES (1, 'G-12', 1, ?, 'وارده')"),
                        {quoted});
        // A final letter of another kind or company under the same number
        // plays no part.
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET final = 1 WHERE daftar_num IN (4, 10) AND (no_sanad <> 1 OR company <> 1)"));
        const QStringList before = numbers(*conn_);
        const move_result r = move_letter(who(right), 0, from, to);
        QVERIFY(!r.done);
        QCOMPARE(r.message, message);
        QCOMPARE(int(r.focus), focus);
        QCOMPARE(numbers(*conn_), before);
        QCOMPARE(log_rows().size(), 0);
        QCOMPARE(conn_->transaction_depth(), 0);
    }

    // A failure after every table moved (here the log row cannot be
    // written) keeps every number and leaves no log row.
    void failure_keeps_every_number()
    {
        const QStringList before = numbers(*conn_);
        conn_->exec(QStringLiteral("DROP TABLE kavon_carbar_control"));
        QVERIFY_THROWS_EXCEPTION(db_error, move_letter(who(), 0, QStringLiteral("10"), QStringLiteral("4")));
        QCOMPARE(conn_->transaction_depth(), 0);
        test::create_tables(*conn_, {QStringLiteral("kavon_carbar_control")});
        QCOMPARE(numbers(*conn_), before);
        QCOMPARE(log_rows().size(), 0);
        // The same move then goes through.
        const QStringList want = expected(*conn_, 1, moving(10, 4));
        QVERIFY(move_letter(who(), 0, QStringLiteral("10"), QStringLiteral("4")).done);
        QCOMPARE(numbers(*conn_), want);
    }

    // The ends are read under the kind's lock: a letter another station
    // finalises while the move waits for that lock is refused as final,
    // and nothing moves.
    void letter_finalised_meanwhile_is_refused()
    {
        const QStringList before = numbers(*conn_);
        transaction held(*conn_);
        document_numbering(*conn_).lock_scope(document_kinds::registry().kind(QStringLiteral("letter_in")), 1);
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET final = 1 WHERE daftar_num = 10 AND no_sanad = 1 AND company = 1"));
        QString failure;
        move_result theirs;
        const login_state s = state_;
        QThread* other = test::start_second_station(conn_->params(), failure, [&](connection& conn) {
            store::login w = test::letter_login(conn, s);
            w.may = [](const QString&) { return true; };
            theirs = move_letter(w, 0, QStringLiteral("10"), QStringLiteral("4"));
        });
        held.commit();
        other->wait();
        delete other;
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(!theirs.done);
        QCOMPARE(theirs.message, numbering_texts::final_document(10));
        QCOMPARE(numbers(*conn_), before);
        QCOMPARE(log_rows().size(), 0);
    }

    // The menu's form name opens the dialog: the kinds in order showing
    // incoming letters, boxes that take digits alone, and `ok` asking first;
    // a move leaves it open with its entries and says so, a refusal says
    // why and sends the focus to its box.
    void dialog_through_its_menu_name()
    {
        current_login() = state_;
        current_rights().clear();
        rights_result granted;
        granted.held.insert(move_right);
        current_rights().set(granted);
        register_secretariat_forms();
        std::unique_ptr<QWidget> opened(form_registry::instance().create(QStringLiteral("kavon_auto_sanad_move")));
        auto* dialog = qobject_cast<sanad_move_form*>(opened.get());
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), move_texts::caption);
        QVERIFY(dialog->minimumWidth() > dialog->fontMetrics().horizontalAdvance(move_texts::caption)
                + 3 * dialog->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, dialog));
        QCOMPARE(dialog->kind_box()->count(), 3);
        QCOMPARE(dialog->kind_box()->currentText(), QStringLiteral("نامه هاي وارده"));
        QCOMPARE(dialog->kind_box()->itemText(2), QStringLiteral("نامه هاي داخلي"));
        QVERIFY(dialog->from_box()->text().isEmpty());
        dialog->show();

        dialog->kind_box()->setCurrentIndex(1);
        QTest::keyClicks(dialog->from_box(), QStringLiteral("1,0"));
        QCOMPARE(dialog->from_box()->text(), QStringLiteral("10"));
        QTest::keyClicks(dialog->to_box(), QStringLiteral("4"));

        const QStringList before = numbers(*conn_);
        dialogues_.answer = 0;
        QVERIFY(!dialog->move());
        QCOMPARE(dialogues_.shown, QStringList{move_texts::question});
        QCOMPARE(numbers(*conn_), before);

        dialogues_.answer = 1;
        dialogues_.shown.clear();
        const QStringList want = expected(*conn_, 2, moving(10, 4));
        dialog->button(QStringLiteral("ok"))->click();
        QCOMPARE(dialogues_.shown, (QStringList{move_texts::question, move_texts::done}));
        QCOMPARE(numbers(*conn_), want);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->from_box()->text(), QStringLiteral("10"));

        dialogues_.shown.clear();
        dialog->to_box()->clear();
        QVERIFY(!dialog->move());
        QCOMPARE(dialogues_.shown, (QStringList{move_texts::question, move_texts::no_number}));
        QCOMPARE(dialog->focusWidget(), dialog->to_box());
        current_rights().clear();
    }
};

KAVON_DB_TEST_MAIN(tst_document_move)
#include "tst_document_move.moc"
