// The views of a referred letter on the engine under test: opening from each
// list of the cartable (answer locked or open, stored answer shown, the
// letter's fields, the history shown or withheld), the history's voice and
// note marks, and an answer with re-referrals, a voice and a note.
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include "kit/attach/file_grid.h"
#include "kit/attach/image_panel.h"
#include "kit/attach/page_set_panel.h"
#include <QtTest>

#include "kit/widgets/sign_pad.h"
#include "documents/item_views/answer_media.h"
#include "documents/item_views/item_view.h"
#include "secretariat/item_views/item_view_decls.h"
#include "documents/referral/referral_lines_grid.h"
#include "documents/widgets/choice_grid.h"
#include "tests/secretariat/item_view_fixture.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;

namespace {

// Finds a view's declaration by its form name; register_item_views() must have run before. An
// unknown name ends the whole run through qFatal, because QVERIFY returns without a value and so
// cannot be used in a function that returns a reference.
const item_view_decl& decl(const QString& form)
{
    const item_view_decl* d = item_view_decl_of(form);
    if (!d)
        qFatal("no view %s", qPrintable(form));
    return *d;
}

// A NULL or non-numeric result reads as 0 through toInt().
int count(connection& conn, const QString& sql, const QVariantList& params = {})
{
    return conn.scalar(sql, params).toInt();
}

} // namespace

// A test puts the letter, the viewer's post, the referral line and, for answers, the inbox item
// into the tables, then builds an item_view from a captured list row. It checks the widgets, or
// calls store_answer() and reads the tables back. The connection, the table fixture and the
// dialogue recorder are shared by the tests and reset between rows.
class tst_letter_views : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    test::tables_fixture fixture_;
    // Stands in for the user at message boxes: answers holds the replies to give, and shown
    // collects the texts that came up, in order.
    test::dialogue_recorder dialogue_;

