// Writes against a numbered document while another station moves the
// documents of its kind, on the engine under test: every write takes the
// kind's scope lock first and compares the document it was shown inside
// its transaction, so an edit or a withdrawal never lands on the letter
// the move put under the shown number. Cartable serials are never given
// twice, so an answer opened before a withdrawal never reaches a later
// item.
#include <QThread>
#include <QtTest>
#include <optional>

#include "database/connection.h"
#include "documents/kinds/document_kinds.h"
#include "documents/numbering/document_numbering.h"
#include "documents/referral/referral_service.h"
#include "secretariat/letters/letter_texts.h"
#include "tests/secretariat/document_race.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/secretariat/letter_sec_fixture.h"
#include "tests/secretariat/station_fixture.h"
#include "tests/support/second_station.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;
using letters::letter_edition;
using letters::letter_kind;
using namespace kavon::test::stations;

class tst_document_lock_order : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;

    int count(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params).toInt(); }

    // Letter `number` referred by mehdi to `to`: the item's serial.
    qint64 refer(qint64 number, const QString& to)
    {
        const referral_outcome out = referral_service(*conn_, actor(mehdi))
                                         .refer({&incoming(), QStringLiteral("arja"), number, QStringLiteral("موضوع"), {line(to)}});
        if (!out.done || out.serials.size() != 1)
            qFatal("the referral was refused: %s", qPrintable(out.refusal));
        return out.serials.front();
    }

    // Runs `work` at a second station while this one holds a move of letter
    // 1 to number 3 (letters 2 and 3 come down to 1 and 2) uncommitted.
    void beside_a_move(const std::function<void(connection&)>& work)
    {
        QString failure;
        {
            transaction tx(*conn_);
            const numbering_outcome moved = document_numbering(*conn_).move_document(incoming(), 1, 1, 3);
            QVERIFY2(moved.done, qPrintable(moved.refusal));
            QThread* station = test::start_second_station(conn_->params(), failure, work);
            tx.commit();
            QVERIFY(station->wait(60000));
            delete station;
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

private slots:
    void initTestCase() { conn_ = station_database(); }
    void init()
    {
        start_stations(*conn_);
        test::grant_both_editions();
        for (int n = 1; n <= 4; ++n)
            test::put_letter(*conn_, 1, n);
    }
    void cleanup() { current_rights().clear(); }

    // An edit of letter 2 as shown, saved while another station moves
    // letter 1 behind it: the save waits for the move and then finds
    // another letter under the number; it is refused as changed meanwhile
    // and no letter takes the edit.
    void edit_while_another_station_moves_data()
    {
        QTest::addColumn<letter_edition>("edition");
        QTest::newRow("automation") << letter_edition::automation;
        QTest::newRow("secretariat") << letter_edition::secretariat;
    }
    void edit_while_another_station_moves()
    {
        QFETCH(letter_edition, edition);
        const auto mine = test::edition_store(*conn_, edition, letter_kind::incoming);
        letters::letter shown = *mine->find(2);
        const letters::save_request request = test::shown_request(*mine, shown);
        shown.set(QStringLiteral("mozoh"), QStringLiteral("ويرايش"));
        store::save_outcome theirs;
        beside_a_move([&](connection& conn2) {
            theirs = test::edition_store(conn2, edition, letter_kind::incoming)->save(shown, request);
        });
        QCOMPARE(int(theirs.what), int(store::save_outcome::kind::changed));
        QCOMPARE(theirs.message, letters::letter_texts::changed_meanwhile);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE mozoh = 'ويرايش'")), 0);
        // Every letter under its new number with its own subject.
        for (const auto& [number, was] : std::vector<std::pair<int, int>>{{1, 2}, {2, 3}, {3, 1}, {4, 4}})
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE daftar_num = ? AND nameh_num = ? AND mozoh = ?"),
                           {number, QStringLiteral("N-%1").arg(was), QStringLiteral("موضوع %1").arg(was)}),
                     1);
    }

    // A withdrawal of an item of letter 2 while another station moves
    // letter 1 behind it: the withdrawal waits for the move and takes the
    // item's line from where the move put it, or, naming the document it
    // was shown on, is refused with both left in place.
    void withdraw_while_another_station_moves_data()
    {
        QTest::addColumn<bool>("names_document");
        QTest::newRow("by its serial") << false;
        QTest::newRow("naming the document shown") << true;
    }
    void withdraw_while_another_station_moves()
    {
        QFETCH(bool, names_document);
        const qint64 serial = refer(2, ali);
        referral_outcome theirs;
        beside_a_move([&](connection& conn2) {
            theirs = referral_service(conn2, actor(mehdi))
                         .delete_sent_item(serial, names_document ? std::optional<qint64>(2) : std::nullopt);
        });
        QCOMPARE(theirs.done, !names_document);
        QCOMPARE(theirs.refusal, names_document ? referral_texts::document_stale : QString());
        const int left = names_document ? 1 : 0;
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_arja")), left);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox")), left);
        // What is left stands on the moved letter, line and item together.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_arja a JOIN Kavon_inbox i ON i.serial = a.inbox "
                                      "AND i.sanad = a.daftar_num WHERE a.daftar_num = 1 AND i.serial = ?"),
                       {serial}),
                 left);
    }

    // An answer opened on an item that its sender then withdrew: the next
    // referral gets a new serial, so the answer, with its re-referral,
    // finds no item and writes nothing.
    void answer_after_a_withdrawal()
    {
        const qint64 withdrawn = refer(1, ali);
        QVERIFY(referral_service(*conn_, actor(mehdi)).delete_sent_item(withdrawn).done);
        const qint64 next = refer(2, ali);
        QVERIFY(next > withdrawn);
        answer_request answer;
        answer.serial = withdrawn;
        answer.answer = QStringLiteral("پاسخ");
        answer.re_referrals = {line(sara)};
        const referral_outcome out = referral_service(*conn_, actor(ali)).answer(answer);
        QVERIFY(!out.done);
        QCOMPARE(out.refusal, referral_texts::item_gone);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox WHERE serial = ? AND sanad = 2 AND pasokh = ''"), {next}),
                 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_arja WHERE pasokh <> ''")), 0);
    }

    // Serials given are never given again, whichever item went last.
    void serials_never_given_twice()
    {
        const qint64 first = refer(1, ali);
        const qint64 second = refer(2, sara);
        referral_service withdraw(*conn_, actor(mehdi));
        QVERIFY(withdraw.delete_sent_item(second).done);
        QVERIFY(withdraw.delete_sent_item(first).done);
        QCOMPARE(refer(3, ali), second + 1);
    }

    // An answer naming the document its item was shown on, after a move
    // renumbered that document: refused as changed meanwhile, nothing
    // written.
    void answer_names_the_document_shown()
    {
        const qint64 serial = refer(2, ali);
        QVERIFY(document_numbering(*conn_).move_document(incoming(), 1, 1, 3).done);
        answer_request answer;
        answer.serial = serial;
        answer.answer = QStringLiteral("پاسخ");
        answer.document = 2;
        const referral_outcome out = referral_service(*conn_, actor(ali)).answer(answer);
        QVERIFY(!out.done);
        QCOMPARE(out.refusal, referral_texts::document_stale);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox WHERE pasokh <> ''")), 0);
        answer.document = 1;
        QVERIFY(referral_service(*conn_, actor(ali)).answer(answer).done);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_arja WHERE daftar_num = 1 AND pasokh <> ''")), 1);
    }

    // Eight stations saving, editing, moving, deleting, referring,
    // answering and withdrawing at once: every write reported done stands
    // on the letter its station showed, nothing is left hanging, and no
    // station meets an engine error.
    void eight_stations_keep_every_row_on_its_letter()
    {
        test::clear_letter_tables(*conn_);
        test::prepare_race(*conn_, 8, 30);
        const test::race_result r = test::run_race(conn_->params(), 8, 50);
        QVERIFY2(r.engine_errors == 0, qPrintable(r.first_error));
        QCOMPARE(r.wrong_letter, 0);
        QCOMPARE(r.left_behind, 0);
        QVERIFY(r.edited > 0);
        QVERIFY(r.moved > 0);
        QVERIFY(r.referred > 0);
    }
};

KAVON_DB_TEST_MAIN(tst_document_lock_order)
#include "tst_document_lock_order.moc"
