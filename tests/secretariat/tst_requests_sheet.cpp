// The request sheet as a user works it, on the engine under test: its eight
// tabs, the requester shown, the send button's rights, a leave request sent
// and the sheet emptied, the subject list narrowed by F9, and the general
// request's template.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "access/user_rights.h"
#include "database/connection.h"
#include "kit/attach/file_grid.h"
#include "kit/widgets/boxes.h"
#include "secretariat/cartable/requests/request_sheet.h"
#include "documents/referral/referral_lines_grid.h"
#include "documents/widgets/choice_grid.h"
#include "services/data/persian_date_edit.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;

namespace {

// Both names are stored as posts in Kavon_adari by init(). The first is the signed-in user who
// makes the requests, the second the recipient of the referral lines. The sheet finds a post by
// its name, so the spelling here has to stay the same as in the seeded rows.
const QString mehdi = QStringLiteral("مهدي");
const QString ali = QStringLiteral("علي");

// These go to the fixture once, in initTestCase(), and are wiped before each test, which is why
// the tests can compare plain row counts with 0 or 1.
const QStringList tables = {
    QStringLiteral("kavon_auto_car"),     QStringLiteral("kavon_auto_arja"),       QStringLiteral("Kavon_inbox"),
    QStringLiteral("kavon_carbar_control"), QStringLiteral("person_carbar_control"), QStringLiteral("person_mor_request"),
    QStringLiteral("person_mos_request"), QStringLiteral("person_vam_request"),    QStringLiteral("person_mar_request"),
    QStringLiteral("person_money_request"), QStringLiteral("data_public"),         QStringLiteral("Kavon_adari"),
    QStringLiteral("Kavon_adari_vahead"), QStringLiteral("Kavon_adari_sanad"),     QStringLiteral("person_person"),
    QStringLiteral("person_add_work"),    QStringLiteral("gharar_sanad"),          QStringLiteral("list_desc"),
    QStringLiteral("center"),             QStringLiteral("projeh"),                QStringLiteral("center_setup"),
    QStringLiteral("projeh_setup"),       QStringLiteral("tables_status"),         QStringLiteral("carbar")};

} // namespace

// One database serves the whole class, while the rows, the login and the recorder are set up
// afresh for each test. A test opens its own sheet, and does so after it has changed the posts or
// rights it is about, so that the sheet is built on the changed state. Results are read in three
// places: the sheet's boxes, the texts the recorder caught and the rows stored.
class tst_requests_sheet : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    // wipe() takes no connection and relies on what create() was given, so create() has to run
    // first. Being declared after conn_, the fixture is also destroyed before this class lets go
    // of the connection.
    test::tables_fixture fixture_;
    login_state state_;
    // `shown` gathers the dialogue texts in order, and `answers` holds the replies to give. A
    // reply has to be set before the call that asks, because send() asks and goes on within one
    // call.
    test::dialogue_recorder dialogues_;

    int count(const QString& sql) { return conn_->scalar(sql).toInt(); }
    // The sheet belongs to the test that opens it and is gone when that test returns, before
    // cleanup() stops the recorder. It is built from state_, so init() must have filled that in.
    std::unique_ptr<request_sheet> open()
    {
        // The callback does nothing: whatever text the sheet passes to it is dropped, and the
        // tests rely on the recorder and the tables instead.
        cartable_context context{state_, [](const QString&) {}};
        return std::make_unique<request_sheet>(context);
    }
    // The sheet in an active window with `tab` in front, so the focus moves.
    static bool shown_on(request_sheet& sheet, int tab)
    {
        sheet.show();
        // The wait gives up after a time limit and returns false. QVERIFY leaves its function
        // without a value, so it cannot stand in a helper that returns bool; the callers wrap the
        // result in QVERIFY themselves.
        if (!QTest::qWaitForWindowActive(&sheet))
            return false;
        // A box on a hidden tab page cannot take the focus, so the tab has to be in front before a
        // test calls setFocus() on one of its boxes.
        sheet.tabs()->setCurrentIndex(tab);
        return true;
    }

