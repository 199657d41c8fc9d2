// The message form: a text and a file sent to chosen users as one workflow
// document, the right checked at opening and at the send, the checks before
// anything is written, and nothing kept when the send fails.
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QFile>
#include <QLineEdit>
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include "access/user_rights.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "database/system_log.h"
#include "kit/grid/line_grid.h"
#include "kit/opener.h"
#include "secretariat/secretariat_forms.h"
#include "secretariat/cartable/messages/messager_form.h"
#include "services/login_state.h"
#include "services/ui/escape.h"
#include "tests/documents/document_send_fixture.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/gui_test.h"
#include "tests/support/second_station.h"
#include "tests/support/store_login.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;

namespace {

using test::ali;
using test::mehdi;
using test::reza;
using test::sara;
// An active user of company 1 who holds no post; the next name exists in company 2 alone. The
// first must be accepted as a recipient and the second refused.
const QString nopost = QStringLiteral("بي پست");
const QString elsewhere = QStringLiteral("شركت ديگر");

// The send's own tables plus the users' table, which init() fills with the possible recipients.
const QStringList tables = test::send_tables + QStringList{QStringLiteral("carbar")};

// The sender most sends here use: serial 5, mehdi, company 1. The right function says yes to
// message_right alone, so a send that asked for another key would be refused. With `right` false
// it says no to every key.
store::login sending(connection& conn, bool right = true)
{
    store::login who = test::store_login(conn);
    who.actor = {5, mehdi, 1};
    // Becomes the document's date; the referral lines are dated by the server instead, and the
    // first test checks both.
    who.today = QStringLiteral("1403/05/10");
    who.may = [right](const QString& key) { return right && key == message_right; };
    return who;
}

// The spaces around the text are deliberate: the stored text is compared without them. An empty
// path means a message with no file.
message_input input(QStringList recipients, const QString& path = {})
{
    return {QStringLiteral("  سلام، جلسه فردا  "), std::move(recipients), path};
}

} // namespace

// Every test starts from wiped tables holding the same users, sends through send_message(),
// send_document() or the form, and then reads the rows back with plain SQL. The connection, the
// tables and the folder last for the whole run. The rows, the recorded dialogues and the granted
// rights belong to one test.
class tst_messager : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    // Not emptied between tests, so files made by one test are still there in the next;
    // QTemporaryDir removes the folder when the object is destroyed.
    QTemporaryDir folder_;
    // Holds the texts of the dialogues shown. Tests compare the whole list, so they clear it
    // between steps or an earlier message would still be in it.
    test::dialogue_recorder dialogues_;

    // Counts the rows of all companies. The table name is pasted into the statement because SQL
    // cannot bind an identifier as a parameter.
    int count(const QString& table) { return conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(); }
    // Writes a file into the test folder and returns its full path. The QFile closes as the
    // function returns, so the bytes are on disk before the caller uses the path. Writing the same
    // name again replaces the content.
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder_.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    // The same sender as sending(), in the shape the form reads: user 5, mehdi, company 1.
    login_state form_state()
    {
        login_state state;
        state.shared_connection = conn_;
        state.current_company = 1;
        state.current_user_serial = 5;
        state.current_user_name = mehdi;
        state.today_persian = QStringLiteral("1403/05/10");
        return state;
    }
    // Gives message_right through the shared current_rights(), which the form consults, whereas
    // send_message() asks the login's own function. The key is put in upper case here; sending()
    // compares it as it stands.
    void grant_right()
    {
        rights_result rights;
        rights.held << message_right.toUpper();
        current_rights().set(rights);
    }
    // Adds a user row in company 1. The flag runs against its name: 0 marks an active user and 1
    // an inactive one.
    void user(const QString& name, const QString& computer, int active = 0)
    {
        // Static, so wiping the tables does not restart it: init() takes six serials each time, 1
        // to 6, then 7 to 12.
        static int serial = 0;
        test::put_row(*conn_, QStringLiteral("carbar"),
                      {{QStringLiteral("serial"), ++serial}, {QStringLiteral("company"), 1}, {QStringLiteral("name"), name},
                       {QStringLiteral("computer_name"), computer}, {QStringLiteral("active"), active}});
    }

