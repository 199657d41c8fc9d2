// The archive document view of a referred item: its declaration, the header
// it shows (each value as stored, void ticked), and its answer.
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "database/connection.h"
#include "kit/attach/file_grid.h"
#include "kit/attach/image_panel.h"
#include "kit/attach/page_set_panel.h"
#include "documents/item_views/item_view.h"
#include "secretariat/item_views/item_view_decls.h"
#include "documents/referral/referral_lines_grid.h"
#include "documents/widgets/choice_grid.h"
#include "tests/secretariat/item_view_fixture.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;

namespace {

// Bound by reference to the shared fixture's names, so the rows inserted here, the actor the view
// runs as and the expected log texts all use the same strings.
const QString& viewer = test::viewer;
const QString& referrer = test::sender;
// The third post that posts() creates; answer() types this name as the recipient of the
// re-referral line.
const QString sara = QStringLiteral("سارا");
// The key under which both view_of() and is_declared() look up the view's declaration.
const QString form = QStringLiteral("kavon_auto_sanad_baygan");


} // namespace

// Drives the item view against a real test database: a test inserts a referred document and, where
// needed, posts, builds the view with view_of(), then compares its widgets and the rows it wrote.
// The data must be in place before view_of(), since the tests read the header, media and history
// straight after construction. Tests share one connection and one set of tables, and rely on
// init() to start each from empty ones.
class tst_item_archive : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    // Creates the tables once for the whole run and empties them before each test, which is what
    // lets the tests reuse fixed keys such as document 12 and item 101.
    test::tables_fixture fixture_;

    // Archive document 12 (and a letter under the same number, which the
    // view never shows), referred to the viewer as item 101.
    void referred(int batel = 1, const QString& title = QStringLiteral("عنوان سند"),
                  const QString& subject = QStringLiteral("موضوع سند"))
    {
        // The bound values are subject, title, batel, while the function takes batel, title,
        // subject: mozoh holds the subject and name_gir the title. The archive row is marked by
        // no_sanad 4.
        conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, no_sanad, company, daftar_date, mozoh, name_gir, "
                                   "tabag, olaviat, baygan_date, baygan_place, attach, batel) "
                                   "VALUES (12, 4, 1, '1403/05/01', ?, ?, 'محرمانه', 'گروه الف', "
                                   "'1403/05/02', 'قفسه 3', 'ملاحظه', ?)"),
                    {subject, title, batel});
        // Same number and company as the archive row, differing in no_sanad 1, so a lookup by
        // number alone would match two documents. Its texts and its void flag of 0 make a mix-up
        // visible in the header test.
        conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, no_sanad, company, mozoh, name_gir, batel) "
                                   "VALUES (12, 1, 1, 'نامه', 'نامه', 0)"));
        conn_->exec(QStringLiteral("INSERT INTO kavon_auto_arja (daftar_num, radif, mahal, arja_date, company, no, faras, "
                                   "olaviat, aghdam, inbox, status) VALUES (12, 0, ?, '1403/05/01', 1, 4, ?, 'عادي', "
                                   "'ارسال جهت اطلاع', 101, 'ارجاع شده')"),
                    {viewer, referrer});
        // The cartable row starts with an empty pasokh, and sanad 12 with radif 0 leads back to
        // the document and its line. Here no is stored as the text '4', where the line holds the
        // number 4.
        conn_->exec(QStringLiteral("INSERT INTO Kavon_inbox (serial, sanad, radif, date, return_date, girandeh, faras, "
                                   "company, no, pasokh, mozoh, olaviat, aghdam) VALUES (101, 12, 0, '1403/05/01', "
                                   "'    /  /  ', ?, ?, 1, '4', '', 'موضوع', 'عادي', 'ارسال جهت اطلاع')"),
                    {viewer, referrer});
    }