private slots:
    // Qt Test runs this once before the first test. The database is handed over to a shared
    // pointer because the login made in init() takes the connection in that form.
    void initTestCase()
    {
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        fixture_.create(*conn_, tables);
    }
    // Qt Test runs this before each test and again before each data row, so no row sees what an
    // earlier one stored.
    void init()
    {
        fixture_.wipe();
        state_ = test::admin_session(conn_, 5, 1);
        state_.current_user_name = mehdi;
        // A fixed day keeps the tests independent of the date on which they run.
        state_.today_persian = QStringLiteral("1403/05/10");
        // The assignment comes after the name and the day are set, so that the current login and
        // state_ agree on both.
        current_login() = state_;
        // The first post has person 120 and a request template, the second has neither. The person
        // number is what the requester boxes show, and the template is what the general tab
        // offers.
        conn_->exec(QStringLiteral("INSERT INTO Kavon_adari (company, serial, name, active, person, nameh_form) "
                                   "VALUES (1, 1, ?, 0, '120', 'الگوي درخواست'), (1, 2, ?, 0, '', '')"),
                    {mehdi, ali});
        conn_->exec(QStringLiteral("INSERT INTO person_person (person, name, family, company) VALUES ('120', 'مهدي', 'رضايي', 1)"));
        // The first subject holds a percent sign, which is a wildcard in SQL LIKE, and the F9 test
        // searches for that very text. The pair's number goes to radif, so the two values are
        // bound in the opposite order from the pair.
        for (const auto& [serial, text] : std::vector<std::pair<int, QString>>{
                 {1, QStringLiteral("خريد 50% نقد")}, {2, QStringLiteral("مرخصي")}, {3, QStringLiteral("خريد کالا")}})
            conn_->exec(QStringLiteral("INSERT INTO list_desc (code, explain, company, radif) VALUES (2, ?, 1, ?)"),
                        {text, serial});
        // Recording starts when all rows are in place, so `shown` holds what the test itself
        // brought up.
        dialogues_.start();
    }
    // Qt Test calls this after a failed test too, so the recorder is stopped even when a
    // comparison returns early.
    void cleanup() { dialogues_.stop(); }

    // Boxes are fetched by object name, whichever tab they are on, so the requester can be checked
    // on several tabs without bringing them to the front.
    void eight_tabs_and_the_requester()
    {
        const auto sheet = open();
        QCOMPARE(sheet->tabs()->count(), 8);
        QCOMPARE(sheet->tabs()->tabText(0), QStringLiteral("درخواست مرخصي"));
        // The space at the end is part of the caption; QCOMPARE takes the text exactly. The send
        // button's caption below has one at each end.
        QCOMPARE(sheet->tabs()->tabText(7), QStringLiteral("درخواست خريد "));
        QCOMPARE(qobject_cast<QLineEdit*>(sheet->box(QStringLiteral("person_mor")))->text(), QStringLiteral("120"));
        // The name is put together from person_person as name, space, family, through the person
        // number of the user's post.
        QCOMPARE(qobject_cast<QLineEdit*>(sheet->box(QStringLiteral("person_name_mar")))->text(), QStringLiteral("مهدي رضايي"));
        QVERIFY(qobject_cast<QLineEdit*>(sheet->box(QStringLiteral("person_mos")))->isReadOnly());
        // An amount not yet entered reads as empty text, not as "0".
        QCOMPARE(qobject_cast<QLineEdit*>(sheet->box(QStringLiteral("mmoney")))->text(), QString());
        QCOMPARE(sheet->findChild<QPushButton*>(QStringLiteral("arja"))->text(), QStringLiteral(" ارسال درخواست "));
    }

    // The sheet is left unfilled, yet the one message on every tab is the missing post. The check
    // for a post therefore comes before those for amount, subject and lines, which would have had
    // something to report as well.
    void no_post_refuses_every_tab()
    {
        // The user stays signed in; what goes is the post of that name. The other post remains, so
        // the table is not empty.
        conn_->exec(QStringLiteral("DELETE FROM Kavon_adari WHERE name = ?"), {mehdi});
        const auto sheet = open();
        for (int tab = 0; tab < 8; ++tab) {
            sheet->tabs()->setCurrentIndex(tab);
            // `shown` keeps growing from one send to the next. Without this the second tab would
            // compare two messages with the one expected.
            dialogues_.clear();
            sheet->send();
            QCOMPARE(dialogues_.shown, QStringList{request_texts::no_post});
        }
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_auto_car")), 0);
    }

    // An hourly leave of 3 hours within one day is followed from the boxes to the tables: the
    // question quotes the hours and the date, the row is stored with clock 3 and day 0, and the
    // single recipient gets one cartable item.
    void a_leave_request_from_the_sheet()
    {
        const auto sheet = open();
        sheet->subject_box()->setEditText(QStringLiteral("مرخصي"));
        qobject_cast<QComboBox*>(sheet->box(QStringLiteral("mmor")))->setCurrentIndex(1);
        qobject_cast<QLineEdit*>(sheet->box(QStringLiteral("mclock")))->setText(QStringLiteral("3"));
        qobject_cast<persian_date_edit*>(sheet->box(QStringLiteral("mdate1_mor")))->set_date_text(QStringLiteral("1403/05/01"));
        qobject_cast<persian_date_edit*>(sheet->box(QStringLiteral("mdate2_mor")))->set_date_text(QStringLiteral("1403/05/01"));
        sheet->lines()->add_recipients({ali});
        // This replies to the question. The notice that follows is recorded too, though no reply
        // is listed for it.
        dialogues_.answers = {1};
        sheet->send();
        QCOMPARE(dialogues_.shown.size(), 2);   // the question and the notice
        // The sentence is checked by a part of it, and the two spaces after the word for hours
        // belong to it.
        QVERIFY(dialogues_.shown[0].contains(QStringLiteral("بمدت 3 ساعت  از تاريخ 1403/05/01")));
        QCOMPARE(dialogues_.shown[1], request_texts::sent);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM person_mor_request WHERE clock = 3 AND day = 0")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox WHERE no = '5'")), 1);
        // The sheet is empty again; the requester stays.
        QCOMPARE(sheet->subject_box()->currentText(), QString());
        QCOMPARE(qobject_cast<QLineEdit*>(sheet->box(QStringLiteral("mclock")))->text(), QString());
        // An empty date box does not read as an empty string: it keeps its slashes, with four, two
        // and two blanks for year, month and day.
        QCOMPARE(qobject_cast<persian_date_edit*>(sheet->box(QStringLiteral("mdate1_mor")))->date_text(),
                 QStringLiteral("    /  /  "));
        QVERIFY(sheet->lines()->new_lines().empty());
        QCOMPARE(qobject_cast<QLineEdit*>(sheet->box(QStringLiteral("person_mor")))->text(), QStringLiteral("120"));
    }

    // Subject and line are given and the amount is left out, so the amount is the one thing to
    // refuse. The question is not asked, nothing is stored, and the line entered is still there to
    // send again.
    void a_refused_check_keeps_the_sheet()
    {
        const auto sheet = open();
        // The values of request_kind are used as tab positions throughout these tests, so the
        // order of the tabs and that of the enumeration have to change together.
        sheet->tabs()->setCurrentIndex(int(request_kind::money));
        sheet->subject_box()->setEditText(QStringLiteral("مرخصي"));
        sheet->lines()->add_recipients({ali});
        sheet->send();
        QCOMPARE(dialogues_.shown, QStringList{QStringLiteral(" مبلغ درخواستي وارد نشده است ")});
        QCOMPARE(sheet->lines()->new_lines().size(), size_t(1));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_auto_car")), 0);
    }

    // Qt Test pairs this with the test of the same name without `_data`. The numbers are the grid
    // rows that get a recipient and, at the same time, the radif values expected in the tables, so
    // they must be listed in rising order.
    void lines_keep_their_grid_rows_data()
    {
        QTest::addColumn<QList<int>>("filled");
        QTest::newRow("one after another") << QList<int>{0, 1, 2};
        QTest::newRow("a blank row between") << QList<int>{0, 2};
        QTest::newRow("the first row blank") << QList<int>{1, 3};
    }
    void lines_keep_their_grid_rows()
    {
        // Each referral row and cartable item is numbered by its line's row
        // in the grid, counted from 0; a blank row keeps its number unused.
        QFETCH(QList<int>, filled);
        const auto sheet = open();
        sheet->tabs()->setCurrentIndex(int(request_kind::general));
        sheet->subject_box()->setEditText(QStringLiteral("مرخصي"));
        // The text is entered at a given row because add_recipients() takes no row and could not
        // leave a gap. The same recipient stands on each filled row, so the row number is what
        // tells the lines apart.
        for (const int row : filled)
            QVERIFY(sheet->lines()->grid()->enter_text(row, referral_lines_grid::recipient, ali));
        dialogues_.answers = {1};
        sheet->send();
        // The question comes first, so the last text is the one that shows whether the request
        // went out.
        QCOMPARE(dialogues_.shown.last(), request_texts::sent);
        for (const QString& table : {QStringLiteral("kavon_auto_arja"), QStringLiteral("Kavon_inbox")}) {
            QList<int> stored;
            for (const QVariantList& r : conn_->rows(QStringLiteral("SELECT radif FROM %1 ORDER BY radif").arg(table)))
                stored << r.at(0).toInt();
            // For rows 0 and 2 both tables must hold 0 and 2. Numbering the lines as they are
            // collected would give 0 and 1 and fail here.
            QCOMPARE(stored, filled);
        }
        // Each cartable item is the one its referral row names.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_auto_arja a JOIN Kavon_inbox i "
                                      "ON i.serial = a.inbox AND i.radif = a.radif")),
                 int(filled.size()));
    }

    void amount_boxes_group_and_zero_shows_nothing_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // A value streamed into a data row must have the very type of its column, so the
        // enumeration is turned into int before it is used.
        const int money = int(request_kind::money);
        const int advance = int(request_kind::advance);
        QTest::newRow("grouped in thousands") << money << "mmoney" << "1500000" << "1,500,000";
        QTest::newRow("zero") << money << "mmoney" << "0" << "";
        QTest::newRow("nothing typed") << money << "mmoney" << "" << "";
        QTest::newRow("twelve digits") << money << "mmoney" << "123456789012" << "123,456,789,012";
        // The thirteenth key is not taken: 1234567890123 leaves 123456789012, which is then
        // grouped. The advance box below stops at nine in the same way, so 1234567890 ends as
        // 123,456,789.
        QTest::newRow("at most twelve typed") << money << "mmoney" << "1234567890123" << "123,456,789,012";
        QTest::newRow("an advance of at most nine") << advance << "mmoney_mos" << "1234567890" << "123,456,789";
    }
    // The amount is typed key by key into the focused box. Leaving the box groups the digits and
    // aligns them right; coming back removes the commas and aligns them left. Each step hangs on a
    // focus change, so the sheet has to be in an active window first.
    void amount_boxes_group_and_zero_shows_nothing()
    {
        QFETCH(int, tab);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        const auto sheet = open();
        QVERIFY(shown_on(*sheet, tab));
        auto* amount = qobject_cast<QLineEdit*>(sheet->box(box));
        amount->setFocus();
        QTest::keyClicks(amount, typed);
        // Moving the focus away is what makes the box format its text; before this it holds the
        // bare digits.
        sheet->subject_box()->setFocus();
        QCOMPARE(amount->text(), shown);
        QVERIFY(amount->alignment() & Qt::AlignRight);
        // Back in the box, the amount is typed on without its grouping.
        amount->setFocus();
        // 1,500,000 is expected back as 1500000. For a zero amount both forms are empty, so the 0
        // typed does not return.
        QCOMPARE(amount->text(), QString(shown).remove(u','));
        QVERIFY(amount->alignment() & Qt::AlignLeft);
    }

    // Each row leaves out one of three things: amount, subject or line. The last column names
    // where the focus must land, by the object name of a box or, for the missing line, by a name
    // the test turns into the lines grid.
    void a_refusal_moves_the_focus_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<bool>("line");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no amount") << "مرخصي" << true << "" << "mmoney";
        QTest::newRow("no subject") << "" << true << "100" << "mmozoh_nameh";
        QTest::newRow("no line") << "مرخصي" << false << "100" << "SSDBGrid_nameh";
    }
    void a_refusal_moves_the_focus()
    {
        QFETCH(QString, subject);
        QFETCH(bool, line);
        QFETCH(QString, amount);
        QFETCH(QString, focus);
        const auto sheet = open();
        QVERIFY(shown_on(*sheet, int(request_kind::money)));
        sheet->subject_box()->setEditText(subject);
        if (line)
            sheet->lines()->add_recipients({ali});
        qobject_cast<QLineEdit*>(sheet->box(QStringLiteral("mmoney")))->setText(amount);
        // The focus starts in a box that none of the rows expects, so finding it in the right
        // place shows that send() moved it.
        sheet->box(QStringLiteral("mattach_money"))->setFocus();
        sheet->send();
        QCOMPARE(dialogues_.shown.size(), 1);
        // The grid is reached through lines() and the boxes through box(). The cast gives both
        // branches of the conditional the same pointer type.
        QWidget* expected = focus == u"SSDBGrid_nameh" ? static_cast<QWidget*>(sheet->lines()->grid()) : sheet->box(focus);
        QWidget* now = QApplication::focusWidget();
        // An editable combo box or a grid may hand the focus to a widget inside it, so a
        // descendant counts as well. focusWidget() can be null, hence the test before its name is
        // read.
        QVERIFY2(now == expected || (now && expected->isAncestorOf(now)), qPrintable(now ? now->objectName() : QString()));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_auto_car")), 0);
    }

    void f9_narrows_the_subjects()
    {
        const auto sheet = open();
        QCOMPARE(sheet->subjects().size(), 3);
        sheet->subject_box()->setEditText(QStringLiteral("50%"));
        // The key goes to the line edit inside the combo box, where a user's typing arrives. The
        // text 50% stands in the middle of the one subject left, so the search is not tied to the
        // beginning.
        QTest::keyClick(sheet->subject_box()->lineEdit(), Qt::Key_F9);
        QCOMPARE(sheet->subjects(), QStringList{QStringLiteral("خريد 50% نقد")});
        sheet->subject_box()->setEditText(QString());
        // With an empty text F9 lifts the narrowing and brings back all three seeded subjects.
        QTest::keyClick(sheet->subject_box()->lineEdit(), Qt::Key_F9);
        QCOMPARE(sheet->subjects().size(), 3);
    }

    void recipients_from_the_picker()
    {
        const auto sheet = open();
        // The function stands in for the picker's window and returns three names: a post, a name
        // without a post and an empty one. One of them is accepted at each press, so two presses
        // make two lines.
        sheet->lines()->set_picker([] { return QStringList{ali, QStringLiteral("بي پست"), QString()}; });
        // A name that is no post is passed by unsaid; a second press adds
        // the lines again.
        sheet->lines()->picker_button()->click();
        sheet->lines()->picker_button()->click();
        QVERIFY(dialogues_.shown.isEmpty());
        const std::vector<referral_line> lines = sheet->lines()->new_lines();
        QCOMPARE(lines.size(), size_t(2));
        QCOMPARE(lines[0].recipient, ali);
        // The picker supplies names alone, so this action text was filled in by the grid.
        QCOMPARE(lines[1].action, QStringLiteral("ارسال جهت اطلاع"));
    }

    void subject_list_needs_its_right()
    {
        // The button beside the subject opens the subject list's editor only
        // for a user holding "ليست موضوعات".
        current_rights().clear();
        // The rights are emptied before the sheet is built, so the refusal holds whether they are
        // read at opening or at the press.
        const auto sheet = open();
        sheet->findChild<QPushButton*>(QStringLiteral("SSCommand"))->click();
        QCOMPARE(dialogues_.shown, QStringList{QStringLiteral(" دسترسي نداريد ")});
    }

    void general_request_template()
    {
        const auto sheet = open();
        auto* text = qobject_cast<QPlainTextEdit*>(sheet->box(QStringLiteral("mattach_nameh")));
        sheet->tabs()->setCurrentIndex(int(request_kind::general));
        // Bringing the tab to the front fills the empty text with nameh_form of the user's own
        // post.
        QCOMPARE(text->toPlainText(), QStringLiteral("الگوي درخواست"));
        // A text typed is never replaced, and "کپي " keeps it as the template.
        text->setPlainText(QStringLiteral(" متن تازه "));
        // Leaving the tab and returning runs the filling step a second time, now with a text
        // already in the box.
        sheet->tabs()->setCurrentIndex(0);
        sheet->tabs()->setCurrentIndex(int(request_kind::general));
        QCOMPARE(text->toPlainText(), QStringLiteral(" متن تازه "));
        sheet->findChild<QPushButton*>(QStringLiteral("SSCommand5"))->click();
        // The text is stored without its outer spaces, although the box shows them.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT nameh_form FROM Kavon_adari WHERE name = ?"), {mehdi}).toString(),
                 QStringLiteral("متن تازه"));
    }
};

// The class with Q_OBJECT is defined in this source file, so the code moc makes for it is included
// at the end, where the class is complete.
KAVON_DB_TEST_MAIN(tst_requests_sheet)
#include "tst_requests_sheet.moc"
