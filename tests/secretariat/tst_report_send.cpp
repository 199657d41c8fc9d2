// A previewed report's pages sent to the automation on the engine under
// test: the request, its referral and cartable rows, one captioned file row
// per page and the log rows in one transaction; the checks in their order,
// each writing nothing; a failure midway keeping nothing; and each send's
// pages in a folder of its own that goes when its screen closes.
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

#include "services/data/text_helpers.h"
#include "database/connection.h"
#include "database/data_root.h"
#include "database/db_error.h"
#include "database/whole_file.h"
#include "kit/opener.h"
#include "documents/kinds/document_kinds.h"
#include "documents/referral/referral_lines_grid.h"
#include "secretariat/secretariat_forms.h"
#include "documents/widgets/choice_grid.h"
#include "secretariat/workflow/report_send.h"
#include "secretariat/workflow/report_send_screen.h"
#include "services/data/persian_date_edit.h"
#include "services/ui/grid_layout.h"
#include "services/ui/show_form.h"
#include "tests/documents/document_send_fixture.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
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
// The login's day. The screen must offer it unasked in its date box, and the send must store it in
// the request's date and in the referrals' arja_date.
const QString today = QStringLiteral("1403/05/10");
const QString caption = QStringLiteral("گزارش قراردادها");
const QString subject = QStringLiteral("گزارش ماهانه");
// The opening of the log texts. The number follows directly, and a referral adds its recipient:
// request 7 sent to three posts gives one text ending in 7 and three ending in a post's name.
const QString words = QStringLiteral(" مديريت گردش كار به شماره سند ");
// A post of another unit, and a post closed.
const QString other_unit = QStringLiteral("ناصر");
const QString closed = QStringLiteral("بسته");

// One referral row as typed into the grid. An empty priority or action ends up as its default in
// the stored rows; an empty recipient beside other text is refused.
struct typed_line {
    QString priority, recipient, action;
};

// The length 9 is given because the literal holds a NUL after the star, where a constructor
// without it would stop. The number and the 300 bytes of value n make the pages differ, so a cut
// or swapped page shows: page 1 has 9 + 1 + 300 = 310 bytes.
QByteArray page_bytes(int n) { return QByteArray("II*\0page ", 9) + QByteArray::number(n) + QByteArray(300, char(n)); }

} // namespace

// The vector of lines is a column of each_check_refuses_data, and QTest carries a column only if
// Qt's meta-type system knows its type. The macro must stand outside every namespace.
Q_DECLARE_METATYPE(typed_line)
Q_DECLARE_METATYPE(std::vector<typed_line>)

class tst_report_send : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    // Its tables are created once for the whole run and emptied before each test and each data
    // row.
    test::tables_fixture fixture_;
    test::dialogue_recorder dialogues_;

    // Reads a single number; a null result counts as 0.
    int count(const QString& sql, const QVariantList& values = {}) { return conn_->scalar(sql, values).toInt(); }

    // A send's folder holding `pages` page files.
    static QString folder_with(int pages)
    {
        // Each call makes a new folder, which the screen given it removes when it is sent or left.
        // With pages = 0 the folder exists but is empty, the case of a report without pages.
        const QString folder = report_pages::make_folder();
        // File numbers start at 1 while the stored radif starts at 0, so company_REP_1.Tiff is
        // expected in the row with radif 0.
        for (int n = 1; n <= pages; ++n)
            write_whole_file(QDir(folder).filePath(QStringLiteral("company_REP_%1.Tiff").arg(n)), page_bytes(n));
        return folder;
    }

    // Fills the screen as a user would, except for the date, which the screen has already taken
    // from the login. Lines go in from row 0, so a second call overwrites the first rows.
    static void type_into(report_send_screen& s, const QString& subject_text, const QString& text,
                          const std::vector<typed_line>& lines)
    {
        // Edits the text without choosing a list item, so the tests can enter a padded subject or
        // one that is not in the list.
        qobject_cast<QComboBox*>(s.box(QStringLiteral("mmozoh")))->setEditText(subject_text);
        qobject_cast<QPlainTextEdit*>(s.box(QStringLiteral("mattach")))->setPlainText(text);
        choice_grid* grid = s.lines()->grid();
        for (size_t r = 0; r < lines.size(); ++r) {
            const int row = int(r);
            // The grid is grown only when a line has no row yet; rows it already offers are
            // reused.
            if (grid->rowCount() <= row)
                grid->setRowCount(row + 1);
            grid->enter_text(row, referral_lines_grid::priority, lines[r].priority);
            grid->enter_text(row, referral_lines_grid::recipient, lines[r].recipient);
            grid->enter_text(row, referral_lines_grid::action, lines[r].action);
        }
    }

    // Lives as long as the test object, so the data root set from it stays valid for all tests and
    // is deleted with its contents at the end.
    QTemporaryDir root_;