private slots:
    void initTestCase()
    {
        // decl() looks the views up among those registered here, so this has to come before the
        // first test.
        register_item_views();
        conn_ = test::fresh_database();
        fixture_.create(*conn_, test::item_view_tables());
    }
    void init()
    {
        // Wiping before every row lets the rows reuse letter 7 and item 40, and lets the tests
        // count the rows of a table without a filter.
        fixture_.wipe();
        dialogue_.start();
    }
    // QTest calls this after a failed row as well, so the recorder is not left running into the
    // next one.
    void cleanup() { dialogue_.stop(); }

    void opening_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("kind");        // no_sanad of the letter
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("letter");     // the letter is still there
        QTest::addColumn<int>("right");       // the post's flag; -1: no post
        QTest::addColumn<bool>("may_answer");
        QTest::addColumn<bool>("history");    // every history grid shown
        // The test body works out the table, captions, titles and log texts from the endings of
        // these names: _in, _out, _arja and _copy. The part _int_ marks the two internal views; it
        // does not make them end in _in.
        const QString in = QStringLiteral("kavon_auto_sanad_nameh_in");
        const QString out = QStringLiteral("kavon_auto_sanad_nameh_out");
        const QString arja = QStringLiteral("kavon_auto_sanad_nameh_int_arja");
        const QString copy = QStringLiteral("kavon_auto_sanad_nameh_int_copy");
        // The row names tell the tabs: 0 received, 1 answered, 2 sent, 3 substitute. Tabs 0 and 3
        // leave the answer open, 1 and 2 lock it.
        QTest::newRow("incoming, received") << in << 1 << 0 << true << 1 << true << true;
        QTest::newRow("incoming, answered") << in << 1 << 1 << true << 1 << false << true;
        QTest::newRow("outgoing, sent") << out << 2 << 2 << true << 1 << false << true;
        QTest::newRow("outgoing, substitute") << out << 2 << 3 << true << 1 << true << true;
        QTest::newRow("internal referral, received") << arja << 3 << 0 << true << 1 << true << true;
        QTest::newRow("internal copy, answered") << copy << 3 << 1 << true << 1 << false << true;
        // The post's flag governs the history alone: with 0 the grids are withheld, yet the item
        // can still be answered. The row without a post expects the same.
        QTest::newRow("incoming, right 0") << in << 1 << 0 << true << 0 << true << false;
        QTest::newRow("internal referral, right 0") << arja << 3 << 0 << true << 0 << true << false;
        QTest::newRow("outgoing, no post") << out << 2 << 0 << true << -1 << true << false;
        // The referral line is still written, so the view opens on a letter that no longer exists.
        // The letter's boxes stay empty, but the history and the answer work as usual.
        QTest::newRow("incoming, letter gone") << in << 1 << 0 << false << 1 << true << true;
    }
    void opening()
    {
        QFETCH(QString, form);
        QFETCH(int, kind);
        QFETCH(int, tab);
        QFETCH(bool, letter);
        QFETCH(int, right);
        QFETCH(bool, may_answer);
        QFETCH(bool, history);
        if (letter)
            test::put_letter(*conn_, kind, 7);
        test::post_with_right(*conn_, test::viewer, right);
        // Each view reads its own table of lines. The last branch is the internal copy, the one
        // name left after the three tests.
        const QString table = form.endsWith(QLatin1String("_in"))     ? QStringLiteral("kavon_arja")
                              : form.endsWith(QLatin1String("_out"))  ? QStringLiteral("kavon_copy")
                              : form.endsWith(QLatin1String("_arja")) ? QStringLiteral("kavon_arja_int")
                                                                      : QStringLiteral("kavon_copy_int");
        test::letter_line(*conn_, table, 7, 0, test::viewer, 40, tab == 1 ? QStringLiteral("قبلي") : QString());
        // For the sent tab the captured row has an answer while the stored line has none. The box
        // must show it all the same, so the locked text has to come from the captured row.
        const QString stored = tab == 1 || tab == 2 ? QStringLiteral("قبلي") : QString();

        item_view view(decl(form), *conn_, test::viewer_actor(), test::captured(40, 7, 0, tab, stored));
        QCOMPARE(view.update_button()->isEnabled(), may_answer);
        QCOMPARE(view.record_button()->isEnabled(), may_answer);
        // An open answer starts empty; a locked one shows the stored text.
        QCOMPARE(view.answer_box()->toPlainText(), may_answer ? QString() : stored);
        QCOMPARE(view.field(QStringLiteral("mdaftar_num"))->text(), letter ? QStringLiteral("7") : QString());
        QCOMPARE(view.field(QStringLiteral("mmozoh"))->text(), letter ? QStringLiteral("موضوع 7") : QString());
        QVERIFY(view.field(QStringLiteral("mnameh_date"))->isReadOnly());
        const int histories = int(view.decl().histories.size());
        // Internal letters have two histories, referrals at index 0 and copies at index 1. The
        // incoming and outgoing views have one.
        QCOMPARE(histories, form.contains(QLatin1String("_int_")) ? 2 : 1);
        for (int i = 0; i < histories; ++i) {
            // For each history exactly one of the two widgets exists: the grid when the viewer may
            // see it, the notice when not. The other accessor returns null.
            QCOMPARE(view.history_shown(i), history);
            QCOMPARE(view.history(i) != nullptr, history);
            QCOMPARE(view.withheld_notice(i) != nullptr, !history);
            // The outgoing letter's lines and an internal letter's second grid are copies.
            const bool copies = form.endsWith(QLatin1String("_out")) || i == 1;
            if (!history) {
                QCOMPARE(qobject_cast<QLineEdit*>(view.withheld_notice(i))->text(),
                         copies ? QStringLiteral("دسترسي لازم براي ديدن ساير رونوشتها را نداريد")
                                : QStringLiteral("دسترسي لازم براي ديدن ساير ارجاعات را نداريد"));
                // There is no grid here, and the column checks below would read through a null
                // pointer.
                continue;
            }
            // The columns as the user reads them.
            choice_grid* lines = qobject_cast<referral_lines_grid*>(view.history(i))->grid();
            QStringList heads;
            // Walks the header by visual position and translates to the logical column, so the
            // list follows the order on screen. Hidden columns are left out.
            for (int v = 0; v < lines->horizontalHeader()->count(); ++v) {
                const int c = lines->horizontalHeader()->logicalIndex(v);
                if (!lines->isColumnHidden(c))
                    heads << lines->horizontalHeaderItem(c)->text();
            }
            // Nine headings are visible in every grid; the second is the one that differs, date of
            // sending for copies and date of referral otherwise.
            QCOMPARE(heads, (QStringList{QStringLiteral("فرستنده"), copies ? QStringLiteral("تاريخ ارسال") : QStringLiteral("تاريخ ارجاع"),
                                         QStringLiteral("الويت"), QStringLiteral("گيرنده"), QStringLiteral("اقدام"),
                                         QStringLiteral("پاسخ گيرنده"), QStringLiteral("تاريخ پاسخ"), QStringLiteral("صوت پاسخ"),
                                         QStringLiteral("يادداشت پاسخ")}));
        }
        // The letter's boxes of the kind: the sender's caption, the units and the action.
        const bool internal = form.contains(QLatin1String("_int_"));
        QString sender_caption;
        // The caption is found through the label's buddy, so this also checks that the label is
        // tied to its field. With no such label the caption stays empty and the comparison fails.
        for (const QLabel* label : view.findChildren<QLabel*>())
            if (label->buddy() == view.field(QStringLiteral("faras_list")))
                sender_caption = label->text();
        QCOMPARE(sender_caption, internal ? QStringLiteral("نام فرستنده") : QStringLiteral("فرستنده"));
        // A box that a kind does not have is reported as null. The outgoing view lacks the
        // recipient's unit and the incoming one the sender's unit; the internal views have both
        // units but no action box.
        QCOMPARE(view.field(QStringLiteral("mvahead_gir")) != nullptr, !form.endsWith(QLatin1String("_out")));
        QCOMPARE(view.field(QStringLiteral("mvahead_faras")) != nullptr, !form.endsWith(QLatin1String("_in")));
        QCOMPARE(view.field(QStringLiteral("maghdam")) != nullptr, !internal);
        QCOMPARE(view.windowTitle(), form.endsWith(QLatin1String("_in"))    ? QStringLiteral("جزئيات فايل نامه وارده & اتوماسيون اداري")
                                     : form.endsWith(QLatin1String("_out")) ? QStringLiteral("جزئيات فايل نامه صادره & اتوماسيون اداري")
                                                                            : QStringLiteral("جزئيات فايل نامه داخلي & اتوماسيون اداري"));
        // One seen row at every opening, from every list, the letter there or not.
        const QString prefix = form.endsWith(QLatin1String("_in"))    ? QStringLiteral(" نامه وارده به شماره رديف دفتر ")
                               : form.endsWith(QLatin1String("_out")) ? QStringLiteral(" نامه صادره به شماره رديف دفتر ")
                                                                      : QStringLiteral(" نامه داخلي به شماره رديف دفتر ");
        // The table was wiped before the row and is read without a filter, so a size of 1 means
        // that opening the view wrote one log row and nothing else.
        const auto seen = conn_->rows(QStringLiteral("SELECT amal, attach, serial, name, company FROM kavon_carbar_control"));
        QCOMPARE(int(seen.size()), 1);
        QCOMPARE(seen[0].at(0).toString(), QStringLiteral("رويت"));
        // The prefix ends in a blank and the text after it starts with one, so the expected log
        // has two blanks before the 7.
        QCOMPARE(seen[0].at(1).toString(), prefix + QStringLiteral(" 7 ارجاع شده از ") + test::sender);
        QCOMPARE(seen[0].at(2).toInt(), 7);
        QCOMPARE(seen[0].at(3).toString(), test::viewer);
        if (history) {
            // The line that brought the item is in its own history.
            const int own = form.endsWith(QLatin1String("_copy")) || form.endsWith(QLatin1String("_out")) ? histories - 1 : 0;
            // The viewer's own line is in the first grid for the incoming and internal-referral
            // views and in the last for the other two: index 0 for outgoing (1 - 1) and 1 for an
            // internal copy (2 - 1). One line was written, so one row must show, with the viewer
            // as recipient.
            auto* grid = qobject_cast<referral_lines_grid*>(view.history(own));
            QCOMPARE(grid->grid()->row_total(), 1);
            QCOMPARE(grid->grid()->rows()[0].at(referral_lines_grid::recipient), test::viewer);
        }
        // Re-referral only on the incoming and internal-referral views.
        QCOMPARE(view.rerefer_grid() != nullptr, form.endsWith(QLatin1String("_in")) || form.endsWith(QLatin1String("_arja")));
    }

    // Each view pages and lists its own letter's scans and files: the kind's
    // codes, not those of another kind under the same number.
    void pages_and_files_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("pictures");
        QTest::addColumn<int>("files");
        // Scans and files are numbered by separate codes: an incoming letter has 21 for its pages
        // and 1 for its files. The two internal views share 24 and 3.
        QTest::newRow("incoming") << QStringLiteral("kavon_auto_sanad_nameh_in") << 21 << 1;
        QTest::newRow("outgoing") << QStringLiteral("kavon_auto_sanad_nameh_out") << 22 << 2;
        QTest::newRow("internal referral") << QStringLiteral("kavon_auto_sanad_nameh_int_arja") << 24 << 3;
        QTest::newRow("internal copy") << QStringLiteral("kavon_auto_sanad_nameh_int_copy") << 24 << 3;
    }
    void pages_and_files()
    {
        QFETCH(QString, form);
        QFETCH(int, pictures);
        QFETCH(int, files);
        // Every code gets pages under the same letter number 7, three for the view under test and
        // one for each of the others. A view that ignored the code would count 5 pages instead of
        // 3.
        for (const int code : {21, 22, 24}) {
            const int pages = code == pictures ? 3 : 1;
            // The view's own pages are blue, a shade stronger with each number (40, 80, 120); the
            // pages of the other codes are red.
            for (int radif = 1; radif <= pages; ++radif)
                test::page_row(*conn_, code, 7, radif, test::page_bytes(code == pictures ? QColor(0, 0, 40 * radif) : Qt::red));
        }
        // File lines count from 0, page lines from 1. The view's code has two files and the others
        // one each, and the file name holds the code, so a file of another kind would show by its
        // name.
        for (const int code : {1, 2, 3})
            for (int radif = 0; radif < (code == files ? 2 : 1); ++radif)
                test::file_row(*conn_, code, 7, radif, QStringLiteral("فايل %1-%2").arg(code).arg(radif), "x");
        // No letter is stored here: the view has to find pages and files by code and number
        // without it.
        item_view view(decl(form), *conn_, test::viewer_actor(), test::captured(40, 7, 0, 0));
        QCOMPARE(view.pages()->page_count(), 3);
        QCOMPARE(view.pages()->current_page(), 1);
        QCOMPARE(view.pages()->position_box()->text(), QStringLiteral("1 از 3"));
        view.pages()->next();
        view.pages()->next();
        QCOMPARE(view.pages()->position_box()->text(), QStringLiteral("3 از 3"));
        // Blue 120 is 40 times 3, so the two steps forward show the third page itself and not just
        // its number in the position box.
        QCOMPARE(view.pages()->panel()->viewer()->image().pixelColor(5, 5), QColor(0, 0, 120));
        // Three pages were visited, but no more than one may still be held.
        QVERIFY(view.pages()->held_pages() <= 1);
        QCOMPARE(view.files()->row_desc(0), QStringLiteral("فايل %1-0").arg(files));
        QCOMPARE(view.files()->row_desc(1), QStringLiteral("فايل %1-1").arg(files));
        // A third name here would mean that another code's file was listed too.
        QCOMPARE(view.files()->row_desc(2), QString());
    }

    // The re-referral's recipients: posts in use, open to the view's kind
    // (or to every kind), in the user's units when he has any. The picker's
    // names outside the list are passed by without a word; its lines carry
    // no priority and the action "ارسال جهت اطلاع". A priority is "عادي" or
    // "فوري" only.
    void re_referral_recipients_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("units");
        QTest::addColumn<QStringList>("offered");
        // Posts الف and د are open to every kind and ج to incoming letters, so these three are
        // offered; ب takes internal letters and ه is not in use.
        QTest::newRow("incoming") << QStringLiteral("kavon_auto_sanad_nameh_in") << false
                                  << QStringList{QStringLiteral("الف"), QStringLiteral("ج"), QStringLiteral("د")};
        QTest::newRow("internal referral") << QStringLiteral("kavon_auto_sanad_nameh_int_arja") << false
                                           << QStringList{QStringLiteral("الف"), QStringLiteral("ب"), QStringLiteral("د")};
        // The viewer belongs to the unit مالي in this row, so د, a post of another unit, drops out
        // of the first list.
        QTest::newRow("incoming, user in a unit") << QStringLiteral("kavon_auto_sanad_nameh_in") << true
                                                  << QStringList{QStringLiteral("الف"), QStringLiteral("ج")};
    }
    void re_referral_recipients()
    {
        QFETCH(QString, form);
        QFETCH(bool, units);
        QFETCH(QStringList, offered);
        // Both an incoming and an internal letter have number 7, so either form of the rows finds
        // its letter.
        test::put_letter(*conn_, 1, 7);
        test::put_letter(*conn_, 3, 7);
        // الف: every kind; ب: internal letters only; ج: incoming; د: another
        // unit; ه: not in use.
        const auto post = [this](const QString& name, const QString& unit, int active, const QString& kind) {
            // The active column reads the opposite way to its name: 0 is a post in use and 1 one
            // that is not, as the value given for ه shows.
            conn_->exec(QStringLiteral("INSERT INTO Kavon_adari (company, serial, name, person_add, active, vahead) VALUES "
                                       "(1, (SELECT COALESCE(MAX(serial), 0) + 1 FROM Kavon_adari), ?, '', ?, ?)"),
                        {name, active, unit});
            // A row in this table narrows a post to the kind it names. A post without one is open
            // to every kind, so an empty argument writes nothing.
            if (!kind.isEmpty())
                conn_->exec(QStringLiteral("INSERT INTO Kavon_adari_sanad (company, serial, radif, name, sanad) VALUES (1, 1, 0, ?, ?)"),
                            {name, kind});
        };
        post(QStringLiteral("الف"), QStringLiteral("مالي"), 0, {});
        post(QStringLiteral("ب"), QStringLiteral("مالي"), 0, QStringLiteral("نامه داخلي"));
        post(QStringLiteral("ج"), QStringLiteral("مالي"), 0, QStringLiteral("نامه وارده"));
        post(QStringLiteral("د"), QStringLiteral("فني"), 0, {});
        post(QStringLiteral("ه"), QStringLiteral("مالي"), 1, {});
        if (units)
            conn_->exec(QStringLiteral("INSERT INTO Kavon_adari_vahead (company, serial, radif, name, vahead) VALUES (1, 1, 0, ?, 'مالي')"),
                        {test::viewer});
        item_view view(decl(form), *conn_, test::viewer_actor(), test::captured(40, 7, 0, 0, {}, QStringLiteral("1")));
        choice_grid* lines = view.rerefer_grid()->grid();
        // The lists are compared with their order, not just as sets.
        QCOMPARE(lines->column_decl(referral_lines_grid::recipient).choices, offered);
        // ه exists but is not in use, so it is not among the choices and the cell refuses it.
        QVERIFY(!lines->enter_text(0, referral_lines_grid::recipient, QStringLiteral("ه")));
        QVERIFY(!lines->enter_text(0, referral_lines_grid::priority, QStringLiteral("خيلي فوري")));
        QVERIFY(lines->enter_text(0, referral_lines_grid::priority, referral_texts::urgent));
        // The picker has to start from an empty grid, and whatever the refused entries showed must
        // not count in the check that it stays silent.
        lines->clear_rows();
        dialogue_.clear();
        // ه is outside the list and الف comes twice. Two lines must result, both for الف: an
        // unknown name is dropped, but a repeated one is kept.
        view.rerefer_grid()->set_picker([] { return QStringList{QStringLiteral("الف"), QStringLiteral("ه"), QStringLiteral("الف")}; });
        view.rerefer_grid()->picker_button()->click();
        QVERIFY(dialogue_.shown.isEmpty());
        const std::vector<referral_line> picked = view.rerefer_grid()->new_lines();
        QCOMPARE(int(picked.size()), 2);
        for (const referral_line& l : picked) {
            QCOMPARE(l.recipient, QStringLiteral("الف"));
            QCOMPARE(l.priority, QString());
            QCOMPARE(l.action, referral_texts::default_action);
        }
    }

    // The letter's boxes: parties, centre and project by their codes, marks.
    void letter_fields()
    {
        test::put_letter(*conn_, 1, 7);
        // Covers the boxes that fall back or stay blank. With an empty recipient code the box
        // shows name_gir; centre 0 and project 99 have no entry to name them and must show nothing
        // rather than the bare code.
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET faras = '', gir = '', name_gir = 'گيرنده بيرون', batel = 1, "
                                   "baygan = 0, center = '0', projeh = '99' WHERE daftar_num = 7"));
        item_view view(decl(QStringLiteral("kavon_auto_sanad_nameh_in")), *conn_, test::viewer_actor(),
                       test::captured(40, 7, 0, 0));
        QCOMPARE(view.field(QStringLiteral("faras_list"))->text(), QString());
        QCOMPARE(view.field(QStringLiteral("gir_list"))->text(), QStringLiteral("گيرنده بيرون"));
        QCOMPARE(view.field(QStringLiteral("center_list"))->text(), QString());
        QCOMPARE(view.field(QStringLiteral("projeh_list"))->text(), QString());
        QVERIFY(view.check(QStringLiteral("mbatel"))->isChecked());
        QVERIFY(!view.check(QStringLiteral("mbaygan"))->isChecked());
        QVERIFY(!view.field(QStringLiteral("maghdam"))->text().isNull());

        // A centre of the company shows its name; the outside sender its party's.
        conn_->exec(QStringLiteral("INSERT INTO center (company, center_code, center_name) VALUES (1, '12', 'مركز فروش')"));
        // The party's code 31 is set as the letter's sender below. The box must then show family,
        // name and laghab in that order, joined by single blanks.
        conn_->exec(QStringLiteral("INSERT INTO file_person (company, serial, family, name, laghab) VALUES (1, 31, 'احمدي', 'رضا', 'مهندس')"));
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET center = '12', faras = '31' WHERE daftar_num = 7"));
        // The first view was built before these rows existed, so a second one is opened to fill
        // its boxes from them.
        item_view again(decl(QStringLiteral("kavon_auto_sanad_nameh_in")), *conn_, test::viewer_actor(),
                        test::captured(40, 7, 0, 0));
        QCOMPARE(again.field(QStringLiteral("center_list"))->text(), QStringLiteral("مركز فروش"));
        QCOMPARE(again.field(QStringLiteral("faras_list"))->text(), QStringLiteral("احمدي رضا مهندس"));
        // Dates are shown only: typed keys and Backspace change nothing.
        for (const char* name : {"mdaftar_date", "mnameh_date", "mbaygan_date"}) {
            QLineEdit* date = again.field(QLatin1String(name));
            // Each box is compared with its own earlier text, so the check does not depend on
            // which date the fixture stored, or on there being one.
            const QString before = date->text();
            date->setFocus();
            QTest::keyClicks(date, QStringLiteral("12"));
            QTest::keyClick(date, Qt::Key_Backspace);
            QCOMPARE(date->text(), before);
        }
    }

    // Lines 0, 1 and 3 take their marks from their own numbers; the copy
    // lines of an internal letter keep theirs apart (`no` 3).
    void history_marks()
    {
        test::put_letter(*conn_, 3, 9);
        test::post_with_right(*conn_, test::viewer, 1);
        for (int radif : {0, 1, 3})
            test::letter_line(*conn_, QStringLiteral("kavon_arja_int"), 9, radif, QStringLiteral("سارا"), 50 + radif);
        for (int radif : {0, 1})
            test::letter_line(*conn_, QStringLiteral("kavon_copy_int"), 9, radif, test::viewer, 60 + radif);
        test::line_media_row(*conn_, QStringLiteral("Data_wav"), 3, 9, 2, 3, "RIFF");
        test::line_media_row(*conn_, QStringLiteral("Data_wav"), 3, 9, 2, 1, QByteArray(""));   // empty: no mark
        test::line_media_row(*conn_, QStringLiteral("Data_sign"), 3, 9, 2, 0, test::page_bytes(Qt::black));
        test::line_media_row(*conn_, QStringLiteral("Data_wav"), 3, 9, 3, 0, "RIFF");           // the copy line's

        item_view view(decl(QStringLiteral("kavon_auto_sanad_nameh_int_copy")), *conn_, test::viewer_actor(),
                       test::captured(60, 9, 0, 0, {}, QStringLiteral("2")));
        const QString has = referral_lines_grid::stored_mark();
        const auto marks = [](QWidget* w, int column) {
            return qobject_cast<referral_lines_grid*>(w)->grid()->texts(column);
        };
        QCOMPARE(marks(view.history(0), referral_lines_grid::voice), (QStringList{{}, {}, has}));
        QCOMPARE(marks(view.history(0), referral_lines_grid::note), (QStringList{has, {}, {}}));
        QCOMPARE(marks(view.history(1), referral_lines_grid::voice), (QStringList{has, {}}));
        QCOMPARE(marks(view.history(1), referral_lines_grid::note), (QStringList{{}, {}}));
        // The note of line 0 is shown from the referral line's row (`no` 2);
        // the copy line 0 has none of its own (`no` 3).
        QString shown;
        // The note opens in a modal window that holds up click() until it is closed. The handler
        // therefore has to be set before the click; it notes the window's name and closes it.
        test::when_modal([&shown](QWidget* modal) {
            shown = modal->objectName();
            modal->close();
        });
        qobject_cast<referral_lines_grid*>(view.history(0))->note_button(0)->click();
        QCOMPARE(shown, QStringLiteral("note_view"));
        dialogue_.clear();
        qobject_cast<referral_lines_grid*>(view.history(1))->note_button(0)->click();
        QCOMPARE(dialogue_.shown, QStringList{QStringLiteral(" فايل يادداشت ذخيره نشده است ")});
        // Received as a copy, the referral lines show their dates alone.
        QCOMPARE(marks(view.history(0), referral_lines_grid::sent_at).first(), QStringLiteral("1404/01/10"));

        // Received by referral, the same lines show date and time.
        item_view arja(decl(QStringLiteral("kavon_auto_sanad_nameh_int_arja")), *conn_, test::viewer_actor(),
                       test::captured(50, 9, 0, 0, {}, QStringLiteral("1")));
        // The same stored moment reads as 1404/01/10 in the copy view above; here the time follows
        // after two blanks.
        QCOMPARE(marks(arja.history(0), referral_lines_grid::sent_at).first(), QStringLiteral("1404/01/10  09:30:00"));
        QCOMPARE(marks(arja.history(0), referral_lines_grid::voice), (QStringList{{}, {}, has}));
    }

    // The answer of an incoming letter whose largest line is 4, with the
    // company's items up to 900: the reply takes 901, two re-referrals
    // lines 5 and 6 with items 902 and 903; the voice and the note go under
    // the item's own line.
    void answer_with_re_referrals()
    {
        test::put_letter(*conn_, 1, 7);
        test::post_with_right(*conn_, test::viewer, 1);
        // The grid refuses recipients who are not among the posts offered, so both need a post
        // before they can be typed into a line.
        for (const QString& name : {QStringLiteral("سارا"), QStringLiteral("رضا"), test::sender})
            test::post_with_right(*conn_, name, 1);
        for (int radif = 0; radif <= 4; ++radif)
            test::letter_line(*conn_, QStringLiteral("kavon_arja"), 7, radif,
                              radif == 2 ? test::viewer : QStringLiteral("سارا"), 850 + radif);
        test::item_for(*conn_, 852, QStringLiteral("1"), 7, 2);
        // Raises the largest inbox serial to 900. New items must count on from there and not from
        // the answered item 852.
        test::add_item(*conn_, test::item_of(900, QStringLiteral("0"), test::sender, test::viewer, QStringLiteral("1404/01/01")));
        // Replaces recording with a fixed result, so no sound device is needed. It is set through
        // a free function and not on the view, so the test takes it off again at its end.
        set_voice_recorder([](const QByteArray&, QWidget*) { return recording{recording::end::saved, "RIFF-voice"}; });

        item_view view(decl(QStringLiteral("kavon_auto_sanad_nameh_in")), *conn_, test::viewer_actor(),
                       test::captured(852, 7, 2, 0));
        view.answer_box()->setPlainText(QStringLiteral("انجام شد"));
        choice_grid* lines = view.rerefer_grid()->grid();
        // The first line gets a recipient alone and the second a priority as well, to show below
        // which priority is stored when none is typed.
        QVERIFY(lines->enter_text(0, referral_lines_grid::recipient, QStringLiteral("سارا")));
        QVERIFY(lines->enter_text(1, referral_lines_grid::recipient, QStringLiteral("رضا")));
        QVERIFY(lines->enter_text(1, referral_lines_grid::priority, referral_texts::urgent));
        // The click runs the replaced recorder. The voice, like the note handed in next, is kept
        // by the view until store_answer() writes it.
        view.record_button()->click();
        view.media().take(kit::note_result{true, "BM-note"});
        // One reply for one question: 1 agrees to store the answer, while answer_refused uses 0 to
        // decline.
        dialogue_.answers = {1};
        QVERIFY(view.store_answer());
        QCOMPARE(view.result(), int(QDialog::Accepted));
        QCOMPARE(dialogue_.shown, QStringList{item_view::answer_question});

        // The answer is kept twice, in the letter's line and in the inbox item, and both must have
        // it.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT pasokh FROM kavon_arja WHERE daftar_num = 7 AND radif = 2")).toString(),
                 QStringLiteral("انجام شد"));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT pasokh FROM Kavon_inbox WHERE serial = 852")).toString(),
                 QStringLiteral("انجام شد"));
        // The reply is a new inbox item for the sender, and it takes the first free serial, 901,
        // ahead of the re-referrals.
        const auto reply = conn_->rows(QStringLiteral("SELECT girandeh, no, olaviat, pasokh2, aghdam FROM Kavon_inbox WHERE serial = 901"));
        QCOMPARE(int(reply.size()), 1);
        QCOMPARE(reply[0].at(4).toString(), QStringLiteral("نامه وارده به رديف دفتر 7 پاسخ داده شد "));
        // The log: seen at opening, then each re-referral and the answer.
        QStringList log;
        // Sorted by text and not by time, so the expected list below is in alphabetical order; it
        // says nothing about the order of writing.
        for (const auto& r : conn_->rows(QStringLiteral("SELECT amal, attach FROM kavon_carbar_control ORDER BY amal, attach")))
            log << r.at(0).toString() + QLatin1Char('|') + r.at(1).toString();
        // Four rows: one for the opening, one for each of the two recipients and one for the
        // answer. The answer's text says دفتر where the other three say رديف دفتر; the wording
        // differs on purpose of the check and must match exactly.
        QCOMPARE(log, (QStringList{
                          QStringLiteral("ارجاع مجدد| نامه وارده به شماره رديف دفتر  7 ارجاع مجدد به رضا"),
                          QStringLiteral("ارجاع مجدد| نامه وارده به شماره رديف دفتر  7 ارجاع مجدد به سارا"),
                          QStringLiteral("رويت| نامه وارده به شماره رديف دفتر  7 ارجاع شده از ") + test::sender,
                          QStringLiteral("پاسخ ارجاع| نامه وارده به شماره دفتر  7 ارجاع شده از ") + test::sender}));
        QCOMPARE(reply[0].at(0).toString().trimmed(), test::sender);
        // This marks the item as a reply; answer_per_view finds its reply by the same value.
        QCOMPARE(reply[0].at(1).toString(), QStringLiteral("0"));
        QCOMPARE(reply[0].at(2).toString(), referral_texts::urgent);
        const auto sent = conn_->rows(QStringLiteral("SELECT radif, mahal, olaviat, inbox FROM kavon_arja WHERE daftar_num = 7 "
                                                     "AND radif > 4 ORDER BY radif"));
        QCOMPARE(int(sent.size()), 2);
        // The first new line is 5, with item 902 and the normal priority filled in; the second is
        // 6, with item 903 and the urgent priority typed above.
        QCOMPARE(sent[0].at(0).toInt(), 5);
        QCOMPARE(sent[0].at(1).toString(), QStringLiteral("سارا"));
        QCOMPARE(sent[0].at(2).toString(), referral_texts::normal);
        QCOMPARE(sent[0].at(3).toLongLong(), 902);
        QCOMPARE(sent[1].at(0).toInt(), 6);
        QCOMPARE(sent[1].at(2).toString(), referral_texts::urgent);
        QCOMPARE(sent[1].at(3).toLongLong(), 903);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT data FROM Data_wav WHERE no_sanad = 1 AND sanad = 7 AND no = 2 AND radif = 2"))
                     .toByteArray(),
                 QByteArray("RIFF-voice"));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT data FROM Data_sign WHERE no_sanad = 1 AND sanad = 7 AND no = 2 AND radif = 2"))
                     .toByteArray(),
                 QByteArray("BM-note"));
        // Once stored, the recording is no longer held by the view.
        QVERIFY(view.media().voice().isEmpty());
        set_voice_recorder({});
    }

    // Each view answers its own line: the voice and the note go under the
    // item's line number with the view's codes (`no` 3 on an internal copy),
    // the reply and the log carry the view's words.
    void answer_per_view_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("no");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("amal");
        QTest::addColumn<QString>("attach");
        // The attach texts differ by view in small words: the incoming one lacks رديف, and the
        // outgoing one below says ارسال شده where the others say ارجاع شده. They are compared in
        // full, so they cannot be built from one pattern.
        QTest::newRow("incoming") << QStringLiteral("kavon_auto_sanad_nameh_in") << 1 << QStringLiteral("kavon_arja") << QString()
                                  << 2 << QStringLiteral("نامه وارده به رديف دفتر ") << QStringLiteral("پاسخ ارجاع")
                                  << QStringLiteral(" نامه وارده به شماره دفتر  7 ارجاع شده از ");
        QTest::newRow("outgoing") << QStringLiteral("kavon_auto_sanad_nameh_out") << 2 << QStringLiteral("kavon_copy") << QString()
                                  << 2 << QStringLiteral("نامه صادره به رديف دفتر ") << QStringLiteral("پاسخ رونوشت")
                                  << QStringLiteral(" نامه صادره به شماره رديف دفتر  7 ارسال شده از ");
        QTest::newRow("internal referral") << QStringLiteral("kavon_auto_sanad_nameh_int_arja") << 3
                                           << QStringLiteral("kavon_arja_int") << QStringLiteral("1") << 2
                                           << QStringLiteral("نامه داخلي به رديف دفتر ") << QStringLiteral("پاسخ ارجاع")
                                           << QStringLiteral(" نامه داخلي به شماره رديف دفتر  7 ارجاع شده از ");
        // Shares kind 3 with the internal referral. Status 2, the table and `no` 3 are what keep
        // its line, voice and note apart.
        QTest::newRow("internal copy") << QStringLiteral("kavon_auto_sanad_nameh_int_copy") << 3
                                       << QStringLiteral("kavon_copy_int") << QStringLiteral("2") << 3
                                       << QStringLiteral("نامه داخلي به رديف دفتر ") << QStringLiteral("پاسخ رونوشت")
                                       << QStringLiteral(" نامه داخلي به شماره رديف دفتر  7 ارجاع شده از ");
    }
    void answer_per_view()
    {
        QFETCH(QString, form);
        QFETCH(int, kind);
        QFETCH(QString, table);
        QFETCH(QString, status);
        QFETCH(int, no);
        QFETCH(QString, reply);
        QFETCH(QString, amal);
        QFETCH(QString, attach);
        test::put_letter(*conn_, kind, 7);
        test::post_with_right(*conn_, test::viewer, 1);
        test::letter_line(*conn_, table, 7, 0, QStringLiteral("سارا"), 39);
        test::letter_line(*conn_, table, 7, 3, test::viewer, 40);
        test::item_for(*conn_, 40, QString::number(kind), 7, 3, status);
        // An earlier voice of the line is replaced; the other line's stays.
        test::line_media_row(*conn_, QStringLiteral("Data_wav"), kind, 7, no, 3, "old");
        test::line_media_row(*conn_, QStringLiteral("Data_wav"), kind, 7, no, 0, "other");
        int opened = 0;
        // Numbers its calls: the first gives RIFF-1, the second is cancelled although it carries
        // data, the third gives RIFF-3. If the cancelled data were kept, or the first voice
        // survived, the stored bytes would show it.
        set_voice_recorder([&opened](const QByteArray&, QWidget*) {
            ++opened;
            return recording{opened == 2 ? recording::end::cancelled : recording::end::saved, "RIFF-" + QByteArray::number(opened)};
        });
        item_view view(decl(form), *conn_, test::viewer_actor(), test::captured(40, 7, 3, 0, {}, status));
        // Recorded, cancelled (dropped), recorded again.
        for (int i = 0; i < 3; ++i)
            view.record_button()->click();
        view.media().take(kit::note_result{true, "BM"});
        view.answer_box()->setPlainText(QStringLiteral("ديدم"));
        dialogue_.answers = {1};
        QVERIFY2(view.store_answer(), qPrintable(dialogue_.shown.join(QLatin1Char('|'))));
        const auto voices = conn_->rows(QStringLiteral("SELECT radif, data FROM Data_wav WHERE no_sanad = ? AND sanad = 7 AND no = ? "
                                                       "ORDER BY radif"),
                                        {kind, no});
        QCOMPARE(int(voices.size()), 2);
        QCOMPARE(voices[0].at(1).toByteArray(), QByteArray("other"));
        QCOMPARE(voices[1].at(0).toInt(), 3);
        QCOMPARE(voices[1].at(1).toByteArray(), QByteArray("RIFF-3"));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT radif FROM Data_sign WHERE no_sanad = ? AND sanad = 7 AND no = ?"), {kind, no})
                     .toInt(),
                 3);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT pasokh FROM %1 WHERE daftar_num = 7 AND radif = 3").arg(table)).toString(),
                 QStringLiteral("ديدم"));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT pasokh FROM %1 WHERE daftar_num = 7 AND radif = 0").arg(table)).toString(),
                 QString());
        // The answered item was stored with its kind, 1 to 3, in this column, so 0 picks out the
        // reply.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT aghdam FROM Kavon_inbox WHERE no = '0'")).toString(),
                 reply + QStringLiteral("7 پاسخ داده شد "));
        // Opening the view has logged a row of its own, so the answer's row is chosen by its amal.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT attach FROM kavon_carbar_control WHERE amal = ?"), {amal}).toString(),
                 attach + test::sender);
        // The recorder refers to the local counter, so it must not stay installed after this
        // function has returned.
        set_voice_recorder({});
    }

    // Refusals in their order, each leaving the view open and nothing written.
    void answer_refused_data()
    {
        QTest::addColumn<int>("confirm");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("batel");
        QTest::addColumn<QStringList>("recipients");   // one per line; "-" a line with an action only
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("line");                 // the grid's current row afterwards; -1 not asked
        // Declining is not an error: the question is shown and no message follows it.
        QTest::newRow("declined") << 0 << QStringLiteral("x") << 0 << QStringList{} << QString() << -1;
        // This letter is also void and has a line without recipient, so three refusals would
        // apply. The blank answer must be the one reported.
        QTest::newRow("empty answer") << 1 << QString() << 1 << QStringList{QStringLiteral("-")} << referral_texts::blank_answer << -1;
        QTest::newRow("void with a line") << 1 << QStringLiteral("x") << 1 << QStringList{QStringLiteral("سارا")}
                                          << referral_texts::void_rerefer << -1;
        // A line with no recipient is still a line: the void letter refuses first.
        QTest::newRow("void with a line without recipient") << 1 << QStringLiteral("x") << 1 << QStringList{QStringLiteral("-")}
                                                             << referral_texts::void_rerefer << -1;
        // The message counts lines from 1 and the grid from 0: "2" in the text goes with current
        // row 1.
        QTest::newRow("line 2 without recipient")
            << 1 << QStringLiteral("x") << 0 << QStringList{QStringLiteral("سارا"), QStringLiteral("-")}
            << referral_texts::line_error + QStringLiteral("2\r") + referral_texts::recipient_missing << 1;
    }
    void answer_refused()
    {
        QFETCH(int, confirm);
        QFETCH(QString, answer);
        QFETCH(int, batel);
        QFETCH(QStringList, recipients);
        QFETCH(QString, message);
        QFETCH(int, line);
        test::put_letter(*conn_, 1, 7);
        // No condition is needed, as the wiped table holds this one letter.
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET batel = ?"), {batel});
        test::post_with_right(*conn_, test::viewer, 1);
        test::post_with_right(*conn_, QStringLiteral("سارا"), 1);
        test::letter_line(*conn_, QStringLiteral("kavon_arja"), 7, 0, test::viewer, 40);
        test::item_for(*conn_, 40, QStringLiteral("1"), 7, 0);

        item_view view(decl(QStringLiteral("kavon_auto_sanad_nameh_in")), *conn_, test::viewer_actor(),
                       test::captured(40, 7, 0, 0));
        view.answer_box()->setPlainText(answer);
        choice_grid* lines = view.rerefer_grid()->grid();
        // Every entry fills one grid row. "-" enters an action and no recipient, which makes the
        // row count as a line while leaving it incomplete.
        for (int r = 0; r < recipients.size(); ++r)
            QVERIFY(recipients[r] == QLatin1String("-")
                        ? lines->enter_text(r, referral_lines_grid::action, QStringLiteral("اقدام"))
                        : lines->enter_text(r, referral_lines_grid::recipient, recipients[r]));
        dialogue_.answers = {short(confirm)};
        QVERIFY(!view.store_answer());
        // The question comes before any check, so it is expected first in every row, with the
        // refusal after it where there is one.
        QStringList said{item_view::answer_question};
        if (!message.isEmpty())
            said << message;
        QCOMPARE(dialogue_.shown, said);
        if (line >= 0)
            QCOMPARE(lines->currentRow(), line);
        // Rejected is also the value a QDialog starts with, so this shows that the view was not
        // accepted. The typed answer must still be in its box, ready to be corrected.
        QCOMPARE(view.result(), int(QDialog::Rejected));
        QCOMPARE(view.answer_box()->toPlainText(), answer);
        // The single row is the item put in above; a reply or a re-referral would have added more.
        // The next check shows that the item has not taken the answer either.
        QCOMPARE(count(*conn_, QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox")), 1);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT pasokh FROM Kavon_inbox WHERE serial = 40")).toString(), QString());
    }
};

KAVON_DB_TEST_MAIN(tst_letter_views)
#include "tst_letter_views.moc"