private slots:
    // Runs once; the tables are made here and only emptied afterwards.
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, tables);
    }
    // Runs before every test and before every row of a data-driven one.
    void init()
    {
        // Comes first because the tests expect exact numbers, such as document 1 and item serial
        // 1, which depend on empty tables.
        fixture_.wipe();
        // Users: ali at two computers, sara, reza inactive, one without a
        // post, one of another company; posts for every user but the last
        // two.
        user(mehdi, QStringLiteral("pc0"));
        user(ali, QStringLiteral("pc1"));
        // The same name at a second computer: two entries in the users' list, but one name when
        // everybody is chosen.
        user(ali, QStringLiteral("pc2"));
        user(sara, QStringLiteral("pc3"));
        user(reza, QStringLiteral("pc4"), 1);
        user(nopost, QStringLiteral("pc5"));
        test::open_posts(*conn_);
        // Written directly because user() fixes the company at 1. Serial 900 lies well above those
        // the counter hands out.
        test::put_row(*conn_, QStringLiteral("carbar"),
                      {{QStringLiteral("serial"), 900}, {QStringLiteral("company"), 2}, {QStringLiteral("name"), elsewhere},
                       {QStringLiteral("computer_name"), QStringLiteral("pc9")}, {QStringLiteral("active"), 0}});
        dialogues_.start();
    }
    // QtTest calls this after a failed test as well, so a right granted by one test cannot reach
    // the next. The form test depends on that, as it begins by expecting a refusal.
    void cleanup()
    {
        dialogues_.stop();
        current_rights().clear();
    }

    // Follows one send through every table it writes: one document, three referral lines, three
    // inbox items, four log rows and one stored file.
    void three_recipients_write_one_three_three_and_four_log_rows()
    {
        // An item already in the inbox shows that the serials continue from what is stored: after
        // 41 come 42, 43 and 44. The document's number is counted apart and is still 1.
        conn_->exec(QStringLiteral("INSERT INTO Kavon_inbox (serial, company, no) VALUES (41, 1, '5')"));
        // The length is given because the first byte is zero and would otherwise end the string.
        // The literal is split because "d" and "a" are hex digits and would be read as part of the
        // \xff escape. The six bytes are 00, ff and the four letters.
        const QByteArray bytes("\x00\xff" "data", 6);
        // Row 1 is blank: it is passed over and keeps its place.
        const message_outcome out =
            send_message(sending(*conn_), input({ali, QString(), sara, mehdi}, file(QStringLiteral("a.bin"), bytes)));
        QVERIFY2(out.done, qPrintable(out.refusal));
        QCOMPARE(out.number, 1);
        QCOMPARE(out.serials, (std::vector<qint64>{42, 43, 44}));
        // The seed has served its purpose. The largest serial is now 44, which is why the second
        // message below gets 45.
        conn_->exec(QStringLiteral("DELETE FROM Kavon_inbox WHERE serial = 41"));

        const auto doc = conn_->rows(QStringLiteral("SELECT serial, date, mozoh, attach, pasokh, faras, final, person_save "
                                                    "FROM kavon_auto_car WHERE company = 1"));
        QCOMPARE(int(doc.size()), 1);
        QCOMPARE(doc[0].at(1).toString(), QStringLiteral("1403/05/10"));
        QCOMPARE(doc[0].at(2).toString(), QStringLiteral("ارجاع کار"));
        QCOMPARE(doc[0].at(3).toString(), QStringLiteral("سلام، جلسه فردا"));
        // A NULL column also reads as an empty string here, so either passes.
        QCOMPARE(doc[0].at(4).toString(), QString());
        QCOMPARE(doc[0].at(5).toString(), mehdi);
        QCOMPARE(doc[0].at(6).toInt(), 0);
        QCOMPARE(doc[0].at(7).toString(), mehdi);

        // The first ten characters of the server's stamp are its date, without the time of day.
        const QString stamp_day = companies::server_stamp(*conn_).left(10);
        // The join pairs each referral line with the inbox item it points to. A line whose item
        // was not written would drop out, so the count of three also proves the links.
        const auto lines = conn_->rows(QStringLiteral(
            "SELECT a.radif, a.mahal, a.olaviat, a.aghdam, a.status, a.no, a.faras, a.inbox, a.arja_date, a.return_date, "
            "i.serial, i.sanad, i.radif, i.girandeh, i.no, i.mozoh, i.faras, i.olaviat, i.aghdam, i.return_date, a.zaman_arja "
            "FROM kavon_auto_arja a JOIN Kavon_inbox i ON i.company = a.company AND i.serial = a.inbox "
            "WHERE a.company = 1 AND a.daftar_num = 1 ORDER BY a.radif"));
        QCOMPARE(int(lines.size()), 3);
        // Positions in the list as sent, counted from 0: ali 0, the blank row 1, sara 2, mehdi 3.
        // The blank one leaves a gap instead of closing up.
        const QList<int> radifs{0, 2, 3};
        const QStringList names{ali, sara, mehdi};
        for (int i = 0; i < 3; ++i) {
            const QVariantList& r = lines[i];
            QCOMPARE(r.at(0).toInt(), radifs[i]);
            QCOMPARE(r.at(1).toString(), names[i]);
            QCOMPARE(r.at(2).toString(), QStringLiteral("فوري"));
            QCOMPARE(r.at(3).toString(), QStringLiteral("لطفا ملاحظه نماييد"));
            QCOMPARE(r.at(4).toString(), QStringLiteral("ارجاع شده"));
            // The document's kind, read as a number here and as text from the inbox item below.
            QCOMPARE(r.at(5).toInt(), 5);
            QCOMPARE(r.at(6).toString(), mehdi);
            QCOMPARE(r.at(7).toLongLong(), 42 + i);
            // Dated by the server's clock, as the referral time.
            QCOMPARE(r.at(8).toString(), stamp_day);
            // No return date was given, and that is stored as the blank date mask.
            QCOMPARE(r.at(9).toString(), QStringLiteral("    /  /  "));
            QCOMPARE(r.at(10).toLongLong(), 42 + i);
            QCOMPARE(r.at(11).toLongLong(), 1);
            QCOMPARE(r.at(12).toInt(), radifs[i]);
            QCOMPARE(r.at(13).toString(), names[i]);
            QCOMPARE(r.at(14).toString(), QStringLiteral("5"));
            QCOMPARE(r.at(15).toString(), QStringLiteral("ارجاع کار"));
            QCOMPARE(r.at(16).toString(), mehdi);
            QCOMPARE(r.at(17).toString(), QStringLiteral("فوري"));
            QCOMPARE(r.at(18).toString(), QStringLiteral("لطفا ملاحظه نماييد"));
            QCOMPARE(r.at(19).toString(), QStringLiteral("    /  /  "));
            // The rest of the value is the time of day, which the test cannot know, so the
            // beginning alone is compared.
            QVERIFY(r.at(20).toString().startsWith(stamp_day));
        }

        // One log row for each of the three referrals and a closing one for the document. The
        // statement sets no order, so the texts are gathered first and then looked up.
        const auto log = conn_->rows(QStringLiteral("SELECT amal, attach, serial, name FROM kavon_carbar_control WHERE company = 1"));
        QCOMPARE(int(log.size()), 4);
        QStringList texts;
        for (const auto& r : log) {
            texts << r.at(0).toString() + u'|' + r.at(1).toString();
            // This 5 is the sender's serial from sending(), not the document's kind.
            QCOMPARE(r.at(2).toInt(), 5);
            QCOMPARE(r.at(3).toString(), mehdi);
        }
        // The spacing counts: a referral's text has two spaces before "از" and two before the
        // number, while the document's own text has one in each place.
        for (const QString& name : names)
            QVERIFY(texts.contains(QStringLiteral("ارجاع| مديريت گردش كار  از فرم ارسال پيام به شماره سند  1 ارجاع به ") + name));
        QVERIFY(texts.contains(QStringLiteral("درج| مديريت گردش كار از فرم ارسال پيام به شماره سند 1")));

        // Read without a condition, so the count shows that the file is stored once for the
        // document and not once per recipient.
        const auto stored = conn_->rows(QStringLiteral("SELECT no_sanad, sanad, radif, attach, path, data FROM data_public"));
        QCOMPARE(int(stored.size()), 1);
        QCOMPARE(stored[0].at(0).toInt(), 5);
        QCOMPARE(stored[0].at(1).toLongLong(), 1);
        QCOMPARE(stored[0].at(2).toInt(), 0);
        QCOMPARE(stored[0].at(3).toString(), QStringLiteral("سلام، جلسه فردا"));
        QCOMPARE(stored[0].at(4).toString(), folder_.filePath(QStringLiteral("a.bin")));
        // Equal only if the zero byte and the ff byte passed through the database unchanged.
        QCOMPARE(stored[0].at(5).toByteArray(), bytes);

        // The same message again is a new document after it.
        const message_outcome again = send_message(sending(*conn_), input({sara}));
        QCOMPARE(again.number, 2);
        QCOMPARE(again.serials, std::vector<qint64>{45});
    }

    // Each row spoils one thing in an otherwise valid message. `focus` is the object name of the
    // control the user should be sent back to; it is empty when the right is lacking, as no
    // control is at fault.
    void refused_before_anything_is_written_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("recipients");
        QTest::addColumn<QString>("path");   // "@" stands for the test's folder
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("focus");
        const QString hello = QStringLiteral("سلام");
        QTest::newRow("no right") << hello << QStringList{ali} << QString() << false << message_texts::no_access << QString();
        QTest::newRow("blank text") << QStringLiteral("   ") << QStringList{ali} << QString() << true << message_texts::no_text
                                    << QStringLiteral("mmessage");
        QTest::newRow("1001 characters") << QString(1001, u'ا') << QStringList{ali} << QString() << true
                                         << message_texts::too_long << QStringLiteral("mmessage");
        QTest::newRow("no recipient") << hello << QStringList{} << QString() << true << message_texts::no_recipient
                                      << QStringLiteral("SSDBGrid1");
        QTest::newRow("missing file") << hello << QStringList{ali} << QStringLiteral("@/none.txt") << true
                                      << message_texts::bad_path << QStringLiteral("mpath");
        // A folder gets its own message when it holds files; the empty one in the next two rows is
        // answered as a bad path, with or without a closing slash.
        QTest::newRow("folder with files") << hello << QStringList{ali} << QStringLiteral("@/") << true
                                           << message_texts::folder_path << QStringLiteral("mpath");
        QTest::newRow("empty folder") << hello << QStringList{ali} << QStringLiteral("@/empty/") << true
                                      << message_texts::bad_path << QStringLiteral("mpath");
        QTest::newRow("folder named without its slash") << hello << QStringList{ali} << QStringLiteral("@/empty") << true
                                                        << message_texts::bad_path << QStringLiteral("mpath");
        QTest::newRow("inactive user") << hello << QStringList{ali, QString(), reza} << QString() << true
                                       << referral_texts::line_error + "3\r" + referral_texts::recipient_invalid
                                       << QStringLiteral("SSDBGrid1");
        QTest::newRow("user of another company") << hello << QStringList{elsewhere} << QString() << true
                                                 << referral_texts::line_error + "1\r" + referral_texts::recipient_invalid
                                                 << QStringLiteral("SSDBGrid1");
        QTest::newRow("no such user") << hello << QStringList{ali, QStringLiteral("ناشناس")} << QString() << true
                                      << referral_texts::line_error + "2\r" + referral_texts::recipient_invalid
                                      << QStringLiteral("SSDBGrid1");
    }
    void refused_before_anything_is_written()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, recipients);
        QFETCH(QString, path);
        QFETCH(bool, right);
        QFETCH(QString, refusal);
        QFETCH(QString, focus);
        conn_->exec(QStringLiteral("UPDATE Kavon_adari SET active = 1 WHERE name = ?"), {reza});
        // Keeps the test folder from being empty, which the "folder with files" row relies on.
        file(QStringLiteral("present.txt"), "x");
        // mkpath() also succeeds when the folder is already there, as it is from the second data
        // row on.
        QDir(folder_.path()).mkpath(QStringLiteral("empty"));
        path.replace(QStringLiteral("@"), folder_.path());
        // Built directly and not through input(), because the text itself varies here.
        const message_outcome out = send_message(sending(*conn_, right), {text, recipients, path});
        QVERIFY(!out.done);
        QCOMPARE(out.refusal, refusal);
        QCOMPARE(out.focus, focus);
        QCOMPARE(test::table_with_sent_rows(*conn_), QString());
    }

    // Any active user of the company receives a message, whether or not a
    // post names them; a name picked twice gets an item for each row.
    void every_active_user_and_each_row_of_a_name_picked_twice()
    {
        // Nothing else is stored, so the serials start at 1 and follow the order of the list.
        const message_outcome out = send_message(sending(*conn_), input({nopost, ali, nopost}));
        QVERIFY2(out.done, qPrintable(out.refusal));
        QCOMPARE(out.serials, (std::vector<qint64>{1, 2, 3}));
        const auto items = conn_->rows(QStringLiteral("SELECT i.radif, i.girandeh, a.radif, a.mahal FROM Kavon_inbox i "
                                                      "JOIN kavon_auto_arja a ON a.company = i.company AND a.inbox = i.serial "
                                                      "WHERE i.company = 1 ORDER BY i.serial"));
        QCOMPARE(int(items.size()), 3);
        const QStringList names{nopost, ali, nopost};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(items[i].at(0).toInt(), i);
            QCOMPARE(items[i].at(1).toString(), names[i]);
            QCOMPARE(items[i].at(2).toInt(), i);
            QCOMPARE(items[i].at(3).toString(), names[i]);
        }
        // Three referrals and the closing row; the repeated name is not merged in the log either.
        QCOMPARE(count(QStringLiteral("kavon_carbar_control")), 4);
    }

    // A list whose rows are all blank sends the document alone: its row and
    // the closing log row, no item.
    void blank_rows_send_the_document_alone()
    {
        // A null string and one of two spaces both count as blank. This differs from a list with
        // no rows at all, which is refused with no_recipient.
        const message_outcome out = send_message(sending(*conn_), input({QString(), QStringLiteral("  ")}));
        QVERIFY2(out.done, qPrintable(out.refusal));
        QCOMPARE(out.number, 1);
        QCOMPARE(count(QStringLiteral("kavon_auto_car")), 1);
        QCOMPARE(count(QStringLiteral("kavon_auto_arja")), 0);
        QCOMPARE(count(QStringLiteral("Kavon_inbox")), 0);
        // The space at the start is part of the stored text.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT attach FROM kavon_carbar_control")).toString(),
                 QStringLiteral(" مديريت گردش كار از فرم ارسال پيام به شماره سند 1"));
    }

    // Calls message_request() and send_document() itself, the two steps between which the test can
    // put a failing step of its own into the request.
    void failure_keeps_nothing_file_included()
    {
        const store::login who = sending(*conn_);
        // The content is handed in beside the path, so no file has to exist there.
        send_request r = message_request(who, input({ali, sara}, QStringLiteral("/tmp/b.txt")), QByteArray("file bytes"));
        QCOMPARE(int(r.files.size()), 1);
        // The last step of the transaction fails, after the rows and the file.
        r.with_document = [this](qint64, const QString&) -> std::optional<store::save_outcome> {
            // Counted on the same connection, so the uncommitted rows are visible: one file and
            // two items. If they were not there yet, this returns a refusal and does not throw,
            // and the check below fails. Otherwise the test could pass without anything having
            // been written to roll back.
            if (count(QStringLiteral("data_public")) != 1 || count(QStringLiteral("Kavon_inbox")) != 2)
                return store::save_outcome::refused(QStringLiteral("rows not written yet"));
            throw db_error(-1, QStringLiteral("test"), QStringLiteral("connection lost"));
        };
        // The error has to come out of send_document() as an exception, not as an outcome with a
        // refusal.
        QVERIFY_THROWS_EXCEPTION(db_error, send_document(*conn_, {1, 5, mehdi, who.today}, r));
        QCOMPARE(test::table_with_sent_rows(*conn_), QString());
    }

    void users_offered_once_per_name_for_every_user()
    {
        const auto offered = message_users(*conn_, 1);
        // ali at two computers twice, the user without a post too; no
        // inactive user, none of another company.
        QStringList shown;
        for (const message_user& u : offered)
            shown << u.name + u'@' + u.computer;
        // The five are mehdi at pc0, ali at pc1 and at pc2, sara at pc3 and the user without a
        // post at pc5.
        QCOMPARE(shown.size(), 5);
        QVERIFY(shown.contains(ali + QStringLiteral("@pc1")));
        QVERIFY(shown.contains(ali + QStringLiteral("@pc2")));
        QVERIFY(shown.contains(nopost + QStringLiteral("@pc5")));
        // Joined into one text so that the name is found whatever computer stands beside it.
        QVERIFY(!shown.join(u' ').contains(reza));
        QVERIFY(!shown.join(u' ').contains(elsewhere));
        const QStringList every = every_message_user(*conn_, 1);
        // mehdi, ali, sara and the user without a post; the sender is among them and gets an item
        // too.
        QCOMPARE(every.size(), 4);
        QCOMPARE(every.count(ali), 1);
        // "کليه کاربران" sends every name once.
        QVERIFY(send_message(sending(*conn_), input(every)).done);
        QCOMPARE(count(QStringLiteral("Kavon_inbox")), 4);
    }

    // Two connections send at overlapping times: the first holds its rows in an open transaction
    // while the second station is started.
    void two_stations_never_share_a_number()
    {
        message_outcome mine, theirs;
        QString failure;
        {
            // Keeps the first send uncommitted after send_message() has returned.
            transaction tx(*conn_);
            mine = send_message(sending(*conn_), input({ali, sara}));
            // The second station works on its own connection in its own thread and writes `theirs`
            // and `failure` by reference. Both must outlive the thread and be read only once it
            // has ended.
            QThread* other = test::start_second_station(conn_->params(), failure, [&](connection& conn2) {
                store::login who = sending(conn2);
                who.actor = {6, sara, 1};
                theirs = send_message(who, input({ali, mehdi}));
            });
            // Has to come before the wait: the second station may be held up until these rows are
            // committed, and waiting first could then run the full minute.
            tx.commit();
            QVERIFY(other->wait(60000));
            delete other;
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(theirs.done, qPrintable(theirs.refusal));
        QCOMPARE(mine.number, 1);
        // The second send counts on from the first: document 2 after 1, items 3 and 4 after 1 and
        // 2.
        QCOMPARE(theirs.number, 2);
        QCOMPARE(mine.serials, (std::vector<qint64>{1, 2}));
        QCOMPARE(theirs.serials, (std::vector<qint64>{3, 4}));
    }

    void form_opens_only_with_the_right_and_checks_it_at_send()
    {
        login_state state = form_state();
        // No right has been granted yet: open() returns null after showing one message.
        QVERIFY(!messager_form::open(state));
        QCOMPARE(dialogues_.shown, QStringList{message_texts::no_access});
        dialogues_.clear();
        // The toolbar's button opens it by name, through the same check.
        register_secretariat_forms();
        QVERIFY(form_registry::instance().contains(QStringLiteral("messager")));
        // The name is registered whatever the rights are; the check is made when the form is
        // created.
        QVERIFY(!form_registry::instance().create(QStringLiteral("messager")));
        QCOMPARE(dialogues_.shown, QStringList{message_texts::no_access});
        dialogues_.clear();

        grant_right();
        // open() returns a plain pointer, so the test takes ownership and the form is deleted at
        // the end.
        std::unique_ptr<QWidget> opened(messager_form::open(state));
        auto* form = qobject_cast<messager_form*>(opened.get());
        QVERIFY(form);
        QCOMPARE(form->findChild<QLineEdit*>(QStringLiteral("mactive_user_name"))->text(), mehdi);
        form->message_box()->setPlainText(QStringLiteral("پيام"));
        // A recipient comes from the users' list: every active user of the
        // company, one without a post too; a user of another company is not
        // offered there.
        kit::line_grid* grid = form->recipient_grid();
        QVERIFY(!grid->enter_text(0, 0, elsewhere));
        // Drops whatever the refused name showed, so that the comparison after the send sees that
        // send's message alone.
        dialogues_.clear();
        QVERIFY(grid->enter_text(0, 0, nopost));
        // Written over the same cell: the name without a post was accepted, then replaced, so sara
        // alone remains in the input.
        QVERIFY(grid->enter_text(0, 0, sara));
        QCOMPARE(form->input().recipients, QStringList{sara});
        form->fill_all_users();
        // Filling in everybody replaces the list: four lines, with sara not left over as a fifth.
        QCOMPARE(form->recipient_grid()->lines().size(), size_t(4));
        // The right taken away while the form is open: the send is refused.
        current_rights().clear();
        QVERIFY(!form->send());
        QCOMPARE(dialogues_.shown, QStringList{message_texts::no_access});
        QCOMPARE(test::table_with_sent_rows(*conn_), QString());
        dialogues_.clear();
        grant_right();
        form->path_box()->setText(file(QStringLiteral("f.txt"), "x"));
        // Taken before the send, to compare with what the form holds afterwards.
        const message_input typed = form->input();
        QVERIFY(form->send());
        QCOMPARE(dialogues_.shown, QStringList{message_texts::sent});
        QCOMPARE(count(QStringLiteral("Kavon_inbox")), 4);
        QCOMPARE(count(QStringLiteral("data_public")), 1);
        // The form keeps its text, recipients and file: a second press sends
        // them again as a new document.
        QCOMPARE(form->input().text, typed.text);
        QCOMPARE(form->input().recipients, typed.recipients);
        QCOMPARE(form->input().path, typed.path);
        QVERIFY(form->send());
        QCOMPARE(count(QStringLiteral("kavon_auto_car")), 2);
        // Each document keeps its own copy of the file.
        QCOMPARE(count(QStringLiteral("data_public")), 2);
    }

    // The recipient list as a person types into it: a click on the first
    // cell and the letters typed show in the cell's editor as they are
    // typed; a name of no user is refused as the cell is left (the real
    // message form, closed as the user closes it) and the editor, still
    // open, shows what is typed next.
    void typed_recipient_shows_in_the_editor()
    {
        // open_form() takes a name and nothing else, so the login has to be in the shared state
        // before the call.
        current_login() = form_state();
        grant_right();
        register_secretariat_forms();
        QMainWindow main;
        QMdiArea* area = test::make_form_host(main, QSize(1366, 768));
        QVERIFY(open_form(QStringLiteral("messager")));
        auto* form = qobject_cast<messager_form*>(area->subWindowList().front()->widget());
        main.activateWindow();
        // Without an active window there may be no focus widget, and the keys below are sent to
        // that widget.
        QVERIFY(QTest::qWaitForWindowActive(&main));
        auto* grid = form->findChild<kit::line_grid*>(QStringLiteral("SSDBGrid1"));
        QVERIFY(grid);
        const QModelIndex first = grid->model()->index(0, 0);
        // visualRect() is in the viewport's coordinates, so the mouse events go to the viewport
        // and not to the grid.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(first).center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(first).center());
        // Reads whichever editor has the focus, a line edit or a combo box. The fallback text
        // makes a failed comparison readable when neither has it.
        const auto editor_text = [] {
            QWidget* focus = QApplication::focusWidget();
            if (auto* line = qobject_cast<QLineEdit*>(focus))
                return line->text();
            if (auto* combo = qobject_cast<QComboBox*>(focus))
                return combo->currentText();
            return QStringLiteral("<no editor>");
        };
        // Persian letters as the keyboard sends them: a key press carrying
        // the letter.
        const auto type = [](const QString& text) {
            // The focus widget is looked up again for each event, because a letter may open an
            // editor and move the focus there.
            for (const QChar c : text) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(QApplication::focusWidget(), &press);
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(QApplication::focusWidget(), &release);
            }
        };
        type(QStringLiteral("سا"));
        QCOMPARE(editor_text(), QStringLiteral("سا"));
        // A name of no user, left with Tab: refused, the editor stays with
        // the name selected and takes what is typed next.
        type(QStringLiteral("قق"));
        QCOMPARE(editor_text(), QStringLiteral("ساقق"));
        // A QPointer turns null when its widget is deleted, so the check after Tab can tell that
        // the editor survived the refusal.
        QPointer<QWidget> editor = QApplication::focusWidget();
        // leave_refused() hands back the texts it met, so the recorder is stopped around it and
        // started again for the rest of the test.
        dialogues_.stop();
        const QStringList said = test::leave_refused(editor, Qt::Key_Tab);
        dialogues_.start();
        QCOMPARE(said.size(), 1);
        QVERIFY(editor);
        QCOMPARE(QApplication::focusWidget(), editor.data());
        type(QStringLiteral("سارا"));
        // The refused name was selected, so typing replaces it: the result is sara's name alone,
        // not the name added after the old letters.
        QCOMPARE(editor_text(), sara);
        auto* combo = qobject_cast<QComboBox*>(editor.data());
        QVERIFY(combo && combo->lineEdit()->isVisible());
        QCOMPARE(combo->lineEdit()->text(), sara);
    }

    // Opened by the toolbar's name: one child window at the top of the
    // area, centred; asked again it only comes to the front; minimised and
    // restored it stays where the user moved it; Esc closes it.
    void opens_at_the_top_once_and_escape_closes()
    {
        current_login() = form_state();
        grant_right();
        register_secretariat_forms();
        QMainWindow main;
        QMdiArea* area = test::make_form_host(main, QSize(1400, 900));
        QVERIFY(open_form(QStringLiteral("messager")));
        // The second call also reports success, although it makes no new window.
        QVERIFY(open_form(QStringLiteral("messager")));
        QCOMPARE(area->subWindowList().size(), 1);
        QMdiSubWindow* window = area->subWindowList().front();
        QVERIFY(qobject_cast<messager_form*>(window->widget()));
        QCOMPARE(window->y(), 0);
        // Compares the two centre lines. Halving whole pixels rounds down, hence the tolerance: an
        // 801 pixel window at x 299 has its centre at 699 where a 1400 pixel area has 700.
        QVERIFY(qAbs(window->x() + window->width() / 2 - area->viewport()->width() / 2) <= 2);
        window->move(100, 200);
        window->showMinimized();
        window->showNormal();
        QCOMPARE(window->pos(), QPoint(100, 200));
        install_escape_closer();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        auto* text = window->widget()->findChild<QPlainTextEdit*>(QStringLiteral("mmessage"));
        // With the focus inside the text box, Esc has to close the window even though another
        // widget receives the key first.
        text->setFocus();
        QTest::keyClick(text, Qt::Key_Escape);
        // The window leaves the list while events are processed, so the check is repeated until it
        // is empty. `window` must not be used after this.
        QTRY_VERIFY(area->subWindowList().isEmpty());
        // The close button closes it too; the next opening loads it afresh.
        QVERIFY(open_form(QStringLiteral("messager")));
        auto* form = qobject_cast<messager_form*>(area->subWindowList().front()->widget());
        form->message_box()->setPlainText(QStringLiteral("پيام"));
        test::click(form, "anseraf");
        QTRY_VERIFY(area->subWindowList().isEmpty());
        QVERIFY(open_form(QStringLiteral("messager")));
        // Fetched again because the earlier form went with its window; the empty text shows that
        // this is a new one.
        form = qobject_cast<messager_form*>(area->subWindowList().front()->widget());
        QCOMPARE(form->message_box()->toPlainText(), QString());
    }
};

// Supplies the program's entry point. The moc include after it is needed because a class with
// Q_OBJECT is defined in this source file.
KAVON_DB_TEST_MAIN(tst_messager)
#include "tst_messager.moc"