private slots:
    void initTestCase()
    {
        // Must come before any view is built: view_of() dereferences the declaration it looks up
        // without checking it.
        register_item_views();
        conn_ = test::fresh_database();
        fixture_.create(*conn_, test::item_view_tables());
    }
    // Qt Test calls this before every data row as well as every plain test, so the rows of one
    // table cannot see each other's inserts.
    void init() { fixture_.wipe(); }

    // Posts open to every kind; the viewer's right to the history `right`
    // (-1: the viewer has no post).
    void posts(int right = 1)
    {
        // Advances only when a post is inserted, so serials stay consecutive. With right 1 the
        // viewer, referrer and sara get 1, 2 and 3; with -1 the viewer is skipped and the other
        // two get 1 and 2. `right` applies to the viewer alone, the others have 1.
        int serial = 0;
        for (const QString& name : {viewer, referrer, sara})
            if (name != viewer || right >= 0)
                conn_->exec(QStringLiteral("INSERT INTO Kavon_adari (company, serial, name, person_add, active, arja_baygan) "
                                           "VALUES (1, ?, ?, '', 0, ?)"),
                            {++serial, name, name == viewer ? right : 1});
    }

    // The caller owns the view, which works on the test's own connection, so rows it writes can be
    // read back at once through conn_.
    std::unique_ptr<item_view> view_of(const captured_item& item)
    {
        return std::make_unique<item_view>(*item_view_decl_of(form), *conn_,
                                           test::viewer_actor(), item);
    }

    // Gives each log row as "amal|attach". Sorting by the texts keeps comparisons independent of
    // the order of writing, so expected lists must be in text order, not in order of events.
    QStringList log()
    {
        QStringList out;
        for (const auto& r : conn_->rows(QStringLiteral("SELECT amal, attach FROM kavon_carbar_control ORDER BY amal, attach")))
            out << r.at(0).toString() + QLatin1Char('|') + r.at(1).toString();
        return out;
    }

    void is_declared()
    {
        const item_view_decl* d = item_view_decl_of(form);
        // Stops the test on a missing declaration before the checks below dereference it.
        QVERIFY(d);
        QCOMPARE(d->caption, QStringLiteral("جزئيات فايل بايگاني و آرشيو & اتوماسيون اداري"));
        QCOMPARE(d->kind, QStringLiteral("archive"));
        QCOMPARE(d->line_table, QStringLiteral("arja"));
        QCOMPARE(d->right_column, QStringLiteral("arja_baygan"));
        QCOMPARE(d->receivable, QStringLiteral("بايگاني و آرشيو"));
        QVERIFY(d->rerefer && d->pages && d->files && d->own_media);
        QCOMPARE(d->rerefer_layout, QStringLiteral("kavon_auto_sanad_baygan.grd"));
        // The size is checked first because the next lines index entry 0.
        QCOMPARE(int(d->histories.size()), 1);
        QCOMPARE(d->histories[0].layout_file, QStringLiteral("kavon_auto_sanad_baygan1.grd"));
        QCOMPARE(d->histories[0].withheld, QStringLiteral("دسترسي لازم براي ديدن ساير ارجاعات را نداريد"));
    }

    // Each header box shows its column as stored; a document that is gone
    // leaves them empty.
    void shows_the_header_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<int>("batel");
        QTest::newRow("void document") << true << 1;
        QTest::newRow("document in force") << true << 0;
        QTest::newRow("document gone") << false << 0;
    }
    // The view is opened with the same captured item whether or not the document exists, so the
    // third row also shows that the boxes are still created when there is nothing to load.
    void shows_the_header()
    {
        QFETCH(bool, present);
        QFETCH(int, batel);
        if (present)
            referred(batel);
        auto opened = view_of(test::captured(101, 12, 0, 0));
        item_view& view = *opened;
        // Each box is named after its column with an m in front. The title and subject expected
        // here are the default arguments of referred(), so the two must change together.
        const QList<QPair<QString, QString>> boxes = {
            {"mdaftar_num", "12"},          {"mdaftar_date", "1403/05/01"}, {"mmozoh", "موضوع سند"},
            {"mname_gir", "عنوان سند"},     {"mtabag", "محرمانه"},          {"molaviat", "گروه الف"},
            {"mbaygan_date", "1403/05/02"}, {"mbaygan_place", "قفسه 3"},    {"mattach", "ملاحظه"}};
        for (const auto& [name, value] : boxes) {
            QLineEdit* box = view.field(name);
            QVERIFY2(box, qPrintable(name));
            QCOMPARE(box->text(), present ? value : QString());
            QVERIFY(box->isReadOnly());
        }
        QCheckBox* void_box = view.check(QStringLiteral("mbatel"));
        QVERIFY(void_box);
        // A missing document must leave the box unticked, hence both conditions: only the row with
        // present true and batel 1 expects a tick.
        QCOMPARE(void_box->isChecked(), present && batel == 1);
    }

    // Opening from each list: the answer open only from the received and
    // substitute lists, the stored answer shown on the others, the seen
    // row written; the history shown only to a post with the right.
    void opening_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("right");
        QTest::addColumn<bool>("may_answer");
        QTest::addColumn<bool>("history");
        QTest::newRow("received, right") << 0 << 1 << true << true;
        QTest::newRow("answered, right") << 1 << 1 << false << true;
        QTest::newRow("sent, no right") << 2 << 0 << false << false;
        // A right of -1 makes posts() leave the viewer out, so a viewer without a post is expected
        // to be treated like one whose right is 0: no history, and the notice instead. Answering
        // does not depend on the post.
        QTest::newRow("substitute, no post") << 3 << -1 << true << false;
    }
    void opening()
    {
        QFETCH(int, tab);
        QFETCH(int, right);
        QFETCH(bool, may_answer);
        QFETCH(bool, history);
        referred(0);
        posts(right);
        // The captured item carries an earlier answer for every tab. From tabs 0 and 3 the box
        // must still start empty, and from 1 and 2 it must show that text.
        auto view = view_of(test::captured(101, 12, 0, tab, QStringLiteral("پاسخ قبلي")));
        QCOMPARE(view->update_button()->isEnabled(), may_answer);
        QCOMPARE(view->record_button()->isEnabled(), may_answer);
        QCOMPARE(view->answer_box()->toPlainText(), may_answer ? QString() : QStringLiteral("پاسخ قبلي"));
        QCOMPARE(view->history_shown(0), history);
        // The notice exists exactly when the history is hidden, so the two can never be shown
        // together or both be absent.
        QCOMPARE(view->withheld_notice(0) != nullptr, !history);
        // Building the view is enough to write the seen row, from whichever list it was opened.
        // The double space before 12 is part of the stored sentence.
        QCOMPARE(log(), QStringList{QStringLiteral("رويت| بايگاني و آرشيو به شماره سند  12 ارجاع شده از ") + referrer});
    }

    // The archive's own pages, files, voice and note, under its codes
    // (pages 55, the rest 4); another kind's rows under the same number are
    // never shown, and a first page other than page 1 shows no page.
    void reads_its_own_pages_files_and_media_data()
    {
        QTest::addColumn<QList<int>>("pages");   // page numbers stored under the archive's code
        QTest::addColumn<int>("shown");          // the page on display, 0 for none
        QTest::newRow("pages 1 and 2") << QList<int>{1, 2} << 1;
        // With only page 2 stored, the expected page is 0: the view does not fall forward to the
        // first page it finds.
        QTest::newRow("first page is page 2") << QList<int>{2} << 0;
        QTest::newRow("only another kind's page") << QList<int>{} << 0;
    }
    void reads_its_own_pages_files_and_media()
    {
        QFETCH(QList<int>, pages);
        QFETCH(int, shown);
        referred(0);
        for (int page : pages)
            test::page_row(*conn_, 55, 12, page, test::page_bytes(Qt::red));
        // Codes are read per store: 4 means a letter among pages, but the archive among files and
        // voices. This blue page is present in every row, so the last row proves it is ignored
        // even when no red page exists.
        test::page_row(*conn_, 4, 12, 1, test::page_bytes(Qt::blue));   // a letter's page
        test::file_row(*conn_, 4, 12, 0, QStringLiteral("ضميمه سند"), "archive file");
        test::file_row(*conn_, 1, 12, 1, QStringLiteral("ضميمه نامه"), "letter file");
        test::line_media_row(*conn_, QStringLiteral("Data_wav"), 4, 12, 1, 0, "own voice");
        // Differs from the row above only in the number after the document, 2 instead of 1, so
        // own_voice() must tell the item's own recording from the answer's.
        test::line_media_row(*conn_, QStringLiteral("Data_wav"), 4, 12, 2, 0, "answer voice");
        // Stored under the letter's code 1, so own_note() must come back empty although document
        // 12 has a note.
        test::line_media_row(*conn_, QStringLiteral("Data_sign"), 1, 12, 1, 0, "letter note");
        auto view = view_of(test::captured(101, 12, 0, 0));

        QVERIFY(view->pages());
        QCOMPARE(view->pages()->current_page(), shown);
        QCOMPARE(view->pages()->panel()->viewer()->has_image(), shown != 0);
        // The colour tells whose page is displayed: red for the archive's, blue for the letter's.
        if (shown)
            QCOMPARE(view->pages()->panel()->viewer()->image().pixelColor(0, 0), QColor(Qt::red));
        QVERIFY(view->files());
        QCOMPARE(view->files()->rowCount(), 1);
        QCOMPARE(view->files()->row_desc(0), QStringLiteral("ضميمه سند"));
        QCOMPARE(view->own_voice(), QByteArray("own voice"));
        QCOMPARE(view->own_note(), QByteArray());
    }

    // The answer with a re-referral line: the line answered, the reply
    // naming the document by number, title and subject in that order, the
    // new line and its cartable row, and the log's sentences.
    void answer_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subject");
        QTest::newRow("title and subject") << QStringLiteral("عنوان سند") << QStringLiteral("موضوع سند");
        // Expected texts are built with trimmed(), so this row requires the stored blanks to be
        // dropped at the ends, leaving the single spaces of the sentence around each value.
        QTest::newRow("blanks around, trimmed") << QStringLiteral("  عنوان  ") << QStringLiteral(" موضوع ");
        // 100 characters of title and 40 of subject must both reach the reply uncut.
        QTest::newRow("the widest the columns hold") << QString(100, QChar(0x0639)) << QString(40, QChar(0x0645));
    }
    void answer()
    {
        QFETCH(QString, title);
        QFETCH(QString, subject);
        referred(0, title, subject);
        posts();
        // Fixes the highest serial at 900, so the rows written by the answer get predictable ones:
        // 901 for the reply to the referrer and 902 for the re-referral.
        conn_->exec(QStringLiteral("INSERT INTO Kavon_inbox (serial, company, no) VALUES (900, 1, '0')"));
        auto view = view_of(test::captured(101, 12, 0, 0));
        view->answer_box()->setPlainText(QStringLiteral("ديدم"));
        QVERIFY(view->rerefer_grid()->grid()->enter_text(0, referral_lines_grid::recipient, sara));
        // Started with its answer queued before store_answer(), since a dialogue would come up
        // inside that call. The texts it collects serve as the failure message.
        test::dialogue_recorder dialogue;
        dialogue.start();
        dialogue.answers = {1};
        QVERIFY2(view->store_answer(), qPrintable(dialogue.shown.join(QLatin1Char('|'))));

        QCOMPARE(conn_->scalar(QStringLiteral("SELECT pasokh FROM kavon_auto_arja WHERE no = 4 AND daftar_num = 12 AND radif = 0")).toString(),
                 QStringLiteral("ديدم"));
        const auto reply = conn_->rows(QStringLiteral("SELECT girandeh, no, olaviat, aghdam, pasokh2 FROM Kavon_inbox WHERE serial = 901"));
        QCOMPARE(int(reply.size()), 1);
        QCOMPARE(reply[0].at(0).toString(), referrer);
        // The reply is a notice with no "0", unlike the re-referral's cartable row below, which
        // carries the archive's "4".
        QCOMPARE(reply[0].at(1).toString(), QStringLiteral("0"));
        QCOMPARE(reply[0].at(2).toString(), QStringLiteral("فوري"));
        QCOMPARE(reply[0].at(3).toString(), QStringLiteral("فايل بايگاني و آرشيو به شماره سريال 12 با عنوان ") + title.trimmed()
                                                + QStringLiteral(" با موضوع ") + subject.trimmed()
                                                + QStringLiteral(" پاسخ داده شد "));
        QCOMPARE(reply[0].at(4).toString(), QStringLiteral("ديدم"));
        const auto line = conn_->rows(QStringLiteral("SELECT a.radif, a.mahal, a.inbox, i.no, i.girandeh FROM kavon_auto_arja a "
                                                     "JOIN Kavon_inbox i ON i.serial = a.inbox WHERE a.no = 4 AND a.radif > 0"));
        QCOMPARE(int(line.size()), 1);
        QCOMPARE(line[0].at(0).toInt(), 1);
        QCOMPARE(line[0].at(2).toLongLong(), qint64(902));
        QCOMPARE(line[0].at(3).toString(), QStringLiteral("4"));
        QCOMPARE(line[0].at(4).toString(), sara);
        // Listed in the text order of log(): the seen row was written first, when the view opened,
        // but comes second here because ر sorts after ا and before پ.
        QCOMPARE(log(), (QStringList{QStringLiteral("ارجاع مجدد| بايگاني و آرشيو به شماره سند  12 ارجاع مجدد به ") + sara,
                                     QStringLiteral("رويت| بايگاني و آرشيو به شماره سند  12 ارجاع شده از ") + referrer,
                                     QStringLiteral("پاسخ ارجاع| بايگاني و آرشيو به شماره سند  12 ارجاع شده از ") + referrer}));
    }
};

KAVON_DB_TEST_MAIN(tst_item_archive)
#include "tst_item_archive.moc"