private slots:
    void initTestCase()
    {
        // A data root of this run alone: the run on the other engine sends
        // into its own, under the same parent process.
        QVERIFY(root_.isValid());
        data_root::set(root_.path());
        // Ownership moves to a shared pointer because the login made in init is given the same
        // connection.
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        fixture_.create(*conn_, test::send_tables + QStringList{QStringLiteral("list_desc"), QStringLiteral("tables_status"),
                                                                 QStringLiteral("carbar")});
    }

    void init()
    {
        // QTest runs this before each data row too, so exact counts such as the four log rows hold
        // whatever ran before.
        fixture_.wipe();
        login_state state = test::admin_session(conn_, 5, 1);
        state.current_user_name = mehdi;
        state.today_persian = today;
        // The screens are built from this shared login. It is replaced whole for each test, so
        // nothing a test changed in it reaches the next one.
        current_login() = state;
        // Every post of the user's unit takes the request: even one kept
        // for drafted letters alone, for this screen offers every kind.
        int serial = 1;
        // Serials 1 to 4, all in unit مالي and with active = 0, the value of an open post.
        for (const QString& name : {mehdi, ali, sara, reza})
            conn_->exec(QStringLiteral("INSERT INTO Kavon_adari (company, serial, name, active, vahead) VALUES (1, ?, ?, 0, 'مالي')"),
                        {serial++, name});
        // Each of these two posts breaks one condition alone: the first is open but in unit فني,
        // the second is in the user's unit but has active = 1. A refusal thus points to one rule.
        conn_->exec(QStringLiteral("INSERT INTO Kavon_adari (company, serial, name, active, vahead) VALUES (1, 8, ?, 0, 'فني'), "
                                   "(1, 9, ?, 1, 'مالي')"),
                    {other_unit, closed});
        // Ties the user to unit مالي, by which his recipients are judged; without this row the
        // unit rule would have no unit to compare with.
        conn_->exec(QStringLiteral("INSERT INTO Kavon_adari_vahead (company, name, vahead) VALUES (1, ?, 'مالي')"), {mehdi});
        conn_->exec(QStringLiteral("INSERT INTO Kavon_adari_sanad (company, name, sanad) VALUES (1, ?, 'مديريت تحرير نامه')"), {reza});
        // The one subject on the list. A send with another text must be refused as not chosen,
        // even if all else is filled in.
        conn_->exec(QStringLiteral("INSERT INTO list_desc (code, explain, company, radif) VALUES (2, ?, 1, 1)"), {subject});
        dialogues_.start();
    }
    // QTest calls this after a failed test as well, so a failure does not leave the recorder
    // running.
    void cleanup() { dialogues_.stop(); }

    // Three pages give one request numbered after the company's largest,
    // one referral row and cartable item per line with their defaults, three
    // captioned page rows and the log rows; a report without pages gives
    // the request and its lines without files.
    void three_pages_one_request_data()
    {
        // Tells the test to insert earlier requests and items first; number and first_item are
        // then the serials expected for the new ones.
        QTest::addColumn<bool>("others");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("first_item");
        QTest::addColumn<int>("page_count");
        // With empty tables both the request and the first cartable item start at 1.
        QTest::newRow("the company's first request") << false << 1 << 1 << 3;
        // Company 1 already has request 6 and item 41, hence 7 and 42. Company 2 has 70 and 90;
        // numbering across companies would wrongly give 71 and 91.
        QTest::newRow("after the company's own") << true << 7 << 42 << 3;
        QTest::newRow("a report without pages") << true << 7 << 42 << 0;
    }
    void three_pages_one_request()
    {
        QFETCH(bool, others);
        QFETCH(int, number);
        QFETCH(int, first_item);
        QFETCH(int, page_count);
        if (others) {
            conn_->exec(QStringLiteral("INSERT INTO kavon_auto_car (serial, company, final) VALUES (6, 1, 0), (70, 2, 0)"));
            conn_->exec(QStringLiteral("INSERT INTO Kavon_inbox (serial, company, no) VALUES (41, 1, '5'), (90, 2, '5')"));
        }
        const QString folder = folder_with(page_count);
        auto screen = std::make_unique<report_send_screen>(current_login(), caption, folder);
        QCOMPARE(screen->pages()->count(), page_count);
        // Checked before anything is typed: the date comes from the login, not from the test.
        QCOMPARE(qobject_cast<persian_date_edit*>(screen->box(QStringLiteral("mdate")))->date_text(), today);
        // The space before the subject and the blanks and line break around the text must be gone
        // from the stored row. Lines one and three leave priority and action empty to get the
        // defaults, line two brings its own.
        type_into(*screen, QStringLiteral(" ") + subject, QStringLiteral(" متن گزارش \n"),
                  {{QString(), ali, QString()}, {QStringLiteral("فوري"), sara, QStringLiteral("بررسي شود")}, {QString(), reza, QString()}});
        QVERIFY(screen->send());
        QCOMPARE(dialogues_.shown, QStringList{report_send_texts::sent});
        // The number exists only once the send has taken it, so the box is read after the send.
        QCOMPARE(qobject_cast<QLineEdit*>(screen->box(QStringLiteral("mserial")))->text(), QString::number(number));
        // Sent: the pages are rows now, their folder is gone.
        QVERIFY(!QDir(folder).exists());

        const auto doc = conn_->rows(QStringLiteral("SELECT date, mozoh, attach, pasokh, faras, person_save, final FROM "
                                                    "kavon_auto_car WHERE company = 1 AND serial = ?"),
                                     {number});
        QCOMPARE(int(doc.size()), 1);
        QCOMPARE(doc[0].at(0).toString(), today);
        QCOMPARE(doc[0].at(1).toString(), subject);
        QCOMPARE(doc[0].at(2).toString(), QStringLiteral("متن گزارش"));
        // A null and an empty pasokh both pass here, since a null value converts to an empty
        // string.
        QCOMPARE(doc[0].at(3).toString(), QString());
        QCOMPARE(doc[0].at(4).toString(), mehdi);
        QCOMPARE(doc[0].at(5).toString(), mehdi);
        QCOMPARE(doc[0].at(6).toInt(), 0);

        // The inner join ties each referral to its cartable item by inbox and company. A referral
        // whose item is missing or belongs to another company drops out, and the count of 3 below
        // fails.
        const auto lines = conn_->rows(QStringLiteral(
            "SELECT a.radif, a.mahal, a.olaviat, a.aghdam, a.no, a.status, a.return_date, i.serial, i.no, i.girandeh, "
            "i.radif, i.mozoh, i.olaviat, i.aghdam, a.arja_date FROM kavon_auto_arja a JOIN Kavon_inbox i ON i.serial = a.inbox "
            "AND i.company = a.company WHERE a.company = 1 AND a.daftar_num = ? ORDER BY a.radif"),
                                       {number});
        QCOMPARE(int(lines.size()), 3);
        const QStringList to{ali, sara, reza};
        const QStringList priorities{QStringLiteral("عادي"), QStringLiteral("فوري"), QStringLiteral("عادي")};
        const QStringList actions{referral_texts::default_action, QStringLiteral("بررسي شود"), referral_texts::default_action};
        for (int i = 0; i < 3; ++i) {
            const QVariantList& l = lines[size_t(i)];
            QCOMPARE(l.at(0).toInt(), i);
            QCOMPARE(l.at(1).toString(), to[i]);
            QCOMPARE(l.at(2).toString(), priorities[i]);
            QCOMPARE(l.at(3).toString(), actions[i]);
            QCOMPARE(l.at(4).toInt(), 5);
            QCOMPARE(l.at(5).toString(), QStringLiteral("ارجاع شده"));
            QCOMPARE(l.at(6).toString(), empty_date_text);
            // The items take consecutive serials in line order: 42, 43 and 44 when the company's
            // largest was 41.
            QCOMPARE(l.at(7).toInt(), first_item + i);
            QCOMPARE(l.at(8).toString(), QStringLiteral("5"));
            QCOMPARE(l.at(9).toString(), to[i]);
            QCOMPARE(l.at(10).toInt(), i);
            QCOMPARE(l.at(11).toString(), subject);
            QCOMPARE(l.at(12).toString(), priorities[i]);
            QCOMPARE(l.at(13).toString(), actions[i]);
            QCOMPARE(l.at(14).toString(), today);
        }

        const auto pages = conn_->rows(QStringLiteral("SELECT radif, attach, path, data FROM data_public WHERE company = 1 "
                                                      "AND no_sanad = 5 AND sanad = ? ORDER BY radif"),
                                       {number});
        QCOMPARE(int(pages.size()), page_count);
        for (int i = 0; i < page_count; ++i) {
            QCOMPARE(pages[size_t(i)].at(0).toInt(), i);
            // The caption counts pages from 1 although radif counts from 0, and the word for page
            // is followed by two spaces, which the comparison requires exactly.
            QCOMPARE(pages[size_t(i)].at(1).toString(), caption + QStringLiteral(" صفحه  ") + QString::number(i + 1));
            // Only the end is compared, because the folder part of the path differs from send to
            // send.
            QVERIFY(pages[size_t(i)].at(2).toString().endsWith(QStringLiteral("company_REP_%1.Tiff").arg(i + 1)));
            QCOMPARE(pages[size_t(i)].at(3).toByteArray(), page_bytes(i + 1));
        }

        const QString n = QString::number(number);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal = 'درج' AND attach = ? "
                                      "AND serial = 5 AND company = 1"),
                       {words + n}),
                 1);
        for (const QString& r : to)
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal = 'ارجاع' AND attach = ?"),
                           {words + n + QStringLiteral(" ارجاع به ") + r}),
                     1);
        // One insert row and three referral rows make 4. The total also proves that the pages add
        // no log rows of their own.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")), 4);
    }

    // Each check refuses with its text, in order, and writes nothing; the
    // recipients are checked by the unit rule at the send.
    void each_check_refuses_data()
    {
        // Besides the four inputs a row names the message, the box that must get the focus and the
        // grid line at fault; row -1 means that no line is checked.
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("subject_text");
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::vector<typed_line>>("lines");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("row");
        const std::vector<typed_line> one{{QString(), ali, QString()}};
        // Everything is missing at once, yet the date is named: it is checked before the others.
        QTest::newRow("no date, nothing else") << QString() << QString() << QString() << std::vector<typed_line>{}
                                               << report_send_texts::no_date << "mdate" << -1;
        QTest::newRow("no subject") << today << QStringLiteral("  ") << QStringLiteral("متن") << one
                                    << report_send_texts::no_subject << "mmozoh" << -1;
        // The lines are missing as well, so this row also proves that the text is checked before
        // them. Blanks and a line break count as no text.
        QTest::newRow("no text") << today << subject << QStringLiteral(" \n ") << std::vector<typed_line>{}
                                 << report_send_texts::no_text << "mattach" << -1;
        QTest::newRow("no line") << today << subject << QStringLiteral("متن") << std::vector<typed_line>{}
                                 << report_send_texts::no_lines << "SSDBGrid1" << -1;
        QTest::newRow("a line without recipient")
            << today << subject << QStringLiteral("متن")
            << std::vector<typed_line>{{QString(), ali, QString()}, {QStringLiteral("فوري"), QString(), QStringLiteral("اقدام")}}
            << report_send_texts::no_recipient << "SSDBGrid1" << 1;
        QTest::newRow("a subject typed, not chosen")
            << today << QStringLiteral("موضوع ديگر") << QStringLiteral("متن") << one
            << QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد  موضوع ") << "mmozoh" << -1;
    }
    void each_check_refuses()
    {
        QFETCH(QString, date);
        QFETCH(QString, subject_text);
        QFETCH(QString, text);
        QFETCH(std::vector<typed_line>, lines);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        QFETCH(int, row);
        const QString folder = folder_with(2);
        report_send_screen screen(current_login(), caption, folder);
        // The focus can be tested only in an active window, so the screen is shown and awaited
        // first.
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        qobject_cast<persian_date_edit*>(screen.box(QStringLiteral("mdate")))->set_date_text(date);
        type_into(screen, subject_text, text, lines);
        QVERIFY(!screen.send());
        // Exactly one message: the send stops at the first fault instead of listing them all.
        QCOMPARE(dialogues_.shown.size(), 1);
        QVERIFY2(dialogues_.shown[0].endsWith(message), qPrintable(dialogues_.shown[0]));
        QCOMPARE(test::table_with_sent_rows(*conn_), QString());
        // The focus on the box at fault; the grid on the line at fault.
        QWidget* at = focus == QLatin1String("SSDBGrid1") ? screen.lines()->grid() : screen.box(focus);
        // An editable combo box or a grid cell may hand the focus to an inner editor, so a focused
        // child counts as well as the widget itself.
        QVERIFY(at->hasFocus() || at->isAncestorOf(QApplication::focusWidget()));
        if (row >= 0)
            QCOMPARE(screen.lines()->grid()->currentRow(), row);
        // Refused: the screen and its pages stay for another try.
        QVERIFY(screen.isVisible());
        QCOMPARE(report_pages::files(folder).size(), 2);
    }

    // Names are checked by the unit rule alone: a post kept for another kind
    // is taken, one of another unit or closed is refused by the picker and,
    // typed past it, by the send.
    void recipients_by_the_unit_rule_data()
    {
        QTest::addColumn<QString>("recipient");
        QTest::addColumn<bool>("taken");
        QTest::newRow("a post of the user's unit") << ali << true;
        QTest::newRow("a post kept for drafted letters") << reza << true;
        QTest::newRow("a post of another unit") << other_unit << false;
        QTest::newRow("a closed post") << closed << false;
    }
    void recipients_by_the_unit_rule()
    {
        QFETCH(QString, recipient);
        QFETCH(bool, taken);
        report_send_screen screen(current_login(), caption, folder_with(1));
        // Stands in for the selection window and returns the name under test, so the click goes
        // through the button's own check of the name without waiting for a user.
        screen.lines()->set_picker([&] { return QStringList{recipient}; });
        screen.lines()->picker_button()->click();
        const std::vector<QStringList> rows = screen.lines()->grid()->rows();
        // A refused name must leave the grid without a row, not with an empty one.
        QCOMPARE(int(rows.size()), taken ? 1 : 0);
        if (taken) {
            QCOMPARE(rows[0].at(referral_lines_grid::recipient), recipient);
            QCOMPARE(rows[0].at(referral_lines_grid::action), referral_texts::default_action);
        }
        // The send itself reads the rule again under its lock.
        report_send_form form = screen.form();
        // The form is filled by hand and given straight to the sender. This passes by the picker
        // and the screen's checks, so a refusal here is the sender's own.
        form.subject = subject;
        form.text = QStringLiteral("متن");
        referral_line l;
        l.radif = 0;
        l.recipient = recipient;
        // Replaces all lines, so a name the picker has already accepted is not sent twice.
        form.lines = {l};
        const send_outcome out = screen.sender().send(form);
        QCOMPARE(out.done, taken);
        if (!taken) {
            QVERIFY2(out.refusal.endsWith(referral_texts::recipient_invalid), qPrintable(out.refusal));
            QCOMPARE(test::table_with_sent_rows(*conn_), QString());
        }
    }

    // A failure midway keeps nothing: a statement failing after every row
    // is written, or a page that cannot be read; the screen stays open with
    // its pages for another try.
    void a_failure_midway_leaves_nothing_data()
    {
        QTest::addColumn<bool>("page_gone");
        QTest::newRow("a statement fails") << false;
        QTest::newRow("a page cannot be read") << true;
    }
    void a_failure_midway_leaves_nothing()
    {
        QFETCH(bool, page_gone);
        const QString folder = folder_with(3);
        report_send_screen screen(current_login(), caption, folder);
        type_into(screen, subject, QStringLiteral("متن"), {{QString(), ali, QString()}, {QString(), sara, QString()}});
        // The path is kept now, since the page cannot be looked up in the folder once it is
        // removed.
        const QString second_page = report_pages::files(folder).at(1);
        // Both faults are set after the screen was built with all three pages, so they strike
        // during the send and not while the pages are listed.
        if (page_gone)
            QFile::remove(second_page);
        else
            screen.sender().fault = [] { throw db_error(-1, QStringLiteral("test"), QStringLiteral("injected")); };
        QVERIFY(!screen.send());
        QCOMPARE(test::table_with_sent_rows(*conn_), QString());
        // A failing statement is reported as a database error; a page that
        // cannot be read is named.
        QCOMPARE(dialogues_.shown.size(), page_gone ? 1 : 0);
        // The message must carry the path of the second page, the one removed, and not just say
        // that a page failed.
        if (page_gone)
            QCOMPARE(dialogues_.shown[0], report_send_texts::page_unreadable + path_in_text(second_page));
        QVERIFY(QDir(folder).exists());
        // Mended, the same screen sends.
        screen.sender().fault = {};
        // The same bytes go back under the same name, so the screen finds the page where it listed
        // it.
        if (page_gone)
            write_whole_file(second_page, page_bytes(2));
        QVERIFY(screen.send());
        // Three rows and not more: had the failed attempt left page rows behind, they would be
        // counted here too.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM data_public")), 3);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox")), 2);
    }

    // Two sends at once each see their own pages, and leaving one (by its
    // leave button or by closing its window) removes its pages alone and
    // writes nothing.
    void two_sends_keep_their_own_folders_data()
    {
        QTest::addColumn<bool>("by_button");
        QTest::newRow("leave button") << true;
        QTest::newRow("window closed") << false;
    }
    void two_sends_keep_their_own_folders()
    {
        QFETCH(bool, by_button);
        const QString first_folder = folder_with(2), second_folder = folder_with(3);
        QVERIFY(first_folder != second_folder);
        auto first = std::make_unique<report_send_screen>(current_login(), caption, first_folder);
        // The second send has a caption of its own, by which its page rows are recognised at the
        // end.
        auto second = std::make_unique<report_send_screen>(current_login(), QStringLiteral("گزارش ديگر"), second_folder);
        QCOMPARE(first->pages()->count(), 2);
        QCOMPARE(second->pages()->count(), 3);
        first->show();
        second->show();
        // The first screen is filled in completely, so if leaving it sent anything, the rows would
        // show in the check below.
        type_into(*first, subject, QStringLiteral("متن"), {{QString(), ali, QString()}});
        if (by_button)
            first->leave_button()->click();
        else
            first->close();
        // The screen object still exists in first; its folder must go with the leaving, not only
        // with the destructor.
        QVERIFY(!QDir(first_folder).exists());
        QCOMPARE(report_pages::files(second_folder).size(), 3);
        QCOMPARE(test::table_with_sent_rows(*conn_), QString());
        type_into(*second, subject, QStringLiteral("متن"), {{QString(), sara, QString()}});
        // The second send goes through the button and works after the first screen has been left.
        second->ok_button()->click();
        QVERIFY(!QDir(second_folder).exists());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM data_public WHERE attach LIKE ?"),
                       {QStringLiteral("گزارش ديگر صفحه %")}),
                 3);
    }

    // The export item's screen: made by its name with the report's caption
    // and folder, its pages gone with it.
    void the_screen_by_its_name()
    {
        // The form must be registered under its name before the registry can create it.
        register_secretariat_forms();
        const QString folder = folder_with(2);
        std::unique_ptr<QWidget> made(form_registry::instance().create(
            QStringLiteral("kavon_auto_car_report"), {{sent_report_caption_arg, caption}, {report_folder_arg, folder}}));
        auto* screen = qobject_cast<report_send_screen*>(made.get());
        QVERIFY(screen);
        QVERIFY(!is_child_form(screen));
        QCOMPARE(screen->windowTitle(), report_send_texts::caption);
        QCOMPARE(screen->pages()->count(), 2);
        QCOMPARE(screen->form().caption, caption);
        // The screen was never shown or closed, so this proves that its destruction alone removes
        // the folder.
        made.reset();
        QVERIFY(!QDir(folder).exists());
    }

    // Opening writes the user's layout file of the referral lines when he
    // has none, its three columns shown; a file he has is neither read nor
    // replaced.
    void lines_layout_file_data()
    {
        QTest::addColumn<bool>("had_one");
        QTest::newRow("none yet: written") << false;
        QTest::newRow("his own: kept, not read") << true;
    }
    void lines_layout_file()
    {
        QFETCH(bool, had_one);
        QTemporaryDir layouts;
        QVERIFY(layouts.isValid());
        current_login().grid_layout_folder = layouts.path();
        const QString path = QDir(layouts.path()).filePath(QStringLiteral("kavon_auto_car_report.grd"));
        QByteArray own;
        // The prepared file hides the recipient column. If the screen read it, the column would be
        // hidden and the check after opening would fail.
        if (had_one) {
            grid_layout_data hidden_recipient;
            hidden_recipient.grid_name = QStringLiteral("SSDBGrid1");
            hidden_recipient.columns.push_back({referral_lines_grid::recipient, 0, 50, true});
            own = grid_layout_to_bytes(hidden_recipient);
            QVERIFY(write_whole_file(path, own));
        }
        {
            // The inner block destroys the screen before the file is read, so a write on closing
            // would be noticed as well as one on opening.
            report_send_screen screen(current_login(), caption, folder_with(1));
            QVERIFY(!screen.lines()->grid()->isColumnHidden(referral_lines_grid::recipient));
        }
        // The folder is deleted at the end of this test, so the shared login must stop pointing to
        // it.
        current_login().grid_layout_folder.clear();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        if (had_one) {
            QCOMPARE(bytes, own);
            return;
        }
        const std::optional<grid_layout_data> layout = grid_layout_from_bytes(bytes);
        QVERIFY(layout);
        QList<int> shown;
        for (const grid_column_layout& c : layout->columns)
            if (!c.hidden)
                shown << c.logical;
        // Both lists are sorted because the test asks which columns are shown, not in what order
        // the file keeps them.
        std::sort(shown.begin(), shown.end());
        QList<int> three{referral_lines_grid::priority, referral_lines_grid::recipient, referral_lines_grid::action};
        std::sort(three.begin(), three.end());
        QCOMPARE(shown, three);
    }

    // Only a send's own folder is ever removed; the folders a station that
    // ended abruptly left are swept, a running station's are kept.
    void only_send_folders_are_removed()
    {
        QTemporaryDir elsewhere;
        write_whole_file(elsewhere.filePath(QStringLiteral("keep.txt")), "x");
        // A folder outside the data root is refused, and the file in it must survive the attempt.
        QVERIFY(!report_pages::remove_folder(elsewhere.path()));
        QVERIFY(QFile::exists(elsewhere.filePath(QStringLiteral("keep.txt"))));
        // This one lies in the right place but lacks the process id and suffix of a send's folder,
        // so the place alone must not be enough.
        const QString plain = data_root::file(QStringLiteral("automation/report"));
        QDir().mkpath(plain);
        QVERIFY(!report_pages::remove_folder(plain));
        QVERIFY(QDir(plain).exists());

        // A process id no station runs under, and the parent of this one.
        const QString gone = data_root::file(QStringLiteral("automation/report-999999999-abcdef"));
        // The parent process is certain to be running during the test, so its id stands for
        // another live station.
        const QString running = data_root::file(QStringLiteral("automation/report-%1-abcdef").arg(qint64(getppid())));
        const QString own = folder_with(1);
        // Each folder gets a file, so the sweep has to remove a folder that is not empty.
        for (const QString& f : {gone, running}) {
            QDir().mkpath(f);
            write_whole_file(QDir(f).filePath(QStringLiteral("p_1.Tiff")), page_bytes(1));
        }
        report_pages::sweep();
        QVERIFY(!QDir(gone).exists());
        QVERIFY(QDir(running).exists());
        QVERIFY(QDir(own).exists());
        // Asked for by path, a live station's folder is removed: the sweep looks at the process,
        // remove_folder does not.
        QVERIFY(report_pages::remove_folder(running));
        QVERIFY(report_pages::remove_folder(own));
    }
};

KAVON_DB_TEST_MAIN(tst_report_send)
#include "tst_report_send.moc"
