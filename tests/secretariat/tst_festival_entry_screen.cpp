// The festival entry screen as a person uses it: an empty register opens
// empty, New and Save give serial 1 with today's date, a title stored
// already is warned about and stored, the find box says a missing serial,
// a delete shows the entry that took the serial with its pages, and a user
// without the update right only looks.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTest>
#include <climits>
#include <QStandardItemModel>
#include <QPlainTextEdit>
#include <QLabel>

#include "access/user_rights.h"
#include "secretariat/festival_entries/festival_entries.h"
#include "secretariat/festival_entries/festival_entry_form.h"
#include "secretariat/secretariat_forms.h"
#include "database/connection.h"
#include "kit/opener.h"
#include "services/login_state.h"
#include "kit/attach/image_panel.h"
#include "kit/attach/page_set_panel.h"
#include "services/reports/print_form.h"
#include "services/reports/report_document.h"
#include "services/reports/report_export.h"
#include "services/scan/scanner.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/tables_fixture.h"
#include "services/ui/grid_layout.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;

namespace {
// Persian literals go through here because they are UTF-8 bytes; QLatin1String, used below for
// plain ASCII names, would turn each byte into a character of its own.
QString fu(const char* text) { return QString::fromUtf8(text); }
}

// The tests share one database connection but each builds its own entry_form, so nothing typed on
// one screen reaches the next. They act through the screen's methods and boxes, then look behind
// it with SQL on conn_. init() empties the tables and resets login, rights and dialogues before
// each test, so a test may count on its first saved entry getting serial 1.
class tst_festival_entry_screen : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    // Creates the tables once for the class and empties them before each test.
    test::tables_fixture fixture_;
    // Assigned to current_login() as a value, so a test that changes this member has to assign it
    // again, as short_list_and_layout_file() does.
    login_state state_;
    // Stands in for the person at message boxes: shown collects the texts, answer and answers are
    // set before the call that asks.
    test::dialogue_recorder dialogues_;

    // Sets the rights for the whole process, not for one screen. It starts from a new
    // rights_result, so a right passed as false is simply absent and nothing is carried over from
    // an earlier call.
    void give_rights(bool update, bool remove)
    {
        rights_result r;
        r.flags.right_kavon_auto_updateable = update;
        r.flags.right_kavon_auto_deleteable = remove;
        // A right is given in two places, the flag above and the upper-cased name in held; keep
        // both in step, or a screen reading one would disagree with code reading the other.
        if (update)
            r.held.insert(festival::update_right.toUpper());
        if (remove)
            r.held.insert(festival::delete_right.toUpper());
        current_rights().set(r);
    }

    // The callers use the result without a null check, so name has to be a single-line box. A
    // QPlainTextEdit such as mtext20 must be fetched with field_as directly.
    QLineEdit* line(record::record_screen& s, const char* name) { return s.field_as<QLineEdit>(QLatin1String(name)); }

    // Goes through New, typing and Save as a person would, so that serial and date come from the
    // screen and not from the test.
    void type_entry(festival::entry_form& s, const QString& title)
    {
        s.append();
        line(s, "mtext1")->setText(title);
        line(s, "mtext3")->setText(fu("کارگردان"));
        // The dialogue texts are the failure message, so a save refused with a warning shows its
        // reason in the test log.
        QVERIFY2(s.save(), qPrintable(dialogues_.shown.join(u'|')));
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        // The pictures table is needed besides the register itself because the entries' scanned
        // pages are stored there.
        fixture_.create(*conn_, {festival::table, QStringLiteral("pictures"), QStringLiteral("kavon_carbar_control"),
                                 QStringLiteral("tables_status")});
    }

    void init()
    {
        fixture_.wipe();
        state_ = test::admin_session(conn_, 1, 1);
        // A fixed day makes the stored date predictable; new_entries() compares it with the table.
        state_.today_persian = QStringLiteral("1405/02/03");
        current_login() = state_;
        // Rights are global and rights() ends with the update right taken away, so full rights are
        // given again before every test.
        give_rights(true, true);
        dialogues_.start();
    }

    // Qt Test calls this after a failed test too, so the recorder does not stay active beyond the
    // test that started it.
    void cleanup() { dialogues_.stop(); }

    // The menu item's screen name opens the register's screen.
    void opened_from_the_menu_name()
    {
        // Has to come before create(), which looks the screen up by name in the registry.
        register_secretariat_forms();
        QWidget* screen = form_registry::instance().create(festival::table);
        // The cast gives null both for no screen at all and for a screen of another class, so one
        // check covers the two.
        QVERIFY(qobject_cast<festival::entry_form*>(screen));
        // The screen comes back as a plain pointer without a parent, so the test deletes it.
        delete screen;
    }

    // Empty, then 1 with today's date; a second entry of the same title is
    // warned about with the first's serial and stored as 2.
    void new_entries()
    {
        festival::entry_form s(state_);
        s.show();
        QCOMPARE(s.machine().state(), record::record_state::empty);
        QCOMPARE(s.windowTitle(), festival::texts::caption);
        type_entry(s, fu("مستند"));
        QCOMPARE(s.shown_serial(), qint64(1));
        QCOMPARE(line(s, "mserial")->text().trimmed(), QStringLiteral("1"));
        // No date was typed; the value comes from the login's today_persian set in init().
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT date FROM kavon_velmora WHERE serial = 1")).toString(),
                 QStringLiteral("1405/02/03"));
        // Emptied so that the warning looked for below can only come from the second save.
        dialogues_.clear();
        // The blanks around the title are deliberate: the comparison with stored titles ignores
        // them, although the title itself is stored with them, as texts_as_typed() checks.
        type_entry(s, fu(" مستند "));
        // The message ends its fixed text with the serial of the entry already there, here 1.
        QVERIFY2(dialogues_.shown.join(u'|').contains(festival::texts::duplicate_title + QStringLiteral("1")),
                 qPrintable(dialogues_.shown.join(u'|')));
        QCOMPARE(s.shown_serial(), qint64(2));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_velmora")).toInt(), 2);

        dialogues_.clear();
        // A missing serial gives false and a message; a serial that exists gives true and moves
        // the screen to that entry.
        QVERIFY(!s.find_serial(QStringLiteral("9")));
        QVERIFY(dialogues_.shown.join(u'|').contains(festival::texts::serial_missing));
        QVERIFY(s.find_serial(QStringLiteral("1")));
        QCOMPARE(s.shown_serial(), qint64(1));
    }

    // Deleting the first entry shows the second, now 1, with its page.
    void delete_shows_the_next()
    {
        festival::entry_form s(state_);
        s.show();
        type_entry(s, QStringLiteral("a"));
        type_entry(s, QStringLiteral("b"));
        // The page belongs to the second entry because sanad holds the entry's serial, 2. The
        // person column carries a tag, so the row can be found again after its sanad has changed.
        conn_->exec(QStringLiteral("INSERT INTO pictures (company, no_sanad, sanad, radif, person) VALUES (1, 57, 2, 1, 'b')"));
        QVERIFY(s.show_key(1));
        // Set before remove(), because the question is answered while that call is still running.
        dialogues_.answer = 1;
        s.remove();
        // Serials close up after a delete: with entries 1 (a) and 2 (b), deleting 1 turns b into
        // 1, and that is the entry shown.
        QCOMPARE(s.shown_serial(), qint64(1));
        QCOMPARE(line(s, "mtext1")->text(), QStringLiteral("b"));
        // The page must follow its entry from 2 to 1; left at 2 it would hang on a serial that no
        // longer exists.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT sanad FROM pictures WHERE person = 'b'")).toInt(), 1);
    }

    // Without the update right New and Save stay off; delete follows its
    // own right.
    void rights()
    {
        {
            // The entry is typed while the update right is still held, and this screen is gone
            // before the rights change. Without a stored entry the delete button would have
            // nothing to act on.
            festival::entry_form s(state_);
            s.show();
            type_entry(s, QStringLiteral("a"));
        }
        // Changed before the second screen is built, so that screen knows only the reduced rights
        // from its start.
        give_rights(false, true);
        festival::entry_form s(state_);
        s.show();
        QVERIFY(!s.button(record::record_button::append)->isEnabled());
        QVERIFY(!s.button(record::record_button::update)->isEnabled());
        QVERIFY(s.button(record::record_button::remove)->isEnabled());
    }

    // The list keeps its layout in "kavon_velmora1.grd": written when the
    // screen opens; the short list hides its five columns without writing
    // it; the next search lays the list out as the file says again.
    void short_list_and_layout_file()
    {
        // Declared before the screen, so the folder is removed only after the screen has been
        // destroyed.
        QTemporaryDir folder;
        state_.grid_layout_folder = folder.path();
        // Both the state handed to the screen and the global login must name the folder before the
        // screen is built, since the layout file is written on opening.
        current_login() = state_;
        festival::entry_form s(state_);
        s.show();
        type_entry(s, QStringLiteral("alpha1"));
        QVERIFY(s.search());
        const QString path = QDir(folder.path()).filePath(QStringLiteral("kavon_velmora1.grd"));
        QVERIFY(QFile::exists(path));
        QTableView* grid = s.list_grid();
        const QStringList& columns = s.declaration().list_columns;
        // Gives the column names of the hidden columns, sorted, so the comparisons do not depend
        // on the order in the list. It relies on list_columns and the grid's columns having the
        // same indexes.
        const auto hidden = [&] {
            QStringList out;
            for (int c = 0; c < columns.size(); ++c)
                if (grid->isColumnHidden(c))
                    out << columns[c];
            out.sort();
            return out;
        };
        QVERIFY(hidden().isEmpty());
        // The person hides the title's column and keeps that layout.
        const int title = int(columns.indexOf(QStringLiteral("text1")));
        QVERIFY(title >= 0);
        // Hiding a column the short list leaves alone tells the two sources apart: whatever comes
        // back later from the file is text1 and nothing else.
        grid->setColumnHidden(title, true);
        QVERIFY(save_grid_layout(grid, path));
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The exact bytes are kept, so any rewriting by short_list() that changes the file is
        // noticed.
        const QByteArray before = kept.readAll();
        kept.close();

        s.short_list();
        // The five columns of the short list plus text1, which was hidden already. The order is
        // that of sorted strings, hence text7 after text12.
        QCOMPARE(hidden(), (QStringList{QStringLiteral("date"), QStringLiteral("number"), QStringLiteral("text1"),
                                        QStringLiteral("text11"), QStringLiteral("text12"), QStringLiteral("text7")}));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), before);
        kept.close();
        QVERIFY(s.search());
        // The file hides text1 alone, so the short list's five columns are back while the person's
        // own choice stays.
        QCOMPARE(hidden(), QStringList{QStringLiteral("text1")});
        // The temporary folder ends with this test, so neither the member nor the global login may
        // go on naming it.
        state_.grid_layout_folder.clear();
        current_login() = state_;
    }

    // A search meeting many entries lists its first page at once and the
    // rest as the list is scrolled, the steps walking past the first page;
    // one meeting few, none of them among the first entries, lists them
    // all. The list then holds exactly the entries met, in serial order.
    void long_search_listed_as_read_data()
    {
        // Entry k is met when k is a multiple of every and not below first. Of 6000 entries the
        // first row meets 2, 4 and so on to 6000, which is 3000; the second meets 5000 and 6000
        // only.
        QTest::addColumn<int>("every");
        QTest::addColumn<int>("first");
        QTest::newRow("one entry in two") << 2 << 2;
        QTest::newRow("one in a thousand, past the first entries") << 1000 << 5000;
    }

    void long_search_listed_as_read()
    {
        QFETCH(int, every);
        QFETCH(int, first);
        // Must be a multiple of 500, since each statement below fills a whole batch: the last one
        // starts at 5501 and ends at 6000.
        const int entries = 6000;
        {
            transaction tx(*conn_);
            for (int from = 1; from <= entries; from += 500) {
                QStringList rows;
                QVariantList values;
                // Each row binds three values in the order of its question marks: serial, title,
                // director. The searched word is put only into the directors of entries that are
                // to be met.
                for (int k = from; k < from + 500; ++k) {
                    rows << QStringLiteral("(?, 1, '1405/01/01', ?, ?)");
                    values << k << QStringLiteral("عنوان %1").arg(k)
                           << (k % every == 0 && k >= first ? fu("کارگردان شاخص") : fu("کارگردان %1").arg(k));
                }
                conn_->exec(QStringLiteral("INSERT INTO kavon_velmora (serial, company, date, text1, text3) VALUES ")
                                + rows.join(u','),
                            values);
            }
            // Another company's entry is never met.
            conn_->exec(QStringLiteral("INSERT INTO kavon_velmora (serial, company, date, text1, text3) VALUES (?, 2, '1405/01/01', 'x', ?)"),
                        {first, fu("کارگردان شاخص")});
            // Company 2's entry carries the same serial and the searched word, so a search that
            // forgot the company would list one entry too many.
            tx.commit();
        }
        // Worked out apart from the screen by the same rule as the inserted rows. It is not empty
        // for either data row, which front() and back() below depend on.
        std::vector<qint64> expected;
        for (int k = first; k <= entries; ++k)
            if (k % every == 0)
                expected.push_back(k);

        festival::entry_form s(state_);
        s.show();
        s.search_panel()->box_as<QLineEdit>(QStringLiteral("mtext3a"))->setText(fu("شاخص"));
        QVERIFY(s.search());
        QAbstractItemModel* list = s.list_grid()->model();
        // The first page holds at most 256 rows: 3000 met gives 256, 2 met gives 2.
        QCOMPARE(list->rowCount(), std::min(int(expected.size()), 256));
        s.go(record::step::first);
        QCOMPARE(s.shown_serial(), expected.front());
        s.go(record::step::next);
        // The second entry met is 4 in the first data row and 6000 in the second.
        QCOMPARE(s.shown_serial(), expected.size() > 1 ? expected[1] : expected.front());
        // In the first data row this is entry 3000 of those met, far beyond the 256 rows listed by
        // the search.
        s.go(record::step::last);
        QCOMPARE(s.shown_serial(), expected.back());
        // Does what scrolling to the end does, page by page, until the model has nothing more to
        // give.
        while (list->canFetchMore({}))
            list->fetchMore({});
        QCOMPARE(list->rowCount(), int(expected.size()));
        // Every 97th row is enough to notice a gap or a repeat between pages: row 97 must hold
        // serial 196 when every second entry is met.
        for (int r = 0; r < list->rowCount(); r += 97)
            QCOMPARE(list->index(r, 0).data().toLongLong(), expected[size_t(r)]);
        // The last row, 2999, is not a multiple of 97 and so needs its own check.
        QCOMPARE(list->index(list->rowCount() - 1, 0).data().toLongLong(), expected.back());
    }

    // The shown entry's scanned pages through a fake scanner: a third page
    // "3 از 3", the shown page replaced, page 2 of 3 deleted "2 از 2", the
    // only page deleted " 0 , 0 "; without the update right or a scanner
    // nothing is stored; no temporary file is written on the way.
    void pages_through_a_fake_scanner()
    {
        QTemporaryDir temp;
        const QByteArray tmpdir = qgetenv("TMPDIR");
        // On Unix, Qt takes its temporary folder from this variable, so a temporary file left
        // behind would appear in this empty folder.
        qputenv("TMPDIR", temp.path().toLocal8Bit());
        set_scanner(std::make_shared<fake_scanner>());
        festival::entry_form s(state_);
        s.show();
        type_entry(s, QStringLiteral("alpha1"));
        const qint64 serial = s.shown_serial();
        // Asks the table anew at each call, so it tells what is really stored and not what the
        // panel believes.
        const auto stored = [&] {
            return conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM pictures WHERE company = 1 AND no_sanad = 57 AND sanad = ?"),
                                 {serial})
                .toInt();
        };
        s.tabs()->setCurrentIndex(s.pages_tab());
        kit::page_set_panel* pages = s.pages();
        for (int n = 0; n < 3; ++n) {
            pages->panel()->scan();
            QVERIFY(pages->save_page());
        }
        QCOMPARE(pages->position_box()->text(), fu("3 از 3"));
        pages->panel()->scan();
        // Kept before the save as an 8-bit indexed image, to recognise the page when it is shown
        // again later. pixel() gives the colour behind the index, so images of different formats
        // can be compared.
        const QImage replacing = pages->panel()->viewer()->image().convertToFormat(QImage::Format_Indexed8);
        // With these answers save_page() replaces the shown page instead of adding one: the count
        // stays at 3 and the position at the third page.
        dialogues_.answers = {0, 1};
        QVERIFY(pages->save_page());
        QCOMPARE(stored(), 3);
        QCOMPARE(pages->position_box()->text(), fu("3 از 3"));
        // Goes from page 3 to page 2, which is then deleted. The replaced page moves up from 3 to
        // 2, and its pixel proves that the right one was removed.
        pages->previous();
        QVERIFY(pages->delete_page());
        QCOMPARE(pages->position_box()->text(), fu("2 از 2"));
        QCOMPARE(pages->panel()->viewer()->image().pixel(5, 5), replacing.pixel(5, 5));
        QVERIFY(pages->delete_page());
        QVERIFY(pages->delete_page());
        QCOMPARE(pages->position_box()->text(), QStringLiteral(" 0 , 0 "));
        QCOMPARE(stored(), 0);

        pages->panel()->scan();
        // Taken away while the screen is open, which shows that save_page() looks at the right
        // when it is called and not only when the screen is built.
        give_rights(false, true);
        QVERIFY(!pages->save_page());
        QCOMPARE(stored(), 0);
        give_rights(true, true);
        // This scanner reports itself as not reachable, so scan() must answer with the message.
        set_scanner(std::make_shared<fake_scanner>(false));
        dialogues_.clear();
        pages->panel()->scan();
        QVERIFY(dialogues_.shown.contains(QStringLiteral(" اسكنر قابل دسترس نميباشد ")));
        QCOMPARE(QDir(temp.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
        // The scanner is global like the environment variable, so both are put back for the tests
        // that follow.
        set_scanner(nullptr);
        qputenv("TMPDIR", tmpdir);
    }

    // The file names are compared with regard to case, so their mixed spelling matters on each
    // row.
    void list_layouts_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("printed");   // a column only the layout prints
        QTest::addColumn<int>("header_lines");  // the company's header lines it prints
        QTest::addColumn<QString>("layout_file");   // its layout file
        QTest::newRow("1") << 1 << QStringLiteral("90") << 3 << QStringLiteral("KAVON_AUTO_VELMORA1_REP.rpx");
        QTest::newRow("2") << 2 << QStringLiteral("90") << 1 << QStringLiteral("KAVON_AUTO_VELMORA2_REP.rpx");
        QTest::newRow("3") << 3 << fu("آهنگ") << 1 << QStringLiteral("kavon_AUTO_VELMORA3_REP.rpx");
        QTest::newRow("4") << 4 << fu("شهر") << 1 << QStringLiteral("kavon_AUTO_VELMORA4_REP.rpx");
        QTest::newRow("5") << 5 << fu("خلاصه") << 1 << QStringLiteral("kavon_AUTO_VELMORA5_REP.rpx");
        QTest::newRow("6") << 6 << QStringLiteral("0912") << 1 << QStringLiteral("kavon_AUTO_VELMORA6_rep.rpx");
        QTest::newRow("8") << 8 << fu("نشاني") << 1 << QStringLiteral("kavon_AUTO_VELMORA8_REP.rpx");
        QTest::newRow("7 application form") << 7 << fu("مستندهاي  بلند  هستم") << 0
                                            << QStringLiteral("kavon_AUTO_VELMORA7_rep.rpx");
    }

    // Each list layout prints the listed entries in the list's order with
    // its own columns, also after the short list hid the list's columns.
    void list_layouts()
    {
        QFETCH(int, number);
        QFETCH(QString, printed);
        QFETCH(int, header_lines);
        QFETCH(QString, layout_file);
        festival::entry_form s(state_);
        s.show();
        // Both entries get the same values apart from the title; the Latin titles are what the
        // order check searches for in the exported text.
        for (const char* title : {"alpha1", "beta2"}) {
            s.append();
            line(s, "mtext1")->setText(QLatin1String(title));
            line(s, "mtext2")->setText(QStringLiteral("90"));
            line(s, "mtext6")->setText(fu("آهنگ"));
            line(s, "mtext23")->setText(fu("شهر"));
            line(s, "mtext24")->setText(QStringLiteral("0912"));
            line(s, "mtext27")->setText(fu("نشاني"));
            s.field_as<QCheckBox>(QStringLiteral("mCheck1"))->setChecked(true);
            QVERIFY(s.save());
        }
        // Written straight into the table, since mtext20 is a many-line box that line() cannot
        // fetch. No WHERE is needed because the table holds just these two entries, and the search
        // afterwards reads the new value.
        conn_->exec(QStringLiteral("UPDATE kavon_velmora SET text20 = ?"), {fu("خلاصه")});
        QVERIFY(s.search());
        s.short_list();
        QTableView* grid = s.list_grid();
        QCOMPARE(grid->model()->rowCount(), 2);
        report_context c;
        c.conn = conn_.get();
        c.company = 1;
        c.show_print_time = false;
        // Three different texts, so the export shows exactly which header lines a layout prints.
        c.header_1 = QStringLiteral("headline-one");
        c.header_2 = QStringLiteral("headline-two");
        c.header_3 = QStringLiteral("headline-three");
        QTemporaryDir layouts;
        // An empty folder makes the first call write the layout file, so its name and the written
        // origin can both be checked.
        c.layout_folder = layouts.path();
        std::unique_ptr<QAbstractItemModel> entries = festival::listed_entries(*grid->model(), *conn_, 1);
        QVERIFY(entries);
        std::unique_ptr<print_form> form = festival::entry_list_print(number, *entries, c);
        QVERIFY(form);
        QCOMPARE(QDir(layouts.path()).entryList(QDir::Files), QStringList{layout_file});
        QCOMPARE(form->origin(), layout_origin::written);
        // A deleted layout file is written again; one that is there is read.
        QCOMPARE(festival::entry_list_print(number, *entries, c)->origin(), layout_origin::file);
        QVERIFY(QFile::remove(QDir(layouts.path()).filePath(layout_file)));
        QCOMPARE(festival::entry_list_print(number, *entries, c)->origin(), layout_origin::written);
        QVERIFY(QFile::exists(QDir(layouts.path()).filePath(layout_file)));
        const std::shared_ptr<report_document> pages = form->run();
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
        const QString txt = dir.filePath(QStringLiteral("list.txt"));
        QVERIFY(export_pdf(*pages, pdf));
        QVERIFY(export_text(*pages, txt));
        QFile file(txt);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY2(text.contains(printed), qPrintable(text));
        const QStringList lines{c.header_1, c.header_2, c.header_3};
        // Header line i must be there when i is below header_lines and absent otherwise: with 1,
        // headline-one is printed and the other two are not.
        for (int i = 0; i < 3; ++i)
            QVERIFY2(text.contains(lines[i]) == (i < header_lines), qPrintable(text));
        const qsizetype second = text.indexOf(QStringLiteral("beta2"));
        const qsizetype first = text.indexOf(QStringLiteral("alpha1"));
        // indexOf gives -1 for a missing title; the first being at least 0 and the second greater
        // means both are present, in the list's order.
        QVERIFY2(first >= 0 && second > first, qPrintable(text));
        // A number without a layout gives null, not an empty form.
        QVERIFY(!festival::entry_list_print(9, *entries, c));
    }

    // Layout 1 heads its four marking boxes with "نظر کارشناسي": the
    // heading spans exactly their captions and stands on them; every other
    // caption takes both lines. No other list layout has the heading.
    void selection_sheet_heading_data()
    {
        QTest::addColumn<int>("number");
        QTest::newRow("selection sheet") << 1;
        QTest::newRow("film list") << 2;
    }

    void selection_sheet_heading()
    {
        QFETCH(int, number);
        // An empty model will do, because the heading and captions belong to the layout and not to
        // the entries.
        QStandardItemModel none;
        report_context c;
        c.conn = conn_.get();
        c.company = 1;
        std::unique_ptr<print_form> form = festival::entry_list_print(number, none, c);
        QVERIFY(form);
        const report_band* header = form->layout().band(band_kind::page_header);
        QVERIFY(header);
        // This pointer and those in captions point into the form's own layout and are good only as
        // long as form lives.
        const report_control* heading = nullptr;
        std::vector<const report_control*> captions;
        for (const report_control& k : header->controls) {
            if (k.text == fu("نظر کارشناسي"))
                heading = &k;
            if (k.name.startsWith(QLatin1String("caption")))
                captions.push_back(&k);
        }
        // For layout 2 the test is finished here: the heading must be missing, and there is
        // nothing to measure.
        QCOMPARE(heading != nullptr, number == 1);
        if (!heading)
            return;
        const QStringList marks{fu("قبول 17 - 20 "), fu("ذخيره 12- 17"), fu("- مردود 12"), fu("امتياز")};
        // Starting values for a running minimum and maximum. If the four captions stood side by
        // side from 100 to 500, left would end as 100 and right as 500, and the heading would need
        // left 100 and width 400.
        int left = INT_MAX, right = 0, bottom = 0, under = 0;
        for (const report_control* k : captions) {
            bottom = std::max(bottom, k->top + k->height);
            if (marks.contains(k->text)) {
                ++under;
                // A marking caption starts exactly where the heading ends, with neither gap nor
                // overlap.
                QCOMPARE(k->top, heading->top + heading->height);
                left = std::min(left, k->left);
                right = std::max(right, k->left + k->width);
            } else {
                QCOMPARE(k->top, heading->top);
            }
        }
        // Makes sure that all four were found; otherwise left and right would describe only some
        // of them.
        QCOMPARE(under, 4);
        QCOMPARE(heading->left, left);
        QCOMPARE(heading->left + heading->width, right);
        // Needs a second pass, since bottom is known only after all captions were seen. A caption
        // that starts level with the heading and ends at bottom fills both lines.
        for (const report_control* k : captions)
            QCOMPARE(k->top + k->height, bottom);
        // Printed, the heading stands in the page.
        const std::shared_ptr<report_document> pages = form->run();
        QTemporaryDir dir;
        const QString txt = dir.filePath(QStringLiteral("sheet.txt"));
        QVERIFY(export_text(*pages, txt));
        QFile file(txt);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(file.readAll()).contains(fu("نظر کارشناسي")));
    }

    // The texts of an entry are stored and shown as typed, blanks around
    // them kept; the registration code alone is trimmed.
    void texts_as_typed_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("title") << "mtext1" << "text1" << fu("  مستند ") << fu("  مستند ");
        QTest::newRow("director's town") << "mtext23" << "text23" << fu(" شهر") << fu(" شهر");
        QTest::newRow("blanks only") << "mtext7" << "text7" << QStringLiteral("   ") << QStringLiteral("   ");
        QTest::newRow("synopsis, several lines") << "mtext20" << "text20" << fu(" خلاصه\nدوم  ") << fu(" خلاصه\nدوم  ");
        QTest::newRow("registration code") << "mnumber" << "number" << QStringLiteral(" A7 ") << QStringLiteral("A7");
    }

    void texts_as_typed()
    {
        QFETCH(QString, box);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        festival::entry_form s(state_);
        s.show();
        s.append();
        // Gives the entry a title on the rows that test another box; on the title's own row the
        // typed text is the title.
        if (column != QLatin1String("text1"))
            line(s, "mtext1")->setText(fu("فيلم"));
        // field_as gives null when the box is of another kind, which is how the synopsis is told
        // from the single-line boxes.
        if (auto* notes = s.field_as<QPlainTextEdit>(box))
            notes->setPlainText(typed);
        else
            s.field_as<QLineEdit>(box)->setText(typed);
        QVERIFY2(s.save(), qPrintable(dialogues_.shown.join(u'|')));
        // A column name cannot be a bound value, so it is put into the text; it comes only from
        // the data rows above.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT %1 FROM kavon_velmora WHERE serial = 1").arg(column)).toString(),
                 stored);
        // Shown again as stored, and not taken for a change.
        QVERIFY(s.show_key(1));
        const QString shown = s.field_as<QPlainTextEdit>(box) ? s.field_as<QPlainTextEdit>(box)->toPlainText()
                                                             : s.field_as<QLineEdit>(box)->text();
        QCOMPARE(shown, stored);
        // Blanks kept around a text must not make the loaded entry look edited, or the screen
        // would hold changes nobody made.
        QVERIFY(!s.has_unsaved_input());
    }

    // The registration code range's upper box has its own caption beside
    // it; the serial and date ranges' do not.
    void range_captions_data()
    {
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("caption");
        QTest::newRow("registration code") << "mnumbera2" << fu("تا کد ثبت نام");
        QTest::newRow("serial") << "mserial2" << QString();
        QTest::newRow("date") << "mdate2" << QString();
    }

    void range_captions()
    {
        QFETCH(QString, upper);
        QFETCH(QString, caption);
        festival::entry_form s(state_);
        // A fixed size, so that the positions compared below do not depend on the display the test
        // runs on.
        s.resize(1366, 768);
        s.show();
        // The search tab has to be the current one for its boxes to be laid out before their
        // geometry is read.
        s.tabs()->setCurrentIndex(s.search_tab());
        QWidget* box = s.search_panel()->box(upper);
        QVERIFY(box);
        QStringList beside;
        // Only labels sharing the box's direct parent count, and the joining word between the two
        // boxes of a range is left out.
        for (const QLabel* l : box->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (l->text() != QStringLiteral("تا"))
                beside << l->text();
        QCOMPARE(beside, caption.isEmpty() ? QStringList{} : QStringList{caption});
        if (caption.isEmpty())
            return;
        // Right to left, the caption stands just before (right of) the box.
        const QLabel* label = box->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly).constLast();
        // Qt counts x from the left even in a right-to-left layout, so standing before the box
        // means a larger x. The button SSCommand1 must lie further right still, leaving the
        // caption room of its own.
        QVERIFY(label->geometry().left() >= box->geometry().right());
        QVERIFY(s.search_panel()->box(QStringLiteral("SSCommand1"))->geometry().left() >= label->geometry().right());
    }
};

// The moc file is included after this because the Q_OBJECT class is declared in a .cpp file and
// its generated code needs that declaration in view.
KAVON_DB_TEST_MAIN(tst_festival_entry_screen)
#include "tst_festival_entry_screen.moc"
